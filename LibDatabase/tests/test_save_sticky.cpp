// A database in a folder other users can write to (sticky, mode 1777) where
// another user planted links and files: save, save as, export and snapshot
// never write through another user's link, follow the user's own link only
// to a file of the user's own, and are neither blocked by nor touch another
// user's files at the names beside the database; an open takes no such file
// for one a save left.
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "tests/support/childprocesstestsupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using savetest::DatabaseSaveTest;
using savetest::filled;
using savetest::link_text;
using savetest::owner_of;
using namespace savetest::sticky;

// Save, snapshot and open work on the database at m_target itself, while save as and export start
// from m_file and write to m_target. In run() a value without its own return falls through to the
// open after the switch, so a new one needs a case there.
enum class Operation { kSave, kSaveAs, kExport, kSnapshot, kOpen };

struct StickyDbCase {
    const char* name;
    Operation operation;
    // What is planted at the name ({T}) or beside it.
    enum Plant { kOthersLinkToUsersFile, kOthersDanglingLink, kOwnLinkToOwnFile, kOwnLinkToOthersFile,
                 // The entries beside the target must stay last, from kOthersNewFile on: the test
                 // picks them with plant >= kOthersNewFile.
                 kOthersNewFile, kOthersOldFile, kOthersOldLink } plant;
    // "" when the operation succeeds; else a line of its report ({T} the target).
    const char* refusal;
};

// Save, snapshot and open appear only with entries beside the target. Their database already lies
// at m_target by the time plant() runs, so a symlink() at that name would fail with EEXIST.
const StickyDbCase kCases[] = {
    {"SaveAsOntoAnotherUsersLink", Operation::kSaveAs, StickyDbCase::kOthersLinkToUsersFile, kForeignLink},
    {"SaveAsOntoAnotherUsersDanglingLink", Operation::kSaveAs, StickyDbCase::kOthersDanglingLink, kForeignLink},
    {"SaveAsThroughTheUsersOwnLink", Operation::kSaveAs, StickyDbCase::kOwnLinkToOwnFile, ""},
    {"SaveAsThroughTheUsersLinkToAnotherUsersFile", Operation::kSaveAs, StickyDbCase::kOwnLinkToOthersFile,
     kForeignTarget},
    {"SaveAsBesideAnotherUsersNewFile", Operation::kSaveAs, StickyDbCase::kOthersNewFile, ""},
    {"ExportOntoAnotherUsersLink", Operation::kExport, StickyDbCase::kOthersLinkToUsersFile, kForeignLink},
    {"ExportOntoAnotherUsersDanglingLink", Operation::kExport, StickyDbCase::kOthersDanglingLink, kForeignLink},
    {"ExportThroughTheUsersOwnLink", Operation::kExport, StickyDbCase::kOwnLinkToOwnFile, ""},
    {"SaveBesideAnotherUsersNewFile", Operation::kSave, StickyDbCase::kOthersNewFile, ""},
    {"SaveBesideAnotherUsersOldFile", Operation::kSave, StickyDbCase::kOthersOldFile, ""},
    {"SaveBesideAnotherUsersOldLink", Operation::kSave, StickyDbCase::kOthersOldLink, ""},
    {"SnapshotBesideAnotherUsersNewFile", Operation::kSnapshot, StickyDbCase::kOthersNewFile, ""},
    {"SnapshotBesideAnotherUsersOldLink", Operation::kSnapshot, StickyDbCase::kOthersOldLink, ""},
    {"OpenBesideAnotherUsersNewFile", Operation::kOpen, StickyDbCase::kOthersNewFile, ""},
    {"OpenBesideAnotherUsersOldFile", Operation::kOpen, StickyDbCase::kOthersOldFile, ""},
};

