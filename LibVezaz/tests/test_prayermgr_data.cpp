// The prayer settings holder: defaults, reset, copy, dump and stored form, and
// a vezaz file with prayer records and settings that reads back unchanged.
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibVezaz/tests/prayermgrtestsupport.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The plain settings of an HVPrayerData are mirrored in a struct, so that a test can set them with
// give, take them back with settings_of and compare them in one step. The first tests work on a
// bare holder; those on the fixture write a whole vezaz to text, read that into a second one and
// compare settings and text. kDefaults and kChanged differ in every field, so a setting that is
// lost, swapped with another kind or not reset shows up. A new setting has to be added to the
// struct, its comparison, both helpers, both constants and the key list of the last test.
struct Settings {
    int delay;
    int defaultType;
    int focusDays;
    bool showPrayer;
    bool combineFocus;
    bool eventContact;
    bool initialUpdate;
    bool operator==(const Settings& o) const {
        return delay == o.delay && defaultType == o.defaultType && focusDays == o.focusDays &&
               showPrayer == o.showPrayer && combineFocus == o.combineFocus && eventContact == o.eventContact &&
               initialUpdate == o.initialUpdate;
    }
};

// The braces fill Settings by position, so this order must follow its members: two neighbouring
// ints or bools exchanged here would still compile.
Settings settings_of(const HVPrayerData& data) {
    return {data.m_delay,        data.m_defaultType,  data.m_focusDays,    data.m_showPrayer,
            data.m_combineFocus, data.m_eventContact, data.m_initialUpdate};
}

void give(HVPrayerData& data, const Settings& s) {
    data.m_delay = s.delay;
    data.m_defaultType = s.defaultType;
    data.m_focusDays = s.focusDays;
    data.m_showPrayer = s.showPrayer;
    data.m_combineFocus = s.combineFocus;
    data.m_eventContact = s.eventContact;
    data.m_initialUpdate = s.initialUpdate;
}

const Settings kDefaults{0, 0, 1, false, false, true, false};
const Settings kChanged{4, 17, 400, true, true, false, true};

TEST(PrayerData, ConstructionDefaultsAndTags) {
    HVPrayerData data;
    EXPECT_EQ(settings_of(data), kDefaults);
    EXPECT_EQ(data.m_prayers.tag(), "y");
    EXPECT_EQ(data.m_prayerTypes.tag(), "z");
    EXPECT_EQ(data.m_shortcuts.tag(), "s");
}

TEST(PrayerData, AssignCopiesTheSettingsOnly) {
    HVPrayerData from;
    give(from, kChanged);
    HVPrayerData to;
    to.assign_settings(from);
    EXPECT_EQ(settings_of(to), kChanged);
    // Assigning a holder to itself must leave its settings as they were.
    to.assign_settings(to);
    EXPECT_EQ(settings_of(to), kChanged);
}

TEST(PrayerData, DumpIsByteForByte) {
    HVPrayerData data;
    give(data, kChanged);
    std::ostringstream out;
    data.dump(out, 0);
    EXPECT_EQ(out.str(), hvtest::read_file(HV_TEST_DATA("prayermgr/dump.txt")));
}

TEST(PrayerData, StoredLinesAreByteForByte) {
    HVPrayerData data;
    give(data, kChanged);
    HVDBObject owner;
    std::ostringstream out;
    ASSERT_EQ(data.serialise(&owner, nullptr, &out, "", 15), HVErrC_ok);
    EXPECT_EQ(out.str(), hvtest::read_file(HV_TEST_DATA("prayermgr/settings.txt")));
}

class PrayerDataFile : public hvtest::PrayerVezazTest {
protected:
    // A failed write is recorded with EXPECT because ASSERT cannot be used in a function that
    // returns a value; the text written so far is still returned.
    std::string file_text(HVVezaz& vezaz) {
        std::ostringstream out;
        EXPECT_EQ(vezaz.file_format()->write_file(out, 0, false, std::string()), HVErrC_ok);
        return out.str();
    }

    // A failed ASSERT returns from this helper alone. The calling test goes on with whatever was
    // read, though it is already marked as failed.
    void read_into(HVVezaz& vezaz, const std::string& text) {
        std::istringstream in(text);
        ASSERT_EQ(vezaz.file_format()->read_file(in, false, false), HVErrC_ok);
    }
};

