// Closing a database never throws its journal away while the main file lacks
// what the journal holds: after a failed save, without a save, or with a
// session that was kept but not replayed, unload leaves the session, its
// index and the base where the next open finds them.
#include "LibDatabase/tests/reliabletestsupport.h"
#include "LibCore/fileutils/fileutils.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace reliableclose {

using reltest::Attempt;

struct CloseCase {
    const char* name;
    // What happens between the edits and the unload.
    std::function<void(HVDatabase&)> before;
    // The main file holds the edits when the database is unloaded.
    bool saved;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

void save_on_full_disk(HVDatabase& database) {
    HVTestIosSeam seam;
    seam.fail_kind_from(HVIosSeam::Write, ENOSPC, 1);
    EXPECT_TRUE(reltest::attempt([&] { return database.save(true, false, true); }).failed());
}

void save(HVDatabase& database) {
    EXPECT_FALSE(reltest::attempt([&] { return database.save(true, false, true); }).failed());
}

const CloseCase kCloseCases[] = {
    {"FailedSave", save_on_full_disk, false},
    {"NoSave", [](HVDatabase&) {}, false},
    {"SaveAfterFailedSave", [](HVDatabase& database) {
         save_on_full_disk(database);
         save(database);
     }, true},
    {"Saved", save, true},
};

class ReliableClose : public ::testing::TestWithParam<CloseCase> {
protected:
    void SetUp() override {
        m_file = hvtest::fresh_dir(std::string("Reliable.Close.") + GetParam().name) + "/prayers.hvdb";
        QDir(QString::fromStdString(reltest::companion_folder(m_file))).removeRecursively();
        ASSERT_FALSE(reltest::make_database(m_file, 3, m_ids).failed());
    }
    std::string companion(const char* ending) const { return HVDatabase::scratch_file_path(m_file) + ending; }

    hvtest::QuietErrors m_quiet;
    std::string m_file;
    std::vector<int> m_ids;
};

TEST_P(ReliableClose, UnloadKeepsTheJournalUntilTheMainFileHoldsIt) {
    const CloseCase& c = GetParam();
    HVDatabase database(reltest::kAppType);
    ASSERT_FALSE(reltest::open_database(database, m_file).failed());
    for (size_t n = 0; n < m_ids.size(); ++n)
        ASSERT_FALSE(reltest::edit(database, m_ids[n], "e" + std::to_string(n)).failed());
    const std::string edited = reltest::state_of(database);
    c.before(database);
    const Attempt unloaded = reltest::attempt([&] { return database.unload(); });
    EXPECT_FALSE(unloaded.failed()) << unloaded.text();
    EXPECT_FALSE(database.is_loaded());
    for (const char* ending : {".bpu", ".hvdbindex"})
        EXPECT_EQ(file_exists(companion(ending)), !c.saved) << ending;
    EXPECT_EQ(edited, reltest::reopened_state(m_file));
}

INSTANTIATE_TEST_SUITE_P(Reliable, ReliableClose, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// A session that the open kept without replaying it is in neither the main
// file nor memory: an unload leaves it for the next open.
TEST(ReliableCloseKept, ASessionKeptWithoutReplayOutlivesTheUnload) {
    hvtest::QuietErrors quiet;
    const std::string file = hvtest::fresh_dir("Reliable.Close.Kept") + "/prayers.hvdb";
    QDir(QString::fromStdString(reltest::companion_folder(file))).removeRecursively();
    std::vector<int> ids;
    ASSERT_FALSE(reltest::make_database(file, 2, ids).failed());
    std::string edited;
    {
        HVDatabase database(reltest::kAppType);
        ASSERT_FALSE(reltest::open_database(database, file).failed());
        ASSERT_FALSE(reltest::edit(database, ids[0], "kept").failed());
        edited = reltest::state_of(database);
        save_on_full_disk(database);
        ASSERT_FALSE(reltest::attempt([&] { return database.unload(); }).failed());
    }
    HVDatabase unreplayed(reltest::kAppType);
    ASSERT_FALSE(reltest::attempt([&] { return unreplayed.open(file, false, std::string(), true, false, false); })
                     .failed());
    ASSERT_FALSE(reltest::attempt([&] { return unreplayed.unload(); }).failed());
    EXPECT_TRUE(file_exists(unreplayed.session_file_path(file)));
    EXPECT_EQ(edited, reltest::reopened_state(file));
}

}  // namespace reliableclose
