// The finance reminders: their exact texts, schemes, priorities and schedules.
#include "LibVezaz/tests/finmgrtestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

namespace {

using finmgrtest::test_now;
using finmgrtest::utc;

// One item as "message|scheme|priority|schedule".
std::string item_text(const HVNotifyItem& item) {
    // The fields are joined into one string so that a single comparison covers the message,
    // scheme, priority and schedule, and a failure prints them together.
    std::ostringstream out;
    out << item.m_message << "|" << item.m_scheme << "|" << item.m_priority << "|";
    // The end of time stands for an item without a date to wait for, and is written as "now".
    if (item.m_schedule == HVDate::end_of_time()) out << "now";
    else out << item.m_schedule.to_unix_seconds();
    return out.str();
}

// Turns the manager's reminders into texts that the tests compare as whole lists, so a surplus
// item or a wrong order fails as well as a wrong text. items() runs the daily update and then
// reads, while reminders() reads without it, which lets a test see what a change does between two
// updates.
class FinNotifyItems : public finmgrtest::FinMgrTest {
protected:
    std::vector<std::string> items() {
        // This has to be EXPECT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(mgr().daily_update(0), 0);
        return reminders();
    }
    // Without an update pass first.
    std::vector<std::string> reminders() {
        // The caller owns the array, so it is held here until its items have been turned into
        // strings.
        std::unique_ptr<HVPtrArray<HVNotifyItem>> all(mgr().notifications());
        std::vector<std::string> texts;
        for (int i = 0; i < all->size(); ++i) texts.push_back(item_text(*all->at(i)));
        return texts;
    }
    static std::string at(const HVDate& date) { return std::to_string(date.to_unix_seconds()); }
};

using Texts = std::vector<std::string>;

TEST_F(FinNotifyItems, AccountsBelowTheirLimitOrWarningLevel) {
    // The starting 100 less an expense of 80 leaves 20, which is below the warning level of 50. At
    // -5 the account is below both levels, but only the item for the limit of 0 is given. With 20
    // now and 30 to go out, it will stand at -10, which gives the milder "will be" item.
    const struct {
        double balance;
        double upcoming;
        double warning;
        Texts expected;
    } cases[] = {
        {20, 0, 50, {"Account Cheque is below $50.00|720|40|now"}},
        {-5, 0, 50, {"Account Cheque is below $0.00|710|100|now"}},
        {20, -30, 0, {"Account Cheque will be below $0.00|720|10|now"}},
        {20, 0, 0, {}},
    };
    for (const auto& c : cases) {
        HVDAccount* cheque = account("Cheque", 0, c.warning);
        income(utc(2026, 12, 1), 100, cheque->id(), -1);
        expense(utc(2026, 12, 2), 100 - c.balance, cheque->id(), -1);
        // 20 December lies after the test's today, so this expense counts as upcoming and not in
        // the present balance.
        if (c.upcoming != 0) expense(utc(2026, 12, 20), -c.upcoming, cheque->id(), -1);
        const Texts texts = items();
        EXPECT_EQ(texts, c.expected) << c.balance;
        // Closing the account also keeps its reminder out of the next case, which makes an account
        // of its own.
        cheque->set_closed(true);
        EXPECT_EQ(items(), Texts{}) << "a closed account gives none";
    }
}

TEST_F(FinNotifyItems, PaymentsDueNowOrLater) {
    HVDTransaction* rent = transaction(utc(2026, 12, 22, 9), 700, 'E', "Rent");
    rent->set_paid(false);
    // The item already exists a week ahead and says "today" because it is meant to be shown on the
    // day. Its schedule is the start of that day, not the 9:00 of the transaction.
    EXPECT_EQ(items(), Texts{"Pay Rent today.|701|200|" + at(utc(2026, 12, 22))}) << "held until 00:00 next Tuesday";
    rent->set_time(HVDateSlot::s_invalid);
    EXPECT_EQ(items(), Texts{"Pay Rent today.|701|200|now"}) << "without a time at once";
    rent->set_time(HVDateSlot::from_date(utc(2026, 12, 1)));
    // A due date in the past is not passed on as the schedule: the item is due at once.
    EXPECT_EQ(items(), Texts{"Pay Rent today.|701|200|now"});
    rent->set_paid(true);
    EXPECT_EQ(items(), Texts{}) << "a paid one gives none";
}

TEST_F(FinNotifyItems, PlannedTransactionsUpToTheEndOfToday) {
    // Both the limit and the warning level are -1000, so spending 10 raises no reminder about the
    // account itself.
    HVDAccount* cheque = account("Cheque", -1000, -1000);
    // The limit is the end of the day, not the present moment: 23:00 on the 15th is still reminded
    // and 9:00 on the 16th is not. One that is days overdue keeps the same wording, "scheduled
    // today".
    const struct {
        HVDate when;
        Texts expected;
    } cases[] = {
        {utc(2026, 12, 12, 9), {"Planned transaction Gift scheduled today.|700|50|now"}},
        {utc(2026, 12, 15, 23), {"Planned transaction Gift scheduled today.|700|50|now"}},
        {utc(2026, 12, 16, 9), {}},
    };
    for (const auto& c : cases) {
        HVDTransaction* gift = expense(c.when, 10, cheque->id(), -1);
        gift->set_summary("Gift");
        gift->set_estimate(true);
        EXPECT_EQ(items(), c.expected);
        // The gift is removed so that the next case's list holds nothing but its own item.
        ASSERT_EQ(m_vezaz.delete_object(gift->id(), "Delete"), 0);
    }
}

TEST_F(FinNotifyItems, AnUnpaidPlannedTransactionGivesBothItemsInOrder) {
    HVDAccount* cheque = account("Cheque", -1000, -1000);
    HVDTransaction* gift = expense(utc(2026, 12, 14), 10, cheque->id(), -1);
    gift->set_summary("Gift");
    gift->set_estimate(true);
    gift->set_paid(false);
    gift->set_time(HVDateSlot::from_date(utc(2026, 12, 14)));
    // The planned item comes first although its priority of 50 is lower than the 200 of the
    // payment, so the list is not sorted by descending priority.
    EXPECT_EQ(items(), (Texts{"Planned transaction Gift scheduled today.|700|50|now", "Pay Gift today.|701|200|now"}));
}

TEST_F(FinNotifyItems, BudgetsAboveOrMayGoAboveTheirLimit) {
    // Amounts spent are negative, as is the budget's limit of -200. Spending 250 is already above
    // it. Spending 100 with 150 to come makes 250 by the end, so the budget only "may go above"
    // it. Spending 10 gives nothing.
    const struct {
        double spent;
        double later;
        Texts expected;
    } cases[] = {
        {-250, 0, {"Budget Food is above $200.00|730|40|now"}},
        {-100, -150, {"Budget Food may go above $200.00|740|5|now"}},
        {-10, 0, {}},
    };
    for (const auto& c : cases) {
        HVDBudget* food = budget("Food", 13, utc(2026, 12, 1), -200);
        expense(utc(2026, 12, 2), -c.spent, -1, food->id());
        if (c.later != 0) expense(utc(2026, 12, 28), -c.later, -1, food->id());
        EXPECT_EQ(items(), c.expected) << c.spent;
        // Without this, the budget would go on raising its item in the cases that follow.
        ASSERT_EQ(m_vezaz.delete_object(food->id(), "Delete"), 0);
    }
}

TEST_F(FinNotifyItems, ADeletedUnpaidTransactionGivesNothing) {
    HVDTransaction* rent = transaction(utc(2026, 12, 1), 700, 'E', "Rent");
    rent->set_paid(false);
    ASSERT_EQ(m_vezaz.delete_object(rent->id(), "Delete"), 0);
    EXPECT_EQ(items(), Texts{});
}

// Only unpaid or planned transactions give items, in the order they were made,
// whatever lies between them: paid ones, a deleted one, a planned side that
// is not the first.
TEST_F(FinNotifyItems, RemindedTransactionsAmongOthersKeepTheirOrder) {
    // The wide limits of the account and the budget keep their own reminders out of the list.
    HVDAccount* cheque = account("Cheque", -1000, -1000);
    HVDBudget* food = budget("Food", 13, utc(2026, 12, 1), -1000);
    transaction(utc(2026, 12, 2), 10, 'E', "Paid first");
    HVDTransaction* rent = transaction(utc(2026, 12, 3), 700, 'E', "Rent");
    rent->set_paid(false);
    HVDTransaction* gone = transaction(utc(2026, 12, 4), 5, 'E', "Gone");
    gone->set_paid(false);
    transaction(utc(2026, 12, 5), 20, 'E', "Paid between");
    HVDTransaction* gift = expense(utc(2026, 12, 6), 10, cheque->id(), food->id());
    gift->set_summary("Gift");
    // Only the budget side is planned, while the account side is not. The gift is reminded all the
    // same, so the look for planned sides cannot stop at the first one.
    ASSERT_EQ(gift->set_state(food->id(), HVDTransaction::Planned, true), 0);
    HVDTransaction* water = transaction(utc(2026, 12, 7), 40, 'E', "Water");
    water->set_paid(false);
    // Deleting it after the later ones were made leaves a gap in the middle of the records, not at
    // their end.
    ASSERT_EQ(m_vezaz.delete_object(gone->id(), "Delete"), 0);
    EXPECT_EQ(items(), (Texts{"Pay Rent today.|701|200|now", "Planned transaction Gift scheduled today.|700|50|now",
                              "Pay Water today.|701|200|now"}));
}

// The reminders read again only what may remind by the update's last walk and
// what changed since: every change made after that walk is seen without
// another pass, as a reading of every record sees it.
TEST_F(FinNotifyItems, ChangesAfterTheLastUpdateAreRemindedAtOnce) {
    HVDTransaction* rent = transaction(utc(2026, 12, 3), 700, 'E', "Rent");
    HVDTransaction* gift = transaction(utc(2026, 12, 4), 10, 'E', "Gift");
    HVDTransaction* water = transaction(utc(2026, 12, 5), 40, 'E', "Water");
    HVDTransaction* spare = transaction(utc(2026, 12, 6), 15, 'E', "Spare");
    water->set_paid(false);
    // This transaction is never filed with the manager. It only serves as the source of the copy
    // in the last case.
    HVDTransaction unpaid('E');
    unpaid.set_summary("Copied");
    unpaid.set_paid(false);
    const std::string payRent = "Pay Rent today.|701|200|now";
    const std::string planGift = "Planned transaction Gift scheduled today.|700|50|now";
    const std::string payLate = "Pay Late today.|701|200|now";
    // The changes build on one another, so each expected list is the full result of that change
    // and those before it. The order stays that of creation: rent, gift, water, spare, late. A
    // spare that becomes "Copied" therefore stands before Late.
    const struct {
        const char* change;
        std::function<void()> apply;
        Texts expected;
    } cases[] = {
        {"made unpaid", [&] { rent->set_paid(false); }, {payRent, "Pay Water today.|701|200|now"}},
        {"planned", [&] { gift->set_state(-1, HVDTransaction::Planned, false); },
         {payRent, planGift, "Pay Water today.|701|200|now"}},
        {"paid", [&] { water->set_paid(true); }, {payRent, planGift}},
        {"made after the pass", [&] { transaction(utc(2026, 12, 7), 5, 'E', "Late")->set_paid(false); },
         {payRent, planGift, payLate}},
        {"deleted", [&] { m_vezaz.delete_object(rent->id(), "Delete"); }, {planGift, payLate}},
        {"copied in without a stamp",
         [&] { spare->copy_instance(unpaid, HVDateSlot::from_date(utc(2026, 12, 6)), 0, false); },
         {planGift, "Pay Copied today.|701|200|now", payLate}},
    };
    Texts before = {"Pay Water today.|701|200|now"};
    for (const auto& c : cases) {
        // items() runs the update pass, so the change applied next is sure to come after the last
        // walk.
        EXPECT_EQ(items(), before) << "the pass before: " << c.change;
        c.apply();
        EXPECT_EQ(reminders(), c.expected) << c.change;
        // Rebuilding the balances makes the next reading go through every record. It must give the
        // same list as the short reading above.
        ASSERT_EQ(mgr().rebuild_balances(), 0);
        EXPECT_EQ(reminders(), c.expected) << c.change << ", every record read";
        before = c.expected;
    }
}

}  // namespace
