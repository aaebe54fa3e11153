// Error statuses and details: severities, the code registry, reports, traces and the user's texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "LibComms/thread/hvthread.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrcode.h"
#include "LibCore/error/hverrhandlerstream.h"
#include "LibCore/error/hvscopederrorhandler.h"
#include "LibCore/tests/errortestsupport.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

namespace {

using errortest::ErrorTest;
using errortest::RecordingHandler;

using hvtest::lines_of;

// A status is severity times 100000 plus the code, and the severity is read back by division:
// 499999 gives 4. Values outside 0 to 499999 count as severity 0. Severity 1 and up is an error, 3
// and up a severe one, and a bare code such as HVErrC_FileOpen is neither.
TEST_F(ErrorTest, StatusSeverityAtTheBoundaries) {
    struct Case {
        int status;
        int severity;
        bool error;
        bool severe;
    };
    const int code = HVErrC_FileOpen;
    const Case cases[] = {
        {0, 0, false, false},           {code, 0, false, false},         {100000 + code, 1, true, false},
        {200000 + code, 2, true, false}, {300000 + code, 3, true, true}, {400000 + code, 4, true, true},
        {499999, 4, true, true},         {500000, 0, false, false},      {-1, 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(status_severity(c.status), c.severity) << c.status;
        EXPECT_EQ(is_error(c.status), c.error) << c.status;
        EXPECT_EQ(is_severe_error(c.status), c.severe) << c.status;
    }
}

TEST_F(ErrorTest, NegativeStatusAsksAboutTheCurrentDetail) {
    report_user_error(HVErrC_InvalidValue, "a:1", "bad");
    // A negative status stands for the detail on top of the stack, here a user error of severity
    // 1, which is an error but not a severe one.
    EXPECT_TRUE(is_error(-1));
    EXPECT_FALSE(is_severe_error(-1));
    manager()->clear_details();
    report_warning(HVErrC_FileOpen, "a:1", "x");
    // Changing the severity of the current detail in place shows that the answer is read from the
    // detail at the time of the call. The value of the negative number plays no part: -7 works
    // like -1.
    manager()->current_detail()->set_severity(4);
    EXPECT_TRUE(is_severe_error(-7));
    manager()->current_detail()->set_severity(0);
    EXPECT_FALSE(is_error(-1));
}

TEST_F(ErrorTest, RegistryHoldsTheGenericCodesByName) {
    EXPECT_EQ(HVErrC_ok, 0);
    EXPECT_EQ(manager()->error_code(0).name(), "HVErrC_ok");
    EXPECT_EQ(manager()->error_code(0).description(), "Success.");
    struct Case {
        int code;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {HVErrC_okEndOfFile, "HVErrC_okEndOfFile", "Reached the end of the file."},
        {HVErrC_okCancel, "HVErrC_okCancel", "The used pressed the Cancel button."},
        {HVErrC_okHandled, "HVErrC_okHandled", "The error was handled by one of the error handlers."},
        {HVErrC_ArrayBounds, "HVErrC_ArrayBounds", "The supplied array index is out of bounds."},
        {HVErrC_FileOpen, "HVErrC_FileOpen", "Could not open the requested file."},
        {HVErrC_EnvVar, "HVErrC_EnvVar", "An environment variable has not been set."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager()->error_code(c.code).code(), c.code);
        EXPECT_EQ(manager()->error_code(c.code).name(), c.name);
        EXPECT_EQ(manager()->error_code(c.code).description(), c.description);
    }
    // Registered in the order of the table, one after another, right after the
    // thread module's code, whatever order the build puts the modules' start-up in.
    EXPECT_EQ(HVErrC_ThreadStart, 1);
    EXPECT_EQ(HVErrC_okEndOfFile, 2);
    // HVErrC_EnvVar is therefore 59, and the codes from 2 to 59 are the 58 lines that the table
    // file of the next test must hold. Adding a generic code means changing this distance, the
    // line count and the file together.
    EXPECT_EQ(HVErrC_EnvVar - HVErrC_okEndOfFile, 57);
}

// Every generic code, in registration order, with its exact message.
TEST_F(ErrorTest, GenericCodesFollowTheirTableWithTheirExactMessages) {
    const std::vector<std::string> lines = lines_of(hvtest::read_file(HV_TEST_DATA("error/generic_codes.txt")));
    // This stops the test at once on a missing or shortened file; otherwise the loop would check
    // fewer codes and still pass.
    ASSERT_EQ(lines.size(), 58u);
    for (size_t i = 0; i < lines.size(); ++i) {
        // A line is the name, a bar and the description. The split is at the first bar, so a
        // description could hold further bars.
        const size_t bar = lines[i].find('|');
        ASSERT_NE(bar, std::string::npos) << lines[i];
        const HVErrCode& code = manager()->error_code(HVErrC_okEndOfFile + static_cast<int>(i));
        EXPECT_EQ(code.name(), lines[i].substr(0, bar));
        EXPECT_EQ(code.description(), lines[i].substr(bar + 1));
    }
    EXPECT_EQ(manager()->error_code(HVErrC_ThreadStart).name(), "HVErrC_ThreadStart");
    EXPECT_EQ(manager()->error_code(HVErrC_ThreadStart).description(), "Could not start a new thread.");
}

TEST_F(ErrorTest, DuplicateNamesGetTheirOwnNumbersAndUnknownIndexesTheMissingCode) {
    // The numbers are taken from the calls instead of being written out, because they depend on
    // how many codes were registered before this test.
    const int first = manager()->register_code("HVErrC_TestTwice", "First.");
    const int second = manager()->register_code("HVErrC_TestTwice", "Second.");
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(manager()->error_code(first).description(), "First.");
    EXPECT_EQ(manager()->error_code(second).description(), "Second.");
    for (int unknown : {-1, second + 1}) {
        const HVErrCode& missing = manager()->error_code(unknown);
        EXPECT_EQ(missing.code(), -1);
        EXPECT_EQ(missing.name(), "MissingCode");
        EXPECT_EQ(missing.description(), "Missing error code.");
    }
}

TEST_F(ErrorTest, CodeDumpWritesFourLinesToACFile) {
    // The code is built directly, without registering it, so the number 41 need not match the
    // registry.
    const HVErrCode code(41, "HVErrC_FileOpen", "Could not open the requested file.");
    char* buffer = nullptr;
    size_t length = 0;
    // The stream allocates the buffer itself. Pointer and length are reliable only after a flush
    // or close, so fclose comes before the text is read, and the buffer must be released with free
    // afterwards.
    FILE* out = open_memstream(&buffer, &length);
    ASSERT_NE(out, nullptr);
    code.dump(out, 1);
    std::fclose(out);
    const std::string text(buffer, length);
    std::free(buffer);
    EXPECT_EQ(text,
              "    HVErrCode Object:\n"
              "     code = 41\n"
              "     name = HVErrC_FileOpen\n"
              "     description = Could not open the requested file.\n");
}

TEST_F(ErrorTest, FirstRegistrationOfAFreshManagerFollowsSuccess) {
    // A new manager numbers its codes on its own: 0 is already taken by success, so the first
    // registration gets 1, whatever the shared manager holds.
    HVError fresh;
    EXPECT_EQ(fresh.register_code("HVErrC_Fresh", "Fresh."), 1);
    EXPECT_EQ(fresh.error_code(0).name(), "HVErrC_ok");
}

TEST_F(ErrorTest, ReportErrorThrowsACopyOfTheCurrentDetail) {
    try {
        report_error(HVErrC_FileOpen, "a.src:120", "Could not open %s", "x.txt");
        FAIL() << "not thrown";
    } catch (const HVErrDetails& thrown) {
        // The report puts the detail on the stack and throws a copy. Later changes to the current
        // detail, such as a trace, do not reach the object that was caught.
        const HVErrDetails* current = manager()->current_detail();
        ASSERT_NE(current, nullptr);
        EXPECT_NE(current, &thrown);
        EXPECT_EQ(thrown.status(), 300000 + HVErrC_FileOpen);
        EXPECT_EQ(thrown.status(), current->status());
        EXPECT_EQ(thrown.message(0), "Could not open x.txt");
        // The formatted text goes to aspect 0, the technical one. Aspect 1, the text for the user,
        // gets the general default, so internal wording does not reach the user.
        EXPECT_EQ(thrown.message(1), "Internal program error.");
        EXPECT_EQ(thrown.message(1), current->message(1));
        EXPECT_EQ(thrown.location(), "a.src:120");
        EXPECT_EQ(thrown.extra(), current->extra());
    }
}

// Severities 1 and 2 are returned, not thrown, so the caller has to look at the status. A warning
// fills the technical text and leaves the user's text at its default, while a user error puts its
// text in both aspects.
TEST_F(ErrorTest, WarningAndUserErrorAreReturned) {
    const int warning = report_warning(HVErrC_FileRead, "a:1", "w");
    EXPECT_EQ(warning, 200000 + HVErrC_FileRead);
    EXPECT_TRUE(is_error(warning));
    EXPECT_FALSE(is_severe_error(warning));
    EXPECT_EQ(manager()->current_status(), warning);
    EXPECT_EQ(current_user_message(), "Internal program error.");
    const int user = report_user_error(HVErrC_InvalidValue, "a:2", "Bad value %d", 5);
    EXPECT_EQ(user, 100000 + HVErrC_InvalidValue);
    EXPECT_EQ(manager()->current_message(0), "Bad value 5");
    EXPECT_EQ(current_user_message(), "Bad value 5");
}

TEST_F(ErrorTest, NullFormatGivesAnEmptyMessage) {
    // A null format is allowed and gives an empty text. The default message does not take its
    // place, since a detail is current.
    report_warning(HVErrC_Error, "a:1", nullptr);
    EXPECT_EQ(manager()->current_message(0), "");
}

// With an empty stack the getters answer with defaults instead of failing. Aspects 0 and 1 have a
// default text, aspect 2 has none and gives an empty string, and the status and code are those of
// success.
TEST_F(ErrorTest, DefaultMessagesWhenNoDetailIsCurrent) {
    EXPECT_EQ(manager()->current_message(0), "Error: No details supplied.");
    EXPECT_EQ(current_user_message(), "Internal program error.");
    EXPECT_EQ(manager()->current_message(2), "");
    EXPECT_EQ(current_error_status(), 0);
    EXPECT_EQ(manager()->current_code(), HVErrC_ok);
    EXPECT_EQ(manager()->current_detail(), nullptr);
}

// A trace changes the current detail instead of adding one: it appends its location after a comma
// and returns the detail's status. Its optional text joins aspect 0 on a new line and leaves the
// user's text alone.
TEST_F(ErrorTest, TracesBuildTheLocationTrailAndTheTechnicalText) {
    const int status = report_warning(HVErrC_FileOpen, "a:1", "first");
    EXPECT_EQ(trace_error("b:2"), status);
    EXPECT_EQ(trace_error("c:3", "x%d", 7), status);
    EXPECT_EQ(manager()->current_detail()->location(), "a:1, b:2, c:3");
    EXPECT_EQ(manager()->current_message(0), "first\nx7");
    EXPECT_EQ(manager()->current_message(1), "Internal program error.");
}

// A trace on an empty stack returns 0, creates no detail and prints nothing, so it may be called
// when no error is pending.
TEST_F(ErrorTest, TraceWithoutADetailChangesNothing) {
    EXPECT_EQ(trace_error("b:2", "x"), 0);
    EXPECT_FALSE(manager()->has_detail());
    EXPECT_EQ(printed.str(), "");
}

TEST_F(ErrorTest, TraceLocationIsTheFileNameAndLine) {
    struct Case {
        const char* path;
        unsigned line;
        const char* location;
    };
    const Case cases[] = {
        {"a\\b\\name.src", 42, "name.src:42"}, {"a/b\\c.inc", 1, "c.inc:1"}, {"x.src", 7, "x.src:7"},
        {"/p/q/", 3, ":3"},
    };
    for (const Case& c : cases) {
        // The string starts with old content to show that the function replaces it and does not
        // append.
        std::string out = "old";
        EXPECT_EQ(make_trace_location(out, c.path, c.line), c.location);
    }
    // HV_LOCATION and __LINE__ have to stay on one source line, or the two numbers would differ.
    // Renaming the file breaks the expected text too.
    EXPECT_EQ(HV_LOCATION, "test_error_status.cpp:" + std::to_string(__LINE__));
}

TEST_F(ErrorTest, ExtraFactsAreJoined) {
    HVErrDetails detail;
    detail.add_extra("Active Window", "main");
    EXPECT_EQ(detail.extra(), "Active Window: main");
    detail.add_extra("Name", "value");
    EXPECT_EQ(detail.extra(), "Active Window: main, Name: value");
}

TEST_F(ErrorTest, AFactIsReadByItsName) {
    HVErrDetails detail;
    detail.add_extra("Active Window", "main");
    detail.add_extra("Name", "first");
    detail.add_extra("Name", "second");
    EXPECT_EQ(detail.extra("Active Window"), "main");
    // A repeated name does not overwrite the earlier fact. Lookup by name gives the newest value,
    // while the joined text below still lists both.
    EXPECT_EQ(detail.extra("Name"), "second");
    EXPECT_EQ(detail.extra("Missing"), "");
    EXPECT_EQ(detail.extra(), "Active Window: main, Name: first, Name: second");
}

// A refusal by the system ends its text in the system's reason and keeps
// that reason as a fact of its own, whatever the text names before it; a
// warning that gives none keeps no such fact.
TEST_F(ErrorTest, ARefusalKeepsTheSystemsReasonAsAFact) {
    // The name ends in parentheses itself, so the reason could not be told from the name by
    // looking at the message alone. That is why the fact is checked apart from the text.
    const int status = report_refusal(HVErrC_FileWrite, ENOSPC, "a:1", "Could not write %s", "/notes/Prayers (copy)");
    EXPECT_EQ(status_severity(status), 2);
    EXPECT_EQ(manager()->current_code(), HVErrC_FileWrite);
    EXPECT_EQ(manager()->current_message(0), "Could not write /notes/Prayers (copy) (No space left on device)");
    EXPECT_EQ(manager()->current_extra(kSystemReasonExtra), "No space left on device");
    EXPECT_EQ(manager()->current_detail()->extra(), "System Reason: No space left on device");
    // This warning becomes the current detail and its text also ends in parentheses, yet no reason
    // is found: facts belong to one detail and are not taken from the message or from the detail
    // below.
    report_warning(HVErrC_FileWrite, "a:2", "Could not copy %s", "/notes/Prayers (copy)");
    EXPECT_EQ(manager()->current_extra(kSystemReasonExtra), "");
    manager()->clear_details();
    EXPECT_EQ(manager()->current_extra(kSystemReasonExtra), "");
}

TEST_F(ErrorTest, DetailAspectsAndLocations) {
    HVErrDetails detail;
    // Aspect 2 means both texts at once when writing. Aspects 0 and 1 address one text, writes to
    // 3 or -1 are ignored, and reading aspect 5 gives an empty string.
    detail.set_message("both", 2);
    EXPECT_EQ(detail.message(0), "both");
    EXPECT_EQ(detail.message(1), "both");
    detail.append_message("+", 1);
    detail.set_message("ignored", 3);
    detail.append_message("ignored", -1);
    EXPECT_EQ(detail.message(0), "both");
    EXPECT_EQ(detail.message(1), "both+");
    EXPECT_EQ(detail.message(5), "");
    detail.add_location("a:1");
    // add_location puts its separator in front even when the location is still empty. A first
    // location without the comma comes from set_location.
    EXPECT_EQ(detail.location(), ", a:1");
    detail.set_code(HVErrC_FileOpen);
    detail.set_severity(2);
    EXPECT_EQ(detail.status(), 200000 + HVErrC_FileOpen);
    detail.reset();
    EXPECT_EQ(detail.status(), 0);
    EXPECT_EQ(detail.message(1), "");
    EXPECT_EQ(detail.location(), "");
}

// The dump shows code and severity as separate plain numbers, without the combined status or the
// registered name, and keeps the line of an empty field.
TEST_F(ErrorTest, DetailDump) {
    HVErrDetails detail;
    detail.set_code(41);
    detail.set_severity(3);
    detail.set_message("tech", 0);
    detail.set_message("user", 1);
    detail.set_location("a:1");
    std::ostringstream out;
    detail.dump(out, 0);
    EXPECT_EQ(out.str(),
              "HVErrDetails\n"
              " code:       41\n"
              " severity:   3\n"
              " details[0]: tech\n"
              " details[1]: user\n"
              " location:   a:1\n"
              " extra:      \n");
}

TEST_F(ErrorTest, DetailTakesTheTimeOfItsMaking) {
    // The clock is not passed to the detail. While it lives it replaces the current time, so it
    // has to be set before the detail is made.
    HVFixedClock clock(1700000000);
    clock.set_unix_seconds(1700000000, 123456);
    HVErrDetails detail;
    EXPECT_EQ(detail.time().to_unix_seconds(), 1700000000);
    EXPECT_EQ(detail.time().micro(), 123456);
}

TEST_F(ErrorTest, SixLineTextOfATracedSevereDetail) {
    HVFixedClock clock;
    clock.set_unix_seconds(1699970587, 123456);  // 14:03:07 UTC
    try {
        report_error(HVErrC_FileOpen, "a.src:120", "Could not open %s", "x.txt");
    } catch (const HVErrDetails&) {
        // The trace changes the detail on the stack, not the copy caught here, so the text below
        // is written from current_detail().
        trace_error("b.src:88");
    }
    const HVErrDetails* detail = manager()->current_detail();
    ASSERT_NE(detail, nullptr);
    std::ostringstream out;
    write_error_detail(out, *detail);
    const std::string time = detail->time().format("%D %H:%M:%U");
    // The time of day with its microseconds takes exactly 15 characters. The date in front of it
    // is not spelled out here; the expected text reuses the formatted string.
    EXPECT_EQ(time.substr(time.size() - 15), "14:03:07.123456");
    const std::string expected = " HVError Code (HVErrC_FileOpen) at " + time + "\n" +
                                 hvtest::read_file(HV_TEST_DATA("error/detail_fileopen_tail.txt"));
    EXPECT_EQ(out.str(), expected);
}

// A detail that was given no code or severity is written as a log entry: Log, time, location and
// text on one line, without a code or description.
TEST_F(ErrorTest, PlainLogDetailIsOneLine) {
    HVErrDetails detail;
    detail.set_message("started", 0);
    detail.set_location("main.cpp:3");
    std::ostringstream out;
    write_error_detail(out, detail);
    EXPECT_EQ(out.str(), "Log: " + detail.time().format("%D %H:%M:%U") + ":main.cpp:3:started\n");
}

TEST_F(ErrorTest, UnknownCodeIsWrittenAsTheMissingCode) {
    HVErrDetails detail;
    detail.set_code(99999);
    detail.set_severity(2);
    std::ostringstream out;
    write_error_detail(out, detail);
    const std::vector<std::string> lines = lines_of(out.str());
    // No message was set in either aspect, and the text comes to four lines instead of the six of
    // the traced detail above.
    ASSERT_EQ(lines.size(), 4u);
    // The first 28 characters end just before the time, which differs from run to run.
    EXPECT_EQ(lines[0].substr(0, 28), " HVError Code (MissingCode) ");
    EXPECT_EQ(lines[1], "  \"Missing error code.\"");
}

TEST_F(ErrorTest, ReportAndTracePrintTheDetailToItsSeverityStream) {
    report_warning(HVErrC_FileRead, "a:1", "w");
    const std::string once = printed.str();
    EXPECT_NE(once.find("  Aspect 0: w\n  Aspect 1: Internal program error.\n  Location: a:1\n"),
              std::string::npos);
    trace_error("b:2");
    // A trace prints the whole detail again with the longer trail. Skipping what the report had
    // printed makes sure the match comes from the second print.
    EXPECT_NE(printed.str().substr(once.size()).find("  Location: a:1, b:2\n"), std::string::npos);
}

TEST_F(ErrorTest, SetStreamForAllOrNoSeverity) {
    std::ostringstream other;
    // Severities 0 to 4 have a stream each and 5 addresses them together. Numbers outside that
    // range, here 6 and -1, are ignored, so the fixture's stream stays in use.
    manager()->set_stream(&other, 6);
    manager()->set_stream(&other, -1);
    report_warning(HVErrC_FileRead, "a:1", "w");
    EXPECT_EQ(other.str(), "");
    EXPECT_NE(printed.str(), "");
    manager()->set_stream(nullptr, 5);
    printed.str("");
    report_warning(HVErrC_FileRead, "a:1", "w");
    report_user_error(HVErrC_FileRead, "a:1", "u");
    // The stream decides only about printing: with none set, a severity 3 report is still thrown.
    EXPECT_THROW(report_error(HVErrC_FileRead, "a:1", "e"), HVErrDetails);
    EXPECT_EQ(printed.str(), "");
}

TEST_F(ErrorTest, HeaderLineOfAManagerWithProgramTexts) {
    HVError named("Prayer", "1.2", "Harvolt");
    std::ostringstream out;
    named.set_stream(&out, 2);
    HVErrDetails detail;
    // The arguments are code, severity, text, the aspect the text goes to, time and location. An
    // empty HVDate leaves the time to the manager. Filling does not report anything; push_detail
    // does that and returns the status.
    named.fill_detail(detail, HVErrC_FileRead, 2, "w", 0, HVDate(), "a:1");
    EXPECT_EQ(named.push_detail(detail), 200000 + HVErrC_FileRead);
    EXPECT_EQ(lines_of(out.str()).front(), "Prayer (1.2) - Harvolt");
}

TEST_F(ErrorTest, HeaderLineLeavesOutEmptyReleaseAndVendor) {
    struct Case {
        const char* program;
        const char* release;
        const char* vendor;
        const char* header;
    };
    const Case cases[] = {
        {"Prayer", "", "", "Prayer"},
        {"Prayer", "1.2", "", "Prayer (1.2)"},
        {"Prayer", "", "Harvolt", "Prayer - Harvolt"},
        {"", "1.2", "Harvolt", " HVError Code (HVErrC_FileRead) at "},
    };
    for (const Case& c : cases) {
        HVError named(c.program, c.release, c.vendor);
        std::ostringstream out;
        // The stream is set for severity 2 because that is the severity of the detail pushed
        // below; under another number nothing would arrive here.
        named.set_stream(&out, 2);
        HVErrDetails detail;
        named.fill_detail(detail, HVErrC_FileRead, 2, "w", 0, HVDate(), "a:1");
        named.push_detail(detail);
        // With no program text the detail's own first line comes first.
        const std::string first = lines_of(out.str()).front();
        const bool headed = c.program[0] != '\0';
        // Without a program text the first line ends in a changing time, so only its first 35
        // characters, up to the time, are compared.
        EXPECT_EQ(headed ? first : first.substr(0, 35), c.header) << c.release << c.vendor;
    }
}

TEST_F(ErrorTest, ReportErrorNowOfAClaimedDetailReturnsSuccess) {
    // This handler claims what it is shown. The report then returns success and its detail does
    // not stay on the stack, although the handler did see it.
    RecordingHandler claiming(true, false, false, true);
    manager()->add_handler(&claiming);
    const int status = report_error_now(HVErrC_Error, "a:1", "claimed");
    // The handler is a local object that the manager knows by address, so it has to be removed
    // before the test ends.
    manager()->remove_handler(&claiming);
    EXPECT_EQ(status, HVErrC_ok);
    EXPECT_FALSE(manager()->has_detail());
    EXPECT_EQ(claiming.seen, std::vector<std::string>{"claimed"});
}

TEST_F(ErrorTest, FillDetailUsesAValidTimeAndTheActiveWindowHook) {
    // Setting the hook returns the one before it, which must be put back, or later tests would
    // find the window name among their facts.
    HVActiveWindowName previous = set_active_window_hook([] { return std::string("main"); });
    HVDate given = HVDate::from_fields(2024, 2, 4, 10, 0, 0, 0, 0);
    HVErrDetails detail;
    manager()->fill_detail(detail, HVErrC_Error, 3, "m", 1, given, "a:1");
    set_active_window_hook(previous);
    EXPECT_EQ(detail.time(), given);
    // The text was meant for aspect 1, so aspect 0 falls back to its default. The second detail
    // below uses aspect 2, which puts the text in both.
    EXPECT_EQ(detail.message(0), "Error: No details supplied.");
    EXPECT_EQ(detail.message(1), "m");
    EXPECT_EQ(detail.extra(), "Active Window: main");
    HVErrDetails plain;
    manager()->fill_detail(plain, HVErrC_Error, 3, "m", 2, HVDate(), "a:1");
    EXPECT_EQ(plain.extra(), "");
    EXPECT_EQ(plain.message(0), "m");
}

TEST_F(ErrorTest, SetUserMessageActsOnTheCurrentDetail) {
    // With no current detail there is nothing to change, and the result is 0.
    EXPECT_EQ(set_user_message("Nothing %s", "here"), 0);
    const int status = report_warning(HVErrC_FileOpen, "a:1", "w");
    // Emptying the captured output first makes sure that the text found below was printed by
    // set_user_message and not by the report.
    printed.str("");
    EXPECT_EQ(set_user_message("%s contains invalid data.", "f.hvprayer"), status);
    EXPECT_EQ(current_user_message(), "f.hvprayer contains invalid data.");
    EXPECT_NE(printed.str().find("Aspect 1: f.hvprayer contains invalid data."), std::string::npos);
}

TEST_F(ErrorTest, PopAndClearDetails) {
    report_warning(HVErrC_FileOpen, "a:1", "older");
    report_warning(HVErrC_FileRead, "a:2", "newer");
    EXPECT_EQ(manager()->current_code(), HVErrC_FileRead);
    // Details form a stack: a pop takes the newest off and makes the older one current again.
    manager()->pop_detail();
    EXPECT_EQ(manager()->current_code(), HVErrC_FileOpen);
    manager()->clear_details();
    EXPECT_FALSE(manager()->has_detail());
    // A pop on the empty stack must simply return; the test would crash here otherwise.
    manager()->pop_detail();
}

TEST_F(ErrorTest, DisplayOfSuccessOrOutcomeLeavesTheStack) {
    report_warning(HVErrC_FileOpen, "a:1", "w");
    // A status of severity 0, be it 0 or a bare outcome code like HVErrC_okCancel, is not
    // displayed. The pending warning stays on the stack, since the status passed in decides and
    // not the stack.
    EXPECT_EQ(display_error_status(0, 2), 0);
    EXPECT_EQ(display_error_status(HVErrC_okCancel, 2), 0);
    EXPECT_TRUE(manager()->has_detail());
    EXPECT_TRUE(shown().empty());
}

TEST_F(ErrorTest, DisplayShowsTheDetailAndEmptiesTheStack) {
    const int status = report_user_error(HVErrC_InvalidValue, "a:1", "Bad value %d", 5);
    // The result is the severity of the detail shown, 1 for a user error. The second argument is
    // handed on to the presenter as its quit severity, and the stack is empty afterwards.
    EXPECT_EQ(display_error_status(status, 2), 1);
    EXPECT_FALSE(manager()->has_detail());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].detail.message(1), "Bad value 5");
    EXPECT_EQ(shown()[0].quitSeverity, 2);
}

