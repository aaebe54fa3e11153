// Accounts and budgets: stored forms of every format, setters and their
// stamping rules, limit tests and the packed budget interval.
#include "LibCore/textstr/hvid.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibVezaz/tests/financetestsupport.h"
#include "LibVezaz/tests/scheduletestsupport.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvfinancefields.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using fintest::is_marked;
using fintest::read_as;
using fintest::test_now;
using fintest::utc;
using fintest::written;

using FinOwners = fintest::FinanceTest;

// An account whose totals are those of one transaction before today's end
// (balance) and one after it (upcoming).
class TotalledAccount {
public:
    // Both transactions have to be in the account before update works out the totals. The end of
    // today separates them: 1 December goes into the balance, 20 December into what is still to
    // come.
    TotalledAccount(double balance, double upcoming) {
        add(utc(2026, 12, 1), balance);
        add(utc(2026, 12, 20), upcoming);
        m_account.update(3, test_now().end_of_day(), HVDateSlot::s_invalid);
    }
    HVDAccount& account() { return m_account; }

private:
    void add(const HVDate& when, double amount) {
        HVDTransaction* t = fintest::transaction_at(when, amount, 'I');
        // The same 3 is given to update as the account's id; with another number the amounts would
        // not count towards this account.
        t->set_to_account(3);
        // The vector owns the transaction and the account merely points to it, so nothing is
        // deleted twice.
        m_owned.emplace_back(t);
        m_account.add(t);
    }
    // Declared before m_account on purpose of order: members are destroyed in reverse, so the
    // account goes first and does not outlive the transactions it points to.
    std::vector<std::unique_ptr<HVDTransaction>> m_owned;
    HVDAccount m_account;
};

TEST_F(FinOwners, DefaultRecordsRoundTrip) {
    const HVDAccount account;
    const std::unique_ptr<HVDAccount> readAccount = read_as<HVDAccount>(written(account));
    ASSERT_NE(readAccount, nullptr);
    EXPECT_EQ(readAccount->name(), "");
    EXPECT_FALSE(readAccount->is_closed());
    EXPECT_EQ(readAccount->limit(), 0);
    EXPECT_EQ(readAccount->warning(), 0);
    EXPECT_TRUE(readAccount->order());
    EXPECT_EQ(readAccount->lock_range(), "");
    EXPECT_EQ(readAccount->future_range(), "");
    // Equal texts show that reading and writing agree with each other; the fixture below also ties
    // them to the stored format, which a matching error on both sides would otherwise slip past.
    EXPECT_EQ(written(*readAccount), written(account));
    EXPECT_EQ(written(account), hvtest::fixture_text("finance/account_default_v15.txt"));

    const HVDBudget budget;
    const std::unique_ptr<HVDBudget> readBudget = read_as<HVDBudget>(written(budget));
    ASSERT_NE(readBudget, nullptr);
    EXPECT_EQ(readBudget->interval(), 0);
    // A budget without a start holds the end of time, not an invalid or zero date.
    EXPECT_TRUE(readBudget->start().is_end_of_time());
    EXPECT_TRUE(readBudget->order());
    EXPECT_EQ(readBudget->state(), 0);
    EXPECT_EQ(written(*readBudget), written(budget));
    EXPECT_EQ(written(budget), hvtest::fixture_text("finance/budget_default_v15.txt"));
}

TEST_F(FinOwners, FullRecordsReadBackAndAreWrittenAgainByteForByte) {
    const std::string accountText = hvtest::fixture_text("finance/account_full_v15.txt");
    // The values checked for the account all differ from the defaults, so a field skipped on
    // reading would show up here, which the default round trip cannot reveal.
    const std::unique_ptr<HVDAccount> account = read_as<HVDAccount>(accountText);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->name(), "Bank");
    EXPECT_TRUE(account->is_closed());
    EXPECT_EQ(account->limit(), -250.5);
    EXPECT_EQ(account->warning(), 0.1);
    EXPECT_FALSE(account->order());
    // The ranges are kept as the text entered and are not turned into dates on reading, so they
    // are written again unchanged.
    EXPECT_EQ(account->lock_range(), "+-1 Month");
    EXPECT_EQ(account->future_range(), "@NoFuture");
    EXPECT_EQ(written(*account), accountText);

    const std::string budgetText = hvtest::fixture_text("finance/budget_full_v15.txt");
    const std::unique_ptr<HVDBudget> budget = read_as<HVDBudget>(budgetText);
    ASSERT_NE(budget, nullptr);
    EXPECT_EQ(budget->name(), "Food");
    // 13 is one month: the last digit is the unit, 3 for months, and the tens are the count.
    EXPECT_EQ(budget->interval(), 13);
    EXPECT_EQ(budget->start(), utc(2026, 12, 1));
    EXPECT_EQ(budget->limit(), 400);
    EXPECT_EQ(budget->lock_range(), "1-Jan");
    EXPECT_EQ(written(*budget), budgetText);
}

