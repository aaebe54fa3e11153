// The rich-text view: content replaced in place, selection and copying,
// context requests, swipes and its set-up.
#include "LibGui/qt/window/hvplatformmenuqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/tests/textedittestsupport.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using hvguitest::set_swipe;
using hvguitest::SwipeRecorder;

// These tests cover HVTextBrowserQt as a view: replacing its content without losing the scroll
// position, selecting and copying, context requests, swipes, its initial settings and its dump.
// The fixture places the browser inside a SwipeRecorder window, which notes the swipes that the
// browser passes on. Keyboard, focus and clipboard checks rely on that window being active, so the
// fixture waits for this first. The numbered lines built here give content long enough to scroll.
std::string numbered_lines(const std::string& word, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += word + " " + std::to_string(i) + "\n";
    return text;
}

struct TextBrowser : ::testing::Test {
    TextBrowser() {
        window.resize(400, 300);
        browser.setGeometry(10, 10, 300, 200);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The middle of the character at position in the document, in viewport
    // coordinates.
    QPoint point_of(int position) const {
        // Averages the left edges of this character and the next, so both must stand on the same
        // line; the height comes from the first alone.
        QTextCursor cursor(browser.document());
        cursor.setPosition(position);
        const QRect before = browser.cursorRect(cursor);
        cursor.setPosition(position + 1);
        return QPoint((before.x() + browser.cursorRect(cursor).x()) / 2, before.center().y());
    }

    SwipeRecorder window;
    // A child of window but declared after it, so it is destroyed first and the window does not
    // try to delete a member.
    HVTextBrowserQt browser{&window};
};

TEST_F(TextBrowser, ReplacedContentKeepsTheSlider) {
    browser.set_text_keep_scroll(numbered_lines("Line", 200));
    QScrollBar* bar = browser.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The middle is used because a slider thrown back to the top or bottom could not pass for one
    // that was kept.
    const int middle = bar->maximum() / 2;
    bar->setSliderPosition(middle);

    HVMarkupPage page(true);
    // The content is replaced in turn as plain text, as markup and as HTML, each with 200 lines so
    // that the old slider position still fits.
    page.add_text(numbered_lines("Entry", 200));
    browser.set_markup_keep_scroll(page);
    EXPECT_EQ(bar->sliderPosition(), middle);
    EXPECT_TRUE(browser.toPlainText().startsWith("Entry 0"));

    std::string rich;
    for (int i = 0; i < 200; ++i) rich += "<p>Rich " + std::to_string(i) + "</p>";
    browser.set_text_keep_scroll(rich);
    EXPECT_EQ(bar->sliderPosition(), middle);
    EXPECT_TRUE(browser.toPlainText().startsWith("Rich 0"));
}

TEST_F(TextBrowser, TextIsTakenUpToItsFirstNulByte) {
    // The length of 14 is seven bytes of text, the NUL and six hidden bytes; without it
    // std::string itself would stop at the NUL. The literal is split before the e, which would
    // otherwise be read as part of the hex escape.
    browser.set_text_keep_scroll(std::string("Gr\xC3\xBC\xC3\x9F" "e\0hidden", 14));
    EXPECT_EQ(browser.toPlainText(), QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e"));
}

TEST_F(TextBrowser, PlainTextStaysPlain) {
    // The < and & must not make the view take this text for HTML.
    browser.set_text_keep_scroll("a < b & c");
    EXPECT_EQ(browser.toPlainText(), "a < b & c");
}

TEST_F(TextBrowser, SelectionMakesItEditableUntilItIsGone) {
    browser.set_text_keep_scroll("Some words to select");
    ASSERT_TRUE(browser.isReadOnly());
    QTextCursor cursor = browser.textCursor();
    cursor.setPosition(0);
    // KeepAnchor leaves the anchor at 0, so this selects the first four characters, "Some".
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    browser.setTextCursor(cursor);
    EXPECT_FALSE(browser.isReadOnly());
    // Returning to read-only is not enough by itself: setReadOnly sets the interaction flags anew,
    // so those for keys and links must be restored as well.
    cursor.clearSelection();
    browser.setTextCursor(cursor);
    EXPECT_TRUE(browser.isReadOnly());
    // Back to selecting by mouse and by keys, links reachable by both.
    EXPECT_EQ(browser.textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                                  Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Never a keyboard grab: other programs keep their keys.
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

TEST_F(TextBrowser, SelectionByKeysAfterASelectionIsGone) {
    browser.set_text_keep_scroll("abcdef");
    browser.selectAll();
    QTextCursor cursor = browser.textCursor();
    cursor.setPosition(0);
    browser.setTextCursor(cursor);
    browser.setFocus();
    // A behaviour check of those flags: Shift and Right from position 0 can select "a" only if
    // selecting by keyboard works again.
    QTest::keyClick(&browser, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(browser.textCursor().selectedText(), "a");
}

TEST_F(TextBrowser, ContextRequestCarriesTheLinkUnderThePointer) {
    browser.setHtml("<p><a href=\"https://harvolt.example/prayer\">Prayer</a> and plain words</p>");
    QSignalSpy spy(&browser, &HVTextBrowserQt::contextRequested);
    // "Prayer" takes positions 0 to 5, so 2 is inside the link, while 14 is the i of "plain".
    const QPoint overLink = point_of(2);
    const QPoint overText = point_of(14);
    QContextMenuEvent onLink(QContextMenuEvent::Mouse, overLink, browser.viewport()->mapToGlobal(overLink));
    QApplication::sendEvent(browser.viewport(), &onLink);
    QContextMenuEvent onText(QContextMenuEvent::Mouse, overText, browser.viewport()->mapToGlobal(overText));
    QApplication::sendEvent(browser.viewport(), &onText);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), "https://harvolt.example/prayer");
    EXPECT_EQ(spy.at(0).at(1).toPoint(), overLink);
    // Away from a link the signal is still sent, with an empty address.
    EXPECT_EQ(spy.at(1).at(0).toString(), "");
    EXPECT_EQ(spy.at(1).at(1).toPoint(), overText);
    EXPECT_TRUE(onLink.isAccepted());
}

TEST_F(TextBrowser, SwipeWithoutReceiverGoesToTheEnclosingHandler) {
    HVSwipeGesture gesture;
    set_swipe(gesture, HVSwipeGesture::Left, 0);
    EXPECT_TRUE(browser.swipe(&gesture));
    EXPECT_EQ(window.swipes, std::vector<std::string>{"left"});
    HVTextBrowserQt alone(nullptr);
    // With neither a receiver nor an enclosing handler the swipe is reported as not taken.
    EXPECT_FALSE(alone.swipe(&gesture));
}

TEST_F(TextBrowser, SwipeWithReceiverIsSignalledInDirectionOrder) {
    // The spies connect to the signals, and that is what gives the browser a receiver here.
    QSignalSpy right(&browser, &HVTextBrowserQt::swipe_right);
    QSignalSpy up(&browser, &HVTextBrowserQt::swipe_up);
    HVSwipeGesture gesture;
    // With both directions set the horizontal one wins, so only swipe_right is sent; up is sent
    // once the horizontal direction is 0.
    set_swipe(gesture, HVSwipeGesture::Right, HVSwipeGesture::Up);
    EXPECT_TRUE(browser.swipe(&gesture));
    EXPECT_EQ(right.count(), 1);
    EXPECT_EQ(up.count(), 0);
    set_swipe(gesture, 0, HVSwipeGesture::Up);
    EXPECT_TRUE(browser.swipe(&gesture));
    EXPECT_EQ(up.count(), 1);
    set_swipe(gesture, 0, 0);
    HVTextBrowserQt alone(nullptr);
    // A gesture with no direction counts as taken, even where there is no one to pass it to.
    EXPECT_TRUE(alone.swipe(&gesture));
    EXPECT_TRUE(window.swipes.empty());
}

TEST_F(TextBrowser, PopUpMenuCopiesAndSelectsAll) {
    browser.set_text_keep_scroll("first second");
    ASSERT_TRUE(browser.is_menu_enabled());
    // The menu's signal is emitted directly, so the test covers its connection to the browser
    // without opening a pop-up.
    emit browser.menu()->select_all_selected();
    EXPECT_EQ(browser.textCursor().selectedText(), "first second");
    QTextCursor cursor = browser.textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    browser.setTextCursor(cursor);
    emit browser.menu()->copy_selected();
    EXPECT_EQ(QApplication::clipboard()->text(), "first");
    browser.select_all_pressed();
    browser.copy_pressed();
    EXPECT_EQ(QApplication::clipboard()->text(), "first second");
}

TEST_F(TextBrowser, SetUp) {
    EXPECT_EQ(browser.focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(browser.contextMenuPolicy(), Qt::CustomContextMenu);
    // With openLinks off, QTextBrowser only reports a click, and the decision about where it leads
    // stays with this class.
    EXPECT_FALSE(browser.openLinks());
    EXPECT_FALSE(browser.openExternalLinks());
    EXPECT_EQ(browser.textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                                  Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
}

TEST_F(TextBrowser, DumpShowsTheGestureHandler) {
    std::ostringstream out;
    browser.dump(out, 0);
    std::ostringstream handler;
    // The qualified name bypasses virtual dispatch, which would run the browser's own dump again.
    // Indent 1 matches the depth at which the base class appears in it.
    static_cast<const HVGestureHandlerQt&>(browser).HVGestureHandlerQt::dump(handler, 1);
    EXPECT_EQ(out.str(), "HVTextBrowserQt\n Base Class\n" + handler.str());
}

}  // namespace
