// The I/O seam itself: what a skipped or failed call does, the whole-buffer
// forms, renaming without replacing, and installing a seam for a scope.
#include "LibCore/fileutils/hviosseam.h"
#include "LibCore/tests/savefiletestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

using savetest::mode_of;

// Checks the layer that file calls pass through by comparing what a call answers with what is on
// disk afterwards. A table of small functions drives the parameterized skip test: each makes one
// seam call and packs its answer, in most cases with the state of the disk, into one string. The
// other tests script failures on an HVTestIosSeam before the calls they should hit, or go through
// HVIosSeam::current() to reach the disk. Calls written with a leading :: go round the seam, so
// they prepare and inspect without entering its record.
typedef HVIosSeam S;

// One call made while the seam skips every call of its kind, in a folder
// holding "a.txt" (0600, "abc"); the answer describes the result and what
// is on disk afterwards.
struct SkipCase {
    // Also the test's name suffix in GoogleTest, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    HVIosSeam::Call call;
    // A plain function pointer, so the lambdas in the table cannot capture: seam and folder reach
    // them only as arguments.
    std::string (*run)(HVIosSeam& seam, const std::string& dir);
    const char* expected;
};

std::string exists(const std::string& path) {
    return mode_of(path) >= 0 ? "there" : "gone";
}

const std::vector<SkipCase>& skip_cases() {
    static const std::vector<SkipCase> cases = {
        {"WriteSucceedsWritingNothing", S::Write,
         [](HVIosSeam& seam, const std::string& dir) {
             // Opened for appending so that a write that got through would show: the file would
             // read "abcdefg" instead of "abc".
             const int fd = ::open((dir + "/a.txt").c_str(), O_WRONLY | O_APPEND);
             const ssize_t written = seam.write(fd, "defg", 4);
             ::close(fd);
             return std::to_string(written) + " " + hvtest::read_file(dir + "/a.txt");
         },
         "4 abc"},
        {"RenameSucceedsMovingNothing", S::Rename,
         [](HVIosSeam& seam, const std::string& dir) {
             const int renamed = seam.rename((dir + "/a.txt").c_str(), (dir + "/b.txt").c_str());
             return std::to_string(renamed) + " " + exists(dir + "/a.txt") + " " + exists(dir + "/b.txt");
         },
         "0 there gone"},
        {"LinkSucceedsLinkingNothing", S::Link,
         [](HVIosSeam& seam, const std::string& dir) {
             const int linked = seam.link((dir + "/a.txt").c_str(), (dir + "/b.txt").c_str());
             return std::to_string(linked) + " " + exists(dir + "/a.txt") + " " + exists(dir + "/b.txt");
         },
         "0 there gone"},
        {"UnlinkSucceedsRemovingNothing", S::Unlink,
         [](HVIosSeam& seam, const std::string& dir) {
             return std::to_string(seam.unlink((dir + "/a.txt").c_str())) + " " + exists(dir + "/a.txt");
         },
         "0 there"},
        {"ChangeModeSucceedsChangingNothing", S::ChangeMode,
         [](HVIosSeam& seam, const std::string& dir) {
             const int fd = ::open((dir + "/a.txt").c_str(), O_RDONLY);
             const int changed = seam.change_mode(fd, 0644);
             ::close(fd);
             // The mode is printed in decimal: 0600 is 6 * 64 = 384, while a change that went
             // through would give 0644, which is 420.
             return std::to_string(changed) + " " + std::to_string(mode_of(dir + "/a.txt"));
         },
         "0 384"},
        {"MakeFolderSucceedsMakingNothing", S::MakeFolder,
         [](HVIosSeam& seam, const std::string& dir) {
             return std::to_string(seam.make_folder((dir + "/sub").c_str(), 0700)) + " " + exists(dir + "/sub");
         },
         "0 gone"},
        {"SyncFolderSucceedsEvenWithoutAFolder", S::SyncFolder,
         [](HVIosSeam& seam, const std::string& dir) { return std::to_string(seam.sync_folder(dir + "/missing")); },
         "0"},
        {"SyncSucceeds", S::Sync, [](HVIosSeam& seam, const std::string&) { return std::to_string(seam.sync(-1)); },
         "0"},
        {"OpenStillRuns", S::Open,
         [](HVIosSeam& seam, const std::string& dir) {
             // A skipped open has no descriptor to hand out, so the call runs all the same; ENOENT
             // for a missing file shows that the system was really asked.
             const int fd = seam.open((dir + "/missing").c_str(), O_RDONLY, 0);
             return std::to_string(fd) + " " + std::to_string(errno == ENOENT);
         },
         "-1 1"},
        {"CloseStillCloses", S::Close,
         [](HVIosSeam& seam, const std::string& dir) {
             const int fd = ::open((dir + "/a.txt").c_str(), O_RDONLY);
             const int closed = seam.close(fd);
             // Asking for the flags of a closed descriptor fails with EBADF, which proves that the
             // descriptor was released although its kind is skipped.
             return std::to_string(closed) + " " + std::to_string(::fcntl(fd, F_GETFD) == -1 && errno == EBADF);
         },
         "0 1"},
    };
    return cases;
}

