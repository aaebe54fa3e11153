// Transaction sets: running totals, the stable part that survives between
// updates (and is refilled when it no longer holds the same transactions),
// selection orders and the register's range choices.
#include "LibVezaz/tests/financetestsupport.h"
#include "LibVezaz/vezaz/finance/hvdtransactionset.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using fintest::test_now;
using fintest::utc;

// The ids must differ: set_state and signed_amount find a transaction's side by its id, so an
// account and a budget with the same number would be changed and counted together.
const int kAccount = 3;
const int kOther = 4;
const int kBudget = 7;

// The set tests feed transactions to a set and compare it with totals summed here without it. A
// set is handed plain pointers while the fixture keeps ownership, so one transaction can sit in
// several sets and be changed between two rounds. The sets are locals of the test bodies and are
// gone before the fixture destroys its transactions.
class FinSets : public fintest::FinanceTest {
protected:
    // A transaction the test owns: an expense from the account (or budget) at a
    // time, in a side state.
    HVDTransaction* expense(const HVDate& when, double amount, int state = 0, int account = kAccount) {
        HVDTransaction* t = fintest::transaction_at(when, amount, 'E');
        t->set_from_account(account);
        // The account must be in place first, because set_state looks for the side with this id.
        // Skipping state 0 leaves the side without a change time, which SelectionOrders needs for
        // the entry it expects last.
        if (state != 0) t->set_state(account, state, false);
        m_owned.emplace_back(t);
        return t;
    }
    HVDTransaction* budget_expense(const HVDate& when, double amount, int budgetState) {
        HVDTransaction* t = expense(when, amount);
        t->set_from_budget(kBudget);
        if (budgetState != 0) t->set_state(kBudget, budgetState, false);
        return t;
    }
    // Runs one round on a set that may hold a stable part from an earlier one: reset, then the
    // adds, then update for the totals. A failing ASSERT leaves just this helper, so the calling
    // test goes on.
    static void refill(HVDTransactionSet& set, const std::vector<HVDTransaction*>& transactions, int owner) {
        set.reset(false);
        for (HVDTransaction* t : transactions) ASSERT_EQ(set.add(t), 0);
        ASSERT_EQ(set.update(owner, end_of_today(), HVDateSlot::s_invalid), 0);
    }
    // Built on the fixed test_now() and not on m_clock, so the boundary stays put when a test
    // moves the clock.
    static HVDate end_of_today() { return test_now().end_of_day(); }
    // The totals an update must give for these transactions, worked out directly.
    static void expect_totals(const HVDTransactionSet& set, const std::vector<HVDTransaction*>& transactions,
                              int owner) {
        double before = 0;
        double after = 0;
        // Strictly earlier goes to before, so a transaction exactly at the boundary is still to
        // come, the same split that TotalsSplitAtTheBoundary checks with fixed numbers.
        for (const HVDTransaction* t : transactions)
            (t->when() < end_of_today() ? before : after) += t->signed_amount(owner);
        // Exact comparison of doubles works because the amounts in these tests are whole numbers,
        // whose sums do not depend on the order of adding.
        EXPECT_EQ(set.balance(), before);
        EXPECT_EQ(set.upcoming(), after);
    }
    // Every transaction the set lists, each once, in time order.
    static std::vector<HVDTransaction*> listed(HVDTransactionSet& set) {
        HVPtrArray<HVDTransaction> out(false);
        // States 0 to 20 run from New to Locked, and the last argument 0 asks for time order.
        // EXPECT stands here because ASSERT does not compile in a function that returns a value.
        EXPECT_EQ(set.select(0, 20, 0, 0, HVDateSlot::s_invalid, out, 0), 0);
        std::vector<HVDTransaction*> result;
        for (int i = 0; i < out.size(); ++i) result.push_back(out.at(i));
        return result;
    }

    std::vector<std::unique_ptr<HVDTransaction>> m_owned;
};