TEST_F(FinOwners, ABlockWithOnlyANameKeepsTheDefaults) {
    // Either name opens an account entry, and keys that are absent leave the constructor's values,
    // notably the order flag, which is on by default. Writing uses the class name whichever name
    // was read.
    for (const char* name : {"Account", "HVDAccount"}) {
        const std::unique_ptr<HVDAccount> account = read_as<HVDAccount>(std::string("{") + name + "\n!Name!Cash\n}\n");
        ASSERT_NE(account, nullptr) << name;
        EXPECT_EQ(account->name(), "Cash");
        EXPECT_FALSE(account->is_closed());
        EXPECT_EQ(account->limit(), 0);
        EXPECT_EQ(account->warning(), 0);
        EXPECT_TRUE(account->order());
        EXPECT_EQ(hvtest::lines_of(written(*account))[0], "{HVDAccount");
    }
    for (const char* name : {"Budget", "HVDBudget"}) {
        const std::unique_ptr<HVDBudget> budget = read_as<HVDBudget>(std::string("{") + name + "\n!Name!Food\n}\n");
        ASSERT_NE(budget, nullptr) << name;
        EXPECT_EQ(budget->name(), "Food");
        EXPECT_TRUE(budget->start().is_end_of_time());
        EXPECT_EQ(hvtest::lines_of(written(*budget))[0], "{HVDBudget");
    }
}

TEST_F(FinOwners, OlderFilesMoveAccountsAndBudgetsToTheirTags) {
    // The change lies between formats 9 and 10: in a version 9 file the stored tags "A" and "B"
    // become "c" and "b", while from version 10 on the stored tag is kept even if it is the same
    // letter.
    const struct {
        int version;
        const char* accountTag;
        const char* budgetTag;
    } cases[] = {{9, "c", "b"}, {10, "A", "B"}, {15, "A", "B"}};
    for (const auto& c : cases) {
        const std::unique_ptr<HVDAccount> account = read_as<HVDAccount>("{Account\n!D+C!A\n}\n", c.version);
        const std::unique_ptr<HVDBudget> budget = read_as<HVDBudget>("{Budget\n!D+C!B\n}\n", c.version);
        ASSERT_NE(account, nullptr);
        ASSERT_NE(budget, nullptr);
        EXPECT_EQ(account->container_tag(), c.accountTag) << c.version;
        EXPECT_EQ(budget->container_tag(), c.budgetTag) << c.version;
    }
}

TEST_F(FinOwners, CreateFromAnotherClassIsRefused) {
    HVDAccount account;
    HVDBudget budget;
    // Starts as null and is checked at the end, as a refused source must not leave a half-made
    // object in the output.
    HVObject* made = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVDAccount::create(&made, &budget); }),
              "Dynamic cast to HVDAccount failed.");
    EXPECT_EQ(hvtest::thrown_message([&] { HVDBudget::create(&made, &account); }),
              "Dynamic cast to HVDBudget failed.");
    EXPECT_EQ(made, nullptr);
}

TEST_F(FinOwners, Thresholds) {
    // The tests for being below are strict, so a balance of 0 at a limit of 0 passes. In the first
    // case 100 is fine today, but 100 - 150 = -50 falls under 0 later. A closed account reports
    // nothing, even at -500. A NaN limit makes every comparison with it false, while the warning,
    // still 0, is reported at -500.
    const struct {
        const char* name;
        double balance, upcoming, limit;
        bool closed;
        bool belowLimit, belowWarning, willBeBelow;
    } cases[] = {
        {"heading below", 100, -150, 0, false, false, false, true},
        {"just below", -0.01, 0, 0, false, true, true, true},
        {"at the limit", 0, 0, 0, false, false, false, false},
        {"closed", -500, -500, 0, true, false, false, false},
        {"no limit", -500, -500, std::nan(""), false, false, true, false},
    };
    for (const auto& c : cases) {
        TotalledAccount totalled(c.balance, c.upcoming);
        HVDAccount& account = totalled.account();
        account.set_limit(c.limit);
        account.set_closed(c.closed);
        EXPECT_EQ(account.below_limit(), c.belowLimit) << c.name;
        EXPECT_EQ(account.below_warning(), c.belowWarning) << c.name;
        EXPECT_EQ(account.will_be_below(), c.willBeBelow) << c.name;
    }
}

