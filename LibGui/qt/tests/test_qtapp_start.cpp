// Starting the program inside the event loop: parameters, the program's own
// start, the exits of start-up and of a severe failure.
#include "LibGui/qt/tests/guiapptestsupport.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibGui/qt/window/hvwindowqt.h"
#include "tests/support/childprocesstestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

using hvguitest::RecordedDialogs;
using hvguitest::TestAppQt;

namespace {

// Runs start-up and exit through a real event loop and checks both results: the code the loop ends
// with and the status the application keeps. The onStart, declareOptions and startStatus members
// of TestAppQt steer the steps inside the loop, and RecordedDialogs stands in for the message
// boxes. Tests use run() for the whole path, or arm app_started or exit_application on a zero
// timer and call exec() directly to see the bare exit code. The last tests cover the wording of
// errors and the dump.
TEST(StartUp, TheProgramStartsInsideTheEventLoopAndRunsUntilItEnds) {
    TestAppQt app;
    RecordedDialogs dialogs;
    bool looping = false;
    app.onStart = [&] {
        // loopLevel() counts the event loops running on the thread and is 0 before exec(), so a
        // positive value proves that the start ran inside the loop.
        looping = QCoreApplication::instance()->thread()->loopLevel() > 0;
        // The zero timer lets the start return to its caller before the loop is told to end.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    };
    EXPECT_EQ(app.run(), HVErrC_ok);
    EXPECT_EQ(app.starts, 1);
    EXPECT_TRUE(looping);
    EXPECT_TRUE(dialogs.shown().empty());
}

// Nothing waits for time before the start: a timer of one millisecond armed
// before the loop runs comes after it.
TEST(StartUp, TheStartComesBeforeAnyTimer) {
    TestAppQt app;
    RecordedDialogs dialogs;
    bool started = false;
    bool timerFirst = false;
    QTimer::singleShot(1, [&] { timerFirst = !started; });
    app.onStart = [&] {
        started = true;
        // Five milliseconds leave the one-millisecond timer time to fire before the loop ends. If
        // it did not fire, timerFirst would stay false and prove nothing.
        QTimer::singleShot(5, [] { QCoreApplication::exit(0); });
    };
    EXPECT_EQ(app.run(), HVErrC_ok);
    EXPECT_TRUE(started);
    EXPECT_FALSE(timerFirst);
}

// The command line's informational choices last for the process, so the help
// start runs in a child of its own.
TEST(StartUp, OnlyTheHelpOptionEndsWithZeroAndNoDialog) {
    const hvtest::ChildEnd end = hvtest::run_in_child([](hvtest::ChildChannel& channel) {
        TestAppQt app({"harvoltprayer", "--help"});
        RecordedDialogs dialogs;
        // A failed stream drops what is written to it, which keeps the help text out of the test
        // output. The child ends soon after, so the state is not reset.
        std::cout.setstate(std::ios::failbit);
        QTimer::singleShot(0, &app, &HVApplicationQt::app_started);
        const int exitCode = QApplication::exec();
        // The child sends its values as one line for the parent to compare, since an expectation
        // that failed in the child would not fail the parent's test.
        channel.send("dialogs " + std::to_string(dialogs.shown().size()) + " starts " + std::to_string(app.starts) +
                     " status " + std::to_string(app.exit_status()));
        return exitCode;
    });
    EXPECT_EQ(end.exitCode, 0) << end.describe();
    EXPECT_EQ(end.lines, std::vector<std::string>{"dialogs 0 starts 0 status 0"});
}

TEST(StartUp, RejectedParametersEndWithTheFailingStatus) {
    TestAppQt app({"harvoltprayer", "--no-such-option"});
    hvtest::QuietErrors quiet;
    // Both streams are captured while the parameters are rejected and released before the
    // expectations, so that a failing expectation can still print.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = app.run();
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(is_error(status));
    EXPECT_EQ(app.exit_status(), status);
    EXPECT_EQ(app.starts, 0);
}

TEST(StartUp, AFailingParameterStepShowsTheDialogThenEndsWithItsSeverity) {
    TestAppQt app;
    RecordedDialogs dialogs;
    hvtest::QuietErrors quiet;
    app.declareOptions = [] { report_error(HVErrC_ParamMissing, HV_LOCATION, "No options"); };
    QTimer::singleShot(0, &app, &HVApplicationQt::app_started);
    // exec() returns the severity alone, here 3, while exit_status() keeps the whole status with
    // its code.
    EXPECT_EQ(QApplication::exec(), 3);
    EXPECT_EQ(status_severity(app.exit_status()), 3);
    EXPECT_EQ(app.starts, 0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message(0), "No options");
}

TEST(StartUp, AFailingStartShowsTheDialogAndTheProgramGoesOn) {
    TestAppQt app;
    RecordedDialogs dialogs(true);
    hvtest::QuietErrors quiet;
    // This start fails by a returned warning status; the next test throws instead. In both cases
    // run() still returns ok, because a failed start does not end the program with an error.
    app.onStart = [&] { app.startStatus = report_warning(HVErrC_FileNotExist, HV_LOCATION, "No prayer file"); };
    EXPECT_EQ(app.run(), HVErrC_ok);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message(0), "No prayer file");
}

TEST(StartUp, ADetailThrownByTheStartIsShownAndTheProgramGoesOn) {
    TestAppQt app;
    RecordedDialogs dialogs(true);
    hvtest::QuietErrors quiet;
    app.onStart = [] { report_error(HVErrC_FileNotExist, HV_LOCATION, "The database vanished"); };
    EXPECT_EQ(app.run(), HVErrC_ok);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message(0), "The database vanished");
    // The detail was raised in this test file, so a location naming hvapplicationqt.cpp shows that
    // the catching place is recorded as well.
    EXPECT_NE(dialogs.shown()[0].location().find("hvapplicationqt.cpp"), std::string::npos);
}

