// The widget manager's columns: how many fit the window, which widgets take
// them, which slide off, and which lie behind a replacing one.
#include "LibGui/qt/tests/pagetestsupport.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using hvguitest::k300mm;
using hvguitest::ManagedWindow;
using hvguitest::TestDialog;

namespace {

// At this size the manager has room for one column, so a dialog gets column(0, 1), where k300mm
// gives it column(1, 2). 600 for 150 mm makes four units to the millimetre.
const int k150mm = 600;

// With only the base widget in the stack the two lookups differ: current_widget() gives the base
// itself, while top_dialog() gives null, as no dialog lies above it.
TEST(WidgetMgrLayout, TheFirstShowAdoptsTheFormsPagesAndAttachesTheManager) {
    ManagedWindow w(k300mm, 2);
    EXPECT_TRUE(w.mgr->is_initialised());
    EXPECT_EQ(w.stack(), std::vector<QWidget*>({w.base}));
    EXPECT_EQ(w.base->state(), HVAnimatedQt::StateOpen);
    EXPECT_EQ(w.window.widget_mgr(), w.mgr);
    EXPECT_EQ(HVWidgetMgrQt::current_widget(w.base), w.base);
    EXPECT_EQ(HVWidgetMgrQt::top_dialog(w.base), nullptr);
}

// Opens two dialogs in a chain, each with the one before as its parent. The first shares the
// window with the base. The second takes the right column, moves d1 to the left one and hides the
// base, which stays in the stack all the same. Only the top widget is enabled.
TEST(WidgetMgrLayout, ThreeHundredMillimetresShowTwoColumnsAndTheOldestSlidesOff) {
    ManagedWindow w(k300mm, 2);
    QSignalSpy enabled(w.mgr, &HVWidgetMgrQt::widgetmgr_enabled);
    TestDialog* d1 = w.dialog("d1", &w.window);
    EXPECT_EQ(w.open(d1), HVErrC_ok);
    EXPECT_EQ(w.stack(), std::vector<QWidget*>({w.base, d1}));
    EXPECT_EQ(w.base->geometry(), w.column(0, 2));
    EXPECT_EQ(d1->geometry(), w.column(1, 2));
    EXPECT_EQ(d1->state(), HVAnimatedQt::StateOpen);
    EXPECT_FALSE(w.base->isEnabled());
    EXPECT_TRUE(d1->isEnabled());
    EXPECT_EQ(d1->widget_mgr(), w.mgr);
    EXPECT_FALSE(d1->isWindow());
    // An assertion that stops the test, because at(0) on an empty spy would read past its end.
    ASSERT_EQ(enabled.count(), 1);
    EXPECT_EQ(enabled.at(0), QList<QVariant>({false, false}));

    TestDialog* d2 = w.dialog("d2", d1);
    EXPECT_EQ(w.open(d2), HVErrC_ok);
    EXPECT_EQ(w.stack(), std::vector<QWidget*>({w.base, d1, d2}));
    EXPECT_EQ(d1->geometry(), w.column(0, 2));
    EXPECT_EQ(d2->geometry(), w.column(1, 2));
    EXPECT_TRUE(w.base->isHidden());
    EXPECT_EQ(w.base->state(), HVAnimatedQt::StateHidden);
    EXPECT_FALSE(d1->isEnabled());
    EXPECT_EQ(HVWidgetMgrQt::current_widget(w.base), d2);
    EXPECT_EQ(HVWidgetMgrQt::top_dialog(d1), d2);
    EXPECT_EQ(w.mgr->previous_widget(d2), d1);
    // The bottom widget is its own predecessor, so a walk back through the stack must stop when
    // the widget repeats and not wait for null.
    EXPECT_EQ(w.mgr->previous_widget(w.base), w.base);
}

// Calls open_widget() directly and reads the animation before settling, while the move is still
// under way. In a manager 1000 wide the dialog starts at left 1000, just past the right edge, and
// ends at 500, the start of the right column.
TEST(WidgetMgrLayout, ANewColumnComesInFromTheRight) {
    ManagedWindow w(k300mm, 2);
    TestDialog* d1 = w.dialog("d1", &w.window, 3);
    HVWidgetMgrQt::open_widget(d1, false, false);
    EXPECT_EQ(d1->animation()->startValue().toRect().left(), w.mgr->width());
    EXPECT_EQ(d1->animation()->endValue().toRect().left(), w.mgr->width() / 2);
    EXPECT_TRUE(hvguitest::settle(w.mgr));
}

// With one column each dialog takes the whole width and hides the widget below it, first the base
// and then d1.
TEST(WidgetMgrLayout, OneHundredFiftyMillimetresShowOneColumn) {
    ManagedWindow w(k150mm, 2);
    TestDialog* d1 = w.dialog("d1", &w.window);
    w.open(d1);
    EXPECT_EQ(d1->geometry(), w.column(0, 1));
    EXPECT_TRUE(w.base->isHidden());
    TestDialog* d2 = w.dialog("d2", d1);
    w.open(d2);
    EXPECT_EQ(d2->geometry(), w.column(0, 1));
    EXPECT_TRUE(d1->isHidden());
}

// A full-width dialog takes the single column even though the window has room for two, so both
// widgets below it are hidden. Closing it must restore their geometry as well as their visibility.
TEST(WidgetMgrLayout, AFullWidthDialogIsShownAloneAndClosingItBringsTheTwoBackFromTheLeft) {
    ManagedWindow w(k300mm, 2);
    TestDialog* d1 = w.dialog("d1", &w.window, 3);
    w.open(d1);
    TestDialog* full = w.dialog("full", d1);
    w.open(full, true);
    EXPECT_EQ(full->geometry(), w.column(0, 1));
    EXPECT_TRUE(w.base->isHidden());
    EXPECT_TRUE(d1->isHidden());

    // The guarded pointer turns null when the dialog is destroyed, which lets the last line of the
    // test check the deletion without touching a dangling pointer.
    QPointer<TestDialog> closing(full);
    full->close_dialog(HVErrC_ok, false);
    // Both come back in from the left into their columns.
    EXPECT_EQ(d1->animation()->startValue().toRect(), w.column(1, 2).translated(-w.column(1, 2).width(), 0));
    // Each widget starts one column width to the left of its place. In a manager 1000 wide the
    // base goes from -500 to 0 and d1 from 0 to 500, so the two move in step.
    EXPECT_EQ(w.base->animation()->startValue().toRect(), w.column(0, 2).translated(-w.column(0, 2).width(), 0));
    EXPECT_TRUE(hvguitest::settle(w.mgr));
    EXPECT_EQ(w.stack(), std::vector<QWidget*>({w.base, d1}));
    EXPECT_EQ(w.base->geometry(), w.column(0, 2));
    EXPECT_EQ(d1->geometry(), w.column(1, 2));
    EXPECT_TRUE(d1->isEnabled());
    // A deferred deletion posted outside a running event loop is not carried out by merely
    // processing events, so it is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
}

// Follows the replaced dialog through its states: lowered while it slides off, hidden once the
// move has settled, placed as soon as the replacing one closes, and open after that move has
// settled too. The checks before each settle() see the move under way, so their order matters.
TEST(WidgetMgrLayout, AFullWidthReplacingDialogSlidesTheOldOneOffAndPutsItBackBehindWhenItCloses) {
    ManagedWindow w(k300mm, 2);
    TestDialog* prayer = w.dialog("prayer", &w.window, 3);
    w.open(prayer, true);
    TestDialog* next = w.dialog("next", prayer, 3);
    HVWidgetMgrQt::open_widget(next, true, true);
    EXPECT_EQ(prayer->state(), HVAnimatedQt::StateLowered);
    // The old dialog stops two pixels short of leaving the manager: with a width of 1000 its left
    // edge ends at -998.
    EXPECT_EQ(prayer->animation()->endValue().toRect().left(), -w.mgr->width() + 2);
    EXPECT_EQ(next->animation()->startValue().toRect().left(), w.mgr->width());
    EXPECT_TRUE(hvguitest::settle(w.mgr));
    EXPECT_TRUE(prayer->isHidden());
    EXPECT_EQ(prayer->state(), HVAnimatedQt::StateHidden);
    EXPECT_EQ(next->geometry(), w.column(0, 1));

    next->close_dialog(HVErrC_ok, false);
    // At once, without a move of its own, under the leaving one.
    EXPECT_EQ(prayer->state(), HVAnimatedQt::StatePlaced);
    EXPECT_TRUE(prayer->isVisible());
    EXPECT_FALSE(prayer->is_moving());
    EXPECT_EQ(prayer->geometry().topLeft(), QPoint(0, 0));
    // Only the closing dialog moves. The one below already lies at the top left corner, so it is
    // uncovered and does not slide in.
    EXPECT_TRUE(next->is_moving());
    EXPECT_TRUE(hvguitest::settle(w.mgr));
    EXPECT_EQ(w.stack(), std::vector<QWidget*>({w.base, prayer}));
    EXPECT_EQ(prayer->state(), HVAnimatedQt::StateOpen);
}

// Replacing changes which widget gives way. An ordinary second dialog would push the base off the
// left. Here the new dialog takes the column of d1, which is lowered and then hidden, and the base
// keeps its place in the left column.
TEST(WidgetMgrLayout, AReplacingDialogCoversTheTopColumnAndTheLeftColumnStays) {
    ManagedWindow w(k300mm, 2);
    TestDialog* d1 = w.dialog("d1", &w.window);
    w.open(d1);
    TestDialog* over = w.dialog("over", d1);
    HVWidgetMgrQt::open_widget(over, false, true);
    EXPECT_EQ(d1->state(), HVAnimatedQt::StateLowered);
    EXPECT_FALSE(d1->isEnabled());
    EXPECT_TRUE(hvguitest::settle(w.mgr));
    EXPECT_TRUE(d1->isHidden());
    EXPECT_EQ(over->geometry(), w.column(1, 2));
    EXPECT_EQ(w.base->geometry(), w.column(0, 2));
    EXPECT_TRUE(w.base->isVisible());
}

TEST(WidgetMgrLayout, AClickDuringAMoveIsIgnoredWhereverItLands) {
    ManagedWindow w(k300mm, 2);
    // A top-level window of its own, outside the manager, so the test shows that the click is
    // ignored beyond the window in which the move takes place.
    QPushButton elsewhere("Elsewhere");
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    QSignalSpy clicked(&elsewhere, &QPushButton::clicked);
    TestDialog* d1 = w.dialog("d1", &w.window, 3);
    HVWidgetMgrQt::open_widget(d1, false, false);
    // Without a move under way the ignored click would prove nothing, so the test stops here if
    // the dialog already stands still.
    ASSERT_TRUE(d1->is_moving());
    QTest::mouseClick(&elsewhere, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(hvguitest::settle(w.mgr));
    // The same click counts once the move has ended. This also shows that the first one was lost
    // because of the move and not because the button could not be reached.
    QTest::mouseClick(&elsewhere, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

// The theme is set before the dialog is opened. The path names no real image, and that is enough,
// since only the text of the style sheet is compared.
TEST(WidgetMgrLayout, TheThemeIsEveryAddedDialogsBackground) {
    ManagedWindow w(k300mm, 2);
    w.mgr->set_theme(":/no/such/theme.png");
    TestDialog* d1 = w.dialog("d1", &w.window);
    w.open(d1);
    EXPECT_EQ(w.mgr->theme(), ":/no/such/theme.png");
    EXPECT_TRUE(d1->styleSheet().contains(":/no/such/theme.png")) << d1->styleSheet().toStdString();
}

// A manager set as the central widget is not found through the window until the window is shown.
// Until then open_widget() runs the dialog as a modal one, returns the result it was closed with
// and leaves the manager's count at 0.
TEST(WidgetMgrLayout, BeforeItsFirstShowTheWindowHasNoManagerAndDialogsRunOnTheirOwn) {
    hvguitest::WindowSettings settings("widgetmgr-unshown");
    hvguitest::PageWindow window;
    auto* mgr = new HVWidgetMgrQt;
    window.setCentralWidget(mgr);
    EXPECT_EQ(window.widget_mgr(), nullptr);
    hvguitest::Events events;
    HVAnimatedQt::push_open_mode(0);
    auto* d = new TestDialog("alone", &window, &events);
    int result = -1;
    hvguitest::ModalAnswerer answers;
    // The answer has to be queued before the run, because open_widget() does not return here until
    // the dialog is closed.
    answers.then([](QWidget* modal) { static_cast<HVDialogQt*>(modal)->close_dialog(HVErrC_okCancel, false); });
    EXPECT_EQ(answers.run([&] { result = HVWidgetMgrQt::open_widget(d, false, false); }), 1);
    EXPECT_EQ(result, HVErrC_okCancel);
    EXPECT_EQ(mgr->widget_count(), 0);
}

// Shown without a parent or a form, the manager creates a horizontal layout without gaps or
// margins, so nothing is taken from the width of its columns. It also answers as its own manager.
TEST(WidgetMgrLayout, AManagerWithoutAFormLayoutMakesItsOwn) {
    hvguitest::WindowSettings settings("widgetmgr-own");
    HVWidgetMgrQt mgr;
    mgr.resize(400, 300);
    mgr.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mgr));
    auto* box = qobject_cast<QHBoxLayout*>(mgr.layout());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->spacing(), 0);
    EXPECT_EQ(box->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(mgr.widget_count(), 0);
    EXPECT_EQ(mgr.widget_mgr(), &mgr);
}

}  // namespace
