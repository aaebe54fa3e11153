// The register's actions on a selection of transactions (tooltips, when each
// applies and what it changes), the route text of the transaction list and
// the side labels of the details table.
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/tests/finviewtestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using finviewtest::test_now;
using finviewtest::utc;

// Checks which actions the register offers for a set of transactions and what each one changes,
// then the route and side texts. Each action test makes transactions between one account and one
// budget, packs their ids with selection(), asks applies() for the offer and calls apply() for the
// change. The two are checked apart because apply() also works on selections for which applies()
// says no: it changes the sides that qualify and skips the rest. The owner id chooses the side
// concerned, so the same transaction can be cleared for the account and still open for the budget.
class FinViewActions : public finmgrtest::FinMgrTest {
protected:
    // account() and budget() belong to the base class, which is already built when this list runs,
    // so both ids exist before a test body starts.
    FinViewActions() : m_cheque(account("Cheque")), m_food(budget("Food")) {}

    // Gives each transaction an account side and a budget side, so a test can tell whether an
    // action touched just the side it was asked for.
    HVDTransaction* spend(double amount) { return expense(utc(2026, 12, 1), amount, m_cheque->id(), m_food->id()); }

    // Passes on ids alone, so the actions have to look the transactions up again in m_vezaz.
    static HVIdList selection(const std::vector<const HVDTransaction*>& transactions) {
        HVIdList ids;
        for (const HVDTransaction* t : transactions) ids.add_unique_id(t->id(), -1, -1);
        return ids;
    }

    // Drops the tooltip and returns the offer. The answer reflects the states at the moment of the
    // call, so tests ask again after each change.
    bool applies(int action, const HVIdList& ids, int ownerId) {
        std::string tooltip;
        return HVFinanceData::transaction_action_text(action, tooltip, &m_vezaz, ids, ownerId);
    }

    // Returns a status in which 0 means success. Success does not mean that each selected
    // transaction changed, since sides that do not qualify are skipped without an error.
    int apply(int action, const HVIdList& ids, int ownerId) {
        return HVFinanceData::apply_transaction_action(&m_vezaz, action, ids, ownerId);
    }

    HVDAccount* m_cheque;
    HVDBudget* m_food;
};

TEST_F(FinViewActions, TooltipsAndTheEmptySelection) {
    // Editing is the one action here that is offered with nothing selected; the other five need at
    // least one transaction.
    const struct {
        int action;
        const char* tooltip;
        bool appliesToNone;
    } cases[] = {
        {HVFinanceData::EditAction, "Edit the transaction.", true},
        {HVFinanceData::DeleteAction, "Delete the transaction.", false},
        {HVFinanceData::ClearAction, "Clear the transaction.", false},
        {HVFinanceData::UnclearAction, "Un-Clear the transaction.", false},
        {HVFinanceData::NotEstimateAction, "Mark as not an estimate.", false},
        {HVFinanceData::PaidAction, "Mark a transaction as paid.", false},
    };
    for (const auto& c : cases) {
        // The starting text shows that the tooltip is written even when the answer is false.
        std::string tooltip = "before";
        EXPECT_EQ(HVFinanceData::transaction_action_text(c.action, tooltip, &m_vezaz, HVIdList(), m_cheque->id()),
                  c.appliesToNone)
            << c.action;
        EXPECT_EQ(tooltip, c.tooltip);
    }
    // For a number that is none of the actions above, the answer is false and the caller's string
    // keeps its old text.
    std::string untouched = "before";
    EXPECT_FALSE(HVFinanceData::transaction_action_text(6, untouched, &m_vezaz, HVIdList(), m_cheque->id()));
    EXPECT_EQ(untouched, "before");
}

TEST_F(FinViewActions, ClearAppliesOnlyWhenNoneIsClearedAndClearsTheOthers) {
    HVDTransaction* open = spend(10);
    HVDTransaction* done = spend(20);
    const HVIdList both = selection({open, done});
    EXPECT_TRUE(applies(HVFinanceData::ClearAction, both, m_cheque->id()));
    // One cleared side out of two is enough to withdraw the offer for the whole selection.
    done->set_state(m_cheque->id(), HVDTransaction::Cleared, false);
    // Kept so that the later apply() can be shown not to stamp the cleared side with a new time.
    const HVDate clearedAt = done->from_time();
    EXPECT_FALSE(applies(HVFinanceData::ClearAction, both, m_cheque->id()));
    EXPECT_EQ(apply(HVFinanceData::ClearAction, both, m_cheque->id()), 0);
    EXPECT_EQ(open->from_state(), HVDTransaction::Cleared);
    EXPECT_EQ(open->from_budget_state(), HVDTransaction::New) << "only the register's side";
    EXPECT_EQ(done->from_time(), clearedAt) << "a cleared side is left as it was";
    EXPECT_TRUE(applies(HVFinanceData::ClearAction, both, m_food->id())) << "the budget sides are still open";
    // With the budget's id as owner the same call works on the other side, moving
    // from_budget_state from New to Cleared.
    EXPECT_EQ(apply(HVFinanceData::ClearAction, both, m_food->id()), 0);
    EXPECT_EQ(open->from_budget_state(), HVDTransaction::Cleared);
}

