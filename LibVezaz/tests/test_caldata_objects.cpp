// The nested calorie settings objects: achievements, the tracker settings and the
// weight goal's stored form, steps and daily rate.
#include "LibVezaz/tests/caldatatestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcalachievement.h"
#include "LibVezaz/vezaz/cal/records/hvdcalfast.h"
#include "LibVezaz/vezaz/cal/records/hvdtracker.h"
#include "LibVezaz/vezaz/cal/records/hvdweightgoal.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

namespace {

using caltest::utc;

// Reads one object and hands it over as a T, or gives null when the text yields nothing or another
// class. Ownership moves only after the cast has succeeded: release then leaves the returned
// pointer as sole owner, while after a failed cast the first pointer still deletes the object.
template <class T>
std::unique_ptr<T> read_as(const std::string& text) {
    std::unique_ptr<HVObject> object = hvtest::object_from_text(text, 15);
    T* typed = dynamic_cast<T*>(object.get());
    if (typed != nullptr) object.release();
    return std::unique_ptr<T>(typed);
}

// Checks that T::create rejects a source of another class: it must throw the given message and
// leave the output pointer null.
template <class T>
void expect_refused_source(const char* message) {
    const HVDCalFast other;
    const HVDCalAchievement achievement;
    // The source must not be a T, so a fast plan serves for the other classes and an achievement
    // for HVDCalFast itself. Both are cast to the common base because the two arms of the
    // conditional need one type.
    const HVObject& source = std::is_same<T, HVDCalFast>::value ? static_cast<const HVObject&>(achievement)
                                                                : static_cast<const HVObject&>(other);
    const hvtest::QuietErrors quiet;
    HVObject* refused = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { T::create(&refused, &source); }), message);
    EXPECT_EQ(refused, nullptr);
}

TEST(CalAchievement, AllThreeFieldsAreAlwaysWrittenAndCopied) {
    const auto read = read_as<HVDCalAchievement>("{HVDCalAchievement\n!T!12\n!I!3\n!Y!2\n}\n");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->target_id(), 12);
    EXPECT_EQ(read->i(), 3);
    EXPECT_EQ(read->ranking(), 2);
    const HVDCalAchievement copy(*read);
    EXPECT_EQ(copy.target_id(), 12);
    EXPECT_EQ(copy.i(), 3);
    EXPECT_EQ(copy.ranking(), 2);
    HVObject* made = nullptr;
    ASSERT_EQ(HVDCalAchievement::create(&made, read.get()), 0);
    std::unique_ptr<HVObject> owned(made);
    EXPECT_EQ(hvtest::written_text(*made, 15), "{HVDCalAchievement\n!T!12\n!I!3\n!Y!2\n}\n");

    // With just the ranking given, the missing keys take their defaults, -1 and 0, and are still
    // written out: this class does not leave out default values as the tracker does.
    const auto partial = read_as<HVDCalAchievement>("{HVDCalAchievement\n!Y!4\n}\n");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(hvtest::written_text(*partial, 15), "{HVDCalAchievement\n!T!-1\n!I!0\n!Y!4\n}\n");
    expect_refused_source<HVDCalAchievement>("Dynamic cast to HVDCalAchievement failed.");
}

TEST(CalAchievement, TheDumpHoldsOnlyTheHeadingAndBase) {
    const HVDCalAchievement achievement;
    std::ostringstream out;
    achievement.dump(out, 0);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "HVDCalAchievement");
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
    // The fields are absent from this dump, unlike those of the other settings objects; npos means
    // the label was not found.
    EXPECT_EQ(out.str().find("targetId"), std::string::npos);
}

TEST(CalTracker, ADefaultTrackerWritesOnlyAnEmptyName) {
    const HVDTracker tracker;
    // Flags that are off and a mode of 0 are left out, but the name key is written even when
    // empty.
    EXPECT_EQ(hvtest::written_text(tracker, 15), "{HVDTracker\n!n!\n}\n");
}

