// The finance views as HTML pages: the account and budget summaries, narrow
// and wide, and the details of one transaction, byte for byte; record texts
// appear as text whatever they hold.
#include "LibVezaz/tests/finviewtestsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using finviewtest::golden;
using finviewtest::kMarkedName;
using finviewtest::test_now;
using finviewtest::utc;

// Builds accounts, budgets and transactions at fixed dates and compares the HTML made from them
// with stored golden pages, or looks for one fragment with holds() where a single line matters.
// The dates decide the figures: what lies before the current time of the tests goes into the
// balance, what lies after it counts as still to come. Several tests change one record or setting
// and build the page again, so their steps cannot be reordered.
class FinViewMarkup : public finmgrtest::FinMgrTest {
protected:
    // Balance 120 of which 100 cleared, nothing to come.
    HVDAccount* account_of_120() {
        HVDAccount* cheque = account(kMarkedName);
        // The cleared sum and the balance must differ, or a page that swapped the two would still
        // match its golden file.
        income(utc(2026, 12, 1), 100, cheque->id(), -1)->set_state(cheque->id(), HVDTransaction::Cleared, false);
        income(utc(2026, 12, 10), 20, cheque->id(), -1);
        return cheque;
    }
    // A plain substring search: case, spaces and line breaks must match exactly.
    bool holds(const std::string& html, const std::string& text) { return html.find(text) != std::string::npos; }
};

TEST_F(FinViewMarkup, AccountSummaryNarrowAndWide) {
    const HVDAccount* cheque = account_of_120();
    EXPECT_EQ(HVFinanceData::account_summary_markup(&m_vezaz, cheque->id(), true), golden("account_narrow.html"));
    EXPECT_EQ(HVFinanceData::account_summary_markup(&m_vezaz, cheque->id(), false), golden("account_wide.html"));
}

TEST_F(FinViewMarkup, UpcomingMoneyAddsItsLine) {
    const HVDAccount* cheque = account_of_120();
    // This date lies after the current time, so the 7 gets a line of its own, which the golden
    // pages without upcoming money do not have.
    income(utc(2027, 1, 5), 7, cheque->id(), -1);
    EXPECT_TRUE(holds(HVFinanceData::account_summary_markup(&m_vezaz, cheque->id(), true),
                      "<td><p>Upcoming</p>\n</td>\n<td><p>$7.00</p>"));
    // The wide page puts label and amount together with a line break, where the narrow one gives
    // each its own table cell.
    EXPECT_TRUE(holds(HVFinanceData::account_summary_markup(&m_vezaz, cheque->id(), false), "Upcoming<br>$7.00"));
}

TEST_F(FinViewMarkup, AnOpenAccountBelowItsLimitIsWarnedOf) {
    HVDAccount* cheque = account("Cheque");
    // Without any income the balance is 0 - 5 = -5, which falls below the limit a new account
    // starts with.
    expense(utc(2026, 12, 1), 5, cheque->id(), -1);
    EXPECT_EQ(HVFinanceData::account_summary_markup(&m_vezaz, cheque->id(), true), golden("account_below_limit.html"));
    // The balance is still -5, so it is the closing alone that removes the warning.
    cheque->set_closed(true);
    EXPECT_FALSE(holds(HVFinanceData::account_summary_markup(&m_vezaz, cheque->id(), true), "below the limit"));
}

TEST_F(FinViewMarkup, BudgetSummaryWithoutInterval) {
    // The ampersand and the angle brackets in the name must come out as text, which the golden
    // page fixes.
    HVDBudget* food = budget("Food & <Drink>");
    expense(utc(2026, 12, 1), 30, -1, food->id());
    EXPECT_EQ(HVFinanceData::budget_summary_markup(&m_vezaz, food->id(), true), golden("budget_plain.html"));
}

// All time: the breakdown is balance plus what is to come, so a budget with
// upcoming transactions shows it.
TEST_F(FinViewMarkup, BudgetSummaryWithMonthlyInterval) {
    HVDBudget* food = budget("Food", HVDBudget::make_interval(HVDBudget::Months, 1), utc(2026, 1, 1), 200);
    // Spending is 50 in November, cleared, and 30 in early December, both past, plus 10 on 28
    // December still to come. That last one makes the all-time breakdown differ from the balance,
    // so its line appears.
    expense(utc(2026, 11, 20), 50, -1, food->id())->set_state(food->id(), HVDTransaction::Cleared, false);
    expense(utc(2026, 12, 2), 30, -1, food->id());
    expense(utc(2026, 12, 28), 10, -1, food->id());
    EXPECT_EQ(HVFinanceData::budget_summary_markup(&m_vezaz, food->id(), true), golden("budget_interval_narrow.html"));
    EXPECT_EQ(HVFinanceData::budget_summary_markup(&m_vezaz, food->id(), false), golden("budget_interval_wide.html"));
}

