// Transactions: the stored form of every format, side states, predicates,
// repeats and the change-only setters.
#include "LibVezaz/tests/financetestsupport.h"
#include "LibVezaz/tests/scheduletestsupport.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using fintest::is_marked;
using fintest::read_as;
using fintest::test_now;
using fintest::utc;
using fintest::written;

using FinTransaction = fintest::FinanceTest;

// The lines between the block's opening and closing lines.
std::vector<std::string> field_lines(const std::string& text) {
    std::vector<std::string> lines = hvtest::lines_of(text);
    // With fewer than two lines, begin() + 1 would lie beyond end() - 1 and the range would be
    // invalid. The result can be empty, so callers test its size before they index it.
    if (lines.size() < 2) return {};
    return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
}

// An expense with one account and one budget side, shared by the tests of the stored form, of
// copying and of the dump. New transactions count as paid, so the last setter is a real change.
// The amount 42.5 is exact in binary and can be compared with EXPECT_EQ after reading.
HVDTransaction unpaid_expense() {
    HVDTransaction expense('E');
    expense.set_amount(42.5);
    expense.set_from_account(12);
    expense.set_from_budget(15);
    expense.set_paid(false);
    return expense;
}

TEST_F(FinTransaction, AFreshTransactionWritesOnlyItsAmountAndType) {
    const HVDTransaction fresh;
    EXPECT_EQ(fresh.kind(), 'N');
    EXPECT_TRUE(fresh.has_amount());
    EXPECT_FALSE(fresh.uses_specs());
    EXPECT_EQ(fresh.default_capabilities(), 1);
    EXPECT_FALSE(is_marked(fresh));
    const std::vector<std::string> lines = field_lines(written(fresh));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "!am!0.00");
    // The type is stored as its character code: 73 is 'I', the type of a transaction made without
    // one.
    EXPECT_EQ(lines[1], "!ty!73");
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // line begins with !d+. Any further key of the transaction itself written at its default value
    // would fail here.
    for (size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("!d+", 0), 0u) << lines[i];
}

TEST_F(FinTransaction, AnUnpaidExpenseWritesItsGoldenTextAndReadsItBack) {
    const std::string golden = hvtest::fixture_text("finance/transaction_expense_v15.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(written(unpaid_expense()), golden);
    const std::unique_ptr<HVDTransaction> read = read_as<HVDTransaction>(golden);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->amount(), 42.5);
    EXPECT_EQ(read->from_account(), 12);
    EXPECT_EQ(read->from_budget(), 15);
    EXPECT_EQ(read->trans_type(), 'E');
    EXPECT_FALSE(read->is_paid());
    EXPECT_EQ(written(*read), golden);
}

// A reader and a writer that mixed up the same two fields would still reproduce the text. The
// values are therefore checked one by one as well, with different ids, states and times on the
// sides so that a swap shows.
TEST_F(FinTransaction, EveryFieldReadsBackAndIsWrittenAgainByteForByte) {
    const std::string golden = hvtest::fixture_text("finance/transaction_full_v15.txt");
    ASSERT_FALSE(golden.empty());
    const std::unique_ptr<HVDTransaction> read = read_as<HVDTransaction>(golden);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->organisation(), "Smith");
    EXPECT_EQ(read->to_account(), 4);
    EXPECT_EQ(read->to_state(), 10);
    EXPECT_EQ(read->to_budget(), 6);
    EXPECT_EQ(read->to_budget_state(), 20);
    EXPECT_EQ(read->to_time(), utc(2026, 12, 1, 9));
    EXPECT_EQ(read->to_budget_time(), utc(2026, 12, 2, 9));
    EXPECT_EQ(read->linked_repeat(), 9);
    EXPECT_TRUE(read->repeat().is_repeating());
    EXPECT_EQ(read->summary(), "Pay");
    EXPECT_EQ(read->when(), utc(2026, 11, 30, 8));
    EXPECT_EQ(written(*read), golden);
}

