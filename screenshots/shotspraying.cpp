// The picture of the praying screen: one prayer of three, marked, in the
// window that opened it.
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/prayer/hvdprayerprayqt.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QCoreApplication>

#include <iostream>
#include <memory>

namespace hvshots {

namespace {

// Three prayers for people of the family, in praying order.
bool fill_prayers(HVVezaz& database, HVIdList& ids) {
    // Appends the prayers' ids to the caller's list in the order they are made, which is the order
    // the screen is given them in. On failure the list may hold the ids made so far, and the
    // caller drops it.
    if (is_error(database.create(std::string(), false))) return false;
    HVPrayerMgr* prayers = database.prayer_mgr();
    HVDPrayerType* type = nullptr;
    if (is_error(prayers->new_prayer_type(type)) || type == nullptr) return false;
    type->set_name("Family");
    const char* const people[] = {"John Smith", "Mary Smith", "Peter Jones"};
    const char* const texts[] = {"Healing after the operation; strength for the weeks of rest.",
                                 "Wisdom in the new work.", "A safe journey home."};
    // The bound 3 must match both arrays: person, text and id of a prayer share one index.
    for (int i = 0; i < 3; ++i) {
        HVDPerson* person = nullptr;
        database.person_mgr()->new_person(person, people[i]);
        HVDPrayer* prayer = nullptr;
        // The person is checked by its pointer, the prayer by both its result and its pointer,
        // before either is used below.
        if (person == nullptr || is_error(prayers->new_prayer(prayer, type->id())) || prayer == nullptr) return false;
        prayer->set_summary(i == 0 ? "Healing" : "Prayer");
        prayer->set_text(texts[i]);
        prayer->set_person_id(person->id());
        ids.append(HVId(prayer->id(), 0, 0));
    }
    return true;
}

}  // namespace

// Makes the prayers, opens the praying screen in a small main window, waits for it to settle and
// saves the whole window. The database is declared first, so it outlives the window and the screen
// in it.
bool draw_praying(const std::string& folder) {
    std::unique_ptr<HVVezaz> database(new HVVezaz("HarvoltPrayer"));
    HVIdList ids;
    if (!fill_prayers(*database, ids)) {
        std::cerr << "praying: no prayers to show\n";
        return false;
    }
    HVDBManagerQt window(database.get());
    window.setWindowTitle("Harvolt Prayer");
    auto* manager = new HVWidgetMgrQt(&window);
    window.setCentralWidget(manager);
    window.resize(426, 572);
    if (!shown_and_exposed(&window)) return false;
    // The screen is opened through a static call that gives back an error code and no pointer, so
    // it is fetched from the top of the manager's stack afterwards.
    if (is_error(HVDPrayerPrayQt::open(database.get(), ids, 0, true, -1, &window))) {
        std::cerr << "praying: the screen did not open\n";
        return false;
    }
    // The cast gives null both for an empty stack and for a dialog of another class, so one test
    // covers the two.
    auto* screen = qobject_cast<HVDPrayerPrayQt*>(manager->stack_top_dialog());
    // A screen that is still moving into place would be caught halfway, so the grab waits until it
    // is visible and at rest.
    if (screen == nullptr || !wait_until([screen] { return screen->isVisible() && !screen->is_moving(); }))
        return false;
    // The contents are refreshed first and the pending paint events handled next, so the grab sees
    // the finished screen.
    screen->update_display();
    QCoreApplication::processEvents();
    const bool saved = save_picture(window.grab(), folder, "praying-screen.png");
    // The result is kept in a variable so that the screen is closed whether or not the file was
    // written, while window and database still exist.
    manager->close_all();
    return saved;
}

}  // namespace hvshots
