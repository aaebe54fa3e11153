// The finance manager's creation, look-ups, view settings, checks and locking.
#include "LibVezaz/tests/finmgrtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using finmgrtest::test_now;

// Runs the finance manager through creation, look-up, view settings, state checks and locking.
// Records are made with the fixture's helpers and mostly asked about through mgr(), while
// deletions go through m_vezaz, so the manager has to notice records that it did not remove
// itself. A transaction holds a state for its account side and another for its budget side, and
// the checks on clearing, locking and settling depend on that split.
class FinMgrRecords : public finmgrtest::FinMgrTest {};

TEST_F(FinMgrRecords, ContentMeansAtLeastOneLiveTransaction) {
    account("Cheque");
    budget("Food");
    EXPECT_FALSE(mgr().has_content()) << "accounts and budgets alone are no content";
    // This transaction names neither an account nor a budget, so being live is enough to count as
    // content.
    HVDTransaction* t = transaction(test_now(), 5);
    EXPECT_TRUE(mgr().has_content());
    ASSERT_EQ(m_vezaz.delete_object(t->id(), "Delete"), 0);
    EXPECT_FALSE(mgr().has_content());
}

TEST_F(FinMgrRecords, CreatedRecordsAreFiledAndFoundByIdIndexAndName) {
    HVDAccount* cheque = account("Cheque");
    HVDAccount* twin = account("Cheque");
    HVDBudget* food = budget("Food");
    HVDTransaction* t = transaction(test_now(), 5, 'B');
    EXPECT_EQ(t->trans_type(), 'B');
    EXPECT_EQ(mgr().find_account(cheque->id()), cheque);
    EXPECT_EQ(mgr().find_budget(food->id()), food);
    EXPECT_EQ(mgr().find_transaction(t->id()), t);
    // A look-up by id also checks the kind of record, so an id that exists but belongs to a budget
    // gives null here, just as an unknown id does.
    EXPECT_EQ(mgr().find_account(food->id()), nullptr) << "a budget is no account";
    EXPECT_EQ(mgr().find_budget(9999), nullptr);
    EXPECT_EQ(mgr().account_count(), 2);
    EXPECT_EQ(mgr().budget_count(), 1);
    EXPECT_EQ(mgr().account_at(1), twin);
    EXPECT_EQ(mgr().budget_at(0), food);
    EXPECT_EQ(mgr().account_by_name("Cheque"), cheque) << "the first of equal names";
    EXPECT_EQ(mgr().account_by_name("cheque"), nullptr) << "names match exactly";
    EXPECT_EQ(mgr().budget_by_name("Food"), food);
    EXPECT_EQ(mgr().account_name(cheque->id()), "Cheque");
    EXPECT_EQ(mgr().account_name(food->id()), "");
    EXPECT_EQ(mgr().budget_name(food->id()), "Food");
}

TEST_F(FinMgrRecords, DeletedRecordsAreNotFound) {
    HVDAccount* cheque = account("Cheque");
    HVDTransaction* t = transaction(test_now(), 5);
    // The ids are copied out first so that the look-ups after the deletion need not go through the
    // record pointers.
    const int accountId = cheque->id();
    const int transactionId = t->id();
    ASSERT_EQ(m_vezaz.delete_object(accountId, "Delete"), 0);
    ASSERT_EQ(m_vezaz.delete_object(transactionId, "Delete"), 0);
    EXPECT_EQ(mgr().find_account(accountId), nullptr);
    EXPECT_EQ(mgr().find_transaction(transactionId), nullptr);
    EXPECT_EQ(mgr().account_by_name("Cheque"), nullptr);
    EXPECT_EQ(mgr().account_name(accountId), "");
}

TEST_F(FinMgrRecords, ViewSettingsMarkTheVezazOnlyOnAChange) {
    // In each case same writes the current value back, change writes a different one, and changed
    // reads the result. The breakdown case relies on the setting not being "Weekly" at the start,
    // since otherwise its change would leave no mark.
    const struct {
        const char* name;
        std::function<void()> same;
        std::function<void()> change;
        std::function<bool()> changed;
    } cases[] = {
        {"narrow", [&] { mgr().set_narrow_view(mgr().narrow_view()); },
         [&] { mgr().set_narrow_view(!data().m_narrowView); }, [&] { return mgr().narrow_view() == data().m_narrowView; }},
        {"account tree", [&] { mgr().set_account_tree(mgr().account_tree()); },
         [&] { mgr().set_account_tree(!data().m_accountTree); }, [&] { return mgr().account_tree() == data().m_accountTree; }},
        {"budget tree", [&] { mgr().set_budget_tree(mgr().budget_tree()); },
         [&] { mgr().set_budget_tree(!data().m_budgetTree); }, [&] { return mgr().budget_tree() == data().m_budgetTree; }},
        {"breakdown", [&] { mgr().set_budget_breakdown(mgr().budget_breakdown()); },
         [&] { mgr().set_budget_breakdown("Weekly"); }, [&] { return mgr().budget_breakdown() == "Weekly"; }},
    };
    for (const auto& c : cases) {
        // The mark left by the previous case has to be cleared, or the check that writing the same
        // value leaves it empty would fail.
        m_vezaz.modify_location().clear();
        c.same();
        EXPECT_TRUE(m_vezaz.modify_location().empty()) << c.name;
        c.change();
        EXPECT_TRUE(c.changed()) << c.name;
        EXPECT_FALSE(m_vezaz.modify_location().empty()) << c.name;
    }
}

