// Files and folders on disk: existence, folders, deletion, copying and moving
// with their exact warnings, and what a failure leaves behind.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDate/date/hvdate.h"
#include "tests/support/childprocesstestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace {

// Runs the file functions on real entries in a fresh folder, compares the exact status, severity
// and message each leaves, then looks at the disk again. outcome_of turns a call into an Outcome,
// whether it returns its status or throws it, and empties the shared HVError stack so that one
// call's report is not taken for the next one's. FilesDiskAsUser sends the call to an unprivileged
// child when the run is root, because root passes the permission checks under test. Transfer
// builds the starting state for copy and move from one table.
struct Outcome {
    int status;
    int severity;
    std::string message;
};

// Runs a file operation and takes its report off the error stack; a severe
// report is thrown, so its status is the detail's.
template <class Operation>
Outcome outcome_of(Operation operation) {
    // An operation that reports nothing keeps these values, so a clean success reads as status 0,
    // severity 0 and an empty message.
    Outcome result{0, 0, ""};
    try {
        // A bool result lands here as 1 or 0, which lets outcome_of and as_user wrap file_exists
        // as well as the functions that return a status.
        result.status = operation();
    } catch (const HVErrDetails& detail) {
        result.status = detail.status();
    }
    // Looked up after both ways out: a report of severity 2 comes back as a status and still
    // leaves its detail on the stack.
    if (const HVErrDetails* detail = HVError::instance()->current_detail()) {
        result.severity = detail->severity();
        result.message = detail->message(0);
    }
    // Severity and message are copied out first; a detail left on the stack would show up in the
    // Outcome of the next call, even a successful one.
    HVError::instance()->clear_details();
    return result;
}

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    // Hidden entries are listed too, so a left-over temporary file whose name starts with a dot
    // cannot escape the comparison.
    for (const QString& name : QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        names.push_back(name.toStdString());
    // Sorted by byte value, so tests can compare with a literal list whatever order QDir gives.
    std::sort(names.begin(), names.end());
    return names;
}

class FilesDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The error stream belongs to the one HVError instance of the process, so TearDown has to
        // set std::cerr again for the tests that follow.
        HVError::instance()->set_stream(nullptr, 5);
        // The folder takes the running test's name; for a table case that name includes the case,
        // as in Copy/NewTarget.
        m_dir = hvtest::fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        // Some tests read the stack directly, and a failed ASSERT can end one before its own
        // clean-up.
        HVError::instance()->clear_details();
        HVError::instance()->set_stream(&std::cerr, 5);
    }
    std::string path(const std::string& name) const { return m_dir + "/" + name; }

    std::string m_dir;
};

// As root each checked call runs in a child that has become "nobody", on the
// files of a folder outside the run's home.
class FilesDiskAsUser : public FilesDisk {
protected:
    void SetUp() override {
        // The base goes first: it prepares the error stream, and its folder stays in use when the
        // run is not root.
        FilesDisk::SetUp();
        if (!hvtest::running_as_root()) return;
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so m_dir is not
        // replaced by a folder that was never made.
        if (!m_folder.make("hvfilesdisk")) GTEST_SKIP() << m_folder.skip_reason();
        // From here path() names entries in the folder the child can reach; m_folder is a member,
        // so it lives as long as the test.
        m_dir = m_folder.path();
    }

    // The operation's report as an unprivileged user would get it.
    template <class Operation>
    Outcome as_user(Operation operation) {
        if (!hvtest::running_as_root()) return outcome_of(operation);
        // The child's memory is its own, so the Outcome travels back as three lines in a fixed
        // order: status, severity, message. What the operation does to the disk is seen by the
        // parent directly.
        const hvtest::ChildEnd end = m_folder.run([&](hvtest::ChildChannel& channel) {
            const Outcome result = outcome_of(operation);
            channel.send(std::to_string(result.status));
            channel.send(std::to_string(result.severity));
            channel.send(result.message);
            return 0;
        });
        // The three lines are indexed and parsed below, so a child that ended early must be
        // stopped here; the -1 values match no status or severity the tests expect.
        if (end.exitCode != 0 || end.lines.size() != 3) {
            ADD_FAILURE() << "the unprivileged child failed: " << end.describe();
            return Outcome{-1, -1, end.describe()};
        }
        return Outcome{std::stoi(end.lines[0]), std::stoi(end.lines[1]), end.lines[2]};
    }

private:
    hvtest::UnprivilegedFolder m_folder;
};

