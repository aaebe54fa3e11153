// Refreshing a bar: buttons bound to actions, sub-boxes that move out to their
// overflow bars and back, and the help, tour and refresh slots.
#include "LibCore/application/hvhelp.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvbuttonqt.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/help/hvpageintroqt.h"
#include "LibGui/qt/tests/buttonboxtestsupport.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The pages the help button's bar asked the viewer for.
std::vector<std::string>& shown_pages() {
    // The list is static because record_page is a free function with nowhere else to keep what it
    // saw. It outlives a single test, so a test that counts pages has to clear it first.
    static std::vector<std::string> pages;
    return pages;
}

// Stands in for the real viewer: it keeps the path, opens nothing and returns 0.
int record_page(const std::string& pagePath, const std::string& /*homePath*/, QObject* /*parent*/) {
    shown_pages().push_back(pagePath);
    return 0;
}

// The override does not call the base class, so a refresh of this dialog does nothing except raise
// the count.
class CountingDialog : public HVDialogQt {
public:
    int update_display() override {
        ++displays;
        return 0;
    }
    int displays = 0;
};

// Two icon buttons that live in an overflow bar until the main bar has room.
struct Overflow : ::testing::Test {
    // Both bars get the window as parent and start as separate widgets. The overflow bar receives
    // its two buttons before it is handed to the main bar, so there is something to move at the
    // first refresh.
    Overflow() : bar(new HVButtonBoxQt(&window)), overflow(new HVButtonBoxQt(&window)) {
        bar->setObjectName("bar");
        overflow->setObjectName("overflow");
        first = overflow->add_add_button("", "Add", false, nullptr);
        second = overflow->add_edit_button("", "Edit", false, nullptr);
        bar->add_close_button("", "", false, nullptr);
        bar->add_sub_box(overflow, true, false);
        // The bar's own layout must not keep it as wide as all its buttons.
        bar->setMinimumSize(1, 1);
        window.resize(800, 200);
        window.show();
    }
    // Sets the width, lets pending events run, then refreshes explicitly, so the checks that
    // follow see a settled bar. A failed ASSERT here leaves this helper but not the test that
    // called it.
    void bar_width(int width) {
        bar->setGeometry(0, 0, width, 40);
        QApplication::processEvents();
        ASSERT_EQ(0, bar->update_buttons());
    }
    // Declared ahead of the bars because their initialisers take its address.
    QWidget window;
    HVButtonBoxQt* bar;
    HVButtonBoxQt* overflow;
    QPushButton* first;
    QPushButton* second;
};

}  // namespace

TEST(ButtonBoxUpdate, ActionButtonsFollowTheirActions) {
    QWidget window;
    HVButtonBoxQt* bar = new HVButtonBoxQt(&window);
    QAction hiding("Hide me", &window);
    QAction staying("Stay", &window);
    hiding.setToolTip("Hides when disabled");
    // The second argument makes the difference between the two buttons: true hides the button
    // while its action is disabled, false leaves it in place.
    QPushButton* hides = bar->add_action_button(&hiding, true, false, false, false);
    QPushButton* stays = bar->add_action_button(&staying, false, false, false, false);
    EXPECT_EQ(28, hides->height());
    EXPECT_EQ("Hide me", hides->text());
    window.show();
    hiding.setEnabled(false);
    staying.setEnabled(false);
    ASSERT_EQ(0, bar->update_buttons());
    // isHidden() tells whether the button itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(hides->isHidden());
    EXPECT_FALSE(stays->isHidden());
    hiding.setEnabled(true);
    hiding.setText("Shown again");
    // There is no update_buttons() call this time. The ten extra pixels make it a real size
    // change, and that alone has to bring the button back with its new text.
    bar->resize(bar->width() + 10, bar->height());
    EXPECT_FALSE(hides->isHidden()) << "a resize refreshes the bar";
    EXPECT_EQ("Shown again", hides->text());
}

TEST(ButtonBoxUpdate, IconActionButtonsAreSmallAndFlatAndCheckableLikeTheirActions) {
    HVButtonBoxQt bar;
    QAction action(QIcon(":/LibGui/images/32/Edit.png"), "Edit", nullptr);
    // Set before the button is made, since the button is checked without any refresh.
    action.setCheckable(true);
    QPushButton* button = bar.add_action_button(&action, false, true, false, true);
    EXPECT_EQ(QSize(32, 32), button->size());
    EXPECT_EQ(QSize(24, 24), button->iconSize());
    EXPECT_TRUE(button->isFlat());
    EXPECT_TRUE(button->isCheckable());
}

TEST_F(Overflow, SubBoxButtonsComeInWhenThereIsRoomAndGoOutWhenNot) {
    // 700 pixels hold the close button and both overflow buttons, so the sub-box is merged: its
    // buttons are moved into the main bar and the emptied overflow bar is hidden.
    bar_width(700);
    EXPECT_TRUE(overflow->is_merged());
    EXPECT_TRUE(overflow->isHidden());
    EXPECT_TRUE(bar->isAncestorOf(first));
    EXPECT_TRUE(bar->isAncestorOf(second));

    // Measured while merged, so it is the width needed for all the buttons. Half of it cannot hold
    // them, which forces the split below without relying on the pixel sizes of a style.
    const int wanted = bar->buttons_width();
    EXPECT_GE(wanted, first->width() + second->width()) << "merged buttons count in the bar's width";
    bar_width(wanted / 2);
    EXPECT_FALSE(overflow->is_merged());
    EXPECT_FALSE(overflow->isHidden());
    // Ancestry shows that the button was really handed back to the other bar, not just hidden in
    // this one.
    EXPECT_TRUE(overflow->isAncestorOf(first));
    EXPECT_FALSE(bar->isAncestorOf(first));
    EXPECT_EQ(QMargins(10, 5, 10, 5), overflow->button_layout()->contentsMargins());

    bar_width(700);
    EXPECT_TRUE(bar->isAncestorOf(first)) << "they come back once there is room again";
}

