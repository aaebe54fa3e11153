// The calorie settings of a vezaz: defaults, stored form under a prefix, copying
// between vezaz copies, the dump and the class names the calorie blocks use.
#include "LibVezaz/tests/caldatatestsupport.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using caltest::CalHolder;

// Shared by the tests for an entry without calorie fields, for load_defaults and for a fresh
// vezaz. The checks are EXPECTs, so one run reports every field that differs. Tracker, goal and
// fast plan are not covered here; the load_defaults test checks those itself.
void expect_defaults(const HVCalData& data) {
    EXPECT_TRUE(data.m_metric);
    EXPECT_EQ(data.m_name, "");
    EXPECT_TRUE(data.m_male);
    // A date that was not given is held as the end of time, not as an invalid date.
    EXPECT_TRUE(data.m_birthDate.is_end_of_time());
    EXPECT_TRUE(data.m_pregnantDue.is_end_of_time());
    EXPECT_EQ(data.m_activity, 0);
    EXPECT_EQ(data.m_bmrMethod, 0);
    EXPECT_EQ(data.m_achievements.size(), 0);
    EXPECT_FALSE(data.m_setUp);
    // These fields hold ids, and -1 stands for none chosen.
    for (int id : {data.m_dailyMeal, data.m_dailyInput, data.m_dayMeal, data.m_dayInput, data.m_zeroFood,
                   data.m_mainHome})
        EXPECT_EQ(id, -1);
    EXPECT_TRUE(data.m_dayPeriod.equals_seconds(3600));
    EXPECT_EQ(data.m_homeDays, 7);
    EXPECT_TRUE(data.m_targetGoals);
    EXPECT_EQ(data.m_suggestCount, 1);
    EXPECT_EQ(data.m_external, "");
    // The catalogue has indexes 0 to 45; the copy test and the dump test both rely on 45 being the
    // last one.
    EXPECT_EQ(data.m_value.size(), 46);
}

// A holder made without a prefix writes its keys under "D". The stored text must match the fixture
// byte for byte; the checks after it state the parts of the format that matter, so a regenerated
// fixture cannot quietly change them.
TEST(CalDataStored, NewSettingsWriteEighteenValuesAndThreeBlocks) {
    const CalHolder holder;
    const std::string text = hvtest::written_text(holder, 15);
    EXPECT_EQ(text, hvtest::fixture_text("cal/settings_default_v15.txt"));
    int values = 0;
    // rfind with position 0 can match at the start of the line alone. Block lines start with "@D+"
    // and so stay out of the count.
    for (const std::string& line : hvtest::lines_of(text))
        if (line.rfind("!D+", 0) == 0) ++values;
    EXPECT_EQ(values, 18);
    // An empty name is still written, as a key with nothing after its second mark.
    EXPECT_NE(text.find("!D+name!\n"), std::string::npos);
    EXPECT_EQ(text.find("Achievement"), std::string::npos);
}

// A key without the prefix is skipped without an error: the read returns 0 and no calorie field
// changes.
TEST(CalDataStored, AnEntryWithoutCalorieFieldsKeepsTheDefaults) {
    CalHolder holder;
    ASSERT_EQ(holder.read_from_text("{CalHolder\n!other!1\n}\n", 15), 0);
    expect_defaults(holder.m_data);
}

