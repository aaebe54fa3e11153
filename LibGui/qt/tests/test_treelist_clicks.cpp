// Clicks, keys and the row menu of the tree list.
#include "LibGui/qt/widget/hvlistmenuqt.h"
#include "LibGui/qt/window/hvplatformmenuqt.h"
#include "LibGui/qt/window/hvswipegesture.h"
#include "LibGui/qt/tests/treelisttestsupport.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

using hvguitest::TreeList;

namespace {

// Drives a tree list with synthetic clicks, keys, menu requests and swipes, and checks which
// signals leave it and which ids it remembers. ClickedList attaches its spies first and then fills
// four rows, whose ids are one higher than their row index, so row(1) carries id 2. A click moves
// the ids from m_selectedIds to m_previousIds before the new one is stored. SwipedList skips the
// touch input and hands a prepared gesture straight to the list.
struct ClickedList : TreeList {
    QSignalSpy selected{list, SIGNAL(idSelected())};
    QSignalSpy columns{list, SIGNAL(idColSelected(int))};
    QSignalSpy display{list, SIGNAL(displaySelected())};
    QSignalSpy activated{list, SIGNAL(idActivated(HVId))};
    ClickedList() { fill(4); }

    // The cursor stands where the click lands, as with a real mouse.
    void click_at(int x, QTreeWidgetItem* item) {
        const QPoint point(x, list->visualItemRect(item).center().y());
        QCursor::setPos(list->viewport()->mapToGlobal(point));
        // Item views take mouse events on their viewport, so both the target and the point are in
        // viewport coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }
};

TEST_F(ClickedList, TheRightHalfAlsoAsksForTheDisplay) {
    ASSERT_EQ(QCursor::pos(), QCursor::pos());
    const int half = list->width() / 2;
    // half is measured across the list, but click_at wants a viewport position, so the viewport's
    // offset is taken off. With a list 400 wide and a viewport starting at 1, the click lands at
    // 200 + 20 - 1 = 219.
    const int viewportLeft = list->viewport()->mapTo(list, QPoint(0, 0)).x();
    click_at(half + 20 - viewportLeft, row(1));
    EXPECT_EQ(selected.count(), 1);
    ASSERT_EQ(columns.count(), 1);
    EXPECT_EQ(columns.at(0).at(0).toInt(), list->columnAt(half + 20 - viewportLeft));
    EXPECT_EQ(display.count(), 1);
    EXPECT_EQ(list->m_selectedIds.ids(), std::vector<int>({2}));

    // Position 10 is in the left half: the row is selected and its column reported, but the
    // display count stays at 1.
    click_at(10, row(2));
    EXPECT_EQ(selected.count(), 2);
    EXPECT_EQ(columns.count(), 2);
    EXPECT_EQ(display.count(), 1);
    EXPECT_EQ(list->m_selectedIds.ids(), std::vector<int>({3}));
    EXPECT_EQ(list->m_previousIds.ids(), std::vector<int>({2}));
}

TEST_F(ClickedList, ReturnActsOnColumnZeroOfTheCurrentRow) {
    list->setFocus();
    list->setCurrentItem(row(2));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(selected.count(), 1);
    ASSERT_EQ(columns.count(), 1);
    EXPECT_EQ(columns.at(0).at(0).toInt(), 0);
    // Return selects without activating; the keypad's Enter, tested further down, does the
    // reverse.
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(list->m_selectedIds.ids(), std::vector<int>({3}));
}

TEST_F(ClickedList, ReturnWithoutACurrentRowDoesNothing) {
    list->setFocus();
    list->setCurrentItem(nullptr);
    ASSERT_EQ(list->currentItem(), nullptr);
    // With no current row there is no id to report, so neither signal may be sent.
    QTest::keyClick(list, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(activated.count(), 0);
}

// Reached by Tab, the first row is where the keys act, and only a key acts.
TEST_F(ClickedList, TabIntoTheListThenSpaceActsOnTheFirstRow) {
    list->setCurrentItem(nullptr);
    list->clearSelection();
    // Focus has to be given up first, because setFocus() on a widget that already has it sends no
    // focus event and the Tab reason would go unseen.
    list->clearFocus();
    list->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(list->currentItem(), row(0));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(selected.count(), 0);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(list->m_selectedIds.ids(), std::vector<int>({1}));
}

TEST_F(ClickedList, KeypadEnterGoesToTheViewWhichActivates) {
    list->setFocus();
    list->setCurrentItem(row(1));
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(selected.count(), 0);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).value<HVId>(), HVId(2, -1, -1));
}

TEST_F(ClickedList, ADoubleClickActivatesTheRow) {
    const QPoint point = cell_point(row(3), 1);
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    // A single press and release come before the double click, and the row must still be activated
    // exactly once.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).value<HVId>(), HVId(4, -1, -1));
}

TEST_F(ClickedList, ClearSelectionKeepsTicksAndSendsNothing) {
    list->set_mode(2, 0);
    // The tick is put straight into the list's ids, so the test does not depend on how a click
    // sets ticks.
    list->m_tickedIds.add_unique(HVId(1, -1, -1));
    click(row(1), 1);
    // Attached after the click, so that it counts the changes of clear_selection() alone.
    QSignalSpy changes(list, SIGNAL(itemSelectionChanged()));
    list->clear_selection();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(list->m_selectedIds.size(), 0);
    EXPECT_EQ(list->m_previousIds.size(), 0);
    EXPECT_EQ(list->m_tickedIds.size(), 1);
}

TEST_F(ClickedList, TheRowMenuSelectsTheRowAndLetsTheWindowAddEntries) {
    list->enable_list_menu(true, true, false);
    EXPECT_EQ(list->contextMenuPolicy(), Qt::CustomContextMenu);
    QSignalSpy deletes(list, SIGNAL(delete_item()));
    std::vector<QString> entries;
    QObject::connect(list, &HVTreeWidgetQt::menu_item, [&entries](QMenu& menu) {
        // Runs while the menu is being put together. The entries are copied before the window adds
        // its own, which is why two are expected below and not three.
        for (QAction* action : menu.actions()) entries.push_back(action->text());
        menu.addAction("Window's own");
    });
    // The menu runs its own loop: choose Delete from it once it shows.
    QTimer::singleShot(0, [] {
        // The timer was queued before the menu opened and fires inside the menu's own event loop,
        // where the menu is the active popup.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text().contains("Delete")) action->trigger();
        // Ends the menu's loop; without it context_requested() would not return.
        menu->close();
    });
    list->context_requested(cell_point(row(2), 1));
    EXPECT_EQ(list->m_selectedIds.ids(), std::vector<int>({3}));
    EXPECT_TRUE(row(2)->isSelected());
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(deletes.count(), 1);
}

// A window holds many lists and rarely shows their pop-up edit menu: a list
// adds it to its window only when a tap-and-hold first shows it.
TEST_F(ClickedList, ThePopUpMenuJoinsTheWindowWhenFirstShown) {
    EXPECT_TRUE(window.findChildren<HVPlatformMenuQt*>().isEmpty());
    ASSERT_TRUE(list->tap_and_hold(QPoint(120, 130), true));
    const QList<HVPlatformMenuQt*> menus = window.findChildren<HVPlatformMenuQt*>();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(list->menu(), menus.front());
    EXPECT_TRUE(menus.front()->isVisible());
    menus.front()->hide();
    list->set_menu_enabled(false);
    // The hold is still answered with true while the menu is disabled, but the menu stays hidden.
    EXPECT_TRUE(list->tap_and_hold(QPoint(10, 10), true));
    EXPECT_FALSE(menus.front()->isVisible());
}

// The row menus of the program, each a window of its own.
int row_menus() {
    int count = 0;
    // A QMenu is a window even when it has a parent, so it is listed among the top-level widgets.
    // Each comparison adds 1 for a row menu and 0 for another widget.
    for (QWidget* w : QApplication::topLevelWidgets()) count += qobject_cast<HVListMenuQt*>(w) != nullptr;
    return count;
}

// Most lists never offer a row menu: a list makes its own when its window
// offers one, and only then (the menu itself is the one the tests above use).
TEST_F(ClickedList, TheRowMenuIsMadeWhenTheWindowOffersOne) {
    // Other lists may have menus already, so the test compares with this count and not with zero.
    const int before = row_menus();
    auto* other = new HVTreeWidgetQt(&window);
    EXPECT_EQ(row_menus(), before);
    other->enable_list_menu(true, false, true);
    EXPECT_EQ(row_menus(), before + 1);
    // A second call must reuse the menu made by the first, whatever the options; deleting the list
    // then takes that one menu away.
    other->enable_list_menu(true, true, false);
    EXPECT_EQ(row_menus(), before + 1);
    delete other;
    EXPECT_EQ(row_menus(), before);
}

TEST_F(ClickedList, TheRowMenuOverEmptySpaceOnlyClearsTheSelection) {
    list->enable_list_menu(true, true, false);
    click(row(0), 1);
    // Two pixels above the bottom edge, below the last of the four rows. No timer stands ready to
    // close a menu here, so a menu opening by mistake would hold up the test.
    list->context_requested(QPoint(5, list->viewport()->height() - 2));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // The highlight goes but the remembered id stays, unlike clear_selection(), which empties
    // both.
    EXPECT_EQ(list->m_selectedIds.ids(), std::vector<int>({1}));
}

}  // namespace

