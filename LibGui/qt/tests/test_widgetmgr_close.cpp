// Closing in the widget manager: what lies above is applied and closed first,
// auto-close viewers follow what they opened, and a failing apply stops the
// opening.
#include "LibGui/qt/tests/pagetestsupport.h"

#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QPointer>
#include <QSignalSpy>

using hvguitest::Events;
using hvguitest::k300mm;
using hvguitest::ManagedWindow;
using hvguitest::TestDialog;

namespace {

// Objects given to deleteLater() go when their DeferredDelete event is delivered. Sending these
// events here, with nullptr for objects of whatever kind, lets a test check at once that a closed
// dialog is gone.
void flush_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// d3 has the window as its parent and not d2, so both open dialogs lie above the place it is
// opened from. They are applied from the top down, d2 then d1, before d3 is displayed.
TEST(WidgetMgrClose, OpeningFromTheWindowAppliesAndClosesTheStackedDialogsTopFirstWithoutMoves) {
    ManagedWindow w(k300mm, 2);
    TestDialog* d1 = w.dialog("d1", &w.window, 3);
    w.open(d1);
    TestDialog* d2 = w.dialog("d2", d1, 3);
    w.open(d2);
    // A QPointer turns null when its object is deleted, which a plain pointer could not show.
    QPointer<TestDialog> first(d1);
    QPointer<TestDialog> second(d2);
    w.events.clear();
    TestDialog* d3 = w.dialog("d3", &w.window, 3);
    EXPECT_EQ(HVWidgetMgrQt::open_widget(d3, false, false), HVErrC_ok);
    const Events expected = {"d2 apply", "d1 apply", "d3 display"};
    EXPECT_EQ(w.events, expected);
    // The closed dialogs can still be read here, because their deletion waits until flush_deletes
    // below.
    EXPECT_FALSE(d1->is_moving());
    EXPECT_FALSE(d2->is_moving());
    EXPECT_NE(d1->state(), HVAnimatedQt::StateClosing);
    EXPECT_EQ(w.stack(), std::vector<QWidget*>({w.base, d3}));
    // The new dialog starts just beyond the right edge and slides in from there.
    EXPECT_EQ(d3->animation()->startValue().toRect().left(), w.mgr->width());
    EXPECT_TRUE(hvguitest::settle(w.mgr));
    flush_deletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST(WidgetMgrClose, ADialogOfModeZeroOpensAndClosesWithoutAnimation) {
    ManagedWindow w(k300mm, 2);
    TestDialog* d1 = w.dialog("d1", &w.window, 0);
    // Connected before the opening, so that the end of the very short move cannot be missed.
    QSignalSpy moved(d1->animation(), &QAbstractAnimation::finished);
    HVWidgetMgrQt::open_widget(d1, false, false);
    // At its place at once; the move still ends, after 1 ms.
    EXPECT_EQ(d1->geometry().left(), w.mgr->width() / 2);
    EXPECT_EQ(d1->animation()->duration(), 1);
    ASSERT_TRUE(moved.wait(hvtest::kEventWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(d1->state(), HVAnimatedQt::StateOpen);
    QSignalSpy closed(d1, &HVDialogQt::closed_dialog);
    QSignalSpy finished(d1, &HVDialogQt::finished_closing);
    d1->close_dialog(HVErrC_ok, false);
    EXPECT_GE(closed.count(), 1);
    // Closing is complete when close_dialog returns; no event loop has to run as it does for a
    // sliding dialog.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(w.stack(), std::vector<QWidget*>({w.base}));
    EXPECT_TRUE(hvguitest::settle(w.mgr));
}

// A dialog that leaves the window's menus usable while it is on top.
class MenuDialog : public TestDialog {
public:
    MenuDialog(QWidget* parent, Events* events) : TestDialog("menus", parent, events) {}
    bool keeps_menus_enabled() override { return true; }
};

TEST(WidgetMgrClose, TheTopDialogDecidesWhetherTheMenusStayEnabled) {
    ManagedWindow w(k300mm, 2);
    QSignalSpy enabled(w.mgr, &HVWidgetMgrQt::widgetmgr_enabled);
    // This dialog is built directly and not by w.dialog, which takes the mode as an argument in
    // other tests, so the mode is pushed by hand before the constructor runs.
    HVAnimatedQt::push_open_mode(0);
    w.open(new MenuDialog(&w.window, &w.events));
    ASSERT_EQ(enabled.count(), 1);
    // The first value is false while a dialog lies above the base; the second is true here because
    // MenuDialog keeps the menus enabled.
    EXPECT_EQ(enabled.at(0), QList<QVariant>({false, true}));
}

// The stack is applied from the top: d3 succeeds and closes, d2 fails and stays open. That ends
// the opening, so d1 is not asked to apply and the new dialog does not enter the stack.
TEST(WidgetMgrClose, AFailingApplyAboveStopsTheOpeningAndKeepsTheFailingDialog) {
    hvtest::QuietErrors quiet;
    ManagedWindow w(k300mm, 2);
    TestDialog* d1 = w.dialog("d1", &w.window);
    w.open(d1);
    TestDialog* d2 = w.dialog("d2", d1);
    w.open(d2);
    TestDialog* d3 = w.dialog("d3", d2);
    w.open(d3);
    d2->applyStatus = report_warning(HVErrC_Assert, HV_LOCATION, "Cannot store");
    w.events.clear();
    TestDialog* fresh = w.dialog("fresh", &w.window);
    EXPECT_TRUE(is_error(HVWidgetMgrQt::open_widget(fresh, false, false)));
    EXPECT_EQ(w.events, Events({"d3 apply", "d2 apply"}));
    EXPECT_EQ(w.stack(), std::vector<QWidget*>({w.base, d1, d2}));
    EXPECT_EQ(w.mgr->index_of(fresh), -1);
    EXPECT_TRUE(d2->isVisible());
}

TEST(WidgetMgrClose, ClosingTheTopSlidesItOutAndTheOthersBack) {
    ManagedWindow w(k300mm, 2);
    QSignalSpy enabled(w.mgr, &HVWidgetMgrQt::widgetmgr_enabled);
    QSignalSpy updated(w.mgr, &HVWidgetMgrQt::trigger_update);
    TestDialog* d1 = w.dialog("d1", &w.window, 3);
    w.open(d1);
    QSignalSpy finished(d1, &HVDialogQt::finished_closing);
    d1->close_dialog(HVErrC_okCancel, false);
    EXPECT_EQ(d1->state(), HVAnimatedQt::StateClosing);
    // The slide ends 2 pixels inside the right edge: a width of 1000 gives 500 + 500 - 2 = 998.
    EXPECT_EQ(d1->animation()->endValue().toRect().left(), w.mgr->width() / 2 + w.mgr->width() / 2 - 2);
    // finished_closing waits for the slide, so it must not have come yet; when it does, it carries
    // the status given to close_dialog.
    EXPECT_EQ(finished.count(), 0);
    ASSERT_TRUE(finished.wait(hvtest::kEventWaitMs));
    EXPECT_EQ(finished.at(0).at(0).toInt(), HVErrC_okCancel);
    EXPECT_TRUE(hvguitest::settle(w.mgr));
    EXPECT_EQ(w.stack(), std::vector<QWidget*>({w.base}));
    // With the dialog gone, the base takes back the place it has when it is alone, and is enabled
    // again.
    EXPECT_EQ(w.base->geometry(), w.column(0, 1));
    EXPECT_TRUE(w.base->isEnabled());
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(enabled.last(), QList<QVariant>({true, true}));
}

// The request is made before the viewer exists and is taken up once it has been built. Closing the
// editor above then closes the viewer too, with the same status.
TEST(WidgetMgrClose, AnAutoCloseViewerClosesWithWhatItOpened) {
    ManagedWindow w(k300mm, 2);
    HVWidgetMgrQt::request_auto_close();
    TestDialog* viewer = w.dialog("viewer", &w.window);
    if (HVWidgetMgrQt::take_auto_close_request()) viewer->set_auto_close(true);
    EXPECT_TRUE(viewer->is_auto_close());
    w.open(viewer);
    TestDialog* editor = w.dialog("editor", viewer);
    w.open(editor);
    QSignalSpy viewerClosed(viewer, &HVDialogQt::finished_closing);
    editor->close_dialog(HVErrC_ok, false);
    EXPECT_TRUE(hvguitest::settle(w.mgr));
    ASSERT_EQ(viewerClosed.count(), 1);
    EXPECT_EQ(viewerClosed.at(0).at(0).toInt(), HVErrC_ok);
    EXPECT_EQ(w.stack(), std::vector<QWidget*>({w.base}));
}

// Opening a dialog uses up a waiting request, so it cannot reach a later, unrelated one. Taking it
// also clears it: the second call gives false.
TEST(WidgetMgrClose, TheAutoCloseRequestEndsWithTheNextMove) {
    ManagedWindow w(k300mm, 2);
    HVWidgetMgrQt::request_auto_close();
    w.open(w.dialog("d1", &w.window));
    EXPECT_FALSE(HVWidgetMgrQt::take_auto_close_request());
    HVWidgetMgrQt::request_auto_close();
    EXPECT_TRUE(HVWidgetMgrQt::take_auto_close_request());
    EXPECT_FALSE(HVWidgetMgrQt::take_auto_close_request());
}

// done() is called on the lower dialog. The one above is applied first, and both have left the
// stack when the call returns, before the animations settle.
TEST(WidgetMgrClose, ADialogDoneBelowTheTopTakesEverythingAboveWithIt) {
    ManagedWindow w(k300mm, 2);
    TestDialog* d1 = w.dialog("d1", &w.window);
    w.open(d1);
    TestDialog* d2 = w.dialog("d2", d1);
    w.open(d2);
    w.events.clear();
    d1->done(HVErrC_ok);
    EXPECT_EQ(w.events.front(), "d2 apply");
    EXPECT_EQ(w.stack(), std::vector<QWidget*>({w.base}));
    EXPECT_FALSE(w.base->isHidden());
    EXPECT_TRUE(w.base->isEnabled());
    // The base comes back into view, not left where it slid off.
    EXPECT_TRUE(hvguitest::settle(w.mgr));
    EXPECT_EQ(w.base->geometry(), w.column(0, 1));
}

TEST(WidgetMgrClose, CloseAllClosesEveryDialogAboveTheBase) {
    ManagedWindow w(k300mm, 2);
    TestDialog* d1 = w.dialog("d1", &w.window);
    w.open(d1);
    TestDialog* d2 = w.dialog("d2", d1);
    w.open(d2);
    w.events.clear();
    EXPECT_EQ(w.mgr->close_all(), HVErrC_ok);
    // The top dialog has to come first; d1 may follow after other events, so it is searched for
    // and not expected at a fixed place.
    EXPECT_EQ(w.events.front(), "d2 apply");
    EXPECT_NE(std::find(w.events.begin(), w.events.end(), "d1 apply"), w.events.end());
    EXPECT_TRUE(hvguitest::settle(w.mgr));
    EXPECT_EQ(w.stack(), std::vector<QWidget*>({w.base}));
    EXPECT_TRUE(w.base->isVisible());
}

TEST(WidgetMgrClose, ANullDialogIsRefused) {
    hvtest::QuietErrors quiet;
    ManagedWindow w(k300mm, 2);
    // The null pointer is met by an assertion that throws, and the count below shows that the
    // stack still holds the base alone.
    EXPECT_EQ(hvtest::thrown_message([&] { w.mgr->add_widget(nullptr, false, false, nullptr); }),
              "Assertion Failed: nentry != nullptr");
    EXPECT_EQ(w.mgr->widget_count(), 1);
}

// With two dialogs open the base is hidden, so the display pass covers d1 and d2, from the bottom
// up.
TEST(WidgetMgrRefresh, TheDisplayPassesSkipWidgetsThatAreNotOpen) {
    ManagedWindow w(k300mm, 2);
    TestDialog* d1 = w.dialog("d1", &w.window);
    w.open(d1);
    TestDialog* d2 = w.dialog("d2", d1);
    w.open(d2);
    w.events.clear();
    EXPECT_EQ(w.mgr->update_display(), HVErrC_ok);
    EXPECT_EQ(w.events, Events({"d1 display", "d2 display"}));
    w.events.clear();
    // The data pass reaches the hidden base too.
    EXPECT_EQ(w.mgr->update_data(), HVErrC_ok);
    EXPECT_EQ(w.events.front(), "base data");
}

// The pass starts at the base, whose failure is returned, and d1 above it is not displayed.
TEST(WidgetMgrRefresh, APassStopsAtTheFirstFailure) {
    hvtest::QuietErrors quiet;
    ManagedWindow w(k300mm, 2);
    TestDialog* d1 = w.dialog("d1", &w.window);
    w.open(d1);
    w.base->displayStatus = report_warning(HVErrC_Assert, HV_LOCATION, "Cannot draw");
    w.events.clear();
    EXPECT_TRUE(is_error(w.mgr->update_display()));
    EXPECT_EQ(w.events, Events({"base display"}));
}

TEST(WidgetMgrRefresh, AScreenChangeRefreshesTheOpenWidgetsLater) {
    ManagedWindow w(k300mm, 2);
    w.events.clear();
    // The call itself refreshes nothing; the display comes later, once the event loop runs. That
    // is why the events are checked both before and after waiting.
    w.mgr->delayed_update();
    EXPECT_TRUE(w.events.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.events.empty(); }, hvtest::kEventWaitMs));
    EXPECT_EQ(w.events, Events({"base display"}));
}

TEST(WidgetMgr, RemoveIndexAndDump) {
    ManagedWindow w(k300mm, 2);
    w.mgr->set_theme("paper.png");
    std::ostringstream out;
    w.mgr->dump(out, 0);
    EXPECT_EQ(out.str(), hvguitest::golden("widgetmgr/dump.txt"));
    EXPECT_EQ(w.mgr->index_of(w.base), 0);
    EXPECT_EQ(w.mgr->remove_widget(w.base), HVErrC_ok);
    EXPECT_EQ(w.mgr->index_of(w.base), -1);
    // Removing a widget that is no longer in the stack counts as success, so a caller need not
    // check first.
    EXPECT_EQ(w.mgr->remove_widget(w.base), HVErrC_ok);
    // An empty stack answers with null here, and so does current_widget for a widget that has been
    // removed.
    EXPECT_EQ(w.mgr->stack_top_dialog(), nullptr);
    EXPECT_EQ(HVWidgetMgrQt::current_widget(w.base), nullptr);
}

}  // namespace
