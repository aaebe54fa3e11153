// The calendar's day, week and grid where daylight time ends at midnight, so that the last
// hour of a Saturday comes twice: each range ends one second before the next day begins.
#include "LibDate/qt/hvcalendarmgrqt.h"
#include "LibDate/qt/tests/calviewtestsupport.h"
#include "LibDate/tests/zonetestsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using calviewtest::local;

namespace {

class CalviewMidnightEnd : public calviewtest::CalviewTest {
protected:
    void SetUp() override {
        if (zonetest::running_under(zonetest::kMidnightEnd)) return;
        if (std::getenv("HV_ZONE_SUITE") != nullptr) FAIL() << "TZ is not " << zonetest::kMidnightEnd;
        GTEST_SKIP() << "runs under TZ=" << zonetest::kMidnightEnd;
    }
};

// Saturday 18 February 2023 ends at 03:00 UTC less a second, after its second 23:00 hour.
TEST_F(CalviewMidnightEnd, RangesEndAfterTheSecondShowingOfTheLastHour) {
    m_locale.locale().set_first_day(0);
    HVCalendarMgrQt mgr(&m_calendar, nullptr);
    mgr.set_date(local(2023, 2, 18, 20, 0, 0));
    const long long saturdayEnd = 1676775599;  // 2023-02-19 02:59:59 UTC
    EXPECT_EQ(mgr.day_query().range().m_end.to_unix_seconds(), saturdayEnd);
    ASSERT_EQ(mgr.week_query().sub_query_count(), 8);
    EXPECT_EQ(mgr.week_query().sub_query_at(6)->range().m_end.to_unix_seconds(), saturdayEnd);
    EXPECT_EQ(mgr.week_query().sub_query_at(7)->range().m_start.to_unix_seconds(), saturdayEnd + 1);
    // The grid of 43 days from Sunday 29 January ends with Sunday 12 March.
    EXPECT_EQ(mgr.month_query().range().m_end.to_unix_seconds(), 1678676399);  // 2023-03-13 02:59:59 UTC
}

}  // namespace