// Writing rounds to cents, so a stored amount comes back as the double nearest to 0.33 and not as
// 1/3. Anything finer than a cent is lost in a round trip.
TEST_F(FinTransaction, AmountsKeepTwoDecimals) {
    HVDTransaction third;
    third.set_amount(1.0 / 3);
    const std::vector<std::string> lines = field_lines(written(third));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "!am!0.33");
    const std::unique_ptr<HVDTransaction> read = read_as<HVDTransaction>(written(third));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->amount(), 0.33);
}

TEST_F(FinTransaction, MissingKeysReadTheirDefaultsUnderEitherName) {
    // Both class names are accepted when reading, but writing uses HVDTransaction alone. The block
    // holds just the organisation, so the other values checked are the defaults: paid, no account
    // as -1, type 'I' and amount 0.
    for (const char* name : {"HVDTransaction", "Transaction"}) {
        const std::unique_ptr<HVDTransaction> read =
            read_as<HVDTransaction>(std::string("{") + name + "\n!or!Smith\n}\n");
        ASSERT_NE(read, nullptr) << name;
        EXPECT_TRUE(read->is_paid()) << name;
        EXPECT_EQ(read->from_account(), -1) << name;
        EXPECT_EQ(read->trans_type(), 'I') << name;
        EXPECT_EQ(read->amount(), 0) << name;
        EXPECT_EQ(hvtest::lines_of(written(*read))[0], "{HVDTransaction") << name;
    }
}

TEST_F(FinTransaction, AFormat9BlockKeepsItsTimeTextsAndMovesToTheTransactionTag) {
    const std::unique_ptr<HVDTransaction> read =
        read_as<HVDTransaction>(hvtest::fixture_text("finance/transaction_v9.txt"), 9);
    ASSERT_NE(read, nullptr);
    // The single moment of the old block fills both ends of the slot, so start and end are equal.
    EXPECT_EQ(read->time().m_start, utc(2026, 11, 2, 9, 30));
    EXPECT_EQ(read->time().m_end, utc(2026, 11, 2, 9, 30));
    EXPECT_EQ(read->summary(), "Rent");
    EXPECT_EQ(read->text(), "November");
    EXPECT_EQ(read->amount(), 800);
    EXPECT_EQ(read->container_tag(), "n");
    EXPECT_EQ(written(*read), hvtest::fixture_text("finance/transaction_v9_as_v15.txt"));

    // Read without a format number, the block counts as current and its tag T stays as it is; the
    // change to n is confined to the old format.
    const std::unique_ptr<HVDTransaction> current = read_as<HVDTransaction>("{HVDTransaction\n!d+C!T\n}\n");
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->container_tag(), "T") << "only older files used the tag";
}

// HVDEntry is the base class, so the object passed in is a valid entry but no transaction and the
// cast fails. The output pointer stays null, which leaves the caller nothing to free.
TEST_F(FinTransaction, CreateFromAnotherClassIsRefused) {
    HVDEntry entry;
    HVObject* made = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVDTransaction::create(&made, &entry); }),
              "Dynamic cast to HVDTransaction failed.");
    EXPECT_EQ(made, nullptr);
}

TEST_F(FinTransaction, SettingALockedSideNeedsForce) {
    const HVDate later = utc(2026, 12, 16, 10);
    for (const bool force : {false, true}) {
        // The clock is put back at the start of each pass because the pass before left it at
        // later. The side is locked at test_now(), so its time afterwards tells whether the second
        // set_state wrote to it.
        m_clock.set(test_now());
        HVDTransaction t('E');
        t.set_from_account(3);
        t.set_state(3, HVDTransaction::Locked, false);
        t.modify_location().clear();
        m_clock.set(later);
        // The refusal is silent: the call returns 0 and marks the transaction even without force,
        // while state and time stay. A caller that must know whether the change took effect has to
        // read the state.
        EXPECT_EQ(t.set_state(3, HVDTransaction::New, force), 0);
        EXPECT_TRUE(is_marked(t)) << force;
        EXPECT_EQ(t.from_state(), force ? 0 : 20) << force;
        EXPECT_EQ(t.from_time(), force ? later : test_now()) << force;
    }
}

