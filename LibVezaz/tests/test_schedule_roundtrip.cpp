// Stored forms of the prayer records: older files read into the same records as
// current ones, and what is written is the current form, under the current class
// names.
#include "LibVezaz/tests/scheduletestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace {

// Reads stored text into prayer records, then checks the class of the object, its field values and
// the text written back from it. A table drives the parameterised test: each row is read at its
// own version, written at version 15 and compared with the expected fixture. The tests after it
// work on single records, because matching text cannot show what a read does to a field that the
// text leaves out. They cover fresh records, records already filled before the read, and defaults.
struct RoundTrip {
    const char* input;
    int version;
    const char* expected;
    const std::type_info& recordClass;
};

// Version 9 rows expect the version 15 file, so they check the conversion; version 15 rows name
// one file twice, so they check that reading and writing change nothing. The type_info references
// stay valid because those objects live until the program ends.
const RoundTrip kRoundTrips[] = {
    {"schedule_v9.txt", 9, "schedule_v15.txt", typeid(HVDPrayerSchedule)},
    {"schedule_v15.txt", 15, "schedule_v15.txt", typeid(HVDPrayerSchedule)},
    {"schedule_event_v15.txt", 15, "schedule_event_v15.txt", typeid(HVDPrayerSchedule)},
    {"type_v9.txt", 9, "type_v15.txt", typeid(HVDPrayerType)},
    {"type_v15.txt", 15, "type_v15.txt", typeid(HVDPrayerType)},
    {"type_focus_v15.txt", 15, "type_focus_v15.txt", typeid(HVDPrayerType)},
    {"shortcut_v9.txt", 9, "shortcut_v15.txt", typeid(HVDPrayerShortcut)},
    {"shortcut_v15.txt", 15, "shortcut_v15.txt", typeid(HVDPrayerShortcut)},
    {"shortcut_count_v15.txt", 15, "shortcut_count_v15.txt", typeid(HVDPrayerShortcut)},
};

class ScheduleRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ScheduleRoundTrip, ReadsIntoTheRecordClassAndWritesTheCurrentForm) {
    // Keeps the records' library loaded, so its class names are registered.
    const HVDPrayerSchedule loaded;
    const RoundTrip& row = GetParam();
    const auto object =
        hvtest::object_from_text(hvtest::fixture_text(std::string("schedule/") + row.input), row.version);
    // Stops here on null, since the next lines dereference the object.
    ASSERT_NE(object, nullptr) << row.input;
    EXPECT_EQ(typeid(*object), row.recordClass) << row.input;
    EXPECT_EQ(hvtest::written_text(*object, 15),
              hvtest::fixture_text(std::string("schedule/") + row.expected))
        << row.input;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ScheduleRoundTrip, ::testing::ValuesIn(kRoundTrips));

TEST(ScheduleStoredForm, OldAndCurrentKeysReadIntoEqualSchedules) {
    const auto old = hvtest::record_from_fixture<HVDPrayerSchedule>("schedule/schedule_v9.txt", 9);
    const auto current = hvtest::record_from_fixture<HVDPrayerSchedule>("schedule/schedule_v15.txt", 15);
    ASSERT_NE(old, nullptr);
    ASSERT_NE(current, nullptr);
    // Equality alone would also hold if both reads dropped the same field, so the values below pin
    // down what was read.
    EXPECT_TRUE(*old == *current);
    EXPECT_DOUBLE_EQ(old->urgency(), 7.5);
    EXPECT_DOUBLE_EQ(old->decrement(), -2);
    EXPECT_EQ(old->repeat().type(), HVDateRepeat::Days);
    EXPECT_EQ(old->repeat().interval(), 3);
    // A read rule is configured for schedules again.
    EXPECT_EQ(old->repeat().capabilities(), 9);
}

TEST(ScheduleStoredForm, AnOldFileHasNoEventPlanning) {
    const auto schedule = hvtest::record_from_fixture<HVDPrayerSchedule>("schedule/schedule_v9.txt", 9);
    ASSERT_NE(schedule, nullptr);
    EXPECT_FALSE(schedule->is_event());
}

// An older form has no place for the newer fields: reading one leaves them alone.
TEST(ScheduleStoredForm, AnOldFormKeepsTheNewerFields) {
    // Each field gets its value before the read, so a reader that cleared it would be noticed.
    HVDPrayerSchedule schedule;
    schedule.set_event(true);
    ASSERT_EQ(schedule.read_from_text(hvtest::fixture_text("schedule/schedule_v9.txt"), 9), 0);
    EXPECT_TRUE(schedule.is_event());
    HVDPrayerType type;
    type.set_pray_per_day(-2);
    type.set_focus(true);
    ASSERT_EQ(type.read_from_text(hvtest::fixture_text("schedule/type_v9.txt"), 9), 0);
    EXPECT_EQ(type.pray_per_day(), -2);
    EXPECT_TRUE(type.focus());
    HVDPrayerShortcut shortcut;
    shortcut.set_prayer_count(4);
    ASSERT_EQ(shortcut.read_from_text(hvtest::fixture_text("schedule/shortcut_v9.txt"), 9), 0);
    EXPECT_EQ(shortcut.prayer_count(), 4);
}

TEST(ScheduleStoredForm, ADefaultScheduleWritesOnlyItsUrgency) {
    const HVDPrayerSchedule schedule;
    // The urgency is written even at its default of 5, while the other fields are left out. Its
    // key depends on the version: u at 15, urgency at 9.
    EXPECT_EQ(hvtest::written_text(schedule, 15), "{HVDPrayerSchedule\n!u!5\n}\n");
    EXPECT_EQ(hvtest::written_text(schedule, 9), "{HVDPrayerSchedule\n!urgency!5\n}\n");
}

TEST(ScheduleStoredForm, MissingEntriesGiveTheDefaultsButKeepTheUrgency) {
    HVDPrayerSchedule schedule;
    schedule.set_urgency(9);
    schedule.set_decrement(3);
    schedule.set_event(true);
    schedule.repeat().set_type(HVDateRepeat::Days);
    // At version 15 an absent entry means the default: the decrement goes from 3 to 0 and the
    // event flag from true to false. The urgency stays at 9 instead of going to 5. A version 9
    // read differs, as it leaves the event flag alone.
    ASSERT_EQ(schedule.read_from_text("{HVDPrayerSchedule\n}\n", 15), 0);
    EXPECT_DOUBLE_EQ(schedule.urgency(), 9);
    EXPECT_DOUBLE_EQ(schedule.decrement(), 0);
    EXPECT_FALSE(schedule.is_event());
    EXPECT_FALSE(schedule.repeat().is_repeating());
}

}  // namespace
