// A prayer's stored form: defaults, round trip, old fields, copies, the type's schedule, remap
// and dump.
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibVezaz/tests/prayertestsupport.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

using namespace prayertest;

namespace {

// Fixture texts are parsed with read_prayer, and what written gives back is compared with a second
// fixture, so reading and writing are both held to fixed text. Other tests build prayers in memory
// and check what a type, a remap or a create from another object does to their ids and schedule.
// The dump test compares just the rows that own_rows cuts out. Every test makes its own objects;
// they share only the version number here and the fixture files.
const int kCurrentVersion = 15;

TEST(PrayerStore, DefaultWritesOnlyTheSchedule) {
    HVDPrayer prayer;
    EXPECT_EQ(read_fixture("default_v15.txt"), written(prayer, kCurrentVersion));
}

struct RoundTrip {
    const char* input;
    // The version the input is read as. Writing uses kCurrentVersion whatever stands here, so a 9
    // takes old keys in and expects current ones out.
    int version;
    const char* expected;
};

// Every stored form is read under both class names and written under the
// class name in the current keys.
TEST(PrayerStore, RoundTrip) {
    // Each older input is followed by a case that feeds its expected output back in at 15:
    // old_v9.txt gives old_v9_written.txt, which must then give itself. A conversion that changed
    // something again on a second pass would fail there.
    const RoundTrip cases[] = {
        {"current_v15.txt", 15, "current_v15.txt"},
        {"current_oldname_v15.txt", 15, "current_v15.txt"},
        {"old_v9.txt", 9, "old_v9_written.txt"},
        {"old_v9_written.txt", 15, "old_v9_written.txt"},
        // Every field kind, with unknown entries tagged, nested and bare; the
        // same fields in another order and under the older class names.
        {"every_field_v15.txt", 15, "every_field_v15.txt"},
        {"every_field_shuffled_v15.txt", 15, "every_field_v15.txt"},
        {"entry_fields_v10.txt", 10, "entry_fields_v10_written.txt"},
        {"entry_fields_v10_written.txt", 15, "entry_fields_v10_written.txt"},
    };
    for (const RoundTrip& c : cases) {
        auto prayer = read_prayer(read_fixture(c.input), c.version);
        // Asserted because the next line dereferences the prayer; a failed read ends the test, so
        // the cases after it are not tried.
        ASSERT_TRUE(prayer) << c.input;
        EXPECT_EQ(read_fixture(c.expected), written(*prayer, kCurrentVersion)) << c.input;
    }
}

TEST(PrayerStore, OldFileFields) {
    auto prayer = read_prayer(read_fixture("old_v9.txt"), 9);
    ASSERT_TRUE(prayer);
    EXPECT_EQ("Rain for the farms", prayer->summary());
    EXPECT_EQ("That the dry season ends.", prayer->text());
    ASSERT_EQ(2, prayer->old_updates().size());
    EXPECT_EQ("The first clouds came.", prayer->old_updates().at(0)->summary());
    EXPECT_EQ("y", prayer->container_tag());
    EXPECT_EQ(4, prayer->type_id());
    EXPECT_EQ(31, prayer->person_id());
    EXPECT_DOUBLE_EQ(8, prayer->schedule().urgency());
    EXPECT_DOUBLE_EQ(-0.5, prayer->schedule().decrement());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<int>{31, 40}), prayer->email_list());
    EXPECT_EQ(1, prayer->manual_selection());
    EXPECT_TRUE(prayer->manual_review());
    EXPECT_TRUE(prayer->has_contact_flag());
    EXPECT_EQ(0, prayer->remaining_count());
    EXPECT_EQ(6, prayer->prayer_group());
    EXPECT_EQ(21, prayer->id());
}

TEST(PrayerStore, UpdateThatIsNoJournalFails) {
    hvtest::QuietErrors quiet;
    // The entry under @u is an HVDBNote where a journal is expected, while the schedule under @s
    // is of its proper class, so the failure comes from the update.
    const std::string text = "{HVDPrayer\n@u\n{HVDBNote\n!t!note\n}\n@s\n{HVDPrayerSchedule\n!u!5\n}\n}\n";
    const std::string message = hvtest::thrown_message([&] { read_prayer(text, kCurrentVersion); });
    EXPECT_EQ("Object read failed.", message);
}

