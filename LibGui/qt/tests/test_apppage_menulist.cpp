// The menu list: a menu's usable actions as a column of buttons.
#include "LibGui/qt/widget/hvbuttonqt.h"
#include "LibGui/qt/widget/hvmenulistqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/apppagetestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace hvguitest;

namespace {

// The row buttons of a list, top to bottom.
std::vector<HVButtonQt*> row_buttons(HVMenuListQt* list) {
    std::vector<HVButtonQt*> buttons;
    HVTreeWidgetQt* tree = list->menu_list();
    // The button is the widget laid over column 0 of the row. A row without one, or with another
    // kind of widget, adds a null entry, so an index in the result is still the row number.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        buttons.push_back(qobject_cast<HVButtonQt*>(tree->itemWidget(tree->topLevelItem(i), 0)));
    return buttons;
}

std::vector<std::string> texts_of(const std::vector<HVButtonQt*>& buttons) {
    std::vector<std::string> texts;
    for (HVButtonQt* b : buttons) texts.push_back(b ? b->text().toStdString() : "<none>");
    return texts;
}

// Supplies a shown parent window. Some tests build a list on it directly and read the rows; the
// others go through HVMenuListQt::open, which blocks until a queued answer closes the list.
class MenuList : public AboutTest {
protected:
    MenuList() { m_parent.show(); }
    QWidget m_parent;
};

TEST_F(MenuList, ShowsOnlyUsableActionsWithoutMnemonicsAndTheirIndex) {
    QMenu menu("&File");
    menu.addAction("&Open");
    menu.addSeparator();
    menu.addAction("Hidden")->setVisible(false);
    menu.addAction("Disabled")->setEnabled(false);
    menu.addAction(QIcon(":/LibGui/images/32/Jot.png"), "Save &As");
    HVMenuListQt list(&menu, &m_parent);
    ASSERT_EQ(list.update_display(), HVErrC_ok);
    EXPECT_EQ(list.windowTitle(), "File");
    const std::vector<HVButtonQt*> buttons = row_buttons(&list);
    EXPECT_EQ(texts_of(buttons), (std::vector<std::string>{"Open", "Save As"}));
    // Stops on a wrong count, since the indexed reads below need two buttons.
    ASSERT_EQ(buttons.size(), 2u);
    // The ID is the action's index in the menu, not its row. The separator, the hidden and the
    // disabled action take indexes 1 to 3, so "Save As" sits in row 1 but has ID 4.
    EXPECT_EQ(buttons[0]->property("ID").toInt(), 0);
    EXPECT_EQ(buttons[1]->property("ID").toInt(), 4);
    EXPECT_TRUE(buttons[0]->icon().isNull());
    EXPECT_FALSE(buttons[1]->icon().isNull());
    EXPECT_GE(buttons[0]->height(), 30);
    // The visible text belongs to the button; the tree item under it holds just a blank.
    EXPECT_EQ(list.menu_list()->topLevelItem(1)->text(0), " ");
}

// A separator, a hidden action and a disabled one are each left out. The update still returns ok,
// as an empty list is no error.
TEST_F(MenuList, AMenuOfNothingUsableGivesAnEmptyList) {
    QMenu menu("Empty");
    menu.addSeparator();
    menu.addAction("Hidden")->setVisible(false);
    menu.addAction("Disabled")->setEnabled(false);
    HVMenuListQt list(&menu, &m_parent);
    ASSERT_EQ(list.update_display(), HVErrC_ok);
    EXPECT_EQ(list.menu_list()->topLevelItemCount(), 0);
}

TEST_F(MenuList, ARowButtonTriggersItsActionAndClosesWithOk) {
    QMenu menu("Records");
    QAction* add = menu.addAction("Add");
    // Connected before the list opens, so that the trigger caused by the row button is counted.
    QSignalSpy triggered(add, &QAction::triggered);
    ModalAnswerer answers;
    answers.then([](QWidget* modal) {
        auto* list = qobject_cast<HVMenuListQt*>(modal);
        ASSERT_NE(list, nullptr);
        // Pressing the button closes the list, which is what lets open return. at throws on an
        // empty list rather than reading past its end.
        QTest::mouseClick(row_buttons(list).at(0), Qt::LeftButton);
    });
    int status = -1;
    answers.run([&] { status = HVMenuListQt::open(&menu, &m_parent); });
    EXPECT_EQ(status, HVErrC_ok);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(answers.titles(), std::vector<QString>{"Records"});
}

// The status tells the caller which way the list ended: ok after an action was chosen, okCancel
// when Close was pressed and nothing was triggered.
TEST_F(MenuList, CloseClosesWithCancel) {
    QMenu menu("Records");
    QSignalSpy triggered(menu.addAction("Add"), &QAction::triggered);
    ModalAnswerer answers;
    answers.then([](QWidget* modal) {
        QPushButton* close = button_named(modal, "Close");
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->toolTip().startsWith("Close this menu."));
        QTest::mouseClick(close, Qt::LeftButton);
    });
    int status = -1;
    answers.run([&] { status = HVMenuListQt::open(&menu, &m_parent); });
    EXPECT_EQ(status, HVErrC_okCancel);
    EXPECT_EQ(triggered.count(), 0);
}

