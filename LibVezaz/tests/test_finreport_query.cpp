// The report queries: their text by subject, kind and period, how far back
// they reach, the fixed dates of the weekly and daily ones in any locale,
// their run, and the period proposed for the data.
#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibDate/date/hvfixedlocalesource.h"
#include "LibVezaz/tests/finviewtestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using finviewtest::golden;
using finviewtest::test_now;
using finviewtest::utc;

// Two years and three months before the tests' now; a Sunday.
HVDate two_years_three_months_ago() { return utc(2024, 9, 15, 10); }

// Fixture for the report queries: text() asks the manager for a query's text, and line() picks one
// line from it, so that a test can check a single field without holding the whole text.
class FinReportQuery : public finmgrtest::FinMgrTest {
protected:
    // The order of the arguments is that of report_query_text: which kind of owner, its id, the
    // kind of figure and the period by its shown name.
    std::string text(bool isAccount, int id, const std::string& kind, const std::string& period) {
        return mgr().report_query_text(isAccount, id, kind, period);
    }
    // Line n (from 1) of the query text.
    std::string line(const std::string& query, size_t n) {
        const std::vector<std::string> lines = hvtest::lines_of(query);
        return n - 1 < lines.size() ? lines[n - 1] : std::string();
    }
};

// The whole text is compared here, while the later tests look at single lines. No account is made
// and both expenses name none, so the id 42 goes into the text without an account behind it.
TEST_F(FinReportQuery, AccountExpensesOverAllTime) {
    expense(two_years_three_months_ago(), 5, -1, -1);
    expense(test_now(), 5, -1, -1);
    EXPECT_EQ(text(true, 42, HVFinanceMgr::ReportExpensesOnly, "All time"), golden("report_account42_expenses.txt"));
}

TEST_F(FinReportQuery, KindsOtherThanExpensesAndIncomeMeanTheTotal) {
    // One dated transaction has to exist before any text is asked for, since without one the text
    // is empty and the comparisons below would compare nothing.
    expense(two_years_three_months_ago(), 5, -1, -1);
    const std::string total = text(false, -1, HVFinanceMgr::ReportTotal, "All time");
    EXPECT_EQ(line(total, 1), "Field: Title=Budget, Value=BudgetName, From=b;");
    EXPECT_EQ(line(total, 2), "Field: Title=\"%D\",        Value=BudgetTotal,");
    EXPECT_EQ(line(total, 8), "Condition: ID=-1,");
    // A kind that is not recognised is no error: each of these strings, the empty one included,
    // must give exactly the text of ReportTotal.
    for (const char* kind : {"BudgetTotal", "AccountTotal", "total", "expenses only", ""})
        EXPECT_EQ(text(false, -1, kind, "All time"), total) << kind;
    EXPECT_EQ(line(text(false, -1, HVFinanceMgr::ReportIncomeOnly, "All time"), 2),
              "Field: Title=\"%D\",        Value=BudgetIncome,");
    EXPECT_EQ(line(text(true, -1, HVFinanceMgr::ReportIncomeOnly, "All time"), 2),
              "Field: Title=\"%D\",        Value=AccountIncome,");
}

TEST_F(FinReportQuery, TheVezazItselfIsTheDatabaseContainer) {
    expense(test_now(), 5, -1, -1);
    // The id of the vezaz itself turns the container into DB in all three places that name one.
    // The id -1 does not do this: the budget query above is written with From=b.
    const std::string query = text(true, m_vezaz.id(), HVFinanceMgr::ReportTotal, "All time");
    EXPECT_EQ(line(query, 1), "Field: Title=Account, Value=AccountName, From=DB;");
    EXPECT_EQ(line(query, 3), "       From=DB,");
    EXPECT_EQ(line(query, 9), "       From=DB;");
}