TEST_F(FinSets, TotalsSplitAtTheBoundary) {
    HVDTransaction* income = fintest::transaction_at(utc(2026, 12, 1), 100, 'I');
    m_owned.emplace_back(income);
    income->set_to_account(kAccount);
    income->set_state(kAccount, 10, false);
    HVDTransaction* atBoundary = expense(end_of_today(), 30);
    HVDTransaction* later = expense(utc(2026, 12, 20), 5);
    // A span includes its own end, while the balance stops short of the same moment. So the
    // breakdown is 100 - 30 = 70 where the balance is 100; without a span it is 0.
    const HVDateSlot december = HVDateSlot::from_range(utc(2026, 12, 1), end_of_today(), false);
    const struct {
        const char* name;
        HVDateSlot span;
        double breakdown;
    } cases[] = {{"no span", HVDateSlot::s_invalid, 0}, {"a span", december, 70}};
    for (const auto& c : cases) {
        HVDTransactionSet set;
        for (HVDTransaction* t : {income, atBoundary, later}) set.add(t);
        ASSERT_EQ(set.update(kAccount, end_of_today(), c.span), 0) << c.name;
        EXPECT_EQ(set.owner_id(), kAccount);
        EXPECT_EQ(set.balance(), 100) << c.name << ": the boundary itself is still to come";
        EXPECT_EQ(set.upcoming(), -35) << c.name;
        EXPECT_EQ(set.cleared(), 100) << c.name;
        EXPECT_EQ(set.breakdown(), c.breakdown) << c.name;
    }
}

// With no open transaction to end the stable part, its date goes one second past the latest locked
// one. Stable means before that date, so at exactly 3 November the transaction of that day would
// fall out.
TEST_F(FinSets, OnlyLockedTransactionsGiveTheLatestTimePlusOneSecond) {
    HVDTransactionSet set;
    set.add(expense(utc(2026, 11, 3), 10, 20));
    set.add(expense(utc(2026, 11, 1), 10, 20));
    ASSERT_EQ(set.merge_new(), 0);
    EXPECT_EQ(set.stable_date(), utc(2026, 11, 3, 0, 0, 1));
    EXPECT_EQ(set.stable_count(), 2);
    EXPECT_EQ(set.transactions().size(), 2);
    EXPECT_EQ(set.new_count(), 0);
}

// An update of a new set lists what lies before the stable date first, in the
// order added, then the rest in the order added, whether the locked ones were
// added first or among the others; its entries and totals follow that list.
TEST_F(FinSets, AFirstUpdateListsTheStablePartFirstWhereverItWasAdded) {
    // Each amount is double the one before, so every mix has its own sum and a misplaced
    // transaction shows in the totals: -10 - 20 - 40 = -70 before the boundary, -80 after it.
    HVDTransaction* locked1 = expense(utc(2026, 11, 1), 10, 20);
    HVDTransaction* locked2 = expense(utc(2026, 11, 2), 20, 20);
    HVDTransaction* open = expense(utc(2026, 12, 5), 40, 10);
    HVDTransaction* later = expense(utc(2026, 12, 20), 80);
    using List = std::vector<HVDTransaction*>;
    const struct {
        const char* name;
        List added;
        List listed;
    } cases[] = {
        {"locked first", {locked1, locked2, open, later}, {locked1, locked2, open, later}},
        {"locked first, each part out of order", {locked2, locked1, later, open}, {locked2, locked1, later, open}},
        {"locked among the others", {open, locked1, later, locked2}, {locked1, locked2, open, later}},
        {"one locked behind an open one", {locked1, later, locked2, open}, {locked1, locked2, later, open}},
    };
    for (const auto& c : cases) {
        HVDTransactionSet set;
        for (HVDTransaction* t : c.added) ASSERT_EQ(set.add(t), 0);
        ASSERT_EQ(set.update(kAccount, end_of_today(), HVDateSlot::s_invalid), 0) << c.name;
        // The earliest transaction that is not locked gives the date; state 10 is cleared but not
        // locked, so open ends the stable part. Added as open, locked1, later, locked2, the two of
        // November move to the front and the others follow as added.
        EXPECT_EQ(set.stable_date(), utc(2026, 12, 5)) << c.name;
        EXPECT_EQ(set.stable_count(), 2) << c.name;
        List listed;
        for (int i = 0; i < set.transactions().size(); ++i) listed.push_back(set.transactions().at(i));
        EXPECT_EQ(listed, c.listed) << c.name;
        List inEntries;
        for (const HVDTransactionSet::Entry& entry : set.entries()) inEntries.push_back(entry.transaction);
        EXPECT_EQ(inEntries, c.listed) << c.name;
        expect_totals(set, c.added, kAccount);
        EXPECT_EQ(set.cleared(), -70) << c.name;
    }
}

