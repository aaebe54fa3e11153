// Opening a file of an older application file version: a byte copy ".Ver"
// followed by the old version is kept beside it first; the next full save of
// that database writes the current version without the fields nothing reads
// any more, and no other write, of it or of another database, loses any.
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibDatabase/tests/reliabletestsupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using savetest::DatabaseSaveTest;

const int kCurrentVersion = 15;
const char* const kOldField = "!Obsolete!from version 9\n";

const char* const kClassName = "HVTestVersion15Database";

// The database of a program whose current file version is 15, with its own
// class name in the header, as a program's own database class has.
class Version15Database : public HVDatabase {
public:
    explicit Version15Database(const std::string& appType = "HarvoltTest") : HVDatabase(appType) { register_class(); }
    static int create(HVObject** out, const HVObject* source) {
        if (source != nullptr)
            return report_error(HVErrC_DynamicCast, HV_LOCATION, "Dynamic cast to %s failed.", kClassName);
        *out = static_cast<HVDBObject*>(new Version15Database());
        return HVErrC_ok;
    }
    void register_class() override { HVObject::register_class(kClassName, &Version15Database::create); }
    int file_version() const override { return kCurrentVersion; }
    HVDatabase* create_empty(const std::string& appType) const override { return new Version15Database(appType); }
};

// A database file of the version whose first record holds a field that no
// class reads.
std::string file_of_version(int version) {
    const std::string versionLine = version == 0 ? "" : "!AFV!" + std::to_string(version) + "\n";
    return "HVDatabase:7685\n!Version!0\n@O:\n{" + std::string(kClassName) + "\n!UnID!3\n!AppType!HarvoltTest\n" + versionLine +
           "!I!0\n}\n@O:\n{HVTestNode\n!I!1\n" + kOldField + "}\n@O:\n{HVTestNode\n!I!2\n}\n";
}

class SnapshotUpgrade : public DatabaseSaveTest {
protected:
    void SetUp() override {
        DatabaseSaveTest::SetUp();
        reltest::register_test_records();
    }
    reltest::Attempt open(HVDatabase* database, const std::string& file, bool readOnly = false) {
        m_database.reset(database);
        return reltest::attempt([&] {
            return readOnly ? database->open_read_only(file, false, false)
                            : database->open(file, false, std::string(), false, false, true);
        });
    }
    std::string version_copy(int version) const { return m_file + ".Ver" + std::to_string(version); }
};

TEST_F(SnapshotUpgrade, AnOlderFileIsCopiedFirstAndLosesUnreadFieldsAtTheNextSave) {
    const std::string original = file_of_version(9);
    ASSERT_TRUE(hvtest::write_file(m_file, original));
    const reltest::Attempt opened = open(new Version15Database(), m_file);
    ASSERT_FALSE(opened.failed()) << opened.text();
    EXPECT_EQ(original, hvtest::read_file(version_copy(9)));
    EXPECT_EQ(original, content()) << "the file itself waits for the save";
    EXPECT_EQ(kCurrentVersion, m_database->stored_file_version());

    // Writes other than the next full save keep the field.
    std::string exported;
    ASSERT_EQ(0, m_database->transfer()->export_database(std::string(), &exported, false, std::string()));
    EXPECT_NE(std::string::npos, exported.find(kOldField));

    ASSERT_EQ(0, m_database->save(true, false, false));
    const std::string saved = content();
    EXPECT_NE(std::string::npos, saved.find("!AFV!15\n"));
    EXPECT_EQ(std::string::npos, saved.find("Obsolete"));
    EXPECT_EQ(original, hvtest::read_file(version_copy(9)));
}

TEST_F(SnapshotUpgrade, ADatabaseLoadedAfterwardsKeepsItsUnreadEntries) {
    ASSERT_TRUE(hvtest::write_file(m_file, file_of_version(9)));
    ASSERT_FALSE(open(new Version15Database(), m_file).failed());
    const std::string other = path("other.hvprayer");
    remove_companions(other);
    ASSERT_TRUE(hvtest::write_file(other, file_of_version(kCurrentVersion)));
    std::unique_ptr<HVDatabase> upgraded = std::move(m_database);

    // Before and after the upgraded database's save, the other one keeps the field.
    for (bool upgradedSaved : {false, true}) {
        SCOPED_TRACE(upgradedSaved ? "after the upgraded save" : "before the upgraded save");
        if (upgradedSaved) {
            ASSERT_EQ(0, upgraded->save(true, false, false));
        }
        ASSERT_FALSE(open(new Version15Database(), other).failed());
        EXPECT_FALSE(file_exists(other + ".Ver15"));
        ASSERT_FALSE(reltest::edit(*m_database, 2, upgradedSaved ? "after" : "before").failed());
        ASSERT_EQ(0, m_database->save(true, false, false));
        EXPECT_NE(std::string::npos, hvtest::read_file(other).find(kOldField));
    }
    EXPECT_EQ(std::string::npos, content().find("Obsolete"));
}

TEST_F(SnapshotUpgrade, AFileOfTheCurrentVersionIsLeftAlone) {
    // Written once by the program, so that loading it changes nothing.
    ASSERT_TRUE(hvtest::write_file(m_file, file_of_version(kCurrentVersion)));
    ASSERT_FALSE(open(new Version15Database(), m_file).failed());
    ASSERT_EQ(0, m_database->save(true, false, false));
    const std::string current = content();
    const savetest::FileStamp stamp = savetest::stamp_of(m_file);
    ASSERT_FALSE(open(new Version15Database(), m_file).failed());
    ASSERT_EQ(0, m_database->save(true, false, false));
    EXPECT_TRUE(stamp == savetest::stamp_of(m_file)) << "nothing to write";
    EXPECT_EQ(current, content());
    EXPECT_NE(std::string::npos, current.find(kOldField));
    EXPECT_TRUE(savetest::files_below(m_dir) == std::vector<std::string>{"prayers.hvprayer"});
}

TEST_F(SnapshotUpgrade, AReadOnlyOpenUpgradesNothing) {
    ASSERT_TRUE(hvtest::write_file(m_file, file_of_version(9)));
    ASSERT_FALSE(open(new Version15Database(), m_file, true).failed());
    EXPECT_FALSE(exists(version_copy(9)));
    EXPECT_EQ(9, m_database->stored_file_version());
}

TEST_F(SnapshotUpgrade, ACopyThatCannotBeMadeStopsTheLoad) {
    const std::string original = file_of_version(9);
    ASSERT_TRUE(hvtest::write_file(m_file, original));
    // A folder where the copy would go.
    ASSERT_EQ(0, ::mkdir(version_copy(9).c_str(), 0700));
    hvtest::QuietErrors quiet;
    const reltest::Attempt opened = open(new Version15Database(), m_file);
    EXPECT_TRUE(opened.failed());
    EXPECT_FALSE(m_database->is_loaded());
    EXPECT_EQ(original, content());
}

}  // namespace
