// Error handlers: which occasions ask them, claims, scoped registration, and
// the error log's handler.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "LibCore/error/hverrhandlerlogfile.h"
#include "LibCore/error/hverrhandlerstream.h"
#include "LibCore/error/hverrorbase.h"
#include "LibCore/error/hvscopederrorhandler.h"
#include "LibCore/fileutils/standardfolders.h"
#include "LibCore/tests/errortestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>

namespace {

using errortest::ErrorTest;
using errortest::RecordingHandler;

using hvtest::lines_of;

// Drives the error manager with handlers that record, claim, call back into it or write a log, and
// checks who is asked and what is left afterwards. A reported detail goes on the manager's stack
// and is offered to the registered handlers at the report, at each trace step and at the end of an
// operation; a claim takes it off again. The manager is one shared object, so handlers are mostly
// registered through a scope that takes them out. The log tests mainly call a handler directly and
// compare the whole file, since its first call is the one that trims.
std::string numbered_lines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) text += "old line " + std::to_string(i) + "\n";
    return text;
}

// Uses the library's own writer for the expected text, so the log tests check which entries are
// there and in what order, not how an entry is laid out.
std::string entry_text(const HVErrDetails& detail) {
    std::ostringstream out;
    write_error_detail(out, detail);
    return out.str();
}

// Fills a detail without reporting it, so that a handler can be called on its own and no
// registered handler is asked.
HVErrDetails make_detail(int severity, const std::string& text) {
    HVErrDetails detail;
    HVError::instance()->fill_detail(detail, HVErrC_FileRead, severity, text, 0, HVDate(), "a:1");
    return detail;
}

TEST_F(ErrorTest, ClaimOnReportLeavesNothingPrintedOrThrownAndAsksNoOlderHandler) {
    // This warning is reported before any handler of the test is registered. It gives the claim
    // something to fall back to: the claimed report must return this status and leave this detail
    // current.
    report_warning(HVErrC_FileOpen, "a:0", "older");
    const int before = current_error_status();
    printed.str("");
    // The first three flags choose the occasions (report, trace step, end of operation), and a
    // fourth set to true makes the handler claim.
    RecordingHandler older(true, false, false);
    RecordingHandler claiming(true, false, false, true);
    HVScopedErrorHandler first(&older);
    // The handler registered last is asked first, so its claim keeps the detail from the older
    // one.
    HVScopedErrorHandler second(&claiming);
    EXPECT_EQ(report_error(HVErrC_Error, "a:1", "claimed"), before);
    EXPECT_EQ(claiming.seen, std::vector<std::string>{"claimed"});
    EXPECT_TRUE(older.seen.empty());
    EXPECT_EQ(printed.str(), "");
    EXPECT_EQ(manager()->current_detail()->message(0), "older");
}

TEST_F(ErrorTest, ClaimOnATraceStepRemovesTheDetailWithoutPrinting) {
    RecordingHandler intermediate(false, true, false);
    HVScopedErrorHandler scope(&intermediate);
    report_warning(HVErrC_FileOpen, "a:1", "w");
    EXPECT_EQ(intermediate.seen.size(), 1u);
    // Registered after the report, so the trace step is the first occasion it is asked on.
    RecordingHandler claiming(false, true, false, true);
    HVScopedErrorHandler claim(&claiming);
    printed.str("");
    // The claim removes the only detail on the stack, which leaves the status at 0.
    EXPECT_EQ(trace_error("b:2"), 0);
    EXPECT_FALSE(manager()->has_detail());
    EXPECT_EQ(printed.str(), "");
    EXPECT_EQ(intermediate.seen.size(), 1u);
}

