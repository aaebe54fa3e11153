// Full saves keep the previous file as numbered backups at most once in two
// hours; snapshots rotate whatever the settings say; the settings that steer
// saving are stored.
#include "LibCore/param/hvparam.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/tests/dbsavetestsupport.h"

#include <unistd.h>
#include <vector>

namespace {

using savetest::DatabaseSaveTest;

class SaveBackups : public DatabaseSaveTest {
protected:
    // Edits and saves after the given seconds; the file as it was before.
    std::string save_after(long long seconds) {
        m_clock.advance_seconds(seconds);
        std::string before = content();
        edit();
        EXPECT_EQ(0, m_database->save(true, false, false));
        return before;
    }
    std::vector<std::string> backups(int count) const {
        std::vector<std::string> texts;
        for (int n = 0; n < count; ++n) texts.push_back(hvtest::read_file(backup(n)));
        return texts;
    }
};

TEST_F(SaveBackups, ThreeBackupsOverFourSavesMoreThanTwoHoursApart) {
    create(3);
    std::vector<std::string> before;
    for (int save = 1; save <= 4; ++save) before.push_back(save_after(7201));
    EXPECT_EQ((std::vector<std::string>{before[3], before[2], before[1]}), backups(3));
    EXPECT_FALSE(exists(backup(3)));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".new"));
    // The fifth overwrites the oldest with the one before it.
    const std::string fifth = save_after(7201);
    EXPECT_EQ((std::vector<std::string>{fifth, before[3], before[2]}), backups(3));
}

// Backups rotate only when more than 7200 seconds have passed since the last,
// or when the last lies ahead of the clock (a clock set back, a restored
// machine): waiting for the clock to pass it again could take years.
struct IntervalCase {
    const char* name;
    long long seconds;
    bool rotates;
};

const IntervalCase kIntervals[] = {
    {"WithinTwoHours", 60, false},
    {"ExactlyTwoHours", 7200, false},
    {"OneSecondMore", 7201, true},
    {"ClockSetBackOneSecond", -1, true},
    {"ClockSetBackAYear", -365LL * 86400, true},
};

class SaveBackupInterval : public SaveBackups, public ::testing::WithParamInterface<IntervalCase> {};

// The first save of the session rotates whenever it comes.
TEST_P(SaveBackupInterval, DecidesWhetherTheSecondSaveRotates) {
    create(3);
    const std::string first = save_after(1);
    const std::string second = save_after(GetParam().seconds);
    if (GetParam().rotates)
        EXPECT_EQ((std::vector<std::string>{second, first, ""}), backups(3));
    else
        EXPECT_EQ((std::vector<std::string>{first, "", ""}), backups(3));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
}

INSTANTIATE_TEST_SUITE_P(Save, SaveBackupInterval, ::testing::ValuesIn(kIntervals),
                         [](const ::testing::TestParamInfo<IntervalCase>& info) { return info.param.name; });

TEST_F(SaveBackups, NoneOrANegativeCountKeepsNoBackups) {
    for (int count : {0, -1}) {
        SCOPED_TRACE(count);
        remove_companions(m_file);
        ::unlink(m_file.c_str());
        create(count);
        save_after(7201);
        save_after(7201);
        EXPECT_FALSE(exists(backup(0)));
        EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
    }
}

// The base is the state before the session's first step.
TEST_F(SaveBackups, TheFirstSaveOfANewFileWithoutStepsMakesTheBaseAsACopy) {
    m_database = hvtest::loaded_database();
    ASSERT_TRUE(m_database);
    edit();
    ASSERT_EQ(0, m_database->save_as(m_file, false));
    EXPECT_FALSE(exists(backup(0)));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
    EXPECT_EQ(content(), hvtest::read_file(companion(".hvdbbase")));
    EXPECT_EQ(0600, savetest::mode_of(m_file));
    const std::string folder = companion_file_path(m_file);
    EXPECT_EQ(0700, savetest::mode_of(folder.substr(0, folder.rfind('/'))));
    EXPECT_EQ(0600, savetest::mode_of(companion(".hvdbbase")));
}

// The default specs belong to the file as created, not to a step: the base
// holds them from the start, and the first step builds on it.
TEST_F(SaveBackups, ANewFilesBaseIsTheDatabaseAsCreatedWithItsDefaultSpecs) {
    create(3);
    EXPECT_FALSE(exists(backup(0)));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
    const std::string base = hvtest::read_file(companion(".hvdbbase"));
    EXPECT_EQ(0600, savetest::mode_of(companion(".hvdbbase")));
    EXPECT_NE(std::string::npos, base.find("{HVObjectSpec")) << base;
    EXPECT_EQ(content(), base);
    EXPECT_FALSE(m_database->can_undo());
    // Saves once there are steps leave the base as it is: they build on it.
    edit();
    ASSERT_EQ(0, m_database->save_changes("Add node"));
    save_after(7201);
    EXPECT_EQ(base, hvtest::read_file(companion(".hvdbbase")));
}