TEST(PrayerStore, CreateCopiesAPrayerOnly) {
    hvtest::QuietErrors quiet;
    auto source = read_prayer(read_fixture("current_v15.txt"), kCurrentVersion);
    ASSERT_TRUE(source);
    HVObject* copy = nullptr;
    ASSERT_FALSE(is_error(HVDPrayer::create(&copy, source.get())));
    std::unique_ptr<HVObject> owned(copy);
    // Comparing the written texts covers the stored fields at once, but a field that is not
    // written could differ unnoticed.
    EXPECT_EQ(written(*source, kCurrentVersion), written(*copy, kCurrentVersion));

    HVDJournal journal;
    HVObject* none = nullptr;
    const std::string message = hvtest::thrown_message([&] { HVDPrayer::create(&none, &journal); });
    EXPECT_EQ("Dynamic cast to HVDPrayer failed.", message);
    // The out pointer must still be null after the throw, so a caller that catches it has no
    // half-made object to delete.
    EXPECT_EQ(nullptr, none);
}

// The schedule is copied only when the type's id differs from the prayer's. Type 8 brings urgency
// 12, the prayer then sets 3 and keeps it when type 8 is given again, and type 9 replaces it with
// that type's untouched 5.
TEST(PrayerStore, SetTypeCopiesTheScheduleOfAnotherType) {
    HVDPrayerType type;
    type.set_id(8, HVDate::end_of_time(), true);
    type.edit_schedule().set_urgency(12);
    HVDPrayer prayer;
    prayer.set_type(type);
    EXPECT_EQ(8, prayer.type_id());
    EXPECT_DOUBLE_EQ(12, prayer.schedule().urgency());

    // The same type again keeps the prayer's own changes.
    prayer.edit_schedule().set_urgency(3);
    prayer.set_type(type);
    EXPECT_DOUBLE_EQ(3, prayer.schedule().urgency());

    HVDPrayerType other;
    other.set_id(9, HVDate::end_of_time(), true);
    prayer.set_type(other);
    EXPECT_EQ(9, prayer.type_id());
    EXPECT_DOUBLE_EQ(5, prayer.schedule().urgency());
}

TEST(PrayerStore, RemapChangesTypeAndPerson) {
    HVDPrayer prayer;
    HVDPrayerType type;
    type.set_id(5, HVDate::end_of_time(), true);
    prayer.set_type(type);
    // Type and person hold the same number on purpose: one remap from 5 to 17 has to change both
    // fields.
    prayer.set_person_id(5);
    prayer.remap_id(5, 17);
    EXPECT_EQ(17, prayer.type_id());
    EXPECT_EQ(17, prayer.person_id());
    // Neither field holds 4, so this call must leave the type at 17.
    prayer.remap_id(4, 3);
    EXPECT_EQ(17, prayer.type_id());
}

}  // namespace

namespace {

// The prayer's own rows: the heading and the lines one level in, up to its
// base class (the nested dumps belong to their classes).
std::string own_rows(const std::string& dump) {
    std::string rows;
    for (const std::string& line : hvtest::lines_of(dump)) {
        // The first line is taken whatever its indent, as the heading. After that a row needs
        // exactly one leading space, and the size test keeps line[1] within the line.
        const bool own = rows.empty() || (line.size() > 1 && line[0] == ' ' && line[1] != ' ');
        if (own) rows += line + "\n";
        // Tested after the row is added, so the base class heading itself is kept and everything
        // below it is cut off.
        if (line == " Base Class") break;
    }
    return rows;
}

TEST(PrayerStore, DumpRowsInMemberOrder) {
    auto prayer = read_prayer(read_fixture("current_v15.txt"), kCurrentVersion);
    ASSERT_TRUE(prayer);
    std::ostringstream dump;
    prayer->dump(dump, 0);
    EXPECT_EQ(read_fixture("current_v15_dump.txt"), own_rows(dump.str()));
}

}  // namespace