TEST_F(FinViewMarkup, BreakdownLineCarriesThePeriodName) {
    HVDBudget* food = budget("Food");
    expense(utc(2026, 10, 1), 50, -1, food->id());
    expense(utc(2026, 12, 2), 30, -1, food->id());
    const std::string allTime = HVFinanceData::budget_summary_markup(&m_vezaz, food->id(), true);
    EXPECT_FALSE(holds(allTime, "All time")) << "nothing to come: the breakdown equals the balance";
    // The choice is kept by the manager and applies to pages built after it. The 50 spent on 1
    // October falls outside the current month, leaving 0 - 30 = -30.
    mgr().set_budget_breakdown("Monthly to today");
    EXPECT_TRUE(holds(HVFinanceData::budget_summary_markup(&m_vezaz, food->id(), true),
                      "<td><p>Monthly to today</p>\n</td>\n<td><p>$-30.00</p>"));
}

TEST_F(FinViewMarkup, IdsThatNameNothingGiveAnEmptyPage) {
    const HVDAccount* cheque = account("Cheque");
    const HVDBudget* food = budget("Food");
    const std::string empty = golden("empty_page.html");
    HVFinanceData::account_summary_markup(&m_vezaz, 9999, false);
    // The id exists but belongs to a budget, so the lookup has to check the kind of record and not
    // just that there is one.
    EXPECT_EQ(HVFinanceData::account_summary_markup(&m_vezaz, food->id(), true), empty);
    EXPECT_EQ(HVFinanceData::account_summary_markup(&m_vezaz, 9999, false), empty);
    EXPECT_EQ(HVFinanceData::budget_summary_markup(&m_vezaz, cheque->id(), true), empty);
    EXPECT_EQ(HVFinanceData::budget_summary_markup(&m_vezaz, -1, false), empty);
    EXPECT_EQ(HVFinanceData::transaction_details_markup(&m_vezaz, cheque->id()), empty);
    HVDTransaction* gone = expense(test_now(), 5, cheque->id(), -1);
    ASSERT_EQ(m_vezaz.delete_object(gone->id(), "Delete"), 0);
    // Deleting leaves the object in memory, which is why its id can still be read here, but its
    // page is empty like that of an unknown id.
    EXPECT_EQ(HVFinanceData::transaction_details_markup(&m_vezaz, gone->id()), empty);
}

TEST_F(FinViewMarkup, PlainExpenseDetails) {
    const HVDAccount* cheque = account("Cheque");
    const HVDBudget* food = budget("Food");
    HVDTransaction* shopping = expense(utc(2026, 12, 14, 9, 30), 42.5, cheque->id(), food->id());
    // Mixes markup characters with a control character. The hex escape ends at the "<", which is
    // not a hex digit, so the "<i>" stays part of the text.
    shopping->set_summary("Groceries <&>\x1b<i>");
    shopping->set_state(cheque->id(), HVDTransaction::Cleared, false);
    EXPECT_EQ(HVFinanceData::transaction_details_markup(&m_vezaz, shopping->id()), golden("transaction_expense.html"));
    // Back at New, the account is shown by its bare name. The closing tag straight after "Cheque"
    // in the fragment rules out a state in brackets.
    shopping->set_state(cheque->id(), HVDTransaction::New, true);
    EXPECT_TRUE(holds(HVFinanceData::transaction_details_markup(&m_vezaz, shopping->id()),
                      "<td><p>From Account</p>\n</td>\n<td><p>Cheque</p>"));
}

TEST_F(FinViewMarkup, RepeatCopyLinksToItsRepeatingTransaction) {
    const HVDAccount* cheque = account("Cheque");
    HVDTransaction* rent = monthly_bill(utc(2026, 12, 1, 10), "Rent");
    rent->set_from_account(cheque->id());
    rent->set_organisation("Landlord & Sons");
    rent->set_text("Flat 3\nBack door");
    ASSERT_EQ(mgr().daily_update(2), 0);
    const std::vector<HVDTransaction*> copies = copies_of(rent);
    // Exactly one copy must come out of the update, since the checks below take the first one as
    // the copy of this bill.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(HVFinanceData::transaction_details_markup(&m_vezaz, copies[0]->id()),
              golden("transaction_repeat_copy.html"));
    // The copy outlives its original. With nothing left to link to, its page drops the "Repeat Of"
    // line.
    ASSERT_EQ(m_vezaz.delete_object(rent->id(), "Delete"), 0);
    EXPECT_FALSE(holds(HVFinanceData::transaction_details_markup(&m_vezaz, copies[0]->id()), "Repeat Of"));
}

}  // namespace
