// A finance query that outlives a read of the data (undo reads it again and
// frees the records) answers from the records of the new read.
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibVezaz/tests/finmgrtestsupport.h"
#include "LibVezaz/vezaz/finance/hvfinancequery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using finmgrtest::test_now;
using finmgrtest::utc;

class FinQueryReread : public savetest::DatabaseSaveTest {
protected:
    FinQueryReread() : m_symbol(HVLocale::instance()->currency()) { HVLocale::instance()->set_currency("$"); }
    ~FinQueryReread() override { HVLocale::instance()->set_currency(m_symbol); }
    HVVezaz& vezaz() { return static_cast<HVVezaz&>(*m_database); }
    HVFinanceMgr& mgr() { return *vezaz().finance_mgr(); }

    std::string account_total(HVFinanceQuery& query, int accountId) {
        std::string value;
        EXPECT_EQ(query.evaluate(&vezaz(), {mgr().find_account(accountId)}, HVQueryField("T", "c", "AccountTotal", ""),
                                 value),
                  0);
        return value;
    }

    // A saved vezaz, opened again, with an account and one expense of each
    // amount, a day apart; answers the account's id.
    int saved_and_opened(const std::vector<double>& amounts, std::vector<int>& ids) {
        m_database.reset(new finmgrtest::FinMgrVezaz);
        EXPECT_EQ(vezaz().create(m_file, false), 0);
        HVDAccount* cheque = nullptr;
        EXPECT_EQ(mgr().create_account(cheque), 0);
        const int accountId = cheque->id();
        for (size_t i = 0; i < amounts.size(); ++i) {
            HVDTransaction* t = nullptr;
            EXPECT_EQ(mgr().create_transaction(t, 'E'), 0);
            t->set_time(HVDateSlot::from_date(utc(2026, 12, 1 + static_cast<int>(i))));
            t->set_amount(amounts[i]);
            t->set_from_account(accountId);
            ids.push_back(t->id());
        }
        EXPECT_EQ(vezaz().save(true, false, false), 0);
        m_database.reset(new finmgrtest::FinMgrVezaz);
        EXPECT_EQ(vezaz().open(m_file, false, std::string(), false, false, true), 0);
        return accountId;
    }

    caltest::CalClock m_clock{test_now()};
    std::string m_symbol;
};

TEST_F(FinQueryReread, AnUndoneDeleteIsCountedAgain) {
    ASSERT_EQ("", hvtest::thrown_message([&] {
        std::vector<int> ids;
        const int accountId = saved_and_opened({10, 20, 30}, ids);
        HVFinanceQuery query;
        EXPECT_EQ(account_total(query, accountId), "$-60.00");
        ASSERT_EQ(vezaz().delete_object(ids[1], "Delete Transaction"), 0);
        EXPECT_EQ(account_total(query, accountId), "$-40.00");
        ASSERT_EQ(vezaz().session()->undo(), 0);
        EXPECT_EQ(account_total(query, accountId), "$-60.00");
    }));
}

// A reload keeps the change counters: only the read itself tells of the new records.
TEST_F(FinQueryReread, AReloadOfUnchangedDataIsFollowed) {
    ASSERT_EQ("", hvtest::thrown_message([&] {
        std::vector<int> ids;
        const int accountId = saved_and_opened({10}, ids);
        HVFinanceQuery query;
        EXPECT_EQ(account_total(query, accountId), "$-10.00");
        ASSERT_EQ(vezaz().session()->reload(), 0);
        EXPECT_EQ(account_total(query, accountId), "$-10.00");
    }));
}

}  // namespace
