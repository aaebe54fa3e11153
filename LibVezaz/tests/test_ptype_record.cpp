// The prayer type record: defaults, setters, review, shortcuts, copying and its
// stored fields.
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/tests/scheduletestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A record is marked as changed when its modify location holds something. Tests clear that
// location to start again from an unmarked record.
bool is_marked(const HVDPrayerType& type) { return !type.modify_location().empty(); }

TEST(PrayerTypeRecord, Defaults) {
    const HVDPrayerType type;
    EXPECT_EQ(type.name(), "");
    EXPECT_TRUE(type.schedule() == HVDPrayerSchedule());
    EXPECT_EQ(type.review_count(), 0);
    // The end of time stands for a type that was never reviewed. Together with a review count of 0
    // it still means that no review is due.
    EXPECT_TRUE(type.last_review().is_end_of_time());
    EXPECT_EQ(type.prayer_count(), 5);
    EXPECT_DOUBLE_EQ(type.max_score(), 20.0);
    EXPECT_EQ(type.pray_per_day(), 1);
    EXPECT_FALSE(type.focus());
    EXPECT_TRUE(type.shortcuts().empty());
    // The default is longer than a day, so it cannot be mistaken for a time of day and works as no
    // reminder.
    EXPECT_EQ(type.reminder(), HVDuration::from_seconds(100000));
    EXPECT_FALSE(is_marked(type));
}

TEST(PrayerTypeRecord, SettersMarkOnlyAChange) {
    const std::vector<std::function<void(HVDPrayerType&)>> setters = {
        [](HVDPrayerType& t) { t.set_name("Family"); },
        [](HVDPrayerType& t) { t.set_review_count(2); },
        [](HVDPrayerType& t) { t.set_prayer_count(3); },
        [](HVDPrayerType& t) { t.set_max_score(25); },
        [](HVDPrayerType& t) { t.set_pray_per_day(-2); },
        [](HVDPrayerType& t) { t.set_focus(true); },
        [](HVDPrayerType& t) { t.set_reminder(HVDuration::from_seconds(27000)); },
    };
    // Runs parallel to the list above: the entry at each index calls the same setter with its
    // default value. A new setter has to be added to both lists at the same place.
    const std::vector<std::function<void(HVDPrayerType&)>> sameValues = {
        [](HVDPrayerType& t) { t.set_name(""); },
        [](HVDPrayerType& t) { t.set_review_count(0); },
        [](HVDPrayerType& t) { t.set_prayer_count(5); },
        [](HVDPrayerType& t) { t.set_max_score(20); },
        [](HVDPrayerType& t) { t.set_pray_per_day(1); },
        [](HVDPrayerType& t) { t.set_focus(false); },
        [](HVDPrayerType& t) { t.set_reminder(HVDuration::from_seconds(100000)); },
    };
    for (std::size_t i = 0; i < setters.size(); ++i) {
        HVDPrayerType unchanged;
        // A setter uses up the request to skip the next mark even when the value stays the same.
        // Otherwise the request would linger and swallow the mark of a later, real change.
        unchanged.set_skip_next_mark(true);
        sameValues[i](unchanged);
        EXPECT_FALSE(is_marked(unchanged)) << i;
        EXPECT_FALSE(unchanged.skips_next_mark()) << i;
        HVDPrayerType changed;
        setters[i](changed);
        EXPECT_TRUE(is_marked(changed)) << i;
        EXPECT_FALSE(changed == HVDPrayerType()) << i;
    }
}

// Not-a-number is unequal to itself, so the setter's comparison sees a change each time and marks
// the record again. For the same reason such a record is not even equal to itself.
TEST(PrayerTypeRecord, ANotANumberMaximumIsAlwaysAChange) {
    HVDPrayerType type;
    type.set_max_score(std::nan(""));
    ASSERT_TRUE(is_marked(type));
    type.modify_location().clear();
    type.set_max_score(std::nan(""));
    EXPECT_TRUE(is_marked(type));
    EXPECT_FALSE(type == type);
}

