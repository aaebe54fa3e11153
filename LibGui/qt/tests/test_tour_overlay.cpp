// The quick tour: its heading, the walk through the tool tips, the manual
// button, undo and redo over the right database, and the ways it closes.
#include "LibGui/qt/tests/test_tour_overlay.h"

#include "LibDatabase/tests/sessiontestsupport.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/help/hvpageintroqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>

using hvguitest::RecordedHelp;
using hvguitest::TestAppQt;
using hvguitest::TourDBWindow;
using hvguitest::TourWindow;

namespace {

// Opens the HVPageIntroQt overlay over small windows, presses its buttons, and checks what it
// shows, which database it undoes and when it goes away. Each test builds a window, gets the tour
// through open_tour, acts on it with press or QTest events, and asks closed() whether it has been
// deleted. Tests that close a tour hold it in a QPointer, since closing destroys the object. The
// undo database is static state shared between tests, so the Tour fixture clears it on both sides
// of a test; TourTips adds a tree of tool tips and TourUndo a database with one edit.
HVPageIntroQt* open_tour(QWidget* target, const std::string& slot = std::string()) {
    EXPECT_EQ(HVPageIntroQt::open(target, slot), HVErrC_ok);
    // The tour is looked up below the target's window and findChild returns a single match. A
    // closed tour that still waits for its deferred delete could be found instead, so tests that
    // reopen over the same window call closed() first.
    auto* tour = target->window()->findChild<HVPageIntroQt*>();
    EXPECT_NE(tour, nullptr);
    return tour;
}

// Gives null for an unknown name, which the layout test relies on; press() would pass that null
// straight to QTest.
QPushButton* button(HVPageIntroQt* tour, const char* name) { return tour->findChild<QPushButton*>(name); }

QString label(HVPageIntroQt* tour) { return tour->findChild<QLabel*>("tourLabel")->text(); }

// Sends the press without a release. QPushButton emits clicked() on release, so the tour has to
// act on the press itself for these tests to pass.
void press(HVPageIntroQt* tour, const char* name) { QTest::mousePress(button(tour, name), Qt::LeftButton); }

// A closed tour is deleted once the event loop runs its deferred deletes.
bool closed(const QPointer<HVPageIntroQt>& tour) {
    // Closing a WA_DeleteOnClose widget posts a DeferredDelete event, which waits for the event
    // loop. No loop runs here, so the events are delivered by hand, for all receivers, and the
    // QPointer then turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return tour.isNull();
}

class Tour : public ::testing::Test {
protected:
    // The app member is built before this body runs and before the members of derived fixtures, so
    // their widgets find a QApplication in place. It is also destroyed after those widgets.
    Tour() { HVPageIntroQt::set_undo_database(nullptr); }
    ~Tour() override { HVPageIntroQt::set_undo_database(nullptr); }
    TestAppQt app;
};

TEST_F(Tour, CoversTheWholeWindowWithTheNamedLayout) {
    TourWindow window;
    window.show();
    auto* tour = open_tour(&window);
    EXPECT_EQ(tour->parentWidget(), &window);
    EXPECT_EQ(tour->geometry(), QRect(QPoint(0, 0), window.rect().size()));
    EXPECT_TRUE(tour->isVisible());
    EXPECT_EQ(tour->objectName(), "HVPageIntroQt");
    EXPECT_TRUE(tour->testAttribute(Qt::WA_DeleteOnClose));
    for (const char* name : {"undoButton", "redoButton", "nextButton", "manualButton", "closeButton"})
        EXPECT_NE(button(tour, name), nullptr) << name;
    EXPECT_EQ(button(tour, "nextButton")->text(), "Next Tip");
    EXPECT_EQ(button(tour, "manualButton")->text(), "User Manual");
    EXPECT_EQ(button(tour, "closeButton")->text(), "Done");
    EXPECT_EQ(tour->findChild<QFrame*>("frame")->styleSheet(), "QFrame\n{\n  background: rgba(255,255,255,120)\n}");
    std::ostringstream dump;
    tour->dump(dump, 0);
    EXPECT_EQ(dump.str(), "HVPageIntroQt\n");
}

// One row of the label's fallback order: the description, then the target's title, then the
// window's title, then a fixed sentence. With an empty description and the titles "Prayer list"
// and "Harvolt Prayer", the target's title wins.
struct LabelCase {
    const char* description;
    const char* targetTitle;
    const char* windowTitle;
    const char* expected;
};

TEST_F(Tour, LabelIsTheDescriptionElseATourOfTheTitle) {
    const LabelCase cases[] = {
        {"Your prayers, newest first.", "Prayer list", "Harvolt Prayer", "Your prayers, newest first."},
        {"", "Prayer list", "Harvolt Prayer", "A quick tour of Prayer list"},
        {"", "", "Harvolt Prayer", "A quick tour of Harvolt Prayer"},
        {"", "", "", "A quick tour."},
    };
    for (const LabelCase& c : cases) {
        // A new window per case keeps open_tour from finding the tour of the case before.
        TourWindow window;
        window.setWindowTitle(c.windowTitle);
        window.set_help("", c.description);
        auto* target = new QWidget(&window);
        target->setWindowTitle(c.targetTitle);
        window.setCentralWidget(target);
        window.show();
        EXPECT_EQ(label(open_tour(target)), c.expected) << c.expected;
    }
}

// window (tip) > a (tip), b (hidden, tip), c (no tip), d > e (tip), f (tip)
class TourTips : public Tour {
protected:
    TourTips() {
        target->setToolTip("The prayer list.");
        auto child = [](QWidget* parent, const char* tip) {
            auto* made = new QWidget(parent);
            made->setToolTip(tip);
            return made;
        };
        a = child(target, "Add a prayer.");
        b = child(target, "Hidden tip.");
        // This child has no tip and must not become a step. It is not stored, as the expected walk
        // leaves it out.
        child(target, "");
        // d has no tip of its own but its child has one, so a walk that skipped the whole branch
        // of a widget without a tip would miss e.
        QWidget* d = child(target, "");
        e = child(d, "Edit the prayer.");
        f = child(target, "Close the list.");
        // target starts without a parent; from here the window owns it and deletes it along with
        // its children.
        window.setCentralWidget(target);
        window.show();
        // b keeps its tip while hidden, so a walk that looked at tips alone would wrongly stop
        // here.
        b->hide();
    }
    TourWindow window;
    QWidget* target = new QWidget;
    QWidget* a;
    QWidget* b;
    QWidget* e;
    QWidget* f;
};

TEST_F(TourTips, NextTipWalksTheTreeInOrderAndClosesAfterTheLast) {
    QPointer<HVPageIntroQt> tour = open_tour(target);
    // Parents come before their children, and siblings in the order they were made. Four steps are
    // left: b is hidden, and c and d have no tips.
    const std::vector<std::pair<QWidget*, QString>> expected = {
        {target, "The prayer list."}, {a, "Add a prayer."}, {e, "Edit the prayer."}, {f, "Close the list."}};
    for (const auto& step : expected) {
        press(tour, "nextButton");
        EXPECT_EQ(QToolTip::text(), step.second);
        // Has to be an ASSERT, because the next line reads through the pointer. It also shows that
        // the tour outlives the step to the last tip; the fifth press is the one that closes it.
        ASSERT_FALSE(closed(tour));
        EXPECT_EQ(tour->current_widget(), step.first);
    }
    press(tour, "nextButton");
    EXPECT_TRUE(closed(tour));
    // A tour keeps nothing: the next one starts again.
    QPointer<HVPageIntroQt> again = open_tour(target);
    press(again, "nextButton");
    EXPECT_EQ(again->current_widget(), target);
}

TEST_F(Tour, APageWithoutTipsClosesOnTheFirstNextTip) {
    TourWindow window;
    auto* target = new QWidget(&window);
    // Gives the walk a child to look at, so the tour closes after a search that found no tip
    // rather than for want of widgets.
    new QWidget(target);
    window.setCentralWidget(target);
    window.show();
    QPointer<HVPageIntroQt> tour = open_tour(target);
    press(tour, "nextButton");
    EXPECT_TRUE(closed(tour));
}

TEST_F(Tour, APageThatGoesWhileItsTourIsOpenEndsTheTour) {
    TourWindow window;
    auto* target = new QWidget(&window);
    target->setToolTip("A page.");
    window.setCentralWidget(target);
    window.show();
    QPointer<HVPageIntroQt> tour = open_tour(target);
    // The tour is a child of the window, not of the target, so it survives this delete. The press
    // that follows must cope with a target that no longer exists.
    delete target;
    press(tour, "nextButton");
    EXPECT_TRUE(closed(tour));
}

TEST_F(Tour, ManualButtonOpensTheWindowsPageOverTheWindow) {
    // Declared before the windows, so the former viewer is put back after they are destroyed.
    RecordedHelp help;
    TourWindow plain;
    // The window must be shown first: isVisible() is false for any child of a hidden window, and
    // the check on the button would then prove nothing.
    plain.show();
    EXPECT_FALSE(button(open_tour(&plain), "manualButton")->isVisible());

    TourWindow window;
    window.set_help("prayer_main.html", "");
    window.show();
    QPointer<HVPageIntroQt> tour = open_tour(&window);
    EXPECT_TRUE(button(tour, "manualButton")->isVisible());
    press(tour, "manualButton");
    EXPECT_TRUE(closed(tour));
    ASSERT_EQ(RecordedHelp::pages().size(), 1u);
    EXPECT_EQ(RecordedHelp::pages()[0].path, HVHelp::instance()->page_path("prayer_main.html"));
    // The viewer gets the window as its parent and not the tour, which is deleted by the time of
    // this check.
    EXPECT_EQ(RecordedHelp::pages()[0].parent, &window);
}

TEST_F(Tour, TheDialogsHelpTextsComeFirst) {
    TourWindow window;
    window.set_help("prayer_main.html", "The main window.");
    window.show();
    auto* dialog = new HVDialogQt(&window);
    dialog->set_help("prayer_edit.html", "Edit one prayer.");
    dialog->show();
    auto* tour = open_tour(dialog);
    EXPECT_EQ(label(tour), "Edit one prayer.");
    EXPECT_EQ(tour->help_page(), "prayer_edit.html");
    // The tour was found below the dialog, so it is destroyed with it.
    delete dialog;
}

TEST_F(Tour, DoneEscapeAndAClickBesideTheButtonsClose) {
    TourWindow window;
    auto* target = new QWidget(&window);
    (new QWidget(target))->setToolTip("A tip.");
    window.setCentralWidget(target);
    window.show();
    QApplication::setActiveWindow(&window);

    QPointer<HVPageIntroQt> tour = open_tour(target);
    press(tour, "closeButton");
    EXPECT_TRUE(closed(tour));

    tour = open_tour(target);
    // The key goes to the window and not to the tour, so the tour must close without being the
    // direct target of the event.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(closed(tour));

    // A press on a button it keeps open is no close; one on the veil or the label is.
    tour = open_tour(target);
    // The event goes to the tour widget itself, with a position taken from the button's geometry.
    // The button receives nothing, so the tour's own handling of presses is what gets tested.
    QTest::mousePress(tour, Qt::LeftButton, Qt::NoModifier, button(tour, "nextButton")->geometry().center());
    EXPECT_FALSE(closed(tour));
    QTest::mousePress(tour, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(closed(tour));

    tour = open_tour(target);
    QTest::mouseClick(tour->findChild<QLabel*>("tourLabel"), Qt::LeftButton);
    EXPECT_TRUE(closed(tour));
}

// A database file with one node, edited once under the label "Prayed".
class TourUndo : public Tour {
protected:
    // file is declared before database because database is opened from it; destruction runs the
    // other way round. The edit sets the first node to "1", so an undo must give "0" and a redo
    // "1" again.
    TourUndo() : file("tourundo", 1), database(file.open()) {
        EXPECT_EQ(sessiontest::edit(*database, file, 0, "1", "Prayed"), HVErrC_ok);
    }
    sessiontest::SessionFile file;
    std::unique_ptr<HVDatabase> database;
};

TEST_F(Tour, WithoutADatabaseUndoAndRedoAreHidden) {
    TourWindow window;
    window.show();
    auto* tour = open_tour(&window);
    EXPECT_FALSE(button(tour, "undoButton")->isVisible());
    EXPECT_FALSE(button(tour, "redoButton")->isVisible());
}

TEST_F(TourUndo, UndoNamesTheChangeUndoesItAndRefreshesTheWindow) {
    TourDBWindow window(database.get());
    window.show();
    // This is the text Qt's SLOT() macro produces, where the leading 1 marks a slot. The space
    // between the parentheses is not in Qt's normalized form, and the slot must still be reached.
    QPointer<HVPageIntroQt> tour = open_tour(&window, "1refresh_after_tour( )");
    EXPECT_TRUE(button(tour, "undoButton")->isVisible());
    EXPECT_EQ(button(tour, "undoButton")->text(), "Undo Prayed");
    EXPECT_FALSE(button(tour, "redoButton")->isVisible());
    QSignalSpy updates(tour.data(), &HVPageIntroQt::do_parent_update);
    press(tour, "undoButton");
    EXPECT_EQ(updates.count(), 1);
    EXPECT_TRUE(closed(tour));
    EXPECT_EQ(window.refreshes, 1);
    EXPECT_EQ(sessiontest::value(*database, file.ids[0]), "0");

    // The one edit is now undone, so nothing is left to undo and the new tour offers the redo
    // alone.
    tour = open_tour(&window, "1refresh_after_tour( )");
    EXPECT_FALSE(button(tour, "undoButton")->isVisible());
    EXPECT_EQ(button(tour, "redoButton")->text(), "Redo Prayed");
    press(tour, "redoButton");
    EXPECT_TRUE(closed(tour));
    EXPECT_EQ(window.refreshes, 2);
    EXPECT_EQ(sessiontest::value(*database, file.ids[0]), "1");
}

TEST_F(TourUndo, OverADialogTheDialogRefreshesAndItsWindowsDatabaseIsUndone) {
    TourDBWindow window(database.get());
    window.show();
    auto* dialog = new hvguitest::TourDialog(&window);
    auto* field = new QWidget(dialog);
    dialog->show();
    // The target is a plain widget inside the dialog, so its window() is the dialog and the tour
    // lies there. Dialog and window both have a refresh_after_tour slot; the counts 1 and 0 below
    // tell which of them was called.
    QPointer<HVPageIntroQt> tour = open_tour(field, "1refresh_after_tour( )");
    EXPECT_EQ(tour->parentWidget(), dialog);
    EXPECT_EQ(tour->database(), database.get());
    press(tour, "undoButton");
    EXPECT_TRUE(closed(tour));
    EXPECT_EQ(dialog->refreshes, 1);
    EXPECT_EQ(window.refreshes, 0);
    delete dialog;
}

TEST_F(TourUndo, ATourUndoesTheDatabaseOfTheWindowItLiesOver) {
    // Has no edits, so a hidden undo button shows that the tour took this database and not the
    // edited one.
    HVDatabase other("HarvoltTest");
    TourDBWindow first(database.get());
    TourDBWindow second(&other);
    first.show();
    second.show();
    // The last refresh pass was the first window's; the tour lies over the second.
    HVPageIntroQt::set_undo_database(database.get());
    auto* tour = open_tour(&second);
    EXPECT_EQ(tour->database(), &other);
    EXPECT_FALSE(button(tour, "undoButton")->isVisible());

    TourWindow plain;
    plain.show();
    // A window without a database falls back on the one set through set_undo_database, whose
    // window, first, is still open.
    tour = open_tour(&plain);
    EXPECT_EQ(tour->database(), database.get());
    EXPECT_EQ(button(tour, "undoButton")->text(), "Undo Prayed");
}

TEST_F(TourUndo, ADatabaseWhoseWindowIsGoneIsNotUsed) {
    {
        // The window ends with this block while the database lives on in the fixture. The tour
        // therefore has to go by the window and not by whether the pointer is still valid.
        TourDBWindow window(database.get());
        HVPageIntroQt::set_undo_database(database.get());
    }
    TourWindow plain;
    plain.show();
    auto* tour = open_tour(&plain);
    EXPECT_EQ(tour->database(), nullptr);
    EXPECT_FALSE(button(tour, "undoButton")->isVisible());
}

TEST_F(Tour, AFailedUndoIsShownAndTheTourStaysOpen) {
    hvtest::QuietErrors quiet;
    hvguitest::RecordedDialogs dialogs;
    sessiontest::SessionFile file("tourreadonly", 1);
    {
        // The writer is closed at the end of the block, before the file is opened again. The edit
        // stays undoable across that, as can_undo() confirms below.
        std::unique_ptr<HVDatabase> writer = file.open();
        ASSERT_EQ(sessiontest::edit(*writer, file, 0, "1", "Prayed"), HVErrC_ok);
    }
    std::unique_ptr<HVDatabase> readOnly = file.open(true);
    ASSERT_TRUE(readOnly->can_undo());
    TourDBWindow window(readOnly.get());
    window.show();
    QPointer<HVPageIntroQt> tour = open_tour(&window);
    QSignalSpy updates(tour.data(), &HVPageIntroQt::do_parent_update);
    press(tour, "undoButton");
    EXPECT_FALSE(closed(tour));
    // The failed undo must not ask the parent to refresh, since the data has not changed; the user
    // sees one dialog instead.
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(hvguitest::RecordedDialogs::shown().size(), 1u);
}

}  // namespace