TEST_F(PrayerDataFile, ResetTakesTheFirstFiledType) {
    HVDPrayerType* first = add_type("Family", 1, 0, 20.0);
    add_type("Friends", 1, 0, 20.0);
    give(data(), kChanged);
    data().reset_settings();
    Settings expected = kDefaults;
    // With types in the file, the default after a reset is the first one's id rather than the 0 of
    // kDefaults. The second type is there to show that it is not picked.
    expected.defaultType = first->id();
    EXPECT_EQ(settings_of(data()), expected);
}

TEST_F(PrayerDataFile, TypesPrayersShortcutsAndSettingsReadBackUnchanged) {
    HVDPrayerType* family = add_type("Family", 3, 1, 25.0);
    HVDPrayerType* friends = add_type("Friends", 2, 0, 20.0);
    HVDPrayerShortcut* shortcut = nullptr;
    ASSERT_EQ(mgr().new_shortcut(shortcut), HVErrC_ok);
    // The type refers to the shortcut by its id, so this link has to survive the file as well as
    // the shortcut record itself.
    family->add_shortcut(shortcut->id());
    add_prayer(family, 3)->set_summary("Anna");
    add_prayer(friends, -1, 8.0)->set_contact_flag(true);
    give(data(), kChanged);
    const std::string written = file_text(m_vezaz);

    HVVezaz copy(HVVezaz_AppType);
    read_into(copy, written);
    const HVPrayerMgr& theirs = *copy.prayer_mgr();
    EXPECT_EQ(settings_of(*theirs.prayer_data()), kChanged);
    // Both counts are asserted before any record is fetched by index.
    ASSERT_EQ(theirs.type_count(), 2);
    ASSERT_EQ(theirs.prayer_count(), 2);
    EXPECT_EQ(theirs.prayer_data()->m_shortcuts.size(), 1);
    EXPECT_EQ(*theirs.type_at(0), *family);
    EXPECT_EQ(theirs.prayer_at(0)->summary(), "Anna");
    // Writing the copy again catches what the picks above leave out, such as the second prayer's
    // contact flag.
    EXPECT_EQ(file_text(copy), written);
}

TEST_F(PrayerDataFile, UpgradeOfACurrentFileChangesNothing) {
    create_file("upgradecurrent");
    add_prayer(add_type("Family", 3, 1, 25.0), 3);
    // Checks the premise: the file has to be stored at version 10 or later for the upgrade to be
    // expected to leave it alone.
    ASSERT_GE(m_vezaz.stored_file_version(), 10);
    const std::string before = file_text(m_vezaz);
    // The number of specs is compared apart from the text, so a spec added by the upgrade is
    // reported as such.
    const int specs = m_vezaz.specs()->object_spec_count();
    ASSERT_EQ(mgr().upgrade(), HVErrC_ok);
    EXPECT_EQ(m_vezaz.specs()->object_spec_count(), specs);
    EXPECT_EQ(file_text(m_vezaz), before);
}

TEST_F(PrayerDataFile, MissingKeysKeepTheDefaults) {
    const std::string written = file_text(m_vezaz);
    std::string stripped;
    std::istringstream lines(written);
    for (std::string line; std::getline(lines, line);) {
        bool setting = false;
        // Searching backwards from position 0 can match only at the start of a line, so "!delay!"
        // drops a line that begins with it and keeps one that has it further in. A key missing
        // from this list would stay in the text, and its default would go untested.
        for (const char* key : {"delay", "default", "focusDays", "showPrayer", "combineFocus", "eventContact",
                                "initialUpdate"})
            setting = setting || line.rfind(std::string("!") + key + "!", 0) == 0;
        if (!setting) stripped += line + "\n";
    }
    // If the file spelled these keys otherwise, no line would be dropped and the comparison below
    // would prove nothing about missing keys.
    ASSERT_NE(stripped, written);
    HVVezaz copy(HVVezaz_AppType);
    read_into(copy, stripped);
    EXPECT_EQ(settings_of(*copy.prayer_mgr()->prayer_data()), kDefaults);
}

}  // namespace
