// The yearly and monthly summary page: seven periods a section with their
// spending, income and savings, and the largest expenses and incomes of the
// current period, byte for byte.
#include "LibVezaz/tests/finviewtestsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using finviewtest::golden;
using finviewtest::utc;

class FinReportSummary : public finmgrtest::FinMgrTest {
protected:
    void spend(const HVDate& when, double amount, const std::string& description) {
        transaction(when, amount, 'E', description);
    }
    void earn(const HVDate& when, double amount, const std::string& description) {
        transaction(when, amount, 'I', description);
    }
};

// From September on: October has an expense late on its last day, November
// nothing, December six expenses, four incomes and a transfer.
TEST_F(FinReportSummary, YearlyAndMonthlySections) {
    spend(utc(2026, 9, 20), 5, "Old");
    earn(utc(2026, 10, 2), 1000, "Salary");
    spend(utc(2026, 10, 31, 15), 7, "Costume");
    const double expenses[] = {10, 60, 30, 50, 20, 40};
    for (double amount : expenses) spend(utc(2026, 12, 1, 9), amount, "Shop " + std::to_string(int(amount)));
    transaction(utc(2026, 12, 2), 99, 'E', "Fish & <Chips>")->set_organisation("Sea\x1b<b>Shop");
    const double incomes[] = {100, 400, 200, 300};
    for (double amount : incomes) earn(utc(2026, 12, 3), amount, "Gift");
    transaction(utc(2026, 12, 4), 500, 'A', "Transfer");
    EXPECT_EQ(mgr().summary_html(true, true), golden("summary_page.html"));
}

TEST_F(FinReportSummary, WithoutTransactionsOnlyTheHeadings) {
    const std::string page = mgr().summary_html(true, true);
    EXPECT_NE(page.find("<h2>Yearly Summary</h2>"), std::string::npos);
    EXPECT_NE(page.find("<h2>Monthly Summary</h2>"), std::string::npos);
    EXPECT_EQ(page.find("<table"), std::string::npos);
    EXPECT_EQ(mgr().summary_html(false, false), golden("empty_page.html"));
}

}  // namespace
