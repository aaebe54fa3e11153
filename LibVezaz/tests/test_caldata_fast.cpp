// The fasting plan: switching it on and off, the weekly review, copies and its
// stored form.
#include "LibVezaz/tests/caldatatestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcalachievement.h"
#include "LibVezaz/vezaz/cal/records/hvdcalfast.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using caltest::utc;

TEST(CalFast, SwitchingOnGivesMondayAndThursdayWithTheStandardEnergy) {
    const struct {
        bool male;
        double energy;
    } cases[] = {{true, 2511.48}, {false, 2092.9}};
    // The second argument picks the energy: true gives 2511.48 and false 2092.9. set_enabled
    // returns the energy it has set, which is 0 after switching off.
    for (const auto& c : cases) {
        HVDCalFast fast;
        EXPECT_NEAR(fast.set_enabled(true, c.male), c.energy, 0.01) << c.male;
        EXPECT_EQ(fast.days(), (std::vector<int>{1, 4}));
        EXPECT_NEAR(fast.energy(), c.energy, 0.01);
        EXPECT_TRUE(fast.is_enabled());
        // Passing true is a toggle once days are set, so a repeated call does not leave the plan
        // as it was: days and energy are both gone afterwards.
        EXPECT_EQ(fast.set_enabled(true, c.male), 0.0) << "on again while days are set switches it off";
        EXPECT_TRUE(fast.days().empty());
        EXPECT_EQ(fast.energy(), 0.0);
    }
    HVDCalFast off;
    // These days were chosen by hand, not by set_enabled; passing false still switches the plan
    // off and returns 0.
    off.set_days({2});
    off.set_energy(1000);
    EXPECT_EQ(off.set_enabled(false, true), 0.0);
    EXPECT_FALSE(off.is_enabled());
}

TEST(CalFast, TheReviewIsDueFromNoonOfTheDayBeforeTheWeek) {
    // Saturday 19 December 2026 13:00; weeks from Sunday.
    caltest::CalClock clock(utc(2026, 12, 19, 13));
    // The week starts on Sunday 20 December, so the limit is Saturday the 19th at 12:00, an hour
    // before the clock's time. A review at 11:00 is too old, while one at exactly 12:00 counts.
    // With reviews wanted, both an end-of-time date and a default date mean that one is due; with
    // them off, nothing is.
    const struct {
        bool doReview;
        HVDate review;
        bool due;
    } cases[] = {{false, HVDate::end_of_time(), false},
                 {true, HVDate::end_of_time(), true},
                 {true, HVDate(), true},
                 {true, utc(2026, 12, 19, 12, 30), false},
                 {true, utc(2026, 12, 19, 12), false},
                 {true, utc(2026, 12, 19, 11), true},
                 {true, utc(2026, 12, 13, 9), true}};
    for (const auto& c : cases) {
        HVDCalFast fast;
        fast.set_do_review(c.doReview);
        fast.set_review(c.review);
        EXPECT_EQ(fast.needs_review(), c.due) << c.review;
    }
    HVDCalFast reviewed;
    reviewed.set_do_review(true);
    // mark_reviewed stores the clock's present time. 13:00 lies after the noon limit, so the
    // review stops being due at once.
    reviewed.mark_reviewed();
    EXPECT_EQ(reviewed.review(), utc(2026, 12, 19, 13));
    EXPECT_FALSE(reviewed.needs_review());
}

TEST(CalFast, FastDaysFollowTheDatesOwnZone) {
    HVDCalFast fast;
    // Days are numbered from Sunday as 0, which makes 1 Monday and 4 Thursday.
    fast.set_days({1, 4});
    EXPECT_TRUE(fast.is_fast_day(utc(2026, 12, 14, 23)));   // Monday
    EXPECT_FALSE(fast.is_fast_day(utc(2026, 12, 15, 1)));   // Tuesday
    EXPECT_TRUE(fast.is_fast_day(utc(2026, 12, 17, 12)));   // Thursday
    // Monday 09:00 ten hours east is still Sunday in UTC.
    const HVDate east = HVDate::from_fields(2026, 11, 13, 9, 0, 0, 0, 2 * 36000);
    // from_fields counts month and day from zero, so 11 and 13 mean 14 December, and ten hours
    // (36000 seconds) are passed doubled. The instant equals Sunday 23:00 UTC, which the next line
    // rejects: the weekday comes from the zone the date carries, not from UTC.
    EXPECT_TRUE(fast.is_fast_day(east));
    EXPECT_FALSE(fast.is_fast_day(utc(2026, 12, 13, 23)));
}

