// Marking a prayer prayed or reviewed: counts, urgency and repeat steps, and the setters.
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/tests/prayertestsupport.h"

#include <gtest/gtest.h>

using namespace prayertest;

namespace {

// The urgency steps at the first marking of a day only, while the count drops at each one: 10 goes
// to 8 and stays there through the second marking, as the count runs 2, 1, 0.
TEST(PrayerMarking, StepOncePerDayCountDownEachTime) {
    Clock clock;
    HVDPrayer prayer;
    prayer.edit_schedule().set_urgency(10);
    prayer.edit_schedule().set_decrement(2);
    // The second argument is the count of prayers left, which the next line relies on.
    prayer.set_manual_selection(1, 2, false);
    ASSERT_EQ(2, prayer.remaining_count());

    clock.at(-2 * kHour);
    prayer.mark_prayed(20);
    EXPECT_DOUBLE_EQ(8, prayer.schedule().urgency());
    EXPECT_EQ(1, prayer.remaining_count());
    EXPECT_EQ(1, prayer.manual_selection());  // a count is left

    clock.at(0);
    // This marking uses up the last count, and that also ends the manual selection.
    prayer.mark_prayed(20);
    EXPECT_DOUBLE_EQ(8, prayer.schedule().urgency());
    EXPECT_EQ(0, prayer.remaining_count());
    EXPECT_EQ(0, prayer.manual_selection());
    EXPECT_TRUE(prayer.last_prayer() == HVDate::now());

    // The next day's first prayer steps again.
    clock.at(kDay);
    prayer.mark_prayed(20);
    EXPECT_DOUBLE_EQ(6, prayer.schedule().urgency());
}

// The count runs 3, 2, 1, 0 with the clock standing still. The place and time of change are taken
// after the first marking, so the second must lower the count without recording a change.
TEST(PrayerMarking, SameSecondCountsDownOnly) {
    Clock clock;
    HVDPrayer prayer;
    prayer.set_auto_selected(true, 3, false);
    prayer.mark_prayed(0);
    const std::string location = prayer.modify_location();
    const HVDate modified = prayer.modify_time();
    prayer.mark_prayed(0);
    EXPECT_EQ(1, prayer.remaining_count());
    EXPECT_TRUE(prayer.auto_selected());
    EXPECT_TRUE(modified == prayer.modify_time());
    EXPECT_EQ(location, prayer.modify_location());
    // The automatic selection lasts until the count reaches 0, here at the third marking.
    prayer.mark_prayed(0);
    EXPECT_FALSE(prayer.auto_selected());
}

// One marking of a new prayer: its urgency and decrement before, the ceiling handed to
// mark_prayed, and both values expected after.
struct StepCase {
    double urgency;
    double decrement;
    double ceiling;
    double urgencyAfter;
    double decrementAfter;
};

TEST(PrayerMarking, UrgencyStepBounds) {
    // Urgency stops at 1, so 2 less 3 gives 1, and a negative decrement raises it, so 18 becomes
    // 22, cut to a ceiling of 20. Reaching either bound, even exactly as 1.5 less 0.5 does, sets
    // the decrement to 0. A ceiling of 1 or 0.5 sets no limit, and 22 stands.
    const StepCase cases[] = {
        {10, 2, 20, 8, 2},   {2, 3, 20, 1, 0},     {18, -4, 20, 20, 0},
        {18, -4, 1, 22, -4}, {18, -4, 0.5, 22, -4}, {1.5, 0.5, 20, 1, 0},
    };
    Clock clock;
    for (const StepCase& c : cases) {
        // Each row needs a prayer of its own: the clock does not move, and one already marked
        // today would not step again.
        HVDPrayer prayer;
        prayer.edit_schedule().set_urgency(c.urgency);
        prayer.edit_schedule().set_decrement(c.decrement);
        prayer.mark_prayed(c.ceiling);
        EXPECT_DOUBLE_EQ(c.urgencyAfter, prayer.schedule().urgency()) << c.urgency << " " << c.decrement;
        EXPECT_DOUBLE_EQ(c.decrementAfter, prayer.schedule().decrement()) << c.urgency << " " << c.decrement;
    }
}

// With a repeat set, the decrement moves the interval and leaves the urgency alone. Of -1.7 only
// the whole unit counts, so 2 weeks become 1, and the next day's marking does not take the
// interval below 1.
TEST(PrayerMarking, RepeatIntervalStepsByWholeUnits) {
    Clock clock;
    HVDPrayer prayer;
    HVDateRepeat& repeat = prayer.edit_schedule().repeat();
    repeat.set_type(HVDateRepeat::Weeks);
    repeat.set_interval(2);
    prayer.edit_schedule().set_decrement(-1.7);
    prayer.mark_prayed(20);
    EXPECT_EQ(1, prayer.schedule().repeat().interval());
    clock.at(kDay);
    prayer.mark_prayed(20);
    EXPECT_EQ(1, prayer.schedule().repeat().interval());
    // The urgency was never set here, so 5 is what a new prayer starts with.
    EXPECT_DOUBLE_EQ(5, prayer.schedule().urgency());
}

TEST(PrayerMarking, LeavesReviewFocusAndGroup) {
    Clock clock;
    HVDPrayer prayer;
    clock.at(-kDay);
    // Reviewed a day earlier, so that a marking which wrote the review time would show.
    prayer.mark_reviewed();
    clock.reset();
    // The current group is shared by all prayers. This one takes 3 when it is selected and must
    // keep it after the shared value goes back to -1.
    HVDPrayer::set_current_prayer_group(3);
    prayer.set_manual_selection(1, 0, true);
    HVDPrayer::set_current_prayer_group(-1);
    const HVDate focus = HVDate::now() + HVDuration::from_seconds(kHour);
    prayer.set_focus(focus, false);
    const HVDate review = prayer.last_review();
    prayer.mark_prayed(0);
    EXPECT_TRUE(review == prayer.last_review());
    EXPECT_TRUE(focus == prayer.focus_end());
    EXPECT_EQ(3, prayer.prayer_group());
}

TEST(PrayerMarking, ReviewedAndFocusEnded) {
    Clock clock;
    HVDPrayer prayer;
    prayer.request_review();
    prayer.set_auto_review(true);
    prayer.mark_reviewed();
    EXPECT_TRUE(prayer.last_review() == HVDate::now());
    EXPECT_TRUE(prayer.reviewed_today());
    EXPECT_FALSE(prayer.manual_review());
    EXPECT_FALSE(prayer.auto_review());

    prayer.set_focus(HVDate::now() + HVDuration::from_seconds(kHour), false);
    ASSERT_TRUE(prayer.in_focus());
    prayer.end_focus();
    EXPECT_FALSE(prayer.in_focus());
    // The focus is ended by moving its end to one second before now.
    EXPECT_TRUE(prayer.focus_end() == HVDate::now() - HVDuration::from_seconds(1));
    // Not in focus: nothing to end.
    const HVDate ended = prayer.focus_end();
    // A minute later, a second call that wrote the end again would give a different time.
    clock.at(60);
    prayer.end_focus();
    EXPECT_TRUE(ended == prayer.focus_end());
}

TEST(PrayerMarking, SettersMarkOnlyChanges) {
    Clock clock;
    HVDPrayer prayer;
    // These four calls give a new prayer nothing it does not already hold, so the place of change
    // must stay empty until the contact flag really changes.
    prayer.set_person_id(-1);
    prayer.set_remaining_count(0);
    prayer.set_contact_flag(false);
    prayer.set_focus(HVDate::end_of_time(), false);
    EXPECT_TRUE(prayer.modify_location().empty());
    prayer.set_contact_flag(true);
    EXPECT_FALSE(prayer.modify_location().empty());
    EXPECT_TRUE(prayer.has_contact_flag());
}

TEST(PrayerMarking, InitNewStartsFromTheCreateTime) {
    Clock clock;
    HVDPrayer::set_current_prayer_group(5);
    HVDPrayer prayer;
    // The create time has to be set before init_new, which takes the last prayer and last review
    // times from it.
    prayer.create_time() = HVDate::now();
    prayer.init_new();
    HVDPrayer::set_current_prayer_group(-1);
    EXPECT_TRUE(prayer.last_prayer() == prayer.create_time());
    EXPECT_TRUE(prayer.last_review() == prayer.create_time());
    EXPECT_EQ(1, prayer.manual_selection());
    EXPECT_EQ(5, prayer.prayer_group());
}

}  // namespace
