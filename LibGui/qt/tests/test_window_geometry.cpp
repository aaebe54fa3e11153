// Window geometry kept in the user settings: restored inside the screen,
// written only where it changed, and the chosen tab of a tab widget.
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"

#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <QMainWindow>
#include <QTabWidget>
#include <gtest/gtest.h>

using hvguitest::CountingWindow;
using hvguitest::WindowSettings;

namespace {

// The order is shared: stored() joins the values in this order, and store() matches its values to
// the keys by position. A change here changes the texts the tests expect.
const char* const kKeys[] = {".x", ".y", ".width", ".height", ".max"};

// "x y width height max" as stored for the window.
std::string stored(const WindowSettings& settings, const QWidget& window) {
    std::string text;
    for (const char* key : kKeys) text += (text.empty() ? "" : " ") + settings.value(window.objectName().toStdString() + key);
    return text;
}

// A shorter list leaves the remaining keys unset, so {} stores nothing and four values leave
// ".max" absent. There must not be more values than keys, as the index is used without a check.
void store(WindowSettings& settings, const QWidget& window, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) settings.set(window.objectName().toStdString() + kKeys[i], values[i]);
}

std::string geometry_of(const QWidget& window) {
    const QRect g = window.geometry();
    return std::to_string(g.x()) + "," + std::to_string(g.y()) + " " + std::to_string(g.width()) + "x" +
           std::to_string(g.height());
}

struct RestoreCase {
    const char* what;
    std::vector<std::string> values;
    const char* geometry;
};

// A window past an edge goes to 0 on that axis and is not just pushed back as far as needed: 300 +
// 1800 = 2100 lies beyond a width of 1920, and x becomes 0, not 120. A size too large is cut, as
// 2500 is to 1920. If one of the two sizes is missing, the saved position is ignored as well,
// while a position that is no number counts as 0.
TEST(RestoreGeometry, SavedPlacesAreKeptInsideTheScreen) {
    WindowSettings settings("restore");
    const RestoreCase cases[] = {
        {"no saved keys", {}, "40,30 400x300"},
        {"inside the screen", {"100", "50", "800", "600"}, "100,50 800x600"},
        {"past both edges", {"300", "100", "1800", "1000"}, "0,0 1800x1000"},
        {"wider than the screen", {"10", "10", "2500", "500"}, "0,10 1920x500"},
        {"negative position", {"-5", "-1", "500", "400"}, "0,0 500x400"},
        {"width without height", {"10", "10", "500", ""}, "40,30 400x300"},
        {"not a number", {"abc", "20", "500", "400"}, "0,20 500x400"},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        QMainWindow window;
        // The settings are shared by all the cases, so each window gets a name of its own from its
        // index, "restore0" for the first. Otherwise keys stored by one case would be read by the
        // next.
        window.setObjectName(QString("restore") + QString::number(&c - cases));
        // The geometry to expect wherever nothing usable is stored.
        window.setGeometry(40, 30, 400, 300);
        store(settings, window, c.values);
        EXPECT_EQ(HVWindowQt::restore_geometry(&window), HVErrC_ok);
        EXPECT_EQ(geometry_of(window), c.geometry);
    }
}

// The saved place is complete and would fit, yet the window keeps its 40,30 400x300: a stored
// ".max" of "1" sets the maximised state and leaves the normal geometry alone.
TEST(RestoreGeometry, AMaximisedWindowOpensMaximisedWithoutItsSavedPlace) {
    WindowSettings settings("restoremax");
    QMainWindow window;
    window.setObjectName("maxWindow");
    window.setGeometry(40, 30, 400, 300);
    store(settings, window, {"100", "50", "800", "600", "1"});
    HVWindowQt::restore_geometry(&window);
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(geometry_of(window), "40,30 400x300");
}

// Counts renames to tell whether the settings file was written. Saving an unchanged geometry must
// cause none, and a move that changes only x must cause exactly one.
TEST(SaveGeometry, WritesWhatChangedOnly) {
    WindowSettings settings("save");
    QMainWindow window;
    window.setObjectName("saveWindow");
    window.setGeometry(100, 50, 800, 600);
    EXPECT_EQ(HVWindowQt::save_geometry(&window), HVErrC_ok);
    // An absent ".max" reads as not maximised, which is no change.
    EXPECT_EQ(stored(settings, window), "100 50 800 600 <absent>");
    // Set up after the first save, so the rename of that save is not counted.
    HVTestIosSeam seam;
    EXPECT_EQ(HVWindowQt::save_geometry(&window), HVErrC_ok);
    EXPECT_EQ(seam.count(HVIosSeam::Rename), 0) << seam.sequence();
    window.move(260, 50);
    EXPECT_EQ(HVWindowQt::save_geometry(&window), HVErrC_ok);
    EXPECT_EQ(seam.count(HVIosSeam::Rename), 1) << seam.sequence();
    EXPECT_EQ(stored(settings, window), "260 50 800 600 <absent>");
}

// A minimised window leaves all five keys absent. The maximised one stores its state and a width,
// whose value is left open here since only its presence is checked.
TEST(SaveGeometry, ClosingAMinimisedWindowWritesNothingAndAMaximisedOneItsState) {
    WindowSettings settings("close");
    CountingWindow window;
    window.setGeometry(100, 50, 800, 600);
    window.show();
    window.setWindowState(Qt::WindowMinimized);
    window.close();
    EXPECT_EQ(stored(settings, window), "<absent> <absent> <absent> <absent> <absent>");
    window.show();
    window.setWindowState(Qt::WindowMaximized);
    window.close();
    EXPECT_EQ(settings.value("countingWindow.max"), "1");
    EXPECT_NE(settings.value("countingWindow.width"), "<absent>");
}

// No settings are set up here, so there is no user file to write to. A direct call returns the
// error to its caller, while closing has no caller to give it to and shows it. The close must
// succeed regardless, or the window could not be left.
TEST(SaveGeometry, WithoutAUserFileTheFailureIsReturnedAndShownOnCloseWhichStillHappens) {
    hvguitest::RecordedDialogs dialogs;
    hvtest::QuietErrors quiet;
    CountingWindow window;
    window.setGeometry(100, 50, 800, 600);
    const int status = HVWindowQt::save_geometry(&window);
    EXPECT_TRUE(is_error(status));
    EXPECT_EQ(HVError::instance()->current_detail()->message(0), "No user config file set.");
    // Clears the error of the direct call, so it cannot be mistaken for those raised by closing.
    HVError::instance()->clear_details();
    window.show();
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    // The close and the hide that comes with it each try.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].message(0), "No user config file set.");
}

// The value stored is the object name of the chosen page, not its index 1 or its title "Lists".
// The key joins the names of the window and the tab widget, so all three need an object name.
TEST(SelectedTab, IsStoredUnderTheWindowAndTabWidgetNames) {
    WindowSettings settings("tabs");
    QMainWindow window;
    window.setObjectName("prayerMain");
    auto* tabs = new QTabWidget(&window);
    tabs->setObjectName("mainTabs");
    auto* first = new QWidget;
    first->setObjectName("todayPage");
    auto* second = new QWidget;
    second->setObjectName("listsPage");
    tabs->addTab(first, "Today");
    tabs->addTab(second, "Lists");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(HVWindowQt::save_selected_tab(tabs), HVErrC_ok);
    EXPECT_EQ(settings.value("prayerMain.mainTabs.selectedTab"), "listsPage");
}

}  // namespace