TEST_F(ErrorTest, DisplayWithoutADetailShowsNothing) {
    // The status alone says severe error, but what is shown comes from the stack. With no detail
    // there, nothing is presented and the result is 0.
    EXPECT_EQ(display_error_status(300000 + HVErrC_Error, 3), 0);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ErrorTest, DisplayWithoutAPresenterWritesToTheErrorStream) {
    set_error_presenter(nullptr);
    report_warning(HVErrC_FileOpen, "a:1", "w");
    std::ostringstream captured;
    // The old buffer must be put back before the captured stream is destroyed, or std::cerr would
    // go on writing to a buffer that no longer exists.
    std::streambuf* previous = std::cerr.rdbuf(captured.rdbuf());
    const int severity = display_error_status(current_error_status(), 2);
    std::cerr.rdbuf(previous);
    EXPECT_EQ(severity, 2);
    EXPECT_NE(captured.str().find(" HVError Code (HVErrC_FileOpen) at "), std::string::npos);
}

TEST_F(ErrorTest, TopLevelCatchPassesTheTracedStatusOn) {
    int status = 0;
    try {
        report_error(HVErrC_Error, "a:1", "deep");
    } catch (const HVErrDetails&) {
        trace_error("main.cpp:9");
        // The status is read from the manager after the trace, because the exception left
        // report_error without a return value.
        status = manager()->current_status();
    }
    EXPECT_EQ(display_error_status(status, 3), 3);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].detail.location(), "a:1, main.cpp:9");
    EXPECT_EQ(shown()[0].quitSeverity, 3);
}