TEST(CalTracker, EveryFlagHasItsKeyInOrder) {
    // Each setting is moved off its default, since a default one would leave no line. The expected
    // text then fixes the full key order, which stored files rely on to be written again
    // unchanged.
    HVDTracker tracker;
    tracker.set_use_tracker(true);
    tracker.set_calc_mode(2);
    tracker.set_name("Band");
    tracker.set_all_day(true);
    tracker.set_record_steps(true);
    tracker.set_record_total(true);
    tracker.set_record_active(true);
    tracker.set_record_sleep(true);
    tracker.set_record_hr(true);
    tracker.set_record_floors(true);
    tracker.set_record_active_time(true);
    tracker.set_record_vo2max(true);
    tracker.set_record_blood_ox(true);
    const std::string text = hvtest::written_text(tracker, 15);
    EXPECT_EQ(text,
              "{HVDTracker\n!ut!1\n!c!2\n!n!Band\n!a!1\n!rs!1\n!rt!1\n!ra!1\n!rz!1\n!rh!1\n!rf!1\n!rc!1\n!vo!1\n"
              "!bo!1\n}\n");
    const auto read = read_as<HVDTracker>(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(hvtest::written_text(*read, 15), text);
    EXPECT_TRUE(read->record_blood_ox());
    EXPECT_TRUE(read->record_active_time());
}

TEST(CalTracker, TheExampleTrackerAndMissingKeys) {
    // Tracker is accepted as a name for the class. The missing !ra! key reads as off.
    const auto read = read_as<HVDTracker>("{Tracker\n!ut!1\n!c!3\n!n!Fit\n!a!1\n!rt!1\n}\n");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->calc_mode(), 3);
    EXPECT_TRUE(read->record_total());
    EXPECT_FALSE(read->record_active());
    HVDTracker tracker;
    // Reading into a tracker that already has settings treats missing keys in two ways: the mode
    // falls back to 0, whereas the name keeps its old value. A caller reusing an object has to
    // clear it first to lose the name.
    tracker.set_calc_mode(2);
    tracker.set_name("Kept");
    ASSERT_EQ(tracker.read_from_text("{HVDTracker\n!ut!1\n}\n", 15), 0);
    EXPECT_EQ(tracker.calc_mode(), 0) << "a missing mode takes its default";
    EXPECT_EQ(tracker.name(), "Kept") << "a missing name is left as it was";
    ASSERT_EQ(tracker.read_from_text("{HVDTracker\n!c!2\n}\n", 15), 0);
    EXPECT_EQ(tracker.calc_mode(), 2) << "kept until normalised";
}

TEST(CalTracker, NormaliseMakesTheSettingsConsistent) {
    // In these cases mode 2 survives with all day, total and active on, and mode 3 with all day
    // and total; otherwise they drop to 1. Without use of the tracker or without all day, the
    // total and active flags are cleared too. Modes 0 and 7 pass through untouched.
    const struct {
        const char* name;
        std::function<void(HVDTracker&)> set;
        int mode;
        bool allDay;
        bool total;
        bool active;
    } cases[] = {
        {"off with flags and mode 3",
         [](HVDTracker& t) {
             // The flags are set while the tracker itself is off, so normalise has to take back
             // all day, total and steps as well as mode 3.
             t.set_all_day(true);
             t.set_record_total(true);
             t.set_record_steps(true);
             t.set_calc_mode(3);
         },
         1, false, false, false},
        {"on, not all day, mode 2",
         [](HVDTracker& t) {
             // The tracker is in use, but without all day the total and active flags do not stand,
             // and mode 2 goes with them.
             t.set_use_tracker(true);
             t.set_record_total(true);
             t.set_record_active(true);
             t.set_calc_mode(2);
         },
         1, false, false, false},
        {"mode 2 without active",
         [](HVDTracker& t) {
             // Only the active flag is missing here: the mode falls to 1, but all day and total
             // are valid by themselves and stay.
             t.set_use_tracker(true);
             t.set_all_day(true);
             t.set_record_total(true);
             t.set_calc_mode(2);
         },
         1, true, true, false},
        {"mode 2 with both",
         [](HVDTracker& t) {
             t.set_use_tracker(true);
             t.set_all_day(true);
             t.set_record_total(true);
             t.set_record_active(true);
             t.set_calc_mode(2);
         },
         2, true, true, true},
        {"mode 3 with total",
         [](HVDTracker& t) {
             // Mode 3 does not ask for the active flag, so it stays although that flag is off.
             t.set_use_tracker(true);
             t.set_all_day(true);
             t.set_record_total(true);
             t.set_calc_mode(3);
         },
         3, true, true, false},
        {"mode 0 stays", [](HVDTracker& t) { t.set_calc_mode(0); }, 0, false, false, false},
        {"unknown mode stays", [](HVDTracker& t) { t.set_calc_mode(7); }, 7, false, false, false},
    };
    for (const auto& c : cases) {
        HVDTracker tracker;
        c.set(tracker);
        EXPECT_EQ(tracker.normalise(), 0);
        EXPECT_EQ(tracker.calc_mode(), c.mode) << c.name;
        EXPECT_EQ(tracker.is_all_day(), c.allDay) << c.name;
        EXPECT_EQ(tracker.record_total(), c.total) << c.name;
        EXPECT_EQ(tracker.record_active(), c.active) << c.name;
        // The table has no column for steps; they are checked where all day ends up off, which
        // must clear them.
        if (!c.allDay) {
            EXPECT_FALSE(tracker.record_steps()) << c.name;
        }
    }
}

