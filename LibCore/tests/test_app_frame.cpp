// The application object: version number, about data and folders, recent files
// and the session, status messages, the run.
#include "LibCore/application/hvappstatusentry.h"
#include "LibCore/application/hvappstatussetter.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/tests/paramtestsupport.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/apptestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QFile>
#include <climits>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

TEST(AppVersionNumber, MajorTimesThousandPlusMinor) {
    // The first two parts count and a missing one is 0: "1.2.3" gives 1 * 1000 + 2 = 1002. In
    // "9999999.5" both parts fit an int but 9999999 * 1000 does not, so the combined value has to
    // be limited as well as each part.
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"10", 10000}, {"2.8.00", 2008}, {"3", 3000}, {"1.2.3", 1002},
        // Numbers beyond an int are held at its limits instead of overflowing.
        {"99999999999", INT_MAX}, {"-99999999999.1", INT_MIN}, {"2.99999999999", INT_MAX},
        {"9999999.5", INT_MAX}};
    for (const auto& c : cases) EXPECT_EQ(c.second, version_number(c.first)) << c.first;
}

TEST(AppDefaultObject, HasNoArgumentsAndEmptyAboutData) {
    HVApplication plain;
    ASSERT_EQ(&plain, HVApplication::instance());
    EXPECT_EQ("", plain.executable_path());
    EXPECT_EQ("", plain.application_name());
    EXPECT_EQ("./Doc/", plain.help_dir());
    // Name and version are joined by a dash, as in "AppTest-1.5", so two empty texts leave the
    // dash alone.
    EXPECT_EQ("-", plain.version_name());
}

using hvtest::DefaultModeApp;

// A test application whose parameter step has run on an empty command line.
class AppFrame : public ::testing::Test {
protected:
    AppFrame()
        : app(1, argv, "AppTest", "App Test", ".apt", "1.5", "AppTest-1-5-0", "01-Jan-2024", "Testing", "Harvolt",
              "harvolt.example", "", "Tester", "", "", "", "") {
        // Must come before the parameter step, or settings left in the file by an earlier test
        // could reach this one.
        QFile::remove(QString::fromStdString(HVApplication::config_dir() + "/AppTest.cfg"));
        EXPECT_EQ(HVErrC_ok, app.init_params());
    }
    // The fallback tells a setting that is missing from one stored as an empty text, as
    // LastSession is after it is cleared.
    std::string setting(const char* key) { return HVParam::instance()->system_value(key, "<none>"); }

    // Declared before app: members are initialised in this order, and app's constructor is given
    // argv.
    char arg0[8] = "apptest";
    char* argv[1] = {arg0};
    DefaultModeApp app;
};

TEST_F(AppFrame, AboutDataAndFolders) {
    EXPECT_EQ("AppTest-1.5", app.version_name());
    EXPECT_EQ(app.cache_dir() + "/AppTest_error.log", app.error_log_path());
    EXPECT_EQ(HVApplication::config_dir() + "/AppTest.cfg", HVParam::instance()->user_config_path());
    // The parameter step made the configuration folder, the user's only.
    struct stat status;
    ASSERT_EQ(0, ::stat(HVApplication::config_dir().c_str(), &status));
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(0700u, status.st_mode & 0777u);
}

TEST_F(AppFrame, RecentFileAlreadyFirstChangesNothing) {
    app.add_recent_file("/a.hvprayer", -1);
    app.add_recent_file("/a.hvprayer", -1);
    EXPECT_EQ(std::vector<std::string>({"/a.hvprayer"}), app.recent_files());
    EXPECT_EQ("/a.hvprayer;", setting("LastFile"));
}

TEST_F(AppFrame, ReopenedFileMovesToTheFrontOnce) {
    // Each new path goes to the front, so the loop leaves /a, /b, /c. Opening /c again moves it
    // from the end to the front instead of adding a second entry.
    for (const char* path : {"/c", "/b", "/a"}) app.add_recent_file(path, -1);
    app.add_recent_file("/c", -1);
    EXPECT_EQ(std::vector<std::string>({"/c", "/a", "/b"}), app.recent_files());
    EXPECT_EQ("/c;/a;/b;", setting("LastFile"));
}

