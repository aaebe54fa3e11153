// The plain-text field: UTF-8 text, the paste clean-up by slot and by key,
// swipes, focus on the desktop and the details editor's result.
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibGui/qt/tests/textedittestsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using hvguitest::set_swipe;
using hvguitest::SwipeRecorder;

// These tests cover HVTextEditQt: text going in and out as UTF-8, the clean-up of pasted text, the
// edit slots, swipes, and taking over the text of a details editor. Most use the fixture, whose
// SwipeRecorder window must be active before keys and focus work. The details tests build their
// own field instead, since the result depends on whether a dialog encloses it.
struct TextEdit : ::testing::Test {
    TextEdit() {
        window.resize(400, 300);
        edit.setGeometry(10, 10, 300, 200);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Selects from the start of line first to the end of line last (0-based).
    void select_lines(int first, int last) {
        QTextCursor cursor(edit.document()->findBlockByNumber(first));
        const QTextBlock end = edit.document()->findBlockByNumber(last);
        // A block's length includes its separator, hence the minus one. In the five-line text of
        // the selection test, "three" starts at 13 with length 6, so the selection ends at 18,
        // before the line break.
        cursor.setPosition(end.position() + end.length() - 1, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
    }

    SwipeRecorder window;
    HVTextEditQt edit{&window};
};

TEST_F(TextEdit, TextIsUtf8AndSettingItDropsTheUndoHistory) {
    edit.set_text("Gr\xC3\xBC\xC3\x9F" "e\nzwei");
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e\nzwei"));
    EXPECT_EQ(edit.get_text(), "Gr\xC3\xBC\xC3\x9F" "e\nzwei");
    edit.setFocus();
    // A typed letter creates an undo step first; without one the check after the second set_text
    // would prove nothing.
    QTest::keyClicks(&edit, "x");
    EXPECT_TRUE(edit.document()->isUndoAvailable());
    edit.set_text("new");
    EXPECT_FALSE(edit.document()->isUndoAvailable());
}

TEST_F(TextEdit, CleanTextJoinsTheWholeTextWithoutSelection) {
    edit.set_text("one\ntwo\n\nthree");
    edit.clean_text();
    // A single line break becomes a space and an empty line stays as a paragraph break. Each
    // joined paragraph ends with a space, the last one included.
    EXPECT_EQ(edit.get_text(), "one two \n\nthree ");
}

TEST_F(TextEdit, ControlShiftMCleansAndOtherModifiersDoNot) {
    edit.set_text("one\ntwo");
    edit.setFocus();
    // Control and M without Shift must leave the text alone.
    QTest::keyClick(&edit, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(edit.get_text(), "one\ntwo");
    QTest::keyClick(&edit, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.get_text(), "one two ");
}

TEST_F(TextEdit, ControlShiftMChangesOnlyTheSelectionAndJoinsItsLines) {
    edit.set_text("head\none\ntwo\nthree\ntail");
    select_lines(1, 3);
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    // The break before "tail" lies outside the selection, so it stays, after the space that the
    // clean-up adds.
    EXPECT_EQ(edit.get_text(), "head\none two three \ntail");
}

TEST_F(TextEdit, CleanTextKeepsLettersWholeAndMakesQuotesPlain) {
    // The first two bytes are one letter, which must come through unbroken; the curly double
    // quotes around x take three bytes each and become plain ones.
    edit.set_text("\xD1\x91\xE2\x80\x9Cx\xE2\x80\x9D");
    edit.clean_text();
    EXPECT_EQ(edit.get_text(), "\xD1\x91\"x\" ");
    edit.set_text("a \xE2\x80\x98" "b\xE2\x80\x99\nc");
    edit.selectAll();
    edit.clean_text();
    // The clean-up of a full selection gives the same kind of result: single quotes made plain,
    // lines joined and a space at the end.
    EXPECT_EQ(edit.get_text(), "a 'b' c ");
}

TEST_F(TextEdit, EditSlotsReachTheClipboard) {
    edit.set_text("copied");
    edit.select_all_pressed();
    edit.copy_pressed();
    EXPECT_EQ(QApplication::clipboard()->text(), "copied");
    // Copying left the selection in place, so the cut takes the whole text and refills the
    // clipboard for the two pastes.
    edit.cut_pressed();
    EXPECT_EQ(edit.get_text(), "");
    edit.paste_pressed();
    edit.paste_pressed();
    EXPECT_EQ(edit.get_text(), "copiedcopied");
}

TEST_F(TextEdit, SwipeWithoutReceiverGoesToTheEnclosingHandler) {
    HVSwipeGesture gesture;
    set_swipe(gesture, HVSwipeGesture::Left, 0);
    EXPECT_TRUE(edit.swipe(&gesture));
    EXPECT_EQ(window.swipes, std::vector<std::string>{"left"});
    HVTextEditQt alone(nullptr);
    EXPECT_FALSE(alone.swipe(&gesture));
}

TEST_F(TextEdit, SwipeWithReceiverIsSignalled) {
    QSignalSpy left(&edit, &HVTextEditQt::swipe_left);
    QSignalSpy down(&edit, &HVTextEditQt::swipe_down);
    HVSwipeGesture gesture;
    // Both directions have a receiver, but only the horizontal one is signalled; down is counted
    // from the second gesture.
    set_swipe(gesture, HVSwipeGesture::Left, HVSwipeGesture::Down);
    EXPECT_TRUE(edit.swipe(&gesture));
    set_swipe(gesture, 0, HVSwipeGesture::Down);
    EXPECT_TRUE(edit.swipe(&gesture));
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(down.count(), 1);
    // Up has no receiver: passed on.
    set_swipe(gesture, 0, HVSwipeGesture::Up);
    EXPECT_TRUE(edit.swipe(&gesture));
    EXPECT_EQ(window.swipes, std::vector<std::string>{"up"});
    // No direction: taken, nothing done.
    set_swipe(gesture, 0, 0);
    HVTextEditQt alone(nullptr);
    EXPECT_TRUE(alone.swipe(&gesture));
    EXPECT_EQ(window.swipes.size(), 1u);
}

TEST_F(TextEdit, ClickOnTheDesktopOnlyFocusesTheField) {
    ASSERT_TRUE(edit.details_window());
    QTest::mouseClick(edit.viewport(), Qt::LeftButton);
    EXPECT_TRUE(edit.hasFocus());
    // No modal window has opened, although the details setting is on.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(edit.is_menu_enabled());
    edit.set_details_window(false);
    EXPECT_FALSE(edit.details_window());
}

class ApplyingDialog : public HVDialogQt {
public:
    // Records the flag of each call, so a test sees both how often the dialog was applied and with
    // what value.
    int apply(bool ok) override {
        applied.push_back(ok);
        return 0;
    }
    std::vector<bool> applied;
};

TEST(TextEditDetails, FinishedEditorTextIsTakenAndAppliedWithoutClosing) {
    ApplyingDialog dialog;
    // The dialog owns the field as its child and deletes it.
    HVTextEditQt* edit = new HVTextEditQt(&dialog);
    dialog.show();
    dialog.activateWindow();
    // Focus set before the window is active takes effect on activation, so hasFocus is checked
    // only after the wait.
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(edit->hasFocus());
    edit->details_finished("from the editor \xE2\x9C\x93");
    EXPECT_EQ(edit->get_text(), "from the editor \xE2\x9C\x93");
    EXPECT_FALSE(edit->hasFocus());
    // Exactly one apply, with false, and the dialog stays open.
    EXPECT_EQ(dialog.applied, std::vector<bool>{false});
    EXPECT_TRUE(dialog.isVisible());
}

TEST(TextEditDetails, FinishedOutsideADialogOnlyTakesTheText) {
    // With no parent there is no dialog to apply, and the text must be taken all the same.
    HVTextEditQt edit(nullptr);
    edit.details_finished("plain");
    EXPECT_EQ(edit.get_text(), "plain");
}

TEST_F(TextEdit, DumpShowsTheFlagAndTheGestureHandler) {
    std::ostringstream out;
    edit.dump(out, 0);
    std::ostringstream handler;
    static_cast<const HVGestureHandlerQt&>(edit).HVGestureHandlerQt::dump(handler, 1);
    EXPECT_EQ(out.str(), "HVTextEditQt\n detailsWindow: 1\n Base Class\n" + handler.str());
    std::ostringstream viaWindow;
    // Called through the window base class, the dump must still reach the field's own version and
    // print the same text.
    static_cast<const HVWindowQt&>(edit).dump(viaWindow, 0);
    EXPECT_EQ(viaWindow.str(), out.str());
}

}  // namespace