class SeamSkip : public savetest::SaveTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SeamSkip, LeavesTheSystemAlone) {
    const SkipCase& c = GetParam();
    ASSERT_TRUE(hvtest::write_file(path("a.txt"), "abc"));
    ::chmod(path("a.txt").c_str(), 0600);
    // Made only after the file is set up, because constructing the seam installs it and the record
    // must hold just the call under test.
    HVTestIosSeam seam;
    seam.skip_kind(c.call);
    EXPECT_EQ(c.expected, c.run(seam, m_dir));
    ASSERT_EQ(1, seam.total());
    // Holds for Open and Close too, which still run: the verdict tells what was asked of the seam,
    // not whether the system was reached.
    EXPECT_EQ(HVIosSeam::kSkip, seam.calls()[0].verdict);
}

INSTANTIATE_TEST_SUITE_P(Files, SeamSkip, ::testing::ValuesIn(skip_cases()),
                         [](const ::testing::TestParamInfo<SkipCase>& info) { return info.param.name; });

class Seam : public savetest::SaveTest {};

TEST_F(Seam, AFailedCallDoesNotRunAndSetsErrno) {
    ASSERT_TRUE(hvtest::write_file(path("a.txt"), "abc"));
    HVTestIosSeam seam;
    // The number counts calls of all kinds from one: make_folder is call 1 and succeeds, the first
    // rename is call 2 and fails, the second rename is call 3 and runs.
    seam.fail_call(2, EROFS);
    EXPECT_EQ(0, seam.make_folder(path("first").c_str(), 0700));
    errno = 0;
    EXPECT_EQ(-1, seam.rename(path("a.txt").c_str(), path("b.txt").c_str()));
    EXPECT_EQ(EROFS, errno);
    // Succeeds only if the failed rename left a.txt where it was.
    EXPECT_EQ(0, seam.rename(path("a.txt").c_str(), path("c.txt").c_str()));
    EXPECT_EQ("make_folder rename rename", seam.sequence());
    EXPECT_EQ(2, seam.count(S::Rename));
    EXPECT_EQ(path("a.txt"), seam.path_of(S::Rename));
    EXPECT_EQ("abc", hvtest::read_file(path("c.txt")));
    EXPECT_EQ(-1, mode_of(path("b.txt")));
}

TEST_F(Seam, RenamingWithoutReplacingKeepsTheEntryThere) {
    ASSERT_TRUE(hvtest::write_file(path("a.txt"), "new"));
    ASSERT_TRUE(hvtest::write_file(path("b.txt"), "old"));
    HVIosSeam& seam = HVIosSeam::current();
    errno = 0;
    // The last argument forbids replacing. The call below that moves c.txt onto b.txt leaves it
    // out and does replace, so replacing is the default.
    EXPECT_EQ(-1, seam.rename(path("a.txt").c_str(), path("b.txt").c_str(), false));
    EXPECT_EQ(EEXIST, errno);
    EXPECT_EQ("old", hvtest::read_file(path("b.txt")));
    EXPECT_EQ(0, seam.rename(path("a.txt").c_str(), path("c.txt").c_str(), false));
    EXPECT_EQ(-1, mode_of(path("a.txt")));
    EXPECT_EQ(0, seam.rename(path("c.txt").c_str(), path("b.txt").c_str()));
    EXPECT_EQ("new", hvtest::read_file(path("b.txt")));
}

TEST_F(Seam, MakeFoldersStopsAtAFileInTheWay) {
    HVIosSeam& seam = HVIosSeam::current();
    EXPECT_TRUE(seam.make_folders(path("one/two/"), 0700));
    EXPECT_EQ(0700, mode_of(path("one/two")));
    // A folder that is already there counts as success, so callers need not look first.
    EXPECT_TRUE(seam.make_folders(path("one/two"), 0700));
    ASSERT_TRUE(hvtest::write_file(path("one/plain"), "x"));
    errno = 0;
    // A plain file at the last name is an error, unlike an existing folder, and is told as ENOTDIR
    // just like a file in the middle of the path.
    EXPECT_FALSE(seam.make_folders(path("one/plain"), 0700));
    EXPECT_EQ(ENOTDIR, errno);
    EXPECT_FALSE(seam.make_folders(path("one/plain/three"), 0700));
    EXPECT_EQ(ENOTDIR, errno);
}

