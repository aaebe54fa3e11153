// The rebuild's sets against sets filled one transaction at a time as a
// register would fill them: the same transactions in the same order, the same
// sums and stable parts, and the same budget state as the plain walk over the
// budget's transactions, over a first pass and a second one that keeps a
// stable part a register has sorted.
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "LibVezaz/tests/finmgrtestsupport.h"
#include "LibVezaz/vezaz/finance/hvdtransactionset.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using datetest::in_zone;
using finmgrtest::utc;

// The interval code of the budgets here, whose state is judged over a calendar month.
const int kMonthlyRebuilt = 13;
// Serves both as a state to set on one side of a transaction and as the side argument of select(),
// where it brings in the locked history.
const int kLockedSide = HVDTransaction::Locked;

// Fixture that holds the sets made by the manager's pass against plain ones filled through add()
// and update(), and a budget's state against one worked out again from its transactions.
class FinUpdateRebuild : public finmgrtest::FinMgrTest {
protected:
    // A negative owner takes every transaction. One id is held against all four sides at once, so
    // a transfer within a single account is taken once and not twice.
    static bool names(const HVDTransaction& t, int owner) {
        return owner < 0 || t.from_account() == owner || t.to_account() == owner || t.from_budget() == owner ||
               t.to_budget() == owner;
    }
    // The pointers are collected in the set's own order, so comparing two lists checks which
    // transactions they hold and also their sequence.
    static std::vector<const HVDTransaction*> listed(const HVDTransactionSet& set) {
        std::vector<const HVDTransaction*> list;
        for (int i = 0; i < set.transactions().size(); ++i) list.push_back(set.transactions().at(i));
        return list;
    }
    // plain (kept from pass to pass) refilled with every live transaction that
    // names the owner, then compared with the rebuilt set.
    void expect_as_plain(const HVDTransactionSet& rebuilt, HVDTransactionSet& plain, int owner,
                         const std::string& label) {
        // The set is emptied and filled again, not replaced by a new one, so the order that a
        // select gave its stable part can carry over just as it does in the rebuilt set.
        plain.reset(false);
        for (HVDTransaction* t : mgr().live_transactions())
            if (names(*t, owner)) {
                ASSERT_EQ(plain.add(t), 0);
            }
        // The bound is the end of the day on the test's clock. A test that moves the clock must
        // run the pass again before comparing, or the two sides would split past and upcoming at
        // different days.
        ASSERT_EQ(plain.update(owner, HVDate::now().end_of_day(), mgr().transaction_span()), 0);
        EXPECT_EQ(listed(rebuilt), listed(plain)) << label;
        // The sums are compared exactly, not within a tolerance. Amounts such as 0.3 and 120.1 can
        // round differently when added in another order, so this also holds the pass to the plain
        // order of adding.
        EXPECT_EQ(rebuilt.balance(), plain.balance()) << label;
        EXPECT_EQ(rebuilt.upcoming(), plain.upcoming()) << label;
        EXPECT_EQ(rebuilt.cleared(), plain.cleared()) << label;
        EXPECT_EQ(rebuilt.breakdown(), plain.breakdown()) << label;
        EXPECT_EQ(rebuilt.stable_date(), plain.stable_date()) << label;
        EXPECT_EQ(rebuilt.stable_count(), plain.stable_count()) << label;
    }
    // The budget judged again with its entries out of step (a selection
    // orders its list), so that its sums walk its transactions.
    void expect_plain_budget_state(HVDBudget* budget, const std::string& label) {
        // Both figures are read before update_interval works them out again and overwrites them.
        const int state = budget->state();
        const double balance = budget->this_balance();
        HVPtrArray<HVDTransaction> out(false);
        // Called for its effect on the budget's list; what it selects is not used.
        ASSERT_EQ(budget->select(0, kLockedSide, 0, kLockedSide, HVDateSlot::s_invalid, out, 0), 0);
        // The check that follows means something only with the entries gone, since the sums have
        // to come from the transactions this time.
        ASSERT_TRUE(budget->entries().empty()) << label;
        ASSERT_EQ(budget->update_interval(&m_vezaz), 0);
        EXPECT_EQ(budget->state(), state) << label;
        EXPECT_EQ(budget->this_balance(), balance) << label;
    }
};