// The two checks exclude each other: a regular file is no directory, a directory is no file, and a
// missing name is neither.
TEST_F(FilesDisk, ExistenceFollowsTheKindOfEntry) {
    ASSERT_TRUE(hvtest::write_file(path("a.txt"), "x"));
    EXPECT_TRUE(file_exists(path("a.txt")));
    EXPECT_FALSE(directory_exists(path("a.txt")));
    EXPECT_FALSE(file_exists(m_dir));
    EXPECT_TRUE(directory_exists(m_dir));
    EXPECT_FALSE(file_exists(path("missing")));
    EXPECT_FALSE(directory_exists(path("missing")));
}

TEST_F(FilesDisk, PathsWrittenWithBackSlashesReachTheSameEntries) {
    ASSERT_TRUE(hvtest::write_file(path("a.txt"), "x"));
    std::string windows = path("a.txt");
    // The leading slash is turned as well, so no part of the path is left in its native form.
    std::replace(windows.begin(), windows.end(), '/', '\\');
    EXPECT_TRUE(file_exists(windows));
    EXPECT_TRUE(directory_exists(directory_part(windows)));
    // With true a missing file is an error, so 0 shows that the path was really found; with false
    // a path that led nowhere would also give 0.
    EXPECT_EQ(0, delete_file(windows, true));
    EXPECT_FALSE(file_exists(path("a.txt")));
}

TEST_F(FilesDiskAsUser, AnUnreadableFileStillExists) {
    ASSERT_TRUE(hvtest::write_file(path("locked"), "x"));
    ::chmod(path("locked").c_str(), 0);
    // Mode 0 forbids opening the file, so its existence must not depend on reading it. The 1 is
    // file_exists' true, carried in the status.
    EXPECT_EQ(1, as_user([&] { return file_exists(path("locked")); }).status);
    // Removing an entry needs write permission on its folder, not on the file, so mode 0 does not
    // stand in the way.
    EXPECT_EQ(0, as_user([&] { return delete_file(path("locked"), true); }).status);
    EXPECT_FALSE(file_exists(path("locked")));
}

TEST_F(FilesDisk, MakeDirectoryCreatesMissingParentsForTheUserOnly) {
    const std::string deep = path("one/two/three");
    EXPECT_EQ(0, make_directory(deep, false));
    EXPECT_TRUE(directory_exists(deep));
    struct stat status;
    // Checks the topmost parent rather than the last folder, since the mode must hold for each
    // level made on the way.
    ASSERT_EQ(0, ::stat(path("one").c_str(), &status));
    // st_mode also carries the kind of entry; the mask leaves the nine permission bits.
    EXPECT_EQ(0700u, status.st_mode & 0777u);
    // The same call on a folder that now exists succeeds, because the second argument allows it.
    EXPECT_EQ(0, make_directory(deep, true));
}

TEST_F(FilesDisk, MakeDirectoryReportsAnExistingFolderWhenNotAllowed) {
    const Outcome result = outcome_of([&] { return make_directory(m_dir, false); });
    EXPECT_EQ(2, result.severity);
    // The hundred-thousands of a status hold its severity: severity 2 with HVErrC_FileExists gives
    // 200000 + HVErrC_FileExists.
    EXPECT_EQ(200000 + HVErrC_FileExists, result.status);
    EXPECT_EQ(m_dir + " already exists", result.message);
}

// The system's refusal, no fault of the program's: told with its reason.
TEST_F(FilesDisk, MakeDirectoryFailsBelowARegularFile) {
    ASSERT_TRUE(hvtest::write_file(path("plain"), "x"));
    const std::string below = path("plain/sub");
    // Called without outcome_of, which would clear the stack and with it the extra text checked
    // below. That works because a report of severity 2 is returned, not thrown.
    EXPECT_EQ(200000 + HVErrC_FileCreate, make_directory(below, true));
    EXPECT_EQ(2, HVError::instance()->current_detail()->severity());
    EXPECT_EQ("Could not create " + below + " (Not a directory)", HVError::instance()->current_message(0));
    EXPECT_EQ("Not a directory", HVError::instance()->current_extra(kSystemReasonExtra));
    HVError::instance()->clear_details();
}

