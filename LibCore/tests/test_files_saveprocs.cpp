// Saving with other processes about: two savers at once, savers that merge
// under the lock, and a user who may not write the folder.
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/tests/savefiletestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <grp.h>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using savetest::files_below;
using savetest::filled;
using savetest::warning;

// A body run in a child process; what it returns ("" for all well) comes
// back through a pipe. The child ends with _exit, so nothing of the test
// program's own ending runs there.
class Child {
public:
    // The body runs inside this constructor, in the child, so a lambda may capture the caller's
    // locals by reference. If the pipe or the fork fails, m_pid stays -1 and started() is false.
    explicit Child(const std::function<std::string()>& body) {
        int ends[2];
        if (::pipe(ends) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ends[0]);
            // The whole text is built before any of it is written, and a short write turns into
            // exit status 1, which finish() reports as a failed child.
            const std::string text = body();
            const bool written = ::write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(ends[1]);
        m_output = ends[0];
    }
    ~Child() { finish(); }

    bool started() const { return m_pid > 0; }
    bool running() {
        if (m_pid <= 0 || m_ended) return false;
        // With WNOHANG, waitpid gives 0 while the child still runs. Once it gives the pid, the
        // child is reaped and cannot be waited for again, so m_ended and m_waitStatus keep the
        // result for finish().
        m_ended = ::waitpid(m_pid, &m_waitStatus, WNOHANG) == m_pid;
        return !m_ended;
    }
    // What the body returned; "child failed" when it did not end normally.
    std::string finish() {
        std::string text;
        char buffer[4096];
        // Read to the end of the pipe before waiting: a child whose text overfills the pipe blocks
        // in write and would never exit if the wait came first. The end is seen because the
        // constructor closed the parent's own write end.
        for (ssize_t got; m_output >= 0 && (got = ::read(m_output, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
        if (m_output >= 0) ::close(m_output);
        // With -1 here and m_ended set, a second call neither reads nor waits, so the destructor
        // may follow an explicit finish().
        m_output = -1;
        if (m_pid > 0 && !m_ended) m_ended = ::waitpid(m_pid, &m_waitStatus, 0) == m_pid;
        if (!m_ended || !WIFEXITED(m_waitStatus) || WEXITSTATUS(m_waitStatus) != 0) return "child failed: " + text;
        return text;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    bool m_ended = false;
    int m_waitStatus = 0;
};

// The races are about names, not about the disk: syncing is skipped so
// that many rounds fit in a short run.
class NoSyncs : public HVTestIosSeam {
public:
    NoSyncs() {
        skip_kind(Sync);
        skip_kind(SyncFolder);
    }
};

std::string last_report() {
    const HVErrDetails* detail = HVError::instance()->current_detail();
    return detail != nullptr ? detail->message(0) : "no report";
}

// Stops at the first failed save and names its round, as in "save 3: " and the report; an empty
// text means that all rounds succeeded.
std::string save_many(const std::string& target, const std::string& content, int rounds) {
    NoSyncs seam;
    for (int i = 0; i < rounds; ++i)
        if (is_error(HVSaveFile::write_file(target, content))) return "save " + std::to_string(i) + ": " + last_report();
    return "";
}

// Read, add a line, write back: only the lock keeps a line of the other
// process from being lost in between.
std::string append_under_lock(const std::string& target, const std::string& who, int rounds) {
    NoSyncs seam;
    for (int i = 0; i < rounds; ++i) {
        // One object spans lock, read, open and commit. Reading before the lock would let the
        // other saver commit in between, and this commit would then drop its line.
        HVSaveFile save(target);
        std::string text;
        // The merging test starts without the target file, so the first round must get through
        // these calls with nothing saved yet.
        if (is_error(save.lock(-1)) || is_error(read_file_text(target, text, 1 << 20)) || is_error(save.open()))
            return who + " round " + std::to_string(i) + ": " + last_report();
        save.write(text + who + " " + std::to_string(i) + "\n");
        if (is_error(save.commit())) return who + " commit " + std::to_string(i) + ": " + last_report();
        // Drops what this round may have left, so that a later failure does not report an old
        // detail.
        HVError::instance()->clear_details();
    }
    return "";
}

class SaveProcesses : public savetest::SaveTest {};

TEST_F(SaveProcesses, TwoSavingAtOnceLeaveOneOfThemWhole) {
    const int kRounds = 100;
    const std::string target = path("shared.txt");
    // The texts differ in both letter and length, so a mixture shows up: 150 KiB of b followed by
    // a leftover 50 KiB of a equals neither.
    const std::string contents[] = {std::string(200 * 1024, 'a'), std::string(150 * 1024, 'b')};
    // The file is whole before the first saver starts, so even the earliest read has a valid text
    // to find.
    ASSERT_TRUE(hvtest::write_file(target, contents[0]));
    std::vector<std::unique_ptr<Child>> savers;
    for (const std::string& content : contents) {
        savers.emplace_back(new Child([&] { return save_many(target, content, kRounds); }));
        ASSERT_TRUE(savers.back()->started());
    }
    int reads = 0;
    int torn = 0;
    // The parent keeps reading until both savers have ended; a read that is not exactly one of the
    // two texts counts as torn.
    while (savers[0]->running() || savers[1]->running()) {
        const std::string seen = hvtest::read_file(target);
        ++reads;
        if (seen != contents[0] && seen != contents[1]) ++torn;
    }
    for (const auto& saver : savers) EXPECT_EQ("", saver->finish());
    EXPECT_EQ(0, torn) << "of " << reads << " reads";
    const std::string last = hvtest::read_file(target);
    // Which saver finishes last is left to the scheduler, so either text is right.
    EXPECT_TRUE(last == contents[0] || last == contents[1]) << last.size() << " bytes";
    // Only the target may remain, with no temporary or lock file beside it.
    EXPECT_EQ(std::vector<std::string>{"shared.txt"}, files_below(m_dir));
}

TEST_F(SaveProcesses, TheLockKeepsEveryLineOfTwoMergingSavers) {
    const int kRounds = 30;
    const std::string target = path("merged.txt");
    const std::string names[] = {"first", "second"};
    std::vector<std::unique_ptr<Child>> savers;
    for (const std::string& name : names) {
        savers.emplace_back(new Child([&] { return append_under_lock(target, name, kRounds); }));
        ASSERT_TRUE(savers.back()->started());
    }
    for (const auto& saver : savers) EXPECT_EQ("", saver->finish());
    std::vector<std::string> seen[2];
    std::istringstream lines(hvtest::read_file(target));
    // The savers' lines may interleave in any order, but each saver's own rounds must stay in
    // sequence: "first 0", "second 0", "first 1" gives {0, 1} and {0}.
    for (std::string who, round; lines >> who >> round;) seen[who == names[0] ? 0 : 1].push_back(round);
    for (const auto& rounds : seen) {
        // This must be an ASSERT, because the loop below indexes kRounds entries.
        ASSERT_EQ(static_cast<size_t>(kRounds), rounds.size());
        for (int i = 0; i < kRounds; ++i) EXPECT_EQ(std::to_string(i), rounds[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(std::vector<std::string>{"merged.txt"}, files_below(m_dir));
}

// What a user who may not write the folder gets, run as that user.
struct ForbiddenCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and get the folder as
    // an argument.
    int (*run)(const std::string& folder);
    int code;
    const char* message;  // {F} the folder
};

// Child and parent both walk this table in the same order, one for the real outcomes and one for
// the expected text.
const std::vector<ForbiddenCase>& forbidden_cases() {
    static const std::vector<ForbiddenCase> cases = {
        {"Save", [](const std::string& f) { return HVSaveFile::write_file(f + "/target.txt", "new"); },
         HVErrC_FileCreate, "Could not create a temporary file for {F}/target.txt (Permission denied)"},
        {"SaveIntoANewFolder", [](const std::string& f) { return HVSaveFile::write_file(f + "/sub/new.txt", "new"); },
         HVErrC_FileCreate, "Could not create {F}/sub (Permission denied)"},
        {"Copy", [](const std::string& f) { return HVSaveFile::copy_into_place(f + "/target.txt", f + "/copy.txt"); },
         HVErrC_FileCreate, "Could not create a temporary file for {F}/copy.txt (Permission denied)"},
        {"Move", [](const std::string& f) { return HVSaveFile::move_into_place(f + "/target.txt", f + "/moved.txt"); },
         HVErrC_FileRename, "Could not rename {F}/target.txt to {F}/moved.txt (Permission denied)"},
        {"Lock", [](const std::string& f) { return HVSaveFile(f + "/target.txt").lock(0); }, HVErrC_FileOpen,
         "Could not lock {F}/target.txt (Permission denied)"},
        {"Append", [](const std::string& f) { return append_private_file(f + "/new.log", "line\n"); },
         HVErrC_FileOpen, "Could not open {F}/new.log (Permission denied)"},
        {"Read",
         [](const std::string& f) {
             std::string text;
             return read_file_text(f + "/locked.txt", text, 1024);
         },
         HVErrC_FileOpen, "Could not open {F}/locked.txt (Permission denied)"},
    };
    return cases;
}

std::string outcome_line(const char* name, int status, const std::string& message) {
    return std::string(name) + " " + std::to_string(status) + " " + message + "\n";
}

const uid_t kNobody = 65534;

// An error text when the switch is refused (a container without the right).
std::string become_nobody() {
    // The user id goes last, since giving it up also gives up the right to change groups. Real,
    // effective and saved ids all change, so there is no way back; call this only in a child. The
    // chain stops at the first failure, which leaves errno for the text.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0)
        return std::strerror(errno);
    return "";
}

TEST_F(SaveProcesses, AFolderTheUserMayNotWriteRefusesEverySave) {
    // mkdtemp replaces the X's in place, so folder holds the real name afterwards.
    std::string folder = QDir::tempPath().toStdString() + "/hvsavefile-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(&folder[0]));
    ASSERT_TRUE(hvtest::write_file(folder + "/target.txt", "old"));
    ASSERT_TRUE(hvtest::write_file(folder + "/locked.txt", "secret"));
    ::chmod((folder + "/locked.txt").c_str(), 0);
    // Permission bits do not stop root, so a root run must switch user in the child; any other
    // user is already refused by the modes.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // The folder and target.txt go to the new user, so refusals there come from the 0555 mode.
        // locked.txt stays with root, and its mode 0 shuts out everyone else too.
        ASSERT_EQ(0, ::chown(folder.c_str(), kNobody, kNobody));
        ASSERT_EQ(0, ::chown((folder + "/target.txt").c_str(), kNobody, kNobody));
    }
    ::chmod(folder.c_str(), 0555);
    Child user([&] {
        const std::string refused = asRoot ? become_nobody() : "";
        if (!refused.empty()) return "cannot become another user: " + refused;
        std::string outcomes;
        for (const ForbiddenCase& c : forbidden_cases()) {
            const savetest::Reported result = savetest::reported([&] { return c.run(folder); });
            outcomes += outcome_line(c.name, result.status, result.message);
        }
        return outcomes;
    });
    std::string expected;
    for (const ForbiddenCase& c : forbidden_cases())
        expected += outcome_line(c.name, warning(c.code), filled(c.message, {{"{F}", folder}}));
    // Wait for the child, then gather everything the checks need before the folder is removed.
    // Cleaning up ahead of the checks means that a skip or failure leaves no folder behind.
    const std::string outcomes = user.finish();
    const std::vector<std::string> left = files_below(folder);
    const std::string content = hvtest::read_file(folder + "/target.txt");
    ::chmod(folder.c_str(), 0700);
    QDir(QString::fromStdString(folder)).removeRecursively();
    // Compares the first 12 characters of the child's refusal text. A child that failed otherwise
    // begins with "child failed" and goes on to fail the comparison below.
    if (outcomes.compare(0, 12, "cannot becom") == 0) GTEST_SKIP() << outcomes;
    EXPECT_EQ(expected, outcomes);
    EXPECT_EQ((std::vector<std::string>{"locked.txt", "target.txt"}), left);
    EXPECT_EQ("old", content);
}

}  // namespace