TEST_F(FinUpdateRebuild, SetsMatchThoseFilledOneByOne) {
    HVDAccount* cheque = account("Cheque");
    HVDAccount* savings = account("Savings");
    HVDBudget* food = budget("Food", kMonthlyRebuilt, utc(2026, 12, 1), -300);
    // Locked at the front, a tie with the stable date in another zone, a
    // transfer within one account, one deleted, one beyond today, and this
    // month's spending in the budget's interval.
    std::vector<HVDTransaction*> history;
    // Filed as the 3rd, 1st and 2nd, so that the register's sorting further down has something to
    // change. All three are locked and earlier than the first open one.
    for (int day : {3, 1, 2}) {
        history.push_back(expense(utc(2026, 10, day), 40 + day, cheque->id(), food->id()));
        history.back()->set_state(cheque->id(), kLockedSide, true);
    }
    expense(utc(2026, 10, 5), 25.5, cheque->id(), food->id());
    HVDate tie = utc(2026, 10, 5);
    tie.set_zone(72000);
    // Locked, but at the same time as the open expense of 5 October, which is the earliest open
    // one. It therefore stays out of the stable part, which holds the three before it.
    HVDTransaction* locked = income(tie, 300, cheque->id(), food->id());
    locked->set_state(cheque->id(), kLockedSide, true);
    // Both sides name the same account, so the transaction must still be listed once in that
    // account's set.
    HVDTransaction* inside = transaction(utc(2026, 11, 2), 12.25, 'A');
    inside->set_from_account(cheque->id());
    inside->set_to_account(cheque->id());
    HVDTransaction* transfer = transaction(utc(2026, 11, 20), 100, 'A');
    transfer->set_from_account(cheque->id());
    transfer->set_to_account(savings->id());
    // A state belongs to one account's side: savings has this transfer cleared while cheque still
    // has it open, and the cleared sums of the two sets must differ accordingly.
    transfer->set_state(savings->id(), HVDTransaction::Cleared, true);
    HVDTransaction* gone = expense(utc(2026, 12, 2), 9, cheque->id(), food->id());
    expense(utc(2026, 12, 3), 120.1, cheque->id(), food->id());
    // One expense late yesterday and one income after today, so that both the balance and the
    // upcoming sum have something in them.
    expense(utc(2026, 12, 14, 23), 0.3, savings->id(), food->id());
    income(utc(2027, 1, 4), 55, savings->id(), food->id());
    ASSERT_EQ(m_vezaz.delete_object(gone->id(), "Delete"), 0);

    // These live through both passes, as the second comparison needs the order that the register's
    // select leaves in them.
    HVDTransactionSet plainCheque;
    HVDTransactionSet plainSavings;
    HVDTransactionSet plainFood;
    HVDTransactionSet plainAll;
    const auto expect_all = [&](const std::string& pass) {
        expect_as_plain(*cheque, plainCheque, cheque->id(), pass + ": cheque");
        expect_as_plain(*savings, plainSavings, savings->id(), pass + ": savings");
        expect_as_plain(*food, plainFood, food->id(), pass + ": food");
        expect_as_plain(mgr(), plainAll, -1, pass + ": all");
    };
    ASSERT_EQ(mgr().daily_update(2), 0);
    // A state of -1 would mean that no interval was worked out, and comparing the budget with
    // itself would then prove little.
    EXPECT_NE(food->state(), -1);
    expect_all("first pass");
    expect_plain_budget_state(food, "first pass");

    // A register lists the cheque account with its locked history, which
    // orders the stable part; an edit and the next pass keep it so.
    HVPtrArray<HVDTransaction> shown(false);
    ASSERT_EQ(cheque->select(0, kLockedSide, 0, kLockedSide, HVDateSlot::s_invalid, shown, 0), 0);
    // The plain set is given the same select, or its stable part would keep the order of filing
    // and differ from the account's in the second pass.
    ASSERT_EQ(plainCheque.select(0, kLockedSide, 0, kLockedSide, HVDateSlot::s_invalid, shown, 0), 0);
    EXPECT_EQ(cheque->stable_count(), 3);
    const std::vector<const HVDTransaction*> sorted = listed(*cheque);
    // Makes sure that sorting did change the order from 3, 1, 2. Otherwise the check after the
    // next pass could not tell a kept order from one made anew.
    ASSERT_NE(std::vector<const HVDTransaction*>(sorted.begin(), sorted.begin() + 3),
              std::vector<const HVDTransaction*>(history.begin(), history.end()));
    // The edited transaction is itself in the stable part, so the pass has to take in the new
    // amount, 50 instead of 43, without losing the sorted order.
    history.front()->set_amount(50);
    ASSERT_EQ(mgr().daily_update(0), 0);
    const std::vector<const HVDTransaction*> kept = listed(*cheque);
    EXPECT_EQ(std::vector<const HVDTransaction*>(kept.begin(), kept.begin() + 3),
              std::vector<const HVDTransaction*>(sorted.begin(), sorted.begin() + 3));
    expect_all("second pass");
    expect_plain_budget_state(food, "second pass");
}