// The counts show who is asked when. The report asks immediate and intermediate, the trace step
// intermediate alone. A pending run with false asks immediate but not delayed; with true it asks
// delayed but not immediate. Showing the status at the end asks delayed once more.
TEST_F(ErrorTest, TriggersDecideWhichOccasionsAskAHandler) {
    RecordingHandler immediate(true, false, false);
    RecordingHandler intermediate(false, true, false);
    RecordingHandler delayed(false, false, true);
    HVScopedErrorHandler a(&immediate);
    HVScopedErrorHandler b(&intermediate);
    HVScopedErrorHandler c(&delayed);
    const int status = report_warning(HVErrC_FileOpen, "a:1", "w");
    trace_error("b:2");
    EXPECT_EQ(immediate.seen.size(), 1u);
    EXPECT_EQ(intermediate.seen.size(), 2u);
    EXPECT_EQ(delayed.seen.size(), 0u);
    EXPECT_EQ(run_pending_error_handlers(false), status);
    EXPECT_EQ(immediate.seen.size(), 2u);
    EXPECT_EQ(delayed.seen.size(), 0u);
    EXPECT_EQ(run_pending_error_handlers(true), status);
    EXPECT_EQ(immediate.seen.size(), 2u);
    EXPECT_EQ(intermediate.seen.size(), 4u);
    EXPECT_EQ(delayed.seen.size(), 1u);
    EXPECT_EQ(display_error_status(status, 2), 2);
    EXPECT_EQ(immediate.seen.size(), 2u);
    EXPECT_EQ(delayed.seen.size(), 2u);
}

TEST_F(ErrorTest, ClaimAtTheEndOfAnOperationShowsNoDialog) {
    RecordingHandler claiming(false, false, true, true);
    HVScopedErrorHandler scope(&claiming);
    const int status = report_warning(HVErrC_FileOpen, "a:1", "w");
    // The claim suppresses the dialog but not the result: the caller still gets the 2 it passed
    // in.
    EXPECT_EQ(display_error_status(status, 2), 2);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(manager()->has_detail());
}

TEST_F(ErrorTest, RunHandlersReportsAClaim) {
    // With no detail on the stack the run gives plain ok, so okHandled further down can be told
    // apart as the sign of a claim.
    EXPECT_EQ(manager()->run_handlers(true, true), HVErrC_ok);
    RecordingHandler claiming(false, false, true, true);
    HVScopedErrorHandler scope(&claiming);
    report_warning(HVErrC_FileOpen, "a:1", "w");
    EXPECT_EQ(manager()->run_handlers(true, true), HVErrC_okHandled);
    EXPECT_FALSE(manager()->has_detail());
}

// Calls back into the pending run from inside handle. The result of that inner call is kept, and
// -1 would mean that handle was never asked.
class ReentrantHandler : public HVErrHandler {
public:
    ReentrantHandler() : HVErrHandler(false, false, true, false) {}
    int handle(HVErrDetails& detail) override {
        inner = run_pending_error_handlers(true);
        return detail.status();
    }
    int inner = -1;
};

// Without a guard the inner run would ask the same handler again without end. The inner call
// returns okHandled at once while the outer one still returns the detail's status. The last call
// returns plain ok, which shows that the guard is lifted once the outer run is over.
TEST_F(ErrorTest, PendingHandlersAreGuardedAgainstReentry) {
    ReentrantHandler handler;
    HVScopedErrorHandler scope(&handler);
    const int status = report_warning(HVErrC_FileOpen, "a:1", "w");
    EXPECT_EQ(run_pending_error_handlers(true), status);
    EXPECT_EQ(handler.inner, HVErrC_okHandled);
    manager()->clear_details();
    EXPECT_EQ(run_pending_error_handlers(true), HVErrC_ok);
}

TEST_F(ErrorTest, ScopedRegistrationDeletesAManagedHandler) {
    // The counter is shared by all recording handlers, so each test that reads it sets it to zero
    // first.
    RecordingHandler::destroyed() = 0;
    { HVScopedErrorHandler scope(new RecordingHandler(true, false, false, false, true)); }
    EXPECT_EQ(RecordingHandler::destroyed(), 1);
    RecordingHandler kept(true, false, false);
    manager()->add_handler(&kept);
    EXPECT_EQ(manager()->remove_handler(&kept), HVErrC_ok);
    // Removing a handler that is no longer registered is accepted and deletes nothing.
    EXPECT_EQ(manager()->remove_handler(&kept), HVErrC_ok);
    EXPECT_EQ(RecordingHandler::destroyed(), 1);
}

TEST_F(ErrorTest, AddingANullHandlerIsRefused) {
    // The refusal is thrown as a detail and is also left on the stack, where the next line reads
    // its message.
    EXPECT_THROW(manager()->add_handler(nullptr), HVErrDetails);
    EXPECT_EQ(manager()->current_message(0), "Assertion Failed: nentry != nullptr");
}

