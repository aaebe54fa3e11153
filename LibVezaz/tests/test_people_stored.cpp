// The stored forms of people and groups, in the current format and in the long
// keys of files before format 10.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "LibVezaz/tests/peopletestsupport.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Used for both reading and writing, and it must agree with the fixtures whose names end in 15.
const int kCurrentVersion = 15;

// The caller owns the result. A failed read is noted without ending the test and may leave the
// pointer null, so check it before use.
std::unique_ptr<HVObject> read_block(const std::string& text, int version) {
    HVObject* made = nullptr;
    const int status = HVObject::read_new_from_text(text, &made, version);
    EXPECT_FALSE(is_error(status)) << hvtest::current_message();
    return std::unique_ptr<HVObject>(made);
}

// Writes in the current format whatever version the object was read from, which lets a record of
// format 9 be compared with a file of format 15.
std::string written(const HVObject& object) {
    std::string text;
    EXPECT_FALSE(is_error(object.write_to_text(text, kCurrentVersion)));
    return text;
}

// Compares the start of a line, so pass a key with its closing mark: "!e!" does not match a line
// with "!en!". A line shorter than the start does not match.
bool has_line_starting(const std::string& text, const std::string& start) {
    for (const std::string& line : hvtest::lines_of(text))
        if (line.compare(0, start.size(), start) == 0) return true;
    return false;
}

class StoredTest : public ::testing::Test {
protected:
    // Fixed so that a last contact written and read back within one test falls on the same day.
    HVFixedClock m_clock{datetest::at(2024, 3, 4)};
    hvtest::QuietErrors m_quiet;
};

}  // namespace

// The same person and the same group in both key sets: each fixture reads to the
// same members and is written back in the current form byte for byte.
TEST_F(StoredTest, OldAndCurrentBlocksReadToTheSameRecord) {
    struct Case {
        const char* fixture;
        int version;
        const char* golden;
    };
    // The golden file is the same for the old and the current fixture of a class.
    // oldclassperson15.txt has the current version but must still come out equal to person15.txt.
    const Case cases[] = {
        {"person9.txt", 9, "person15.txt"},
        {"person15.txt", kCurrentVersion, "person15.txt"},
        {"oldclassperson15.txt", kCurrentVersion, "person15.txt"},
        {"group9.txt", 9, "group15.txt"},
        {"group15.txt", kCurrentVersion, "group15.txt"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<HVObject> object = read_block(hvtest::people_fixture(c.fixture), c.version);
        // Ends the test on a null object, because the code below dereferences it.
        ASSERT_TRUE(object) << c.fixture;
        // The class that was read, not the name of the fixture, picks the set of checks.
        if (auto* person = dynamic_cast<HVDPerson*>(object.get())) {
            EXPECT_EQ(person->first_name(), "Mary Ann") << c.fixture;
            EXPECT_EQ(person->surname(), "Smith") << c.fixture;
            EXPECT_EQ(person->email(), "mary@example.org") << c.fixture;
            EXPECT_EQ(person->contact_url(), "tel:$<Details>") << c.fixture;
            EXPECT_EQ(person->groups(), (std::vector<int>{12, 14})) << c.fixture;
            EXPECT_TRUE(person->encouragement().is_repeating()) << c.fixture;
            // The rule must have the same capabilities after reading as in a new person.
            EXPECT_EQ(person->encouragement().capabilities(), 2) << c.fixture;
            EXPECT_EQ(person->reminder(), datetest::at(2024, 3, 11)) << c.fixture;
            EXPECT_TRUE(person->contact_enabled()) << c.fixture;
            EXPECT_EQ(person->container_tag(), "p") << c.fixture;
        } else if (auto* group = dynamic_cast<HVDGroup*>(object.get())) {
            EXPECT_EQ(group->display_name(), "Choir") << c.fixture;
            EXPECT_EQ(group->prayer_type(), 31) << c.fixture;
            EXPECT_FALSE(group->use_schedule()) << c.fixture;
            EXPECT_EQ(group->email_list(), (std::vector<int>{5, 6})) << c.fixture;
            EXPECT_EQ(group->schedule().urgency(), 7.5) << c.fixture;
            EXPECT_EQ(group->container_tag(), "g") << c.fixture;
        } else {
            ADD_FAILURE() << c.fixture << " read as another class";
            // An object of an unexpected class is already reported, so its written form is not
            // compared.
            continue;
        }
        // Compares the whole text, so a change to the order of keys, to a default value or to
        // number formatting shows up here even if the members above still read correctly.
        EXPECT_EQ(written(*object), hvtest::people_fixture(c.golden)) << c.fixture;
    }
}

TEST_F(StoredTest, OldPersonBlockKeepsTheContactFlagAndLastContact) {
    std::unique_ptr<HVObject> object = read_block(hvtest::people_fixture("person9.txt"), 9);
    auto* person = dynamic_cast<HVDPerson*>(object.get());
    ASSERT_NE(person, nullptr);
    EXPECT_TRUE(person->contact_enabled());
    // The clock stands at 4 March 2024, so this fails if reading the old block put the last
    // contact on the current day.
    EXPECT_FALSE(person->contacted_today());
}

TEST_F(StoredTest, NewPersonWritesNoDefaultValues) {
    HVDPerson person;
    const std::string text = written(person);
    EXPECT_EQ(hvtest::lines_of(text).front(), "{HVDPerson");
    // These are the person's own keys. A value equal to its stored default is left out, and
    // reading the block gives it back.
    for (const char* key : {"!n!", "!s!", "!e!", "!cu!", "!g!", "!cn!", "!en!", "!rm!", "!lc!"})
        EXPECT_FALSE(has_line_starting(text, key)) << key;
}

TEST_F(StoredTest, ContactFlagAndLastContactAreWrittenWhenSet) {
    HVDPerson person;
    person.set_contact(false);
    // Contact is recorded even though it was switched off just before; the flag does not stop
    // mark_contacted().
    person.mark_contacted();
    const std::string text = written(person);
    EXPECT_TRUE(has_line_starting(text, "!cn!0")) << text;
    EXPECT_TRUE(has_line_starting(text, "!lc!")) << text;
    std::unique_ptr<HVObject> back = read_block(text, kCurrentVersion);
    auto* read = dynamic_cast<HVDPerson*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->contact_enabled());
    // Reading happens under the same fixed clock as the contact, so the restored date still counts
    // as today.
    EXPECT_TRUE(read->contacted_today());
}

