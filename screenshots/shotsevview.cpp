// The pictures of the event, journal and person pages, each in the entry view
// dialog over the database window.
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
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

// Fills a database with one person and the records around her, then pictures three of them in the
// entry view dialog. fill_people() hands their ids on in a Shown, and draw_evview() wraps each id
// in a callable that draw_over() is given along with the shared window. That window has to be
// exposed before the first picture, and a picture that fails stops those after it.
const HVDuration kDay = HVDuration::from_seconds(86400);

// Ids of the records to picture. They stay at -1 until the end of fill_people(), which sets all
// three together once every record has been made.
struct Shown {
    int person = -1;
    int event = -1;
    int update = -1;
};

// Makes an entry under parent through the given function and fills in its title and time. The
// result is null when that function reports an error, and also when it leaves no object or one of
// another type, since dynamic_cast yields null for both.
template <class Entry>
Entry* child_of(HVDBObject* parent, int (*make)(HVVezaz&, HVDBObject*, HVDBObject**), HVVezaz& database,
                const char* title, const HVDate& start) {
    HVDBObject* made = nullptr;
    if (is_error(make(database, parent, &made))) return nullptr;
    auto* entry = dynamic_cast<Entry*>(made);
    if (entry == nullptr) return nullptr;
    entry->set_summary(title);
    // The slot lasts 3600 seconds, so a start of 09:00 gives 09:00 to 10:00.
    entry->set_time(HVDateSlot::from_range(start, start + HVDuration::from_seconds(3600), false));
    return entry;
}

// A free function with the signature that child_of() takes as make; a member function of the event
// manager would not convert to that pointer type. new_update() does the same for the journal
// manager.
int new_event(HVVezaz& database, HVDBObject* parent, HVDBObject** out) {
    return database.event_mgr()->new_event(parent, out);
}

int new_update(HVVezaz& database, HVDBObject* parent, HVDBObject** out) {
    return database.journal_mgr()->new_journal(parent, out);
}

// Mary, in two groups and due a call, with two prayers, an operation coming
// up and an update on her healing.
bool fill_people(HVVezaz& database, Shown& shown) {
    if (is_error(database.create(std::string(), false))) return false;
    HVPrayerMgr* prayers = database.prayer_mgr();
    HVPersonMgr* people = database.person_mgr();
    HVDPrayerType* type = nullptr;
    HVDGroup* home = nullptr;
    HVDGroup* choir = nullptr;
    HVDPerson* mary = nullptr;
    if (is_error(prayers->new_prayer_type(type)) || type == nullptr) return false;
    if (is_error(people->new_group(home)) || is_error(people->new_group(choir)) || choir == nullptr) return false;
    if (is_error(people->new_person(mary, "Mary Smith")) || mary == nullptr) return false;
    type->set_name("Family");
    prayers->set_default_type(type->id());
    home->set_summary("Home group");
    choir->set_summary("Choir");
    mary->set_email("mary@example.org");
    mary->set_groups({home->id(), choir->id()});
    mary->set_contact(true);
    mary->encouragement().set_type(HVDateRepeat::Weeks);
    // Two days before the present moment, so the reminder's time has already passed when the page
    // is drawn.
    mary->set_reminder(HVDate::now() - kDay * 2);
    people->set_contact_url_template("mailto:$<Email>");
    HVDPrayer* healing = nullptr;
    HVDPrayer* work = nullptr;
    if (is_error(prayers->new_prayer(healing, type->id())) || is_error(prayers->new_prayer(work, type->id())) ||
        work == nullptr)
        return false;
    healing->set_summary("Healing after the operation");
    healing->set_person_id(mary->id());
    work->set_summary("Wisdom in the new work");
    work->set_person_id(mary->id());
    // Start of today plus 32400 seconds, which is 09:00 on a day without a clock change. The
    // entries below lie whole days from it: the operation 3 days ahead, the check-up 17 days ahead
    // and the update one day back, whatever the hour of the run.
    const HVDate nine = HVDate::now().start_of_day() + HVDuration::from_seconds(9 * 3600);
    auto* operation = child_of<HVDEvent>(healing, new_event, database, "Knee operation", nine + kDay * 3);
    auto* checkup = child_of<HVDEvent>(healing, new_event, database, "Check-up", nine + kDay * 17);
    auto* update = child_of<HVDJournal>(healing, new_update, database, "Walking again", nine - kDay);
    // One test serves all three, as child_of() returns null on failure and none of the pointers is
    // used before this point.
    if (operation == nullptr || checkup == nullptr || update == nullptr) return false;
    operation->set_person_id(mary->id());
    operation->set_text("At the city hospital, ward 4. Her sister drives her there.");
    update->set_person_id(mary->id());
    update->set_text("The first steps without crutches today.");
    shown = {mary->id(), operation->id(), update->id()};
    return true;
}

}  // namespace

bool draw_evview(const std::string& folder) {
    std::unique_ptr<HVVezaz> database(new HVVezaz("HarvoltPrayer"));
    Shown shown;
    if (!fill_people(*database, shown)) {
        std::cerr << "entry views: no records to show\n";
        return false;
    }
    HVVezaz* db = database.get();
    // Declared after the database, so it is destroyed first and the database outlives the window
    // that points to it.
    HVDBManagerQt window(db);
    window.setWindowTitle("Harvolt Prayer");
    auto* manager = new HVWidgetMgrQt(&window);
    window.setCentralWidget(manager);
    window.resize(520, 600);
    if (!shown_and_exposed(&window)) return false;
    // Returns a callable that opens the view later. The id is captured by value because the
    // parameter is gone once this lambda returns; the window can be captured by reference, as it
    // lives until the end of the function.
    const auto view = [&](int id) {
        return [&window, db, id] { return HVDEntryViewDlgQt::view_entry(db, HVId(id, -1, -1), true, HVSlotQt(), &window); };
    };
    return draw_over(window, manager, view(shown.event), folder, "event-view.png") &&
           draw_over(window, manager, view(shown.update), folder, "journal-view.png") &&
           draw_over(window, manager, view(shown.person), folder, "person-view.png");
}

}  // namespace hvshots
