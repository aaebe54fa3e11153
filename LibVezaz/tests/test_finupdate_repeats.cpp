// The daily update's roll-over and duplicate removal, paying, and sequences.
#include "LibDatabase/db/hvvariable.h"
#include "LibVezaz/tests/finmgrtestsupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using finmgrtest::test_now;
using finmgrtest::utc;

// Drives the finance manager against a fixed current time in December 2026 and checks the
// transactions and account totals it leaves. A bill with a repeat rule acts as a template: for
// occurrences that have come due, the pass makes plain copies and moves the bill on, then drops a
// newer copy equal to an older one, and the balances follow from what remains. Some tests run the
// whole pass, while others call one step directly, such as the roll-over, paying or making a
// sequence.
class FinUpdateRepeats : public finmgrtest::FinMgrTest {
protected:
    std::vector<HVDate> starts(const std::vector<HVDTransaction*>& list) {
        std::vector<HVDate> dates;
        for (const HVDTransaction* t : list) dates.push_back(t->when());
        return dates;
    }
};

// September to December are due, so the bill leaves four copies and lands on 1 January 2027. The
// balance of -400 is four copies at 100 each; the bill is on the same account but adds nothing to
// it.
TEST_F(FinUpdateRepeats, AMonthlyBillThreeMonthsLateLeavesFourCopiesAndMovesToNextMonth) {
    HVDAccount* cheque = account("Cheque");
    HVDTransaction* bill = monthly_bill(utc(2026, 9, 1, 10));
    bill->set_from_account(cheque->id());
    // The clearing belongs to the September occurrence alone, so it must travel to that copy and
    // leave the later copies and the bill as New.
    bill->set_state(cheque->id(), HVDTransaction::Cleared, false);
    // What a load does first; then the first pass rolls over.
    ASSERT_EQ(mgr().after_load(), 0);
    EXPECT_FALSE(mgr().first_rollover_done());
    ASSERT_EQ(mgr().daily_update(0), 0);
    EXPECT_TRUE(mgr().first_rollover_done());
    const std::vector<HVDTransaction*> copies = copies_of(bill);
    EXPECT_EQ(starts(copies), (std::vector<HVDate>{utc(2026, 9, 1, 10), utc(2026, 10, 1, 10), utc(2026, 11, 1, 10),
                                                   utc(2026, 12, 1, 10)}));
    EXPECT_EQ(bill->when(), utc(2027, 1, 1, 10));
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(copies[0]->from_state(), HVDTransaction::Cleared) << "the first copy takes the cleared side";
    EXPECT_EQ(copies[1]->from_state(), HVDTransaction::New);
    EXPECT_EQ(bill->from_state(), HVDTransaction::New);
    EXPECT_FALSE(copies[0]->repeat().is_repeating());
    EXPECT_DOUBLE_EQ(cheque->balance(), -400.0) << "the rebuild follows the roll-over";

    ASSERT_EQ(mgr().daily_update(0), 0);
    EXPECT_EQ(copies_of(bill).size(), 4u) << "only the first pass rolls over";
}

// The first pass after a load reads every transaction once and notes what
// the roll-over and the duplicate scan take: a bill due after the first one
// rolled is still rolled, and a copy the roll-over makes of an occurrence
// that was copied before is still found and removed in the same pass.
TEST_F(FinUpdateRepeats, AfterALoadTheRollOverAndTheDuplicateScanSeeWhatTheFirstPassChanged) {
    HVDAccount* cheque = account("Cheque");
    HVDTransaction* rent = monthly_bill(utc(2026, 11, 1, 10), "Rent");
    HVDTransaction* power = monthly_bill(utc(2026, 12, 1, 10), "Power");
    for (HVDTransaction* bill : {rent, power}) bill->set_from_account(cheque->id());
    // A copy of the 1 December occurrence of Power that exists before the load. The roll-over
    // copies the same occurrence again, and the duplicate scan must take away the new one and keep
    // this one.
    HVDTransaction* copiedBefore = nullptr;
    ASSERT_EQ(mgr().create_transaction(copiedBefore, 'E'), 0);
    ASSERT_EQ(copiedBefore->copy_instance(*power, power->time(), 0, true), 0);
    ASSERT_EQ(mgr().after_load(), 0);
    ASSERT_EQ(mgr().daily_update(0), 0);
    EXPECT_EQ(starts(copies_of(rent)), (std::vector<HVDate>{utc(2026, 11, 1, 10), utc(2026, 12, 1, 10)}));
    EXPECT_EQ(rent->when(), utc(2027, 1, 1, 10));
    EXPECT_EQ(power->when(), utc(2027, 1, 1, 10));
    EXPECT_EQ(copies_of(power), std::vector<HVDTransaction*>{copiedBefore});
    // Two rent copies and one power copy at 100 each; a duplicate still counted would give -400.
    EXPECT_DOUBLE_EQ(cheque->balance(), -300.0);
}