TEST_F(AppFrame, TenRecentFilesAreStored) {
    // Position 0 also means the front, so /f12 leads. The list in memory holds all twelve, while
    // the stored setting stops after ten and leaves out /f2 and /f1.
    for (int i = 1; i <= 12; ++i) app.add_recent_file("/f" + std::to_string(i), 0);
    EXPECT_EQ(12u, app.recent_files().size());
    EXPECT_EQ("/f12;/f11;/f10;/f9;/f8;/f7;/f6;/f5;/f4;/f3;", setting("LastFile"));
    // Position 12 equals the size of the list, so the path is appended.
    app.add_recent_file("/end", 12);
    EXPECT_EQ("/end", app.recent_files().back());
}

TEST_F(AppFrame, LoadKeepsEmptyInnerEntries) {
    // The blanks around the text and the separator at its end make no entries, but the empty place
    // between two separators does: three entries result.
    HVParam::instance()->set_system_value("LastFile", " /a;;/b; ");
    HVParam::instance()->set_system_value("NumLastFiles", "2");
    app.load_recent_files();
    EXPECT_EQ(std::vector<std::string>({"/a", "", "/b"}), app.recent_files());
    // No session was stored here, so its list is empty although NumLastFiles is set; that setting
    // gives the number of windows.
    EXPECT_TRUE(app.session_files().empty());
    EXPECT_EQ(2, app.recent_windows());
    EXPECT_EQ("/a", app.last_file());
}

TEST_F(AppFrame, SessionIsStoredFromTheRecentFiles) {
    app.add_recent_file("/two", -1);
    app.add_recent_file("/one", -1);
    app.save_session(3, true);
    EXPECT_EQ("/one;/two;", setting("LastSession"));
    EXPECT_EQ("3", setting("NumLastFiles"));
    EXPECT_EQ("/one", app.last_file());
    app.save_session(0, false);
    EXPECT_EQ("/one;/two;", setting("LastSession"));
    EXPECT_EQ("0", setting("NumLastFiles"));
    app.clear_last_session();
    EXPECT_EQ("", setting("LastSession"));
    // The files of the cleared session are no longer offered either.
    EXPECT_TRUE(app.session_files().empty());
}

std::string localhost() { return "localhost"; }

TEST_F(AppFrame, HostLabelIsMadeOnceAndKept) {
    // The source of the host name is shared by the whole process, so the former one is kept and
    // put back at the end.
    const HVApplication::HostNameSource former = HVApplication::set_host_name_source(localhost);
    HVFixedClock clock(HVDate::from_fields(2024, 2, 5, 1, 0, 5, 0, 0));
    // The number is the clock's time of day in seconds: 01:00:05 is 3600 + 5 = 3605.
    EXPECT_EQ("host3605", app.host_name());
    EXPECT_EQ("host3605", setting("Hostname"));
    // A label made anew now would end in 3705; the unchanged one shows that the first is reused.
    clock.advance_seconds(100);
    EXPECT_EQ("host3605", app.host_name());
    HVApplication::set_host_name_source(former);
}

// Time stands still unless a test advances the clock, so the moment a delay ends can be checked
// exactly, without waiting.
class AppStatus : public ::testing::Test {
protected:
    AppStatus() : clock(HVDate::from_fields(2024, 2, 5, 12, 0, 0, 0, 0)) {}

    HVApplication app;
    HVFixedClock clock;
};

TEST_F(AppStatus, DelayedMessageIsDueAfterItsDelay) {
    // The delay is in microseconds: 1000000 is one second. After advancing by exactly that, the
    // message is due, so the limit itself counts.
    app.set_status("Saving...", 0.0, true, 1000000);
    EXPECT_EQ("", app.foreground_status_text());
    clock.advance_seconds(1);
    EXPECT_EQ("Saving...", app.foreground_status_text());
}

TEST_F(AppStatus, MessageWithoutDelayIsDueAtOnce) {
    app.set_status("Now", 0.0, true, 0);
    EXPECT_EQ("Now", app.foreground_status_text());
}

TEST_F(AppStatus, SettingTheSameTextAgainKeepsOneEntryWithTheLaterMoment) {
    app.set_status("Saving...", 0.0, true, 0);
    // The first call alone would make the text due at once. The second puts the moment one second
    // ahead, so nothing is due now, and the dump must show no second foreground entry.
    app.set_status("Saving...", 0.0, true, 1000000);
    EXPECT_EQ("", app.foreground_status_text());
    std::ostringstream out;
    app.dump(out, 0);
    EXPECT_EQ(std::string::npos, out.str().find("foreground[1]"));
}