TEST(CalDataStored, EveryFieldReadsAndWritesAgain) {
    CalHolder holder;
    // Set before the read because the fixture has no birth date; a read that first reset the
    // fields would lose it.
    holder.m_data.m_birthDate = caltest::utc(1980, 5, 4);
    ASSERT_EQ(holder.read_from_text(hvtest::fixture_text("cal/settings_full_v15.txt"), 15), 0);
    const HVCalData& data = holder.m_data;
    EXPECT_FALSE(data.m_metric);
    EXPECT_EQ(data.m_name, "Ann Lee");
    EXPECT_FALSE(data.m_male);
    EXPECT_EQ(data.m_birthDate, caltest::utc(1980, 5, 4)) << "a missing key keeps the value";
    EXPECT_EQ(data.m_activity, 2);
    EXPECT_EQ(data.m_bmrMethod, 3);
    EXPECT_TRUE(data.m_tracker.use_tracker());
    EXPECT_EQ(data.m_tracker.calc_mode(), 3);
    EXPECT_EQ(data.m_tracker.name(), "Band");
    EXPECT_TRUE(data.m_goal.is_enabled());
    EXPECT_EQ(data.m_goal.step_count(), 2);
    // Steps count from 0, so with two steps index 1 is the last.
    EXPECT_DOUBLE_EQ(data.m_goal.step_weight(1), 80500);
    EXPECT_EQ(data.m_goal.step_date(1), caltest::utc(2026, 12, 20));
    EXPECT_EQ(data.m_goal.unit(), 103);
    EXPECT_DOUBLE_EQ(data.m_goal.reaction(), 2);
    EXPECT_EQ(data.m_fast.days(), (std::vector<int>{1, 4}));
    EXPECT_TRUE(data.m_fast.do_review());
    // An ASSERT, because the next lines index the second achievement.
    ASSERT_EQ(data.m_achievements.size(), 2);
    EXPECT_EQ(data.m_achievements.at(1)->target_id(), 14);
    EXPECT_EQ(data.m_achievements.at(1)->ranking(), 5);
    EXPECT_TRUE(data.m_setUp);
    EXPECT_EQ(data.m_dailyMeal, 5);
    EXPECT_EQ(data.m_dayInput, 8);
    EXPECT_TRUE(data.m_dayPeriod.equals_seconds(7200));
    EXPECT_EQ(data.m_zeroFood, 9);
    EXPECT_EQ(data.m_homeDays, 14);
    EXPECT_FALSE(data.m_targetGoals);
    EXPECT_EQ(data.m_suggestCount, 4);
    EXPECT_EQ(data.m_value.at(29)->default_unit(), 103) << "imperial files keep the catalogue as built";
    // The output has a fixture of its own and is not compared with the text that was read.
    EXPECT_EQ(hvtest::written_text(holder, 15), hvtest::fixture_text("cal/settings_full_v15_written.txt"));
}

// The fixture holds two achievements. A read that appended without clearing the list would leave
// four after the second pass.
TEST(CalDataStored, ReadingAgainReplacesTheAchievements) {
    CalHolder holder;
    const std::string text = hvtest::fixture_text("cal/settings_full_v15.txt");
    ASSERT_EQ(holder.read_from_text(text, 15), 0);
    ASSERT_EQ(holder.read_from_text(text, 15), 0);
    EXPECT_EQ(holder.m_data.m_achievements.size(), 2);
}

// The block is keyed as an achievement but holds an HVDCalFast. The read throws and does not roll
// back: metric, which stands before the block, keeps its new value 0, while setUp after it is
// never reached. The position of the two keys in the text is therefore part of the test.
TEST(CalDataStored, AnAchievementBlockOfAnotherClassStopsTheRead) {
    CalHolder holder;
    const hvtest::QuietErrors quiet;
    const std::string text = "{CalHolder\n!D+metric!0\n@D+Achievement\n{HVDCalFast\n}\n!D+setUp!1\n}\n";
    EXPECT_EQ(hvtest::thrown_message([&] { holder.read_from_text(text, 15); }), "Object read failed.");
    EXPECT_FALSE(holder.m_data.m_metric);
    EXPECT_FALSE(holder.m_data.m_setUp) << "the fields after the failing one are not read";
    EXPECT_EQ(holder.m_data.m_achievements.size(), 0);
}

// The prefix takes the place of "D" in value keys and block keys alike.
TEST(CalDataStored, TheKeysTakeTheGivenPrefix) {
    const CalHolder holder("Cal");
    const std::string text = hvtest::written_text(holder, 15);
    EXPECT_NE(text.find("!Cal+metric!1\n"), std::string::npos);
    EXPECT_NE(text.find("@Cal+Fast\n"), std::string::npos);
}

