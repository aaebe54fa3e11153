#ifndef PRAYERURLTESTSUPPORT_H
#define PRAYERURLTESTSUPPORT_H

#include "AppHarvoltPrayer/qt/prayermainqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/prayer/hvdprayerprayqt.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <string>

namespace urltest {

// The shown button of the window with that text or a tool tip that begins
// with it; null when there is none.
inline QPushButton* shown_button(QWidget* window, const QString& label) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isVisible() && (button->text() == label || button->toolTip().startsWith(label))) return button;
    return nullptr;
}

// The praying screen on top of the main window's stack, null when none.
inline HVDPrayerPrayQt* top_screen(const PrayerMainQt* window) {
    return qobject_cast<HVDPrayerPrayQt*>(window->ui().centralwidget->stack_top_dialog());
}

// The command line of the program started as its users start it.
inline char** program_argv() {
    static std::string program = "harvoltprayer";
    static char* args[] = {&program[0], nullptr};
    return args;
}

}  // namespace urltest

#endif
