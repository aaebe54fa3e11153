#ifndef PRAYLISTSWORLD_H
#define PRAYLISTSWORLD_H

#include <string>

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "tests/support/hometestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

namespace praylists {

// The golden text of this group's data folder.
inline std::string golden(const std::string& name) {
    return hvtest::read_file(HV_TEST_DATA("praylists/" + name));
}

// A UTC wall-clock time (the tests run with TZ=UTC0); month and day count from 1.
inline HVDate utc(int year, int month, int day, int hour, int minute) {
    return HVDate::from_fields(year, month - 1, day - 1, hour, minute, 0, 0, 0);
}

inline long long seconds_of(const HVDate& date) {
    return date.to_unix_seconds();
}

// A vezaz in memory whose clock stands still at the given time; records are
// added through the managers as the windows add them.
class World {
public:
    explicit World(const HVDate& now) : clock(now), vezaz("HarvoltPrayer"), mgr(vezaz.prayer_mgr()) {}

    HVDPrayerType* add_type(const std::string& name) {
        HVDPrayerType* type = nullptr;
        EXPECT_EQ(mgr->new_prayer_type(type), HVErrC_ok);
        type->set_name(name);
        return type;
    }

    // A new prayer starts as prayed at its creation and chosen for today.
    HVDPrayer* add_prayer(const HVDPrayerType* type, const std::string& title, double urgency) {
        HVDPrayer* prayer = nullptr;
        EXPECT_EQ(mgr->new_prayer(prayer, type->id()), HVErrC_ok);
        prayer->set_summary(title);
        prayer->edit_schedule().set_urgency(urgency);
        return prayer;
    }

    HVDPerson* add_person(const std::string& first, const std::string& last) {
        HVDPerson* person = nullptr;
        EXPECT_EQ(vezaz.person_mgr()->new_person(person, first), HVErrC_ok);
        person->set_first_name(first);
        person->set_surname(last);
        return person;
    }

    void move_to(const HVDate& when) { clock.set_date(when); }

    HVFixedClock clock;
    HVVezaz vezaz;
    HVPrayerMgr* mgr;
};

}  // namespace praylists

#endif
