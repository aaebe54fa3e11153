// Saving a file whole or not at all: each call of the I/O seam made to fail
// in turn, links, refused targets, permissions, stale temporaries, misuse,
// the lock and the dump.
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hviosseam.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/tests/savefiletestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using savetest::files_below;
using savetest::filled;
using savetest::has_temporary;
using savetest::mode_of;
using savetest::reported;
using savetest::Reported;
using savetest::warning;

// The short name keeps the rows of the fault table narrow enough to read.
typedef HVIosSeam S;

// How a failure is reported: a warning, or an error (thrown).
enum Severity { kWarning, kError };

// One call of a clean run, and what failing it must give.
struct FaultRow {
    // The rows of a scenario stand in the order of the calls: the first row describes the first
    // call of the run and makes that very call fail.
    HVIosSeam::Call call;
    // The errno value the seam gives for the call. The reason in the expected message is the
    // system's text for it.
    int error;
    // The status: a report of this code; 0 for success, -1 for end of file.
    int code;
    // {T} target, {S} source, {D} target's folder, {P} the failed call's path.
    const char* message;
    // The operation's new content is there afterwards.
    bool takesEffect;
    // Rows may leave this out, and then expect a warning. Only the failures that move_file throws
    // name kError.
    Severity severity = kWarning;
};

// The shared shape of the runs: carry out one operation, return its status and put what can be
// seen afterwards in observed. The source is empty for scenarios that have none.
typedef int (*FaultRun)(const std::string& source, const std::string& target, std::string& observed);

// One operation with the state it starts from and the full list of its I/O calls. The list is a
// strict contract: a call added, dropped or moved in the operation needs the same change in the
// rows, or the clean run fails its sequence check.
struct FaultScenario {
    const char* name;
    const char* source;  // below the test's folder; "" for none
    const char* target;
    // Also the mode set on that target. AppendToAWideFile uses 0644 so that the append has
    // something to narrow, which accounts for its ChangeMode row.
    int targetMode;      // 0: no target before the run
    // No second file system is needed: run() makes the first rename fail with EXDEV, and the move
    // has to go on as a copy.
    bool acrossFileSystems;
    // Appending opens the file before writing: a failed write may leave a new
    // file empty.
    bool mayLeaveEmptyTarget;
    FaultRun run;
    // What the run observes (the target's content, or the text read) when it
    // fails and when it succeeds.
    const char* before;
    // Rows with takesEffect expect this text even when the operation reports a failure.
    const char* after;
    std::vector<FaultRow> rows;
};

const char* const kOld = "old content";
// The source files hold this text too, so saves, copies and moves share the same expected content.
const char* const kNew = "new content";

// The target is read back whatever the status was, so observed shows what is on disk and not what
// the save claims.
int save_run(const std::string&, const std::string& target, std::string& observed) {
    const int status = HVSaveFile::write_file(target, kNew);
    observed = hvtest::read_file(target);
    return status;
}

// The target and what was kept as its previous content.
int side_files_run(const std::string&, const std::string& target, std::string& observed) {
    // Both contents are joined with '|': "new content|old content" after a replacement, "new
    // content|" when there was nothing to keep, and "|" when there is no target at all. An empty
    // path for the previous file means that none was kept.
    std::string previous;
    const int status = savetest::save_keeping_previous(target, kNew, previous);
    observed = hvtest::read_file(target) + "|" + (previous.empty() ? "" : hvtest::read_file(previous));
    return status;
}

// Here the source stays, so the source's own failures (open and read) name {S} and the others name
// {T}.
int copy_run(const std::string& source, const std::string& target, std::string& observed) {
    const int status = HVSaveFile::copy_into_place(source, target);
    observed = hvtest::read_file(target);
    return status;
}

// Within one file system this is a single rename with no temporary, so only that rename and the
// two folder syncs can fail.
int move_run(const std::string& source, const std::string& target, std::string& observed) {
    const int status = HVSaveFile::move_into_place(source, target);
    observed = hvtest::read_file(target);
    return status;
}

// The status of an operation whose errors are thrown: the thrown detail's.
template <class Operation>
int status_of(Operation operation) {
    // move_file and copy_file may return a warning or throw an error. Turning the thrown detail
    // into its status lets one comparison serve both. Exceptions of another type pass through and
    // fail the test.
    try {
        return operation();
    } catch (const HVErrDetails& detail) {
        return detail.status();
    }
}

// Both make the target's missing folders.
int move_file_run(const std::string& source, const std::string& target, std::string& observed) {
    // A failed rename is thrown here and its message lacks the system's reason, unlike the one
    // move_run sees for the same call. The rows also expect the folder's name with its final '/'.
    const int status = status_of([&] { return move_file(source, target, false, true); });
    observed = hvtest::read_file(target);
    return status;
}

int copy_file_run(const std::string& source, const std::string& target, std::string& observed) {
    // Failures inside the copy come back wrapped as "Could not copy {S} to {T}" without a reason.
    // Those from making the folders before it, or from syncing the made ones after it, keep
    // messages of their own.
    const int status = status_of([&] { return copy_file(source, target, false, true); });
    observed = hvtest::read_file(target);
    return status;
}

int append_run(const std::string&, const std::string& target, std::string& observed) {
    // An append works on the file itself, without a temporary or a rename. Once the write is
    // through, the new text is there, so the rows for Sync and Close already count as taking
    // effect.
    const int status = append_private_file(target, kNew, true);
    observed = hvtest::read_file(target);
    return status;
}

int read_run(const std::string&, const std::string& target, std::string& observed) {
    // The text comes straight from the read, and the file is not looked at again. The limit of
    // 1024 is far above the 11 bytes of the old content.
    return read_file_text(target, observed, 1024);
}