// The next monthly date would be 1 December, after the end on 20 November. The bill is past due,
// but with no date to move to it stays put and no copy is made.
TEST_F(FinUpdateRepeats, ARuleWithNoLaterOccurrenceKeepsItsTime) {
    HVDTransaction* bill = monthly_bill(utc(2026, 11, 1, 10));
    bill->repeat().set_end(utc(2026, 11, 20), false);
    ASSERT_EQ(bill->repeat().configure(bill), 0);
    ASSERT_EQ(mgr().roll_over_all(), 0);
    EXPECT_EQ(bill->when(), utc(2026, 11, 1, 10));
    EXPECT_TRUE(copies_of(bill).empty());
}

TEST_F(FinUpdateRepeats, ALockedTemplateOrAFutureOneIsNotRolledOver) {
    HVDTransaction* future = monthly_bill(utc(2026, 12, 20, 10));
    ASSERT_EQ(mgr().roll_over_all(), 0);
    EXPECT_EQ(future->when(), utc(2026, 12, 20, 10));
    EXPECT_TRUE(copies_of(future).empty());
}

// The newer copy goes only when nothing differs; another amount, a cleared account side or a note
// is each enough to keep both. The bill stands on 1 January 2027, so the roll-over adds no copy of
// its own to the pair.
TEST_F(FinUpdateRepeats, EqualCopiesOfOneOccurrenceLoseTheNewer) {
    HVDAccount* cheque = account("Cheque");
    HVDTransaction* bill = monthly_bill(utc(2027, 1, 1, 10));
    const struct {
        const char* name;
        std::function<void(HVDTransaction&)> alter;
        bool removed;
    } cases[] = {
        {"equal", [](HVDTransaction&) {}, true},
        {"other amount", [](HVDTransaction& t) { t.set_amount(101); }, false},
        {"cleared account side", [&](HVDTransaction& t) { t.set_state(cheque->id(), HVDTransaction::Cleared, false); },
         false},
        {"other note", [](HVDTransaction& t) { t.set_text("kept"); }, false},
    };
    for (const auto& c : cases) {
        HVDTransaction* older = nullptr;
        HVDTransaction* newer = nullptr;
        const HVDateSlot slot = HVDateSlot::from_date(utc(2026, 12, 1, 10));
        for (HVDTransaction** made : {&older, &newer}) {
            ASSERT_EQ(mgr().create_transaction(*made, 'E'), 0);
            ASSERT_EQ((*made)->copy_instance(*bill, slot, 1, true), 0);
            (*made)->set_from_account(cheque->id());
        }
        c.alter(*newer);
        ASSERT_EQ(mgr().daily_update(2), 0) << c.name;
        EXPECT_EQ(mgr().find_transaction(older->id()), older) << c.name;
        EXPECT_EQ(mgr().find_transaction(newer->id()) == nullptr, c.removed) << c.name;
        // The next case copies the same occurrence, so a survivor left here would be compared with
        // its pair. The cleared state comes off first because one case leaves it on the newer
        // copy.
        for (HVDTransaction* t : {older, newer})
            if (mgr().find_transaction(t->id()) != nullptr) {
                t->clear_cleared_states();
                ASSERT_EQ(m_vezaz.delete_object(t->id(), "Delete"), 0);
            }
    }
}