// The source differs from the defaults in the fields that must stay behind, such as a period of
// 7200 seconds against 3600 and target goals off against on. The new target can therefore show
// which fields were copied and which kept their default.
TEST(CalDataSettings, AssignSettingsLeavesAchievementsSetUpPeriodAndGoals) {
    CalHolder source;
    ASSERT_EQ(source.read_from_text(hvtest::fixture_text("cal/settings_full_v15.txt"), 15), 0);
    // Set by hand so that the copied text differs from the empty default.
    source.m_data.m_external = "/data/foods.csv";
    HVCalData target;
    target.assign_settings(source.m_data);
    EXPECT_EQ(target.m_achievements.size(), 0);
    EXPECT_FALSE(target.m_setUp);
    EXPECT_TRUE(target.m_dayPeriod.equals_seconds(3600));
    EXPECT_TRUE(target.m_targetGoals);
    EXPECT_FALSE(target.m_metric);
    EXPECT_EQ(target.m_name, "Ann Lee");
    EXPECT_FALSE(target.m_male);
    EXPECT_EQ(target.m_activity, 2);
    EXPECT_EQ(target.m_bmrMethod, 3);
    EXPECT_EQ(target.m_tracker.name(), "Band");
    EXPECT_EQ(target.m_goal.step_count(), 2);
    EXPECT_EQ(target.m_fast.days(), (std::vector<int>{1, 4}));
    EXPECT_EQ(target.m_dailyMeal, 5);
    EXPECT_EQ(target.m_dailyInput, 6);
    EXPECT_EQ(target.m_dayMeal, 7);
    EXPECT_EQ(target.m_dayInput, 8);
    EXPECT_EQ(target.m_zeroFood, 9);
    EXPECT_EQ(target.m_homeDays, 14);
    EXPECT_EQ(target.m_mainHome, 3);
    EXPECT_EQ(target.m_suggestCount, 4);
    EXPECT_EQ(target.m_external, "/data/foods.csv");
    ASSERT_EQ(target.m_value.size(), 46);
    // Compares the pointers: with a shared entry, a change in one object's catalogue would show in
    // the other's.
    EXPECT_NE(target.m_value.at(0), source.m_data.m_value.at(0)) << "entries are copied, not shared";
    EXPECT_EQ(target.m_value.at(45)->name(), "Count");

    // Assigning an object to itself must not empty its fields before they are read as the source.
    target.assign_settings(target);
    EXPECT_EQ(target.m_name, "Ann Lee");
}

TEST(CalDataSettings, LoadDefaultsResetsEverythingAndRebuildsTheCatalogue) {
    CalHolder holder;
    ASSERT_EQ(holder.read_from_text(hvtest::fixture_text("cal/settings_full_v15.txt"), 15), 0);
    // Leaves 45 entries, so the 46 that expect_defaults demands prove that the catalogue was built
    // anew and not just kept.
    holder.m_data.m_value.remove_at(0);
    holder.m_data.load_defaults(0);
    expect_defaults(holder.m_data);
    EXPECT_FALSE(holder.m_data.m_tracker.use_tracker());
    EXPECT_EQ(holder.m_data.m_goal.step_count(), 0);
    EXPECT_FALSE(holder.m_data.m_fast.is_enabled());
    EXPECT_EQ(hvtest::written_text(holder.m_data.m_fast, 15), "{HVDCalFast\n}\n")
        << "the plan's unread entries are dropped too";
}

// The name travels with a copied vezaz and the set-up flag does not. As the copy has a name and
// still reports no content, a name alone does not count as content.
TEST(CalDataSettings, AVezazHoldsTheDefaultsAndCopiesTheSettings) {
    HVVezaz vezaz(HVVezaz_AppType);
    HVCalMgr* manager = vezaz.cal_mgr();
    expect_defaults(*manager->cal_data());
    EXPECT_FALSE(manager->has_content());
    manager->cal_data()->m_name = "Ann";
    manager->cal_data()->m_setUp = true;
    const HVVezaz copy(vezaz);
    EXPECT_EQ(copy.cal_mgr()->name(), "Ann");
    EXPECT_FALSE(copy.cal_mgr()->has_content()) << "the set-up flag stays with its vezaz";
    EXPECT_EQ(copy.cal_mgr()->cal_data()->m_value.size(), 46);
}

// Checks the order of the labels and leaves their values open. The first and last catalogue
// entries stand for the whole list between birthDate and pregnantDue.
TEST(CalDataSettings, TheDumpListsTheMembersInOrder) {
    const HVCalData data;
    std::ostringstream out;
    data.dump(out, 0);
    const std::vector<std::string> lines = hvtest::lines_of(out.str());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "HVCalData");
    const std::string text = out.str();
    size_t at = 0;
    for (const char* label : {"metric:", "name:", "male:", "birthDate:", "value[0]:", "value[45]:", "pregnantDue:",
                              "activity:", "bmrMethod:", "Tracker", "WeightGoal", "HVDCalFast", "setUp:",
                              "dailyMeal:", "dailyInput:", "dayMeal:", "dayInput:", "zeroFood:", "homeDays:",
                              "mainHome:", "VezazPage", "suggestCount:", "external:"}) {
        // Each search starts where the last label was found, so a label printed too early is
        // missed and fails.
        const size_t found = text.find(label, at);
        // Must stop the test: a search starting from npos finds nothing, so every later label
        // would fail too.
        ASSERT_NE(found, std::string::npos) << label;
        at = found;
    }
    EXPECT_EQ(text.find("achievements"), std::string::npos);
}

}  // namespace
