// The program's label: selectable text, copy and select-all, swipes.
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/window/hvplatformmenuqt.h"
#include "LibGui/qt/window/hvswipegesture.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <sstream>

namespace {

// Checks the label's selection and copying, by direct call and through its pop-up menu, its
// reading of UTF-8 and its routing of swipes. The helper type sets both directions by hand, so no
// touch input is needed. A label signals a swipe itself when a receiver is connected; otherwise
// the swipe goes up through the parents to a handler that takes it. The tests share the clipboard,
// so those that use it first put it into a known state.
struct Swipe : HVSwipeGesture {
    Swipe(int horizontal, int vertical) {
        m_horizontal = horizontal;
        m_vertical = vertical;
    }
};

}  // namespace

TEST(Label, TextIsSelectableByMouse) {
    HVLabelQt label(nullptr);
    EXPECT_EQ(label.textInteractionFlags(), Qt::TextSelectableByMouse);
}

TEST(Label, SelectAllAndCopyPutTheWholeTextOnTheClipboard) {
    HVLabelQt label(nullptr);
    label.setText("Morning prayer");
    // Were a copy without a selection to do nothing, this text would remain and the check below
    // would fail.
    QApplication::clipboard()->setText("before");
    // Nothing selected: an empty text.
    label.copy_pressed();
    EXPECT_EQ(QApplication::clipboard()->text(), "");
    label.select_all_pressed();
    EXPECT_EQ(label.selectedText(), "Morning prayer");
    label.copy_pressed();
    EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Clipboard), "Morning prayer");
}

TEST(Label, ThePopUpMenuCopiesAndSelectsAll) {
    HVLabelQt label(nullptr);
    label.setText("Evening");
    // Emitting the menu's signal stands for the user's choice, so the menu need not open.
    emit label.menu()->select_all_selected();
    EXPECT_EQ(label.selectedText(), "Evening");
    QApplication::clipboard()->clear();
    emit label.menu()->copy_selected();
    EXPECT_EQ(QApplication::clipboard()->text(), "Evening");
}

TEST(Label, SetTextReadsUtf8) {
    QLabel plain;
    // Nine bytes become four characters. The function is static and works on a plain QLabel too.
    HVLabelQt::set_text(&plain, "\xd1\x91\xe2\x80\x9cx\xe2\x80\x9d");
    EXPECT_EQ(plain.text(), QString::fromUtf8("\xd1\x91\xe2\x80\x9cx\xe2\x80\x9d"));
    EXPECT_EQ(plain.text().size(), 4);
}

TEST(Label, ASwipeWithAReceiverIsSignalledAndClearsTheSelection) {
    HVLabelQt label(nullptr);
    label.setText("text");
    label.select_all_pressed();
    // The spy is the receiver: its connection alone makes the label take the swipe.
    QSignalSpy left(&label, &HVLabelQt::swipe_left);
    Swipe swipe(HVSwipeGesture::Left, HVSwipeGesture::None);
    EXPECT_TRUE(label.swipe(&swipe));
    EXPECT_EQ(left.count(), 1);
    EXPECT_FALSE(label.hasSelectedText());
}

TEST(Label, ASwipeWithoutAReceiverGoesToTheNearestHandler) {
    HVLabelQt outer(nullptr);
    // A plain widget between the two labels, which the search for a handler must pass over.
    QWidget middle(&outer);
    auto* inner = new HVLabelQt(&middle);
    QSignalSpy outerLeft(&outer, &HVLabelQt::swipe_left);
    Swipe swipe(HVSwipeGesture::Left, HVSwipeGesture::None);
    EXPECT_TRUE(inner->swipe(&swipe));
    EXPECT_EQ(outerLeft.count(), 1);
}

TEST(Label, ASwipeThatNoHandlerTakesIsNotHandled) {
    QWidget plain;
    auto* label = new HVLabelQt(&plain);
    Swipe swipe(HVSwipeGesture::Left, HVSwipeGesture::None);
    EXPECT_FALSE(label->swipe(&swipe));
}

TEST(Label, TheFirstDirectionDecidesAndNoDirectionIsHandled) {
    HVLabelQt label(nullptr);
    QSignalSpy right(&label, &HVLabelQt::swipe_right);
    QSignalSpy up(&label, &HVLabelQt::swipe_up);
    QSignalSpy down(&label, &HVLabelQt::swipe_down);
    // Both directions are set, but only the horizontal one is signalled; the count for up stays 0.
    Swipe rightUp(HVSwipeGesture::Right, HVSwipeGesture::Up);
    EXPECT_TRUE(label.swipe(&rightUp));
    Swipe downOnly(HVSwipeGesture::None, HVSwipeGesture::Down);
    EXPECT_TRUE(label.swipe(&downOnly));
    EXPECT_EQ(right.count(), 1);
    EXPECT_EQ(up.count(), 0);
    EXPECT_EQ(down.count(), 1);
    Swipe none(HVSwipeGesture::None, HVSwipeGesture::None);
    // Counts as handled although nothing is signalled, so the swipe goes no further.
    EXPECT_TRUE(label.swipe(&none));
}

TEST(Label, TheDumpHoldsTheMixIn) {
    HVLabelQt label(nullptr);
    std::ostringstream out;
    label.dump(out, 0);
    EXPECT_EQ(out.str().rfind("HVLabelQt\n Base Class\n    HVGestureHandlerQt\n", 0), 0u) << out.str();
}