TEST(PrayerTypeRecord, EditingTheScheduleMarksTheRecord) {
    HVDPrayerType type;
    // The change is made through the returned schedule, not through a setter of the type, so
    // edit_schedule() has to take care of the mark.
    type.edit_schedule().set_urgency(8);
    EXPECT_TRUE(is_marked(type));
    EXPECT_DOUBLE_EQ(type.schedule().urgency(), 8);
}

TEST(PrayerTypeRecord, ReviewIsDueOncePerDay) {
    HVFixedClock clock(HVDate::from_fields(2026, 11, 14, 23, 59, 0, 0, 90000));
    HVDPrayerType never;
    EXPECT_FALSE(never.review_due());  // nothing to review
    never.set_review_count(3);
    EXPECT_TRUE(never.review_due());

    HVDPrayerType type;
    type.set_review_count(3);
    type.mark_reviewed();
    EXPECT_EQ(type.last_review(), HVDate::now());
    EXPECT_FALSE(type.review_due());
    // Sixty seconds lead from 23:59 to midnight and ten hours on to 10:00. Far less than 24 hours
    // have passed, but the date is new, and that makes the review due.
    clock.advance_seconds(60 + 10 * 3600);  // the next morning
    EXPECT_TRUE(type.review_due());
    type.mark_reviewed();
    EXPECT_FALSE(type.review_due());
    // This is 23:00 on the day of the second review, 13 hours later and still the same date.
    clock.advance_seconds(13 * 3600);  // late the same day
    EXPECT_FALSE(type.review_due());
}

TEST(PrayerTypeRecord, MarkingReviewedTwiceAtOneTimeMarksOnce) {
    // The clock stands still, so the second call would store the time already there. It counts as
    // no change, yet it uses up the request to skip a mark, just as the plain setters do.
    const HVFixedClock clock(hvtest::test_now());
    HVDPrayerType type;
    type.mark_reviewed();
    type.modify_location().clear();
    type.set_skip_next_mark(true);
    type.mark_reviewed();
    EXPECT_FALSE(is_marked(type));
    EXPECT_FALSE(type.skips_next_mark());
}

TEST(PrayerTypeRecord, ShortcutListKeepsEachIdOnce) {
    HVDPrayerType type;
    type.add_shortcut(4);
    type.add_shortcut(9);
    type.modify_location().clear();
    type.add_shortcut(4);
    EXPECT_EQ(type.shortcuts(), (std::vector<int>{4, 9}));
    EXPECT_FALSE(is_marked(type));

    HVDPrayerType twice;
    // Reading stored text keeps a repeated id, which add_shortcut() would refuse. This is how the
    // test gets a list with 7 in it twice; removing 7 has to take out both.
    ASSERT_EQ(twice.read_from_text("{HVDPrayerType\n!sc!7\n!sc!3\n!sc!7\n}\n", 15), 0);
    twice.remove_shortcut(7);
    EXPECT_EQ(twice.shortcuts(), (std::vector<int>{3}));
    EXPECT_TRUE(is_marked(twice));
    twice.modify_location().clear();
    // The id is no longer listed, so removing it again changes nothing and leaves no mark.
    twice.remove_shortcut(7);
    EXPECT_FALSE(is_marked(twice));
}

TEST(PrayerTypeRecord, ReplaceIdRewritesEveryListedShortcut) {
    HVDPrayerType type;
    ASSERT_EQ(type.read_from_text("{HVDPrayerType\n!sc!7\n!sc!3\n!sc!7\n}\n", 15), 0);
    // Both entries of 7 become 12 and the order stays. The list is rewritten entry by entry and
    // repeated ids are not merged.
    EXPECT_EQ(type.replace_id(7, 12), 0);
    EXPECT_EQ(type.shortcuts(), (std::vector<int>{12, 3, 12}));
}

