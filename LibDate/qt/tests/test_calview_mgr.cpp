// The calendar manager: its day, week and month ranges, the moves by day,
// week, month and year, its signals and the views it keeps.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/qt/hvcalendarmgrqt.h"
#include "LibDate/qt/hvdayviewqt.h"
#include "LibDate/qt/tests/calviewtestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

using calviewtest::CalviewTest;
using calviewtest::end_text;
using calviewtest::local;
using calviewtest::SignalLog;
using calviewtest::start_text;
using calviewtest::text;

namespace {

// Drives one calendar manager through its public calls and checks its stored date, the ranges and
// results of its queries, and the order of the signals it sends. The base fixture fixes the clock
// and owns the calendar, so both are ready before the manager is built. A test that checks signals
// first connects the log to a manager, and moves made before that go unrecorded. The failure tests
// replace the redraw with one that reports a problem, then read the shared error state, which has
// to be empty again for the next test.
class CalviewMgr : public CalviewTest {
protected:
    HVCalendarMgrQt m_mgr{&m_calendar, nullptr};
    // Declared after the manager and so destroyed first; Qt then drops its connections, and no
    // signal can reach a dead log.
    SignalLog m_log;
};

TEST_F(CalviewMgr, StartsOnTodayAtNoon) {
    EXPECT_EQ(text(m_mgr.date()), "2024-03-13 12:00:00");
    EXPECT_EQ(start_text(m_mgr.day_query()), "2024-03-13 00:00:00");
    EXPECT_EQ(end_text(m_mgr.day_query()), "2024-03-13 23:59:59");
    EXPECT_EQ(m_mgr.day_query().sub_query_count(), 0);
}

TEST_F(CalviewMgr, AnyTimeOfTheDayIsStoredAsNoonAndTheSameDayChangesNothing) {
    m_log.listen_mgr(&m_mgr);
    m_mgr.set_date(local(2024, 5, 2, 23, 59, 59));
    EXPECT_EQ(text(m_mgr.date()), "2024-05-02 12:00:00");
    m_mgr.set_date(local(2024, 5, 2, 0, 0, 1));
    m_mgr.set_date(local(2024, 5, 2, 12, 0, 0));
    // Three calls, one signal: the first leaves 13 March, while 00:00:01 and 12:00:00 on 2 May
    // both become the noon already stored.
    EXPECT_EQ(m_log.log, std::vector<std::string>({"dateChanged"}));
}

// Monday first: Sunday 17 March 2024 belongs to the week of Monday 11 March,
// and the week's range ends at the end of the Monday after it.
TEST_F(CalviewMgr, WithMondayFirstASundaysWeekStartsSixDaysBefore) {
    m_locale.locale().set_first_day(1);
    m_mgr.set_date(local(2024, 3, 17, 8, 0, 0));
    EXPECT_EQ(start_text(m_mgr.week_query()), "2024-03-11 00:00:00");
    EXPECT_EQ(end_text(m_mgr.week_query()), "2024-03-18 23:59:59");
    // Seven days of the week plus the day after it: index 0 is Monday 11 March, index 6 Sunday 17
    // March and index 7 Monday 18 March.
    ASSERT_EQ(m_mgr.week_query().sub_query_count(), 8);
    EXPECT_EQ(start_text(*m_mgr.week_query().sub_query_at(6)), "2024-03-17 00:00:00");
    EXPECT_EQ(end_text(*m_mgr.week_query().sub_query_at(7)), "2024-03-18 23:59:59");
}

TEST_F(CalviewMgr, WithSundayFirstTheWeekRunsFromSunday) {
    m_locale.locale().set_first_day(0);
    m_mgr.set_date(local(2024, 3, 13, 8, 0, 0));
    // Wednesday is three days after Sunday, so 13 March goes back to the 10th; the extra eighth
    // day is Sunday the 17th.
    EXPECT_EQ(start_text(m_mgr.week_query()), "2024-03-10 00:00:00");
    EXPECT_EQ(end_text(m_mgr.week_query()), "2024-03-17 23:59:59");
}

// The grid starts on the first weekday on or before the 1st and spans 43 days less a second.
TEST_F(CalviewMgr, TheMonthGridSpansFortyThreeDaysLessASecond) {
    // March 2024 begins on a Friday, so with Monday first the grid goes back four days to 26
    // February; 42 days later is 8 April, its last day. The other rows begin on the first weekday
    // itself and go back no days.
    struct Case {
        int firstDay;
        int year, month;
        const char* start;
        const char* end;
    } cases[] = {
        {1, 2024, 1, "2024-01-01 00:00:00", "2024-02-12 23:59:59"},  // 1 January 2024 is a Monday
        {1, 2024, 3, "2024-02-26 00:00:00", "2024-04-08 23:59:59"},
        {0, 2024, 9, "2024-09-01 00:00:00", "2024-10-13 23:59:59"},  // 1 September 2024 is a Sunday
        {0, 2023, 1, "2023-01-01 00:00:00", "2023-02-12 23:59:59"},
    };
    for (const Case& c : cases) {
        m_locale.locale().set_first_day(c.firstDay);
        // The 20th at 15:00 shows that the grid depends on the month alone, not on the day or time
        // within it.
        m_mgr.set_date(local(c.year, c.month, 20, 15, 0, 0));
        EXPECT_EQ(start_text(m_mgr.month_query()), c.start) << c.year << "-" << c.month;
        EXPECT_EQ(end_text(m_mgr.month_query()), c.end) << c.year << "-" << c.month;
        // Six rows of seven days make 42, and one more day follows them, as in the week query.
        EXPECT_EQ(m_mgr.month_query().sub_query_count(), 43);
    }
}

TEST_F(CalviewMgr, MonthAndYearStepsKeepTheDayClampedToTheMonthsEnd) {
    // Each step is a member function called on the manager. A day missing from the target month
    // becomes that month's last: 31 January gives 29 February in 2024 but 28 February in 2023.
    struct Case {
        HVDate from;
        std::function<int(HVCalendarMgrQt&)> step;
        const char* expected;
    } cases[] = {
        {local(2024, 1, 31), &HVCalendarMgrQt::next_month, "2024-02-29 12:00:00"},
        {local(2023, 1, 31), &HVCalendarMgrQt::next_month, "2023-02-28 12:00:00"},
        {local(2023, 3, 31), &HVCalendarMgrQt::prev_month, "2023-02-28 12:00:00"},
        {local(2024, 3, 31), &HVCalendarMgrQt::prev_month, "2024-02-29 12:00:00"},
        {local(2024, 2, 29), &HVCalendarMgrQt::next_year, "2025-02-28 12:00:00"},
        {local(2024, 2, 29), &HVCalendarMgrQt::prev_year, "2023-02-28 12:00:00"},
        {local(2024, 12, 15), &HVCalendarMgrQt::next_month, "2025-01-15 12:00:00"},
        {local(2024, 1, 15), &HVCalendarMgrQt::prev_month, "2023-12-15 12:00:00"},
        {local(2024, 3, 13), &HVCalendarMgrQt::next_day, "2024-03-14 12:00:00"},
        {local(2024, 3, 1), &HVCalendarMgrQt::prev_day, "2024-02-29 12:00:00"},
        {local(2024, 12, 28), &HVCalendarMgrQt::next_week, "2025-01-04 12:00:00"},
        {local(2024, 3, 5), &HVCalendarMgrQt::prev_week, "2024-02-27 12:00:00"},
    };
    for (const Case& c : cases) {
        // Every case sets its own start, since a clamped day is not restored by a later step and
        // results would otherwise build on each other.
        m_mgr.set_date(c.from);
        EXPECT_EQ(c.step(m_mgr), HVErrC_ok);
        EXPECT_EQ(text(m_mgr.date()), c.expected) << "from " << text(c.from);
    }
}

TEST_F(CalviewMgr, TodayGoesBackToTheClocksDay) {
    m_mgr.set_date(local(2020, 6, 1));
    m_log.listen_mgr(&m_mgr);
    EXPECT_EQ(m_mgr.go_today(), HVErrC_ok);
    EXPECT_EQ(text(m_mgr.date()), "2024-03-13 12:00:00");
    // Unlike date_selected, going to today logs no updateDisplay, only the change of date.
    EXPECT_EQ(m_log.log, std::vector<std::string>({"dateChanged"}));
}

// The results hold the indexes of the entries that overlap each range, per day too.
TEST_F(CalviewMgr, TheDisplayFillsEveryQueryWithTheOverlappingEntries) {
    m_locale.locale().set_first_day(1);
    using calviewtest::entry;
    // Results hold positions in the calendar, not ids: entries are numbered from 0 in the order
    // added, so HVId(1) is found as 0.
    m_calendar.add_entry(entry(HVId(1), "today", local(2024, 3, 13, 9), local(2024, 3, 13, 10)));
    m_calendar.add_entry(entry(HVId(2), "two days", local(2024, 3, 14, 22), local(2024, 3, 15, 2)));
    // Starts and ends at the same moment, yet still counts as overlapping its day.
    m_calendar.add_entry(entry(HVId(3), "next month", local(2024, 4, 2, 9), local(2024, 4, 2, 9)));
    // Ends exactly as the 13th begins, so it belongs to the 12th only; an entry's end is not part
    // of its time.
    m_calendar.add_entry(entry(HVId(4), "ends at midnight", local(2024, 3, 12, 23), local(2024, 3, 13, 0)));
    m_calendar.set_update_count(7);
    m_mgr.set_date(local(2024, 3, 13));
    ASSERT_EQ(m_mgr.update_display(), HVErrC_ok);
    EXPECT_EQ(m_mgr.day_query().result(), std::vector<int>({0}));
    // Filling a query also stores the calendar's update count in it.
    EXPECT_EQ(m_mgr.day_query().update_count(), 7);
    EXPECT_EQ(m_mgr.week_query().result(), std::vector<int>({0, 1, 3}));
    const HVCalendarQuery& week = m_mgr.week_query();
    EXPECT_EQ(week.sub_query_at(1)->result(), std::vector<int>({3}));  // Tuesday 12th
    EXPECT_EQ(week.sub_query_at(2)->result(), std::vector<int>({0}));  // Wednesday
    // The entry from 22:00 on the 14th to 02:00 on the 15th appears under both days, but once in
    // the week's own result.
    EXPECT_EQ(week.sub_query_at(3)->result(), std::vector<int>({1}));
    EXPECT_EQ(week.sub_query_at(4)->result(), std::vector<int>({1}));
    EXPECT_TRUE(week.sub_query_at(5)->result().empty());
    // 2 April lies in March's grid (26 February to 8 April).
    EXPECT_EQ(m_mgr.month_query().result(), std::vector<int>({0, 1, 2, 3}));
    // Day 36 counted from 26 February: 4 days reach 1 March, 31 more reach 1 April, and one more
    // gives 2 April.
    EXPECT_EQ(m_mgr.month_query().sub_query_at(36)->result(), std::vector<int>({2}));
}

TEST_F(CalviewMgr, SelectingADateMovesThereAndRelaysTheDateAsReceived) {
    m_log.listen_mgr(&m_mgr);
    const HVDate chosen = local(2024, 7, 4, 18, 30, 0);
    m_mgr.date_selected(chosen);
    EXPECT_EQ(text(m_mgr.date()), "2024-07-04 12:00:00");
    // The order matters to receivers: by the time dateSelected arrives, the manager has moved and
    // redrawn.
    EXPECT_EQ(m_log.log, std::vector<std::string>({"dateChanged", "updateDisplay", "dateSelected"}));
    ASSERT_EQ(m_log.dates.size(), 1u);
    // Listeners get the original 18:30, although the manager itself keeps noon.
    EXPECT_EQ(m_log.dates[0], chosen);
}

TEST_F(CalviewMgr, ADateThatIsNotValidChangesNothing) {
    m_log.listen_mgr(&m_mgr);
    m_mgr.date_selected(HVDate());
    m_mgr.date_chosen(HVDate::end_of_time());
    EXPECT_EQ(text(m_mgr.date()), "2024-03-13 12:00:00");
    EXPECT_TRUE(m_log.log.empty());
}

TEST_F(CalviewMgr, SelectionsAndContextRequestsAreRelayedUnchanged) {
    m_log.listen_mgr(&m_mgr);
    QWidget widget;
    m_mgr.item_selected(HVId(5, 2, 1), local(2024, 1, 2));
    m_mgr.context_requested(HVId(6), QPoint(3, 4), local(2024, 1, 3), &widget);
    // No dateChanged appears: relaying an entry's date does not move the manager to that day.
    EXPECT_EQ(m_log.log, std::vector<std::string>({"selectId", "contextId"}));
    EXPECT_EQ(m_log.ids, std::vector<HVId>({HVId(5, 2, 1), HVId(6)}));
    EXPECT_EQ(m_log.dates[1], local(2024, 1, 3));
    EXPECT_EQ(m_log.points[0], QPoint(3, 4));
    EXPECT_EQ(m_log.widgets[0], &widget);
}

TEST_F(CalviewMgr, AttachedViewsAreRelayedAndForgottenWhenDestroyed) {
    m_log.listen_mgr(&m_mgr);
    auto view = std::make_unique<HVDayViewQt>(nullptr);
    ASSERT_EQ(m_mgr.attach(view.get()), HVErrC_ok);
    EXPECT_EQ(m_mgr.attach(view.get()), HVErrC_ok) << "listed once";
    EXPECT_EQ(m_mgr.view_count(), 1);
    emit view->selectId(HVId(9), local(2024, 3, 13));
    // The log listens to the manager alone, so the view's signal arrives through the relay; a
    // second connection from the repeated attach would log it twice.
    EXPECT_EQ(m_log.log, std::vector<std::string>({"selectId"})) << "one connection";
    view.reset();
    EXPECT_EQ(m_mgr.view_count(), 0);
    // The redraw must not touch the destroyed view, which was never detached by hand.
    EXPECT_EQ(m_mgr.update_display(), HVErrC_ok);
}

TEST_F(CalviewMgr, AnUnknownObjectDeletedChangesNothing) {
    HVDayViewQt view(nullptr);
    m_mgr.attach(&view);
    QObject other;
    m_mgr.widget_deleted(&other);
    m_mgr.widget_deleted(nullptr);
    EXPECT_EQ(m_mgr.view_count(), 1);
}

TEST_F(CalviewMgr, AttachingNothingIsRefused) {
    EXPECT_THROW(m_mgr.attach(nullptr), HVErrDetails);
    EXPECT_EQ(m_mgr.view_count(), 0);
    // The error state is shared by the whole process, so a detail left here would still be current
    // in later tests.
    HVError::instance()->clear_details();
}

// A redraw that fails: the step reports it with the manager's location, and a
// selected date is not announced.
class FailingMgr : public HVCalendarMgrQt {
public:
    using HVCalendarMgrQt::HVCalendarMgrQt;
    // The manager's steps reach this override through a virtual call. A warning comes back as a
    // status, while an error is thrown as HVErrDetails, so the flag selects which path a test
    // takes.
    int update_display() override {
        if (severe) return report_error(HVErrC_InvalidValue, HV_LOCATION, "The redraw broke.");
        return report_warning(HVErrC_InvalidValue, HV_LOCATION, "The redraw failed.");
    }
    bool severe = false;
};

std::string current_location() {
    const HVErrDetails* detail = HVError::instance()->current_detail();
    // The placeholder makes a missing detail fail the search with a readable message instead of
    // dereferencing null.
    return detail == nullptr ? "<none>" : detail->location();
}

TEST_F(CalviewMgr, AFailingRedrawIsReportedWithTheManagersLocation) {
    FailingMgr mgr(&m_calendar, nullptr);
    const int status = mgr.next_day();
    EXPECT_TRUE(is_error(status));
    // The override reports from this test file, so finding the manager's source file here proves
    // that the step added its own location on the way out.
    EXPECT_NE(current_location().find("hvcalendarmgrqt.cpp:"), std::string::npos) << current_location();
    HVError::instance()->clear_details();
    // The date is stored before the redraw and is not rolled back when that fails.
    EXPECT_EQ(text(mgr.date()), "2024-03-14 12:00:00") << "the day moved all the same";
}

TEST_F(CalviewMgr, AnErrorThrownByTheRedrawIsAnnotatedAndThrownOn) {
    FailingMgr mgr(&m_calendar, nullptr);
    mgr.severe = true;
    EXPECT_THROW(mgr.next_month(), HVErrDetails);
    EXPECT_NE(current_location().find("hvcalendarmgrqt.cpp:"), std::string::npos) << current_location();
    HVError::instance()->clear_details();
}

TEST_F(CalviewMgr, ASelectedDateWhoseRedrawFailsIsNotAnnounced) {
    FailingMgr mgr(&m_calendar, nullptr);
    m_log.listen_mgr(&mgr);
    mgr.date_selected(local(2024, 8, 1));
    EXPECT_EQ(m_log.log, std::vector<std::string>({"dateChanged"}));
    // The slot returns no status, so it deals with the failure itself and leaves nothing for the
    // caller to clear.
    EXPECT_EQ(HVError::instance()->current_detail(), nullptr) << "shown and cleared";
}

}  // namespace

namespace {

TEST_F(CalviewMgr, TheDumpShowsTheDayTheRangesAndTheViews) {
    HVDayViewQt view(nullptr);
    m_mgr.attach(&view);
    std::ostringstream out;
    m_mgr.dump(out, 0);
    const std::string dump = out.str();
    // A search backwards from position 0 can match only at the start, so the dump must begin with
    // the class name.
    EXPECT_EQ(dump.rfind("HVCalendarMgrQt", 0), 0u) << dump;
    for (const char* part : {"date", "2024-03-13 12:00:00", "weekQuery", "monthQuery", "widgets", "Base Class"})
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
}

}  // namespace