TEST_F(FinReportQuery, RangesByPeriod) {
    // The starts below are worked out from this date, 15 September 2024, to now, 15 December 2026.
    // That is 2.25 years, rounded up to 3 for the yearly range to today, while counting from 1
    // January needs 2 to reach 2024. In months it is 27 from the first of the month, and 28 when
    // counted back from tomorrow's midnight. "Fortnightly" stands for a name that is not a period
    // and gets the ranges of "All time".
    expense(two_years_three_months_ago(), 5, -1, -1);
    const struct {
        const char* period;
        const char *title, *start, *end, *division;
    } cases[] = {
        {"All time", "%D", "now 12:00AM +1d  +-3 years", "now 23:59:59", "1 year"},
        {"Yearly to today", "%D", "now 12:00AM +1d  +-3 years", "now 23:59:59", "1 year"},
        {"Fortnightly", "%D", "now 12:00AM +1d  +-3 years", "now 23:59:59", "1 year"},
        {"Yearly by year", "%Y", "12:00AM 1-Jan  +-2 years", "12:00AM 1-Jan +1 year", "1 year"},
        {"Monthly to today", "%D", "now 12:00AM +1d +-28 months", "now 23:59:59", "1 month"},
        {"Monthly by month", "%b-%Y", "12:00AM 1st  +-27 months", "12:00AM +1 Month 1st", "1 month"},
        // Whole weeks as the locale counts them (from Sunday here), in dates
        // with month names that read back in every locale.
        {"Weekly", "%D", "15-September-2024 12:00AM", "19-December-2026 23:59:59", "1 week"},
        {"Daily", "%D", "15-September-2024 12:00AM", "15-December-2026 23:59:59", "1 day"},
    };
    // The period's name goes with each check, as all the cases share these four lines of the text
    // and a failure would not tell which one it was.
    for (const auto& c : cases) {
        const std::string query = text(true, 7, HVFinanceMgr::ReportTotal, c.period);
        EXPECT_EQ(line(query, 2), std::string("Field: Title=\"") + c.title + "\",        Value=AccountTotal,")
            << c.period;
        EXPECT_EQ(line(query, 5), std::string("       RangeStart=\"") + c.start + "\",") << c.period;
        EXPECT_EQ(line(query, 6), std::string("       RangeEnd=\"") + c.end + "\",") << c.period;
        EXPECT_EQ(line(query, 7), std::string("       RangeDiv=\"") + c.division + "\";") << c.period;
    }
}

TEST_F(FinReportQuery, LessThanAYearBackReachesOneYear) {
    // Nine and a half months back is less than a year, and the reach is still 1, not 0. By year
    // this starts at 1 January 2025, though the expense lies in 2026.
    expense(utc(2026, 3, 1), 5, -1, -1);
    EXPECT_EQ(line(text(true, 7, HVFinanceMgr::ReportTotal, "All time"), 5),
              "       RangeStart=\"now 12:00AM +1d  +-1 years\",");
    EXPECT_EQ(line(text(true, 7, HVFinanceMgr::ReportTotal, "Yearly by year"), 5),
              "       RangeStart=\"12:00AM 1-Jan  +-1 years\",");
}