TEST(PrayerTypeRecord, CopyIsEqualAndCreateRefusesOtherClasses) {
    const auto source = hvtest::record_from_fixture<HVDPrayerType>("schedule/type_v15.txt", 15);
    ASSERT_NE(source, nullptr);
    const HVDPrayerType copy(*source);
    EXPECT_TRUE(copy == *source);
    EXPECT_EQ(hvtest::written_text(copy, 15), hvtest::written_text(*source, 15));

    HVObject* made = nullptr;
    ASSERT_EQ(HVDPrayerType::create(&made, source.get()), 0);
    // The object made by create() belongs to the caller, so the test takes it over at once and
    // frees it even if a later check fails.
    std::unique_ptr<HVObject> owned(made);
    EXPECT_EQ(hvtest::written_text(*made, 15), hvtest::written_text(*source, 15));

    // A schedule is a different class, so create() throws when it is given one as the source, and
    // the message names the class that was expected.
    const HVDPrayerSchedule other;
    const hvtest::QuietErrors quiet;
    HVObject* refused = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVDPrayerType::create(&refused, &other); }),
              "Dynamic cast to HVDPrayerType failed.");
}

TEST(PrayerTypeRecord, ClearAllRestoresTheRecordToo) {
    auto type = hvtest::record_from_fixture<HVDPrayerType>("schedule/type_v15.txt", 15);
    ASSERT_NE(type, nullptr);
    // With true the fields of the underlying record are cleared as well: the id goes back to -1,
    // and the stored form is that of a new type.
    type->clear(true);
    EXPECT_TRUE(*type == HVDPrayerType());
    EXPECT_EQ(type->id(), -1);
    EXPECT_EQ(hvtest::written_text(*type, 15), hvtest::fixture_text("ptype/new_type_v15.txt"));
}

TEST(PrayerTypeStoredForm, ANewTypeWritesOnlyNameScheduleAndRecord) {
    const HVDPrayerType type;
    EXPECT_EQ(hvtest::written_text(type, 15), hvtest::fixture_text("ptype/new_type_v15.txt"));
}

TEST(PrayerTypeStoredForm, ReminderIsWrittenOnlyWhenSet) {
    HVDPrayerType type;
    // Seven and a half hours are 27000 seconds, stored as 16 digits with leading zeros. Reading
    // the text back must give the same value, while a type with the default reminder writes no
    // such field at all.
    type.set_reminder(HVDuration::from_seconds(7 * 3600 + 30 * 60));
    const std::string text = hvtest::written_text(type, 15);
    EXPECT_NE(text.find("\n!rm!0000000000027000@\n"), std::string::npos);
    HVDPrayerType back;
    ASSERT_EQ(back.read_from_text(text, 15), 0);
    EXPECT_TRUE(back.reminder() < HVDuration::from_seconds(86400));
    EXPECT_EQ(back.reminder(), HVDuration::from_seconds(27000));
    EXPECT_EQ(hvtest::written_text(HVDPrayerType(), 15).find("!rm!"), std::string::npos);
}

TEST(PrayerTypeStoredForm, AnOldTypeLandsInTheTypeContainer) {
    // An older stored form has to fill the same fields as the present one. The number of prayers
    // per day and the focus setting come out equal to a new type's defaults, and the id is kept,
    // since other records refer to a type by it.
    const auto type = hvtest::record_from_fixture<HVDPrayerType>("schedule/type_v9.txt", 9);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name(), "Family");
    EXPECT_EQ(type->review_count(), 2);
    EXPECT_EQ(type->prayer_count(), 3);
    EXPECT_DOUBLE_EQ(type->max_score(), 25);
    EXPECT_EQ(type->pray_per_day(), 1);
    EXPECT_FALSE(type->focus());
    EXPECT_EQ(type->shortcuts(), (std::vector<int>{4, 9}));
    EXPECT_DOUBLE_EQ(type->schedule().urgency(), 6);
    EXPECT_EQ(type->container_tag(), "z");
    EXPECT_EQ(type->id(), 12);
}

}  // namespace