TEST_F(FinSets, TheStablePartSurvivesTheSameTransactionsAndMovesBackForAnEarlierOpenOne) {
    HVDTransaction* locked1 = expense(utc(2026, 11, 1), 10, 20);
    HVDTransaction* locked2 = expense(utc(2026, 11, 2), 10, 20);
    HVDTransaction* open = expense(utc(2026, 12, 5), 10);
    HVDTransactionSet set;
    refill(set, {open, locked2, locked1}, kAccount);
    EXPECT_EQ(set.stable_date(), utc(2026, 12, 5));
    EXPECT_EQ(set.stable_count(), 2);
    refill(set, {locked1, open, locked2}, kAccount);
    EXPECT_EQ(set.stable_date(), utc(2026, 12, 5));
    EXPECT_EQ(set.stable_count(), 2);
    // Two transactions are kept and three are offered again, so a size of 5 would mean the kept
    // ones were taken in twice.
    EXPECT_EQ(set.transactions().size(), 3);

    // This open transaction lies before both locked ones. The date moves back to it and nothing is
    // earlier, so the stable count is 0 though two transactions are still locked.
    HVDTransaction* earlier = expense(utc(2026, 10, 1), 10);
    refill(set, {locked1, open, locked2, earlier}, kAccount);
    EXPECT_EQ(set.stable_date(), utc(2026, 10, 1));
    EXPECT_EQ(set.stable_count(), 0);
    expect_totals(set, {locked1, open, locked2, earlier}, kAccount);
}

// A roll-over turns a locked template into a locked copy at the old date and an
// open template at the next one: the stable date stays, but the kept stable
// part holds the template, not its copy.
TEST_F(FinSets, ARollOverCopyOfALockedTemplateRefillsTheStablePart) {
    HVDTransaction* bill = expense(utc(2026, 11, 1), 50, 20);
    HVDTransaction* open = expense(utc(2026, 12, 10), 10);
    HVDTransactionSet set;
    refill(set, {bill, open}, kAccount);
    ASSERT_EQ(set.stable_count(), 1);

    HVDTransaction* copy = expense(utc(2026, 11, 1), 50);
    // The copy comes first because it takes the date and the locked state from bill, and the next
    // two lines change both. The earliest open transaction stays that of 10 December, so the date
    // alone cannot reveal that the kept part is outdated.
    copy->copy_instance(*bill, bill->time(), 0, true);
    bill->set_time(HVDateSlot::from_date(utc(2027, 1, 1)));
    bill->clear_cleared_states();
    refill(set, {copy, bill, open}, kAccount);
    expect_totals(set, {copy, bill, open}, kAccount);
    EXPECT_EQ(listed(set), (std::vector<HVDTransaction*>{copy, open, bill}));
}

TEST_F(FinSets, DeletingATransactionLockedOnlyOnItsBudgetRefillsTheStablePart) {
    HVDTransaction* gone = budget_expense(utc(2026, 11, 1), 40, 20);
    HVDTransaction* open = budget_expense(utc(2026, 12, 10), 10, 0);
    std::string message;
    ASSERT_TRUE(gone->can_delete(message));
    HVDTransactionSet budget;
    HVDTransactionSet all;
    refill(budget, {gone, open}, kBudget);
    // The overall set, owner -1, goes by the highest state among a transaction's sides, so the
    // budget side's 20 makes gone stable here too although its account side is at 0.
    refill(all, {gone, open}, -1);
    ASSERT_EQ(budget.stable_count(), 1);
    ASSERT_EQ(all.stable_count(), 1);

    // The stable date is 10 December with or without gone, so the set must notice the missing
    // transaction itself; a part kept unchanged would leave its 40 in the totals.
    refill(budget, {open}, kBudget);
    refill(all, {open}, -1);
    expect_totals(budget, {open}, kBudget);
    expect_totals(all, {open}, -1);
    EXPECT_EQ(listed(budget), std::vector<HVDTransaction*>{open});
}