TEST_F(ErrorTest, DestroyedManagerDeletesTheHandlersItManages) {
    RecordingHandler::destroyed() = 0;
    // This one lives on the stack and is not managed, so the manager must leave it alone when it
    // is destroyed; only the other one is counted.
    RecordingHandler kept(true, false, false);
    {
        HVError local;
        local.add_handler(new RecordingHandler(true, false, false, false, true));
        local.add_handler(&kept);
    }
    EXPECT_EQ(RecordingHandler::destroyed(), 1);
}

TEST_F(ErrorTest, StreamHandlerWritesTheUserTextOfEverySeverity) {
    std::ostringstream out;
    HVErrHandlerStream handler(&out, false, true, true, false);
    for (int severity = 0; severity <= 3; ++severity) {
        HVErrDetails detail = make_detail(severity, "tech");
        // Severities 2 and 3 get no user text here, so the handler has to write the general
        // sentence for them.
        if (severity < 2) detail.set_message("user " + std::to_string(severity), 1);
        EXPECT_EQ(handler.handle(detail), detail.status());
    }
    EXPECT_EQ(out.str(), "user 0\nuser 1\nInternal program error.\nInternal program error.\n");
}

TEST_F(ErrorTest, HandlerDumps) {
    // A null stream will do here, because this handler is only dumped and never asked to handle a
    // detail.
    HVErrHandlerStream stream(nullptr, false, true, true, true);
    std::ostringstream out;
    stream.dump(out, 0);
    EXPECT_EQ(out.str(),
              "HVErrHandlerStream\n"
              " Base Class\n"
              "    HVErrHandler\n"
              "     enabled:             1\n"
              "     triggerImmediate:    0\n"
              "     triggerIntermediate: 1\n"
              "     triggerDelayed:      1\n"
              "     manageDeletion:      1\n");
    HVErrHandlerLogfile logfile("/tmp/x_error.log", true, true, true, false);
    std::ostringstream logOut;
    logfile.dump(logOut, 0);
    const std::vector<std::string> lines = lines_of(logOut.str());
    // The heading, the base class's heading, its five flags and the log's name make eight lines.
    // Unlike the stream handler's dump, this one has no "Base Class" line.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "HVErrHandlerLogfile");
    EXPECT_EQ(lines[1], "    HVErrHandler");
    EXPECT_EQ(lines[6], "     manageDeletion:      0");
    EXPECT_EQ(lines[7], " logName: /tmp/x_error.log");
    HVErrorBase base;
    std::ostringstream baseOut;
    base.dump(baseOut, 1);
    EXPECT_EQ(baseOut.str(), "    HVErrorBase\n");
}

// Gives each test a log path in a folder of its own, after the base fixture has set up. The log
// itself is not made here, so a test decides whether it starts missing, short, long or blocked.
class LogfileTest : public ErrorTest {
protected:
    void SetUp() override {
        ErrorTest::SetUp();
        folder = hvtest::fresh_dir("errorlog");
        path = folder + "/prayer_error.log";
    }
    std::string folder;
    std::string path;
};

TEST_F(LogfileTest, FreshLogStartsWithTheSeparatorAndIsPrivate) {
    HVErrHandlerLogfile handler(path, true, true, true, false);
    const HVErrDetails first = make_detail(3, "first");
    const HVErrDetails second = make_detail(2, "second");
    // handle takes a detail it may change, so a copy is passed and the originals stay fit for the
    // expected text.
    HVErrDetails copy = first;
    EXPECT_EQ(handler.handle(copy), first.status());
    copy = second;
    handler.handle(copy);
    // The separator is written once for each handler and not before every entry.
    EXPECT_EQ(hvtest::read_file(path), "==================\n" + entry_text(first) + entry_text(second));
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LogfileTest, MissingFolderIsMade) {
    // Neither cache nor prayer exists below the folder, so two levels have to be made before the
    // log can be opened.
    const std::string nested = folder + "/cache/prayer/prayer_error.log";
    HVErrHandlerLogfile handler(nested, true, true, true, false);
    HVErrDetails detail = make_detail(2, "w");
    handler.handle(detail);
    EXPECT_EQ(hvtest::read_file(nested), "==================\n" + entry_text(detail));
}

TEST_F(LogfileTest, LogIsCutToItsLast100LinesOnlyAtTheFirstCall) {
    ASSERT_TRUE(hvtest::write_file(path, numbered_lines(1, 250)));
    HVErrHandlerLogfile handler(path, true, true, true, false);
    HVErrDetails detail = make_detail(3, "e");
    handler.handle(detail);
    const std::string afterFirst = numbered_lines(151, 250) + "==================\n" + entry_text(detail);
    EXPECT_EQ(hvtest::read_file(path), afterFirst);
    for (int i = 0; i < 30; ++i) handler.handle(detail);
    const std::vector<std::string> lines = lines_of(hvtest::read_file(path));
    EXPECT_GT(lines.size(), 100u);
    EXPECT_EQ(lines.front(), "old line 151");
}

