// Calorie targets: setters, counting rule, category algebra, periods, copies and
// the stored form in the current, older and oldest formats.
#include "LibCore/textstr/hvid.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcalfast.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

namespace {

using caltest::is_marked;
using caltest::utc;

// Exercises one calorie target at a time through its public interface and, at the end, a fasting
// plan that changes a target's limits. The early tests watch two pieces of state next to the
// values: the mark a change leaves on the object, and the skip flag that holds one mark back.
// Tests that depend on the current date fix it with a CalClock before using the target, as period
// totals are worked out from the current month or year. The stored-form tests write a target as
// text, compare it with fixtures, and read the same text under different format numbers to show
// which conversions belong to which format.
TEST(CalTarget, Defaults) {
    const HVDCalTarget target;
    EXPECT_EQ(target.name(), "");
    EXPECT_EQ(target.value_id(), -1);
    EXPECT_EQ(target.units(), -1);
    EXPECT_TRUE(target.is_calculated());
    EXPECT_EQ(target.minimum(), 0.0);
    EXPECT_EQ(target.maximum(), 0.0);
    EXPECT_TRUE(target.is_food());
    EXPECT_FALSE(target.is_exercise());
    EXPECT_EQ(target.related(), -1);
    EXPECT_TRUE(target.categories().empty());
    EXPECT_FALSE(target.exclude_mode());
    EXPECT_EQ(target.period(), 0);
    EXPECT_FALSE(target.show_home());
    EXPECT_FALSE(target.show_graph());
    EXPECT_EQ(target.ranking(), 0);
    EXPECT_TRUE(target.dismiss_date().is_end_of_time());
    EXPECT_EQ(target.scope(), 1);
    // Reading these values leaves the new target unmarked. The order is not read here because
    // order() on a target without one stores a value and marks it, as OrderTakesTheObjectIdOnce
    // shows.
    EXPECT_FALSE(is_marked(target));
}

// Each case runs the same setter twice on one target. The first call changes a default, so the
// target must become marked. The second call passes the value already held, so it must add no
// mark, yet it still has to use up the skip flag. A value in the table therefore has to differ
// from the default, or the first check fails.
TEST(CalTarget, EachSetterMarksOnlyAChangeAndClearsTheSkip) {
    const struct {
        const char* name;
        // The setter is kept as a callable so that exactly the same call, with the same argument,
        // can be repeated on the target.
        std::function<void(HVDCalTarget&)> set;
    } cases[] = {
        {"name", [](HVDCalTarget& t) { t.set_name("Energy"); }},
        {"value", [](HVDCalTarget& t) { t.set_value_id(0); }},
        {"units", [](HVDCalTarget& t) { t.set_units(1); }},
        {"calculated", [](HVDCalTarget& t) { t.set_calculated(false); }},
        {"minimum", [](HVDCalTarget& t) { t.set_minimum(10); }},
        {"maximum", [](HVDCalTarget& t) { t.set_maximum(20); }},
        {"food", [](HVDCalTarget& t) { t.set_food(false); }},
        {"exercise", [](HVDCalTarget& t) { t.set_exercise(true); }},
        {"related", [](HVDCalTarget& t) { t.set_related(4); }},
        {"categories", [](HVDCalTarget& t) { t.set_categories({"Meat"}); }},
        {"exclude", [](HVDCalTarget& t) { t.set_exclude_mode(true); }},
        {"period", [](HVDCalTarget& t) { t.set_period(10, false); }},
        {"order", [](HVDCalTarget& t) { t.set_order(3); }},
        {"show home", [](HVDCalTarget& t) { t.set_show_home(true); }},
        {"show graph", [](HVDCalTarget& t) { t.set_show_graph(true); }},
        {"ranking", [](HVDCalTarget& t) { t.set_ranking(2); }},
        {"dismiss", [](HVDCalTarget& t) { t.set_dismiss_date(utc(2026, 12, 15, 23, 59, 59)); }},
    };
    for (const auto& c : cases) {
        HVDCalTarget target;
        c.set(target);
        EXPECT_TRUE(is_marked(target)) << c.name;
        // The mark from the first call has to go before the second one, otherwise it could not be
        // told whether the repeated call marked the target.
        target.modify_location().clear();
        // The skip is set after the first call because that call would have used it up.
        target.set_skip_next_mark(true);
        c.set(target);
        EXPECT_FALSE(is_marked(target)) << c.name;
        EXPECT_FALSE(target.skips_next_mark()) << c.name;
    }
}

// With true as its second argument set_period() stores the period but neither marks the target nor
// uses up the skip. The setter table above passes false and gets both effects.
TEST(CalTarget, QuietPeriodAndScopeLeaveTheSkip) {
    HVDCalTarget target;
    target.set_skip_next_mark(true);
    target.set_period(100, true);
    EXPECT_EQ(target.period(), 100);
    EXPECT_FALSE(is_marked(target));
    EXPECT_TRUE(target.skips_next_mark());

    // Scope codes are not bit flags. Code 5 lacks the bit worth 2 and still gives both food and
    // exercise, like 3, while -1 has every bit set and gives neither, like 0.
    const struct {
        int code;
        bool food;
        bool exercise;
    } scopes[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {5, true, true},
                  {-1, false, false}};
    for (const auto& c : scopes) {
        HVDCalTarget scoped;
        scoped.set_scope(c.code);
        EXPECT_EQ(scoped.is_food(), c.food) << c.code;
        EXPECT_EQ(scoped.is_exercise(), c.exercise) << c.code;
        // Code 1, food without exercise, is what a new target already has, so setting it is no
        // change and leaves no mark.
        EXPECT_EQ(is_marked(scoped), c.code != 1) << c.code;
    }
}

// An order that was never set is filled in by the first read. order() takes the object's id, so
// the target must have been added to the world and have an id by then.
TEST(CalTarget, OrderTakesTheObjectIdOnce) {
    caltest::CalVezaz world;
    HVDCalTarget* target = world.add(new HVDCalTarget, "q");
    // Adding the target may leave a mark, so it is cleared to make sure that the mark checked
    // below comes from order() itself.
    target->modify_location().clear();
    EXPECT_EQ(target->order(), target->id());
    EXPECT_TRUE(is_marked(*target));
    target->set_order(7);
    target->modify_location().clear();
    // An order that was set explicitly is returned as it is, and reading it does not mark the
    // target.
    EXPECT_EQ(target->order(), 7);
    EXPECT_FALSE(is_marked(*target));
}

// Two tests have to pass. First, in these cases, the entry's food and exercise flags must equal
// the target's: an entry that is both does not count for a food target. Then the list decides: an
// empty include list accepts the category, an empty exclude list rejects it, and with a filled
// list an entry without a category counts in either mode.
TEST(CalTarget, AppliesToFollowsKindAndCategories) {
    const struct {
        const char* name;
        bool targetFood, targetExercise, exclude;
        std::vector<std::string> list;
        bool food, exercise;
        const char* category;
        bool applies;
    } cases[] = {
        {"food target, food", true, false, false, {}, true, false, "Meat", true},
        {"food target, exercise", true, false, false, {}, false, true, "Run", false},
        {"food target, both", true, false, false, {}, true, true, "", false},
        {"both target, both", true, true, false, {}, true, true, "", true},
        {"exercise target, exercise", false, true, false, {}, false, true, "Run", true},
        {"measurement target, neither", false, false, false, {}, false, false, "x", true},
        {"food target, neither", true, false, false, {}, false, false, "", false},
        {"measurement target, food", false, false, false, {}, true, false, "", false},
        {"exclude with empty list", true, false, true, {}, true, false, "Meat", false},
        {"exclude with empty list, no category", true, false, true, {}, true, false, "", false},
        {"include list, empty category", true, false, false, {"Meat"}, true, false, "", true},
        {"include list, listed", true, false, false, {"Meat"}, true, false, "Meat", true},
        {"include list, unlisted", true, false, false, {"Meat"}, true, false, "Dairy", false},
        {"exclude list, listed", true, false, true, {"Meat"}, true, false, "Meat", false},
        {"exclude list, unlisted", true, false, true, {"Meat"}, true, false, "Dairy", true},
        {"exclude list, empty category", true, false, true, {"Meat"}, true, false, "", true},
    };
    for (const auto& c : cases) {
        HVDCalTarget target;
        // A new target already counts food, so both flags are set in each case. Without that, the
        // measurement and exercise cases would still be food targets.
        target.set_food(c.targetFood);
        target.set_exercise(c.targetExercise);
        target.set_exclude_mode(c.exclude);
        target.set_categories(c.list);
        EXPECT_EQ(target.applies_to(c.food, c.exercise, c.category), c.applies) << c.name;
    }
}

// Checks that the list and the mode change together. An empty list means everything in include
// mode and nothing in exclude mode, so whenever an edit empties the list the mode has to flip, or
// the target would count the opposite of what was asked.
TEST(CalTarget, IncludingAndExcludingCategoriesSwitchModes) {
    HVDCalTarget target;
    target.set_categories({"Meat"});
    // Taking out the one included category leaves an empty list. In include mode that would count
    // everything, so the target switches to exclude mode.
    target.exclude_category("Meat");
    EXPECT_TRUE(target.exclude_mode());
    EXPECT_TRUE(target.categories().empty()) << "the target now counts nothing";
    // From counting nothing, including a category goes back to include mode with just that
    // category listed.
    target.include_category("Meat");
    EXPECT_FALSE(target.exclude_mode());
    EXPECT_EQ(target.categories(), (std::vector<std::string>{"Meat"}));

    HVDCalTarget excluding;
    excluding.set_exclude_mode(true);
    excluding.set_categories({"Meat"});
    // The reverse case: the one excluded category is allowed again. An empty list in exclude mode
    // would count nothing, so the mode returns to include.
    excluding.include_category("Meat");
    EXPECT_FALSE(excluding.exclude_mode());
    EXPECT_TRUE(excluding.categories().empty()) << "every category counts again";

    HVDCalTarget all;
    // A new target counts every category, and an include list could not express all but one.
    // Exclude mode with the category on the list does.
    all.exclude_category("Meat");
    EXPECT_TRUE(all.exclude_mode());
    EXPECT_EQ(all.categories(), (std::vector<std::string>{"Meat"}));
    all.exclude_category("Dairy");
    EXPECT_EQ(all.categories(), (std::vector<std::string>{"Meat", "Dairy"}));
    all.exclude_category("Dairy");
    EXPECT_EQ(all.categories().size(), 2u) << "no longer counted: nothing to do";

    HVDCalTarget several;
    // The list may hold duplicates. Excluding Meat must remove both copies, since one left behind
    // would keep the category counted.
    several.set_categories({"Meat", "Dairy", "Meat"});
    several.exclude_category("Meat");
    EXPECT_FALSE(several.exclude_mode());
    EXPECT_EQ(several.categories(), (std::vector<std::string>{"Dairy"}));
    // Dairy is listed already, so it is not added a second time. Fish is new and goes to the end
    // of the list.
    several.include_category("Dairy");
    EXPECT_EQ(several.categories(), (std::vector<std::string>{"Dairy"}));
    several.include_category("Fish");
    EXPECT_EQ(several.categories(), (std::vector<std::string>{"Dairy", "Fish"}));
}

TEST(CalTarget, TheListDecidesTheDailyAndDaySoFarEntries) {
    HVDCalTarget target;
    // An empty include list lets a category such as Meat through in applies_to(), but it does not
    // count the Daily entry. That entry has to be named.
    EXPECT_FALSE(target.list_counts_daily());
    target.set_categories({"Daily"});
    EXPECT_TRUE(target.list_counts_daily());
    EXPECT_FALSE(target.list_counts_day_so_far());
    // The list stays the same and the mode alone changes, which reverses both answers: Daily is
    // now excluded, and the day-so-far entry counts because it is not on the list.
    target.set_exclude_mode(true);
    EXPECT_FALSE(target.list_counts_daily());
    EXPECT_TRUE(target.list_counts_day_so_far());
}

// Limits are held per day, and a period total is divided on the way in and multiplied on the way
// out by the length of the period at that moment. A monthly total of 3100 set in January is 3100 /
// 31 = 100 a day, and reads back in February 2027 as 100 * 28 = 2800. So the same target shows a
// different total when the month or year has another length.
TEST(CalTarget, PeriodTotalsFollowTheCurrentMonth) {
    const struct {
        // The time at which the total is read back. It is always set in January 2027, so cases
        // with another month or year here show the effect of its length.
        HVDate now;
        int period;
        double total;
        double perDay;
        double back;
    } cases[] = {{utc(2027, 1, 15), 20, 3100, 100, 3100},  {utc(2027, 2, 15), 20, 3100, 100, 2800},
                 {utc(2028, 2, 15), 200, 3100, 100, 2900}, {utc(2027, 1, 15), 10, 700, 100, 700},
                 {utc(2027, 1, 15), 100, 700, 100, 700},   {utc(2027, 1, 15), 0, 700, 700, 700},
                 {utc(2027, 1, 15), 30, 36500, 100, 36500}, {utc(2028, 1, 15), 300, 36500, 100, 36600},
                 {utc(2027, 1, 15), 55, 70, 70, 70}};
    for (const auto& c : cases) {
        // A new clock for each case puts the date back to January before the totals are set,
        // whatever the previous case moved it to.
        caltest::CalClock clock(utc(2027, 1, 15));
        HVDCalTarget target;
        // The period has to be set before the totals, because the division into days depends on
        // it.
        target.set_period(c.period, false);
        target.set_period_maximum(c.total);
        target.set_period_minimum(c.total / 2);
        EXPECT_DOUBLE_EQ(target.maximum(), c.perDay) << c.period;
        EXPECT_DOUBLE_EQ(target.minimum(), c.perDay / 2) << c.period;
        clock.set(c.now);
        EXPECT_DOUBLE_EQ(target.period_maximum(), c.back) << c.period << " " << c.now;
        EXPECT_DOUBLE_EQ(target.period_minimum(), c.back / 2) << c.period;
    }
}

// Codes 10, 20 and 30 are daily limits balanced over a week, month or year: the balance slot is
// the long one, but the whole-period slot and the start of the time so far remain the day itself.
// With 100, 200 and 300 the limit belongs to the whole period, so all three use the long one. The
// unknown code 7 behaves like 0.
TEST(CalTarget, PeriodSlotsAndTexts) {
    caltest::CalClock clock(utc(2026, 12, 16, 10));
    const HVDate date = utc(2026, 12, 16, 15);
    const struct {
        int period;
        const char* suffix;
        bool whole;
        HVDateSlot balance;
        HVDateSlot wholeSlot;
        HVDate start;
    } cases[] = {
        {0, "", false, HVDateSlot::day_of(date), HVDateSlot::day_of(date), utc(2026, 12, 16)},
        {10, "per day/wk", false, HVDateSlot::week_of(date), HVDateSlot::day_of(date), utc(2026, 12, 16)},
        {20, "per day/mo", false, HVDateSlot::month_of(date), HVDateSlot::day_of(date), utc(2026, 12, 16)},
        {30, "per day/yr", false, HVDateSlot::year_of(date), HVDateSlot::day_of(date), utc(2026, 12, 16)},
        {100, "per week", true, HVDateSlot::week_of(date), HVDateSlot::week_of(date), utc(2026, 12, 13)},
        {200, "per month", true, HVDateSlot::month_of(date), HVDateSlot::month_of(date), utc(2026, 12, 1)},
        {300, "per year", true, HVDateSlot::year_of(date), HVDateSlot::year_of(date), utc(2026, 1, 1)},
        {7, "", false, HVDateSlot::day_of(date), HVDateSlot::day_of(date), utc(2026, 12, 16)},
    };
    for (const auto& c : cases) {
        HVDCalTarget target;
        target.set_period(c.period, true);
        EXPECT_EQ(target.period_unit_text(), c.suffix) << c.period;
        EXPECT_EQ(target.is_whole_period(), c.whole) << c.period;
        EXPECT_TRUE(target.balance_slot(date) == c.balance) << c.period;
        EXPECT_TRUE(target.whole_period_slot(date) == c.wholeSlot) << c.period;
        // The range so far runs to the end of the given day, not to the given time, so entries
        // later than 15:00 on that day are inside it.
        const HVDateSlot soFar = target.period_so_far(date);
        EXPECT_TRUE(soFar == HVDateSlot::from_range(c.start, date.end_of_day(), true)) << c.period;
    }
}

TEST(CalTarget, ChoiceListsAndOrderCompare) {
    HVIdString scopes;
    HVDCalTarget::target_scope_choices(scopes);
    ASSERT_EQ(scopes.size(), 4);
    const char* scopeTexts[] = {"Measurement (such as Weight and Height)", "Exercise only.", "Food only.",
                                "Both food and exercise."};
    // The choices are offered in an order of their own, not by code: exercise, code 2, comes
    // before food, code 1. The code travels in the first part of the id, so a caller has to use
    // the id and not the position.
    const int scopeCodes[] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(scopes.id_at(i), HVId(scopeCodes[i], -1, -1));
        EXPECT_EQ(scopes.name_at(i), scopeTexts[i]);
    }
    HVIdString periods;
    HVDCalTarget::target_period_choices(periods);
    ASSERT_EQ(periods.size(), 5);
    const char* periodTexts[] = {"Daily", "Daily balanced Weekly", "Daily balanced Monthly", "Weekly", "Monthly"};
    // The yearly codes 30 and 300 are not offered as choices, although a target accepts them and
    // has texts and slots for them.
    const int periodCodes[] = {0, 10, 20, 100, 200};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(periods.id_at(i), HVId(periodCodes[i], -1, -1));
        EXPECT_EQ(periods.name_at(i), periodTexts[i]);
    }
    HVDCalTarget first;
    HVDCalTarget second;
    first.set_order(1);
    second.set_order(2);
    // The result is 1 when the first argument has the higher order and 0 when it has the lower
    // one. It is not negative in that case, so it cannot stand in for a three-way comparison.
    EXPECT_EQ(HVDCalTarget::compare_target_order(&second, &first), 1);
    EXPECT_EQ(HVDCalTarget::compare_target_order(&first, &second), 0);
    EXPECT_EQ(HVDCalTarget::scope_code(true, true), 3);
}