TEST_F(FinSets, ALockedTransactionMovedToAnotherAccountRefillsBothStableParts) {
    HVDTransaction* moved = expense(utc(2026, 11, 1), 25, 20);
    HVDTransaction* open = expense(utc(2026, 12, 10), 10);
    HVDTransaction* otherLocked = expense(utc(2026, 10, 1), 5, 20, kOther);
    HVDTransaction* otherOpen = expense(utc(2026, 12, 10), 1, 0, kOther);
    HVDTransactionSet first;
    HVDTransactionSet second;
    refill(first, {moved, open}, kAccount);
    refill(second, {otherLocked, otherOpen}, kOther);

    // The side keeps its state when its account changes, so the transaction arrives locked.
    // Neither stable date moves, yet first must now end at -10 and second at -5 - 25 - 1 = -31.
    moved->set_from_account(kOther);
    ASSERT_EQ(moved->state_for(kOther), 20);
    refill(first, {open}, kAccount);
    refill(second, {otherLocked, moved, otherOpen}, kOther);
    expect_totals(first, {open}, kAccount);
    expect_totals(second, {otherLocked, moved, otherOpen}, kOther);
    EXPECT_EQ(listed(first), std::vector<HVDTransaction*>{open});
    EXPECT_EQ(listed(second), (std::vector<HVDTransaction*>{otherLocked, moved, otherOpen}));
}

// Leaving and entering the same account gives -70 + 70 = 0. The date lies before the boundary, so
// one side counted alone would show up in the balance.
TEST_F(FinSets, ASelfTransferCountsNothingAndIsListedOnce) {
    HVDTransaction* transfer = fintest::transaction_at(utc(2026, 12, 1), 70, 'A');
    m_owned.emplace_back(transfer);
    transfer->set_from_account(kAccount);
    transfer->set_to_account(kAccount);
    HVDTransactionSet set;
    // Added once for each side that names the account.
    set.add(transfer);
    set.add(transfer);
    ASSERT_EQ(set.update(kAccount, end_of_today(), HVDateSlot::s_invalid), 0);
    EXPECT_EQ(set.balance(), 0);
    EXPECT_EQ(set.upcoming(), 0);
    EXPECT_EQ(listed(set), std::vector<HVDTransaction*>{transfer});
}

// Unused sides hold the id -1, so asking for -1 finds one of them. The expense has no account to
// go to and counts +30, the income none to come from and counts -100, the reverse of what the
// account sees.
TEST_F(FinSets, TheOverallSetSignsByTheFirstSideNotInUse) {
    HVDTransaction* out = expense(utc(2026, 12, 1), 30);
    HVDTransaction* in = fintest::transaction_at(utc(2026, 12, 2), 100, 'I');
    m_owned.emplace_back(in);
    in->set_to_account(kAccount);
    EXPECT_EQ(out->signed_amount(-1), 30);
    EXPECT_EQ(in->signed_amount(-1), -100);
    EXPECT_EQ(out->signed_amount(kAccount), -30);
    EXPECT_EQ(in->signed_amount(kAccount), 100);
    EXPECT_EQ(in->signed_amount(kOther), 0);
}

TEST_F(FinSets, RefusedInput) {
    HVDTransactionSet set;
    EXPECT_EQ(hvtest::thrown_message([&] { set.add(nullptr); }), "Assertion Failed: nentry != nullptr");
    EXPECT_EQ(set.new_count(), 0);
    // A managed array owns its elements, so kept needs no other owner. The refusal must come
    // before select touches the array, since kept is expected to be still in place.
    HVPtrArray<HVDTransaction> owning(true);
    HVDTransaction* kept = new HVDTransaction;
    owning.add(kept);
    EXPECT_EQ(hvtest::thrown_message([&] { set.select(0, 20, 0, 0, HVDateSlot::s_invalid, owning, 0); }),
              "Array is managed, should not be managed...");
    ASSERT_EQ(owning.size(), 1);
    EXPECT_EQ(owning.at(0), kept);
}