TEST_F(FinMgrRecords, ChecksOfClearedUnusedAndLockedSides) {
    HVDAccount* used = account("Used");
    HVDAccount* idle = account("Idle");
    HVDBudget* food = budget("Food");
    HVDTransaction* t = expense(test_now(), 10, used->id(), food->id());
    EXPECT_FALSE(mgr().account_unused(used->id()));
    EXPECT_TRUE(mgr().account_unused(idle->id()));
    EXPECT_FALSE(mgr().budget_unused(food->id()));
    EXPECT_FALSE(mgr().account_has_cleared(used->id()));
    // The state is set by the id of the side. Only the account side becomes Cleared here, so the
    // budget side of the same transaction is still New in the checks below.
    t->set_state(used->id(), HVDTransaction::Cleared, false);
    EXPECT_TRUE(mgr().account_has_cleared(used->id()));
    EXPECT_FALSE(mgr().budget_has_cleared(food->id()));
    EXPECT_FALSE(mgr().budget_all_locked(food->id()));
    // The id passed is that of an account, so no budget side names it and there is nothing that
    // could be unlocked.
    EXPECT_TRUE(mgr().budget_all_locked(idle->id())) << "no side at all is all locked";

    EXPECT_EQ(mgr().lock_account_cleared(used->id()), 0);
    EXPECT_EQ(t->from_state(), HVDTransaction::Locked);
    EXPECT_FALSE(mgr().account_has_cleared(used->id())) << "locked is not exactly cleared";
    // Locking succeeds with 0 even though this budget has no cleared side to lock.
    EXPECT_EQ(mgr().lock_budget_cleared(food->id()), 0);
    EXPECT_EQ(t->from_budget_state(), HVDTransaction::New) << "an uncleared side stays";
}

TEST_F(FinMgrRecords, AnAccountIsSettledWhenAllLockedAndItsBalanceWithinAMillionth) {
    // Income of 10 plus the balance, less an expense of 10, leaves just the balance on the
    // account. One millionth still counts as settled and one and a half does not. The last case
    // has a balance of zero and fails only because its sides are not locked.
    const struct {
        double balance;
        bool lock;
        bool settled;
    } cases[] = {
        {0.000001, true, true},
        {0.0000015, true, false},
        {0.0, false, false},
    };
    for (const auto& c : cases) {
        // Each case makes another account of the same name. The check goes by id, so transactions
        // of earlier cases do not add to the balance.
        HVDAccount* a = account("A");
        HVDTransaction* in = income(test_now(), 10 + c.balance, a->id(), -1);
        HVDTransaction* out = expense(test_now(), 10, a->id(), -1);
        if (c.lock) {
            in->set_state(a->id(), HVDTransaction::Locked, false);
            out->set_state(a->id(), HVDTransaction::Locked, false);
        }
        EXPECT_EQ(mgr().account_settled(a->id()), c.settled) << c.balance;
    }
}

TEST_F(FinMgrRecords, AnOwningArrayIsRefused) {
    // The true makes the array the owner of its elements, which is what collect_transactions
    // refuses. One element is put in beforehand so that the size shows whether the refusal came
    // before the array was touched.
    HVPtrArray<HVDTransaction> owning(true);
    owning.add(new HVDTransaction);
    EXPECT_EQ(hvtest::thrown_message([&] { mgr().collect_transactions(-1, 0, 20, 0, 20, HVDateSlot(), owning, 0); }),
              "Array is managed, should not be managed...");
    EXPECT_EQ(owning.size(), 1) << "the array is left alone";
}

TEST_F(FinMgrRecords, DumpShowsTheRolloverMarkThenTheBase) {
    std::ostringstream out;
    mgr().dump(out, 0);
    const std::string text = out.str();
    // The first character that is not a space must begin the class name, so the dump may be
    // indented but nothing may come before the name.
    EXPECT_EQ(text.find("HVFinanceMgr"), text.find_first_not_of(' '));
    EXPECT_NE(text.find("firstRollover"), std::string::npos);
    EXPECT_LT(text.find("firstRollover"), text.find("Base Class"));
}

}  // namespace
