// The program's button: mirroring an action, and the enable-with-tip helper.
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvbuttonqt.h"
#include "LibGui/qt/window/hvwindowqt.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sstream>

namespace {

// A filled pixmap gives an icon that is not null, which is what the buttons go by when they choose
// between icon and text.
QIcon red_icon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// A window that shows no button for its actions.
class HidingWindow : public QWidget, public HVWindowQt {
public:
    // Refuses every action, so a button can be hidden although its action is enabled.
    bool action_visible(QAction*) override { return false; }
};

}  // namespace

TEST(Button, AButtonFromAnActionTakesItsTextAndTipAndTriggersIt) {
    QWidget window;
    QAction action("Save", &window);
    action.setToolTip("Save the list");
    // The flags are hide-when-disabled and icon-wanted, in that order.
    HVButtonQt button(&action, true, false, &window);
    EXPECT_EQ(button.text(), "Save");
    EXPECT_EQ(button.toolTip(), "Save the list");
    // The spy listens to the action, not the button, so the count proves that the click was passed
    // on.
    QSignalSpy triggered(&action, &QAction::triggered);
    window.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
}

TEST(Button, WithTheIconAskedForTheButtonShowsTheIconAlone) {
    QAction action("Save", nullptr);
    action.setIcon(red_icon());
    // With the icon flag set and an icon present, the text is left empty and the padding is
    // removed by a style sheet. The sheet is compared literally, with its leading line break.
    HVButtonQt button(&action, false, true, nullptr);
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.text(), "");
    EXPECT_EQ(button.styleSheet(), "\nQPushButton {\npadding: 0px\n}");
    QAction plain("Plain", nullptr);
    // The icon is asked for here too, but the action has none. The button falls back to the text
    // and keeps its normal padding, so it does not end up blank.
    HVButtonQt fallback(&plain, false, true, nullptr);
    EXPECT_EQ(fallback.text(), "Plain");
    EXPECT_EQ(fallback.styleSheet(), "");
}

TEST(Button, HiddenWhileItsActionIsDisabledAndBackWhenEnabled) {
    QWidget window;
    QAction action("Delete", &window);
    auto* button = new HVButtonQt(&action, true, false, &window);
    window.show();
    action.setEnabled(false);
    // The test calls the refresh itself after each change of the action, so it does not depend on
    // the button following the action unasked.
    EXPECT_EQ(button->update_from_action(), HVErrC_ok);
    EXPECT_TRUE(button->isHidden());
    action.setEnabled(true);
    button->update_from_action();
    EXPECT_FALSE(button->isHidden());
}

TEST(Button, TheButtonBoxRefreshHidesAndShowsItsActionButton) {
    QWidget window;
    QAction action("Delete", &window);
    auto* box = new HVButtonBoxQt(&window);
    QPushButton* button = box->add_action_button(&action, true, false, false, false);
    // The box returns a QPushButton pointer, but the object behind it must be an HVButtonQt, the
    // type that can refresh itself from an action.
    ASSERT_NE(qobject_cast<HVButtonQt*>(button), nullptr);
    window.show();
    action.setEnabled(false);
    box->update_buttons();
    EXPECT_TRUE(button->isHidden());
    action.setEnabled(true);
    box->update_buttons();
    EXPECT_FALSE(button->isHidden());
}

TEST(Button, WithoutHideDisabledTheButtonStaysAndOnlyGreys) {
    QWidget window;
    QAction action("Delete", &window);
    // Same set-up as the hiding test except for the first flag, so that flag alone keeps the
    // button on show.
    auto* button = new HVButtonQt(&action, false, false, &window);
    window.show();
    action.setEnabled(false);
    button->update_from_action();
    EXPECT_FALSE(button->isHidden());
}

TEST(Button, TheActionsWindowDecidesWhetherTheButtonShows) {
    HidingWindow window;
    QAction action("Print", &window);
    auto* button = new HVButtonQt(&action, true, false, &window);
    window.show();
    // The action is enabled, so the window's refusal is the only reason for hiding.
    button->update_from_action();
    EXPECT_TRUE(button->isHidden());
}

TEST(Button, ARefreshTakesTheActionsNewFace) {
    QAction action("Old", nullptr);
    action.setIcon(red_icon());
    // Two buttons share one action, one showing text and one the icon, to see what a refresh does
    // to each.
    HVButtonQt text(&action, false, false, nullptr);
    HVButtonQt icon(&action, false, true, nullptr);
    action.setText("New");
    action.setToolTip("New tip");
    text.update_from_action();
    icon.update_from_action();
    EXPECT_EQ(text.text(), "New");
    EXPECT_EQ(text.toolTip(), "New tip");
    // The action's new text must not appear beside the icon; the new tip is taken over by both
    // buttons.
    EXPECT_EQ(icon.text(), "");
    EXPECT_FALSE(icon.icon().isNull());
    EXPECT_EQ(icon.toolTip(), "New tip");
}

TEST(Button, AButtonWithoutAnActionIgnoresClicksAndRefreshes) {
    QWidget window;
    // The bytes are UTF-8 for a word of three letters. Read one character per byte they would give
    // five.
    auto* button = new HVButtonQt("\xc3\xa9t\xc3\xa9", &window);
    window.show();
    EXPECT_EQ(button->text(), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    QTest::mouseClick(button, Qt::LeftButton);
    // Calls the slot directly as well, so the missing action is met both through a click and
    // without one.
    button->button_pressed();
    EXPECT_EQ(button->update_from_action(), HVErrC_ok);
    EXPECT_EQ(button->text(), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->action(), nullptr);
}

TEST(Button, TheDumpShowsTheHideFlag) {
    std::ostringstream withText, plain;
    HVButtonQt("Ok", nullptr).dump(withText, 0);
    // The cast picks the constructor that takes just a parent; a bare nullptr would not say which
    // one is meant. This constructor leaves the hide flag at 0, while the one with a text sets it
    // to 1.
    HVButtonQt(static_cast<QWidget*>(nullptr)).dump(plain, 0);
    EXPECT_EQ(withText.str(), "HVButtonQt\n hideDisabled: 1\n");
    EXPECT_EQ(plain.str(), "HVButtonQt\n hideDisabled: 0\n");
}

TEST(Button, EnableWithTipKeepsTheTipWhenNoneIsGiven) {
    QWidget widget;
    widget.setToolTip("old");
    // An empty tip means "leave the tip alone", not "remove it". The enabled state is changed
    // either way.
    HVButtonQt::enable_with_tip(&widget, false, "");
    EXPECT_FALSE(widget.isEnabled());
    EXPECT_EQ(widget.toolTip(), "old");
    // A tip that is given replaces the old one and is read as UTF-8, here with curly quotes.
    HVButtonQt::enable_with_tip(&widget, true, "\xe2\x80\x9cnew\xe2\x80\x9d");
    EXPECT_TRUE(widget.isEnabled());
    EXPECT_EQ(widget.toolTip(), QString::fromUtf8("\xe2\x80\x9cnew\xe2\x80\x9d"));
}