TEST(CalTracker, TheCalculationTextNamesTheSources) {
    // Mode 3 takes both parts from the tracker, mode 2 just the active part, and modes 1 and 0
    // neither. An empty name is replaced by the word tracker.
    const struct {
        int mode;
        const char* name;
        const char* text;
    } cases[] = {
        {3, "", "Total Energy =\nActive Energy (from tracker) +\nResting Energy (from tracker)."},
        {3, "Band", "Total Energy =\nActive Energy (from Band) +\nResting Energy (from Band)."},
        {2, "Band", "Total Energy =\nActive Energy (from Band) +\nResting Energy (from Harvolt Nibbla)."},
        {1, "Band", "Total Energy =\nActive Energy (from Exercise) +\nResting Energy (from Harvolt Nibbla)."},
        {0, "", "Total Energy =\nActive Energy (from Exercise) +\nResting Energy (from Harvolt Nibbla)."},
    };
    for (const auto& c : cases) {
        HVDTracker tracker;
        // The tracker is not switched on or normalised, so the text follows from mode and name
        // alone.
        tracker.set_calc_mode(c.mode);
        tracker.set_name(c.name);
        EXPECT_EQ(tracker.calculation_text(), c.text) << c.mode << c.name;
    }
}

TEST(CalTracker, CopiesAndClear) {
    HVDTracker tracker;
    // The class has no field for !zz!; the entry is kept beside the fields and written after the
    // known keys, so a file with keys it does not know survives a round trip.
    ASSERT_EQ(tracker.read_from_text("{HVDTracker\n!ut!1\n!n!Band\n!zz!odd\n}\n", 15), 0);
    HVDTracker copy;
    copy = tracker;
    EXPECT_EQ(hvtest::written_text(copy, 15), hvtest::written_text(tracker, 15));
    EXPECT_NE(hvtest::written_text(copy, 15).find("!zz!odd"), std::string::npos) << "unread entries travel along";
    copy = copy;
    EXPECT_EQ(copy.name(), "Band");
    // clear(false) resets the fields but keeps the unread entries; clear(true) below drops those
    // as well, which leaves the text of a default tracker.
    copy.clear(false);
    EXPECT_EQ(hvtest::written_text(copy, 15), "{HVDTracker\n!n!\n!zz!odd\n}\n");
    copy.clear(true);
    EXPECT_EQ(hvtest::written_text(copy, 15), "{HVDTracker\n!n!\n}\n");
    expect_refused_source<HVDTracker>("Dynamic cast to HVDTracker failed.");
}

TEST(CalWeightGoal, ADefaultGoalWritesItsRatesInFull) {
    const HVDWeightGoal goal;
    // The default rates are 500 / 7 and 1000 / 7, half a kilogram and one kilogram a week as grams
    // a day. They are written with enough digits to read back as the same number. Without steps
    // there are no !d! or !w! lines.
    EXPECT_EQ(hvtest::written_text(goal, 15),
              "{HVDWeightGoal\n!e!0\n!u!-1\n!t!71.42857142857143\n!m!142.85714285714286\n!f!0\n!r!3\n}\n");
}

TEST(CalWeightGoal, StepsReadAndWriteInOrder) {
    // The dates come first and the weights after them, paired by position: the first !w! belongs
    // to the first !d!. Both lists must therefore keep their order and length.
    const std::string text =
        "{HVDWeightGoal\n!e!1\n!d!000000121102026000000\n!d!000000191102026000000\n!w!100000.5\n!w!99500\n"
        "!u!103\n!t!72.5\n!m!142.85714285714286\n!f!75000\n!r!2\n}\n";
    const auto goal = read_as<HVDWeightGoal>(text);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->step_count(), 2);
    EXPECT_DOUBLE_EQ(goal->step_weight(0), 100000.5);
    EXPECT_DOUBLE_EQ(goal->target_rate(), 72.5);
    EXPECT_EQ(hvtest::written_text(*goal, 15), text);
    // The shorter value is taken as it stands and not rounded to 500 / 7, so an older file does
    // not change its rate by being read.
    const auto old = read_as<HVDWeightGoal>("{WeightGoal\n!e!1\n!t!71.4286\n}\n");
    ASSERT_NE(old, nullptr);
    EXPECT_DOUBLE_EQ(old->target_rate(), 71.4286) << "six-digit files read as before";
    EXPECT_EQ(old->step_count(), 0);
}