// The row of a submenu opens another list instead of triggering an action. Choosing "As CSV" there
// triggers it once, and the outer open call still returns ok. The recorded titles give the order,
// "Tools" and then "Export".
TEST_F(MenuList, ASubmenuOpensASecondListAndClosesTheFirst) {
    QMenu menu("Tools");
    QMenu* sub = menu.addMenu("&Export");
    QAction* csv = sub->addAction("As &CSV");
    QSignalSpy triggered(csv, &QAction::triggered);
    // Set by the first answer and compared by the second, so it lives outside both and is captured
    // by reference.
    HVMenuListQt* first = nullptr;
    ModalAnswerer answers;
    answers
        .then([&](QWidget* modal) {
            first = qobject_cast<HVMenuListQt*>(modal);
            // Pressed after this answer returns: the second list runs its own
            // loop, in which the next answer must be able to come.
            QTimer::singleShot(0, first, [first] { QTest::mouseClick(row_buttons(first).at(0), Qt::LeftButton); });
        })
        .then([&](QWidget* modal) {
            auto* second = qobject_cast<HVMenuListQt*>(modal);
            ASSERT_NE(second, nullptr);
            EXPECT_NE(second, first);
            // The second list hangs on the caller's window and not on the first list, so it does
            // not depend on a list that is about to close.
            EXPECT_EQ(second->parentWidget(), &m_parent);
            EXPECT_EQ(texts_of(row_buttons(second)), std::vector<std::string>{"As CSV"});
            QTest::mouseClick(row_buttons(second).at(0), Qt::LeftButton);
        });
    int status = -1;
    answers.run([&] { status = HVMenuListQt::open(&menu, &m_parent); });
    EXPECT_EQ(status, HVErrC_ok);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(answers.titles(), (std::vector<QString>{"Tools", "Export"}));
}

TEST_F(MenuList, SelectingARowWithoutItsButtonDoesNothing) {
    QMenu menu("Records");
    QSignalSpy triggered(menu.addAction("Add"), &QAction::triggered);
    HVMenuListQt list(&menu, &m_parent);
    list.show();
    ASSERT_EQ(list.update_display(), HVErrC_ok);
    // Created after the list is shown and updated, so it counts only what the selection below
    // causes.
    QSignalSpy closing(&list, &HVDialogQt::finished_closing);
    list.menu_list()->setCurrentItem(list.menu_list()->topLevelItem(0));
    // The signal is sent by the tree while no row button has been pressed. The current row alone
    // must neither trigger its action nor close the list.
    emit list.menu_list()->idSelected();
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_EQ(closing.count(), 0);
}

}  // namespace
