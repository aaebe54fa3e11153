// The picture of the main window: a prayer file with people's prayers chosen
// for today, listed one by one.
#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "AppHarvoltPrayer/qt/prayermainqt.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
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

struct Wanted {
    const char* type;
    const char* person;
    const char* summary;
};

// Prayers of two types for people of the family and of the church, all to pray today.
bool fill_prayers(PrayerDB& database) {
    if (is_error(database.create(std::string(), false))) return false;
    HVPrayerMgr* prayers = database.prayer_mgr();
    const Wanted wanted[] = {{"Family", "John Smith", "Healing"},
                             {"Family", "Mary Smith", "Wisdom in the new work"},
                             {"Church", "Peter Jones", "A safe journey home"},
                             {"Church", "Anna Brown", "Strength for the week"}};
    HVDPrayerType* family = nullptr;
    HVDPrayerType* church = nullptr;
    if (is_error(prayers->new_prayer_type(family)) || family == nullptr) return false;
    if (is_error(prayers->new_prayer_type(church)) || church == nullptr) return false;
    family->set_name("Family");
    church->set_name("Church");
    for (const Wanted& row : wanted) {
        HVDPerson* person = nullptr;
        database.person_mgr()->new_person(person, row.person);
        const HVDPrayerType* type = std::string(row.type) == "Family" ? family : church;
        HVDPrayer* prayer = nullptr;
        if (person == nullptr || is_error(prayers->new_prayer(prayer, type->id())) || prayer == nullptr) return false;
        prayer->set_summary(row.summary);
        prayer->set_person_id(person->id());
        prayers->set_prayer_selection(1, prayer);
    }
    prayers->set_show_prayer(true);
    return true;
}

}  // namespace

bool draw_prayerroad(const std::string& folder) {
    std::unique_ptr<PrayerDB> database(new PrayerDB());
    if (!fill_prayers(*database)) {
        std::cerr << "main window: no prayers to show\n";
        return false;
    }
    // At the window's own size, so the picture shows how the page uses it.
    PrayerMainQt window(database.get());
    if (!shown_and_exposed(&window)) return false;
    if (is_error(window.update_display())) {
        std::cerr << "main window: no redraw\n";
        return false;
    }
    QCoreApplication::processEvents();
    return save_picture(window.grab(), folder, "main-window.png");
}

}  // namespace hvshots