TEST_F(FinOwners, AccountSettersStampAsTheirRulesSay) {
    // Each setter is given the value a new account already has. Name and closed stamp regardless;
    // the others compare first and stamp just on a difference.
    const struct {
        const char* name;
        std::function<void(HVDAccount&)> set;
        bool stampsUnchanged;
    } cases[] = {
        {"name", [](HVDAccount& a) { a.set_name(""); }, true},
        {"closed", [](HVDAccount& a) { a.set_closed(false); }, true},
        {"limit", [](HVDAccount& a) { a.set_limit(0); }, false},
        {"warning", [](HVDAccount& a) { a.set_warning(0); }, false},
        {"order", [](HVDAccount& a) { a.set_order(true); }, false},
        {"history", [](HVDAccount& a) { a.set_lock_range(""); }, false},
        {"future", [](HVDAccount& a) { a.set_future_range(""); }, false},
    };
    for (const auto& c : cases) {
        // A new account for each case, so a mark left by one setter cannot be taken for that of
        // the next.
        HVDAccount account;
        c.set(account);
        EXPECT_EQ(is_marked(account), c.stampsUnchanged) << c.name;
    }
    HVDAccount account;
    account.set_limit(std::nan(""));
    // Clears the mark from the first NaN, so that the check below sees the second call alone. NaN
    // is unequal to itself, so a setter that compares finds a difference even between two NaN
    // limits.
    account.modify_location().clear();
    account.set_limit(std::nan(""));
    EXPECT_TRUE(is_marked(account)) << "a NaN is always a change";
    // The skip flag is used up by the next setter even when that one has nothing to change: the
    // order is already true, yet the flag is gone afterwards.
    account.set_skip_next_mark(true);
    account.set_order(true);
    EXPECT_FALSE(account.skips_next_mark());
    // The account still carries the mark of the NaN limit; unless it is cleared, the check after
    // set_name would pass without a new stamp.
    account.modify_location().clear();
    account.set_name("Bank");
    EXPECT_TRUE(is_marked(account)) << "the cleared skip flag lets the next stamp work";
}

// The same split as for accounts: name and closed stamp on any call, and the budget's own interval
// and start join the fields that compare first.
TEST_F(FinOwners, BudgetSettersStampAsTheirRulesSay) {
    const struct {
        const char* name;
        std::function<void(HVDBudget&)> set;
        bool stampsUnchanged;
    } cases[] = {
        {"name", [](HVDBudget& b) { b.set_name(""); }, true},
        {"closed", [](HVDBudget& b) { b.set_closed(false); }, true},
        {"interval", [](HVDBudget& b) { b.set_interval(0); }, false},
        {"start", [](HVDBudget& b) { b.set_start(HVDate::end_of_time()); }, false},
        {"limit", [](HVDBudget& b) { b.set_limit(0); }, false},
        {"order", [](HVDBudget& b) { b.set_order(true); }, false},
        {"history", [](HVDBudget& b) { b.set_lock_range(""); }, false},
        {"future", [](HVDBudget& b) { b.set_future_range(""); }, false},
    };
    for (const auto& c : cases) {
        HVDBudget budget;
        c.set(budget);
        EXPECT_EQ(is_marked(budget), c.stampsUnchanged) << c.name;
    }
    HVDBudget budget;
    budget.set_start(utc(2026, 12, 1, 10));
    // Removes the mark of the first start, so the one checked below can come only from the second
    // call.
    budget.modify_location().clear();
    budget.set_start(HVDate::from_fields(2026, 11, 0, 20, 0, 0, 0, 2 * 36000));
    EXPECT_TRUE(is_marked(budget)) << "the same instant in another zone is a change";
}