TEST(Exit, ASevereStatusEndsTheLoopWithItsSeverityAndRunReturnsIt) {
    TestAppQt app;
    hvtest::QuietErrors quiet;
    // This is 300032: severity 3 in front of the five-digit code 32.
    const int severe = 3 * 100000 + 32;
    int returned = -1;
    app.onStart = [&] { returned = HVWindowQt::exit_application(severe); };
    // run() gives back the full 300032, although the loop itself ends with 3, as the direct exec()
    // below shows.
    EXPECT_EQ(app.run(), severe);
    EXPECT_EQ(returned, severe);
    QTimer::singleShot(0, [&] { HVWindowQt::exit_application(severe); });
    EXPECT_EQ(QApplication::exec(), 3);
}

TEST(Exit, ANegativeStatusEndsWithZero) {
    TestAppQt app;
    int returned = -1;
    // A negative status is brought to zero in all three places: the returned value, the loop's
    // exit code and the kept status. Starting returned at -1 shows that the timer's call took
    // place.
    QTimer::singleShot(0, [&] { returned = HVWindowQt::exit_application(-5); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(returned, 0);
    EXPECT_EQ(app.exit_status(), HVErrC_ok);
}

// In the windowed program a warning, a refusal the user can meet, tells the
// user its own report until an operation words it better, and the log
// writes it so; a fault of the program's own stays an internal error.
TEST(ErrorWords, AWarningIsToldByItsOwnReportUntilAnOperationWordsIt) {
    TestAppQt app;
    ASSERT_EQ(app.init_errors(), HVErrC_ok);
    hvtest::QuietErrors quiet;
    report_warning(HVErrC_FileWrite, "a:1", "Could not write %s (%s)", "/d/f.hvprayer", "No space left on device");
    EXPECT_EQ(current_user_message(), "Could not write /d/f.hvprayer (No space left on device)");
    // A trace adds a step to the report, but its technical text must not displace the words
    // already meant for the user.
    trace_error("b:2", "Failed write of %s", "/d/f.hvprayer");
    EXPECT_EQ(current_user_message(), "Could not write /d/f.hvprayer (No space left on device)");
    set_user_message("%s", "/d/f.hvprayer could not be saved");
    trace_error("c:3");
    EXPECT_EQ(current_user_message(), "/d/f.hvprayer could not be saved");
    // Clearing drops the warning and its wording, so the next report is judged by itself.
    HVError::instance()->clear_details();
    // The exception can be swallowed because the report is also kept by the error layer, where
    // current_user_message() reads it.
    try {
        report_error(HVErrC_NullPointer, "d:4", "%s", "A null record");
    } catch (const HVErrDetails&) {
    }
    // The technical text "A null record" is withheld, and the user gets the general sentence.
    EXPECT_EQ(current_user_message(), "Internal program error.");
    HVError::instance()->clear_details();
}

TEST(Dump, TheApplicationObjectWritesItsHeadingThenItsBase) {
    TestAppQt app;
    std::ostringstream out;
    app.dump(out, 0);
    const std::vector<std::string> lines = hvtest::lines_of(out.str());
    // Three lines are required so that something follows the base heading, and the assertion also
    // guards the two index reads.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "HVApplicationQt");
    EXPECT_EQ(lines[1], " Base Class");
}

}  // namespace