TEST(CalWeightGoal, StepAccessOutsideThePlan) {
    HVDWeightGoal goal;
    // Three weekly steps: 13, 20 and 27 December with 81000, 80500 and 80000 g.
    ASSERT_EQ(goal.read_from_text("{HVDWeightGoal\n!d!000000121102026000000\n!d!000000191102026000000\n"
                                  "!d!000000261102026000000\n!w!81000\n!w!80500\n!w!80000\n}\n",
                                  15),
              0);
    // Indexes outside the plan are answered, not refused: the date is the end of time and weights
    // and differences are 0.
    EXPECT_TRUE(goal.step_date(-1).is_end_of_time());
    EXPECT_TRUE(goal.step_date(3).is_end_of_time());
    EXPECT_EQ(goal.step_weight(-1), 0.0);
    // A step's difference is the previous weight less its own, 81000 - 80500 = 500 for step 1.
    // Step 0 has no previous step and gives 0.
    EXPECT_EQ(goal.step_difference(0), 0.0);
    EXPECT_DOUBLE_EQ(goal.step_difference(1), 500);
    EXPECT_EQ(goal.step_difference(3), 0.0);
    // For step 0 the given weight is set against that step's own, 81000 - 80000 = 1000; for step 2
    // against the step before, 80500 - 80000 = 500. weight_for_difference is the inverse: 80500 -
    // 500 = 80000.
    EXPECT_DOUBLE_EQ(goal.difference_for_weight(0, 80000), 1000);
    EXPECT_DOUBLE_EQ(goal.difference_for_weight(2, 80000), 500);
    EXPECT_DOUBLE_EQ(goal.weight_for_difference(2, 500), 80000);
    EXPECT_EQ(goal.difference_for_weight(3, 1), 0.0);
    EXPECT_EQ(goal.weight_for_difference(-1, 1), 0.0);
    // A step stands for a day, so the time of 15:30 is cut off and midnight is stored.
    goal.set_step_date(1, utc(2026, 12, 21, 15, 30));
    EXPECT_EQ(goal.step_date(1), utc(2026, 12, 21));
    // Setting a step past the end is ignored and does not lengthen the plan; the count stays 3.
    goal.set_step_date(5, utc(2026, 12, 21));
    goal.set_step_weight(5, 1);
    EXPECT_EQ(goal.step_count(), 3);
    EXPECT_FALSE(goal.is_gaining());
    // The direction comes from comparing the last weight with the first: 90000 against 81000 is a
    // gain, whatever the step between them says.
    goal.set_step_weight(2, 90000);
    EXPECT_TRUE(goal.is_gaining());
    goal.set_step_weight(2, 81000);
    EXPECT_FALSE(goal.is_gaining()) << "equal ends count as losing";
    EXPECT_EQ(HVDWeightGoal().weight_for_difference(0, 5), 0.0);
}

// A losing plan from 81 kg on 13 December to 75 kg, read three weeks ahead.
HVDWeightGoal losing_plan() {
    HVDWeightGoal goal;
    goal.set_enabled(true);
    std::string text = "{HVDWeightGoal\n!e!1\n";
    // Thirteen dates a week apart run from 13 December to 7 March. They are written in a loop of
    // their own because the stored form holds the whole date list before the weights.
    for (int week = 0; week < 13; ++week) {
        std::ostringstream line;
        line << "!d!" << hvtest::days_from(utc(2026, 12, 13), 7 * week) << "\n";
        text += line.str();
    }
    // 500 g less each week: week 12 gives 81000 - 6000 = 75000, the same as the final weight
    // below.
    for (int week = 0; week < 13; ++week) text += "!w!" + std::to_string(81000 - 500 * week) + "\n";
    // No !t! or !m! key is given, so the default rates of 500 / 7 and 1000 / 7 apply; the expected
    // values in the tests below are built on them. !r!3 is the look-ahead in weeks.
    text += "!f!75000\n!r!3\n}\n";
    goal.read_from_text(text, 15);
    return goal;
}