class StickyDatabase : public DatabaseSaveTest, public ::testing::WithParamInterface<StickyDbCase> {
protected:
    void SetUp() override {
        DatabaseSaveTest::SetUp();
        // The skip leaves SetUp() here, before m_target is set, and TearDown() still runs.
        if (!hvtest::running_as_root()) GTEST_SKIP() << "giving planted entries to a second user needs root";
        ASSERT_EQ(0, ::mkdir(path("shared").c_str(), 0700));
        // mkdir() masks its mode with the umask, so chmod() sets the sticky bit and write access
        // for all exactly.
        ASSERT_EQ(0, ::chmod(path("shared").c_str(), 01777));
        ASSERT_EQ(0, ::mkdir(path("home").c_str(), 0700));
        ASSERT_EQ(0, ::mkdir(path("other").c_str(), 0777));
        ASSERT_EQ(0, ::chown(path("other").c_str(), kOtherUid, kOtherUid));
        // The file that the planted links aim at. Its text is compared at the end, so a write
        // through such a link would show.
        ASSERT_TRUE(hvtest::write_file(path("home/.bashrc"), kUsers));
        ASSERT_TRUE(hvtest::write_file(path("other/theirs"), kTheirs));
        ASSERT_EQ(0, ::chown(path("other/theirs").c_str(), kOtherUid, kOtherUid));
        m_target = path("shared/q.hvprayer");
        remove_companions(m_target);
    }
    void TearDown() override {
        // m_target is empty when SetUp() was skipped or stopped early, and then there is no target
        // to clear up after.
        if (!m_target.empty()) remove_companions(m_target);
        DatabaseSaveTest::TearDown();
    }

    void make_link(const std::string& name, const std::string& to, uid_t owner) {
        ASSERT_EQ(0, ::symlink(to.c_str(), name.c_str()));
        // lchown() changes the owner of the link itself. chown() would follow it, giving
        // home/.bashrc to the other user, or fail on a dangling link.
        ASSERT_EQ(0, ::lchown(name.c_str(), owner, owner));
    }
    void make_theirs(const std::string& name) {
        ASSERT_TRUE(hvtest::write_file(name, kTheirs));
        ASSERT_EQ(0, ::chown(name.c_str(), kOtherUid, kOtherUid));
    }

    void plant(StickyDbCase::Plant what) {
        switch (what) {
            case StickyDbCase::kOthersLinkToUsersFile: return make_link(m_target, path("home/.bashrc"), kOtherUid);
            case StickyDbCase::kOthersDanglingLink: return make_link(m_target, path("home/made.hvprayer"), kOtherUid);
            // Owner 0 is the user's own here, because the test runs as root.
            case StickyDbCase::kOwnLinkToOwnFile: return make_link(m_target, path("home/real.hvprayer"), 0);
            case StickyDbCase::kOwnLinkToOthersFile: return make_link(m_target, path("other/theirs"), 0);
            case StickyDbCase::kOthersNewFile: return make_theirs(m_target + ".new");
            case StickyDbCase::kOthersOldFile: return make_theirs(m_target + ".old");
            case StickyDbCase::kOthersOldLink: return make_link(m_target + ".old", path("home/.bashrc"), kOtherUid);
        }
    }

    // The database is m_file for save as and export (its own link's file
    // made first), else m_target, saved once before the entries are planted.
    void prepare(const StickyDbCase& c) {
        const bool atTarget = c.operation == Operation::kSave || c.operation == Operation::kSnapshot ||
                              c.operation == Operation::kOpen;
        // m_file has to be switched before create(), so that the database is made at the target
        // and the entries are then planted around it.
        if (atTarget) m_file = m_target;
        create(3);
        // The file is made empty, so a database header found in it later can only have come
        // through the link.
        if (c.plant == StickyDbCase::kOwnLinkToOwnFile) ASSERT_TRUE(hvtest::write_file(path("home/real.hvprayer"), ""));
        // The database is let go before the planting, so run() opens it with a new object that
        // meets the entries for the first time. This also leaves nothing for edit() to change.
        if (c.operation == Operation::kOpen) m_database.reset();
        plant(c.plant);
        if (c.operation != Operation::kOpen) edit();
    }