// The group's constructor sets the prayer-group flag, the stored default is false.
TEST_F(StoredTest, NewGroupWritesTheFlagAndItsScheduleOnly) {
    HVDGroup group;
    const std::string text = written(group);
    EXPECT_EQ(hvtest::lines_of(text).front(), "{HVDGroup");
    // The flag is true in a new group and differs from the stored default, so it has to be
    // written; left out, it would read back as false.
    EXPECT_TRUE(has_line_starting(text, "!pg!1")) << text;
    // The schedule is written even though nobody has touched it.
    EXPECT_TRUE(has_line_starting(text, "@sc")) << text;
    for (const char* key : {"!pt!", "!us!", "!e!"}) EXPECT_FALSE(has_line_starting(text, key)) << key;
}

// Reading must not leave the constructor's value in place: a block without "!pg!" means the flag
// is false, although a new HVDGroup has it set.
TEST_F(StoredTest, GroupKeysMissingFromABlockGiveTheStoredDefaults) {
    std::unique_ptr<HVObject> object = read_block("{HVDGroup\n}\n", kCurrentVersion);
    auto* group = dynamic_cast<HVDGroup*>(object.get());
    ASSERT_NE(group, nullptr);
    // The flag is checked through the written text: were it still true, "!pg!1" would appear.
    EXPECT_FALSE(has_line_starting(written(*group), "!pg!"));
    EXPECT_TRUE(group->use_schedule());
    EXPECT_EQ(group->prayer_type(), -1);
}

TEST_F(StoredTest, OldClassNamesReadAsTheirClasses) {
    std::unique_ptr<HVObject> group = read_block("{PrayerGroup\n}\n", kCurrentVersion);
    EXPECT_NE(dynamic_cast<HVDGroup*>(group.get()), nullptr);
    // The old name is accepted for reading only; the block is written back under the current one.
    EXPECT_EQ(hvtest::lines_of(written(*group)).front(), "{HVDGroup");
    std::unique_ptr<HVObject> person = read_block("{PrayerPerson\n}\n", kCurrentVersion);
    EXPECT_NE(dynamic_cast<HVDPerson*>(person.get()), nullptr);
}

TEST_F(StoredTest, GroupCopyKeepsItsDefaults) {
    HVDGroup group;
    group.set_prayer_type(31);
    group.set_use_schedule(false);
    group.set_email_list({5});
    group.edit_schedule().set_urgency(9);
    // Run on the source before the copy, so the check of next_repeat() below shows that the copy
    // has none afterwards.
    group.edit_schedule().update_next_repeat(HVDate::now());
    HVObject* made = nullptr;
    ASSERT_EQ(HVDGroup::create(&made, &group), 0);
    std::unique_ptr<HVDGroup> copy(dynamic_cast<HVDGroup*>(made));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->prayer_type(), 31);
    EXPECT_FALSE(copy->use_schedule());
    EXPECT_EQ(copy->email_list(), std::vector<int>{5});
    EXPECT_EQ(copy->schedule(), group.schedule());
    EXPECT_TRUE(copy->schedule().next_repeat().is_end_of_time());
    // Equal text also covers members that have no comparison of their own above.
    EXPECT_EQ(written(*copy), written(group));
    EXPECT_EQ(copy->kind(), 'D');
}

TEST_F(StoredTest, GroupSettersMarkAsTheEditorExpects) {
    HVDGroup group;
    hvtest::give_id(group, 4);
    // Setting the list marks the group even when an empty list replaces an empty one, unlike
    // set_groups() of a person, which compares first.
    EXPECT_TRUE(hvtest::marks(group, [&] { group.set_email_list({}); }));
    EXPECT_FALSE(hvtest::marks(group, [&] { group.set_use_schedule(true); }));
    EXPECT_TRUE(hvtest::marks(group, [&] { group.set_use_schedule(false); }));
    // The type changes from -1 to 3 and yet the group is not marked, so a caller cannot rely on
    // this setter to get the change noticed.
    EXPECT_FALSE(hvtest::marks(group, [&] { group.set_prayer_type(3); }));
    // Asking for the editable schedule marks the group at once, before anything is changed. Use
    // schedule() to read.
    EXPECT_TRUE(hvtest::marks(group, [&] { group.edit_schedule(); }));
}

TEST_F(StoredTest, GroupFromAnotherClassFails) {
    HVDPerson person;
    HVObject* made = nullptr;
    // Follows the same contract as HVDPerson::create(): a throw that names the wanted class, and
    // an out pointer that stays null.
    EXPECT_EQ(hvtest::thrown_message([&] { HVDGroup::create(&made, &person); }), "Dynamic cast to HVDGroup failed.");
    EXPECT_EQ(made, nullptr);
}
