// The refresh protocol of main windows: coalesced requests, the three levels
// and the database window's answer to whether its data changed.
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"

#include "LibDatabase/tests/databasetestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using hvguitest::CountingWindow;

namespace {

// Records the order of requests and refreshes.
class OrderedWindow : public CountingWindow {
public:
    // Notes the call and then passes it on, so the counters of the base class still work and the
    // tests can wait on them.
    int update_display() override {
        events.push_back("display");
        return CountingWindow::update_display();
    }
    // Recorded before the base class acts on it, so a request stands ahead of the refresh it leads
    // to.
    void request_update() override {
        events.push_back("request");
        CountingWindow::request_update();
    }
    std::vector<std::string> events;
};

// Each request puts the refresh off again. They come every 50 ms, so a refresh that did not wait
// for the last one would stand between two requests in the list, and one refresh per request would
// add more entries at the end.
TEST(Refresh, TenRequestsFiftyMillisecondsApartGiveOneRefreshAfterTheLast) {
    OrderedWindow window;
    QTimer ticker;
    ticker.setInterval(50);
    int requests = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        window.request_update();
        if (++requests == 10) ticker.stop();
    });
    ticker.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.display > 0; }, hvtest::kEventWaitMs));
    // A second window asked now refreshes one delay later: a repeat of the
    // first window's refresh would have come before it.
    OrderedWindow later;
    later.request_update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return later.display > 0; }, hvtest::kEventWaitMs));
    // Comparing the whole list checks the count and the order at once: ten requests, then a single
    // refresh.
    std::vector<std::string> expected(10, "request");
    expected.push_back("display");
    EXPECT_EQ(window.events, expected);
    EXPECT_EQ(requests, 10);
}

// The display and other levels first ask whether the data changed and, if so, run the data level
// in their place. Forcing makes no difference, as the second call shows: data rises to 2 while
// other stays at 0.
TEST(Refresh, ChangedDataAreReloadedInsteadOfRedrawn) {
    CountingWindow window;
    window.dataChanged = true;
    EXPECT_EQ(window.update_display_all(false), HVErrC_ok);
    EXPECT_EQ(window.data, 1);
    EXPECT_EQ(window.display, 0);
    window.dataChanged = true;
    EXPECT_EQ(window.update_other_all(true), HVErrC_ok);
    EXPECT_EQ(window.data, 2);
    EXPECT_EQ(window.other, 0);
}

// The sum is 0 only if none of the three levels ran. Forced, each one runs its own step once and
// does not set off the others.
TEST(Refresh, UnchangedDataRunALevelOnlyWhenForced) {
    CountingWindow window;
    EXPECT_EQ(window.update_display_all(false), HVErrC_ok);
    EXPECT_EQ(window.update_other_all(false), HVErrC_ok);
    EXPECT_EQ(window.update_data_all(false), HVErrC_ok);
    EXPECT_EQ(window.display + window.other + window.data, 0);
    window.update_display_all(true);
    window.update_other_all(true);
    window.update_data_all(true);
    EXPECT_EQ(window.display, 1);
    EXPECT_EQ(window.other, 1);
    EXPECT_EQ(window.data, 1);
}

// A direct call hands the failure to its caller, with a place in the main window's source added to
// the trace. A timed refresh has no caller, so its failure is shown in a dialog.
TEST(Refresh, AFailingLevelIsReturnedTracedAndATimedOneShown) {
    hvguitest::RecordedDialogs dialogs;
    hvtest::QuietErrors quiet;
    CountingWindow window;
    window.displayStatus = report_warning(HVErrC_Assert, HV_LOCATION, "Cannot draw");
    const int status = window.update_display_all(true);
    EXPECT_TRUE(is_error(status));
    EXPECT_NE(HVError::instance()->current_detail()->location().find("hvmainwindowqt.cpp"), std::string::npos);
    HVError::instance()->clear_details();
    // The window holds only the status. The message lives in the shared error object, which was
    // just cleared, so it is reported again for the timed refresh to have something to show.
    report_warning(HVErrC_Assert, HV_LOCATION, "Cannot draw");
    window.request_update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown().empty(); }, hvtest::kEventWaitMs));
    EXPECT_EQ(dialogs.shown()[0].message(0), "Cannot draw");
}

// The geometry is stored after the window is built, so it can only take effect if show_window()
// reads it. The count of 1 shows that opening redraws once and not again for the restored size.
TEST(ShowWindow, RestoresTheGeometryRedrawsThenShows) {
    hvguitest::WindowSettings settings("show");
    CountingWindow window;
    settings.set("countingWindow.x", "100");
    settings.set("countingWindow.y", "50");
    settings.set("countingWindow.width", "600");
    settings.set("countingWindow.height", "400");
    EXPECT_EQ(window.show_window(), HVErrC_ok);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.display, 1);
    EXPECT_EQ(window.size(), QSize(600, 400));
}

// The redraw comes before the show, so its error is returned while nothing is on the screen yet.
TEST(ShowWindow, AFailingRedrawLeavesTheWindowHidden) {
    hvtest::QuietErrors quiet;
    CountingWindow window;
    window.displayStatus = report_warning(HVErrC_Assert, HV_LOCATION, "Cannot draw");
    EXPECT_TRUE(is_error(window.show_window()));
    EXPECT_FALSE(window.isVisible());
}

// Asking has an effect: needs_update() answers true once for a change and false from then on until
// the next one. A second caller would therefore miss the change.
TEST(DatabaseWindow, NeedsAnUpdateOncePerChangeOfItsDatabase) {
    hvguitest::TestAppQt app;
    HV_LOADED_DATABASE(database);
    hvguitest::UrlWindow window(database.get());
    // The answer is ignored because this call only settles the starting state, so that the next
    // one can be expected to be false.
    window.needs_update();
    EXPECT_FALSE(window.needs_update());
    // The test stops if the node could not be added, since the database would then be unchanged
    // and the next check would fail for the wrong reason.
    ASSERT_GE(hvtest::add_node(*database, nullptr), 0);
    EXPECT_TRUE(window.needs_update());
    EXPECT_FALSE(window.needs_update());
}

// Compares the whole text, so the order, the line ends and the deeper indent of the base class all
// count. A database built from a name alone has the number -1.
TEST(DatabaseWindow, DumpsItsNumberThenItsBase) {
    hvguitest::TestAppQt app;
    HVDatabase database("HarvoltTest");
    hvguitest::UrlWindow window(&database);
    std::ostringstream out;
    window.dump(out, 0);
    EXPECT_EQ(out.str(), "HVDBManagerQt\n id: -1\n Base Class\n    HVMainWindowQt\n");
}

}  // namespace