    // What the operation returned and every report on the stack, newest
    // first, also when it threw.
    savetest::Reported run(Operation operation) {
        savetest::Reported result{HVErrC_ok, ""};
        try {
            // The switch sits in a lambda so that each case can return its status, while kOpen
            // breaks out to the code below it.
            result.status = [&] {
                switch (operation) {
                    case Operation::kSave: return m_database->save(true, false, false);
                    case Operation::kSaveAs: return m_database->save_as(m_target, false);
                    case Operation::kExport: return m_database->transfer()->export_database(m_target, nullptr, false, "");
                    case Operation::kSnapshot: return m_database->files()->take_snapshot(false);
                    case Operation::kOpen: break;
                }
                m_database.reset(new HVDatabase("HarvoltTest"));
                return m_database->open(m_target, false, std::string(), true, true, false);
            }();
        } catch (const HVErrDetails& details) {
            result.status = details.status();
        }
        // Popping takes the newest report first and empties the stack, so a refusal is found
        // whether it was reported first or wrapped by later ones. Reports "a" then "b" give
        // "b\na\n".
        for (; HVError::instance()->has_detail(); HVError::instance()->pop_detail())
            result.message += HVError::instance()->current_detail()->message(0) + "\n";
        return result;
    }

    std::string m_target;
};

TEST_P(StickyDatabase, NeitherFollowsNorIsBlockedByWhatAnotherUserPlanted) {
    const StickyDbCase& c = GetParam();
    prepare(c);
    // Read before the operation, to tell afterwards whether the link at the target was left alone
    // or replaced by a file.
    const std::string planted = link_text(m_target);
    const savetest::Reported result = run(c.operation);
    const std::string refusal = filled(c.refusal, {{"{T}", m_target}});
    if (refusal.empty()) {
        EXPECT_EQ(0, result.status) << result.message;
    } else {
        EXPECT_TRUE(is_error(result.status));
        EXPECT_NE(std::string::npos, result.message.find(refusal)) << result.message;
        EXPECT_EQ(planted, link_text(m_target));
    }
    EXPECT_EQ(kUsers, hvtest::read_file(path("home/.bashrc")));
    // A save that followed the link could also leave its previous file beside .bashrc, or create
    // the file that the dangling link names. Mode -1 means that neither exists.
    EXPECT_EQ(-1, savetest::mode_of(path("home/.bashrc.old")));
    EXPECT_EQ(-1, savetest::mode_of(path("home/made.hvprayer")));
    EXPECT_EQ(kTheirs, hvtest::read_file(path("other/theirs")));
    // The listing also catches a ".new" or ".old" left in the other user's folder, which the
    // content of "theirs" would not show.
    EXPECT_EQ((std::vector<std::string>{"theirs"}), savetest::files_below(path("other")));
    if (c.plant == StickyDbCase::kOwnLinkToOwnFile) {
        // find() returning 0 means that the file begins with the header, not merely that it
        // contains it. With the link text unchanged, the data was written through the link.
        EXPECT_EQ(0u, hvtest::read_file(path("home/real.hvprayer")).find("HVDatabase:7685\n"));
        EXPECT_EQ(planted, link_text(m_target));
    }
    // Another user's entry beside the database stays as it was, and is no
    // side file of the user's saves.
    if (c.plant >= StickyDbCase::kOthersNewFile) {
        const std::string side = m_target + (c.plant == StickyDbCase::kOthersNewFile ? ".new" : ".old");
        EXPECT_EQ(kOtherUid, owner_of(side));
        // Reading the ".old" link as a file would give the text of .bashrc, so the link's own text
        // is compared instead.
        if (c.plant == StickyDbCase::kOthersOldLink)
            EXPECT_EQ(path("home/.bashrc"), link_text(side));
        else
            EXPECT_EQ(kTheirs, hvtest::read_file(side));
        EXPECT_EQ((std::vector<std::string>{}), HVDBFileStore::left_new_files(m_target));
        EXPECT_EQ((std::vector<std::string>{}), HVDBFileStore::left_old_files(m_target));
    }
    // A refused target still holds the planted link, and the user's own link was checked above
    // through the file it names. In the other cases the target itself must be a database, also
    // after an open.
    if (refusal.empty() && c.plant != StickyDbCase::kOwnLinkToOwnFile)
        EXPECT_EQ(0u, hvtest::read_file(m_target).find("HVDatabase:7685\n"));
}

// The case name ends the test's name, as in
// Save/StickyDatabase.NeitherFollowsNorIsBlockedByWhatAnotherUserPlanted/SaveBesideAnotherUsersOldFile,
// so names in kCases must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Save, StickyDatabase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StickyDbCase>& info) { return info.param.name; });

}  // namespace
