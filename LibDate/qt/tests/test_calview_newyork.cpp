// The calendar's days, weeks and grids under New York's rules: a week and a
// month across the March change, and steps over both changes.
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/qt/hvcalendarmgrqt.h"
#include "LibDate/qt/hvdayviewqt.h"
#include "LibDate/qt/tests/calviewtestsupport.h"
#include "LibDate/tests/zonetestsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using calviewtest::end_text;
using calviewtest::entry;
using calviewtest::local;
using calviewtest::start_text;
using calviewtest::text;

namespace {

class CalviewNewYork : public calviewtest::CalviewTest {
protected:
    // The tests hold only under New York's rules, so elsewhere they are skipped. With
    // HV_ZONE_SUITE set, a wrong zone fails instead, since a skip there would pass unnoticed.
    // FAIL() returns from SetUp, so the skip below it is not reached, and after either of them the
    // test body does not run.
    void SetUp() override {
        if (zonetest::running_under(zonetest::kNewYork)) return;
        if (std::getenv("HV_ZONE_SUITE") != nullptr) FAIL() << "TZ is not " << zonetest::kNewYork;
        GTEST_SKIP() << "runs under TZ=" << zonetest::kNewYork;
    }
};

// Sunday 10 March 2024 has 23 hours; Monday is the first day of the week.
TEST_F(CalviewNewYork, AWeekAcrossTheMarchChangeKeepsWholeDays) {
    // With Monday first, the week of Sunday 10 March runs from 4 March, and the short day is its
    // seventh, at index 6.
    m_locale.locale().set_first_day(1);
    HVCalendarMgrQt mgr(&m_calendar, nullptr);
    mgr.set_date(local(2024, 3, 10, 20, 0, 0));
    EXPECT_EQ(text(mgr.date()), "2024-03-10 12:00:00");
    EXPECT_EQ(start_text(mgr.week_query()), "2024-03-04 00:00:00");
    EXPECT_EQ(end_text(mgr.week_query()), "2024-03-11 23:59:59");
    ASSERT_EQ(mgr.week_query().sub_query_count(), 8);
    EXPECT_EQ(start_text(*mgr.week_query().sub_query_at(6)), "2024-03-10 00:00:00");
    EXPECT_EQ(end_text(*mgr.week_query().sub_query_at(6)), "2024-03-10 23:59:59");
    EXPECT_EQ(start_text(*mgr.week_query().sub_query_at(7)), "2024-03-11 00:00:00");
    // Eight days are 691200 seconds. The short Sunday takes off 3600, and the end being the last
    // second of a day takes off 1, which leaves 687599.
    EXPECT_EQ(mgr.week_query().range().m_end.duration_since(mgr.week_query().range().m_start).whole_seconds(),
              8 * 86400 - 3600 - 1);
}

TEST_F(CalviewNewYork, TheMarchGridHoldsFortyThreeDays) {
    m_locale.locale().set_first_day(1);
    HVCalendarMgrQt mgr(&m_calendar, nullptr);
    mgr.set_date(local(2024, 3, 10, 20, 0, 0));
    // The grid holds 26 to 29 February (4 days), the 31 days of March and 1 to 8 April (8 days),
    // 43 in all.
    EXPECT_EQ(start_text(mgr.month_query()), "2024-02-26 00:00:00");
    EXPECT_EQ(end_text(mgr.month_query()), "2024-04-08 23:59:59");
    EXPECT_EQ(mgr.month_query().sub_query_count(), 43);
}

// From noon on 9 March to the next noon is 23 hours, and from noon on 2 November 25. A step of a
// fixed 86400 seconds would land at 13:00 or 11:00, so the steps must count in calendar days.
TEST_F(CalviewNewYork, StepsOverTheChangesLandAtNoon) {
    HVCalendarMgrQt mgr(&m_calendar, nullptr);
    struct Case {
        HVDate from;
        std::function<int(HVCalendarMgrQt&)> step;
        const char* expected;
    } cases[] = {
        {local(2024, 3, 9), &HVCalendarMgrQt::next_day, "2024-03-10 12:00:00"},
        {local(2024, 3, 10), &HVCalendarMgrQt::next_day, "2024-03-11 12:00:00"},
        {local(2024, 3, 13), &HVCalendarMgrQt::prev_week, "2024-03-06 12:00:00"},
        {local(2024, 3, 7), &HVCalendarMgrQt::next_week, "2024-03-14 12:00:00"},
        {local(2024, 11, 4), &HVCalendarMgrQt::prev_day, "2024-11-03 12:00:00"},
        {local(2024, 11, 2), &HVCalendarMgrQt::next_day, "2024-11-03 12:00:00"},
        {local(2024, 2, 10), &HVCalendarMgrQt::next_month, "2024-03-10 12:00:00"},
    };
    // One manager serves all the cases, so set_date puts it on each start before the step is
    // taken.
    for (const Case& c : cases) {
        mgr.set_date(c.from);
        EXPECT_EQ(c.step(mgr), HVErrC_ok);
        EXPECT_EQ(text(mgr.date()), c.expected) << "from " << text(c.from);
    }
}

TEST_F(CalviewNewYork, EntriesFallOnTheirLocalDays) {
    m_locale.locale().set_first_day(1);
    m_calendar.add_entry(entry(HVId(1), "late", local(2024, 3, 9, 23, 30), local(2024, 3, 9, 23, 45)));
    m_calendar.add_entry(entry(HVId(2), "early", local(2024, 3, 10, 0, 30), local(2024, 3, 10, 1, 0)));
    m_calendar.add_entry(entry(HVId(3), "after the change", local(2024, 3, 10, 23, 30), local(2024, 3, 10, 23, 45)));
    HVCalendarMgrQt mgr(&m_calendar, nullptr);
    mgr.set_date(local(2024, 3, 10));
    ASSERT_EQ(mgr.update_display(), HVErrC_ok);
    // Results are positions in the calendar in the order of adding, not ids: "late" is 0, "early"
    // 1 and "after the change" 2.
    EXPECT_EQ(mgr.day_query().result(), std::vector<int>({1, 2}));
    // Sub-query 5 is Saturday 9 March. An entry at 23:30 must stay there, though the day after it
    // is an hour short.
    EXPECT_EQ(mgr.week_query().sub_query_at(5)->result(), std::vector<int>({0}));
    EXPECT_EQ(mgr.week_query().sub_query_at(6)->result(), std::vector<int>({1, 2}));
    HVDayViewQt view(nullptr);
    // The view is attached after the update, and its page is read with no further update, so
    // attaching must draw the queries already made.
    mgr.attach(&view);
    const std::string page = view.toPlainText().toStdString();
    EXPECT_NE(page.find("Sunday 10 March 2024"), std::string::npos) << page;
    EXPECT_NE(page.find("23:30-23:45 after the change"), std::string::npos) << page;
}

}  // namespace