TEST_F(FinOwners, IntervalPacking) {
    // The packed value is count * 10 + unit. A count of 0 gives 0 whatever the unit, so 2 with 0
    // does not become 2. The unit is not checked when packing: 7 with 2 gives 27.
    EXPECT_EQ(HVDBudget::make_interval(3, 1), 13);
    EXPECT_EQ(HVDBudget::make_interval(2, 0), 0);
    EXPECT_EQ(HVDBudget::make_interval(7, 2), 27);
    const struct {
        int value, unit, count;
        bool hasInterval;
    } cases[] = {{13, 3, 1, true}, {15, 0, 1, false}, {-13, 0, 0, false}, {0, 0, 0, false}, {24, 4, 2, true}};
    for (const auto& c : cases) {
        // Both start at -1, a value that is not expected in any case, so a 0 in the result must
        // have been written by the call.
        int unit = -1;
        int count = -1;
        HVDBudget::split_interval(c.value, unit, count);
        EXPECT_EQ(unit, c.unit) << c.value;
        EXPECT_EQ(count, c.count) << c.value;
        HVDBudget budget;
        budget.set_interval(c.value);
        EXPECT_EQ(budget.has_interval(), c.hasInterval) << c.value;
    }
    HVIdString units;
    HVDBudget::interval_units(units);
    ASSERT_EQ(units.size(), 5);
    // The id of each unit equals its place in the list, so a chosen unit's id can serve directly
    // as the last digit of the packed interval.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(units.id_at(i).has_id(i));
    EXPECT_EQ(units.name_at(0), "None");
    EXPECT_EQ(units.name_at(4), "Years");
}

TEST_F(FinOwners, AccountsSortByName) {
    HVDAccount a;
    HVDAccount b;
    a.set_name("Bank");
    b.set_name("bank");
    // A capital 'B' is 66 and a small 'b' 98, so "Bank" sorts before "bank". Ignoring case would
    // make the two equal and this check false.
    EXPECT_TRUE(HVDAccount::name_less(&a, &b)) << "byte for byte";
    EXPECT_FALSE(HVDAccount::name_less(&b, &a));
}

TEST_F(FinOwners, DumpsShowTheRecordThenItsBases) {
    std::ostringstream account;
    HVDAccount().dump(account, 0);
    EXPECT_EQ(hvtest::lines_of(account.str())[0], "Account");
    // The dump of an open account leaves the closed flag out altogether instead of showing it as
    // false.
    EXPECT_EQ(account.str().find("isClosed"), std::string::npos);
    std::ostringstream budget;
    HVDBudget().dump(budget, 0);
    EXPECT_EQ(hvtest::lines_of(budget.str())[0], "Budget");
    EXPECT_NE(budget.str().find("HVDTransactionSet"), std::string::npos);
}

// After a lesser failure the later fields are still read and that failure is
// the answer; a severe one ends the read at once.
TEST_F(FinOwners, ALesserFieldFailureStillReadsTheRestAndIsAnswered) {
    const int lesser = report_warning(HVErrC_Error, HV_LOCATION, "a field did not read");
    // The severity sits above the last five digits of a status. Keeping those digits of the lesser
    // failure and putting 3 in front makes the same error severe, and the two assertions confirm
    // both grades before they are used.
    const int severe = 3 * 100000 + lesser % 100000;
    ASSERT_FALSE(is_severe_error(lesser));
    ASSERT_TRUE(is_severe_error(severe));
    const struct {
        const char* name;
        std::vector<int> statuses;
        int expected;
        int run;
    } cases[] = {
        {"all read", {0, 0, 0}, 0, 3},
        {"a lesser failure", {0, lesser, 0}, lesser, 3},
        {"a severe failure after a lesser one", {lesser, severe, 0}, severe, 2},
    };
    for (const auto& c : cases) {
        HVDAccount account;
        int run = 0;
        // Builds a stand-alone step for one field. The status is captured by value because the
        // parameter is gone once the outer lambda returns, while the counter is captured by
        // reference so that all steps of a case count together.
        const auto field = [&run](int status) {
            return [&run, status] {
                ++run;
                return status;
            };
        };
        // The entry has no keys and the steps read nothing, so the answer depends on their
        // statuses alone. An input stream with a null output selects reading.
        std::istringstream in("{HVDAccount\n}\n");
        const int status = hv_finance_serialise_record(account, &in, nullptr, 15,
                                                       {field(c.statuses[0]), field(c.statuses[1]),
                                                        field(c.statuses[2])},
                                                       "A", "c", HV_LOCATION);
        EXPECT_EQ(status, c.expected) << c.name;
        EXPECT_EQ(run, c.run) << c.name;
    }
}

}  // namespace
