// The finance query's cells: account, budget and totals rows by value name
// over the query's date range, its errors, and a list of transactions that
// follows the vezaz.
#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibVezaz/tests/finmgrtestsupport.h"
#include "LibVezaz/vezaz/finance/hvfinancequery.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using finmgrtest::test_now;
using finmgrtest::utc;

// Checks the text that the finance query gives for a single cell. The row is an account, a budget
// or the vezaz itself, which stands for the totals row, and the value name in the field chooses
// what is worked out over the field's range. cell() returns the text and leaves the status of the
// call in m_status, to be read before the next cell. One query serves a whole test, so it must
// also keep up with transactions that are added or deleted between two cells.
class FinQueryValues : public finmgrtest::FinMgrTest {
protected:
    // The cell of the value name on the row of the record, over the period
    // (none: the query's range is unset).
    std::string cell(HVDBObject* row, const std::string& name, const HVDateSlot* period = nullptr) {
        const HVQueryField field = period != nullptr ? HVQueryField("T", "c", name, "", *period)
                                                     : HVQueryField("T", "c", name, "");
        std::string value;
        m_status = m_query.evaluate(&m_vezaz, {row}, field, value);
        return value;
    }
    static std::string message() {
        // Without a recorded error there is no detail, and the message is then empty.
        const HVErrDetails* detail = HVError::instance()->current_detail();
        return detail == nullptr ? std::string() : detail->message(0);
    }
    // The end is the last second of the month, so transactions on 31 December are within it.
    static HVDateSlot december() { return HVDateSlot::from_range(utc(2026, 12, 1), utc(2026, 12, 31, 23, 59, 59), false); }

    HVFinanceQuery m_query;
    int m_status = 0;
};

TEST_F(FinQueryValues, AccountTotalIncomeAndExpense) {
    // Income and expense are not the sums of what came in and went out. Both come from the net
    // total: 100 in and 30 out give an income of 70 and no expense, while 30 in and 100 out give
    // an expense of 70, written without its minus sign, and no income.
    const struct {
        double in, out;
        const char *total, *income, *expense;
    } cases[] = {{100, 30, "$70.00", "$70.00", "$0.00"}, {30, 100, "$-70.00", "$0.00", "$70.00"}};
    const HVDateSlot period = december();
    for (const auto& c : cases) {
        // The accounts of both cases share a name, yet their figures stay apart because the row is
        // the record itself.
        HVDAccount* cheque = account("Cheque");
        income(utc(2026, 12, 2), c.in, cheque->id(), -1);
        expense(utc(2026, 12, 3), c.out, cheque->id(), -1);
        EXPECT_EQ(cell(cheque, "AccountName", &period), "Cheque");
        EXPECT_EQ(cell(cheque, "AccountTotal", &period), c.total);
        EXPECT_EQ(cell(cheque, "AccountIncome", &period), c.income);
        EXPECT_EQ(cell(cheque, "AccountExpense", &period), c.expense);
        EXPECT_EQ(m_status, 0);
    }
}

TEST_F(FinQueryValues, OnlyTransactionsInTheRangeCountItsEndsIncluded) {
    HVDAccount* cheque = account("Cheque");
    // The two incomes outside the range are 100 and 200, so counting either by mistake would be
    // plain to see. Inside it are 1 + 2 + 4 = 7, and without a range the total is 307.
    income(utc(2026, 11, 30, 23, 59, 59), 100, cheque->id(), -1);
    income(utc(2026, 12, 1), 1, cheque->id(), -1);
    income(utc(2026, 12, 5, 12), 2, cheque->id(), -1);
    income(utc(2026, 12, 10), 4, cheque->id(), -1);
    income(utc(2026, 12, 10, 0, 0, 1), 200, cheque->id(), -1);
    // The range ends at 00:00:00 on the 10th, not at the end of that day. The income at that
    // second counts and the one a second later does not.
    const HVDateSlot period = HVDateSlot::from_range(utc(2026, 12, 1), utc(2026, 12, 10), false);
    EXPECT_EQ(cell(cheque, "AccountTotal", &period), "$7.00");
    EXPECT_EQ(cell(cheque, "AccountTotal"), "$307.00") << "no range: every transaction";
}