// A new target is a calculated one, so the minimum and maximum are left out of the text. The
// related target, the show flags, the ranking and the dismiss date, still at their defaults, do
// not appear either.
TEST(CalTargetStored, ANewTargetWritesNoLimits) {
    const HVDCalTarget target;
    EXPECT_EQ(hvtest::written_text(target, 15),
              "{HVDCalTarget\n!n!\n!v!-1\n!u!-1\n!c!1\n!f!1\n!e!0\n!x!0\n!p!0\n!o!-1\n}\n");
}

TEST(CalTargetStored, ASetTargetWritesItsLimitsAndTheGraphFlagTwice) {
    caltest::CalClock clock(utc(2026, 12, 15, 10));
    HVDCalTarget target;
    target.set_name("Protein");
    target.set_value_id(8);
    target.set_units(100);
    // Without this the limits set below would not be written, as a calculated target leaves them
    // out.
    target.set_calculated(false);
    target.set_minimum(50);
    target.set_maximum(120.5);
    target.set_related(9);
    target.set_categories({"Meat", "Dairy"});
    target.set_order(4);
    target.set_show_home(true);
    target.set_show_graph(true);
    target.set_ranking(2);
    target.set_dismiss_date(utc(2026, 12, 13, 23, 59, 59));
    const std::string text = hvtest::written_text(target, 15);
    EXPECT_EQ(text, hvtest::fixture_text("cal/target_set_v15.txt"));
    const auto read = hvtest::record_from_fixture<HVDCalTarget>("cal/target_set_v15.txt", 15);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->show_graph());
    EXPECT_EQ(read->categories(), (std::vector<std::string>{"Meat", "Dairy"}));
    EXPECT_DOUBLE_EQ(read->maximum(), 120.5);
    EXPECT_EQ(read->dismiss_date(), utc(2026, 12, 13, 23, 59, 59));
    // Writing the target that was read must give the same text again, which also covers the fields
    // not checked one by one.
    EXPECT_EQ(hvtest::written_text(*read, 15), text);

    std::string single = text;
    // Removes one of the two graph entries; the entry with its line end is six characters long. In
    // format 15 the flag takes both entries to read as set, so a writer that put it down once
    // would lose it.
    single.erase(single.find("!sg!1\n"), 6);
    const std::unique_ptr<HVObject> once = hvtest::object_from_text(single, 15);
    ASSERT_NE(once, nullptr);
    EXPECT_FALSE(dynamic_cast<HVDCalTarget&>(*once).show_graph()) << "a single entry reads as clear";
}