// The second argument decides whether a missing file counts: false gives a silent 0, true a report
// of severity 3.
TEST_F(FilesDisk, DeleteFileOfAMissingFile) {
    const Outcome lenient = outcome_of([&] { return delete_file(path("missing"), false); });
    EXPECT_EQ(0, lenient.status);
    EXPECT_EQ("", lenient.message);
    const Outcome strict = outcome_of([&] { return delete_file(path("missing"), true); });
    EXPECT_EQ(300000 + HVErrC_FileNotExist, strict.status);
    EXPECT_EQ("The file " + path("missing") + " does not exist.", strict.message);
}

TEST_F(FilesDiskAsUser, DeleteFileReportsAFileItCouldNotRemove) {
    ASSERT_TRUE(hvtest::write_file(path("a.txt"), "x"));
    ::chmod(m_dir.c_str(), 0500);
    // Mode 0500 takes away the write permission on the folder that a deletion needs, while the
    // file in it can still be found. Root would delete it all the same, hence as_user.
    const Outcome result = as_user([&] { return delete_file(path("a.txt"), false); });
    ::chmod(m_dir.c_str(), 0700);
    // Passing false excuses only a missing file; one that is there and cannot be removed is still
    // reported.
    EXPECT_EQ(200000 + HVErrC_FileDelete, result.status);
    EXPECT_EQ("Could not delete " + path("a.txt") + " (Permission denied)", result.message);
    EXPECT_TRUE(file_exists(path("a.txt")));
}

// Root may remove any file of its own folders, but no file of the process
// file system, which still lists them as regular files.
TEST_F(FilesDisk, DeleteFileReportsAFileNoOneCanRemove) {
    const std::string kept = "/proc/self/status";
    if (!file_exists(kept)) GTEST_SKIP() << "no process file system";
    const Outcome result = outcome_of([&] { return delete_file(kept, true); });
    EXPECT_EQ(200000 + HVErrC_FileDelete, result.status);
    // Only the start is compared, up to the opening bracket, so the system's reason may be any
    // text.
    EXPECT_EQ(0u, result.message.find("Could not delete " + kept + " (")) << result.message;
    EXPECT_TRUE(file_exists(kept));
}

TEST_F(FilesDisk, ModifiedTimeOfAMissingFileIsTheEndOfTime) {
    const HVDate missing = file_modified_time(path("missing"));
    EXPECT_TRUE(missing.is_end_of_time());
    // The end of time lies after now, so a comparison by age treats a missing file as newer than
    // any present one.
    EXPECT_TRUE(HVDate::now() < missing);
}

TEST_F(FilesDisk, ModifiedTimeIsTheFilesOwn) {
    ASSERT_TRUE(hvtest::write_file(path("a.txt"), "x"));
    // The first value is the access time, the second the modification time; they differ by 123
    // seconds so that a mix-up of the two would show.
    struct utimbuf times = {1600000000, 1600000123};
    ASSERT_EQ(0, ::utime(path("a.txt").c_str(), &times));
    EXPECT_EQ(1600000123, file_modified_time(path("a.txt")).to_unix_seconds());
}

// Copying and moving, one table for both: the state before, the report and
// what is on disk afterwards.
enum FolderState { kFolderThere, kFolderMissing, kFolderIsFile };
// kTargetFolder puts a folder at the very path the file should get, which overwriting must not
// replace.
enum TargetState { kNoTarget, kTargetFile, kTargetFolder };

// One starting state with two expectations, since copy and move may grade the same trouble
// differently: a missing source is severity 2 for copy and 3 for move. Severity 0 goes with an
// empty message and means success.
struct TransferCase {
    const char* name;
    bool sourceThere;
    FolderState folder;
    TargetState target;
    bool overwrite;
    bool makeFolder;
    int copySeverity;
    const char* copyMessage;  // {S} source, {T} target, {D} target's folder
    int moveSeverity;
    const char* moveMessage;
};

