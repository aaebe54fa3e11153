// The calorie main window on the day of the home page's picture: its home tab,
// and its day tab with the day's records and a weight taken at noon.
#include "LibCore/error/hverror.h"
#include "LibVezaz/qt/cal/hvcalmainqt.h"
#include "LibVezaz/tests/calworld.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QTabWidget>

#include <iostream>
#include <string>

namespace hvshots {

namespace {

// The tab made current and the window drawn on it. The tab is not kept: the
// change reaches no slot.
bool draw_tab(HVCalMainQt& window, QWidget* tab, const std::string& folder, const char* name) {
    {
        const QSignalBlocker quiet(window.tabWidget);
        window.tabWidget->setCurrentWidget(tab);
    }
    if (is_error(window.update_display())) {
        std::cerr << name << ": no redraw\n";
        return false;
    }
    QApplication::processEvents();
    return save_picture(window.grab(), folder, name);
}

}  // namespace

bool draw_calorie_main(const std::string& folder) {
    calworld::CalWorld world(14, calorie_noon());
    // A weight taken now, for the day tab's measurements; the day's pass follows.
    HVDMeasurement* weighed = nullptr;
    if (is_error(world.manager().add_measurement(HVDate::now(), weighed,
                                                 world.target_id(calworld::CalWorld::kWeight), 69600)) ||
        !fill_calorie_day(world))
        return false;
    HVCalMainQt window(&world.vezaz());
    window.resize(1200, 760);
    if (!shown_and_exposed(&window)) return false;
    return draw_tab(window, window.homeTab, folder, "calorie-main-window.png") &&
           draw_tab(window, window.dayTab, folder, "calorie-day-tab.png");
}

}  // namespace hvshots