TEST_F(FinTransaction, SideStateChanges) {
    // The type 'E' has account 3 and budget 7 as its first and second side. Budget 8 is set in
    // addition and the to account is left at -1, so the table also shows which calls reach sides
    // outside the type. An id of -1 is not matched to that empty side: clearing with it does
    // nothing, while planning with it sets all four sides.
    const struct {
        const char* name;
        std::function<void(HVDTransaction&)> change;
        int from, to, fromBudget, toBudget;
        bool marked;
    } cases[] = {
        {"clearing with no id marks nothing", [](HVDTransaction& t) { t.set_state(-1, 10, false); }, 0, 0, 0, 0,
         false},
        {"planning with no id plans every new side",
         [](HVDTransaction& t) { t.set_state(-1, 5, false); }, 5, 5, 5, 5, true},
        {"clearing the first side of an estimate ends it",
         [](HVDTransaction& t) {
             // The estimate puts both from sides at 5. Clearing the first then raises the account
             // to 10 and takes the budget back to 0, as a plan makes no sense beside a cleared
             // side.
             t.set_estimate(true);
             t.set_first_side_cleared(true);
         },
         10, 0, 0, 0, true},
        {"no estimate once a side is cleared",
         [](HVDTransaction& t) {
             // One cleared side is enough to block an estimate, even budget 8, which an estimate
             // would not plan. The mark is cleared in between, so the expected false shows that
             // set_estimate itself changed nothing.
             t.set_state(8, 10, false);
             t.modify_location().clear();
             t.set_estimate(true);
         },
         0, 0, 0, 10, false},
        {"an estimate plans both sides of the type",
         [](HVDTransaction& t) { t.set_estimate(true); }, 5, 0, 5, 0, true},
        {"un-estimating", [](HVDTransaction& t) {
             t.set_estimate(true);
             t.set_estimate(false);
         }, 0, 0, 0, 0, true},
        {"second side", [](HVDTransaction& t) { t.set_second_side_cleared(true); }, 0, 0, 10, 0, true},
    };
    for (const auto& c : cases) {
        HVDTransaction t('E');
        t.set_from_account(3);
        t.set_from_budget(7);
        t.set_to_budget(8);
        t.modify_location().clear();
        c.change(t);
        EXPECT_EQ(t.from_state(), c.from) << c.name;
        EXPECT_EQ(t.to_state(), c.to) << c.name;
        EXPECT_EQ(t.from_budget_state(), c.fromBudget) << c.name;
        EXPECT_EQ(t.to_budget_state(), c.toBudget) << c.name;
        EXPECT_EQ(is_marked(t), c.marked) << c.name;
    }
}

// One call with id 3 reaches both sides that name it. For -1, state_for gives the highest state
// instead of one side's: 5 while all is planned, 10 once the account is cleared. An id found on no
// side gives 0.
TEST_F(FinTransaction, ASelfTransferSetsBothSidesAndTheHighestStateCountsOnlySidesInUse) {
    HVDTransaction t('A');
    t.set_from_account(3);
    t.set_to_account(3);
    t.set_state(3, 10, false);
    EXPECT_EQ(t.from_state(), 10);
    EXPECT_EQ(t.to_state(), 10);
    HVDTransaction expense('E');
    expense.set_from_account(3);
    expense.set_state(-1, 5, false);
    EXPECT_EQ(expense.to_budget_state(), 5) << "sides not in use are planned too";
    EXPECT_EQ(expense.state_for(-1), 5);
    expense.set_state(3, 10, false);
    EXPECT_EQ(expense.state_for(-1), 10);
    EXPECT_EQ(expense.state_for(99), 0);
}

