// The transaction editor's offers: organisations and descriptions ranked by
// how often and how lately they were used before now, and the completion of a
// new transaction from the latest similar one.
#include "LibVezaz/tests/finmgrtestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using finmgrtest::test_now;
using finmgrtest::utc;
using Texts = std::vector<std::string>;

class FinRecentOffers : public finmgrtest::FinMgrTest {
protected:
    // Leaves amount and type the same for all uses, so tests that rank offers differ only in time,
    // organisation and description.
    HVDTransaction* used(const HVDate& when, const std::string& organisation, const std::string& description = "Buy") {
        HVDTransaction* t = transaction(when, 10, 'E', description);
        t->set_organisation(organisation);
        return t;
    }
    Texts organisations(const std::string& description, std::string* best = nullptr) {
        // The list starts with a stale entry, so an expected list without it also proves that the
        // call empties the caller's vector before filling it.
        Texts out = {"stale"};
        mgr().recent_organisations(out, best, description);
        return out;
    }
    Texts descriptions(const std::string& filter) {
        Texts out = {"stale"};
        mgr().recent_descriptions(out, filter);
        return out;
    }
};

TEST_F(FinRecentOffers, TodayOutranksTwoDaysAgo) {
    used(utc(2022, 1, 1), "Founder");
    used(utc(2026, 12, 13, 10), "Butcher");
    used(utc(2026, 12, 15, 8), "Baker");
    // All three uses have the description "Buy", so asking for "Other" matches none and the
    // general ranking shows alone. Founder, though years old, is still offered last.
    EXPECT_EQ(organisations("Other"), (Texts{"Baker", "Butcher", "Founder"}));
}

TEST_F(FinRecentOffers, FrequentOldUsesOutrankOneLastWeek) {
    // Uses add up: five from March 2022 together outweigh a single one from a week ago, so age
    // lowers a use's weight without wiping it out.
    for (int day = 1; day <= 5; ++day) used(utc(2022, 3, day), "Grocer");
    used(utc(2026, 12, 8, 10), "Florist");
    EXPECT_EQ(organisations("Other"), (Texts{"Grocer", "Florist"}));
}

TEST_F(FinRecentOffers, OnlyUsesBeforeNowCount) {
    // Filled beforehand to show that the best offer is emptied, not left alone, when nothing
    // qualifies.
    std::string best = "stale";
    EXPECT_EQ(organisations("Buy", &best), Texts());
    EXPECT_EQ(best, "");
    // The bound is strict: a use at exactly the present moment does not count, nor does one later
    // the same day.
    used(test_now(), "Now");
    used(utc(2026, 12, 15, 18), "Tonight");
    EXPECT_EQ(organisations("Buy", &best), Texts());
    EXPECT_EQ(descriptions(""), Texts());
    used(utc(2026, 12, 15, 9, 59, 59), "Before");
    EXPECT_EQ(organisations("Buy", &best), Texts{"Before"});
    EXPECT_EQ(best, "Before");
}

TEST_F(FinRecentOffers, OrganisationsOfTheDescriptionFirstThenAllOthers) {
    used(utc(2026, 12, 10), "A", "Bread");
    used(utc(2026, 12, 14), "A", "Cake");
    used(utc(2026, 12, 12), "B", "Cake");
    // Used with "Bread" later than A was, so C would lead the list if deleted transactions still
    // counted.
    HVDTransaction* gone = used(utc(2026, 12, 14), "C", "Bread");
    ASSERT_EQ(m_vezaz.delete_object(gone->id(), "Delete"), 0);
    std::string best;
    // The first A comes from the "Bread" use; A and B follow from the general ranking, where A's
    // use on the 14th beats B's on the 12th. A name may therefore stand twice, as the two parts
    // are not merged.
    EXPECT_EQ(organisations("Bread", &best), (Texts{"A", "A", "B"}));
    EXPECT_EQ(best, "A");
}

TEST_F(FinRecentOffers, DescriptionsFilteredIgnoringCase) {
    used(utc(2026, 12, 10), "X", "Bread");
    used(utc(2026, 12, 14), "X", "BREAD rolls");
    used(utc(2026, 12, 12), "X", "Cake");
    used(utc(2026, 12, 20), "X", "Bread later");
    // "rea" is found inside the word and in either case, while each offer keeps its own spelling.
    // "Bread later" matches too but lies on 20 December, after now.
    EXPECT_EQ(descriptions("rea"), (Texts{"BREAD rolls", "Bread"}));
    EXPECT_EQ(descriptions(""), (Texts{"BREAD rolls", "Cake", "Bread"}));
}

class FinAutofill : public FinRecentOffers {
protected:
    FinAutofill() : m_cheque(account("Cheque")), m_food(budget("Food")) {}

