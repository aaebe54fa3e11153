#ifndef PRAYERMGRTESTSUPPORT_H
#define PRAYERMGRTESTSUPPORT_H

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayerdata.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hvtest {

// 2026-03-10 00:00:00 UTC; the suite runs with TZ=UTC0.
const long long kPrayerToday = 1773100800;
// The passes run at noon.
const long long kPrayerNow = kPrayerToday + 12 * 3600;

// A change of one record made in an edit and committed with its label, as the
// program commits it.
template <class Change>
void commit_change(HVDatabase& database, HVDBObject* record, const std::string& label, Change change) {
    ASSERT_EQ(database.begin_edit(record->id(), false, -1), HVErrC_ok);
    change();
    ASSERT_EQ(database.commit_edit(record->id(), label), HVErrC_ok);
}

// A vezaz in memory whose clock stands at noon of the test day, with helpers that
// file prayer types and prayers straight into it.
class PrayerVezazTest : public ::testing::Test {
protected:
    PrayerVezazTest() : m_clock(kPrayerNow), m_vezaz(HVVezaz_AppType) {}

    // Gives the vezaz a file of its own, which deleting records needs.
    std::string create_file(const std::string& name) {
        const std::string path = hvtest::fresh_dir(name) + "/" + name + HVApplication::instance()->extension();
        // Without a settings file of the test's own the host name cannot be kept: reported, not thrown.
        hvtest::QuietErrors quiet;
        EXPECT_EQ(m_vezaz.create(path, true), HVErrC_ok);
        return path;
    }

    HVPrayerMgr& mgr() { return *m_vezaz.prayer_mgr(); }
    HVPrayerData& data() { return *mgr().prayer_data(); }

    HVDPrayerType* add_type(const std::string& name, int prayerCount, int reviewCount, double maxScore) {
        HVDPrayerType* type = nullptr;
        EXPECT_EQ(mgr().new_prayer_type(type), HVErrC_ok);
        type->set_name(name);
        type->set_prayer_count(prayerCount);
        type->set_review_count(reviewCount);
        type->set_max_score(maxScore);
        return type;
    }

    // A prayer of the type, last prayed at 00:00 the given number of days before
    // today (never when negative), in the automatic state.
    HVDPrayer* add_prayer(const HVDPrayerType* type, int daysAgo, double urgency = 5.0) {
        HVDPrayer* prayer = new HVDPrayer();
        EXPECT_EQ(m_vezaz.add_object(prayer, &m_vezaz, HVVezazTag_Prayer, HVVezazTag_Prayer, -1, "", -1),
                  HVErrC_ok);
        if (type != nullptr) prayer->set_type(*type);
        prayer->edit_schedule().set_urgency(urgency);
        if (daysAgo >= 0) prayed_at(prayer, kPrayerToday - daysAgo * 86400LL, type);
        return prayer;
    }

    void prayed_at(HVDPrayer* prayer, long long unixSeconds, const HVDPrayerType* type) {
        m_clock.set_unix_seconds(unixSeconds);
        prayer->mark_prayed(type != nullptr ? type->max_score() : 0.0);
        m_clock.set_unix_seconds(kPrayerNow);
    }

    HVFixedClock m_clock;
    HVVezaz m_vezaz;
};

}  // namespace hvtest

#endif