// A locked budget side does not stand in the way of deleting, but an account side at 10 does. The
// message is emptied on a yes, so old text from the caller does not survive.
TEST_F(FinTransaction, OnlyClearedAccountSidesPreventDeleting) {
    std::string message = "left over";
    HVDTransaction t('E');
    t.set_from_account(3);
    t.set_from_budget(7);
    t.set_state(7, 20, false);
    EXPECT_TRUE(t.can_delete(message));
    EXPECT_EQ(message, "");
    t.set_state(3, 10, false);
    EXPECT_FALSE(t.can_delete(message));
    EXPECT_EQ(message, "You cannot delete a transaction that is cleared.");
    EXPECT_TRUE(t.account_cleared(3));
    EXPECT_FALSE(t.account_uncleared(3));
    // At 20 the budget is neither cleared nor uncleared, so one of these answers must not be
    // derived by negating the other.
    EXPECT_FALSE(t.budget_cleared(7)) << "locked is not exactly cleared";
    EXPECT_FALSE(t.budget_uncleared(7));
    EXPECT_FALSE(t.account_cleared(-1));
    EXPECT_FALSE(t.used_sides_uncleared());
}

// A transaction matches by its state in the first range, or by its state in the second range
// together with a time inside the slot. State 10 fails 0 to 5 but passes 10 to 20 within December;
// with a slot from 11 December it fails, as its date is the 10th. An invalid slot does not open
// the second range. A foreign id has state 0 and passes 0 to 0, unless the date lies after the
// slot's end.
TEST_F(FinTransaction, Matching) {
    HVDTransaction t('E');
    t.set_from_account(3);
    t.set_state(3, 10, false);
    t.set_time(HVDateSlot::from_date(utc(2026, 12, 10)));
    const HVDateSlot none = HVDateSlot::s_invalid;
    HVDateSlot endsBefore;
    endsBefore.m_end = utc(2026, 12, 9);
    const HVDateSlot around = HVDateSlot::from_range(utc(2026, 12, 1), utc(2026, 12, 31), false);
    const HVDateSlot after = HVDateSlot::from_range(utc(2026, 12, 11), utc(2026, 12, 31), false);
    const struct {
        const char* name;
        int id, minState, maxState, minSlot, maxSlot;
        HVDateSlot slot;
        bool expected;
    } cases[] = {
        {"a foreign id", 42, 0, 0, 0, 0, none, true},
        {"a foreign id after the slot's end", 42, 0, 0, 0, 0, endsBefore, false},
        {"the state in range", 3, 0, 10, 0, 0, none, true},
        {"the state out of range", 3, 0, 5, 0, 20, none, false},
        {"in range through the slot", 3, 0, 5, 10, 20, around, true},
        {"outside the slot", 3, 0, 5, 10, 20, after, false},
        {"the highest state of every side", -1, 10, 10, 0, 0, none, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.matches(c.id, c.minState, c.maxState, c.minSlot, c.maxSlot, c.slot), c.expected) << c.name;
}

TEST_F(FinTransaction, OnlyTheFirstOccurrenceTakesTheTemplatesLockedStates) {
    HVDTransaction base('E');
    // The base needs an id of its own, as the linked copies refer back to it through
    // linked_repeat.
    base.set_id(21, test_now(), true);
    base.set_organisation("Landlord");
    base.set_amount(800);
    base.set_summary("Rent");
    base.set_from_account(3);
    base.set_from_budget(7);
    base.set_state(3, 20, false);
    base.set_state(7, 5, false);
    base.set_paid(false);
    const HVDateSlot slot = HVDateSlot::from_date(utc(2026, 11, 1));
    // Index 0 stands for the date the locked template had, so the lock goes with it; index 1 is a
    // new date and starts at 0. Planned, state 5, is copied for both.
    for (const int index : {0, 1}) {
        HVDTransaction copy('E');
        copy.modify_location().clear();
        EXPECT_EQ(copy.copy_instance(base, slot, index, true), 0);
        EXPECT_EQ(copy.from_state(), index == 0 ? 20 : 0) << index;
        EXPECT_EQ(copy.from_budget_state(), 5) << "a planned side goes to every occurrence";
        EXPECT_EQ(copy.organisation(), "Landlord");
        EXPECT_EQ(copy.amount(), 800);
        EXPECT_EQ(copy.summary(), "Rent");
        EXPECT_EQ(copy.time(), slot);
        // The slot is also held in m_time.calc, and both have to follow the new date.
        EXPECT_EQ(copy.m_time.calc, slot);
        EXPECT_FALSE(copy.is_paid());
        EXPECT_EQ(copy.linked_repeat(), 21);
        EXPECT_TRUE(copy.from_time().is_end_of_time()) << "side times are not copied";
        EXPECT_FALSE(is_marked(copy));
    }
    HVDTransaction unlinked;
    unlinked.copy_instance(base, slot, 0, false);
    EXPECT_EQ(unlinked.linked_repeat(), -1);
}

// From 1 October to 15 December are 31 + 30 + 14 = 75 days. The dates up to now are handed back in
// order, and the transaction itself moves on to the first one still ahead, 1 January 2027.
TEST_F(FinTransaction, AMonthlyTransaction75DaysLateMovesPastThreeOccurrences) {
    HVDTransaction bill('E');
    ASSERT_EQ(bill.repeat().read_text("T=4@N=1@D=0@A=36000;"), 0);
    ASSERT_EQ(bill.repeat().configure(&bill), 0);
    bill.set_time(HVDateSlot::from_date(utc(2026, 10, 1, 10)));
    std::vector<HVDateSlot> passed;
    EXPECT_EQ(bill.advance_occurrences(passed), 0);
    ASSERT_EQ(passed.size(), 3u);
    EXPECT_EQ(passed[0].m_start, utc(2026, 10, 1, 10));
    EXPECT_EQ(passed[1].m_start, utc(2026, 11, 1, 10));
    EXPECT_EQ(passed[2].m_start, utc(2026, 12, 1, 10));
    EXPECT_EQ(bill.when(), utc(2027, 1, 1, 10));

    // Without a rule nothing moves: the date stays in the past and the list stays empty, with the
    // same return value 0.
    HVDTransaction once('E');
    once.set_time(HVDateSlot::from_date(utc(2026, 10, 1, 10)));
    passed.clear();
    EXPECT_EQ(once.advance_occurrences(passed), 0);
    EXPECT_TRUE(passed.empty());
    EXPECT_EQ(once.when(), utc(2026, 10, 1, 10));
}

TEST_F(FinTransaction, PayingMovesTheTimeOnlyOfAnUnpaidTransaction) {
    const HVDateSlot old = HVDateSlot::from_date(utc(2026, 1, 5));
    const struct {
        bool paidBefore, pay;
        HVDateSlot expected;
        bool marked;
    } cases[] = {
        {false, true, HVDateSlot::from_date(test_now()), true},
        {true, true, old, false},
        {true, false, old, true},
        {false, false, old, false},
    };
    for (const auto& c : cases) {
        HVDTransaction t;
        // The old date is set before the paid flag. Going from paid to unpaid leaves the time
        // alone, so each row reaches the tested call with the old date in place.
        t.set_time(old);
        t.set_paid(c.paidBefore);
        t.modify_location().clear();
        t.set_paid(c.pay);
        EXPECT_EQ(t.time(), c.expected) << c.paidBefore << c.pay;
        EXPECT_EQ(is_marked(t), c.marked) << c.paidBefore << c.pay;
    }
}

TEST_F(FinTransaction, EachSetterMarksOnlyAChangeAndClearsTheSkipFlag) {
    const struct {
        const char* name;
        std::function<void(HVDTransaction&)> set;
    } cases[] = {
        {"organisation", [](HVDTransaction& t) { t.set_organisation("Smith"); }},
        {"amount", [](HVDTransaction& t) { t.set_amount(12.5); }},
        {"amount text", [](HVDTransaction& t) { t.set_amount_text("12.5"); }},
        {"from account", [](HVDTransaction& t) { t.set_from_account(3); }},
        {"to account", [](HVDTransaction& t) { t.set_to_account(3); }},
        {"from budget", [](HVDTransaction& t) { t.set_from_budget(3); }},
        {"to budget", [](HVDTransaction& t) { t.set_to_budget(3); }},
        {"type", [](HVDTransaction& t) { t.set_trans_type('B'); }},
    };
    // Each setter runs twice with the same value: the first call must mark, the second must not.
    // The skip flag is raised before the second call and has to be down afterwards, so it cannot
    // linger and swallow the mark of a later, real change.
    for (const auto& c : cases) {
        HVDTransaction t;
        c.set(t);
        EXPECT_TRUE(is_marked(t)) << c.name;
        t.modify_location().clear();
        t.set_skip_next_mark(true);
        c.set(t);
        EXPECT_FALSE(is_marked(t)) << c.name;
        EXPECT_FALSE(t.skips_next_mark()) << c.name;
    }
    HVDTransaction t;
    // A NaN is unequal even to itself, so a setter that compares old and new value sees a change
    // each time.
    t.set_amount(std::nan(""));
    t.modify_location().clear();
    t.set_amount(std::nan(""));
    EXPECT_TRUE(is_marked(t)) << "a NaN is always a change";
    HVDTransaction text;
    // Text that is not a number becomes 0 and raises no error, so a caller cannot tell it from an
    // entered 0.
    text.set_amount_text("no number");
    EXPECT_EQ(text.amount(), 0);
}

TEST_F(FinTransaction, TextsAndNames) {
    HVDTransaction t;
    t.set_summary("Rent");
    EXPECT_EQ(t.details_text(), "Rent");
    t.set_organisation("Smith");
    EXPECT_EQ(t.details_text(), "Rent - Smith");
    EXPECT_EQ(HVDTransaction::state_name(0), "New");
    EXPECT_EQ(HVDTransaction::state_name(5), "Planned");
    EXPECT_EQ(HVDTransaction::state_name(10), "Cleared");
    EXPECT_EQ(HVDTransaction::state_name(20), "Locked");
    // A number between the known states gives an empty name and not that of the nearest state.
    EXPECT_EQ(HVDTransaction::state_name(7), "");
}

TEST_F(FinTransaction, DueAndIncomplete) {
    HVDTransaction t('E');
    t.set_summary("Rent");
    t.set_amount(800);
    t.set_from_account(3);
    t.set_time(HVDateSlot::from_date(utc(2026, 12, 15, 20)));
    EXPECT_TRUE(t.is_incomplete()) << "an expense needs its budget";
    t.set_from_budget(7);
    EXPECT_FALSE(t.is_incomplete());
    EXPECT_FALSE(t.is_due()) << "paid and not planned";
    t.set_paid(false);
    t.set_time(HVDateSlot::from_date(utc(2026, 12, 15, 20)));
    EXPECT_TRUE(t.is_due()) << "unpaid before the end of today";
    // Due reaches to the end of the current day and not just to the present moment: 20:00 on the
    // 15th counts, midnight after it does not.
    t.set_time(HVDateSlot::from_date(utc(2026, 12, 16, 0)));
    EXPECT_FALSE(t.is_due());
    // An amount of 0 is what makes a transaction incomplete here, and a NaN compares unequal to 0,
    // so it passes as filled in.
    t.set_amount(std::nan(""));
    EXPECT_FALSE(t.is_incomplete()) << "a NaN is not 0";
}

TEST_F(FinTransaction, ReplacingAnIdRewritesTheSidesAndTheLinkedRepeat) {
    HVDTransaction base;
    base.set_id(3, test_now(), true);
    HVDTransaction t('A');
    // The linked copy gives t the linked repeat 3, so the same id then stands in three places and
    // all must become 30. Budget 4 shows that other ids are left alone.
    t.copy_instance(base, HVDateSlot::from_date(test_now()), 0, true);
    t.set_from_account(3);
    t.set_to_account(3);
    t.set_to_budget(4);
    EXPECT_EQ(t.replace_id(3, 30), 0);
    EXPECT_EQ(t.from_account(), 30);
    EXPECT_EQ(t.to_account(), 30);
    EXPECT_EQ(t.to_budget(), 4);
    EXPECT_EQ(t.linked_repeat(), 30);
}

TEST_F(FinTransaction, ACopyTakesEveryMember) {
    HVDTransaction source = unpaid_expense();
    source.set_summary("Rent");
    ASSERT_EQ(source.repeat().read_text("T=4@N=1@D=0;"), 0);
    const HVDTransaction copy(source);
    EXPECT_EQ(written(copy), written(source));
    // The rules are compared directly as well, so the check on the repeat does not rest on its
    // written form alone.
    EXPECT_EQ(copy.repeat(), source.repeat());
}

// A walk over every transaction asks for the rule only of those that may
// repeat: none whose rule repeats may answer no, however it came to repeat.
TEST_F(FinTransaction, ATransactionMayRepeatWhenItsRuleRepeats) {
    HVDTransaction plain = unpaid_expense();
    HVDTransaction monthly = unpaid_expense();
    ASSERT_EQ(monthly.repeat().read_text("T=4@N=1@D=0;"), 0);
    using Made = std::unique_ptr<HVDTransaction>;
    const struct {
        const char* name;
        std::function<Made()> make;
        bool repeats;
    } cases[] = {
        {"new", [] { return Made(new HVDTransaction('E')); }, false},
        {"copy of a plain one", [&] { return Made(new HVDTransaction(plain)); }, false},
        {"copy of a repeating one", [&] { return Made(new HVDTransaction(monthly)); }, true},
        {"read, plain", [&] { return read_as<HVDTransaction>(written(plain)); }, false},
        {"read, repeating", [&] { return read_as<HVDTransaction>(written(monthly)); }, true},
        {"rule set through its reference",
         [] {
             // The rule changes through the reference after repeat() has returned, so the
             // transaction gets no call of its own at that moment. may_repeat must still answer
             // yes.
             Made t(new HVDTransaction('E'));
             HVDateRepeat& rule = t->repeat();
             EXPECT_EQ(rule.read_text("T=4@N=1@D=0;"), 0);
             return t;
         },
         true},
    };
    for (const auto& c : cases) {
        const Made made = c.make();
        ASSERT_NE(made, nullptr) << c.name;
        // Asking through a const reference keeps the check from taking out a changeable rule,
        // which might itself affect the answer of may_repeat.
        const HVDTransaction& t = *made;
        EXPECT_EQ(t.repeat().is_repeating(), c.repeats) << c.name;
        EXPECT_EQ(t.may_repeat(), c.repeats) << c.name;
    }
}

// The first line is fixed, while the other texts are searched in the whole output, so the layout
// of the members may change without breaking the test.
TEST_F(FinTransaction, DumpShowsTheMembersThenTheEntry) {
    std::ostringstream out;
    unpaid_expense().dump(out, 0);
    const std::vector<std::string> lines = hvtest::lines_of(out.str());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Transaction");
    EXPECT_NE(out.str().find("fromBudget"), std::string::npos);
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
    EXPECT_NE(out.str().find("HVDEntry"), std::string::npos);
}

}  // namespace
