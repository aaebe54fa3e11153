// The finance pass on a file without a finance record: its figures stay those
// of nothing summed through edits of another domain, a new day and another
// breakdown, and the first records added afterwards are taken in by the next
// pass as a whole rebuild takes them in.
#include "LibVezaz/tests/finmgrtestsupport.h"
#include "LibVezaz/vezaz/finance/hvdtransactionset.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using finmgrtest::utc;

const int kMonthlyInterval = 13;

class FinUpdateIdle : public finmgrtest::FinMgrTest {
protected:
    // A prayer made and prayed: an edit that no finance figure reads.
    void pray() {
        HVPrayerMgr& prayers = *m_vezaz.prayer_mgr();
        if (prayers.type_count() == 0) {
            HVDPrayerType* type = nullptr;
            ASSERT_EQ(prayers.new_prayer_type(type), 0);
        }
        HVDPrayer* prayer = nullptr;
        ASSERT_EQ(prayers.new_prayer(prayer, prayers.type_at(0)->id()), 0);
        prayer->mark_prayed(10);
    }

    // The figures of every set, as the last pass left them.
    std::string figures() {
        std::string text;
        const auto add = [&text](const HVDTransactionSet& set) {
            text += std::to_string(set.owner_id()) + ": " + std::to_string(set.transactions().size()) + " " +
                    std::to_string(set.balance()) + " " + std::to_string(set.upcoming()) + " " +
                    std::to_string(set.cleared()) + " " + std::to_string(set.breakdown()) + "\n";
        };
        for (int i = 0; i < data().m_accountContainer.size(); ++i) add(*data().m_accountContainer.at(i));
        for (int i = 0; i < data().m_budgetContainer.size(); ++i) add(*data().m_budgetContainer.at(i));
        add(mgr());
        return text;
    }

    // What the pass left is what a whole rebuild leaves.
    void expect_as_rebuilt(const std::string& label) {
        const std::string passed = figures();
        ASSERT_EQ(mgr().rebuild_balances(), 0);
        ASSERT_EQ(mgr().daily_update(1), 0);
        EXPECT_EQ(passed, figures()) << label;
    }

    void expect_nothing_summed(const std::string& label) {
        const HVDTransactionSet& all = mgr();
        EXPECT_EQ(all.transactions().size(), 0) << label;
        EXPECT_EQ(all.balance(), 0) << label;
        EXPECT_EQ(all.upcoming(), 0) << label;
        EXPECT_EQ(all.cleared(), 0) << label;
        EXPECT_EQ(all.breakdown(), 0) << label;
    }
};

TEST_F(FinUpdateIdle, PassesWithoutFinanceRecordsSumNothingAndTheFirstRecordsAreTakenIn) {
    ASSERT_EQ(mgr().daily_update(2), 0);
    expect_nothing_summed("first pass");
    for (int reason : {1, 2, 0}) {
        pray();
        ASSERT_EQ(mgr().daily_update(reason), 0);
        expect_nothing_summed("after a prayer, reason " + std::to_string(reason));
    }
    m_clock.set(utc(2026, 12, 16, 9));
    data().m_budgetBreakdown = "Monthly by month";
    ASSERT_EQ(mgr().daily_update(2), 0);
    expect_nothing_summed("the next day, another breakdown");

    // The first finance records after those passes, taken in by the next one.
    HVDAccount* cheque = account("Cheque");
    HVDBudget* food = budget("Food", kMonthlyInterval, utc(2026, 12, 1), -300);
    expense(utc(2026, 12, 3), 40.5, cheque->id(), food->id());
    income(utc(2026, 12, 10), 300, cheque->id(), food->id());
    expense(utc(2027, 1, 4), 12, cheque->id(), food->id());
    ASSERT_EQ(mgr().daily_update(1), 0);
    expect_as_rebuilt("the first records");
    const HVDTransactionSet& all = mgr();
    EXPECT_EQ(all.transactions().size(), 3);
    EXPECT_NE(all.balance(), 0);

    // An account alone, without a transaction, is passed over as before.
    const int before = mgr().transactions().size();
    account("Savings");
    pray();
    ASSERT_EQ(mgr().daily_update(1), 0);
    expect_as_rebuilt("after an account");
    EXPECT_EQ(mgr().transactions().size(), before);
}

// A pass after a reset (the sets emptied, as a load or a resolve leaves them)
// sums again, with or without records.
TEST_F(FinUpdateIdle, APassAfterTheSetsWereEmptiedSumsAgain) {
    ASSERT_EQ(mgr().daily_update(2), 0);
    ASSERT_EQ(mgr().rebuild_balances(), 0);
    EXPECT_FALSE(mgr().as_updated(-1));
    ASSERT_EQ(mgr().daily_update(1), 0);
    EXPECT_TRUE(mgr().as_updated(-1));
    expect_nothing_summed("after the reset");
}

}  // namespace