TEST(CalFast, ADefaultPlanWritesAnEmptyBlockAndReadsBackAsDefault) {
    const HVDCalFast fast;
    const std::string text = hvtest::written_text(fast, 15);
    EXPECT_EQ(text, "{HVDCalFast\n}\n");
    HVDCalFast read;
    // The target is filled first so that the read has something to reset. An empty block must
    // bring days, energy, review flag and review date back to their defaults instead of leaving
    // old values behind.
    read.set_days({3});
    read.set_energy(900);
    read.set_do_review(true);
    read.set_review(utc(2026, 1, 1));
    ASSERT_EQ(read.read_from_text(text, 15), 0);
    EXPECT_TRUE(read.days().empty());
    EXPECT_EQ(read.energy(), 0.0);
    EXPECT_FALSE(read.do_review());
    EXPECT_TRUE(read.review().is_end_of_time());
}

TEST(CalFast, AFullPlanWritesItsKeysInOrder) {
    HVDCalFast fast;
    // The days are given out of order on purpose: they are stored as set, one !d! line for each,
    // and come back as 4, 1 without sorting.
    fast.set_days({4, 1});
    fast.set_energy(2092.9);
    fast.set_do_review(true);
    fast.set_review(utc(2026, 12, 13));
    const std::string text = hvtest::written_text(fast, 15);
    // The review date is stored with day and month counted from zero, so 13 December 2026 appears
    // as 12, 11 and 02026 between two runs of six zeros.
    EXPECT_EQ(text, "{HVDCalFast\n!d!4\n!d!1\n!e!2092.9\n!m!1\n!r!000000121102026000000\n}\n");
    HVDCalFast read;
    ASSERT_EQ(read.read_from_text(text, 15), 0);
    EXPECT_EQ(read.days(), (std::vector<int>{4, 1}));
    EXPECT_EQ(read.review(), utc(2026, 12, 13));
    EXPECT_EQ(hvtest::written_text(read, 15), text);
}

TEST(CalFast, CopiesTakeEveryFieldAndTheCreateFunctionChecksTheClass) {
    HVDCalFast fast;
    fast.set_enabled(true, false);
    fast.set_do_review(true);
    HVDCalFast assigned;
    assigned = fast;
    // Comparing the written text checks the stored fields in one step, here days 1 and 4, the
    // energy and the review flag.
    EXPECT_EQ(hvtest::written_text(assigned, 15), hvtest::written_text(fast, 15));
    // Self-assignment must not empty the day list before copying from it.
    assigned = assigned;
    EXPECT_EQ(assigned.days(), (std::vector<int>{1, 4}));

    HVObject* made = nullptr;
    // create copies its source when given one and builds a default plan when given null. The
    // caller owns the result, hence the unique_ptr right after each call.
    ASSERT_EQ(HVDCalFast::create(&made, &fast), 0);
    std::unique_ptr<HVObject> owned(made);
    EXPECT_EQ(hvtest::written_text(*made, 15), hvtest::written_text(fast, 15));
    HVObject* fresh = nullptr;
    ASSERT_EQ(HVDCalFast::create(&fresh, nullptr), 0);
    std::unique_ptr<HVObject> ownedFresh(fresh);
    EXPECT_EQ(hvtest::written_text(*fresh, 15), "{HVDCalFast\n}\n");

    const HVDCalAchievement other;
    const hvtest::QuietErrors quiet;
    // Starts as null, so the last check shows that a refused source throws without leaving an
    // object in the output pointer.
    HVObject* refused = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVDCalFast::create(&refused, &other); }),
              "Dynamic cast to HVDCalFast failed.");
    EXPECT_EQ(refused, nullptr);
}

TEST(CalFast, TheDumpShowsDaysAndRatios) {
    HVDCalFast fast;
    fast.set_days({1, 4});
    std::ostringstream out;
    fast.dump(out, 0);
    const std::string text = out.str();
    EXPECT_EQ(text.substr(0, text.find('\n')), "HVDCalFast");
    // Days are dumped one to a line with their index, so two days give days[0] and days[1].
    for (const char* part : {"days[0]:", "days[1]:", "energy:", "fastRatio:", "fullRatio:", "doReview:", "review:",
                             "Base Class"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

}  // namespace
