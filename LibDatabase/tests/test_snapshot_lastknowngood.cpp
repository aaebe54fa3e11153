// The last-known-good copy: only a file that loads in a scratch copy is kept;
// that load runs none of the file's scripts and asks the user nothing.
#include "LibCore/log/hvlog.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibDatabase/tests/scripttestsupport.h"

#include <gtest/gtest.h>

namespace {

using savetest::DatabaseSaveTest;

// Swaps the global script hooks for a recorder, so a test can tell from its list of calls whether
// loading a file ran a script or asked about one.
class SnapshotLastKnownGood : public DatabaseSaveTest {
protected:
    void SetUp() override {
        DatabaseSaveTest::SetUp();
        // Trust is cleared on disk and in memory, so that a script trusted by an earlier test does
        // not count as trusted here.
        QFile::remove(QString::fromStdString(HVScriptTrust::file_path()));
        HVScriptTrust::instance().forget();
        m_previous = set_script_hooks(&m_hooks);
    }
    void TearDown() override {
        // The recorder is a member of this fixture, so the earlier hooks go back before it is
        // destroyed; otherwise the global pointer would dangle.
        set_script_hooks(m_previous);
        HVScriptTrust::instance().forget();
        DatabaseSaveTest::TearDown();
    }
    std::string good_copy() const { return companion(".lkg"); }

    scripttest::RecordingHooks m_hooks;
    HVScriptHooks* m_previous = nullptr;
};

TEST_F(SnapshotLastKnownGood, AnUnloadedDatabaseIsRefused) {
    HVDatabase database("HarvoltTest");
    const HVErrDetails thrown = hvtest::thrown_detail([&] { database.files()->keep_last_known_good(m_file, "HarvoltTest"); });
    EXPECT_EQ(HVErrC_DatabaseNotLoaded, thrown.code());
    EXPECT_EQ(3, thrown.severity());
    // The two spaces enclose an empty file name: this database has opened no file.
    EXPECT_EQ("Database file  not loaded.", thrown.message(0));
}

TEST_F(SnapshotLastKnownGood, ADatabaseWithoutAFileHasNothingToKeep) {
    HV_LOADED_DATABASE(database);
    // Having no file counts as success: the status is 0 and no copy is made.
    EXPECT_EQ(0, database->files()->keep_last_known_good(m_file, "HarvoltTest"));
    EXPECT_FALSE(exists(good_copy()));
}

TEST_F(SnapshotLastKnownGood, AFileThatDoesNotLoadLeavesTheGoodCopyAsItWas) {
    create();
    edit();
    ASSERT_EQ(0, m_database->save(true, false, true));
    const std::string good = hvtest::read_file(good_copy());
    // Shows that there is a good copy to lose; without this, the last comparison could pass on two
    // empty strings.
    ASSERT_EQ(content(), good);
    const std::string broken = path("broken.hvprayer");
    ASSERT_TRUE(hvtest::write_file(broken, "HVDatabase:7685\n!Version!0\n@O:\n{HVDatabase\n"));
    hvtest::QuietErrors quiet;
    const HVErrDetails thrown =
        hvtest::thrown_detail([&] { m_database->files()->keep_last_known_good(broken, "HarvoltTest"); });
    EXPECT_EQ(HVErrC_CorruptDatabase, thrown.code());
    EXPECT_EQ(3, thrown.severity());
    EXPECT_EQ("Unable to load database " + broken + ".", thrown.message(0));
    EXPECT_NE(std::string::npos, HVLog::instance()->read("cloud").find("@verify Failed"));
    EXPECT_EQ(good, hvtest::read_file(good_copy()));
}

// A trusted start-up script that would prompt, and one from elsewhere that
// the user would be asked about: the program's own load runs and asks; the
// verification of a save neither.
TEST_F(SnapshotLastKnownGood, TheVerificationLoadRunsNoScripts) {
    create();
    HVDBObject* record = m_database->find_object(hvtest::add_node(*m_database, nullptr));
    ASSERT_NE(nullptr, record);
    // Trust is given to the script's text, so the 'held' script below, whose text differs, stays
    // untrusted.
    ASSERT_EQ(0, HVScriptTrust::instance().trust("HVPromptText('verify');"));
    record->add_script(new HVDBScript("on_startup", "HVPromptText('verify');", ""));
    HVDBObject* other = m_database->find_object(hvtest::add_node(*m_database, nullptr));
    ASSERT_NE(nullptr, other);
    other->add_script(new HVDBScript("on_startup", "HVPromptText('held');", ""));
    ASSERT_EQ(0, m_database->save(true, false, false));

    m_database.reset(new HVDatabase("HarvoltTest"));
    ASSERT_EQ(0, m_database->open(m_file, false, std::string(), false, false, true));
    ASSERT_FALSE(m_hooks.m_calls.empty()) << "the scripts do run when the program opens the file";
    // Drops the calls made by the open, so whatever is recorded from here on comes from the edit
    // and the verified save.
    m_hooks.m_calls.clear();
    edit();
    ASSERT_EQ(0, m_database->save(true, false, true));
    // The fresh copy shows that the save got as far as keeping it, so an empty call list does not
    // just mean that the verification was skipped.
    EXPECT_EQ(content(), hvtest::read_file(good_copy()));
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(m_hooks.m_calls.empty()) << m_hooks.m_calls.front();
}

}  // namespace