// Leaving out the limits is a matter of writing alone. The target is still calculated by default,
// so 10 and 20 do not reach the text and reading gives 0 back, while limits that do stand in a
// text are taken even with the calculated flag set.
TEST(CalTargetStored, ACalculatedTargetKeepsItsLimitsUntilRecalculated) {
    HVDCalTarget target;
    target.set_minimum(10);
    target.set_maximum(20);
    const std::string text = hvtest::written_text(target, 15);
    EXPECT_EQ(text.find("!min!"), std::string::npos);
    EXPECT_EQ(text.find("!max!"), std::string::npos);
    const std::unique_ptr<HVObject> read = hvtest::object_from_text(text, 15);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(dynamic_cast<HVDCalTarget&>(*read).maximum(), 0.0);
    const std::unique_ptr<HVObject> carried =
        hvtest::object_from_text("{HVDCalTarget\n!c!1\n!min!1.5\n!max!2.5\n}\n", 15);
    ASSERT_NE(carried, nullptr);
    EXPECT_DOUBLE_EQ(dynamic_cast<HVDCalTarget&>(*carried).maximum(), 2.5) << "limits in a file are read";
}

// In format 9 an energy target, value id 0, may be stored as excluding with an empty list. Taken
// as it stands that would count nothing, so reading fills the list with the two automatic entries
// and other entries go on counting.
TEST(CalTargetStored, AnExcludingEnergyTargetCountsAllButTheAutomaticEntries) {
    const auto energy = hvtest::record_from_fixture<HVDCalTarget>("cal/target_v9.txt", 9);
    ASSERT_NE(energy, nullptr);
    EXPECT_TRUE(energy->exclude_mode());
    EXPECT_EQ(energy->categories(), (std::vector<std::string>{"Daily", "Day so far"}));
    EXPECT_EQ(energy->container_tag(), "q") << "older files filed targets under T";
    EXPECT_EQ(energy->id(), 31);
    EXPECT_TRUE(energy->show_graph());
    EXPECT_DOUBLE_EQ(energy->minimum(), 6000);
    EXPECT_EQ(energy->period(), 10);

    std::string weightText = hvtest::fixture_text("cal/target_v9.txt");
    // Changes the value id from 0 to 100 and nothing else, so any difference in the result comes
    // from the value id.
    weightText.replace(weightText.find("!v!0"), 4, "!v!100");
    const std::unique_ptr<HVObject> weight = hvtest::object_from_text(weightText, 9);
    ASSERT_NE(weight, nullptr);
    const HVDCalTarget& typed = dynamic_cast<HVDCalTarget&>(*weight);
    // For another value the empty exclude list is kept as stored, and the target applies to
    // neither of the entries tried.
    EXPECT_TRUE(typed.categories().empty());
    EXPECT_FALSE(typed.applies_to(true, false, "Meat"));
    EXPECT_FALSE(typed.applies_to(false, true, ""));

    // The same text is read as format 10, so the tag conversion is shown to depend on the format
    // number and not on the content.
    const std::unique_ptr<HVObject> current = hvtest::object_from_text(hvtest::fixture_text("cal/target_v9.txt"), 10);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(dynamic_cast<HVDCalTarget&>(*current).container_tag(), "T") << "from format 10 the tag is left";
}

