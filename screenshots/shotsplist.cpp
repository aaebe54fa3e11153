// The pictures of the prayer list of a type, the quick-note window and the
// group prayer dialog, each in the window that opened it.
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/prayer/hvdgroupprayerqt.h"
#include "LibVezaz/qt/prayer/hvdprayerlistqt.h"
#include "LibVezaz/qt/prayer/hvdprayernoteqt.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QCoreApplication>

#include <functional>
#include <iostream>
#include <memory>

namespace hvshots {

namespace {

// One line of sample data for fill_family(), which turns it into a person and a prayer.
struct PrayerRow {
    const char* person;
    const char* summary;
    double urgency;
    int state;  // 0 prayed, 1 to pray today, 2 not today, 3 to review
};

// A family's prayers in every state the list shows, the first two of them
// selected while the home group was being prayed for.
bool fill_family(HVVezaz& database, int& typeId, int& groupId) {
    // Fills a new database and hands back the ids of the type and the group, which draw_plist()
    // needs to open its windows. The first failure ends it with false; both ids are set before any
    // prayer is made.
    if (is_error(database.create(std::string(), false))) return false;
    HVPrayerMgr* prayers = database.prayer_mgr();
    HVDPrayerType* type = nullptr;
    HVDGroup* group = nullptr;
    if (is_error(prayers->new_prayer_type(type)) || type == nullptr) return false;
    if (is_error(database.person_mgr()->new_group(group)) || group == nullptr) return false;
    type->set_name("Family");
    type->set_prayer_count(3);
    group->set_summary("Home group");
    typeId = type->id();
    groupId = group->id();
    // The order counts: the first three rows are made while the home group is the current one, the
    // last two without a group. Between them the rows cover the states 0 to 3, with state 1 used
    // twice.
    const PrayerRow rows[] = {{"John Smith", "Healing after the operation", 12, 1},
                              {"Mary Smith", "Wisdom in the new work", 8, 0},
                              {"Peter Jones", "A safe journey home", 5, 2},
                              {"Anna Jones", "Exams in June", 15, 3},
                              {"Mary Smith", "Rest for the family", 3, 1}};
    int made = 0;
    for (const PrayerRow& row : rows) {
        HVDPerson* person = nullptr;
        database.person_mgr()->new_person(person, row.person);
        // The current group is a static setting of the class and not an argument of new_prayer(),
        // so it has to be set before the prayer is made. With made at 0, 1 and 2 it is the group's
        // id, from 3 on it is -1.
        HVDPrayer::set_current_prayer_group(made < 3 ? groupId : -1);
        HVDPrayer* prayer = nullptr;
        if (person == nullptr || is_error(prayers->new_prayer(prayer, typeId)) || prayer == nullptr) return false;
        prayer->set_summary(row.summary);
        prayer->set_person_id(person->id());
        prayer->edit_schedule().set_urgency(row.urgency);
        // State 3 is no selection of its own: Anna Jones's prayer is selected with 1 like one for
        // today, and request_review() then asks for the review. The states 0, 1 and 2 are passed
        // on as they are, and a prayer with 0 is also marked as prayed with the type's highest
        // score.
        prayers->set_prayer_selection(row.state == 3 ? 1 : row.state, prayer);
        if (row.state == 0) prayers->mark_prayed(type->max_score(), prayer);
        if (row.state == 3) prayer->request_review();
        ++made;
    }
    // The setting belongs to the class and outlives this database, so it is put back to -1 before
    // other prayers are made by the same program.
    HVDPrayer::set_current_prayer_group(-1);
    return !is_error(database.queries_and_notes()->add_note("Anna: the exam moved to Friday"));
}

}  // namespace

// One database and one main window serve all four pictures. Each draw_over() opens its dialog in
// that window, saves the whole window and closes the dialog again, so the next picture starts from
// an empty stack.
bool draw_plist(const std::string& folder) {
    // Declared before the window that uses it, so the window is destroyed first and the database
    // after it.
    std::unique_ptr<HVVezaz> database(new HVVezaz("HarvoltPrayer"));
    int typeId = -1;
    int groupId = -1;
    if (!fill_family(*database, typeId, groupId)) {
        std::cerr << "prayer list: no prayers to show\n";
        return false;
    }
    HVVezaz* db = database.get();
    HVDBManagerQt window(db);
    window.setWindowTitle("Harvolt Prayer");
    auto* manager = new HVWidgetMgrQt(&window);
    window.setCentralWidget(manager);
    window.resize(520, 600);
    // The dialogs are pictured inside this window, so it must be on the screen before the first of
    // them opens.
    if (!shown_and_exposed(&window)) return false;
    // Takes the last note of the table. fill_family() succeeded, so the note it added is there and
    // the index does not fall below 0.
    const int noteId = db->queries_and_notes()->note_at(db->queries_and_notes()->note_count() - 1)->id();
    // The first two pictures come from the same call and differ in its third argument: false for
    // the list, true for the review. The calls are joined with &&, so a picture that fails keeps
    // the later ones from being drawn.
    return draw_over(window, manager, [&] { return HVDPrayerListQt::open_type(db, typeId, false, &window); }, folder,
                     "prayer-list.png") &&
           draw_over(window, manager, [&] { return HVDPrayerListQt::open_type(db, typeId, true, &window); }, folder,
                     "prayer-review.png") &&
           draw_over(window, manager, [&] { return HVDPrayerNoteQt::open_note(db, noteId, &window); }, folder,
                     "quick-note.png") &&
           draw_over(window, manager, [&] { return HVDGroupPrayerQt::open(db, groupId, &window); }, folder,
                     "group-prayer.png");
}

}  // namespace hvshots