TEST_F(Seam, WholeBufferFormsRetryAnInterruptedCall) {
    const std::string file = path("a.txt");
    HVTestIosSeam seam;
    // The 1 limits the failure to the first call of the kind, so the retry gets through; without a
    // limit the kind would go on failing.
    seam.fail_kind(S::Write, EINTR, 1);
    seam.fail_kind(S::Read, EINTR, 1);
    const int out = ::open(file.c_str(), O_WRONLY | O_CREAT, 0600);
    EXPECT_TRUE(seam.write_all(out, "abcdef", 6));
    ::close(out);
    char text[16] = {};
    const int in = ::open(file.c_str(), O_RDONLY);
    // Takes three reads: the interrupted one, one that brings the 6 bytes, and one that finds the
    // end of the file, since 6 of the 16 bytes asked for do not fill the buffer.
    EXPECT_EQ(6, seam.read_full(in, text, sizeof text));
    ::close(in);
    EXPECT_EQ("abcdef", std::string(text));
    EXPECT_EQ("write write read read read", seam.sequence());
}

// Writes each call's outcome down as "call fd path to result", with the
// descriptors numbered in the order they were first seen.
class OutcomeSeam : public HVTestIosSeam {
public:
    // A descriptor's label is its position in m_fds, so the text does not depend on the numbers
    // the system hands out: the first one seen is "#0", the next new one "#1". A number the system
    // uses again after a close keeps its old label.
    void completed(const Outcome& outcome) override {
        std::string fd = "-";
        if (outcome.fd >= 0) {
            auto found = std::find(m_fds.begin(), m_fds.end(), outcome.fd);
            // Takes the iterator that insert returns, because growing the vector can invalidate
            // the old one.
            if (found == m_fds.end()) found = m_fds.insert(m_fds.end(), outcome.fd);
            fd = "#" + std::to_string(found - m_fds.begin());
        }
        // An open answers with a descriptor number that varies from run to run, so only success or
        // failure is written down.
        const std::string result = outcome.call == Open ? (outcome.result >= 0 ? "ok" : "-1") : std::to_string(outcome.result);
        m_outcomes.push_back(std::string(call_name(outcome.call)) + " " + fd + " " + base(outcome.path) + " " +
                             base(outcome.to) + " " + result);
    }
    // Cuts a path to its last part, "/x/a.txt" to "a.txt". Without a slash rfind gives npos, and
    // npos + 1 wraps to 0, so the whole text stays. The path must not be null.
    static std::string base(const char* path) {
        const std::string text = path;
        return text.empty() ? "-" : text.substr(text.rfind('/') + 1);
    }
    std::vector<std::string> m_outcomes;
    std::vector<int> m_fds;
};

TEST_F(Seam, EveryCallThatRanIsToldWithItsDescriptorPathAndResult) {
    OutcomeSeam seam;
    // The scripted failure keeps unlink from running, so it has no line in the expected list,
    // while the open that the system itself refuses has one: nine calls, eight outcomes.
    seam.fail_kind(S::Unlink, EPERM);
    const int fd = seam.open(path("a.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    EXPECT_EQ(3, seam.write(fd, "abc", 3));
    EXPECT_EQ(0, seam.sync(fd));
    EXPECT_EQ(0, seam.close(fd));
    EXPECT_EQ(0, seam.link(path("a.txt").c_str(), path("b.txt").c_str()));
    EXPECT_EQ(0, seam.rename(path("b.txt").c_str(), path("c.txt").c_str()));
    EXPECT_EQ(0, seam.sync_folder(m_dir));
    EXPECT_EQ(-1, seam.unlink(path("c.txt").c_str()));
    EXPECT_EQ(-1, seam.open(path("missing/x").c_str(), O_RDONLY, 0));
    // The reason for the failure must still be in errno after completed() has built its strings.
    EXPECT_EQ(ENOENT, errno);
    const std::vector<std::string> expected = {
        "open #0 a.txt - ok",  "write #0 - - 3",          "sync #0 - - 0",
        "close #0 - - 0",      "link - a.txt b.txt 0",    "rename - b.txt c.txt 0",
        "sync_folder - " + OutcomeSeam::base(m_dir.c_str()) + " - 0", "open - x - -1"};
    EXPECT_EQ(expected, seam.m_outcomes);
    EXPECT_EQ("abc", hvtest::read_file(path("c.txt")));
}

// Seams nest like scopes: constructing one makes it current, and destroying it brings back the one
// before, so they must end in the reverse order of their making.
TEST_F(Seam, ASeamIsInstalledForItsLifetime) {
    HVIosSeam& real = HVIosSeam::current();
    {
        HVTestIosSeam outer;
        EXPECT_EQ(&outer, &HVIosSeam::current());
        {
            HVTestIosSeam inner;
            EXPECT_EQ(&inner, &HVIosSeam::current());
        }
        EXPECT_EQ(&outer, &HVIosSeam::current());
    }
    EXPECT_EQ(&real, &HVIosSeam::current());
}

}  // namespace