TEST(CalTargetStored, TheOldestFormatUsesLongKeys) {
    const auto target = hvtest::record_from_fixture<HVDCalTarget>("cal/target_v0.txt", 0);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->name(), "Protein");
    EXPECT_EQ(target->value_id(), 8);
    EXPECT_EQ(target->units(), 100);
    EXPECT_FALSE(target->is_calculated());
    EXPECT_DOUBLE_EQ(target->minimum(), 50);
    EXPECT_DOUBLE_EQ(target->maximum(), 120.5);
    EXPECT_EQ(target->categories(), (std::vector<std::string>{"Meat", "Dairy"}));
    EXPECT_EQ(target->period(), 100);
    EXPECT_EQ(target->order(), 4);
    EXPECT_TRUE(target->show_home());
    EXPECT_TRUE(target->show_graph()) << "one entry in the long form";
    // The related target, the ranking and the dismiss date come out with the defaults of a new
    // target.
    EXPECT_EQ(target->related(), -1);
    EXPECT_EQ(target->ranking(), 0);
    EXPECT_TRUE(target->dismiss_date().is_end_of_time());
    EXPECT_EQ(target->id(), 17);
    EXPECT_EQ(target->container_tag(), "q");
    const std::string written = hvtest::written_text(*target, 0);
    // Writing in format 0 goes back to the long keys and gives limits fifteen decimals. The graph
    // flag is followed directly by the record's id, so it appears once there, unlike in format 15.
    EXPECT_NE(written.find("!Minimum!50.000000000000000\n"), std::string::npos);
    EXPECT_NE(written.find("!sg!1\n!HVDBObject+I!17"), std::string::npos);
}