TEST_F(AppStatus, AnEarlierMessageMakesTheNewestDue) {
    app.set_status("Outer", 0.0, true, 0);
    clock.advance_seconds(2);
    // Inner's own delay has not run yet, but Outer has been due for two seconds. Once an earlier
    // message is due, the newest one is shown without waiting for its own moment.
    app.set_status("Inner", 0.0, true, 1000000);
    EXPECT_EQ("Inner", app.foreground_status_text());
}

TEST_F(AppStatus, BackgroundMessagesAreNeverShown) {
    // The delay is 0, so it is the false, marking a background message, that keeps the text from
    // being shown.
    app.set_status("Sync", 0.0, false, 0);
    EXPECT_EQ("", app.foreground_status_text());
}

// A setter sets its text when made and removes it when destroyed. Both use the same text here, so
// the end of the inner one already clears what the outer one set, and the outer one's end must
// cope with finding nothing left.
TEST_F(AppStatus, SettersRemoveEveryEntryOfTheirText) {
    {
        HVAppStatusSetter outer("Export", true, 0);
        {
            HVAppStatusSetter inner("Export", true, 0);
            EXPECT_EQ("Export", app.foreground_status_text());
        }
        EXPECT_EQ("", app.foreground_status_text());
    }
    EXPECT_EQ("", app.foreground_status_text());
}

TEST(AppStatusEntry, DumpShowsTextAndPercentage) {
    HVAppStatusEntry entry("Saving...", 0.5, 0);
    std::ostringstream out;
    entry.dump(out, 0);
    EXPECT_EQ("HVAppStatusEntry\n status:     Saving...\n percentage: 0.5\n", out.str());
}

// The start is the program's: the run sequence reaches it only after errors
// and parameters are set up.
class RecordingApp : public DefaultModeApp {
public:
    RecordingApp(int argc, char** argv, int startStatus)
        : DefaultModeApp(argc, argv, "RunTest", "", "", "1.0", "", "", "", "Harvolt", "", "", "", "", "", "", ""),
          m_startStatus(startStatus) {}
    // Counting the calls lets a test tell a start that was reached once from a run that ended
    // earlier with the same status.
    int start() override {
        ++starts;
        return m_startStatus;
    }
    int starts = 0;

private:
    int m_startStatus;
};

TEST(AppRun, RunsEveryStepAndStarts) {
    char arg0[] = "runtest";
    char* argv[] = {arg0};
    RecordingApp app(1, argv, HVErrC_ok);
    EXPECT_EQ(HVErrC_ok, app.run());
    EXPECT_EQ(1, app.starts);
}

TEST(AppRun, FailingStartEndsTheRun) {
    char arg0[] = "runtest";
    char* argv[] = {arg0};
    // A status combines a code and a severity, so a detail is used to compose one. The run must
    // hand back exactly this value.
    HVErrDetails failure;
    failure.set_code(HVErrC_InvalidState);
    failure.set_severity(2);
    RecordingApp app(1, argv, failure.status());
    EXPECT_EQ(failure.status(), app.run());
    EXPECT_EQ(1, app.starts);
}

// The error handlers write this program's log; they go when the program ends.
class WarningApp : public RecordingApp {
public:
    using RecordingApp::RecordingApp;
    // The status of the report becomes the result of start, so the run ends with an error status
    // after the report has gone through the handlers.
    int start() override { return report_warning(HVErrC_FileWrite, HV_LOCATION, "Disk full"); }
};

TEST(AppRun, ErrorLogServesTheRunOnly) {
    char arg0[] = "runtest";
    char* argv[] = {arg0};
    // Lives outside the block because the log is read after the application is gone.
    std::string logPath;
    {
        WarningApp app(1, argv, HVErrC_ok);
        logPath = app.error_log_path();
        // An old log could already hold the text looked for below, so it goes before the run.
        QFile::remove(QString::fromStdString(logPath));
        EXPECT_TRUE(is_error(app.run()));
        HVError::instance()->clear_details();
    }
    const std::string written = hvtest::read_file(logPath);
    EXPECT_NE(std::string::npos, written.find("Aspect 0: Disk full"));
    // Reported after the application's end: if a log handler were still installed, the file would
    // grow and the last comparison would fail.
    report_warning(HVErrC_FileWrite, HV_LOCATION, "After the end");
    HVError::instance()->clear_details();
    // Gives severity 1 the error stream again for the tests that follow in this process.
    HVError::instance()->set_stream(&std::cerr, 1);
    EXPECT_EQ(written, hvtest::read_file(logPath));
}

}  // namespace