// Backups, the base copy and the last-known-good copy are the user's own,
// like every companion file, whatever mode the user gave the database file.
TEST_F(SaveBackups, CompanionFilesAreTheUsersOwnWhateverTheFilesMode) {
    create(3);
    ASSERT_EQ(0, ::chmod(m_file.c_str(), 0644));
    // Opened again with a step taken: the base is the file as it was.
    m_database.reset(new HVDatabase("HarvoltTest"));
    ASSERT_EQ("", hvtest::thrown_message([&] {
        EXPECT_EQ(0, m_database->open(m_file, false, std::string(), true, true, false));
    }));
    edit();
    ASSERT_EQ(0, m_database->save_changes("Add node"));
    m_clock.advance_seconds(7201);
    ASSERT_EQ(0, m_database->save(true, false, true));
    save_after(7201);
    ASSERT_EQ(0, m_database->files()->take_snapshot(false));
    EXPECT_EQ(0644, savetest::mode_of(m_file));
    for (const std::string& made : {backup(0), backup(1), companion(".hvdbbase"), companion(".lkg")})
        EXPECT_TRUE(exists(made)) << made;
    const std::string companions = companion_file_path(m_file);
    const std::string folder = companions.substr(0, companions.rfind('/'));
    for (const std::string& name : savetest::files_below(folder))
        EXPECT_EQ(0600, savetest::mode_of(folder + "/" + name)) << name;
}

TEST_F(SaveBackups, ASnapshotWithoutBackupsRotatesTenSlotsOnce) {
    create(0);
    std::vector<std::string> planted;
    for (int n = 0; n < 10; ++n) {
        planted.push_back("backup " + std::to_string(n));
        ASSERT_TRUE(hvtest::write_file(backup(n), planted.back()));
    }
    const std::string before = content();
    ASSERT_EQ(0, m_database->files()->take_snapshot(false));
    EXPECT_EQ(0, m_database->files()->backup_count());
    std::vector<std::string> expected{before};
    expected.insert(expected.end(), planted.begin(), planted.end() - 1);
    EXPECT_EQ(expected, backups(10));
    EXPECT_EQ(before, hvtest::read_file(backup(0)));
    // The count is 0 again: the next save keeps nothing more.
    save_after(7201);
    EXPECT_EQ(expected, backups(10));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
}

// A count below zero (a setting written by hand) keeps no backups, and the
// snapshot the user asks for is still taken.
TEST_F(SaveBackups, ASnapshotWithANegativeCountIsStillTaken) {
    create(-1);
    const std::string before = content();
    ASSERT_EQ(0, m_database->files()->take_snapshot(false));
    EXPECT_EQ(-1, m_database->files()->backup_count());
    EXPECT_EQ(before, hvtest::read_file(backup(0)));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
}

TEST_F(SaveBackups, ASnapshotRotatesEvenRightAfterARotationAndSoDoesTheNextSave) {
    create(3);
    const std::string first = save_after(7201);
    const std::string unchanged = content();
    m_clock.advance_seconds(10);
    ASSERT_EQ(0, m_database->files()->take_snapshot(false));
    EXPECT_EQ(3, m_database->files()->backup_count());
    EXPECT_EQ((std::vector<std::string>{unchanged, first, ""}), backups(3));
    const std::string next = save_after(10);
    EXPECT_EQ((std::vector<std::string>{next, unchanged, first}), backups(3));
}

// The settings are stored in the user's configuration file and every new
// database object reads them.
class SaveSettings : public DatabaseSaveTest {};

TEST_F(SaveSettings, AreStoredForTheNextDatabase) {
    HVDatabase first("HarvoltTest");
    EXPECT_EQ(5, first.files()->backup_count());
    EXPECT_TRUE(first.files()->auto_save());
    first.set_backup_count(7);
    first.files()->set_auto_save(false);
    EXPECT_EQ("System=Backups=7\nSystem=AutoSave=0\n", hvtest::read_file(m_config));
    HVDatabase second("HarvoltTest");
    EXPECT_EQ(7, second.files()->backup_count());
    EXPECT_FALSE(second.files()->auto_save());
    second.files()->set_auto_save(true);
    EXPECT_TRUE(HVDatabase("HarvoltTest").files()->auto_save());
}

}  // namespace