// Three ways of copying: the copy constructor and create() give an object that writes the same
// text as the source, while copy_values() takes over the target's values and leaves the id of the
// receiving object alone.
TEST(CalTarget, CopiesAndTheCreateFunction) {
    const auto source = hvtest::record_from_fixture<HVDCalTarget>("cal/target_v0.txt", 0);
    ASSERT_NE(source, nullptr);
    const HVDCalTarget copy(*source);
    EXPECT_EQ(hvtest::written_text(copy, 15), hvtest::written_text(*source, 15));
    HVDCalTarget values;
    values.copy_values(*source);
    EXPECT_EQ(values.name(), "Protein");
    EXPECT_EQ(values.id(), -1) << "the record part stays";
    // Copying a target onto itself must not lose anything; the order is still 4 afterwards.
    values.copy_values(values);
    EXPECT_EQ(values.order(), 4);
    HVObject* made = nullptr;
    ASSERT_EQ(HVDCalTarget::create(&made, source.get()), 0);
    // create() hands back a new object through the pointer, and the caller has to delete it.
    std::unique_ptr<HVObject> owned(made);
    EXPECT_EQ(hvtest::written_text(*made, 15), hvtest::written_text(*source, 15));
    const HVDCalFast other;
    const hvtest::QuietErrors quiet;
    HVObject* refused = nullptr;
    // The source arrives as a general object, so its type is checked at run time. A fasting plan
    // given as source is refused with an exception.
    EXPECT_EQ(hvtest::thrown_message([&] { HVDCalTarget::create(&refused, &other); }),
              "Dynamic cast to HVDCalTarget failed.");
    std::ostringstream out;
    source->dump(out, 0);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "Target");
    EXPECT_NE(out.str().find("category[1]:"), std::string::npos);
}

}  // namespace