TEST_F(LogfileTest, ShortLogIsLeftWhole) {
    // Exactly 100 lines is the most that is left uncut.
    ASSERT_TRUE(hvtest::write_file(path, numbered_lines(1, 100)));
    HVErrHandlerLogfile handler(path, true, true, true, false);
    HVErrDetails detail = make_detail(2, "w");
    handler.handle(detail);
    EXPECT_EQ(hvtest::read_file(path), numbered_lines(1, 100) + "==================\n" + entry_text(detail));
}

TEST_F(LogfileTest, UserErrorFirstTrimsWritesNothingAndDropsTheSeparator) {
    ASSERT_TRUE(hvtest::write_file(path, numbered_lines(1, 101)));
    HVErrHandlerLogfile handler(path, true, true, true, false);
    HVErrDetails user = make_detail(1, "u");
    EXPECT_EQ(handler.handle(user), user.status());
    EXPECT_EQ(hvtest::read_file(path), numbered_lines(2, 101));
    HVErrDetails warning = make_detail(2, "w");
    handler.handle(warning);
    EXPECT_EQ(hvtest::read_file(path), numbered_lines(2, 101) + entry_text(warning));
}

TEST_F(LogfileTest, LogThatCannotBeOpenedIsRetriedWithTheSeparator) {
    // A folder at the log's path makes every attempt to open it fail. The handler still returns
    // the detail's status, and the failed call does not use up the separator, which comes with the
    // first entry that can be written.
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    HVErrHandlerLogfile handler(path, true, true, true, false);
    HVErrDetails detail = make_detail(3, "e");
    EXPECT_EQ(handler.handle(detail), detail.status());
    ASSERT_EQ(::rmdir(path.c_str()), 0);
    handler.handle(detail);
    EXPECT_EQ(hvtest::read_file(path), "==================\n" + entry_text(detail));
}

TEST_F(LogfileTest, PlainLogDetailIsOneLogLine) {
    HVErrHandlerLogfile handler(path, true, true, true, false);
    HVErrDetails detail = make_detail(0, "note");
    handler.handle(detail);
    const std::vector<std::string> lines = lines_of(hvtest::read_file(path));
    // The separator and one line: a detail of severity 0 is not written as the longer entry the
    // others get.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 5), "Log: ");
}

// The log handler writes the entry and then claims. The base class's version returns plain ok, so
// it claims nothing, and its handle just passes the status back.
TEST_F(LogfileTest, HandleAndClaimWritesAndClaims) {
    HVErrHandlerLogfile handler(path, true, true, true, false);
    HVErrDetails detail = make_detail(2, "w");
    EXPECT_EQ(handler.handle_and_claim(detail), HVErrC_okHandled);
    EXPECT_EQ(hvtest::read_file(path), "==================\n" + entry_text(detail));
    HVErrHandler base(true, true, true, false);
    EXPECT_EQ(base.handle_and_claim(detail), HVErrC_ok);
    EXPECT_EQ(base.handle(detail), detail.status());
}

TEST_F(LogfileTest, RegisteredLogHandlerWritesEachTraceStep) {
    // The last flag hands the handler to the manager, so the scope deletes it and the test does
    // not.
    HVErrHandlerLogfile* handler = new HVErrHandlerLogfile(path, true, true, true, true);
    {
        HVScopedErrorHandler scope(handler);
        const int status = report_warning(HVErrC_FileOpen, "a:1", "w");
        trace_error("b:2");
        display_error_status(status, 2);
    }
    const std::string text = hvtest::read_file(path);
    EXPECT_NE(text.find("  Location: a:1\n"), std::string::npos);
    EXPECT_NE(text.find("  Location: a:1, b:2\n"), std::string::npos);
    // One separator and three entries of six lines, from the report, the trace step and the
    // display: 1 + 3 * 6 = 19. The location grows from "a:1" to "a:1, b:2" at the trace step.
    EXPECT_EQ(lines_of(text).size(), 1u + 3 * 6);
}