// The walk hands out the transactions a few ahead of their use: around that
// distance every count lists every live one once, in order, a deleted one
// among them passed over.
TEST_F(FinUpdateRebuild, EveryCountAroundTheWalksLookAheadListsAllOnce) {
    HVDAccount* cheque = account("Cheque");
    HVDTransactionSet plainAll;
    HVDTransactionSet plainCheque;
    int made = 0;
    // The counts lie just below, at and just above 8 and 16, with none and one as the smallest and
    // 25 to end in the middle of a stretch.
    for (int count : {0, 1, 7, 8, 9, 16, 17, 25}) {
        // made carries on from round to round, so each round files just the missing ones. With at
        // most 25 the day and the hour give each its own time, in rising order.
        for (; made < count; ++made) expense(utc(2026, 11, 1 + made % 28, made % 24), 1 + made, cheque->id(), -1);
        const std::string label = std::to_string(count) + " transactions";
        ASSERT_EQ(mgr().daily_update(2), 0) << label;
        expect_as_plain(mgr(), plainAll, -1, label + ": all");
        expect_as_plain(*cheque, plainCheque, cheque->id(), label + ": cheque");
    }
    // The set hands out its transactions for reading, so the one to delete is fetched again by its
    // id. The 13th of 25 has others on both sides, which must all stay listed.
    HVDTransaction* gone = mgr().find_transaction(mgr().transactions().at(12)->id());
    ASSERT_NE(gone, nullptr);
    ASSERT_EQ(m_vezaz.delete_object(gone->id(), "Delete"), 0);
    ASSERT_EQ(mgr().daily_update(2), 0);
    expect_as_plain(mgr(), plainAll, -1, "one deleted: all");
    EXPECT_EQ(mgr().transactions().size(), made - 1);
}