TEST_F(FinQueryValues, SixtyTransactionsAtTheRangeStartAllCount) {
    HVDAccount* cheque = account("Cheque");
    const HVDateSlot period = december();
    // All sixty have exactly the start time of the range, so the query must begin at the first of
    // these equal times and not somewhere among them.
    for (int i = 0; i < 60; ++i) income(utc(2026, 12, 1), 1, cheque->id(), -1);
    EXPECT_EQ(cell(cheque, "AccountTotal", &period), "$60.00");
    // These are made later but dated in November, on days 1 to 28 in turn, so they come before the
    // sixty in time. Each is worth 1000, so even one counted by mistake would show in the total of
    // 60.
    for (int i = 0; i < 120; ++i) income(utc(2026, 11, 1 + i % 28), 1000, cheque->id(), -1);
    EXPECT_EQ(cell(cheque, "AccountTotal", &period), "$60.00") << "behind blocks of earlier ones";
}

TEST_F(FinQueryValues, BudgetRows) {
    HVDAccount* cheque = account("Cheque");
    HVDBudget* food = budget("Food");
    HVDBudget* wages = budget("Wages");
    expense(utc(2026, 12, 2), 30, cheque->id(), food->id());
    income(utc(2026, 12, 3), 10, cheque->id(), food->id());
    income(utc(2026, 12, 4), 100, cheque->id(), wages->id());
    const HVDateSlot period = december();
    // Food has 30 out and 10 in, a net of -20, so its expense is 20 and its income zero. Wages has
    // only income, so the reverse holds.
    const struct {
        HVDBudget* budget;
        const char *name, *total, *expense, *income;
    } cases[] = {{food, "Food", "$-20.00", "$20.00", "$0.00"}, {wages, "Wages", "$100.00", "$0.00", "$100.00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(cell(c.budget, "BudgetName", &period), c.name);
        EXPECT_EQ(cell(c.budget, "BudgetTotal", &period), c.total);
        EXPECT_EQ(cell(c.budget, "BudgetExpense", &period), c.expense);
        EXPECT_EQ(cell(c.budget, "BudgetIncome", &period), c.income);
    }
}

TEST_F(FinQueryValues, TotalsRowCountsOnlySidesNamingAccountAndBudget) {
    HVDAccount* cheque = account("Cheque");
    HVDAccount* savings = account("Savings");
    income(utc(2026, 12, 2), 100, cheque->id(), budget("Wages")->id());
    expense(utc(2026, 12, 3), 30, cheque->id(), budget("Food")->id());
    // The transfer names two accounts but no budget, so the totals row leaves it out: 100 - 30 =
    // 70.
    HVDTransaction* transfer = transaction(utc(2026, 12, 4), 45, 'A');
    transfer->set_from_account(cheque->id());
    transfer->set_to_account(savings->id());
    const HVDateSlot period = december();
    for (const char* name : {"AccountName", "BudgetName"}) EXPECT_EQ(cell(&m_vezaz, name, &period), "TOTAL");
    for (const char* name : {"AccountTotal", "BudgetTotal"}) EXPECT_EQ(cell(&m_vezaz, name, &period), "$70.00");
    // An account's own row does count the transfer, since there the side need only name the
    // account.
    EXPECT_EQ(cell(savings, "AccountTotal", &period), "$45.00");
}

TEST_F(FinQueryValues, ValueNamesTheRowDoesNotKnowAreUserErrors) {
    HVDAccount* cheque = account("Cheque");
    HVDBudget* food = budget("Food");
    // A name that is right for one kind of row is still unknown to another. The totals row knows
    // the names and totals used above, but not AccountExpense.
    const struct {
        HVDBObject* row;
        const char* name;
    } cases[] = {{food, "AccountName"}, {cheque, "BudgetTotal"}, {cheque, "Colour"}, {&m_vezaz, "AccountExpense"}};
    for (const auto& c : cases) {
        // Older errors are cleared so that the message read below belongs to this case.
        HVError::instance()->clear_details();
        cell(c.row, c.name);
        EXPECT_TRUE(is_error(m_status)) << c.name;
        EXPECT_EQ(message(), std::string("Unknown value ") + c.name);
    }
}

TEST_F(FinQueryValues, ADatabaseThatIsNoVezazIsRefused) {
    HVDatabase plain("Test");
    std::string value;
    // The list of rows is empty, so the refusal has to come from the check of the database and not
    // from a row.
    EXPECT_EQ(hvtest::thrown_message([&] { m_query.evaluate(&plain, {}, HVQueryField("T", "c", "AccountTotal", ""), value); }),
              "Could not cast to a HVVezaz.");
    EXPECT_EQ(value, "");
}

TEST_F(FinQueryValues, TransactionsAddedOrDeletedLaterAreSeenByTheNextCell) {
    HVDAccount* cheque = account("Cheque");
    income(utc(2026, 12, 2), 100, cheque->id(), -1);
    EXPECT_EQ(cell(cheque, "AccountTotal"), "$100.00");
    // The query has already answered for this account, so a result kept from the first cell would
    // still say $100.00.
    HVDTransaction* later = income(utc(2026, 12, 3), 5, cheque->id(), -1);
    EXPECT_EQ(cell(cheque, "AccountTotal"), "$105.00");
    ASSERT_EQ(m_vezaz.delete_object(later->id(), "Delete"), 0);
    EXPECT_EQ(cell(cheque, "AccountTotal"), "$100.00");
}

TEST_F(FinQueryValues, StoredAsAQueryUnderItsOwnClassName) {
    m_query.set_name("Totals");
    m_query.set_text("Field: Title=Account, Value=AccountName, From=c;\n");
    const std::string text = fintest::written(m_query);
    EXPECT_EQ(text.substr(0, text.find('\n')), "{HVFinanceQuery");
    // The name belongs to the base class and is written under that class's name, although the
    // record itself opens with HVFinanceQuery.
    EXPECT_NE(text.find("!HVQuery+name!Totals\n"), std::string::npos);
    const std::unique_ptr<HVFinanceQuery> read = fintest::read_as<HVFinanceQuery>(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name(), "Totals");
    EXPECT_EQ(read->text(), m_query.text());
    // Writing the copy must give the same text again, which covers whatever else is stored besides
    // the name and the query text.
    EXPECT_EQ(fintest::written(*read), text);
    // The read runs inside thrown_message so that an error thrown by it does not end the test.
    hvtest::thrown_message([] {
        EXPECT_EQ(fintest::read_as<HVFinanceQuery>("{FinanceQuery\n}\n"), nullptr) << "the dump heading is no class name";
    });
}

TEST_F(FinQueryValues, MadeFromAQueryOfAnotherClassFails) {
    HVQuery plain;
    HVObject* made = nullptr;
    // The source must itself be a finance query: a plain HVQuery, its base class, is refused and
    // made stays null.
    EXPECT_EQ(hvtest::thrown_message([&] { HVFinanceQuery::create(&made, &plain); }),
              "Dynamic cast to HVFinanceQuery failed.");
    EXPECT_EQ(made, nullptr);
    ASSERT_EQ(HVFinanceQuery::create(&made, &m_query), 0);
    // The caller owns what create makes, so it is handed to a smart pointer at once.
    std::unique_ptr<HVObject> copy(made);
    EXPECT_NE(dynamic_cast<HVFinanceQuery*>(copy.get()), nullptr);
}

}  // namespace