namespace {

// Swipes reach the list only where it grabs them (the touch layout); the
// answers are the list's all the same.
struct SwipedList : TreeList {
    HVSwipeGesture gesture;
    bool swipe(int horizontal) {
        gesture.m_horizontal = horizontal;
        return list->swipe(&gesture);
    }
};

TEST_F(SwipedList, ASwipeWithAReceiverIsSignalled) {
    // These spies are the receivers. With them attached the swipe is signalled and answered with
    // false; the next test attaches none, and a right swipe scrolls and is answered with true.
    QSignalSpy left(list, SIGNAL(swipe_left()));
    QSignalSpy right(list, SIGNAL(swipe_right()));
    EXPECT_FALSE(swipe(HVSwipeGesture::Left));
    EXPECT_FALSE(swipe(HVSwipeGesture::Right));
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(right.count(), 1);
    EXPECT_FALSE(swipe(HVSwipeGesture::None));
}

TEST_F(SwipedList, ARightSwipeScrollsAWideList) {
    list->setColumnWidth(1, 3000);
    // A section that stretches or fits its contents ignores a width set by hand, so column 1 is
    // made Interactive before the width is set again after the fill.
    list->header()->setSectionResizeMode(1, QHeaderView::Interactive);
    fill(3);
    list->setColumnWidth(1, 3000);
    // Lets the pending layout run, so that the scroll bar shows before it is checked.
    QApplication::processEvents();
    ASSERT_TRUE(list->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(swipe(HVSwipeGesture::Right));
}

}  // namespace