// With the id -1 the query makes a row for each of the two budgets instead of one for a chosen
// owner, and this test runs it to the cells rather than checking its text.
TEST_F(FinReportQuery, OneRowPerBudgetOverTheYears) {
    HVDBudget* food = budget("Food");
    HVDBudget* fun = budget("Fun");
    // The earlier date sets the reach: one year back from 1 January 2026 gives 1 January 2025, and
    // the end is 1 January 2027, hence two columns.
    expense(utc(2025, 6, 1), 30, -1, food->id());
    income(utc(2026, 6, 1), 50, -1, fun->id());
    HVQueryResult result;
    ASSERT_EQ(mgr().build_report_query(false, -1, HVFinanceMgr::ReportTotal, "Yearly by year", result), 0);
    ASSERT_EQ(result.row_count(), 2);
    ASSERT_EQ(result.column_count(), 2) << "2025 and 2026";
    EXPECT_EQ(result.row_header(0).m_text, "Food");
    EXPECT_EQ(result.row_header(1).m_text, "Fun");
    EXPECT_EQ(result.column_header(0).m_text, "2025");
    // The table is written row first, while result.cell takes the column first. An expense shows
    // as a negative amount, and a budget with nothing in a year shows $0.00, not an empty cell.
    const char* const cells[2][2] = {{"$-30.00", "$0.00"}, {"$0.00", "$50.00"}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(result.cell(column, row).m_text, cells[row][column]) << row << " " << column;
}

TEST_F(FinReportQuery, WithoutDatedTransactionsTheResultIsEmptied) {
    HVDAccount* cheque = account("Cheque");
    // The first run has to fill the result, so that the second one can show that the old row and
    // columns are taken out and not left standing.
    HVDTransaction* only = expense(test_now(), 5, cheque->id(), -1);
    HVQueryResult result;
    ASSERT_EQ(mgr().build_report_query(true, cheque->id(), HVFinanceMgr::ReportTotal, "Daily", result), 0);
    ASSERT_EQ(result.row_count(), 1);
    ASSERT_EQ(m_vezaz.delete_object(only->id(), "Delete"), 0);
    EXPECT_EQ(mgr().report_query_text(true, cheque->id(), HVFinanceMgr::ReportTotal, "Daily"), "");
    // Having nothing to report counts as success: the call answers 0 with an emptied result, and
    // asking that result for a cell gives an empty text.
    ASSERT_EQ(mgr().build_report_query(true, cheque->id(), HVFinanceMgr::ReportTotal, "Daily", result), 0);
    EXPECT_EQ(result.row_id_count(), 0);
    EXPECT_EQ(result.column_field_count(), 0);
    EXPECT_EQ(result.cell(0, 0).m_text, "");
}

// The proposed period grows with the span of the data: daily up to 99 days, weekly from 100 to
// 999, monthly from 1000. The cases stand on both sides of each bound.
TEST_F(FinReportQuery, ProposedPeriodBySpan) {
    EXPECT_EQ(mgr().default_report_period(), "Daily") << "no transaction";
    // This expense stays at now and holds the late end of the span, while the other one is moved
    // back by the days of each case.
    expense(test_now(), 5, -1, -1);
    HVDTransaction* first = expense(test_now(), 5, -1, -1);
    const struct {
        int days;
        const char* period;
    } cases[] = {{0, "Daily"}, {99, "Daily"}, {100, "Weekly"}, {999, "Weekly"}, {1000, "Monthly to today"}};
    for (const auto& c : cases) {
        const HVDate start = test_now() - HVDuration::from_parts(c.days, 0, 0);
        first->set_time(HVDateSlot::from_range(start, start, false));
        EXPECT_EQ(mgr().default_report_period(), c.period) << c.days;
    }
}

TEST_F(FinReportQuery, PeriodNamesInChooserOrder) {
    const std::vector<std::string> names = HVFinanceData::period_names(false);
    EXPECT_EQ(names, (std::vector<std::string>{"Yearly to today", "Yearly by year", "Monthly to today",
                                               "Monthly by month", "Weekly", "Daily"}));
    // "All time" goes in front, and the other names keep their order after it.
    std::vector<std::string> withAllTime = names;
    withAllTime.insert(withAllTime.begin(), "All time");
    EXPECT_EQ(HVFinanceData::period_names(true), withAllTime);
}

// Local names in which a short month ("mar") is also a short weekday: a date
// written with them reads back as another day. The query's own column bounds
// are written in the locale's date format, here one of numbers.
class FinReportLocale : public FinReportQuery {
protected:
    // The locale is one object shared by the whole process, so its settings are kept first and put
    // back by TearDown. The names must be in the source before load_names reads them.
    void SetUp() override {
        m_source.set_weekday_names({"dom", "lun", "mar", "mie", "jue", "vie", "sab"},
                                   {"domingo", "lunes", "martes", "miercoles", "jueves", "viernes", "sabado"});
        m_source.set_month_names({"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"},
                                 {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto",
                                  "septiembre", "octubre", "noviembre", "diciembre"});
        HVLocale& locale = *HVLocale::instance();
        m_defaultNames = locale.uses_default_names();
        m_dateFormat = locale.date_format();
        HVLocale::set_source(&m_source);
        locale.load_names();
        locale.set_uses_default_names(false);
        locale.set_date_format("%d/%m/%Y %H:%M:%S");
    }
    // The source is a member of this fixture and goes away with it, so the locale has to let go of
    // it first. Loading the names again then replaces the local ones for the tests that follow.
    void TearDown() override {
        HVLocale& locale = *HVLocale::instance();
        HVLocale::set_source(nullptr);
        locale.load_names();
        locale.set_uses_default_names(m_defaultNames);
        locale.set_date_format(m_dateFormat);
    }
    HVFixedLocaleSource m_source;
    bool m_defaultNames = true;
    std::string m_dateFormat;
};

TEST_F(FinReportLocale, WeeklyAndDailyRunOverTheirRanges) {
    const HVDate first = utc(2026, 3, 10);
    // Guards the test itself: if a date written with the local month name read back correctly, the
    // runs below would pass without showing anything about the query's dates.
    ASSERT_NE(HVDate::parse_expression(first.format("%d-%b-%Y 12:00AM")), first) << "the local names mislead";
    HVDAccount* cheque = account("Cheque");
    income(first, 100, cheque->id(), -1);
    expense(utc(2026, 3, 11, 15), 20, cheque->id(), -1);
    // From 10 March to 15 December are 281 days. The weeks run from Sunday 8 March to Saturday 19
    // December, 287 days or 41 weeks. The first day holds the income of 100 alone, and the first
    // week also the expense of 20, hence $80.00.
    const struct {
        const char* period;
        int columns;
        HVDate start, end;
        const char* firstCell;
    } cases[] = {
        {"Daily", 281, first, utc(2026, 12, 15, 23, 59, 59), "$100.00"},
        {"Weekly", 41, utc(2026, 3, 8), utc(2026, 12, 19, 23, 59, 59), "$80.00"},
    };
    for (const auto& c : cases) {
        HVQueryResult result;
        ASSERT_EQ(mgr().build_report_query(true, cheque->id(), HVFinanceMgr::ReportTotal, c.period, result), 0);
        ASSERT_EQ(result.column_count(), c.columns) << c.period;
        ASSERT_EQ(result.row_count(), 1);
        // The outer bounds of the first and last columns show that the dates survived being
        // written into the query and read back under the local names.
        EXPECT_EQ(result.column_field(0)->date_range().m_start, c.start) << c.period;
        EXPECT_EQ(result.column_field(c.columns - 1)->date_range().m_end, c.end) << c.period;
        EXPECT_EQ(result.cell(0, 0).m_text, c.firstCell) << c.period;
    }
}

}  // namespace