TEST(CalWeightGoal, TheDailyRateFollowsTheShortfall) {
    caltest::CalClock clock(utc(2026, 12, 13));
    // Three weeks ahead the plan stands at 79.5 kg.
    const double target = 500.0 / 7;
    const double maximum = 1000.0 / 7;
    // The rate is the weight less 79500, spread over 21 days and held between the target and
    // maximum rates. 81100 gives 1600 / 21, about 76.2, and stands. 90000 gives 500 and is cut to
    // about 142.9. 79800 gives about 14.3 and is raised to about 71.4. At or below the final
    // weight of 75000 the rate is 0.
    const struct {
        const char* name;
        double weight;
        double rate;
    } cases[] = {{"behind by far", 90000, maximum},
                 {"behind a little", 81100, 1600.0 / 21},
                 {"on plan", 81000, target},
                 {"ahead", 79800, target},
                 {"past the plan's aim", 79000, target},
                 {"final weight reached", 75000, 0.0},
                 {"below the final weight", 74000, 0.0}};
    const HVDWeightGoal goal = losing_plan();
    for (const auto& c : cases) EXPECT_NEAR(goal.daily_rate(c.weight), c.rate, 1e-9) << c.name;

    HVDWeightGoal fast = losing_plan();
    // When the two limits cross, the maximum has the last word: 200 is cut to 1000 / 7.
    fast.set_target_rate(200);
    EXPECT_NEAR(fast.daily_rate(81000), maximum, 1e-9) << "a target rate above the maximum gives the maximum";
    HVDWeightGoal off = losing_plan();
    // The weight is far above the plan, so the 0 comes from the switch alone; a default goal is
    // off as well.
    off.set_enabled(false);
    EXPECT_EQ(off.daily_rate(90000), 0.0);
    EXPECT_EQ(HVDWeightGoal().daily_rate(90000), 0.0);
}

TEST(CalWeightGoal, ThePlansEndIsTheAimWhenNoStepLiesFarEnoughAhead) {
    caltest::CalClock clock(utc(2027, 3, 1));
    const HVDWeightGoal goal = losing_plan();
    // The last step (75 kg, 7 March) is the aim, taken as 21 days away.
    EXPECT_NEAR(goal.daily_rate(77000), 2000.0 / 21, 1e-9);
    EXPECT_NEAR(goal.daily_rate(80000), 1000.0 / 7, 1e-9) << "at most the maximum rate";
    EXPECT_NEAR(goal.daily_rate(76000), 500.0 / 7, 1e-9) << "at least the target rate";
}

TEST(CalWeightGoal, UnequalListsGiveNoRate) {
    caltest::CalClock clock(utc(2026, 12, 13));
    HVDWeightGoal goal;
    // One date against two weights. The read accepts this and returns 0, so it is daily_rate that
    // has to notice the mismatch. The goal is on and 90000 is well above the final 70000, which
    // leaves the unequal lists as the reason for 0.
    ASSERT_EQ(goal.read_from_text("{HVDWeightGoal\n!e!1\n!d!000000121102026000000\n!w!81000\n!w!80000\n"
                                  "!f!70000\n}\n",
                                  15),
              0);
    EXPECT_EQ(goal.daily_rate(90000), 0.0);
}

TEST(CalWeightGoal, CopiesAndClear) {
    HVDWeightGoal goal = losing_plan();
    HVDWeightGoal copy(goal);
    EXPECT_EQ(hvtest::written_text(copy, 15), hvtest::written_text(goal, 15));
    HVObject* made = nullptr;
    ASSERT_EQ(HVDWeightGoal::create(&made, &goal), 0);
    std::unique_ptr<HVObject> owned(made);
    EXPECT_EQ(hvtest::written_text(*made, 15), hvtest::written_text(goal, 15));
    // Clearing the copy must remove its steps too, since a leftover date or weight would add a
    // line to the text.
    copy.clear(true);
    EXPECT_EQ(hvtest::written_text(copy, 15), hvtest::written_text(HVDWeightGoal(), 15));
    expect_refused_source<HVDWeightGoal>("Dynamic cast to HVDWeightGoal failed.");
    std::ostringstream out;
    goal.dump(out, 0);
    // The dump's heading is WeightGoal, although the stored form begins with HVDWeightGoal.
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "WeightGoal");
    // Index 12 is the last of the thirteen steps, so finding it in both lists shows that the dump
    // runs to the end of the plan.
    EXPECT_NE(out.str().find("date[12]:"), std::string::npos);
    EXPECT_NE(out.str().find("weight[12]:"), std::string::npos);
}

}  // namespace