TEST_F(ErrorTest, RethrowTracesAndThrowsTheCurrentDetail) {
    try {
        try {
            report_error(HVErrC_Error, "a:1", "deep");
        } catch (...) {
            // This has to be called inside a catch block, as it works on the exception being
            // handled. The new trail a:1, b:2 shows that the traced detail from the stack is
            // thrown, since the caught copy knew only a:1.
            rethrow_traced_error("b:2");
        }
        FAIL() << "not rethrown";
    } catch (const HVErrDetails& thrown) {
        EXPECT_EQ(thrown.location(), "a:1, b:2");
    }
}

TEST_F(ErrorTest, RethrowOfAClaimedDetailThrowsTheCaughtOne) {
    try {
        try {
            report_error(HVErrC_Error, "a:1", "deep");
        } catch (const HVErrDetails&) {
            // Clearing the stack puts it in the state a claiming handler leaves behind. With no
            // current detail to trace, the caught exception goes on unchanged, with its location
            // still a:1.
            manager()->clear_details();
            rethrow_traced_error("b:2");
        }
        FAIL() << "not rethrown";
    } catch (const HVErrDetails& thrown) {
        EXPECT_EQ(thrown.location(), "a:1");
        EXPECT_EQ(thrown.message(0), "deep");
    }
}