TEST_F(Overflow, ClearingGivesMergedButtonsBackToTheirOverflowBar) {
    bar_width(700);
    ASSERT_TRUE(overflow->is_merged());
    // A QPointer turns null when its object is destroyed, so a deleted button is noticed before
    // the raw pointer first is used again.
    QPointer<QPushButton> kept = first;
    bar->clear_buttons();
    ASSERT_FALSE(kept.isNull()) << "the overflow bar's buttons are not the bar's to delete";
    EXPECT_TRUE(overflow->isAncestorOf(first));
    EXPECT_FALSE(overflow->is_merged());
    EXPECT_FALSE(overflow->isHidden());
    EXPECT_FALSE(overflow->is_empty());
    EXPECT_EQ(0, overflow->update_buttons());
    const int spacing = overflow->button_layout()->spacing();
    // Each button counts with its width plus one spacing, and a negative layout spacing is
    // replaced by 10. Two buttons of 80 with spacing -1 would give 2 * (80 + 10) = 180. The
    // formula takes both buttons to be as wide as the first.
    EXPECT_EQ(2 * (first->width() + (spacing < 0 ? 10 : spacing)), overflow->buttons_width());
}

TEST_F(Overflow, ClearingForgetsTheSubBoxes) {
    // Cleared before any refresh, so the overflow bar has not been merged yet and keeps its
    // buttons.
    bar->clear_buttons();
    EXPECT_TRUE(bar->is_empty());
    // The same width merges the sub-box in the other tests. Here nothing moves, because the
    // cleared bar no longer knows it.
    bar_width(700);
    EXPECT_FALSE(overflow->is_merged());
    EXPECT_TRUE(overflow->isAncestorOf(first));
}

TEST(ButtonBoxUpdate, TheHelpSlotShowsTheBarsPage) {
    HVHelp::Viewer former = HVHelp::set_viewer(&record_page);
    shown_pages().clear();
    HVButtonBoxQt bar;
    bar.add_help_button(nullptr, "prayer_main", "");
    bar.show_help();
    // The former viewer goes back before the assertions, so a failure cannot leave the recorder
    // installed for later tests.
    HVHelp::set_viewer(former);
    ASSERT_EQ(1u, shown_pages().size());
    EXPECT_EQ(HVHelp::instance()->page_path("prayer_main"), shown_pages()[0]);
}

TEST(ButtonBoxUpdate, TheHelpButtonOpensTheTourOverItsWindowAndSetsTheWindowsHelp) {
    CountingDialog dialog;
    dialog.resize(400, 300);
    HVButtonBoxQt* bar = new HVButtonBoxQt(&dialog);
    // Naming the dialog as help window passes the page and the text on to it at once, before any
    // click.
    QPushButton* help = bar->add_help_button(&dialog, "person_edit", "Edit a person.");
    EXPECT_EQ("person_edit", dialog.manual());
    EXPECT_EQ("Edit a person.", dialog.help_text());
    // The cast brings the result back to the dialog's own type, so that the same object is
    // compared whatever base type help_window() returns.
    EXPECT_EQ(&dialog, dynamic_cast<CountingDialog*>(bar->help_window()));
    dialog.show();
    QTest::mouseClick(help, Qt::LeftButton);
    auto* tour = dialog.findChild<HVPageIntroQt*>();
    ASSERT_NE(nullptr, tour);
    EXPECT_EQ("person_edit", tour->help_page());
    // Showing the dialog and opening the tour may already have refreshed it, so the check is on
    // the increase.
    const int before = dialog.displays;
    emit tour->do_parent_update();
    EXPECT_EQ(before + 1, dialog.displays) << "the tour's undo refreshes the dialog through do_update";
    tour->close();
}

TEST(ButtonBoxUpdate, DoUpdateRefreshesTheBarsWindow) {
    CountingDialog dialog;
    HVButtonBoxQt* bar = new HVButtonBoxQt(&dialog);
    // The bar finds the dialog through its parent, as no help window was given.
    bar->do_update();
    EXPECT_EQ(1, dialog.displays);
    HVButtonBoxQt alone;
    alone.do_update();  // not in a window of ours: nothing to refresh
}

TEST(ButtonBoxUpdate, WithoutAHelpWindowTheTourLiesOverTheBarsParent) {
    QWidget page;
    page.resize(300, 200);
    HVButtonBoxQt* bar = new HVButtonBoxQt(&page);
    // With no help window and a plain QWidget as parent, the tour has to fall back on that parent.
    QPushButton* help = bar->add_help_button(nullptr, "vezaz_list", "");
    page.show();
    QTest::mouseClick(help, Qt::LeftButton);
    auto* tour = page.findChild<HVPageIntroQt*>();
    ASSERT_NE(nullptr, tour);
    // The geometry is relative to the page, so this means the tour covers it from corner to
    // corner.
    EXPECT_EQ(QRect(0, 0, 300, 200), tour->geometry());
    tour->close();
}
