// The pictures of prayer groups: the list of groups, one group's view with
// its members and their prayers, and the group's edit page.
#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "AppHarvoltPrayer/qt/prayergrouplistqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <iostream>
#include <memory>

namespace hvshots {

namespace {

// Fills a database with two groups and three people, then joins pictures of the group list, one
// group's view and its edit page into a single image. fill_groups() makes the records from a small
// table of members and returns the youth group, whose id draw_group() uses to open the last two
// pages. The current prayer group is static state of HVDPrayer, outside the database, so both
// functions set it back to -1 when their work with it is done.
struct Member {
    const char* name;
    // Null for a member without a prayer.
    const char* prayer;
};

// Two groups; the youth group's members with prayers made while it was current.
HVDGroup* fill_groups(PrayerDB& database) {
    if (is_error(database.create(std::string(), false))) return nullptr;
    HVPersonMgr* people = database.person_mgr();
    HVPrayerMgr* prayers = database.prayer_mgr();
    HVDPrayerType* type = nullptr;
    if (is_error(prayers->new_prayer_type(type)) || type == nullptr) return nullptr;
    type->set_name("Church");
    HVDGroup* home = nullptr;
    HVDGroup* youth = nullptr;
    if (is_error(people->new_group(home)) || is_error(people->new_group(youth)) || !home || !youth) return nullptr;
    home->set_summary("Home group");
    youth->set_summary("Youth");
    youth->set_prayer_type(type->id());
    const Member members[] = {{"Anna Brown", "Exams next week"},
                              {"Peter Jones", "A new job"},
                              {"Mary Smith", nullptr}};
    // Set before the loop, so that it is in force for each new_prayer() call there.
    HVDPrayer::set_current_prayer_group(youth->id());
    for (const Member& member : members) {
        HVDPerson* person = nullptr;
        people->new_person(person, member.name);
        if (person == nullptr) return nullptr;
        person->add_group(youth->id());
        // Comes after add_group(), so Mary Smith still becomes a member of the group though she
        // gets no prayer.
        if (member.prayer == nullptr) continue;
        HVDPrayer* prayer = nullptr;
        if (is_error(prayers->new_prayer(prayer, type->id())) || prayer == nullptr) return nullptr;
        prayer->set_summary(member.prayer);
        prayer->set_person_id(person->id());
    }
    HVDPrayer::set_current_prayer_group(-1);
    return youth;
}

}  // namespace

bool draw_group(const std::string& folder) {
    std::unique_ptr<PrayerDB> database(new PrayerDB());
    HVDGroup* youth = fill_groups(*database);
    if (youth == nullptr) {
        std::cerr << "groups: no groups to show\n";
        return false;
    }
    int id = youth->id();
    QPixmap list, view, edit;
    // Each page is handed over as a callable, since it has to be opened from within grab_modal().
    // A page that fails keeps the ones after it from being opened.
    const bool grabbed =
        grab_modal([&] { PrayerGroupListQt::open(database.get(), nullptr); }, list) &&
        grab_modal([&] { HVDEntryViewDlgQt::view_entry(database.get(), HVId(id, -1, -1), false, HVSlotQt(), nullptr); },
                   view) &&
        grab_modal([&] { HVDEntryEditQt::edit_group(database.get(), id, false, HVSlotQt(), nullptr); }, edit);
    // Done before the result is looked at, so the current group is cleared after a failed grab
    // too.
    HVDPrayer::set_current_prayer_group(-1);
    return grabbed && save_side_by_side({list, view, edit}, folder, "prayer-groups.png");
}

}  // namespace hvshots
