// A prayer's selection for the day: counts, focus, manual and group selection, the daily reset
// and its state.
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibVezaz/tests/prayertestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace prayertest;

namespace {

// What a change mark leaves on the record: compared before and after a call
// to see whether it marked the prayer changed.
std::string mark_of(const HVDPrayer& prayer) {
    // The time is taken from the clock, so a test moves the clock between two of these texts; a
    // mark made at an unchanged time could otherwise look like no mark.
    std::ostringstream text;
    HVDate::write_compact(text, prayer.modify_time());
    return text.str() + "|" + prayer.modify_location();
}

// A rule of every single day; CountPerPrayPerDayRule uses it to show that a repeating prayer keeps
// its count.
void make_repeating(HVDPrayer& prayer) {
    prayer.edit_schedule().repeat().set_type(HVDateRepeat::Days);
    prayer.edit_schedule().repeat().set_interval(1);
}

// Restores the process-wide prayer group after a test that sets it.
struct CurrentGroup {
    // The end sets -1, the value for no group, and not the group that was set before, so two of
    // these must not be nested.
    explicit CurrentGroup(int id) { HVDPrayer::set_current_prayer_group(id); }
    ~CurrentGroup() { HVDPrayer::set_current_prayer_group(-1); }
};

// The rule, the urgency and the count before, with the count that on_selected alone should leave.
struct CountCase {
    int rule;
    double urgency;
    bool repeating;
    int countBefore;
    int expected;
};

// How each kind of selection applies the rule: on_selected alone, the daily
// selection and the user's "pray today" (both first raise the count to 1).
enum class Selection { Rule, Auto, Manual };

// Applies the rule in the chosen way. The last argument is false in all three calls, so that no
// focus starts and the count is looked at by itself.
void select(HVDPrayer& prayer, Selection how, int rule) {
    switch (how) {
    case Selection::Rule: prayer.on_selected(rule, false); break;
    case Selection::Auto: prayer.set_auto_selected(true, rule, false); break;
    case Selection::Manual: prayer.set_manual_selection(1, rule, false); break;
    }
}

TEST(PrayerSelection, CountPerPrayPerDayRule) {
    // A rule of 0 or more raises the count to the rule, and to at least 1. A negative rule divides
    // the urgency and cuts the fraction: -3 with 10 gives 3, while -4 with 2 gives 0, raised to 1.
    // Below -10000 the expected counts fit a divisor of what lies beyond it, plus one: -10002 with
    // 10 gives 10 / 2 + 1 = 6. A higher count stays as it is, and so does the count of a repeating
    // prayer.
    const CountCase cases[] = {
        {0, 5, false, 0, 1},          {4, 5, false, 0, 4},       {4, 5, false, 5, 5},
        {-3, 10, false, 0, 3},        {-4, 2, false, 0, 1},      {-10002, 10, false, 0, 6},
        {-20000, 10, false, 0, 1},    {-3, 10, true, 2, 2},      {-3, 10, true, 0, 0},
        {-10000, 30000, false, 0, 3}, {-3, 10, false, 5, 5},
    };
    Clock clock;
    for (const CountCase& c : cases) {
        for (Selection how : {Selection::Rule, Selection::Auto, Selection::Manual}) {
            // A new prayer for each way of selecting, as the count left by one would change what
            // the next one gives.
            HVDPrayer prayer;
            prayer.edit_schedule().set_urgency(c.urgency);
            if (c.repeating) make_repeating(prayer);
            prayer.set_remaining_count(c.countBefore);
            const std::string before = mark_of(prayer);
            // Five seconds on, so that a change mark would carry another time than the one in the
            // text taken before.
            clock.at(5);
            select(prayer, how, c.rule);
            // The two other ways raise the count to 1 first. It matters for the repeating prayer
            // with a count of 0: the rule alone leaves 0, the others give 1.
            const int expected = how == Selection::Rule ? c.expected : std::max(1, c.expected);
            EXPECT_EQ(expected, prayer.remaining_count())
                << "rule " << c.rule << " urgency " << c.urgency << " selection " << static_cast<int>(how);
            // Only the user's choice is a change of the record.
            EXPECT_EQ(how != Selection::Manual, before == mark_of(prayer)) << "rule " << c.rule;
            clock.reset();
        }
    }
}

TEST(PrayerSelection, FocusStartsOnSelectionOnce) {
    Clock clock;
    HVDPrayer prayer;
    prayer.on_selected(1, true);
    // Worked out while the clock still stands at the time of the selection: six hours after noon
    // is 18:00, and the end is 23:59 of that day.
    const HVDate expected = HVDate::parse_expression("Now +6Hours 23:59");
    EXPECT_TRUE(prayer.in_focus());
    EXPECT_TRUE(expected == prayer.focus_end());
    // Not stamped with the current time: the modify time only moves on.
    EXPECT_FALSE(prayer.modify_time() == HVDate::now());

    // Already in focus: a later selection keeps the end.
    clock.at(2 * kHour);
    // Six hours from 14:00 still end on the same day, so an end set anew would look the same. The
    // unchanged mark shows that the second selection did nothing.
    const std::string before = mark_of(prayer);
    prayer.on_selected(1, true);
    EXPECT_TRUE(expected == prayer.focus_end());
    EXPECT_EQ(before, mark_of(prayer));
}

TEST(PrayerSelection, AutoSelectionMarksNothing) {
    Clock clock;
    HVDPrayer prayer;
    const std::string before = mark_of(prayer);
    prayer.set_auto_selected(true, -3, false);
    EXPECT_TRUE(prayer.auto_selected());
    EXPECT_EQ(1, prayer.remaining_count());  // urgency 5 / 3, truncated
    prayer.set_auto_selected(true, -3, false);
    // Taking the selection back leaves the count it raised.
    prayer.set_auto_selected(false, -3, false);
    EXPECT_FALSE(prayer.auto_selected());
    EXPECT_EQ(1, prayer.remaining_count());
    EXPECT_EQ(before, mark_of(prayer));
}

TEST(PrayerSelection, ManualSelectionSteps) {
    Clock clock;
    HVDPrayer prayer;
    std::string before = mark_of(prayer);
    prayer.set_manual_selection(1, 3, false);
    EXPECT_EQ(1, prayer.manual_selection());
    EXPECT_EQ(-1, prayer.prayer_group());
    EXPECT_EQ(3, prayer.remaining_count());
    EXPECT_NE(before, mark_of(prayer));

    // The same state again: only a new group is taken, without a mark.
    {
        // The rule is not applied again for an unchanged state: the count stays 3, although a
        // first selection under a group gives 1 (ThroughAGroupPraysOnce).
        CurrentGroup group(7);
        clock.at(60);
        before = mark_of(prayer);
        prayer.set_manual_selection(1, 3, false);
        EXPECT_EQ(7, prayer.prayer_group());
        EXPECT_EQ(3, prayer.remaining_count());
        EXPECT_EQ(before, mark_of(prayer));
    }

    clock.at(120);
    before = mark_of(prayer);
    // The group scope has ended by now. Going to 2 clears both the group 7 the prayer took and its
    // count.
    prayer.set_manual_selection(2, 3, false);
    EXPECT_EQ(2, prayer.manual_selection());
    EXPECT_EQ(-1, prayer.prayer_group());
    EXPECT_EQ(0, prayer.remaining_count());
    EXPECT_NE(before, mark_of(prayer));

    // Back to no selection the count stays 0; the rule of 3 passed here has no effect.
    prayer.set_manual_selection(0, 3, false);
    EXPECT_EQ(0, prayer.manual_selection());
    EXPECT_EQ(0, prayer.remaining_count());
}

TEST(PrayerSelection, ThroughAGroupPraysOnce) {
    Clock clock;
    CurrentGroup group(12);
    HVDPrayer prayer;
    // Outside a group the rule of 4 would give a count of 4. With a group set the count is 1, and
    // no focus starts although the last argument is true.
    prayer.set_manual_selection(1, 4, true);
    EXPECT_EQ(12, prayer.prayer_group());
    EXPECT_EQ(1, prayer.remaining_count());
    EXPECT_FALSE(prayer.in_focus());
}

TEST(PrayerSelection, DailyResetKeepsNotTodayOnlyWhileReviewedToday) {
    Clock clock;
    HVDPrayer notReviewed;
    HVDPrayer reviewed;
    reviewed.mark_reviewed();
    for (HVDPrayer* prayer : {&notReviewed, &reviewed}) prayer->set_manual_selection(2, 0, false);
    for (HVDPrayer* prayer : {&notReviewed, &reviewed}) {
        prayer->set_auto_review(true);
        prayer->set_urgent(true);
        prayer->set_auto_selected(true, 0, false);
        // Must follow the automatic selection, which raises the count to 1: with a count left, the
        // daily reset would keep the prayer selected.
        prayer->set_remaining_count(0);
    }
    // An hour later it is still the day of the review, so the two prayers differ just in having
    // been reviewed today.
    clock.at(kHour);
    notReviewed.daily_reset();
    reviewed.daily_reset();
    EXPECT_EQ(0, notReviewed.manual_selection());
    EXPECT_EQ(2, reviewed.manual_selection());
    for (HVDPrayer* prayer : {&notReviewed, &reviewed}) {
        EXPECT_FALSE(prayer->auto_selected());
        EXPECT_FALSE(prayer->auto_review());
        EXPECT_FALSE(prayer->urgent());
    }
}

TEST(PrayerSelection, DailyResetDropsGroupOfAPrayerNotReviewedToday) {
    Clock clock;
    HVDPrayer prayer;
    {
        // The group is set just for the selection. The prayer keeps its 9 after the scope ends, so
        // it is the reset that drops it.
        CurrentGroup group(9);
        prayer.set_manual_selection(1, 0, false);
    }
    prayer.set_auto_selected(true, 0, false);
    EXPECT_EQ(9, prayer.prayer_group());
    prayer.daily_reset();
    EXPECT_EQ(-1, prayer.prayer_group());
    // The selections above raised the count to 1 and nothing lowered it, which is what keeps this
    // selection through the reset.
    EXPECT_TRUE(prayer.auto_selected());  // a count is left
}

// The state to give a prayer, then the two arguments of to_pray_now, then its answer.
struct PrayNowCase {
    const char* name;
    int manual;
    bool autoSelected;
    bool prayedToday;
    int count;
    bool manualAlways;
    bool countKeeps;
    bool expected;
};

// A manual 2 wins over an automatic selection. A selected prayer not yet prayed today is to be
// prayed. Once prayed, it needs countKeeps together with a count above 0, or manualAlways, which
// helps the manual selection but not the automatic one.
TEST(PrayerSelection, ToPrayNow) {
    const PrayNowCase cases[] = {
        {"nothing selected", 0, false, false, 0, true, true, false},
        {"not today", 2, true, false, 1, true, true, false},
        {"pray today", 1, false, false, 0, false, false, true},
        {"pray today, prayed, manual always", 1, false, true, 0, true, false, true},
        {"pray today, prayed", 1, false, true, 0, false, true, false},
        {"pray today, prayed, count kept", 1, false, true, 1, false, true, true},
        {"pray today, prayed, count not kept", 1, false, true, 1, false, false, false},
        {"auto", 0, true, false, 0, false, false, true},
        {"auto, prayed", 0, true, true, 0, true, true, false},
        {"auto, prayed, count kept", 0, true, true, 2, false, true, true},
    };
    Clock clock;
    for (const PrayNowCase& c : cases) {
        HVDPrayer prayer;
        if (c.prayedToday) prayer.mark_prayed(0);
        if (c.manual != 0) prayer.set_manual_selection(c.manual, 0, false);
        prayer.set_auto_selected(c.autoSelected, 0, false);
        // Comes last because the selections before it raise the count, and the case needs exactly
        // its own.
        prayer.set_remaining_count(c.count);
        EXPECT_EQ(c.expected, prayer.to_pray_now(c.manualAlways, c.countKeeps)) << c.name;
    }
}

// The steps build on one prayer, so the order of the texts is tested too: an automatic selection
// hides that it was already prayed, and a manual choice hides the automatic one. The blank at the
// end belongs to each text.
TEST(PrayerSelection, StateText) {
    Clock clock;
    HVDPrayer prayer;
    EXPECT_EQ("Not selected ", prayer.state_text());
    prayer.mark_prayed(0);
    EXPECT_EQ("Already Prayed ", prayer.state_text());
    prayer.set_auto_selected(true, 0, false);
    EXPECT_EQ("Auto-selected, pray ", prayer.state_text());
    prayer.set_manual_selection(1, 0, false);
    EXPECT_EQ("Will pray ", prayer.state_text());
    prayer.set_manual_selection(2, 0, false);
    EXPECT_EQ("Will NOT pray today ", prayer.state_text());
}

// A requested review holds even for a prayer reviewed today. An automatic one is met by today's
// review, and setting its flag again on the same day does not bring it back.
TEST(PrayerSelection, NeedsReview) {
    Clock clock;
    HVDPrayer manual;
    manual.mark_reviewed();
    manual.request_review();
    EXPECT_TRUE(manual.needs_review());

    HVDPrayer automatic;
    automatic.set_auto_review(true);
    EXPECT_TRUE(automatic.needs_review());
    automatic.mark_reviewed();
    EXPECT_FALSE(automatic.needs_review());
    automatic.set_auto_review(true);
    EXPECT_FALSE(automatic.needs_review());
}

}  // namespace
