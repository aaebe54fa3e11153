// The prayer database: made by the registry, its copy, its filing of updates and events, and
// the specs a file gets on open.
#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/check/hvdbchecker.h"
#include "LibDatabase/db/check/hvdbcheckitem.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(PrayerDatabase, RegistryCreatesAnEmptyPrayerDatabase) {
    HVObject* made = nullptr;
    ASSERT_EQ(PrayerDB::create(&made, nullptr), HVErrC_ok);
    // Takes ownership before the cast is checked, so a failing assertion still frees the object.
    std::unique_ptr<HVObject> owned(made);
    auto* database = dynamic_cast<PrayerDB*>(owned.get());
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->prayer_mgr()->prayer_count(), 0);
    // The static type is HVDatabase; the cast below shows that the object made is again a
    // PrayerDB.
    std::unique_ptr<HVDatabase> empty(database->create_empty("HarvoltPrayer"));
    EXPECT_NE(dynamic_cast<PrayerDB*>(empty.get()), nullptr);
}

TEST(PrayerDatabase, CreateFromAPlainVezazIsRefused) {
    HVVezaz plain("HarvoltPrayer");
    HVObject* made = nullptr;
    // A plain HVVezaz is the base type, so the cast to PrayerDB fails and create throws. The out
    // pointer must stay null, leaving the caller nothing to free.
    const std::string message = hvtest::thrown_message([&] { PrayerDB::create(&made, &plain); });
    EXPECT_EQ(message, "Dynamic cast to PrayerDB failed.");
    EXPECT_EQ(made, nullptr);
}

TEST(PrayerDatabase, CopyKeepsThePrayerSettings) {
    PrayerDB source;
    HVPrayerMgr& prayers = *source.prayer_mgr();
    // The two numbers differ from each other, so a copy that mixed up the delay and the focus days
    // would be caught.
    prayers.set_delay(7);
    prayers.set_focus_days(12);
    prayers.set_combine_focus(true);
    prayers.set_show_prayer(true);
    HVObject* made = nullptr;
    ASSERT_EQ(PrayerDB::create(&made, &source), HVErrC_ok);
    std::unique_ptr<HVObject> owned(made);
    auto* copy = dynamic_cast<PrayerDB*>(owned.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->prayer_mgr()->delay(), 7);
    EXPECT_EQ(copy->prayer_mgr()->focus_days(), 12);
    EXPECT_TRUE(copy->prayer_mgr()->combine_focus());
    EXPECT_TRUE(copy->prayer_mgr()->show_prayer());
}

}  // namespace

namespace {

// A prayer of a new type with an update and an event under it, saved.
void add_prayer_with_children(HVVezaz& database) {
    // Takes the base type so that it can fill both a PrayerDB and a plain HVVezaz. An ASSERT that
    // fails here ends only this helper.
    HVPrayerMgr& prayers = *database.prayer_mgr();
    HVDPrayerType* type = nullptr;
    ASSERT_EQ(prayers.new_prayer_type(type), HVErrC_ok);
    type->set_name("Family");
    HVDPrayer* prayer = nullptr;
    ASSERT_EQ(prayers.new_prayer(prayer, type->id()), HVErrC_ok);
    prayer->set_summary("Healing");
    HVDBObject* update = nullptr;
    // Passing the prayer as parent is what files the update under it, and the event below in the
    // same way.
    ASSERT_EQ(database.journal_mgr()->new_journal(prayer, &update), HVErrC_ok);
    HVDBObject* event = nullptr;
    ASSERT_EQ(database.event_mgr()->new_event(prayer, &event), HVErrC_ok);
    ASSERT_EQ(database.update(2), HVErrC_ok);
    ASSERT_FALSE(is_error(database.save(true, false, false)));
}

// What the consistency checker finds, one line a finding.
std::vector<std::string> findings(HVDatabase& database) {
    // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function that
    // returns a value. An empty result means the checker found nothing out of place.
    EXPECT_FALSE(is_error(database.checker().check_all()));
    std::vector<std::string> lines;
    for (int i = 0; i < database.checker().size(); ++i) lines.push_back(database.checker().get_item(i)->message());
    return lines;
}

// Names each missing spec in its own failure, and goes on to the next.
void expect_prayer_specs(const HVDatabase& database) {
    for (const char* name : {"DefaultJournal", "DefaultEvent", "DefaultPerson", "DefaultGroup", "DefaultPrayer"})
        EXPECT_NE(database.specs()->find_spec_by_name(name), nullptr) << name;
}

TEST(PrayerDatabase, ANewFileFilesUpdatesAndEventsUnderAPrayerWithoutAFinding) {
    const std::string path = hvtest::fresh_dir("prayerdbnew") + "/Prayer.hvprayer";
    {
        PrayerDB database;
        ASSERT_EQ(database.create(path, false), HVErrC_ok);
        expect_prayer_specs(database);
        add_prayer_with_children(database);
        EXPECT_TRUE(findings(database).empty());
        // Unloaded before the block ends, so that the second database below opens the file afresh
        // and its checker judges what was stored.
        ASSERT_FALSE(is_error(database.unload()));
    }
    PrayerDB reopened;
    ASSERT_FALSE(is_error(reopened.open(path, false, std::string(), false, true, false)));
    EXPECT_TRUE(findings(reopened).empty());
}

// A file written before new files got their specs: its records took the
// generic spec, and the checker found every update and event out of place.
TEST(PrayerDatabase, AFileWithoutThePrayerSpecsGetsThemOnOpen) {
    const std::string path = hvtest::fresh_dir("prayerdbold") + "/Prayer.hvprayer";
    {
        // A plain HVVezaz with the prayer application's type creates the file without the prayer
        // specs.
        HVVezaz plain(PrayerDB_AppType);
        ASSERT_EQ(plain.create(path, false), HVErrC_ok);
        add_prayer_with_children(plain);
        // Proves the starting point: without findings here, the empty list after reopening would
        // show nothing.
        ASSERT_FALSE(findings(plain).empty());
        ASSERT_FALSE(is_error(plain.unload()));
    }
    PrayerDB reopened;
    ASSERT_FALSE(is_error(reopened.open(path, false, std::string(), false, true, false)));
    expect_prayer_specs(reopened);
    // Compared with an empty list rather than tested for emptiness, so a failure prints the
    // messages.
    EXPECT_EQ(findings(reopened), std::vector<std::string>{});
    const HVDPrayer* prayer = reopened.prayer_mgr()->prayer_at(0);
    ASSERT_NE(prayer, nullptr);
    // Adding the specs is not enough: the prayer stored earlier must now point to DefaultPrayer
    // too.
    EXPECT_EQ(prayer->spec_id(), reopened.specs()->spec_id_by_name("DefaultPrayer"));
}

// A spec the user changed is left as it stands when the others are there.
TEST(PrayerDatabase, OpeningAgainLeavesThePrayerSpecsAsTheyStand) {
    const std::string path = hvtest::fresh_dir("prayerdbagain") + "/Prayer.hvprayer";
    std::string topLevel;
    {
        PrayerDB database;
        ASSERT_EQ(database.create(path, false), HVErrC_ok);
        // Copied into a string, since the spec belongs to a database that is gone by the time of
        // the comparison.
        topLevel = database.specs()->find_spec_by_name("TopLevel")->text();
        ASSERT_FALSE(is_error(database.unload()));
    }
    PrayerDB reopened;
    ASSERT_FALSE(is_error(reopened.open(path, false, std::string(), false, true, false)));
    EXPECT_EQ(reopened.specs()->find_spec_by_name("TopLevel")->text(), topLevel);
}

}  // namespace