    HVDTransaction* rent(const HVDate& when, double amount, int accountId, int budgetId,
                         const std::string& description = "Rent") {
        HVDTransaction* t = expense(when, amount, accountId, budgetId);
        t->set_summary(description);
        t->set_organisation("Landlord");
        return t;
    }
    // A new expense to Landlord with only its description and time.
    HVDTransaction* new_rent(const std::string& description = "Rent") {
        // Amount 0 and -1 for account and budget mark the parts still to be filled in.
        return rent(test_now(), 0, -1, -1, description);
    }

    HVDAccount* m_cheque;
    HVDBudget* m_food;
};

TEST_F(FinAutofill, TakesTheLatestSimilarOnesAmountAndSides) {
    HVDAccount* other = account("Other");
    // The latest one is added between the two older ones, so neither the first nor the last added
    // gives the right answer; the choice has to go by date.
    rent(utc(2026, 11, 1), 450, other->id(), -1);
    rent(utc(2026, 12, 1), 500, m_cheque->id(), m_food->id());
    rent(utc(2026, 10, 1), 400, other->id(), -1);
    HVDTransaction* t = new_rent();
    ASSERT_EQ(mgr().autofill_from_similar(t), 0);
    EXPECT_EQ(t->amount(), 500);
    EXPECT_EQ(t->from_account(), m_cheque->id());
    EXPECT_EQ(t->from_budget(), m_food->id());
    EXPECT_EQ(t->to_account(), -1);
    EXPECT_EQ(t->to_budget(), -1);
}

TEST_F(FinAutofill, AClosedAccountIsNotTaken) {
    HVDAccount* closed = account("Closed");
    // Closing the account drops just that side: the amount and the budget are still taken from the
    // same transaction.
    closed->set_closed(true);
    rent(utc(2026, 12, 1), 500, closed->id(), m_food->id());
    HVDTransaction* t = new_rent();
    ASSERT_EQ(mgr().autofill_from_similar(t), 0);
    EXPECT_EQ(t->amount(), 500);
    EXPECT_EQ(t->from_account(), -1);
    EXPECT_EQ(t->from_budget(), m_food->id());
}

TEST_F(FinAutofill, ACompleteTransactionKeepsItsSidesUntilItsAmountIsZero) {
    HVDBudget* fun = budget("Fun");
    // This one has a target budget that the new transaction lacks, which makes any copying of
    // sides visible.
    rent(utc(2026, 12, 1), 500, m_cheque->id(), m_food->id())->set_to_budget(fun->id());
    HVDTransaction* t = rent(test_now(), 20, m_cheque->id(), m_food->id());
    ASSERT_EQ(mgr().autofill_from_similar(t), 0);
    EXPECT_EQ(t->amount(), 20);
    EXPECT_EQ(t->to_budget(), -1);
    // With its amount back at 0 the transaction no longer counts as complete, so the second call
    // replaces the amount and also fills the empty target budget.
    t->set_amount(0);
    ASSERT_EQ(mgr().autofill_from_similar(t), 0);
    EXPECT_EQ(t->amount(), 500);
    EXPECT_EQ(t->to_budget(), fun->id());
}

TEST_F(FinAutofill, WithoutTheDescriptionOnlyTheSidesAreTaken) {
    rent(utc(2026, 12, 1), 500, m_cheque->id(), m_food->id());
    // No earlier transaction is called "Deposit", so the match rests on the organisation. This one
    // is the latest even though it lies after now, and its missing budget tells it apart from the
    // one of 1 December.
    rent(utc(2026, 12, 20), 90, m_cheque->id(), -1, "Repairs");
    HVDTransaction* t = new_rent("Deposit");
    ASSERT_EQ(mgr().autofill_from_similar(t), 0);
    EXPECT_EQ(t->amount(), 0);
    EXPECT_EQ(t->from_account(), m_cheque->id());
    EXPECT_EQ(t->from_budget(), -1) << "the latest, a future one, has none";
}

TEST_F(FinAutofill, NothingSimilarChangesNothing) {
    // Description and organisation match, but the type is 'I' and not that of an expense, so it is
    // not similar. The deleted rent below would match in all respects and must be passed over too.
    HVDTransaction* income = transaction(utc(2026, 12, 1), 500, 'I', "Rent");
    income->set_organisation("Landlord");
    income->set_to_account(m_cheque->id());
    HVDTransaction* gone = rent(utc(2026, 12, 2), 500, m_cheque->id(), m_food->id());
    ASSERT_EQ(m_vezaz.delete_object(gone->id(), "Delete"), 0);
    HVDTransaction* t = new_rent();
    ASSERT_EQ(mgr().autofill_from_similar(t), 0);
    EXPECT_EQ(t->amount(), 0);
    EXPECT_EQ(t->from_account(), -1);
    EXPECT_EQ(t->to_account(), -1);
    // A null transaction is accepted and answered with 0, like a search that finds nothing.
    EXPECT_EQ(mgr().autofill_from_similar(nullptr), 0);
}

}  // namespace
