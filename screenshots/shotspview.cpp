// The picture of the prayer view: a prayer with its history and shortcuts in
// the entry view.
#include "LibDate/date/hvduration.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/prayer/hvdprayerviewqt.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QCoreApplication>

#include <iostream>
#include <memory>
#include <vector>

namespace hvshots {

namespace {

// Makes an entry under a prayer. The caller names the class of the entry and passes a function
// that makes it, so events and journal updates share the steps that follow. Null comes back when
// the making fails or the object is of another class.
template <class Entry, class Make>
Entry* child_of(HVDPrayer* prayer, Make make, const char* summary, const HVDate& when) {
    HVDBObject* made = nullptr;
    if (is_error(make(prayer, &made))) return nullptr;
    auto* entry = dynamic_cast<Entry*>(made);
    if (entry == nullptr) return nullptr;
    entry->set_summary(summary);
    // Start and end are the same moment, so the entry has a time but no length.
    entry->set_time(HVDateSlot::from_range(when, when, false));
    return entry;
}

// A prayer for a person, with an event, an update and the shortcuts of its type.
HVDPrayer* fill_prayer(HVVezaz& database) {
    // Builds the type with its shortcuts first, as the prayer is made with the type's id, then the
    // person, the prayer and the two entries below it. Null means that one of the type, a
    // shortcut, the person or the prayer could not be made.
    if (is_error(database.create(std::string(), false))) return nullptr;
    HVPrayerMgr* prayers = database.prayer_mgr();
    HVDPrayerType* type = nullptr;
    if (is_error(prayers->new_prayer_type(type)) || type == nullptr) return nullptr;
    type->set_name("Family");
    for (const char* name : {"Answered", "Pray daily", "Later"}) {
        HVDPrayerShortcut* shortcut = nullptr;
        if (is_error(prayers->new_shortcut(shortcut)) || shortcut == nullptr) return nullptr;
        shortcut->set_name(name);
        type->add_shortcut(shortcut->id());
    }
    HVDPerson* person = nullptr;
    database.person_mgr()->new_person(person, "John Smith");
    if (person == nullptr) return nullptr;
    HVDPrayer* prayer = nullptr;
    // The prayer belongs to the type from the start; this is how it comes by the three shortcuts
    // listed above.
    if (is_error(prayers->new_prayer(prayer, type->id())) || prayer == nullptr) return nullptr;
    prayer->set_summary("Healing after the operation");
    prayer->set_text("Strength for the weeks of rest, and patience while the wound heals.");
    prayer->set_person_id(person->id());
    HVEventMgr* events = database.event_mgr();
    HVJournalMgr* updates = database.journal_mgr();
    // Read once, so both entries are counted from the same day even if midnight passes in between.
    // The dates in this picture follow the day it is drawn on.
    const HVDate now = HVDate::now();
    // 16 * 3600 seconds after midnight is 16:00 today. The manager is captured by value as a
    // pointer, which is enough, as the function is called at once.
    child_of<HVDEvent>(prayer, [events](HVDBObject* p, HVDBObject** o) { return events->new_event(p, o); },
                       "Check-up at the clinic", now.start_of_day() + HVDuration::from_seconds(16 * 3600));
    // 2 * 86400 - 10 * 3600 is 136800 seconds, or 38 hours. Taken from the start of today, that is
    // 10:00 two days ago, unless the clocks were changed in between.
    child_of<HVDJournal>(prayer, [updates](HVDBObject* p, HVDBObject** o) { return updates->new_journal(p, o); },
                         "The operation went well", now.start_of_day() - HVDuration::from_seconds(2 * 86400 - 10 * 3600));
    return prayer;
}

}  // namespace

// The entry view is opened for a list of one prayer inside a main window, and the page within it
// is refreshed before the whole window is saved. The prayer is reached through the database, which
// is kept until the end.
bool draw_pview(const std::string& folder) {
    std::unique_ptr<HVVezaz> database(new HVVezaz("HarvoltPrayer"));
    HVDPrayer* prayer = fill_prayer(*database);
    if (prayer == nullptr) {
        std::cerr << "prayer view: no prayer to show\n";
        return false;
    }
    HVDBManagerQt window(database.get());
    window.setWindowTitle("Harvolt Prayer");
    auto* manager = new HVWidgetMgrQt(&window);
    window.setCentralWidget(manager);
    window.resize(520, 600);
    if (!shown_and_exposed(&window)) return false;
    HVIdList ids;
    ids.append(HVId(prayer->id(), -1, -1));
    // An error here means that no dialog was put on the stack, so the steps below have nothing to
    // work with.
    if (is_error(HVDEntryViewDlgQt::view_entries(database.get(), ids, 0, true, HVSlotQt(), &window))) {
        std::cerr << "prayer view: the view did not open\n";
        return false;
    }
    auto* dialog = qobject_cast<HVDEntryViewDlgQt*>(manager->stack_top_dialog());
    // The page is looked up through the dialog, with a null dialog passed on as a null page. The
    // dynamic_cast also gives null when the view shows some other kind of page.
    auto* page = dialog == nullptr ? nullptr : dynamic_cast<HVDPrayerViewQt*>(dialog->entry_view()->current_page());
    // A page that is not null proves that the dialog is not null either, so the wait may use the
    // dialog without a test of its own.
    if (page == nullptr || !wait_until([dialog] { return dialog->isVisible() && !dialog->is_moving(); }))
        return false;
    // The page shown inside the dialog is refreshed directly, and its paint events are handled
    // before the grab.
    page->update_display();
    QCoreApplication::processEvents();
    const bool saved = save_picture(window.grab(), folder, "prayer-view.png");
    // Closed after the grab and before the return, while the window and the database are still
    // there.
    manager->close_all();
    return saved;
}

}  // namespace hvshots