TEST_F(FinSets, SelectionOrders) {
    HVDTransaction* a = expense(utc(2026, 12, 3), 1);
    HVDTransaction* b = expense(utc(2026, 12, 1), 2);
    HVDTransaction* c = expense(utc(2026, 12, 3), 3);
    HVDTransaction* never = expense(utc(2026, 11, 1), 4);
    // set_state stamps the side with the clock's time, so the clock moves before each call. The
    // side times become 14, 12 and 13 December for a, b and c, giving b, c, a, while the
    // transactions' own times give b, a, c.
    m_clock.set(utc(2026, 12, 14));
    a->set_state(kAccount, 10, false);
    m_clock.set(utc(2026, 12, 12));
    b->set_state(kAccount, 10, false);
    m_clock.set(utc(2026, 12, 13));
    c->set_state(kAccount, 10, false);
    HVDTransactionSet set;
    for (HVDTransaction* t : {a, b, c, never}) set.add(t);
    ASSERT_EQ(set.update(kAccount, end_of_today(), HVDateSlot::s_invalid), 0);
    EXPECT_EQ(listed(set), (std::vector<HVDTransaction*>{never, b, a, c})) << "equal times keep their order";

    // The sort takes its account from a static member shared by the whole process, so it goes back
    // to -1 right after the select that needs it.
    HVDTransaction::side_time_sort_id = kAccount;
    HVPtrArray<HVDTransaction> out(false);
    ASSERT_EQ(set.select(0, 20, 0, 0, HVDateSlot::s_invalid, out, 1), 0);
    HVDTransaction::side_time_sort_id = -1;
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out.at(0), b);
    EXPECT_EQ(out.at(1), c);
    EXPECT_EQ(out.at(2), a);
    EXPECT_EQ(out.at(3), never) << "a side never set comes last";
}

TEST_F(FinSets, RangeNames) {
    EXPECT_EQ(HVDTransactionSet::future_range_choices("@NoFuture"),
              (std::vector<std::string>{"Future: Current Only", "Future: Next Repeat"}));
    // A stored text that is none of the fixed choices is added at the end, so a custom range stays
    // on offer. @NoFuture above is already there as Current Only and adds nothing.
    EXPECT_EQ(HVDTransactionSet::future_range_choices("+1 Month"),
              (std::vector<std::string>{"Future: Current Only", "Future: Next Repeat", "+1 Month"}));
    EXPECT_EQ(HVDTransactionSet::history_range_choices("").size(), 8u);
    EXPECT_EQ(HVDTransactionSet::history_range_name(""), "History: New Only");
    EXPECT_EQ(HVDTransactionSet::history_range_name("+-3 Month (1-Apr|1-Jul|1-Oct|+1 Year 1-Jan)"),
              "History: This Quarter");
    EXPECT_EQ(HVDTransactionSet::history_range_from_name("History: This Year"), "1-Jan");
    EXPECT_EQ(HVDTransactionSet::history_range_from_name("+-2 Month"), "+-2 Month");
    EXPECT_EQ(HVDTransactionSet::future_range_name("@NoFuture"), "Future: Current Only");
    EXPECT_EQ(HVDTransactionSet::future_range_from_name("Future: Next Repeat"), "");
}

TEST_F(FinSets, RangeSlots) {
    const HVDate endOfTime = HVDate::end_of_time();
    const HVDate begin = HVDate::beginning_of_time();
    const HVDate futureEnd = utc(2026, 12, 31, 23, 59, 59) + HVDuration::from_seconds(3650LL * 86400);
    // Seen from 15 December, 1-Mar starts the list on 1 March 2026, and the carried slot ends one
    // second earlier so that the two do not overlap. @All raises the state limit from 10 to 20,
    // which takes in Locked. A history text that is no date leaves both slots at end of time.
    const struct {
        const char* history;
        const char* future;
        HVDate listStart, listEnd;
        int stateLimit;
        HVDate carriedStart, carriedEnd;
    } cases[] = {
        {"@All", "", endOfTime, endOfTime, 20, begin, begin + HVDuration::from_seconds(1)},
        {"", "@NoFuture", endOfTime, end_of_today(), 10, endOfTime, endOfTime},
        {"1-Mar", "", utc(2026, 3, 1), futureEnd, 10, begin, utc(2026, 2, 28, 23, 59, 59)},
        {"1-Mar", "@NoFuture", utc(2026, 3, 1), end_of_today(), 10, begin, utc(2026, 2, 28, 23, 59, 59)},
        {"no date at all", "", endOfTime, endOfTime, 10, endOfTime, endOfTime},
    };
    for (const auto& c : cases) {
        HVDateSlot list;
        HVDateSlot carried;
        int stateLimit = -1;
        HVDTransactionSet::range_slots(c.history, c.future, list, stateLimit, carried);
        EXPECT_EQ(list.m_start, c.listStart) << c.history << c.future;
        EXPECT_EQ(list.m_end, c.listEnd) << c.history << c.future;
        EXPECT_EQ(stateLimit, c.stateLimit) << c.history << c.future;
        EXPECT_EQ(carried.m_start, c.carriedStart) << c.history << c.future;
        EXPECT_EQ(carried.m_end, c.carriedEnd) << c.history << c.future;
    }
}

}  // namespace