// One locked side withdraws the offer, even next to a cleared one. Applied to that mixed pair, the
// action still succeeds: the cleared side returns to New and the locked one stays Locked.
TEST_F(FinViewActions, UnclearLeavesALockedSideAlone) {
    HVDTransaction* locked = spend(10);
    locked->set_state(m_cheque->id(), HVDTransaction::Locked, false);
    HVDTransaction* cleared = spend(20);
    cleared->set_state(m_cheque->id(), HVDTransaction::Cleared, false);
    EXPECT_TRUE(applies(HVFinanceData::UnclearAction, selection({cleared}), m_cheque->id()));
    EXPECT_FALSE(applies(HVFinanceData::UnclearAction, selection({locked}), m_cheque->id()));
    EXPECT_FALSE(applies(HVFinanceData::UnclearAction, selection({cleared, locked}), m_cheque->id()));
    EXPECT_EQ(apply(HVFinanceData::UnclearAction, selection({cleared, locked}), m_cheque->id()), 0);
    EXPECT_EQ(cleared->from_state(), HVDTransaction::New);
    EXPECT_EQ(locked->from_state(), HVDTransaction::Locked);
}

// The three rules share one set of transactions, so the order of steps matters: the paid checks
// come last because they alter flags on transactions used above.
TEST_F(FinViewActions, DeleteEstimateAndPaidRules) {
    HVDTransaction* plain = spend(10);
    HVDTransaction* estimate = spend(20);
    estimate->set_estimate(true);
    HVDTransaction* cleared = spend(30);
    cleared->set_state(m_cheque->id(), HVDTransaction::Cleared, false);
    const int owner = m_cheque->id();
    EXPECT_TRUE(applies(HVFinanceData::DeleteAction, selection({plain, estimate}), owner));
    EXPECT_FALSE(applies(HVFinanceData::DeleteAction, selection({plain, cleared}), owner));
    EXPECT_TRUE(applies(HVFinanceData::NotEstimateAction, selection({estimate}), owner));
    // A single transaction that is not an estimate withdraws the offer, yet the next call still
    // turns the real estimate into a New side.
    EXPECT_FALSE(applies(HVFinanceData::NotEstimateAction, selection({estimate, plain}), owner));
    EXPECT_EQ(apply(HVFinanceData::NotEstimateAction, selection({estimate, plain}), owner), 0);
    EXPECT_EQ(estimate->state_for(owner), HVDTransaction::New);
    // Both are made unpaid first, so that the refusal of the pair below comes from the cleared
    // side and not from a paid flag.
    plain->set_paid(false);
    cleared->set_paid(false);
    EXPECT_TRUE(applies(HVFinanceData::PaidAction, selection({plain}), owner));
    EXPECT_FALSE(applies(HVFinanceData::PaidAction, selection({plain, cleared}), owner)) << "a cleared side";
    EXPECT_EQ(apply(HVFinanceData::PaidAction, selection({plain}), owner), 0);
    EXPECT_TRUE(plain->is_paid());
    EXPECT_FALSE(applies(HVFinanceData::PaidAction, selection({plain}), owner)) << "already paid";
}

TEST_F(FinViewActions, IdsThatNameNoTransactionArePassedOver) {
    HVDTransaction* open = spend(10);
    HVIdList ids = selection({open});
    // A real record of another class, followed by a number that matches no record. Neither may
    // block the offer nor make the action fail for the transaction beside them.
    ids.add_unique_id(m_food->id(), -1, -1);
    ids.add_unique_id(9999, -1, -1);
    EXPECT_TRUE(applies(HVFinanceData::ClearAction, ids, m_cheque->id()));
    EXPECT_EQ(apply(HVFinanceData::ClearAction, ids, m_cheque->id()), 0);
    EXPECT_EQ(open->from_state(), HVDTransaction::Cleared);
}

TEST_F(FinViewActions, RouteTexts) {
    const HVDAccount* savings = account("Savings");
    const HVDBudget* wages = budget("Wages");
    const HVDBudget* fun = budget("Fun");
    // Made without sides and given them by hand, because the text for two accounts, or for two
    // budgets, needs both ends of the same kind.
    HVDTransaction* transfer = transaction(test_now(), 10, 'A');
    transfer->set_from_account(m_cheque->id());
    transfer->set_to_account(savings->id());
    HVDTransaction* budgets = transaction(test_now(), 10, 'B');
    budgets->set_from_budget(m_food->id());
    budgets->set_to_budget(fun->id());
    // Two ends of one kind are joined by "to". An account with a budget gives "From" or "To" by
    // the direction of the money, then account, slash, budget; without a budget the slash stays,
    // as in "From Cheque/".
    const struct {
        const HVDTransaction* transaction;
        const char* route;
    } cases[] = {
        {transfer, "Cheque to Savings"},
        {income(test_now(), 10, m_cheque->id(), wages->id()), "To Cheque/Wages"},
        {spend(10), "From Cheque/Food"},
        {budgets, "Food to Fun"},
        {expense(test_now(), 10, m_cheque->id(), -1), "From Cheque/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HVFinanceData::transaction_route_text(&m_vezaz, c.transaction), c.route);
}

TEST_F(FinViewActions, SideLabels) {
    // State 0 adds nothing to the name, while a state without a name, such as 7, still adds its
    // brackets, left empty. An id that names no record gives an empty label whatever the state.
    const struct {
        int id;
        int state;
        const char* label;
    } cases[] = {
        {m_cheque->id(), 10, "Cheque (Cleared)"}, {m_cheque->id(), 0, "Cheque"}, {m_cheque->id(), 7, "Cheque ()"},
        {m_food->id(), 20, "Food (Locked)"},      {m_food->id(), 5, "Food (Planned)"}, {9999, 10, ""},
        {-1, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HVFinanceData::side_label(&m_vezaz, c.id, c.state), c.label) << c.id << " " << c.state;
}

}  // namespace
