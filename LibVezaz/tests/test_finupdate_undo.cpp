// Undo and redo read the data again and free the records the sets pointed at:
// no set may hand out a freed transaction afterwards.
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibVezaz/tests/finmgrtestsupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using finmgrtest::test_now;
using finmgrtest::utc;

// Takes a database file through save, reopen, update, undo and redo, and checks that register
// selections and reminders follow the data. Each test first puts its own finance database into
// m_database, because the accessors cast it to that type without a check. Undo and redo replace
// the records in memory, so the tests carry ids across those steps, not pointers. The deletion
// test reads the sets both before and after the update that follows, since a stale pointer could
// turn up at either point.
class FinUpdateUndo : public savetest::DatabaseSaveTest {
protected:
    HVVezaz& vezaz() { return static_cast<HVVezaz&>(*m_database); }
    HVFinanceMgr& mgr() { return *vezaz().finance_mgr(); }

    // Selects the register and builds the reminders, reading every transaction they hold.
    std::vector<int> register_and_reminders(int accountId) {
        const std::vector<int> ids = mgr().transaction_ids(accountId, 0, 20, 0, 20, HVDateSlot::s_invalid, 0);
        std::unique_ptr<HVPtrArray<HVNotifyItem>> items(vezaz().notifications());
        HVPtrArray<HVDTransaction> all(false);
        EXPECT_EQ(mgr().collect_transactions(-1, 0, 20, 0, 20, HVDateSlot::s_invalid, all, 0), 0);
        // Reading the id touches each record, so a set that still held a freed transaction would
        // be caught using it here.
        for (int i = 0; i < all.size(); ++i) EXPECT_GE(all.at(i)->id(), 0);
        return ids;
    }

    static std::string message() {
        const HVErrDetails* detail = HVError::instance()->current_detail();
        return detail == nullptr ? std::string() : detail->message(0);
    }

    caltest::CalClock m_clock{test_now()};
};

TEST_F(FinUpdateUndo, ADeleteUndoneLeavesNoFreedTransactionInAnySet) {
    m_database.reset(new finmgrtest::FinMgrVezaz);
    int accountId = -1;
    std::vector<int> before;
    ASSERT_EQ("", hvtest::thrown_message([&] {
        ASSERT_EQ(vezaz().create(m_file, false), 0);
        HVDAccount* cheque = nullptr;
        ASSERT_EQ(mgr().create_account(cheque), 0);
        cheque->set_name("Cheque");
        accountId = cheque->id();
        for (int day = 1; day <= 3; ++day) {
            HVDTransaction* t = nullptr;
            ASSERT_EQ(mgr().create_transaction(t, 'E'), 0);
            t->set_time(HVDateSlot::from_date(utc(2026, 12, day)));
            t->set_amount(10.0 * day);
            t->set_from_account(accountId);
            t->set_paid(day != 2);
        }
        ASSERT_EQ(vezaz().save(true, false, false), 0);
        // The saved data is opened in a new object, so the account and transaction pointers from
        // above are dead and only accountId carries over.
        m_database.reset(new finmgrtest::FinMgrVezaz);
        ASSERT_EQ(vezaz().open(m_file, false, std::string(), false, false, true), 0) << message();
        ASSERT_EQ(vezaz().update(0), 0);
        before = register_and_reminders(accountId);
        ASSERT_EQ(before.size(), 3u);
        ASSERT_EQ(vezaz().delete_object(before[1], "Delete Transaction"), 0);
        ASSERT_EQ(vezaz().update(0), 0);
        EXPECT_EQ(register_and_reminders(accountId).size(), 2u);

        ASSERT_EQ(vezaz().session()->undo(), 0) << message();
        // The returned ids don't matter here. The call reads the sets between the undo and the
        // next update, before that update has made them again.
        register_and_reminders(accountId);
        ASSERT_EQ(vezaz().update(0), 0);
        EXPECT_EQ(register_and_reminders(accountId), before);
        ASSERT_EQ(vezaz().session()->redo(), 0) << message();
        register_and_reminders(accountId);
        ASSERT_EQ(vezaz().update(0), 0);
        EXPECT_EQ(register_and_reminders(accountId).size(), 2u);
    }));
    // A failed ASSERT inside the lambda leaves only the lambda, so the account may be absent here.
    // The balance is 10 for day 1 plus 30 for day 3, as spending; the 20 of day 2 went again with
    // the redo.
    ASSERT_NE(mgr().find_account(accountId), nullptr);
    EXPECT_DOUBLE_EQ(mgr().find_account(accountId)->balance(), -40.0);
}

TEST_F(FinUpdateUndo, ARemovedDuplicateIsOneUndoStep) {
    m_database.reset(new finmgrtest::FinMgrVezaz);
    ASSERT_EQ("", hvtest::thrown_message([&] {
        ASSERT_EQ(vezaz().create(m_file, false), 0);
        ASSERT_EQ(vezaz().save(true, false, false), 0);
        m_database.reset(new finmgrtest::FinMgrVezaz);
        ASSERT_EQ(vezaz().open(m_file, false, std::string(), false, false, true), 0) << message();
        HVDTransaction* bill = nullptr;
        ASSERT_EQ(mgr().create_transaction(bill, 'E'), 0);
        bill->set_time(HVDateSlot::from_date(utc(2027, 1, 1, 10)));
        ASSERT_EQ(bill->repeat().read_text(finmgrtest::kMonthlyAt10), 0);
        for (int copy = 0; copy < 2; ++copy) {
            HVDTransaction* made = nullptr;
            ASSERT_EQ(mgr().create_transaction(made, 'E'), 0);
            ASSERT_EQ(made->copy_instance(*bill, HVDateSlot::from_date(utc(2026, 12, 1, 10)), 1, true), 0);
        }
        // The bill and its two equal copies are saved as a step of their own, so that the label
        // read at the end belongs to the removal made by the update.
        ASSERT_EQ(vezaz().save_changes("Add"), 0) << message();
        ASSERT_EQ(vezaz().update(2), 0) << message();
    }));
    EXPECT_EQ(vezaz().undo_label(), "Remove duplicate");
}

}  // namespace