// A pass makes again only the sets of the owners that a changed transaction
// names or named, and keeps the others: after each kind of change every set
// is still the one filled one by one, a kept set sorted by a register too.
TEST_F(FinUpdateRebuild, SetsKeptOrMadeAgainMatchThoseFilledOneByOneAfterEachChange) {
    // One long run in which the cases build on each other. A change names some of the owners and
    // leaves the rest alone, and the check after it covers the sets made again as well as those
    // kept.
    HVDAccount* cheque = account("Cheque");
    HVDAccount* savings = account("Savings");
    HVDAccount* card = account("Card");
    HVDBudget* food = budget("Food", kMonthlyRebuilt, utc(2026, 12, 1), -300);
    HVDBudget* rent = budget("Rent", kMonthlyRebuilt, utc(2026, 12, 1), -900);
    std::vector<HVDTransaction*> made;
    for (int day = 1; day <= 12; ++day) {
        // The days go round cheque, card and savings, and the budgets alternate, food on odd days
        // and rent on even ones. made[i] is the expense of day i + 1: made[5], of the 6th, belongs
        // to savings and rent.
        HVDAccount* owner = day % 3 == 0 ? savings : day % 3 == 1 ? cheque : card;
        made.push_back(expense(utc(2026, 11, day, 9), 10.5 * day, owner->id(), (day % 2 ? food : rent)->id()));
        // The 4th, 8th and 12th are locked, which gives each of the three accounts one locked
        // transaction.
        if (day % 4 == 0) made.back()->set_state(owner->id(), kLockedSide, true);
    }
    HVDTransaction* transfer = transaction(utc(2026, 12, 2), 70, 'A');
    transfer->set_from_account(cheque->id());
    transfer->set_to_account(savings->id());
    HVDTransaction* moved = made[6];
    // Lies two days ahead of the first passes. It passes into the balance when a later case sets
    // the clock to 18 December, though no transaction changes in that case.
    expense(utc(2026, 12, 17, 9), 33, cheque->id(), food->id());

    const std::vector<HVDAccount*> accounts = {cheque, savings, card};
    const std::vector<HVDBudget*> budgets = {food, rent};
    // One plain set for each owner, in the order of the loops below, and a last one for all
    // transactions: 3 + 2 + 1.
    std::vector<HVDTransactionSet> plain(accounts.size() + budgets.size() + 1);
    const auto expect_all = [&](const std::string& label) {
        // The pass under test runs here, after the case's change, so a change needs to call
        // daily_update itself just when it wants a pass in between.
        ASSERT_EQ(mgr().daily_update(0), 0) << label;
        size_t at = 0;
        for (HVDAccount* a : accounts) {
            // The slot is taken before the state is looked at, so a deleted account still uses up
            // its own and the budgets after it keep theirs.
            HVDTransactionSet& own = plain[at++];
            if (a->state() != 'D') expect_as_plain(*a, own, a->id(), label + ": " + a->name());
        }
        for (HVDBudget* b : budgets) {
            expect_as_plain(*b, plain[at++], b->id(), label + ": " + b->name());
            expect_plain_budget_state(b, label + ": " + b->name());
        }
        expect_as_plain(mgr(), plain.back(), -1, label + ": all");
        // After a pass the mark must stand at the highest change count: this is how the next pass
        // can tell new changes from those already taken in.
        EXPECT_EQ(data().m_changeMark, m_vezaz.changes()->max_change_count()) << label;
    };
    HVPtrArray<HVDTransaction> shown(false);
    // The order of the cases matters, because each starts from what the earlier ones left. The
    // transfer's amount, for example, is changed last, when the savings account it names is
    // already deleted.
    const struct {
        const char* label;
        std::function<void()> change;
    } cases[] = {
        {"first pass", [] {}},
        {"nothing changed", [] {}},
        {"a budget renamed", [&] { rent->set_name("Housing"); }},
        {"days later, a budget renamed",
         [&] {
             // Three days go by with nothing but a new name on a budget. The sums must still
             // follow the date, as the expense of 17 December is no longer upcoming.
             m_clock.set(utc(2026, 12, 18, 10));
             food->set_name("Groceries");
         }},
        {"an amount", [&] { made[0]->set_amount(99.25); }},
        {"a time moved before the locked ones", [&] { moved->set_time(HVDateSlot::from_date(utc(2026, 10, 1))); }},
        {"a side locked", [&] { made[1]->set_state(card->id(), kLockedSide, true); }},
        {"an account changed", [&] { made[2]->set_from_account(cheque->id()); }},
        {"a budget changed", [&] { made[4]->set_from_budget(rent->id()); }},
        {"a kept set sorted by a register, then another changed",
         [&] {
             // The later change is to an expense of cheque and rent, so the savings set is among
             // those kept, with the order the register gave it.
             ASSERT_EQ(savings->select(0, kLockedSide, 0, kLockedSide, HVDateSlot::s_invalid, shown, 0), 0);
             made[3]->set_amount(1);
         }},
        {"cleared states put back without a stamp",
         [&] {
             made[5]->set_state(cheque->id(), HVDTransaction::Cleared, true);
             // A pass in between takes the cleared state in, so that putting it back afterwards
             // leaves sums that are out of date.
             ASSERT_EQ(mgr().daily_update(0), 0);
             made[5]->clear_cleared_states();
             made[0]->set_amount(3);
         }},
        {"two changed before one pass",
         [&] {
             // The two changes name different owners, cheque and rent for one, card and food for
             // the other, so the pass has to collect the owners of both. The second also moves
             // past the clock's 18 December and becomes upcoming.
             made[9]->set_amount(12.75);
             made[10]->set_time(HVDateSlot::from_date(utc(2026, 12, 20)));
         }},
        {"a transaction renumbered, then changed",
         [&] {
             // The object stays the same while its id changes, so the change after it has to be
             // found under the new id.
             ASSERT_EQ(m_vezaz.change_id(made[11], m_vezaz.next_id()), 0);
             made[11]->set_amount(5.5);
         }},
        {"cleared states put back without a stamp before a full pass that rebuilds nothing",
         [&] {
             made[5]->set_state(savings->id(), HVDTransaction::Cleared, true);
             ASSERT_EQ(mgr().daily_update(0), 0);
             made[5]->clear_cleared_states();
             ASSERT_EQ(mgr().daily_update(2), 0);
             // This expense shares neither account nor budget with made[5]. The savings set
             // therefore comes out right only if the cleared state put back above was noticed as
             // well.
             made[0]->set_amount(4);
         }},
        {"after the sets were emptied, a full pass that rolls a bill over",
         [&] {
             // By 18 December a monthly bill from 1 November has come due twice, on 1 November and
             // 1 December, hence the two copies.
             HVDTransaction* bill = monthly_bill(utc(2026, 11, 1, 10), "Phone");
             bill->set_from_account(card->id());
             bill->set_from_budget(food->id());
             ASSERT_EQ(mgr().rebuild_balances(), 0);
             // The sets are empty at this point, so the same pass both fills them and adds
             // transactions of its own. Those must end up in the sets too.
             ASSERT_EQ(mgr().daily_update(2), 0);
             EXPECT_EQ(copies_of(bill).size(), 2u);
         }},
        {"after the sets were emptied, a full pass that removes a duplicate",
         [&] {
             HVDTransaction* bill = monthly_bill(utc(2027, 1, 1, 10), "Water");
             for (int copy = 0; copy < 2; ++copy) {
                 // Hides the vector of the same name inside this loop; the copies are not added to
                 // it.
                 HVDTransaction* made = nullptr;
                 ASSERT_EQ(mgr().create_transaction(made, 'E'), 0);
                 // Both copies get the same date and the same number, which makes the second a
                 // duplicate of the first. The bill itself lies in January 2027, ahead of the
                 // clock.
                 ASSERT_EQ(made->copy_instance(*bill, HVDateSlot::from_date(utc(2026, 12, 1, 10)), 1, true), 0);
                 made->set_from_account(cheque->id());
                 made->set_from_budget(rent->id());
             }
             ASSERT_EQ(mgr().rebuild_balances(), 0);
             ASSERT_EQ(mgr().daily_update(2), 0);
             EXPECT_EQ(copies_of(bill).size(), 1u);
         }},
        {"the vezaz's own object marked changed", [&] { m_vezaz.mark_modified(HV_LOCATION, true); }},
        {"passes with nothing changed after a change",
         [&] {
             made[8]->set_amount(8.5);
             // Two passes with nothing new after the first, and expect_all adds another: sets that
             // are kept again and again must stay as they were.
             ASSERT_EQ(mgr().daily_update(0), 0);
             ASSERT_EQ(mgr().daily_update(0), 0);
         }},
        {"one added", [&] { income(utc(2026, 12, 5), 400, card->id(), food->id()); }},
        {"one deleted", [&] { ASSERT_EQ(m_vezaz.delete_object(made[7]->id(), "Delete"), 0); }},
        {"an account deleted", [&] { ASSERT_EQ(m_vezaz.delete_object(savings->id(), "Delete"), 0); }},
        {"a deleted transfer's account", [&] { transfer->set_amount(71); }},
    };
    for (const auto& c : cases) {
        // A failed ASSERT inside a change leaves that lambda alone, so the comparison after it
        // still runs.
        c.change();
        expect_all(c.label);
    }
}

