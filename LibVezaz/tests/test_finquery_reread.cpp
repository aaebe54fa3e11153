// A finance query that outlives a read of the data (undo reads it again and
// frees the records) answers from the records of the new read.
#include "LibDatabase/db/hvqueryfield.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibVezaz/tests/finmgrtestsupport.h"
#include "LibVezaz/vezaz/finance/hvfinancequery.h"

#include <gtest/gtest.h>

#include <string>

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

    caltest::CalClock m_clock{test_now()};
    std::string m_symbol;
};

TEST_F(FinQueryReread, AnUndoneDeleteIsCountedAgain) {
    ASSERT_EQ("", hvtest::thrown_message([&] {
        m_database.reset(new finmgrtest::FinMgrVezaz);
        ASSERT_EQ(vezaz().create(m_file, false), 0);
        HVDAccount* cheque = nullptr;
        ASSERT_EQ(mgr().create_account(cheque), 0);
        const int accountId = cheque->id();
        std::vector<int> ids;
        for (int day = 1; day <= 3; ++day) {
            HVDTransaction* t = nullptr;
            ASSERT_EQ(mgr().create_transaction(t, 'E'), 0);
            t->set_time(HVDateSlot::from_date(utc(2026, 12, day)));
            t->set_amount(10.0 * day);
            t->set_from_account(accountId);
            ids.push_back(t->id());
        }
        ASSERT_EQ(vezaz().save(true, false, false), 0);
        m_database.reset(new finmgrtest::FinMgrVezaz);
        ASSERT_EQ(vezaz().open(m_file, false, std::string(), false, false, true), 0);
        HVFinanceQuery query;
        EXPECT_EQ(account_total(query, accountId), "$-60.00");
        ASSERT_EQ(vezaz().delete_object(ids[1], "Delete Transaction"), 0);
        EXPECT_EQ(account_total(query, accountId), "$-40.00");
        ASSERT_EQ(vezaz().undo(), 0);
        EXPECT_EQ(account_total(query, accountId), "$-60.00");
    }));
}

TEST_F(FinQueryReread, AReloadOfUnchangedDataIsFollowed) {
    ASSERT_EQ("", hvtest::thrown_message([&] {
        m_database.reset(new finmgrtest::FinMgrVezaz);
        ASSERT_EQ(vezaz().create(m_file, false), 0);
        HVDAccount* cheque = nullptr;
        ASSERT_EQ(mgr().create_account(cheque), 0);
        const int accountId = cheque->id();
        HVDTransaction* t = nullptr;
        ASSERT_EQ(mgr().create_transaction(t, 'E'), 0);
        t->set_time(HVDateSlot::from_date(utc(2026, 12, 1)));
        t->set_amount(10);
        t->set_from_account(accountId);
        ASSERT_EQ(vezaz().save(true, false, false), 0);
        m_database.reset(new finmgrtest::FinMgrVezaz);
        ASSERT_EQ(vezaz().open(m_file, false, std::string(), false, false, true), 0);
        HVFinanceQuery query;
        EXPECT_EQ(account_total(query, accountId), "$-10.00");
        ASSERT_EQ(vezaz().reload(), 0);
        EXPECT_EQ(account_total(query, accountId), "$-10.00");
    }));
}

}  // namespace
