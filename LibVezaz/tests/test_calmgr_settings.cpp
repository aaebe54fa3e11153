// The calorie manager's view of the calorie settings: getters, editing access
// that marks the vezaz for saving, and the content test.
#include "LibVezaz/tests/caldatatestsupport.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

// Checks that the calorie manager answers straight from the calorie data it holds. Values are
// written into the data directly and read back through the getters, so the two must share one
// object. The edit_ accessors return that same object but also mark the vezaz as modified, which
// is how a change gets saved. The last tests cover when the profile counts as content and how the
// dump begins.
TEST(CalMgrSettings, GettersAnswerTheCalorieData) {
    HVVezaz vezaz(HVVezaz_AppType);
    HVCalMgr& manager = *vezaz.cal_mgr();
    HVCalData& data = *manager.cal_data();
    data.m_name = "Ann";
    data.m_male = false;
    data.m_birthDate = caltest::utc(1980, 5, 4);
    data.m_pregnantDue = caltest::utc(2027, 1, 2);
    data.m_activity = 3;
    data.m_bmrMethod = 4;
    // The four daily and day ids differ, so a getter that reads a neighbouring member fails.
    data.m_dailyMeal = 11;
    data.m_dailyInput = 12;
    data.m_dayMeal = 13;
    data.m_dayInput = 14;
    data.m_dayPeriod = HVDuration::from_seconds(5400);
    data.m_homeDays = 30;
    data.m_mainHome = 15;
    data.m_suggestCount = 3;
    data.m_targetGoals = false;
    data.m_external = "/tmp/foods.csv";
    EXPECT_EQ(manager.name(), "Ann");
    EXPECT_FALSE(manager.is_male());
    EXPECT_EQ(manager.birth_date(), caltest::utc(1980, 5, 4));
    EXPECT_EQ(manager.pregnant_due(), caltest::utc(2027, 1, 2));
    EXPECT_EQ(manager.activity(), 3);
    EXPECT_EQ(manager.bmr_method(), 4);
    EXPECT_EQ(manager.daily_meal_id(), 11);
    EXPECT_EQ(manager.daily_input_id(), 12);
    EXPECT_EQ(manager.day_meal_id(), 13);
    EXPECT_EQ(manager.day_input_id(), 14);
    EXPECT_TRUE(manager.day_period().equals_seconds(5400));
    EXPECT_EQ(manager.home_days(), 30);
    EXPECT_EQ(manager.main_home(), 15);
    EXPECT_EQ(manager.suggest_count(), 3);
    EXPECT_FALSE(manager.target_goals());
    EXPECT_EQ(manager.external_file(), "/tmp/foods.csv");
    // Addresses are compared, not contents: a returned copy would look equal here but would lose
    // the changes made through it.
    EXPECT_EQ(&manager.tracker(), &data.m_tracker);
    EXPECT_EQ(&manager.goal(), &data.m_goal);
    EXPECT_EQ(&manager.fast(), &data.m_fast);
}

TEST(CalMgrSettings, EditingAccessMarksTheVezazModified) {
    // Returning const void* lets accessors of three unrelated types share one table.
    const struct {
        const char* name;
        std::function<const void*(HVCalMgr&)> edit;
        std::function<const void*(HVCalMgr&)> plain;
    } cases[] = {
        {"fast", [](HVCalMgr& m) -> const void* { return &m.edit_fast(); },
         [](HVCalMgr& m) -> const void* { return &m.fast(); }},
        {"goal", [](HVCalMgr& m) -> const void* { return &m.edit_goal(); },
         [](HVCalMgr& m) -> const void* { return &m.goal(); }},
        {"tracker", [](HVCalMgr& m) -> const void* { return &m.edit_tracker(); },
         [](HVCalMgr& m) -> const void* { return &m.tracker(); }},
    };
    for (const auto& c : cases) {
        // A new vezaz for each case, so that a mark set by one accessor cannot make the next one
        // pass.
        HVVezaz vezaz(HVVezaz_AppType);
        // Cleared first because a fresh vezaz may already carry a mark, which would hide an
        // accessor that sets none.
        vezaz.modify_location().clear();
        EXPECT_EQ(c.edit(*vezaz.cal_mgr()), c.plain(*vezaz.cal_mgr())) << c.name;
        EXPECT_FALSE(vezaz.modify_location().empty()) << c.name;
    }
}

// A new vezaz already holds calorie data with default values, so its mere presence must not count
// as content. The set-up flag alone turns the answer from false to true.
TEST(CalMgrSettings, OnlyASetUpProfileCountsAsContent) {
    HVVezaz vezaz(HVVezaz_AppType);
    EXPECT_FALSE(vezaz.cal_mgr()->has_content());
    EXPECT_FALSE(vezaz.has_content());
    vezaz.cal_mgr()->cal_data()->m_setUp = true;
    EXPECT_TRUE(vezaz.cal_mgr()->has_content());
}

TEST(CalMgrSettings, TheDumpShowsOnlyTheBase) {
    HVVezaz vezaz(HVVezaz_AppType);
    std::ostringstream out;
    vezaz.cal_mgr()->dump(out, 0);
    // Only the first line and the base class heading are checked, so the parts listed after them
    // can change without breaking this test.
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "HVCalMgr");
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
}

}  // namespace