// A folder in the target's place gives the same report with and without overwrite, and not the
// "already exists" one that a file there gets. FolderIsAFile and FolderCannotBeMade differ only in
// makeFolder: without it the folder counts as missing, with it the attempt to create it fails.
const TransferCase kTransferCases[] = {
    {"NewTarget", true, kFolderThere, kNoTarget, false, false, 0, "", 0, ""},
    {"Overwrite", true, kFolderThere, kTargetFile, true, false, 0, "", 0, ""},
    {"MissingFolderMade", true, kFolderMissing, kNoTarget, false, true, 0, "", 0, ""},
    {"SourceMissing", false, kFolderThere, kNoTarget, false, false, 2, "The file {S} does not exist.", 3,
     "The file {S} does not exist."},
    {"FolderMissing", true, kFolderMissing, kNoTarget, false, false, 2, "The directory {D} does not exist.", 2,
     "The directory {D} does not exist."},
    {"FolderIsAFile", true, kFolderIsFile, kNoTarget, true, false, 2, "The directory {D} does not exist.", 2,
     "The directory {D} does not exist."},
    {"FolderCannotBeMade", true, kFolderIsFile, kNoTarget, true, true, 2, "Could not create {D} (Not a directory)", 2,
     "Could not create {D} (Not a directory)"},
    {"TargetExists", true, kFolderThere, kTargetFile, false, false, 2, "The file {T} already exists.", 3,
     "The file {T} already exists."},
    {"TargetIsAFolder", true, kFolderThere, kTargetFolder, true, false, 2, "Could not copy {S} to {T}", 3,
     "Could not rename {S} to {T}"},
    {"TargetIsAFolderNoOverwrite", true, kFolderThere, kTargetFolder, false, false, 2, "Could not copy {S} to {T}",
     3, "Could not rename {S} to {T}"},
};

// FilesDisk already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Transfer : public FilesDisk, public ::testing::WithParamInterface<TransferCase> {
protected:
    void SetUp() override {
        FilesDisk::SetUp();
        const TransferCase& c = GetParam();
        m_source = path("source.txt");
        if (c.sourceThere) {
            ASSERT_TRUE(hvtest::write_file(m_source, "new"));
        }
        // The missing folder is two levels deep, so makeFolder has to create parents too. The
        // closing slash stays in m_folder and therefore appears where a message names {D}.
        m_folder = c.folder == kFolderMissing ? path("out/deeper/") : path("out/");
        m_target = m_folder + "target.txt";
        if (c.folder == kFolderThere) {
            ASSERT_EQ(0, make_directory(m_folder, false));
        }
        if (c.folder == kFolderIsFile) {
            // A regular file called "out" stands where the path "out/" needs a folder.
            ASSERT_TRUE(hvtest::write_file(path("out"), "plain"));
        }
        if (c.target == kTargetFile) {
            ASSERT_TRUE(hvtest::write_file(m_target, "old"));
        }
        if (c.target == kTargetFolder) {
            // Creating "kept" makes the folder target.txt as its parent, and gives it content
            // whose survival can be checked later.
            ASSERT_EQ(0, make_directory(m_target + "/kept", false));
        }
    }

    // Fills the marks with this case's paths: "The directory {D} does not exist." becomes "The
    // directory <m_dir>/out/ does not exist." Each search starts again at the front, so it ends
    // only because no path contains the mark it replaces.
    std::string expected_message(std::string text) const {
        const std::pair<std::string, std::string> marks[] = {{"{S}", m_source}, {"{T}", m_target}, {"{D}", m_folder}};
        for (const auto& mark : marks)
            for (size_t at = text.find(mark.first); at != std::string::npos; at = text.find(mark.first))
                text.replace(at, mark.first.size(), mark.second);
        return text;
    }

    // A failure leaves the target as it was; no temporary file is left over.
    void expect_target_unchanged() const {
        switch (GetParam().target) {
            case kNoTarget: EXPECT_FALSE(file_exists(m_target)); break;
            case kTargetFile: EXPECT_EQ("old", hvtest::read_file(m_target)); break;
            case kTargetFolder: EXPECT_TRUE(directory_exists(m_target + "/kept")); break;
        }
        // The source counts as well: a failed move must not have removed or changed it.
        if (GetParam().sourceThere) {
            EXPECT_EQ("new", hvtest::read_file(m_source));
        }
    }

    void expect_no_leftovers() const {
        // The folder may be missing or a plain file after a failure, and then there is nothing to
        // list.
        if (!directory_exists(m_folder)) return;
        const std::vector<std::string> names = names_in(m_folder);
        // find returns 0 only for a name that begins with .hvtmp; the mark elsewhere in a name is
        // let through.
        for (const std::string& name : names) EXPECT_NE(0u, name.find(".hvtmp")) << name;
    }

    std::string m_source;
    std::string m_folder;
    std::string m_target;
};