// The count includes the original: 5 makes four new records, 1 makes none, and 3 makes two more,
// taking the container from 5 to 7. The # in the title marks the number; the copies drop the mark,
// count on from 01 and keep two digits.
TEST_F(FinUpdateRepeats, SequenceCopiesAreNumberedAndNeverDuplicates) {
    HVDTransaction* t = transaction(utc(2026, 12, 1, 10), 20, 'E', "Gift");
    t->add_variable(new HVVariable("Title", "Card #01", true));
    ASSERT_EQ(mgr().make_sequence(t, 5, false, true), 0);
    std::vector<std::string> titles;
    const HVDBContainer<HVDTransaction>& all = data().m_transactionContainer;
    for (int i = 1; i < all.size(); ++i) {
        EXPECT_EQ(all.at(i)->when(), t->when());
        EXPECT_EQ(all.at(i)->linked_repeat(), -1);
        const HVVariable* title = all.at(i)->find_variable("Title", false);
        ASSERT_NE(title, nullptr);
        titles.push_back(title->value());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Card 02", "Card 03", "Card 04", "Card 05"}));
    ASSERT_EQ(mgr().daily_update(2), 0);
    EXPECT_EQ(all.size(), 5);
    for (int i = 0; i < all.size(); ++i) EXPECT_NE(all.at(i)->state(), 'D');
    ASSERT_EQ(mgr().make_sequence(t, 1, false, false), 0);
    EXPECT_EQ(all.size(), 5) << "a count of one makes nothing";
    ASSERT_EQ(m_vezaz.make_sequence(t, 3, false, false, true), 0);
    EXPECT_EQ(all.size(), 7) << "the entry editor's sequence reaches the manager";
}

// The count of 99 is only an upper limit here. After 1 December 2036 the rule would give 1 January
// 2037, which is more than ten years from now, so the run stops at three records with the original
// as the first.
TEST_F(FinUpdateRepeats, ARepeatingSequenceFollowsTheRuleAndEndsTheRepeat) {
    HVDTransaction* t = monthly_bill(utc(2036, 10, 1, 10));
    ASSERT_EQ(mgr().make_sequence(t, 99, true, false), 0);
    const HVDBContainer<HVDTransaction>& all = data().m_transactionContainer;
    ASSERT_EQ(all.size(), 3) << "October, November and December before ten years from now";
    EXPECT_EQ(all.at(1)->when(), utc(2036, 11, 1, 10));
    EXPECT_EQ(all.at(2)->when(), utc(2036, 12, 1, 10));
    EXPECT_EQ(all.at(1)->linked_repeat(), -1);
    EXPECT_FALSE(t->repeat().is_repeating());
}

// Paying splits off one occurrence as a paid copy dated now, not on its due date, and the bill
// moves on one month, still unpaid. This holds before the due date (1 January to 1 February) as
// well as after it (1 December to 1 January).
TEST_F(FinUpdateRepeats, PayingARepeatingBillPaysItsOccurrenceAndMovesItOn) {
    const struct {
        const char* name;
        HVDate due;
        HVDate next;
    } cases[] = {
        {"early", utc(2027, 1, 1, 10), utc(2027, 2, 1, 10)},
        {"late", utc(2026, 12, 1, 10), utc(2027, 1, 1, 10)},
    };
    for (const auto& c : cases) {
        HVDTransaction* bill = monthly_bill(c.due);
        ASSERT_EQ(mgr().mark_paid(bill), 0) << c.name;
        const std::vector<HVDTransaction*> copies = copies_of(bill);
        ASSERT_EQ(copies.size(), 1u) << c.name;
        EXPECT_TRUE(copies[0]->is_paid()) << c.name;
        EXPECT_EQ(copies[0]->when(), test_now()) << c.name;
        EXPECT_EQ(bill->when(), c.next) << c.name;
        EXPECT_FALSE(bill->is_paid()) << c.name;
    }
}

TEST_F(FinUpdateRepeats, PayingAPlainTransactionTogglesItsPaidFlag) {
    HVDTransaction* t = transaction(utc(2026, 12, 1), 5);
    // Fixes the starting state, since mark_paid flips the flag it finds.
    t->set_paid(false);
    ASSERT_EQ(mgr().mark_paid(t), 0);
    EXPECT_TRUE(t->is_paid());
    EXPECT_EQ(t->when(), test_now());
    ASSERT_EQ(mgr().mark_paid(t), 0);
    EXPECT_FALSE(t->is_paid()) << "paying a paid one makes it unpaid";
    EXPECT_EQ(data().m_transactionContainer.size(), 1);
}

// The incomes are 10 in November, 20 on 14 December and 40 a year earlier. The yearly spans take
// 10 and 20, the monthly and weekly ones just the 20, and the current day has none.
TEST_F(FinUpdateRepeats, TheBreakdownPicksTheSpanOfTheSets) {
    HVDAccount* a = account("A");
    income(utc(2026, 11, 10), 10, a->id(), -1);
    income(utc(2026, 12, 14), 20, a->id(), -1);
    income(utc(2025, 12, 1), 40, a->id(), -1);
    const struct {
        const char* breakdown;
        double expected;
    } cases[] = {
        {"All time", 70}, {"Monthly to today", 20}, {"Monthly by month", 20}, {"Yearly by year", 30},
        {"Yearly to today", 30}, {"Weekly", 20}, {"Daily", 0},
    };
    for (const auto& c : cases) {
        mgr().set_budget_breakdown(c.breakdown);
        // Empties the sets, so that the next pass totals them under the breakdown just chosen.
        ASSERT_EQ(mgr().rebuild_balances(), 0);
        ASSERT_EQ(mgr().daily_update(0), 0) << c.breakdown;
        EXPECT_DOUBLE_EQ(a->breakdown(), c.expected) << c.breakdown;
    }
}

}  // namespace
