// Saving into a folder other users can write to (sticky, mode 1777), where
// another user planted entries: the other user's link is never followed, the
// user's own link only to a file of the user's own, and the temporary and
// the kept previous content take fresh names, so nothing planted at a name
// blocks the save, takes its content or is removed. The save runs as the
// user "nobody"; the planted entries belong to a second uid.
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/tests/savefiletestsupport.h"
#include "tests/support/childprocesstestsupport.h"

#include <QDir>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using savetest::filled;
using savetest::link_text;
using savetest::owner_of;
using namespace savetest::sticky;
using savetest::warning;
const char* const kOld = "the file before\n";
const char* const kNew = "the whole database\n";

// How the file is written: as a database save (named temporary, previous
// content kept), as an export or a whole write, as save as's copy.
enum class Write { kDatabaseSave, kWholeFile, kCopy };

struct StickyCase {
    const char* name;
    // What is planted at the target or beside it.
    enum Plant {
        kOthersLinkToUsersFile,
        kOthersDanglingLink,
        kOwnLinkToOwnFile,
        kOwnLinkToOthersFile,
        kOthersNewFile,
        kOthersOldFile,
        kOthersOldLink,
    } plant;
    // "" when the save succeeds; else the warning's text ({T} the target).
    const char* refusal;
};

const StickyCase kStickyCases[] = {
    {"another user's link to a file of the user's", StickyCase::kOthersLinkToUsersFile, kForeignLink},
    {"another user's dangling link", StickyCase::kOthersDanglingLink, kForeignLink},
    {"the user's own link to a file of the user's", StickyCase::kOwnLinkToOwnFile, ""},
    {"the user's own link to another user's file", StickyCase::kOwnLinkToOthersFile, kForeignTarget},
    {"another user's file at FILE.new", StickyCase::kOthersNewFile, ""},
    {"another user's file at FILE.old", StickyCase::kOthersOldFile, ""},
    {"another user's link at FILE.old", StickyCase::kOthersOldLink, ""},
};

class StickyFolderSave : public ::testing::Test {
protected:
    void SetUp() override {
        HVError::instance()->set_stream(nullptr, 5);
        if (!hvtest::running_as_root() || !hvtest::nobody_user(m_user))
            GTEST_SKIP() << "planting entries of a second user needs root and the user \"nobody\"";
        m_root = "/tmp/hvsticky.XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(&m_root[0]));
        ASSERT_EQ(0, ::chmod(m_root.c_str(), 0755));
    }
    void TearDown() override {
        if (!m_root.empty()) QDir(QString::fromStdString(m_root)).removeRecursively();
        HVError::instance()->clear_details();
        HVError::instance()->set_stream(&std::cerr, 5);
    }

    std::string path(const std::string& name) const { return m_root + "/" + name; }

    // A fresh layout: "shared" (1777), the user's private "home" with its
    // ".bashrc" and "real.hvprayer", and "other", a folder everyone may
    // write to with another user's "theirs".
    void lay_out() {
        QDir(QString::fromStdString(path("."))).removeRecursively();
        ASSERT_EQ(0, ::mkdir(m_root.c_str(), 0755));
        make_folder("shared", 01777, 0);
        make_folder("home", 0700, m_user.uid);
        make_folder("other", 0777, kOtherUid);
        make_file("home/.bashrc", kUsers, m_user.uid);
        make_file("home/real.hvprayer", kOld, m_user.uid);
        make_file("other/theirs", kTheirs, kOtherUid, 0666);
    }
    void make_folder(const std::string& name, mode_t mode, uid_t owner) {
        ASSERT_EQ(0, ::mkdir(path(name).c_str(), 0700));
        ASSERT_EQ(0, ::chown(path(name).c_str(), owner, owner));
        ASSERT_EQ(0, ::chmod(path(name).c_str(), mode));
    }
    void make_file(const std::string& name, const std::string& text, uid_t owner, mode_t mode = 0600) {
        ASSERT_TRUE(hvtest::write_file(path(name), text));
        ASSERT_EQ(0, ::chown(path(name).c_str(), owner, owner));
        ASSERT_EQ(0, ::chmod(path(name).c_str(), mode));
    }
    void make_link(const std::string& name, const std::string& to, uid_t owner) {
        ASSERT_EQ(0, ::symlink(path(to).c_str(), path(name).c_str()));
        ASSERT_EQ(0, ::lchown(path(name).c_str(), owner, owner));
    }

    void plant(StickyCase::Plant what) {
        const std::string target = "shared/q.hvprayer";
        switch (what) {
            case StickyCase::kOthersLinkToUsersFile: return make_link(target, "home/.bashrc", kOtherUid);
            case StickyCase::kOthersDanglingLink: return make_link(target, "home/made.hvprayer", kOtherUid);
            case StickyCase::kOwnLinkToOwnFile: return make_link(target, "home/real.hvprayer", m_user.uid);
            case StickyCase::kOwnLinkToOthersFile: return make_link(target, "other/theirs", m_user.uid);
            case StickyCase::kOthersNewFile:
                make_file(target, kOld, m_user.uid);
                return make_file(target + ".new", kTheirs, kOtherUid, 0644);
            case StickyCase::kOthersOldFile:
                make_file(target, kOld, m_user.uid);
                return make_file(target + ".old", kTheirs, kOtherUid, 0644);
            case StickyCase::kOthersOldLink:
                make_file(target, kOld, m_user.uid);
                return make_link(target + ".old", "home/.bashrc", kOtherUid);
        }
    }