TEST_P(Transfer, Copy) {
    const TransferCase& c = GetParam();
    const Outcome result = outcome_of([&] { return copy_file(m_source, m_target, c.overwrite, c.makeFolder); });
    EXPECT_EQ(c.copySeverity, result.severity);
    // The severity is checked twice, once from the detail on the stack and once from the number in
    // the status, as the two must agree.
    EXPECT_EQ(c.copySeverity, status_severity(result.status));
    EXPECT_EQ(expected_message(c.copyMessage), result.message);
    if (c.copySeverity == 0) {
        EXPECT_EQ("new", hvtest::read_file(m_target));
        EXPECT_EQ("new", hvtest::read_file(m_source));
    } else {
        expect_target_unchanged();
    }
    expect_no_leftovers();
}

TEST_P(Transfer, Move) {
    const TransferCase& c = GetParam();
    const Outcome result = outcome_of([&] { return move_file(m_source, m_target, c.overwrite, c.makeFolder); });
    EXPECT_EQ(c.moveSeverity, result.severity);
    EXPECT_EQ(c.moveSeverity, status_severity(result.status));
    EXPECT_EQ(expected_message(c.moveMessage), result.message);
    if (c.moveSeverity == 0) {
        EXPECT_EQ("new", hvtest::read_file(m_target));
        // This is what sets a move apart from a copy: after success the source is gone.
        EXPECT_FALSE(file_exists(m_source));
    } else {
        expect_target_unchanged();
    }
    expect_no_leftovers();
}

// Each table row runs once as Copy and once as Move. The row's name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, Transfer, ::testing::ValuesIn(kTransferCases),
                         [](const ::testing::TestParamInfo<TransferCase>& info) { return info.param.name; });

TEST_F(FilesDisk, ACopyKeepsTheSourcesPermissions) {
    ASSERT_TRUE(hvtest::write_file(path("a.txt"), "x"));
    ::chmod(path("a.txt").c_str(), 0640);
    // chmod is not subject to the umask, so the source has exactly 0640 when it is copied.
    ASSERT_EQ(0, copy_file(path("a.txt"), path("b.txt"), false, false));
    struct stat status;
    ASSERT_EQ(0, ::stat(path("b.txt").c_str(), &status));
    EXPECT_EQ(0640u, status.st_mode & 0777u);
}

TEST_F(FilesDisk, CopyOntoItselfKeepsTheContent) {
    ASSERT_TRUE(hvtest::write_file(path("a.txt"), "content"));
    // Opening the target for writing before the source is read would empty the file here, as both
    // are the same.
    EXPECT_EQ(0, copy_file(path("a.txt"), path("a.txt"), true, false));
    EXPECT_EQ("content", hvtest::read_file(path("a.txt")));
    EXPECT_EQ(std::vector<std::string>{"a.txt"}, names_in(m_dir));
}

TEST_F(FilesDisk, MoveOntoItselfKeepsTheFileAndReportsIt) {
    ASSERT_TRUE(hvtest::write_file(path("a.txt"), "content"));
    // Unlike the copy, a move onto itself is an error of severity 3, yet the file must still be
    // there with its content.
    const Outcome result = outcome_of([&] { return move_file(path("a.txt"), path("a.txt"), true, false); });
    EXPECT_EQ(300000 + HVErrC_FileDelete, result.status);
    EXPECT_EQ("Could not delete " + path("a.txt"), result.message);
    EXPECT_EQ("content", hvtest::read_file(path("a.txt")));
}