// For a save, the rows change from false to true after Rename: until then only the temporary was
// touched, and from then on the new content is in place even if a report follows. Rows with code 0
// are failures the operation must get over: EINTR means try again, a refused Link means copy
// instead, and a failed Close of a source that was only read loses nothing.
const std::vector<FaultScenario>& fault_scenarios() {
    // NewInMissingFolders needs two folders, "new" and "new/deeper", hence two MakeFolder rows;
    // both messages name the whole folder, whichever step failed. Three SyncFolder rows follow:
    // "new/deeper", "new" and the test's folder that was there before. In the copies, both Read
    // rows stand before Write because the short text waits in the buffer until the end of the
    // source is found. NewKeepingThePrevious has no Link row, as there is nothing to keep.
    static const std::vector<FaultScenario> scenarios = {
        {"ReplaceExisting", "", "target.txt", 0640, false, false, save_run, kOld, kNew,
         {{S::MakeTemporary, EACCES, HVErrC_FileCreate, "Could not create a temporary file for {T} (Permission denied)", false},
          {S::Write, ENOSPC, HVErrC_FileWrite, "Could not write {T} (No space left on device)", false},
          {S::ChangeMode, EPERM, HVErrC_FileWrite, "Could not set the permissions of {T} (Operation not permitted)", false},
          {S::Sync, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", false},
          {S::Close, EDQUOT, HVErrC_FileClose, "Could not close {T} (Disk quota exceeded)", false},
          {S::Rename, EBUSY, HVErrC_FileRename, "Could not rename {P} to {T} (Device or resource busy)", false},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", true}}},
        {"ReplaceKeepingThePrevious", "", "target.txt", 0640, false, false, side_files_run, "old content|",
         "new content|old content",
         {{S::MakeTemporary, EACCES, HVErrC_FileCreate, "Could not create a temporary file for {T} (Permission denied)",
           false},
          {S::Write, ENOSPC, HVErrC_FileWrite, "Could not write {T} (No space left on device)", false},
          {S::ChangeMode, EPERM, HVErrC_FileWrite, "Could not set the permissions of {T} (Operation not permitted)", false},
          {S::Sync, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", false},
          {S::Close, EDQUOT, HVErrC_FileClose, "Could not close {T} (Disk quota exceeded)", false},
          // No link: the copy takes its place.
          {S::Link, EPERM, 0, "", true},
          {S::Rename, EBUSY, HVErrC_FileRename, "Could not rename {P} to {T} (Device or resource busy)", false},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", true}}},
        {"NewKeepingThePrevious", "", "target.txt", 0, false, false, side_files_run, "|", "new content|",
         {{S::MakeTemporary, EMFILE, HVErrC_FileCreate, "Could not create a temporary file for {T} (Too many open files)",
           false},
          {S::Write, EIO, HVErrC_FileWrite, "Could not write {T} (Input/output error)", false},
          {S::ChangeMode, EROFS, HVErrC_FileWrite, "Could not set the permissions of {T} (Read-only file system)", false},
          {S::Sync, ENOSPC, HVErrC_FileWrite, "Could not write {T} to disk (No space left on device)", false},
          {S::Close, EIO, HVErrC_FileClose, "Could not close {T} (Input/output error)", false},
          {S::Rename, ENOSPC, HVErrC_FileRename, "Could not rename {P} to {T} (No space left on device)", false},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", true}}},
        {"NewInMissingFolders", "", "new/deeper/target.txt", 0, false, false, save_run, "", kNew,
         {{S::MakeFolder, EACCES, HVErrC_FileCreate, "Could not create {D} (Permission denied)", false},
          {S::MakeFolder, ENOSPC, HVErrC_FileCreate, "Could not create {D} (No space left on device)", false},
          {S::MakeTemporary, EMFILE, HVErrC_FileCreate, "Could not create a temporary file for {T} (Too many open files)", false},
          {S::Write, EINTR, 0, "", true},
          {S::ChangeMode, EROFS, HVErrC_FileWrite, "Could not set the permissions of {T} (Read-only file system)", false},
          {S::Sync, ENOSPC, HVErrC_FileWrite, "Could not write {T} to disk (No space left on device)", false},
          {S::Close, EIO, HVErrC_FileClose, "Could not close {T} (Input/output error)", false},
          {S::Rename, ENOSPC, HVErrC_FileRename, "Could not rename {P} to {T} (No space left on device)", false},
          // The target's folder, then each folder that names one the save made.
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", true},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", true},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", true}}},
        {"CopyOverExisting", "source.txt", "target.txt", 0600, false, false, copy_run, kOld, kNew,
         {{S::Open, EACCES, HVErrC_FileOpen, "Could not open {S} (Permission denied)", false},
          {S::MakeTemporary, ENOSPC, HVErrC_FileCreate, "Could not create a temporary file for {T} (No space left on device)", false},
          {S::Read, EIO, HVErrC_FileRead, "Could not read {S} (Input/output error)", false},
          {S::Read, EINTR, 0, "", true},
          {S::Write, EFBIG, HVErrC_FileWrite, "Could not write {T} (File too large)", false},
          {S::ChangeMode, EPERM, HVErrC_FileWrite, "Could not set the permissions of {T} (Operation not permitted)", false},
          {S::Sync, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", false},
          {S::Close, EIO, HVErrC_FileClose, "Could not close {T} (Input/output error)", false},
          {S::Rename, EXDEV, HVErrC_FileRename, "Could not rename {P} to {T} (Invalid cross-device link)", false},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", true},
          {S::Close, EIO, 0, "", true}}},
        {"MoveAcrossFolders", "in/source.txt", "out/target.txt", 0600, false, false, move_run, kOld, kNew,
         {{S::Rename, ENOENT, HVErrC_FileRename, "Could not rename {S} to {T} (No such file or directory)", false},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", true},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", true}}},
        {"MoveAcrossFileSystems", "in/source.txt", "out/target.txt", 0600, true, false, move_run, kOld, kNew,
         {{S::Rename, EIO, HVErrC_FileRename, "Could not rename {S} to {T} (Input/output error)", false},
          {S::Open, EACCES, HVErrC_FileOpen, "Could not open {S} (Permission denied)", false},
          {S::MakeTemporary, ENOSPC, HVErrC_FileCreate, "Could not create a temporary file for {T} (No space left on device)", false},
          {S::Read, EIO, HVErrC_FileRead, "Could not read {S} (Input/output error)", false},
          {S::Read, EIO, HVErrC_FileRead, "Could not read {S} (Input/output error)", false},
          {S::Write, ENOSPC, HVErrC_FileWrite, "Could not write {T} (No space left on device)", false},
          {S::ChangeMode, EPERM, HVErrC_FileWrite, "Could not set the permissions of {T} (Operation not permitted)", false},
          {S::Sync, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", false},
          {S::Close, EIO, HVErrC_FileClose, "Could not close {T} (Input/output error)", false},
          {S::Rename, ENOSPC, HVErrC_FileRename, "Could not rename {P} to {T} (No space left on device)", false},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", true},
          {S::Close, EIO, 0, "", true},
          {S::Unlink, EACCES, HVErrC_FileDelete, "Could not delete {S} (Permission denied)", true},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", true}}},
        {"MoveFileIntoMissingFolders", "in/source.txt", "new/deeper/target.txt", 0, false, false, move_file_run, "",
         kNew,
         {{S::MakeFolder, EACCES, HVErrC_FileCreate, "Could not create {D}/ (Permission denied)", false},
          {S::MakeFolder, ENOSPC, HVErrC_FileCreate, "Could not create {D}/ (No space left on device)", false},
          {S::Rename, EIO, HVErrC_FileRename, "Could not rename {S} to {T}", false, kError},
          // The target's folder, the source's, then each folder that names
          // one the move made: the file has moved, but is not on disk.
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk", true, kError},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk", true, kError},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk", true, kError},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk", true, kError}}},
        {"CopyFileIntoMissingFolders", "source.txt", "new/deeper/target.txt", 0, false, false, copy_file_run, "",
         kNew,
         {{S::MakeFolder, EACCES, HVErrC_FileCreate, "Could not create {D}/ (Permission denied)", false},
          {S::MakeFolder, ENOSPC, HVErrC_FileCreate, "Could not create {D}/ (No space left on device)", false},
          {S::Open, EACCES, HVErrC_FileWrite, "Could not copy {S} to {T}", false},
          {S::MakeTemporary, ENOSPC, HVErrC_FileWrite, "Could not copy {S} to {T}", false},
          {S::Read, EIO, HVErrC_FileWrite, "Could not copy {S} to {T}", false},
          {S::Read, EINTR, 0, "", true},
          {S::Write, EFBIG, HVErrC_FileWrite, "Could not copy {S} to {T}", false},
          {S::ChangeMode, EPERM, HVErrC_FileWrite, "Could not copy {S} to {T}", false},
          {S::Sync, EIO, HVErrC_FileWrite, "Could not copy {S} to {T}", false},
          {S::Close, EIO, HVErrC_FileWrite, "Could not copy {S} to {T}", false},
          {S::Rename, ENOSPC, HVErrC_FileWrite, "Could not copy {S} to {T}", false},
          // The copy's folder, then each folder that names one the copy made.
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not copy {S} to {T}", true},
          {S::Close, EIO, 0, "", true},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk", true},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk", true}}},
        {"AppendToAWideFile", "", "logs/named.log", 0644, false, false, append_run, kOld, "old contentnew content",
         {{S::Open, EACCES, HVErrC_FileOpen, "Could not open {T} (Permission denied)", false},
          {S::ChangeMode, EPERM, HVErrC_FileWrite, "Could not set the permissions of {T} (Operation not permitted)", false},
          {S::Write, ENOSPC, HVErrC_FileWrite, "Could not write {T} (No space left on device)", false},
          {S::Sync, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", true},
          {S::Close, EIO, HVErrC_FileClose, "Could not close {T} (Input/output error)", true}}},
        {"AppendToANewFile", "", "logs/new.log", 0, false, true, append_run, "", kNew,
         {{S::MakeFolder, EACCES, HVErrC_FileCreate, "Could not create {D} (Permission denied)", false},
          {S::Open, EMFILE, HVErrC_FileOpen, "Could not open {T} (Too many open files)", false},
          {S::Write, EIO, HVErrC_FileWrite, "Could not write {T} (Input/output error)", false},
          {S::Sync, ENOSPC, HVErrC_FileWrite, "Could not write {T} to disk (No space left on device)", true},
          {S::Close, EDQUOT, HVErrC_FileClose, "Could not close {T} (Disk quota exceeded)", true},
          // The new file's folder, then the folder that holds the one just made.
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", true},
          {S::SyncFolder, EIO, HVErrC_FileWrite, "Could not write {T} to disk (Input/output error)", true}}},
        {"ReadWhole", "", "target.txt", 0600, false, false, read_run, "", kOld,
         {{S::Open, EACCES, HVErrC_FileOpen, "Could not open {T} (Permission denied)", false},
          {S::Read, EIO, HVErrC_FileRead, "Could not read {T} (Input/output error)", false},
          {S::Read, EINTR, 0, "", true},
          {S::Close, EIO, 0, "", true}}},
    };
    return scenarios;
}

// Holds the starting state and the paths of one scenario. prepare() has to come before run(),
// since it sets the two paths that run() passes on.
class FaultAtEveryCall : public savetest::SaveTest, public ::testing::WithParamInterface<FaultScenario> {
protected:
    // Builds the starting state from an empty folder each time. A failed run may leave a changed
    // target or a source already moved away, and the next row must not begin with either.
    void prepare() {
        empty_dir();
        const FaultScenario& s = GetParam();
        m_target = path(s.target);
        m_source = *s.source ? path(s.source) : "";
        // An empty source path marks a scenario without one, so nothing is written for it.
        if (!m_source.empty()) write_below(m_source, kNew, 0600);
        if (s.targetMode != 0) write_below(m_target, kOld, s.targetMode);
    }
    // Returns void because ASSERT_TRUE leaves a function without a value.
    void write_below(const std::string& file, const char* text, int mode) {
        // Names such as "in/source.txt" need their folder first. The text before the last '/' is
        // that folder, and mkpath accepts one that is already there.
        QDir().mkpath(QString::fromStdString(file.substr(0, file.rfind('/'))));
        ASSERT_TRUE(hvtest::write_file(file, text));
        ::chmod(file.c_str(), static_cast<mode_t>(mode));
    }
    int run(HVTestIosSeam& seam, std::string& observed) {
        // For the first row of MoveAcrossFileSystems this fault and the row's own fall on the same
        // call, and the row's EIO is the one expected in the report. Later rows see EXDEV here and
        // a second rename that puts the copy in place.
        if (GetParam().acrossFileSystems) seam.fail_kind(S::Rename, EXDEV, 1);
        return GetParam().run(m_source, m_target, observed);
    }
    // Joins the names of the calls with single blanks, the form seam.sequence() gives, so one
    // comparison covers kinds, count and order together.
    std::string expected_sequence() const {
        std::string text;
        for (const FaultRow& row : GetParam().rows) text += std::string(text.empty() ? "" : " ") + S::call_name(row.call);
        return text;
    }

    std::string m_source;
    std::string m_target;
};

// First runs the operation without a failure from the table to prove that the rows match its
// calls, then once for each row with just that call made to fail. After each failure it checks the
// status, the message, the reason, the content and the files left behind.
TEST_P(FaultAtEveryCall, LeavesTheTargetWholeAndReportsExactly) {
    const FaultScenario& s = GetParam();
    prepare();
    // Taken after prepare(), so it lists the planted files and nothing of a run.
    const std::vector<std::string> filesBefore = files_below(m_dir);
    {
        // The block ends the life of this seam before the loop makes seams of its own.
        HVTestIosSeam seam;
        std::string observed;
        ASSERT_EQ(0, run(seam, observed));
        // This must stop the test: with another sequence the numbers below would fail calls that
        // the rows do not describe.
        ASSERT_EQ(expected_sequence(), seam.sequence());
        EXPECT_EQ(s.after, observed);
    }
    for (size_t n = 0; n < s.rows.size(); ++n) {
        const FaultRow& row = s.rows[n];
        SCOPED_TRACE("failing call " + std::to_string(n + 1) + ": " + S::call_name(row.call));
        prepare();
        HVTestIosSeam seam;
        // The seam counts calls from 1 and the rows are counted from 0, so row 0 fails call 1.
        seam.fail_call(static_cast<int>(n + 1), row.error);
        std::string observed;
        const Reported result = reported([&] { return run(seam, observed); });
        // Guards the index on the next line. A run that ended early would have recorded fewer than
        // n + 1 calls.
        ASSERT_LT(n, seam.calls().size());
        ASSERT_EQ(row.call, seam.calls()[n].call);
        const std::string folder = m_target.substr(0, m_target.rfind('/'));
        // {P} is filled from the call the seam recorded, because a temporary's name ends in
        // letters that are known only once it has been made.
        const std::string message =
            filled(row.message, {{"{T}", m_target}, {"{S}", m_source}, {"{D}", folder}, {"{P}", seam.calls()[n].path}});
        const int status = row.severity == kError ? savetest::error(row.code) : warning(row.code);
        // A row with code 0 expects plain success, so the status worked out above is not used for
        // it.
        EXPECT_EQ(row.code == 0 ? 0 : status, result.status);
        EXPECT_EQ(message, result.message);
        // A report that gives the system's reason keeps it as its fact too;
        // one that wraps another's gives none of its own.
        const std::string reason = std::strerror(row.error);
        // The form in which a reason closes a message, for example " (Input/output error)".
        const std::string given = " (" + reason + ")";
        // Tests whether the message ends with the reason. The lengths are compared first: for a
        // shorter message, such as the empty one of a tolerated failure, the unsigned subtraction
        // would wrap and compare() would throw.
        const bool givesReason =
            message.size() >= given.size() && message.compare(message.size() - given.size(), given.size(), given) == 0;
        EXPECT_EQ(givesReason ? reason : "", result.reason);
        EXPECT_EQ(row.takesEffect ? s.after : s.before, observed);
        std::vector<std::string> filesAfter = files_below(m_dir);
        // Holds for failures before and after the rename alike: the temporary is either removed or
        // has become the target.
        EXPECT_FALSE(has_temporary(filesAfter)) << seam.sequence();
        // Opening a new file for an append creates it before anything is written. If the write
        // then fails, the empty file may stay, so it is taken out of the list before the
        // comparison. A file with content stays listed and would fail the check.
        if (s.mayLeaveEmptyTarget && hvtest::read_file(m_target).empty())
            filesAfter.erase(std::remove(filesAfter.begin(), filesAfter.end(), s.target), filesAfter.end());
        // When the content did take effect, a new target or a moved source changes the list
        // rightly, so only the other rows compare it.
        if (!row.takesEffect) {
            EXPECT_EQ(filesBefore, filesAfter);
        }
    }
}

// The scenario's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, FaultAtEveryCall, ::testing::ValuesIn(fault_scenarios()),
                         [](const ::testing::TestParamInfo<FaultScenario>& info) { return info.param.name; });

class SaveFile : public savetest::SaveTest {};

TEST_F(SaveFile, TheTemporaryIsNamedAfterTheTargetAndTheProcess) {
    HVTestIosSeam seam;
    ASSERT_EQ(0, HVSaveFile::write_file(path("notes.txt"), kNew));
    // The seam records the pattern before the system replaces the six X. For a process 4711 it
    // would be ".notes.txt.hvtmp.4711.XXXXXX", in the target's own folder. The process number is
    // what later lets an open tell a leftover from a save still running.
    EXPECT_EQ(path(".notes.txt.hvtmp." + std::to_string(::getpid()) + ".XXXXXX"), seam.path_of(S::MakeTemporary));
    const std::string renamed = seam.path_of(S::Rename);
    EXPECT_EQ(0u, renamed.find(path(".notes.txt.hvtmp." + std::to_string(::getpid()) + ".")));
    // The path that is renamed must be the name really made, not the pattern.
    EXPECT_EQ(std::string::npos, renamed.find("XXXXXX"));
    EXPECT_EQ(m_dir, seam.path_of(S::SyncFolder));
}

// Side files left at the fixed names (by an earlier release's save cut
// short) are left alone: the save takes fresh names of its own, and nothing
// they name is written through.
TEST_F(SaveFile, SideFilesLeftBeforeAreLeftAloneNotWrittenThrough) {
    ASSERT_TRUE(hvtest::write_file(path("t.txt"), kOld));
    ASSERT_TRUE(hvtest::write_file(path("elsewhere.txt"), "keep me"));
    // The link stands at the plain ".new" name. A save that opened that name for writing would go
    // through it and overwrite elsewhere.txt.
    ASSERT_EQ(0, ::symlink("elsewhere.txt", path("t.txt.new").c_str()));
    ASSERT_TRUE(hvtest::write_file(path("t.txt.old"), "stale"));
    HVSaveFile save(path("t.txt"));
    save.set_named_temporary(true);
    save.set_keep_previous(true);
    ASSERT_EQ(0, save.open());
    // write() hands back nothing to check here; a failure is kept and comes out at commit().
    save.write(kNew);
    ASSERT_EQ(0, save.commit());
    ASSERT_TRUE(save.kept_previous());
    EXPECT_EQ(kNew, hvtest::read_file(path("t.txt")));
    // A result of 0 from find means that the path begins with this text.
    EXPECT_EQ(0u, save.previous_path().find(path("t.txt.old-")));
    // After the fixed beginning come exactly six characters, which keep the name apart from the
    // stale "t.txt.old".
    EXPECT_EQ(path("t.txt.old-").size() + 6, save.previous_path().size());
    EXPECT_EQ(kOld, hvtest::read_file(save.previous_path()));
    EXPECT_EQ("stale", hvtest::read_file(path("t.txt.old")));
    EXPECT_EQ("keep me", hvtest::read_file(path("elsewhere.txt")));
    // The extra parentheses keep the macro from taking the commas inside the braces as its own.
    // The expected names stand in sorted order, where "t.txt.old" comes before the longer name
    // that begins with it.
    EXPECT_EQ((std::vector<std::string>{"elsewhere.txt", "t.txt", "t.txt.new", "t.txt.old",
                                        file_name_part(save.previous_path())}),
              files_below(m_dir));
}

TEST_F(SaveFile, SideFilesLieBesideTheFileALinkNames) {
    ASSERT_EQ(0, ::mkdir(path("data").c_str(), 0700));
    ASSERT_TRUE(hvtest::write_file(path("data/real.txt"), kOld));
    // The link's text is relative, so it is read from the folder that holds the link.
    ASSERT_EQ(0, ::symlink("data/real.txt", path("link.txt").c_str()));
    HVSaveFile save(path("link.txt"));
    save.set_named_temporary(true);
    save.set_keep_previous(true);
    // Made after the settings and before open(), so that it sees the temporary being created.
    HVTestIosSeam seam;
    ASSERT_EQ(0, save.open());
    save.write(kNew);
    ASSERT_EQ(0, save.commit());
    // With a named temporary the pattern is the file's name with ".new-" and six X. It lies in
    // "data" beside the real file and not beside the link: a rename works only within one file
    // system, and a link may lead to another.
    EXPECT_EQ(path("data/real.txt.new-XXXXXX"), seam.path_of(S::MakeTemporary));
    EXPECT_EQ(0u, save.previous_path().find(path("data/real.txt.old-")));
    char text[64] = {};
    // readlink adds no terminator. The array is zeroed and one byte is held back, so the text
    // always ends.
    ASSERT_GT(::readlink(path("link.txt").c_str(), text, sizeof text - 1), 0);
    EXPECT_STREQ("data/real.txt", text);
    EXPECT_EQ(kNew, hvtest::read_file(path("data/real.txt")));
    EXPECT_EQ(kOld, hvtest::read_file(save.previous_path()));
}

TEST_F(SaveFile, WithoutATargetNoPreviousIsKept) {
    HVSaveFile save(path("t.txt"));
    // Asking to keep the previous content is no error when there is none; kept_previous() then
    // says false and no side file appears.
    save.set_keep_previous(true);
    ASSERT_EQ(0, save.open());
    save.write(kNew);
    ASSERT_EQ(0, save.commit());
    EXPECT_FALSE(save.kept_previous());
    EXPECT_EQ(std::vector<std::string>{"t.txt"}, files_below(m_dir));
}

TEST_F(SaveFile, ContentOfAnySizeArrivesWhole) {
    std::string content;
    // The running numbers "0,1,2," make nearly every stretch of the text different, so a piece
    // lost, doubled or swapped changes the result. The loop ends at 300002 bytes.
    for (int i = 0; content.size() < 300000; ++i) content += std::to_string(i) + ",";
    HVSaveFile save(path("big.txt"));
    ASSERT_EQ(0, save.open());
    // The sizes bring the total to 8, then to 65543, just past 64 KiB, and include a piece larger
    // than that by itself. One round is 135547 bytes; after two rounds and the next 8 bytes, 28900
    // are left for the last piece.
    const size_t pieces[] = {1, 7, 65535, 1, 70000, 3};
    size_t at = 0;
    for (size_t i = 0; at < content.size(); ++i) {
        // The last piece is cut to what is left, so at ends exactly on the size and the loop
        // stops.
        const size_t size = std::min(pieces[i % 6], content.size() - at);
        save.write(content.data() + at, size);
        at += size;
    }
    EXPECT_EQ(0, save.commit());
    EXPECT_EQ(content, hvtest::read_file(path("big.txt")));
    EXPECT_EQ(std::vector<std::string>{"big.txt"}, files_below(m_dir));
}

TEST_F(SaveFile, AnEmptyTextMakesAnEmptyFile) {
    ASSERT_TRUE(hvtest::write_file(path("t.txt"), kOld));
    // An empty text is content like any other: the old file is replaced by an empty one, not kept
    // and not removed.
    EXPECT_EQ(0, HVSaveFile::write_file(path("t.txt"), ""));
    EXPECT_EQ("", hvtest::read_file(path("t.txt")));
    EXPECT_EQ(std::vector<std::string>{"t.txt"}, files_below(m_dir));
}

// Symbolic links: each link stays as it was and the file it names is replaced.
struct LinkCase {
    const char* name;
    // The save goes through the first link of the list. In a chain, the links after it lead on to
    // the file.
    std::vector<std::pair<const char*, const char*>> links;  // path, link text ({D}: the test's folder)
    // The path of the file the links end at, below the test's folder, whether or not it exists
    // yet.
    const char* real;
    bool realThere;
};

// A relative link counts from its own folder: in Chain, first.txt leads to links/second.txt, whose
// "../data/real.txt" then means data/real.txt. In the two dangling rows the links end at a name
// with no file, which the save has to create; the last one needs the folder "made" as well.
const LinkCase kLinkCases[] = {
    {"Absolute", {{"link.txt", "{D}/data/real.txt"}}, "data/real.txt", true},
    {"Relative", {{"links/link.txt", "../data/real.txt"}}, "data/real.txt", true},
    {"Chain", {{"first.txt", "links/second.txt"}, {"links/second.txt", "../data/real.txt"}}, "data/real.txt", true},
    {"Dangling", {{"link.txt", "data/new.txt"}}, "data/new.txt", false},
    {"DanglingIntoAMissingFolder", {{"link.txt", "made/new.txt"}}, "made/new.txt", false},
};

class SaveThroughLink : public savetest::SaveTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SaveThroughLink, KeepsTheLinkAndReplacesTheFile) {
    const LinkCase& c = GetParam();
    // "data" and "links" are made for all rows, but "made" is not, since making it is the save's
    // own task.
    QDir().mkpath(QString::fromStdString(path("data")));
    QDir().mkpath(QString::fromStdString(path("links")));
    if (c.realThere) {
        ASSERT_TRUE(hvtest::write_file(path(c.real), kOld));
        ::chmod(path(c.real).c_str(), 0640);
    }
    for (const auto& link : c.links)
        ASSERT_EQ(0, ::symlink(filled(link.second, {{"{D}", m_dir}}).c_str(), path(link.first).c_str()));
    HVSaveFile save(path(c.links.front().first));
    ASSERT_EQ(0, save.open());
    save.write(kNew);
    ASSERT_EQ(0, save.commit());
    for (const auto& link : c.links) {
        // Zeroed and read one byte short of its size, because readlink does not end the text.
        char text[4096] = {};
        ASSERT_GT(::readlink(path(link.first).c_str(), text, sizeof text - 1), 0) << link.first;
        EXPECT_EQ(filled(link.second, {{"{D}", m_dir}}), text);
    }
    EXPECT_EQ(kNew, hvtest::read_file(path(c.real)));
    // An existing file passes its 0640 on to the new one; a file that was missing behind the link
    // gets the 0600 of a new file.
    EXPECT_EQ(c.realThere ? 0640 : 0600, mode_of(path(c.real)));
    // Both paths are made canonical first, so another spelling of the same file, such as one
    // through "links/..", still counts as equal.
    EXPECT_EQ(QFileInfo(QString::fromStdString(path(c.real))).canonicalFilePath().toStdString(),
              QFileInfo(QString::fromStdString(save.real_target())).canonicalFilePath().toStdString());
    EXPECT_FALSE(has_temporary(files_below(m_dir)));
}

INSTANTIATE_TEST_SUITE_P(Files, SaveThroughLink, ::testing::ValuesIn(kLinkCases),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// Targets that cannot be replaced: nothing on disk changes.
struct RefusalCase {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing and get
    // the folder as their argument.
    void (*make)(const std::string& dir);
    const char* target;
    int code;
    const char* message;  // {T} target, {D} the test's folder
};

const std::vector<RefusalCase>& refusal_cases() {
    // A pipe has to be refused by its kind, as a rename over it would simply replace it. In
    // LinksGoingRound "a" names "b" and "b" names "a", so following them never reaches a file.
    // BelowAFile fails one step later, when "plain" is needed as a folder, and its message
    // therefore names that folder and not the target.
    static const std::vector<RefusalCase> cases = {
        {"Folder", [](const std::string& d) { ::mkdir((d + "/box").c_str(), 0700); }, "box", HVErrC_FileInvalid,
         "{T} is a folder, not a file."},
        {"LinkToAFolder",
         [](const std::string& d) {
             ::mkdir((d + "/box").c_str(), 0700);
             ::symlink("box", (d + "/link").c_str());
         },
         "link", HVErrC_FileInvalid, "{T} is a folder, not a file."},
        {"Pipe", [](const std::string& d) { ::mkfifo((d + "/pipe").c_str(), 0600); }, "pipe", HVErrC_FileInvalid,
         "{T} is not a regular file."},
        {"LinksGoingRound",
         [](const std::string& d) {
             ::symlink("b", (d + "/a").c_str());
             ::symlink("a", (d + "/b").c_str());
         },
         "a", HVErrC_FileName, "Could not follow the links of {T} (Too many levels of symbolic links)"},
        {"BelowAFile", [](const std::string& d) { hvtest::write_file(d + "/plain", "x"); }, "plain/target.txt",
         HVErrC_FileCreate, "Could not create {D}/plain (Not a directory)"},
    };
    return cases;
}

class RefusedTarget : public savetest::SaveTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedTarget, IsReportedAndLeftAsItWas) {
    const RefusalCase& c = GetParam();
    c.make(m_dir);
    // Taken after make(), so it lists what was planted, and both attempts below must leave that
    // list alone.
    const std::vector<std::string> before = files_below(m_dir);
    const std::string target = path(c.target);
    const std::string message = filled(c.message, {{"{T}", target}, {"{D}", m_dir}});
    const Reported saved = reported([&] { return HVSaveFile::write_file(target, kNew); });
    EXPECT_EQ(warning(c.code), saved.status);
    EXPECT_EQ(message, saved.message);
    HVSaveFile locked(target);
    // Locking has to refuse the same targets with the same words as saving. The file list at the
    // end also shows that no lock file stays behind.
    const Reported lock = reported([&] { return locked.lock(0); });
    EXPECT_EQ(warning(c.code), lock.status);
    EXPECT_EQ(message, lock.message);
    EXPECT_EQ(before, files_below(m_dir));
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedTarget, ::testing::ValuesIn(refusal_cases()),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(SaveFile, AMoveOntoAFolderIsRefused) {
    ASSERT_TRUE(hvtest::write_file(path("source.txt"), kNew));
    ASSERT_EQ(0, ::mkdir(path("box").c_str(), 0700));
    // On refusal the source must keep its place and its content, since a failed move may not lose
    // the file.
    const Reported moved = reported([&] { return HVSaveFile::move_into_place(path("source.txt"), path("box")); });
    EXPECT_EQ(warning(HVErrC_FileInvalid), moved.status);
    EXPECT_EQ(path("box") + " is a folder, not a file.", moved.message);
    EXPECT_EQ(kNew, hvtest::read_file(path("source.txt")));
}

// Permissions of the result and of the folders made for it.
struct ModeCase {
    const char* name;
    const char* target;
    int existingMode;  // 0: no target before
    int setMode;       // -1: not set
    int expectedMode;
};

// With neither a former file nor a choice the result is 0600; a former mode is kept, and a set one
// wins over both. ReadOnlyStaysReadOnly works because a rename needs the right to write in the
// folder, not in the file it replaces.
const ModeCase kModeCases[] = {
    {"NewFileIsTheUsersOnly", "new.txt", 0, -1, 0600},
    {"ExistingKeepsItsMode", "t.txt", 0640, -1, 0640},
    {"ReadOnlyStaysReadOnly", "t.txt", 0444, -1, 0444},
    {"SetPermissionsWin", "t.txt", 0644, 0600, 0600},
    {"SetPermissionsForANewFile", "new.txt", 0, 0640, 0640},
    {"NewInMissingFolders", "a/b/new.txt", 0, -1, 0600},
};

class SaveModes : public savetest::SaveTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SaveModes, FollowTheTargetOrTheChoice) {
    const ModeCase& c = GetParam();
    // Under this mask a file made with 0666 would come out 0644 and a folder made with 0777 would
    // be 0755. The 0600 and 0700 expected below must therefore come from the save, on whichever
    // mask the tests are started.
    const mode_t previousMask = ::umask(022);
    if (c.existingMode != 0) {
        ASSERT_TRUE(hvtest::write_file(path(c.target), kOld));
        ::chmod(path(c.target).c_str(), static_cast<mode_t>(c.existingMode));
    }
    HVSaveFile save(path(c.target));
    // For -1 the setter is not called at all, which leaves the choice to the save's own rule.
    if (c.setMode >= 0) save.set_permissions(c.setMode);
    // EXPECT is used until the mask is put back, since an ASSERT would return with the changed
    // mask still in force.
    EXPECT_EQ(0, save.open());
    save.write(kNew);
    EXPECT_EQ(0, save.commit());
    ::umask(previousMask);
    EXPECT_EQ(kNew, hvtest::read_file(path(c.target)));
    EXPECT_EQ(c.expectedMode, mode_of(path(c.target)));
    for (const char* folder : {"a", "a/b"}) {
        // mode_of gives a negative number for a path that is not there, so rows that make no
        // folders skip this check.
        if (mode_of(path(folder)) >= 0) {
            EXPECT_EQ(0700, mode_of(path(folder))) << folder;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SaveModes, ::testing::ValuesIn(kModeCases),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// A copy or a move keeps the source's mode unless it is given another; a
// move across file systems (a copy) too.
TEST_F(SaveFile, CopiesAndMovesTakeTheModeGivenOrKeepTheSources) {
    // The copy and the move with -1 expect 0644 although the target is new: the source's mode
    // counts here, not the 0600 a fresh save would get.
    const struct {
        const char* name;
        bool move;
        bool acrossFileSystems;
        int mode;
        int expected;
    } cases[] = {
        {"copy", false, false, -1, 0644}, {"copy", false, false, 0600, 0600}, {"move", true, false, -1, 0644},
        {"move", true, false, 0600, 0600}, {"move", true, true, 0600, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.mode) + (c.acrossFileSystems ? " across" : ""));
        empty_dir();
        // The source is written anew for each case, as a move takes it away.
        ASSERT_TRUE(hvtest::write_file(path("source.txt"), kNew));
        ::chmod(path("source.txt").c_str(), 0644);
        HVTestIosSeam seam;
        // Only the first rename fails. The second one, which puts the copy made instead into
        // place, goes through.
        if (c.acrossFileSystems) seam.fail_kind(S::Rename, EXDEV, 1);
        const int status = c.move ? HVSaveFile::move_into_place(path("source.txt"), path("target.txt"), true, true, c.mode)
                                  : HVSaveFile::copy_into_place(path("source.txt"), path("target.txt"), true, c.mode);
        EXPECT_EQ(0, status);
        EXPECT_EQ(kNew, hvtest::read_file(path("target.txt")));
        EXPECT_EQ(c.expected, mode_of(path("target.txt")));
    }
}

// A process number that is certainly not running: a child that has ended.
pid_t ended_process() {
    // The child ends through _exit, which runs none of the exit handlers and flushes none of the
    // buffers copied from the test. The wait then removes its entry; until that is done, the
    // number of an ended child would still count as an existing process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Sets both times back by the given seconds and reports whether that worked. It must be called
// after the content is written, because writing sets the time of change to now. A symbolic link
// would be aged itself, not the file it names.
bool age_file(const std::string& file, int seconds) {
    const struct timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    return ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

TEST_F(SaveFile, StaleTemporariesOfTheTargetAreRemovedOnOpen) {
    // Who the temporary's name says made it: a process that has ended, one still running, or no
    // number at all.
    enum Owner { kEnded, kRunning, kNone };
    struct Planted {
        const char* target;
        Owner owner;
        int ageSeconds;
        bool removed;
    };
    // The first two rows show that the limit is ten minutes and includes them: 600 seconds are
    // removed, 540 are not. Each later row is old enough but breaks one other condition: its
    // process still runs, it belongs to another target, or its name holds no process number.
    const Planted planted[] = {
        {"target.txt", kEnded, 11 * 60, true},     {"target.txt", kEnded, 10 * 60, true},
        {"target.txt", kEnded, 9 * 60, false},     {"target.txt", kRunning, 3600, false},
        {"other.txt", kEnded, 3600, false},        {"target.txt", kNone, 3600, false},
    };
    const std::string ended = std::to_string(ended_process());
    // The parent process is running and is not this one, so its file must be kept for being in use
    // and not for being the saver's own.
    const std::string running = std::to_string(::getppid());
    std::vector<std::pair<std::string, bool>> names;
    for (size_t i = 0; i < sizeof planted / sizeof planted[0]; ++i) {
        const Planted& p = planted[i];
        const std::string owner = p.owner == kEnded ? ended : p.owner == kRunning ? running : "x";
        // The index at the end keeps the names apart; the first three rows would otherwise share
        // one file.
        const std::string name = std::string(".") + p.target + ".hvtmp." + owner + ".abc" + std::to_string(i);
        ASSERT_TRUE(hvtest::write_file(path(name), "fragment"));
        ASSERT_TRUE(age_file(path(name), p.ageSeconds));
        names.emplace_back(name, p.removed);
    }
    HVSaveFile save(path("target.txt"));
    // The clearing takes place inside open(), so the results are checked while the save is still
    // open.
    ASSERT_EQ(0, save.open());
    // A mode of 0 or more means that the file is there, which must be the opposite of removed.
    for (const auto& name : names) EXPECT_EQ(!name.second, mode_of(path(name.first)) >= 0) << name.first;
    save.cancel();
}

// Misuse of one save file: the report, and the target left as it was.
struct MisuseCase {
    const char* name;
    // Performs the calls in order and returns the status of the last one that matters. Statuses in
    // between are dropped on purpose, as in CommitTwice, where only the second commit is judged.
    int (*steps)(HVSaveFile& save);
    int code;
    const char* message;  // {T} target
    // Shows what the misuse did not undo: after CommitTwice the first commit's content stands, and
    // in the other rows the old one does.
    const char* content;  // the target's afterwards
};

const std::vector<MisuseCase>& misuse_cases() {
    // In WriteBeforeOpen the write itself says nothing and the commit reports. DestroyedOpen
    // writes 100000 bytes, more than is held back in memory, so the temporary already has content
    // when the object goes away. OpenTwice leaves the first open in force, and the destructor has
    // to clear it up.
    static const std::vector<MisuseCase> cases = {
        {"WriteBeforeOpen",
         [](HVSaveFile& save) {
             save.write(kNew);
             return save.commit();
         },
         HVErrC_FileNotOpen, "{T} is not open for saving.", kOld},
        {"CommitTwice",
         [](HVSaveFile& save) {
             save.open();
             save.write(kNew);
             save.commit();
             return save.commit();
         },
         HVErrC_FileNotOpen, "{T} is not open for saving.", kNew},
        {"OpenTwice",
         [](HVSaveFile& save) {
             save.open();
             return save.open();
         },
         HVErrC_FileAlreadyOpen, "{T} is already open for saving.", kOld},
        {"Cancel",
         [](HVSaveFile& save) {
             save.open();
             save.write(kNew);
             save.cancel();
             return 0;
         },
         0, "", kOld},
        {"DestroyedOpen",
         [](HVSaveFile& save) {
             save.open();
             save.write(std::string(100000, 'x'));
             return 0;
         },
         0, "", kOld},
    };
    return cases;
}

class SaveMisuse : public savetest::SaveTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(SaveMisuse, IsReportedAndChangesNothingElse) {
    const MisuseCase& c = GetParam();
    ASSERT_TRUE(hvtest::write_file(path("t.txt"), kOld));
    // Declared outside the block so that it outlives the save file.
    Reported result{0, "", ""};
    {
        // The end of this block runs the destructor. The checks after it therefore see the folder
        // as a forgotten or unfinished save leaves it.
        HVSaveFile save(path("t.txt"));
        result = reported([&] { return c.steps(save); });
    }
    EXPECT_EQ(c.code == 0 ? 0 : warning(c.code), result.status);
    EXPECT_EQ(filled(c.message, {{"{T}", path("t.txt")}}), result.message);
    EXPECT_EQ(c.content, hvtest::read_file(path("t.txt")));
    EXPECT_EQ(std::vector<std::string>{"t.txt"}, files_below(m_dir));
}

INSTANTIATE_TEST_SUITE_P(Files, SaveMisuse, ::testing::ValuesIn(misuse_cases()),
                         [](const ::testing::TestParamInfo<MisuseCase>& info) { return info.param.name; });

TEST_F(SaveFile, AFailedWriteRemovesTheTemporaryAtOnce) {
    ASSERT_TRUE(hvtest::write_file(path("t.txt"), kOld));
    HVTestIosSeam seam;
    seam.fail_kind(S::Write, ENOSPC);
    HVSaveFile save(path("t.txt"));
    ASSERT_EQ(0, save.open());
    // 70000 bytes are too many to wait in the buffer, so the system's write happens, and fails,
    // inside this call and not at commit.
    save.write(std::string(70000, 'x'));
    // The temporary must be gone already here, before commit() or the destructor has had a chance
    // to remove it.
    EXPECT_EQ(std::vector<std::string>{"t.txt"}, files_below(m_dir));
    // A write after the failure is dropped. The count of 1 below shows that it never reached the
    // system, and the commit still reports the first failure.
    save.write(kNew);
    const Reported result = reported([&] { return save.commit(); });
    EXPECT_EQ(warning(HVErrC_FileWrite), result.status);
    EXPECT_EQ("Could not write " + path("t.txt") + " (No space left on device)", result.message);
    EXPECT_EQ(1, seam.count(S::Write));
    EXPECT_EQ(kOld, hvtest::read_file(path("t.txt")));
}

// A scratch file is replaced whole as any other, without a sync of it or of its folder.
TEST_F(SaveFile, AnUnsyncedSaveReplacesTheFileWithoutSyncing) {
    ASSERT_TRUE(hvtest::write_file(path("t.txt"), kOld));
    // The synced round writes the old text again and the unsynced one the new text, so the new
    // content at the end proves that the save without a sync replaced the file.
    for (const bool synced : {true, false}) {
        HVTestIosSeam seam;
        ASSERT_EQ(0, HVSaveFile::write_file(path("t.txt"), synced ? kOld : kNew, synced));
        EXPECT_EQ(synced ? 1 : 0, seam.count(S::Sync)) << synced;
        EXPECT_EQ(synced ? 1 : 0, seam.count(S::SyncFolder)) << synced;
        // The rename is there in both rounds: leaving out the syncs gives up only the certainty
        // after a power loss, not the replacement in one step.
        EXPECT_EQ(1, seam.count(S::Rename)) << synced;
    }
    EXPECT_EQ(kNew, hvtest::read_file(path("t.txt")));
    EXPECT_EQ(std::vector<std::string>{"t.txt"}, files_below(m_dir));
}

// The new content is in place but not known to be on disk: the commit fails,
// and says that the file was replaced.
TEST_F(SaveFile, AFolderThatCannotBeSyncedFailsTheCommitAfterTheRename) {
    ASSERT_TRUE(hvtest::write_file(path("t.txt"), kOld));
    HVSaveFile save(path("t.txt"));
    ASSERT_EQ(0, save.open());
    save.write(kNew);
    EXPECT_FALSE(save.replaced());
    // Set up after open() and write(), so the fault can only meet a folder sync made during the
    // commit.
    HVTestIosSeam seam;
    seam.fail_kind(S::SyncFolder, EIO, 1);
    const Reported result = reported([&] { return save.commit(); });
    EXPECT_EQ(warning(HVErrC_FileWrite), result.status);
    EXPECT_EQ("Could not write " + path("t.txt") + " to disk (Input/output error)", result.message);
    // A failed write before the rename has the same code, so the status alone does not say whether
    // the old file is still there. replaced() tells the two apart.
    EXPECT_TRUE(save.replaced());
    EXPECT_EQ(kNew, hvtest::read_file(path("t.txt")));
    EXPECT_EQ(std::vector<std::string>{"t.txt"}, files_below(m_dir));
    seam.clear();
    ASSERT_EQ(0, save.open());
    // The object can be opened again after a failed commit, and the new round starts without the
    // old answer.
    EXPECT_FALSE(save.replaced());
    save.cancel();
}

// A file in folders the save (or a copy or move) made keeps its name through
// a power loss only once every folder that names one of them is synced: each
// from the file's own up to the one that was there before, after the rename
// (a move's source folder too, which no longer names it).
TEST_F(SaveFile, AFileInFoldersItMadeIsOnDiskWithEveryFolderThatNamesThem) {
    const struct {
        const char* name;
        std::function<int(const std::string& source, const std::string& target)> run;
        // The folders synced after the rename, in order. The save and the copy go from "a/b" up to
        // the test's folder, which was there before; the move syncs "in", the folder the file
        // left, right after the target's own.
        std::vector<std::string> synced;
    } cases[] = {
        {"save", [](const std::string&, const std::string& t) { return HVSaveFile::write_file(t, kNew); },
         {path("a/b"), path("a"), m_dir}},
        {"copy", [](const std::string& s, const std::string& t) { return copy_file(s, t, false, true); },
         {path("a/b"), path("a"), m_dir}},
        {"move", [](const std::string& s, const std::string& t) { return move_file(s, t, false, true); },
         {path("a/b"), path("in"), path("a"), m_dir}},
    };
    for (const auto& c : cases) {
        empty_dir();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("in"))));
        ASSERT_TRUE(hvtest::write_file(path("in/source.txt"), kNew));
        HVTestIosSeam seam;
        // The target's folders "a" and "a/b" do not exist at this point, as the test's folder was
        // emptied at the start of the round.
        ASSERT_EQ(0, c.run(path("in/source.txt"), path("a/b/t.txt"))) << c.name;
        std::vector<std::string> synced;
        bool renamed = false;
        for (const HVTestIosSeam::Record& call : seam.calls()) {
            // Stays true from the first rename on. Folder syncs made before it are left out, since
            // they cannot put the file's new name on disk.
            renamed = renamed || call.call == S::Rename;
            if (call.call == S::SyncFolder && renamed) synced.push_back(call.path);
        }
        EXPECT_EQ(c.synced, synced) << c.name << ": " << seam.sequence();
        EXPECT_EQ(kNew, hvtest::read_file(path("a/b/t.txt"))) << c.name;
    }
}

TEST_F(SaveFile, WithoutReplacingAFileThatAppearedStays) {
    ASSERT_TRUE(hvtest::write_file(path("source.txt"), kNew));
    HVSaveFile save(path("t.txt"));
    save.set_replace_existing(false);
    ASSERT_EQ(0, save.open());
    save.write(kNew);
    // The file appears after open(), so a check made there could not have seen it. The refusal has
    // to come from the rename itself, which must fail when the name is taken.
    ASSERT_TRUE(hvtest::write_file(path("t.txt"), kOld));
    HVTestIosSeam seam;
    const Reported saved = reported([&] { return save.commit(); });
    EXPECT_EQ(warning(HVErrC_FileRename), saved.status);
    // The temporary's name is taken from the seam, since its last letters are not known
    // beforehand.
    EXPECT_EQ("Could not rename " + seam.path_of(S::Rename) + " to " + path("t.txt") + " (File exists)", saved.message);
    const Reported moved =
        reported([&] { return HVSaveFile::move_into_place(path("source.txt"), path("t.txt"), false); });
    EXPECT_EQ(warning(HVErrC_FileRename), moved.status);
    EXPECT_EQ("Could not rename " + path("source.txt") + " to " + path("t.txt") + " (File exists)", moved.message);
    EXPECT_EQ(kOld, hvtest::read_file(path("t.txt")));
    // The refused move leaves its source in place, and the refused save has removed its temporary.
    EXPECT_EQ((std::vector<std::string>{"source.txt", "t.txt"}), files_below(m_dir));
}

TEST_F(SaveFile, ALockHeldElsewhereIsReportedUntilCommitFreesIt) {
    const std::string target = path("t.txt");
    HVSaveFile first(target);
    ASSERT_EQ(0, first.lock(0));
    // The lock is a separate file beside the target, named with ".lock" and open to the user only.
    // The target itself does not exist yet, and a commit would put another file in its place
    // anyway.
    EXPECT_EQ(0600, mode_of(target + ".lock"));
    HVSaveFile second(target);
    // Both objects live in one process, so the lock must hold between two openings of the file and
    // not merely between processes, as a classic fcntl record lock would.
    const Reported refused = reported([&] { return second.lock(0); });
    EXPECT_EQ(warning(HVErrC_FileOpen), refused.status);
    EXPECT_EQ("Could not lock " + target + " (another program holds it)", refused.message);
    ASSERT_EQ(0, first.open());
    first.write(kNew);
    ASSERT_EQ(0, first.commit());
    // The commit gave the first lock up although that object still exists, so the second one now
    // gets it.
    EXPECT_EQ(0, second.lock(0));
    // Cancelling without an open frees the lock too, and the list below shows that no lock file is
    // left.
    second.cancel();
    EXPECT_EQ(std::vector<std::string>{"t.txt"}, files_below(m_dir));
}

TEST_F(SaveFile, DumpShowsTheState) {
    HVSaveFile save(path("t.txt"));
    // One value other than the default, to show that the dump writes permissions in octal with a
    // leading 0.
    save.set_permissions(0640);
    std::ostringstream out;
    save.dump(out, 0);
    // The save was never opened, so the descriptor is -1 and the temporary is empty. The other
    // lines give the defaults: replacing and syncing are on, a named temporary and a kept previous
    // file are off. The labels are padded to one width, so a longer one would change every line.
    EXPECT_EQ("HVSaveFile\n"
              " target:         " + path("t.txt") + "\n"
              " realTarget:     " + path("t.txt") + "\n"
              " temporary:      \n"
              " fd:             -1\n"
              " permissions:    0640\n"
              " replace:        1\n"
              " namedTemporary: 0\n"
              " keepPrevious:   0\n"
              " synced:         1\n"
              " previous:       \n" " replaced:       0\n"
              " status:         0\n"
              " buffer:         0 bytes\n"
              " lock:           none\n",
              out.str());
}

}  // namespace