// The stable date found from the order the transactions are filed in: each
// case files one account's expenses (a time, and whether locked on the
// account) in its order. The sets made by the walk after emptied sets, and
// again by the next pass after a change, are those filled one by one.
struct Filed {
    HVDate when;
    bool locked;
};
// One case of the test below. The label also becomes the test's name, so it must be unique and
// made of letters, digits and underscores.
struct FiledOrder {
    const char* label;
    std::vector<Filed> filed;
};
// GoogleTest finds this by its name and the type of the argument, and prints the label. Without it
// a failure would show the raw bytes of the struct.
void PrintTo(const FiledOrder& order, std::ostream* out) { *out << order.label; }

// The rebuild fixture is already a test class, so the parameter comes in through the interface
// alone and not through TestWithParam, which would bring a second test base.
class FinUpdateFiledOrder : public FinUpdateRebuild, public ::testing::WithParamInterface<FiledOrder> {};

TEST_P(FinUpdateFiledOrder, SetsMatchThoseFilledOneByOne) {
    HVDAccount* cheque = account("Cheque");
    HVDBudget* food = budget("Food", kMonthlyRebuilt, utc(2026, 12, 1), -300);
    std::vector<HVDTransaction*> made;
    for (const Filed& f : GetParam().filed) {
        // The amounts run 10, 11, 12 and so on, so a transaction left out or taken twice shows in
        // the sums.
        made.push_back(expense(f.when, 10 + made.size(), cheque->id(), food->id()));
        if (f.locked) made.back()->set_state(cheque->id(), kLockedSide, true);
    }
    HVDTransactionSet plainCheque;
    HVDTransactionSet plainFood;
    HVDTransactionSet plainAll;
    const auto expect_all = [&](const std::string& pass) {
        expect_as_plain(*cheque, plainCheque, cheque->id(), pass + ": cheque");
        expect_as_plain(*food, plainFood, food->id(), pass + ": food");
        expect_as_plain(mgr(), plainAll, -1, pass + ": all");
    };
    // Emptying the sets first makes the full pass fill them by its walk over the filed order,
    // instead of keeping anything.
    ASSERT_EQ(mgr().rebuild_balances(), 0);
    ASSERT_EQ(mgr().daily_update(2), 0);
    expect_all("first pass");
    // The last one filed names both cheque and food, so the next pass has to make both sets again,
    // along with the one for all.
    made.back()->set_amount(1.5);
    ASSERT_EQ(mgr().daily_update(0), 0);
    expect_all("after a change");
}