TEST_F(ErrorTest, RethrowLetsOtherExceptionsPass) {
    // This warning has nothing to do with the exception below. It is on the stack so that a
    // wrongly added trace would show in its location.
    report_warning(HVErrC_Error, "a:1", "w");
    try {
        try {
            throw std::runtime_error("other");
        } catch (...) {
            rethrow_traced_error("b:2");
        }
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "other");
    }
    EXPECT_EQ(manager()->current_detail()->location(), "a:1");
}

// The main thread finds the details of the workers on its own manager, so the stack is shared
// between threads. Four workers with 300 reports must leave 1200 details; a trace adds none, and a
// lost or doubled push would change the count.
TEST_F(ErrorTest, ReportsFromWorkerThreadsAreSerialised) {
    const int threads = 4;
    const int reports = 300;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([] {
            // The lambda captures nothing and can still use reports, because it is a const int
            // with a constant value. Making it a run-time value would call for a capture.
            for (int i = 0; i < reports; ++i) {
                report_warning(HVErrC_FileRead, "worker:1", "w%d", i);
                trace_error("worker:2");
            }
        });
    // The workers must be joined before the stack is counted, or reports could still be arriving.
    for (std::thread& worker : workers) worker.join();
    int count = 0;
    for (; manager()->has_detail(); ++count) manager()->pop_detail();
    EXPECT_EQ(count, threads * reports);
}

TEST_F(ErrorTest, ManagerDumpShowsStackDefaultsAndActions) {
    HVError fresh;
    HVErrDetails detail;
    // With the streams off for every severity, push_detail prints nothing and the text under test
    // comes from dump alone.
    fresh.set_stream(nullptr, 5);
    fresh.fill_detail(detail, HVErrC_FileRead, 2, "w", 0, HVDate(), "a:1");
    fresh.push_detail(detail);
    std::ostringstream out;
    fresh.dump(out, 0);
    const std::vector<std::string> lines = lines_of(out.str());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "HVError");
    // The label is padded to a fixed width of 20 characters. What follows on the line is left out
    // of the comparison.
    EXPECT_EQ(lines[1].substr(0, 20), " error[0]:          ");
    EXPECT_NE(out.str().find("\n defaultMessage[0]: Error: No details supplied.\n"), std::string::npos);
    EXPECT_NE(out.str().find("\n defaultMessage[1]: Internal program error.\n"), std::string::npos);
    EXPECT_NE(out.str().find("\n action[3]:         1\n action[4]:         0\n"), std::string::npos);
    EXPECT_NE(out.str().find("\n defTime:           " + dump_text(HVDate::end_of_time()) + "\n"),
              std::string::npos);
}

}  // namespace