TEST_F(FilesDiskAsUser, CopyIntoAReadOnlyFolderLeavesTheTargetWhole) {
    ASSERT_TRUE(hvtest::write_file(path("source.txt"), "new"));
    ASSERT_EQ(0, make_directory(path("out"), false));
    ASSERT_TRUE(hvtest::write_file(path("out/target.txt"), "old"));
    ::chmod(path("out").c_str(), 0500);
    // Without write permission on the folder no new entry can be made or renamed in it. The copy
    // runs first and must leave both files alone, or the move would start from another state.
    const Outcome copied = as_user([&] { return copy_file(path("source.txt"), path("out/target.txt"), true, false); });
    const Outcome moved = as_user([&] { return move_file(path("source.txt"), path("out/target.txt"), true, false); });
    ::chmod(path("out").c_str(), 0700);
    EXPECT_EQ("Could not copy " + path("source.txt") + " to " + path("out/target.txt"), copied.message);
    EXPECT_EQ("Could not rename " + path("source.txt") + " to " + path("out/target.txt"), moved.message);
    EXPECT_EQ("old", hvtest::read_file(path("out/target.txt")));
    EXPECT_EQ("new", hvtest::read_file(path("source.txt")));
    // Lists the whole folder, so a temporary file under any name would be noticed.
    EXPECT_EQ(std::vector<std::string>{"target.txt"}, names_in(path("out")));
}

// Files may grow only to the given size while it lives; root is bound by it too.
class FileSizeLimit {
public:
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error instead, and the code under test can report it.
    explicit FileSizeLimit(rlim_t bytes) : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        struct rlimit limited = m_previous;
        // Only the soft limit is lowered; the hard one stays, so the destructor may raise the soft
        // limit again without privileges.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is lifted before the signal handler returns, so no write can meet the limit with
    // the default action in force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    struct rlimit m_previous;
    void (*m_previousHandler)(int);
};

TEST_F(FilesDisk, ACopyThatCannotBeWrittenLeavesTheTargetWhole) {
    // Both files are written before the limit applies; 4096 bytes against a limit of 1024 make the
    // copy fail part of the way.
    ASSERT_TRUE(hvtest::write_file(path("source.txt"), std::string(4096, 'n')));
    ASSERT_TRUE(hvtest::write_file(path("target.txt"), "old"));
    Outcome result;
    {
        // The limit binds the whole process, test output included, so the block ends it before
        // anything is checked.
        FileSizeLimit limit(1024);
        result = outcome_of([&] { return copy_file(path("source.txt"), path("target.txt"), true, false); });
    }
    EXPECT_EQ(2, result.severity);
    EXPECT_EQ("Could not copy " + path("source.txt") + " to " + path("target.txt"), result.message);
    EXPECT_EQ("old", hvtest::read_file(path("target.txt")));
    EXPECT_EQ((std::vector<std::string>{"source.txt", "target.txt"}), names_in(m_dir));
}

TEST_F(FilesDisk, MoveOverwritesAcrossFileSystems) {
    const std::string other = "/dev/shm";
    struct stat here, there;
    // A rename cannot cross file systems, so the move must reach the target another way. Equal
    // device numbers would let a plain rename pass, and the test would prove nothing.
    if (::stat(other.c_str(), &there) != 0 || ::stat(m_dir.c_str(), &here) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system to move from";
    // The folder is shared by the whole machine, so the process id keeps parallel runs from using
    // the same file.
    const std::string source = other + "/hv_files_move_" + std::to_string(::getpid());
    ASSERT_TRUE(hvtest::write_file(source, "new"));
    ASSERT_TRUE(hvtest::write_file(path("target.txt"), "old"));
    EXPECT_EQ(0, move_file(source, path("target.txt"), true, false));
    EXPECT_EQ("new", hvtest::read_file(path("target.txt")));
    EXPECT_FALSE(file_exists(source));
    EXPECT_EQ(std::vector<std::string>{"target.txt"}, names_in(m_dir));
    ::unlink(source.c_str());
}

}  // namespace