TEST_F(LogfileTest, LogPathIsTheProgramsInTheCacheFolder) {
    EXPECT_EQ(standard_cache_dir() + "/prayer_error.log", error_log_path("prayer"));
}

// Gives -1 for a path that cannot be examined, so a missing file is not mistaken for one with no
// permissions.
int mode_of(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// Both ways of touching the log must narrow it: appending to a short one with mode 0644, and
// trimming a long one with mode 0664.
TEST_F(LogfileTest, ExistingLogWiderThanTheUsersIsNarrowed) {
    ASSERT_TRUE(hvtest::write_file(path, numbered_lines(1, 3)));
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    HVErrHandlerLogfile handler(path, true, true, true, false);
    HVErrDetails detail = make_detail(2, "w");
    handler.handle(detail);
    EXPECT_EQ(mode_of(path), 0600);
    ASSERT_TRUE(hvtest::write_file(path, numbered_lines(1, 150)));
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    // A new handler is needed, because the first one has already used its single trim.
    HVErrHandlerLogfile trimming(path, true, true, true, false);
    // A user error adds no entry, so the mode checked afterwards is the work of the trim alone.
    HVErrDetails user = make_detail(1, "u");
    trimming.handle(user);
    EXPECT_EQ(hvtest::read_file(path), numbered_lines(51, 150));
    EXPECT_EQ(mode_of(path), 0600);
}

// A read that fails part way must never cut the log down to what was read.
TEST_F(LogfileTest, LogIsTrimmedOnlyAfterACleanCompleteRead) {
    const std::string log = numbered_lines(1, 1500);
    for (int error : {EIO, EACCES, EMFILE}) {
        ASSERT_TRUE(hvtest::write_file(path, log));
        HVTestIosSeam seam;
        // EIO is made to strike while the log is being read, the other two when it is opened.
        seam.fail_kind(error == EIO ? HVIosSeam::Read : HVIosSeam::Open, error, 1);
        HVErrHandlerLogfile handler(path, true, true, true, false);
        // A user error is not written to the log, so the file must stay equal to the text it
        // started with, byte for byte.
        HVErrDetails user = make_detail(1, "u");
        EXPECT_EQ(handler.handle(user), user.status());
        EXPECT_EQ(hvtest::read_file(path), log) << error;
    }
}

// The log's own failures go nowhere: no detail, nothing printed, no handler
// asked, and the detail handled is left as it was.
TEST_F(LogfileTest, FailuresOfTheLogAreNeverReported) {
    ASSERT_TRUE(hvtest::write_file(path, numbered_lines(1, 150)));
    RecordingHandler older(true, true, true);
    HVScopedErrorHandler olderScope(&older);
    HVErrHandlerLogfile* handler = new HVErrHandlerLogfile(path, true, true, true, true);
    HVScopedErrorHandler scope(handler);
    HVTestIosSeam seam;
    // Appending and trimming are both made to fail: the entry cannot be written and the trim gets
    // no temporary file, so all 150 lines must remain.
    seam.fail_kind(HVIosSeam::Write, ENOSPC);
    seam.fail_kind(HVIosSeam::MakeTemporary, ENOSPC);
    printed.str("");
    const int status = report_warning(HVErrC_FileOpen, "a:1", "w");
    EXPECT_EQ(status, 200000 + HVErrC_FileOpen);
    ASSERT_TRUE(manager()->has_detail());
    EXPECT_EQ(manager()->current_detail()->message(0), "w");
    EXPECT_EQ(manager()->current_detail()->location(), "a:1");
    // The older handler sees the warning once and nothing about the full disk.
    EXPECT_EQ(older.seen, std::vector<std::string>{"w"});
    EXPECT_EQ(printed.str().find("No space"), std::string::npos);
    EXPECT_EQ(hvtest::read_file(path), numbered_lines(1, 150));
}

// Each folder made on the way gets mode 0700, not just the last one, and the log in it 0600.
TEST_F(LogfileTest, MissingFoldersAreTheUsersOnly) {
    const std::string nested = folder + "/made/deeper/prayer_error.log";
    HVErrHandlerLogfile handler(nested, true, true, true, false);
    HVErrDetails detail = make_detail(2, "w");
    handler.handle(detail);
    EXPECT_EQ(mode_of(folder + "/made"), 0700);
    EXPECT_EQ(mode_of(folder + "/made/deeper"), 0700);
    EXPECT_EQ(mode_of(nested), 0600);
}

}  // namespace
