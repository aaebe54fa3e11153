// The finance manager's balance, search, span, selections and the repair of
// references to missing accounts and budgets.
#include "LibVezaz/tests/finmgrtestsupport.h"

#include <gtest/gtest.h>

namespace {

using finmgrtest::test_now;
using finmgrtest::utc;

// Checks what the finance manager works out from its transactions: balances, searches, the span of
// dates, register selections and the repair of broken references. Balances and searches are asked
// for directly after the records are made, whereas the register selections need a daily_update
// first. Most transactions get fixed dates and amounts chosen so that a wrong sum or order shows
// which record was wrongly taken or left out.
class FinMgrSums : public finmgrtest::FinMgrTest {};

TEST_F(FinMgrSums, AllTimeBalanceIsIncomeLessExpensesNamingAnAccountAndABudget) {
    HVDAccount* cheque = account("Cheque");
    HVDAccount* savings = account("Savings");
    HVDBudget* food = budget("Food");
    expense(utc(2026, 12, 1), 30, cheque->id(), food->id());
    income(utc(2026, 12, 2), 100, cheque->id(), food->id());
    // With -1 for both the account and the budget, a side counts when it names one of each: 100 in
    // less 30 out gives 70.
    EXPECT_DOUBLE_EQ(mgr().balance(-1, -1, 0, 0, HVDateSlot()), 70.0);
    HVDTransaction* transfer = transaction(utc(2026, 12, 3), 45, 'A');
    transfer->set_from_account(cheque->id());
    transfer->set_to_account(savings->id());
    EXPECT_DOUBLE_EQ(mgr().balance(-1, -1, 0, 0, HVDateSlot()), 70.0) << "a transfer between accounts alone";
    // Asked for one account, the transfer counts although it names no budget: 100 - 30 - 45 = 25.
    EXPECT_DOUBLE_EQ(mgr().balance(cheque->id(), -1, 0, 0, HVDateSlot()), 25.0);
    EXPECT_DOUBLE_EQ(mgr().balance(savings->id(), -1, 0, 0, HVDateSlot()), 45.0);
    EXPECT_DOUBLE_EQ(mgr().balance(-1, food->id(), 0, 0, HVDateSlot()), 70.0);
    // Naming the budget as well drops the transfer again, which brings the result back to 100 - 30
    // = 70.
    EXPECT_DOUBLE_EQ(mgr().balance(cheque->id(), food->id(), 0, 0, HVDateSlot()), 70.0);
}

TEST_F(FinMgrSums, MinimumStatesAndPeriodsChooseTheTransactions) {
    HVDAccount* a = account("A");
    // The three incomes lie at the first second of 1 December, at its last second, and one second
    // past the following midnight. Amounts of 10, 20 and 40 give a different sum for each
    // combination, so a result tells which of them were taken.
    HVDTransaction* cleared = income(utc(2026, 12, 1, 0), 10, a->id(), -1);
    income(utc(2026, 12, 1, 23, 59, 59), 20, a->id(), -1);
    income(utc(2026, 12, 2, 0, 0, 1), 40, a->id(), -1);
    cleared->set_state(a->id(), HVDTransaction::Cleared, false);
    // Both ends of the range count, so the day takes the incomes at 00:00:00 and at 23:59:59: 10 +
    // 20 = 30.
    const HVDateSlot day = HVDateSlot::from_range(utc(2026, 12, 1), utc(2026, 12, 1, 23, 59, 59), false);
    // A single date is not a range and limits nothing: the sum stays 70 although the date lies
    // months before the incomes.
    const HVDateSlot instant = HVDateSlot::from_date(utc(2026, 6, 1));
    const struct {
        int minState;
        HVDateSlot period;
        double expected;
    } cases[] = {
        {0, HVDateSlot(), 70},
        {10, HVDateSlot(), 10},
        {0, day, 30},
        {10, day, 10},
        {0, instant, 70},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(mgr().balance(a->id(), -1, c.minState, 0, c.period), c.expected) << c.minState;
}

TEST_F(FinMgrSums, DeletedTransactionsAreNotSummed) {
    HVDAccount* a = account("A");
    income(test_now(), 10, a->id(), -1);
    HVDTransaction* gone = income(test_now(), 99, a->id(), -1);
    ASSERT_EQ(m_vezaz.delete_object(gone->id(), "Delete"), 0);
    EXPECT_DOUBLE_EQ(mgr().balance(a->id(), -1, 0, 0, HVDateSlot()), 10.0);
}

TEST_F(FinMgrSums, TextMatchesByCaseAndExactness) {
    // An exact match compares the whole text, so "ren" fails against "Rent" even when case is
    // ignored. Otherwise the pattern may stand anywhere in the text, and an empty pattern is found
    // too.
    const struct {
        const char* pattern;
        const char* text;
        bool caseSensitive, exact, expected;
    } cases[] = {
        {"Rent", "Rent", true, true, true},   {"rent", "Rent", true, true, false},
        {"en", "Rent", true, false, true},    {"EN", "Rent", true, false, false},
        {"", "Rent", true, false, true},      {"rENT", "Rent", false, true, true},
        {"ren", "Rent", false, true, false},  {"ENT", "Rent", false, false, true},
        {"x", "Rent", false, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_matches(c.pattern, c.text, c.caseSensitive, c.exact), c.expected)
            << c.pattern << " in " << c.text;
}

TEST_F(FinMgrSums, SearchFindsByTextOrExactAmountLatestFirst) {
    HVDAccount* a = account("A");
    HVDAccount* b = account("B");
    HVDTransaction* rent = expense(utc(2026, 12, 1), 12.5, a->id(), -1);
    rent->set_summary("Rent");
    HVDTransaction* shop = expense(utc(2026, 12, 5), 3, a->id(), -1);
    shop->set_summary("Groceries");
    // The word is only in the organisation, not in the summary, so finding this one shows that the
    // search reads both.
    shop->set_organisation("Rent-a-van");
    HVDTransaction* other = expense(utc(2026, 12, 9), 12.5, b->id(), -1);
    HVDTransaction* locked = expense(utc(2026, 12, 10), 7, a->id(), -1);
    locked->set_summary("Rent");
    // A transaction whose side is locked is left out of a search unless the third argument is
    // true.
    locked->set_state(a->id(), HVDTransaction::Locked, false);
    using Ids = std::vector<int>;
    // The text is also read as a number, so "12.50" finds amounts of 12.5. The one of 9 December
    // comes before the one of 1 December.
    EXPECT_EQ(mgr().search_transactions("12.50", -1, false, false, false), (Ids{other->id(), rent->id()}));
    EXPECT_EQ(mgr().search_transactions("12.50", a->id(), false, false, false), (Ids{rent->id()}));
    EXPECT_EQ(mgr().search_transactions("rent", a->id(), false, false, false), (Ids{shop->id(), rent->id()}));
    EXPECT_EQ(mgr().search_transactions("rent", a->id(), true, false, false),
              (Ids{locked->id(), shop->id(), rent->id()}));
    // The fourth argument makes the search mind case, and "rent" in small letters is in none of
    // the texts.
    EXPECT_EQ(mgr().search_transactions("rent", a->id(), false, true, false), Ids{});
    EXPECT_EQ(mgr().search_transactions("Rent", a->id(), false, false, true), (Ids{rent->id()}));
    // An empty search finds nothing, although text_matches accepts an empty pattern when the match
    // need not be exact.
    EXPECT_EQ(mgr().search_transactions("", -1, true, false, false), Ids{});
    EXPECT_EQ(mgr().search_transactions("0", -1, true, false, false), Ids{}) << "0 matches by text only";
}

TEST_F(FinMgrSums, TheSpanRunsFromTheEarliestToTheLatestStart) {
    EXPECT_FALSE(mgr().transaction_span().m_start.is_valid());
    EXPECT_FALSE(mgr().transaction_span().m_end.is_valid());
    transaction(utc(2026, 5, 3), 1);
    transaction(utc(2025, 1, 9), 1);
    transaction(utc(2026, 11, 30), 1);
    // A transaction at the beginning of time must not stretch the span, which would otherwise
    // start there and not on 9 January 2025.
    transaction(HVDate::beginning_of_time(), 1);
    const HVDateSlot span = mgr().transaction_span();
    EXPECT_EQ(span.m_start, utc(2025, 1, 9));
    EXPECT_EQ(span.m_end, utc(2026, 11, 30));
}

TEST_F(FinMgrSums, MissingAccountsAndBudgetsBecomePlaceholdersAfterALoad) {
    HVDTransaction* first = transaction(utc(2026, 12, 1), 5, 'A');
    // No account 57 exists. Naming it on both sides shows that one transaction does not get two
    // placeholders for the same missing id.
    first->set_to_account(57);
    first->set_from_account(57);
    HVDTransaction* second = transaction(utc(2026, 12, 2), 5, 'I');
    second->set_to_account(57);
    second->set_to_budget(58);
    HVDTransaction* timeless = transaction(utc(2026, 12, 2), 5, 'I');
    timeless->set_time(HVDateSlot::s_invalid);
    ASSERT_EQ(mgr().repair_references(), 0);
    // The missing id survives in the placeholder's name. The references are compared with the id
    // of the new record, as the repair may have to point them at a different number.
    HVDAccount* made = mgr().account_by_name("Account ID 57");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(first->from_account(), made->id());
    EXPECT_EQ(first->to_account(), made->id());
    EXPECT_EQ(second->to_account(), made->id()) << "one placeholder for every transaction naming it";
    HVDBudget* budget = mgr().budget_by_name("Budget ID 58");
    ASSERT_NE(budget, nullptr);
    EXPECT_EQ(second->to_budget(), budget->id());
    EXPECT_EQ(mgr().account_count(), 1);
    // A transaction with an invalid time is given the current moment as both start and end.
    EXPECT_EQ(timeless->time(), HVDateSlot::from_range(test_now(), test_now(), false));
    ASSERT_EQ(mgr().repair_references(), 0);
    EXPECT_EQ(mgr().account_count(), 1) << "a second repair finds nothing missing";
}

TEST_F(FinMgrSums, RegisterSelectionsComeFromTheRebuiltSets) {
    HVDAccount* a = account("A");
    HVDTransaction* early = income(utc(2026, 12, 1), 5, a->id(), -1);
    HVDTransaction* late = income(utc(2026, 12, 3), 5, a->id(), -1);
    // This one names no account, so it is missing from the selection for the account but counted
    // in the one for -1, which has three.
    transaction(utc(2026, 12, 2), 5);
    // The selections are read from sets that the update rebuilds, so it has to run after the
    // transactions are made.
    ASSERT_EQ(mgr().daily_update(0), 0);
    // The register lists the earliest first, the reverse of the search results.
    EXPECT_EQ(mgr().transaction_ids(a->id(), 0, 20, 0, 20, HVDateSlot::s_invalid, 0),
              (std::vector<int>{early->id(), late->id()}));
    EXPECT_EQ(mgr().transaction_ids(-1, 0, 20, 0, 20, HVDateSlot::s_invalid, 0).size(), 3u);
    EXPECT_TRUE(mgr().transaction_ids(9999, 0, 20, 0, 20, HVDateSlot::s_invalid, 0).empty());
}

}  // namespace
