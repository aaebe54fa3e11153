// The application object: its registry of main windows, the singleton test,
// file-open requests from the desktop and the hooks it installs.
#include "LibGui/qt/tests/guiapptestsupport.h"

#include "LibComms/email/hvurlopener.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QFileOpenEvent>
#include <QMainWindow>
#include <gtest/gtest.h>

using hvguitest::TestAppQt;
using hvguitest::UrlWindow;

namespace {

// Exercises the application object from outside: windows enter its registry when built and leave
// it when destroyed, and file-open events sent to the Qt application reach the program's open
// step. TestAppQt records opened files and lets a test replace the outcome through openStatus or
// onOpen, while RecordedDialogs collects what the user would see. The registry, the singleton and
// the URL opener are shared state, so the tests put back or delete what they change.
TEST(WindowRegistry, WindowsRegisterWhileTheyLiveAndAreFoundByDatabase) {
    TestAppQt app;
    std::unique_ptr<HVDatabase> first = hvguitest::loaded_database();
    HVDatabase second("HarvoltTest");
    auto* a = new UrlWindow(first.get());
    UrlWindow b(&second);
    EXPECT_EQ(app.window_count(), 2);
    EXPECT_EQ(app.window(0), a);
    EXPECT_EQ(app.window(1), &b);
    EXPECT_EQ(app.window(-1), nullptr);
    EXPECT_EQ(app.window(app.window_count()), nullptr);
    EXPECT_EQ(app.find_window(&second), &b);
    delete a;
    EXPECT_EQ(app.window_count(), 1);
    EXPECT_EQ(app.find_window(first.get()), nullptr);
    // This pointer is no window, so it may be compared but not followed. Removing an unknown entry
    // reports ok and leaves the count at 1.
    EXPECT_EQ(app.unregister_window(reinterpret_cast<HVDBManagerQt*>(&app)), HVErrC_ok);
    EXPECT_EQ(app.window_count(), 1);
}

TEST(WindowRegistry, ANullWindowIsRefused) {
    TestAppQt app;
    hvtest::QuietErrors quiet;
    EXPECT_EQ(hvtest::thrown_message([&] { app.register_window(nullptr); }), "Assertion Failed: nentry != nullptr");
    EXPECT_EQ(app.window_count(), 0);
}

TEST(Singleton, WithoutTheQtApplicationObjectItIsMissing) {
    hvtest::QuietErrors quiet;
    HVErrDetails thrown = hvtest::thrown_detail([] { HVApplicationQt::instance(); });
    EXPECT_EQ(thrown.message(0), "Missing HVApplicationQt");
    // A status is severity times 100000 plus a code, so the remainder compares the codes alone,
    // whatever the severity.
    EXPECT_EQ(thrown.status() % 100000, HVErrC_NullSingleton % 100000);
    EXPECT_FALSE(HVApplicationQt::exists());
    // The plain application object made by the question goes again.
    delete HVApplication::instance();
    TestAppQt app;
    EXPECT_TRUE(HVApplicationQt::exists());
    EXPECT_EQ(HVApplicationQt::instance(), &app);
}

TEST(FileOpen, AFileIsHandedToTheProgramAndAFailureShown) {
    TestAppQt app;
    hvguitest::RecordedDialogs dialogs;
    hvtest::QuietErrors quiet;
    QFileOpenEvent event(QString("/home/me/prayers.hvprayer"));
    EXPECT_TRUE(QCoreApplication::sendEvent(QCoreApplication::instance(), &event));
    ASSERT_EQ(app.opened.size(), 1u);
    EXPECT_EQ(app.opened[0], "/home/me/prayers.hvprayer");
    EXPECT_TRUE(dialogs.shown().empty());
    // Here the open step fails by its returned status; the next test covers failure by a thrown
    // detail. The one dialog belongs to this second sending, as the first showed none.
    app.openStatus = report_warning(HVErrC_FileNotExist, HV_LOCATION, "No such file");
    EXPECT_TRUE(QCoreApplication::sendEvent(QCoreApplication::instance(), &event));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message(0), "No such file");
}

TEST(FileOpen, ADetailThrownWhileOpeningIsShownAndTheEventConsumed) {
    TestAppQt app;
    hvguitest::RecordedDialogs dialogs;
    hvtest::QuietErrors quiet;
    app.onOpen = [] { report_error(HVErrC_FileNotExist, HV_LOCATION, "The file vanished"); };
    QFileOpenEvent event(QString("/home/me/gone.hvprayer"));
    EXPECT_TRUE(QCoreApplication::sendEvent(QCoreApplication::instance(), &event));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message(0), "The file vanished");
    // The error is raised in this test, whose own file name does not contain this text, so the
    // location shown must also name the place in the application that handled it.
    EXPECT_NE(dialogs.shown()[0].location().find("hvqtapp.cpp"), std::string::npos);
}

TEST(FileOpen, AnEmptyRequestOrOneBeforeTheApplicationObjectIsConsumedWithoutEffect) {
    QFileOpenEvent early(QString("/tmp/early.hvprayer"));
    // With no TestAppQt alive the event must still count as handled, and the object built
    // afterwards must not find the request waiting.
    EXPECT_TRUE(QCoreApplication::sendEvent(QCoreApplication::instance(), &early));
    TestAppQt app;
    // The braces matter: with round brackets this line would declare a function instead of
    // building an event.
    QFileOpenEvent empty{QString()};
    EXPECT_TRUE(QCoreApplication::sendEvent(QCoreApplication::instance(), &empty));
    EXPECT_TRUE(app.opened.empty());
    EXPECT_EQ(app.pending_url(), "");
}

TEST(Hooks, TheActiveWindowsNameReachesTheErrorLayer) {
    QMainWindow window;
    window.setObjectName("prayerMain");
    window.show();
    QApplication::setActiveWindow(&window);
    // The error layer gets the object name of the active window, not its title.
    EXPECT_EQ(active_window_name(), "prayerMain");
}

TEST(Hooks, TheDesktopOpenerIsInstalledAndATestDoubleTakesItsPlace) {
    struct Recorder : HVUrlOpener {
        bool open_url(const QUrl& url) override {
            urls.push_back(url.toString().toStdString());
            return true;
        }
        std::vector<std::string> urls;
    } recorder;
    // install() hands back the opener it replaces. Keep that pointer, as it is needed to restore
    // the desktop opener.
    HVUrlOpener* desktop = HVUrlOpener::install(&recorder);
    EXPECT_NE(desktop, nullptr);
    EXPECT_TRUE(HVUrlOpener::open(QUrl("https://harvolt.example/help")));
    // The recorder is a local object, so it has to be taken out before the test returns, or the
    // installed pointer would dangle.
    HVUrlOpener::install(desktop);
    EXPECT_EQ(recorder.urls, std::vector<std::string>{"https://harvolt.example/help"});
}

}  // namespace