namespace {

// For energy a fast day caps the maximum at 2092.9 and moves the minimum down by the same amount,
// so the width stays: 6000 to 8000 becomes 92.9 to 2092.9. Protein is multiplied by the fast-day
// ratio instead, and on a full day both are multiplied by the other ratio. A weight target keeps
// its range on either day.
TEST(CalFastRange, TheFastingPlanNarrowsAndWidensDayRanges) {
    // Monday 14 December 2026 is a fast day, Tuesday a full day.
    const HVDate monday = utc(2026, 12, 14, 12);
    const HVDate tuesday = utc(2026, 12, 15, 12);
    HVDCalTarget energy;
    energy.set_value_id(0);
    HVDCalTarget foodEnergy;
    foodEnergy.set_value_id(145);
    HVDCalTarget protein;
    protein.set_value_id(8);
    HVDCalTarget weight;
    weight.set_value_id(100);
    weight.set_scope(0);
    const struct {
        const char* name;
        const HVDCalTarget* target;
        HVDate date;
        double minimum, maximum;
        double newMinimum, newMaximum;
    } cases[] = {
        {"fast day", &energy, monday, 6000, 8000, 92.9, 2092.9},
        {"fast day, wide range", &energy, monday, 2000, 8000, -3907.1, 2092.9},
        {"fast day, below the limit", &energy, monday, 1000, 1500, 1000, 1500},
        {"food energy, fast day", &foodEnergy, monday, 6000, 8000, 92.9, 2092.9},
        {"full day", &energy, tuesday, 6000, 8000, 7800, 10400},
        {"protein, fast day", &protein, monday, 50, 100, 25, 50},
        {"protein, full day", &protein, tuesday, 50, 100, 65, 130},
        {"weight, fast day", &weight, monday, 70000, 80000, 70000, 80000},
        {"weight, full day", &weight, tuesday, 70000, 80000, 70000, 80000},
    };
    HVDCalFast fast;
    fast.set_enabled(true, false);
    // The first ratio is for fast days and the second for full days: protein from 50 to 100
    // becomes 25 to 50 on Monday and 65 to 130 on Tuesday.
    fast.set_ratios(0.5, 1.3);
    for (const auto& c : cases) {
        // adjust_range() changes the limits in place, so it works on copies and the table keeps
        // its starting values.
        double minimum = c.minimum;
        double maximum = c.maximum;
        fast.adjust_range(*c.target, minimum, maximum, c.date);
        EXPECT_NEAR(minimum, c.newMinimum, 0.01) << c.name;
        EXPECT_NEAR(maximum, c.newMaximum, 0.01) << c.name;
    }
    // A plan that was not enabled must leave the limits exactly as they were, even on a Monday,
    // hence the exact comparison.
    HVDCalFast off;
    double minimum = 6000;
    double maximum = 8000;
    off.adjust_range(energy, minimum, maximum, monday);
    EXPECT_EQ(minimum, 6000);
    EXPECT_EQ(maximum, 8000);
}

}  // namespace
