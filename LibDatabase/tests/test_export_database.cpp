// Exporting the whole database: exactly what a full write holds, into a file
// replaced whole or into a text; another application type only in the file;
// a fault at any disk call leaves the file that was there and the database
// as it was.
#include "LibCore/fileutils/hviosseam.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibDatabase/tests/reliabletestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using savetest::DatabaseSaveTest;

class ExportTest : public DatabaseSaveTest {
protected:
    std::string full_write() const {
        std::ostringstream out;
        EXPECT_EQ(0, m_database->file_format()->write_file(out, 0, false, std::string()));
        return out.str();
    }
    reltest::Attempt export_to(const std::string& file, const std::string& appType = std::string()) {
        return reltest::attempt([&] { return m_database->transfer()->export_database(file, nullptr, false, appType); });
    }
};

TEST_F(ExportTest, WithNeitherFileNorTextWritesNothing) {
    create();
    const std::vector<std::string> before = savetest::files_below(m_dir);
    HVTestIosSeam seam;
    EXPECT_EQ(0, m_database->transfer()->export_database(std::string(), nullptr, true, std::string()));
    EXPECT_EQ("", seam.sequence());
    EXPECT_EQ(before, savetest::files_below(m_dir));
}

TEST_F(ExportTest, AnUnloadedDatabaseIsRefused) {
    HVDatabase database("HarvoltTest");
    std::string text = "kept";
    const HVErrDetails thrown =
        hvtest::thrown_detail([&] { database.transfer()->export_database(path("out.hvprayer"), &text, false, ""); });
    EXPECT_EQ(HVErrC_DatabaseNotLoaded, thrown.code());
    EXPECT_EQ(3, thrown.severity());
    EXPECT_EQ("Database file  not loaded.", thrown.message(0));
    EXPECT_EQ("kept", text);
    EXPECT_FALSE(exists(path("out.hvprayer")));
}

TEST_F(ExportTest, FileAndTextHoldTheFullWriteWithoutOldTombstones) {
    create();
    const int gone = hvtest::add_node(*m_database, nullptr);
    const int kept = hvtest::add_node(*m_database, nullptr);
    const int recent = hvtest::add_node(*m_database, nullptr);
    ASSERT_EQ(0, m_database->delete_object(gone, "Delete"));
    m_clock.advance_seconds(8 * 24 * 3600);
    ASSERT_EQ(0, m_database->delete_object(recent, "Delete"));
    const std::string whole = full_write();

    const std::string file = path("export.hvprayer");
    ASSERT_FALSE(export_to(file).failed());
    std::string text;
    ASSERT_EQ(0, m_database->transfer()->export_database(std::string(), &text, false, std::string()));
    EXPECT_EQ(whole, hvtest::read_file(file));
    EXPECT_EQ(whole, text);
    EXPECT_EQ(std::string::npos, text.find("Transaction"));
    EXPECT_EQ(0600, savetest::mode_of(file));

    HVDatabase copy("HarvoltTest");
    reltest::register_test_records();
    ASSERT_FALSE(reltest::attempt([&] { return copy.open_read_only(file, false, false); }).failed());
    EXPECT_EQ(nullptr, copy.find_object(gone)) << "a tombstone older than a week is left out";
    ASSERT_NE(nullptr, copy.find_object(recent));
    EXPECT_EQ('D', copy.find_object(recent)->state());
    EXPECT_NE(nullptr, copy.find_object(kept));
}

TEST_F(ExportTest, AnotherAppTypeGoesIntoTheFileOnly) {
    create();
    const std::string file = path("export.hvprayer");
    ASSERT_FALSE(export_to(file, "OtherApp").failed());
    const std::string written = hvtest::read_file(file);
    EXPECT_NE(std::string::npos, written.find("!AppType!OtherApp\n"));
    EXPECT_EQ(std::string::npos, written.find("HarvoltTest"));
    EXPECT_EQ("HarvoltTest", m_database->app_type());
    std::string text;
    ASSERT_EQ(0, m_database->transfer()->export_database(std::string(), &text, false, "OtherApp"));
    EXPECT_EQ(full_write(), text) << "a text keeps the database's own type";
}

TEST_F(ExportTest, AReadOnlyDatabaseIsNotWritten) {
    create();
    m_database.reset(new HVDatabase("HarvoltTest"));
    ASSERT_FALSE(reltest::attempt([&] { return m_database->open_read_only(m_file, false, false); }).failed());
    const reltest::Attempt exported = export_to(path("export.hvprayer"));
    EXPECT_EQ(300000 + HVErrC_DatabaseReadOnly, exported.status);
    EXPECT_EQ("This database was opened read-only.", exported.message);
    EXPECT_FALSE(exists(path("export.hvprayer")));
    // The user is told so in words, not "Internal program error.".
    const HVErrDetails refused =
        hvtest::thrown_detail([&] { m_database->transfer()->export_database(path("export.hvprayer"), nullptr, false, ""); });
    EXPECT_EQ("This database was opened read-only.", refused.message(1));
}

// The user chose a folder that is not there (gone since, or mistyped): the
// export says so instead of making a folder chain nobody asked for.
TEST_F(ExportTest, AFolderThatIsNotThereIsNotMade) {
    create();
    const std::string file = path("missing/deeper/export.hvprayer");
    const reltest::Attempt exported = export_to(file);
    EXPECT_EQ(100000 + HVErrC_FileCreate, exported.status);
    EXPECT_EQ("Could not create the file " + file, exported.message);
    EXPECT_FALSE(exists(path("missing")));
}

// Every disk call of an export over an existing file, failed in turn: the
// file there is left byte for byte, no temporary stays behind, the type is
// the database's own again; a folder not synced after the rename fails the
// export with the new text in place, not known to be on disk.
TEST_F(ExportTest, AFaultAtAnyDiskCallLeavesThePreviousFile) {
    create();
    edit();
    const std::string file = path("export.hvprayer");
    const std::string previous = "what the user had here\n";
    int calls = 0;
    {
        ASSERT_TRUE(hvtest::write_file(file, previous));
        HVTestIosSeam seam;
        ASSERT_FALSE(export_to(file, "OtherApp").failed());
        calls = static_cast<int>(seam.calls().size());
    }
    const std::string exported = hvtest::read_file(file);
    ASSERT_NE(previous, exported);
    ASSERT_GT(calls, 3);
    hvtest::QuietErrors quiet;
    for (int number = 1; number <= calls; ++number) {
        ASSERT_TRUE(hvtest::write_file(file, previous));
        HVTestIosSeam seam;
        seam.fail_call(number, EIO);
        const reltest::Attempt result = export_to(file, "OtherApp");
        SCOPED_TRACE("failing call " + std::to_string(number) + ": " + seam.sequence());
        EXPECT_EQ("HarvoltTest", m_database->app_type());
        EXPECT_FALSE(savetest::has_temporary(savetest::files_below(m_dir)));
        if (!result.failed()) {
            EXPECT_EQ(exported, hvtest::read_file(file));
            continue;
        }
        const bool renamed = seam.calls()[static_cast<size_t>(number) - 1].call == HVIosSeam::SyncFolder;
        EXPECT_EQ(renamed ? exported : previous, hvtest::read_file(file));
        // A disk that fails is met by users: told in words, never a fault of the program.
        const bool created = result.status == 200000 + HVErrC_FileCreate;
        EXPECT_TRUE(created || result.status == 200000 + HVErrC_FileWrite) << result.text();
        EXPECT_EQ((created ? "Could not create the file " : "Failed write of ") + file, result.message);
    }
}

}  // namespace