    // The write, run as the user: its status, its last report and where it
    // kept the previous content, one a line.
    hvtest::ChildEnd save_as_user(Write how) {
        const std::string target = path("shared/q.hvprayer");
        const std::string source = path("home/real.hvprayer");
        return hvtest::run_in_child(
            [&](hvtest::ChildChannel& channel) {
                std::string previous;
                const savetest::Reported result = savetest::reported([&] {
                    if (how == Write::kWholeFile) return HVSaveFile::write_file(target, kNew);
                    if (how == Write::kCopy) return HVSaveFile::copy_into_place(source, target);
                    return savetest::save_keeping_previous(target, kNew, previous);
                });
                channel.send(std::to_string(result.status));
                channel.send(result.message);
                channel.send(previous);
                return 0;
            },
            &m_user);
    }

    hvtest::ChildUser m_user{0, 0};
    std::string m_root;
};

TEST_F(StickyFolderSave, NothingAnotherUserPlantedIsFollowedBlocksTheSaveOrIsTouched) {
    const struct {
        Write how;
        const char* name;
    } writes[] = {{Write::kDatabaseSave, "database save"}, {Write::kWholeFile, "export"}, {Write::kCopy, "copy"}};
    for (const auto& write : writes) {
        for (const StickyCase& c : kStickyCases) {
            SCOPED_TRACE(std::string(write.name) + ", " + c.name);
            lay_out();
            plant(c.plant);
            const std::string target = path("shared/q.hvprayer");
            const std::string planted = link_text(target);
            const hvtest::ChildEnd end = save_as_user(write.how);
            ASSERT_EQ(0, end.exitCode) << end.describe();
            ASSERT_EQ(3u, end.lines.size()) << end.describe();
            const std::string refusal = filled(c.refusal, {{"{T}", target}});
            EXPECT_EQ(refusal.empty() ? "0" : std::to_string(warning(HVErrC_FileInvalid)), end.lines[0]);
            EXPECT_EQ(refusal, end.lines[1]);
            const std::string written = write.how == Write::kCopy ? kOld : kNew;
            // What belongs to the user outside the shared folder changes only
            // through the user's own link.
            EXPECT_EQ(kUsers, hvtest::read_file(path("home/.bashrc")));
            EXPECT_EQ(-1, savetest::mode_of(path("home/.bashrc.old")));
            EXPECT_EQ(-1, savetest::mode_of(path("home/made.hvprayer")));
            EXPECT_EQ(kTheirs, hvtest::read_file(path("other/theirs")));
            EXPECT_EQ((std::vector<std::string>{"theirs"}), savetest::files_below(path("other")));
            if (c.plant == StickyCase::kOwnLinkToOwnFile) {
                EXPECT_EQ(written, hvtest::read_file(path("home/real.hvprayer")));
                EXPECT_EQ(planted, link_text(target));
            } else if (!refusal.empty()) {
                EXPECT_EQ(planted, link_text(target));
            } else {
                EXPECT_EQ(written, hvtest::read_file(target));
                EXPECT_EQ(m_user.uid, owner_of(target));
            }
            // Another user's entries at the side names stay as they were.
            if (c.plant == StickyCase::kOthersNewFile || c.plant == StickyCase::kOthersOldFile) {
                const std::string side = target + (c.plant == StickyCase::kOthersNewFile ? ".new" : ".old");
                EXPECT_EQ(kTheirs, hvtest::read_file(side));
                EXPECT_EQ(kOtherUid, owner_of(side));
            }
            if (c.plant == StickyCase::kOthersOldLink)
                EXPECT_EQ(path("home/.bashrc"), link_text(target + ".old"));
            // The previous content is kept under a name of this save's own.
            if (write.how == Write::kDatabaseSave && refusal.empty() && c.plant >= StickyCase::kOthersNewFile) {
                EXPECT_EQ(0u, end.lines[2].find(target + ".old-")) << end.lines[2];
                EXPECT_EQ(kOld, hvtest::read_file(end.lines[2]));
                EXPECT_EQ(m_user.uid, owner_of(end.lines[2]));
            }
        }
    }
}

// Only the user's own regular files at the side names count as left by a
// save: another user's file or link there is never taken for one.
TEST_F(StickyFolderSave, LeftSideFilesAreTheUsersOwnRegularFilesOnly) {
    lay_out();
    const std::string target = path("shared/q.hvprayer");
    make_file("shared/q.hvprayer.new", kTheirs, kOtherUid);
    make_file("shared/q.hvprayer.new-Ab12Cd", kOld, m_user.uid);
    make_file("shared/q.hvprayer.new-Zz99Zz", kTheirs, kOtherUid);
    make_link("shared/q.hvprayer.new-Qq11Qq", "home/real.hvprayer", m_user.uid);
    make_file("shared/q.hvprayer.new.bad", kOld, m_user.uid);
    make_file("shared/q.hvprayer.new-Ab12Cd.bad", kOld, m_user.uid);
    make_file("shared/q.hvprayer.old", kOld, m_user.uid);
    const hvtest::ChildEnd end = hvtest::run_in_child(
        [&](hvtest::ChildChannel& channel) {
            for (const char* ending : {".new", ".old"})
                for (const std::string& left : HVSaveFile::left_files(target + ending)) channel.send(left);
            return 0;
        },
        &m_user);
    EXPECT_EQ((std::vector<std::string>{target + ".new-Ab12Cd", target + ".old"}), end.lines) << end.describe();
}

}  // namespace