// The cases vary where the earliest open transaction stands in the filed order. In
// LaterOneFiledFirst the first open one met is of 20 December, but the earliest is of 2 October.
// In EarlierOneFiledLast the 5th is met first and the 2nd last. Others tie two zones at one
// instant, leave nothing open, or file a date in the year 20000 first or last.
INSTANTIATE_TEST_SUITE_P(
    Orders, FinUpdateFiledOrder,
    ::testing::Values(
        FiledOrder{"InTimeOrderLockedFirst",
                   {{utc(2026, 10, 1), true}, {utc(2026, 10, 2), true}, {utc(2026, 10, 3), false},
                    {utc(2026, 12, 4), false}}},
        FiledOrder{"InTimeOrderLockedAmongOpen",
                   {{utc(2026, 10, 1), true}, {utc(2026, 10, 2), false}, {utc(2026, 10, 3), true},
                    {utc(2026, 12, 4), false}, {utc(2026, 12, 5), true}}},
        FiledOrder{"LaterOneFiledFirst",
                   {{utc(2026, 12, 20), false}, {utc(2026, 10, 1), true}, {utc(2026, 10, 2), false},
                    {utc(2026, 10, 3), false}}},
        FiledOrder{"EarlierOneFiledLast",
                   {{utc(2026, 10, 1), true}, {utc(2026, 10, 5), false}, {utc(2026, 10, 6), false},
                    {utc(2026, 10, 2), false}}},
        FiledOrder{"EarlierLockedFiledLast",
                   {{utc(2026, 10, 3), true}, {utc(2026, 10, 5), false}, {utc(2026, 10, 1), true}}},
        FiledOrder{"OutOfOrderOnlyAfterTheEarliestOpen",
                   {{utc(2026, 10, 1), true}, {utc(2026, 10, 2), false}, {utc(2027, 1, 10), false},
                    {utc(2026, 12, 4), false}}},
        FiledOrder{"EveryOneLockedOutOfOrder",
                   {{utc(2026, 10, 3), true}, {utc(2026, 10, 1), true}, {utc(2026, 10, 2), true}}},
        FiledOrder{"TheSameInstantInTwoZones",
                   {{utc(2026, 10, 1), true}, {in_zone(utc(2026, 10, 5), 72000), false}, {utc(2026, 10, 5), false},
                    {utc(2026, 10, 7), false}}},
        FiledOrder{"TheSameInstantInTwoZonesLockedFirst",
                   {{utc(2026, 10, 5), true}, {in_zone(utc(2026, 10, 5), 72000), false}, {utc(2026, 10, 7), false}}},
        FiledOrder{"OneBeyondTheKeysYearsFiledFirst",
                   {{utc(20000, 1, 1), false}, {utc(2026, 10, 1), true}, {utc(2026, 10, 2), false}}},
        FiledOrder{"OneBeyondTheKeysYearsFiledLast",
                   {{utc(2026, 10, 1), true}, {utc(2026, 10, 2), false}, {utc(20000, 1, 1), false}}}),
    [](const ::testing::TestParamInfo<FiledOrder>& info) { return std::string(info.param.label); });

}  // namespace
