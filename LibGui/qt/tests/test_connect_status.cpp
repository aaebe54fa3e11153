// The status strip over a main window and the scoped wait cursor.
#include "LibCore/application/hvapplication.h"
#include "LibGui/qt/window/hvappstatusqt.h"
#include "LibGui/qt/window/hvsetcursorqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Checks the status page laid over a window and the cursor object that lasts for one scope. A
// status text is not passed to the page: set_status stores it in the application object, and the
// page picks it up when update_display is called, so each test sets the text first and updates
// afterwards. The page then shows or hides itself and fixes the width of its line from the text
// and the window. The fixture remembers the text it has set, because that text is needed to clear
// it again.
struct StatusStrip : ::testing::Test {
    // The program's application object for the test alone: asking for the
    // application without one would leave a plain one behind for later tests.
    hvguitest::TestAppQt app;
    QWidget window;
    std::string shown;
    StatusStrip() {
        window.resize(600, 300);
        window.show();
    }
    ~StatusStrip() override {
        // This runs before the member app is destroyed, so the status is cleared on the
        // application object that took it.
        if (!shown.empty()) HVApplication::instance()->clear_status(shown, true);
    }
    void set_status(const std::string& text) {
        // The previous text is removed before the new one is set, so that two do not stand at
        // once. An empty text therefore just clears, which is how a test asks for no status.
        if (!shown.empty()) HVApplication::instance()->clear_status(shown, true);
        shown = text;
        if (!text.empty()) HVApplication::instance()->set_status(text, 0, true, 0);
    }
    static int advance(const HVAppStatusQt& page, const std::string& text) {
        // Measured with the line's own font, so the expected widths hold whatever fonts the
        // machine has.
        return QFontMetrics(page.status_line()->font()).horizontalAdvance(QString::fromStdString(text));
    }
};

TEST_F(StatusStrip, FormAsBuilt) {
    HVAppStatusQt page(&window);
    EXPECT_EQ(page.objectName(), "HVAppStatusQt");
    EXPECT_EQ(page.windowTitle(), "Dialog");
    EXPECT_TRUE(page.testAttribute(Qt::WA_DeleteOnClose));
    ASSERT_NE(page.findChild<QWidget*>("frame"), nullptr);
    EXPECT_EQ(page.findChild<QWidget*>("frame")->styleSheet(), "QFrame\n{\n  background: rgba(255,255,255,40)\n}");
    QLineEdit* line = page.findChild<QLineEdit*>("appStatus");
    // Asserted rather than expected because the checks below use the pointer.
    ASSERT_EQ(line, page.status_line());
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_EQ(line->styleSheet(), "QLineEdit\n{\n  background: rgb(255, 252, 180)\n}");
    for (const char* name : {"verticalLayout_3", "verticalLayout_2", "horizontalLayout", "verticalLayout"})
        EXPECT_NE(page.findChild<QLayout*>(name), nullptr) << name;
}

// A short text is 10 pixels wider than its advance; the page covers the window.
TEST_F(StatusStrip, ShortTextWidth) {
    set_status("Saving...");
    HVAppStatusQt page(&window);
    EXPECT_EQ(page.update_display(), 0);
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.geometry(), QRect(0, 0, 600, 300));
    EXPECT_EQ(page.status_line()->text(), "Saving...");
    const int expected = advance(page, "Saving...") + 10;
    EXPECT_EQ(page.status_line()->minimumWidth(), expected);
    EXPECT_EQ(page.status_line()->maximumWidth(), expected);
}

// A text wider than the window is 40 pixels narrower than the window.
TEST_F(StatusStrip, WideTextIsCapped) {
    const std::string wide(400, 'W');
    set_status(wide);
    HVAppStatusQt page(&window);
    // Makes sure the text really reaches the limit: 560 is the window's 600 pixels less 40, and a
    // narrower text would test the ordinary width instead.
    ASSERT_GT(advance(page, wide) + 10, 560);
    page.update_display();
    EXPECT_EQ(page.status_line()->minimumWidth(), 560);
    EXPECT_EQ(page.status_line()->maximumWidth(), 560);
    page.show();
    // The minimum and maximum are set at once, but the layout gives the line its actual width and
    // place while events are handled.
    QApplication::processEvents();
    EXPECT_EQ(page.status_line()->width(), 560);
    // The line sits 20 pixels from the left edge of the frame's contents.
    auto* frame = page.findChild<QFrame*>("frame");
    EXPECT_EQ(page.status_line()->mapTo(frame, QPoint(0, 0)).x() - frame->contentsRect().x(), 20);
}

TEST_F(StatusStrip, NoTextHidesThePage) {
    set_status("Loading");
    HVAppStatusQt page(&window);
    page.update_display();
    EXPECT_TRUE(page.isVisible());
    set_status("");
    page.update_display();
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(page.status_line()->text(), "");
    // The empty text follows the short text's rule: an advance of 0 plus 10 pixels.
    EXPECT_EQ(page.status_line()->maximumWidth(), 10);
}

TEST_F(StatusStrip, ClosingDeletesThePage) {
    set_status("Loading");
    // Made with new because closing deletes it, and held by a QPointer so that the deletion can be
    // seen.
    QPointer<HVAppStatusQt> page = new HVAppStatusQt(&window);
    page->update_display();
    page->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

TEST_F(StatusStrip, DumpHasHeadingOnly) {
    HVAppStatusQt page(&window);
    std::ostringstream out;
    page.dump(out, 0);
    EXPECT_EQ(out.str(), "HVAppStatusQt\n");
}

TEST(WaitCursor, NestedCursorsRestoreInTurn) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        HVSetCursorQt outer{QCursor(Qt::WaitCursor)};
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            // Qt keeps override cursors on a stack and reports the top one, or null when it is
            // empty. Leaving this block must take off one entry, so the outer wait cursor shows
            // again.
            HVSetCursorQt inner{QCursor(Qt::BusyCursor)};
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        }
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitCursor, RestoredWhenAnExceptionLeaves) {
    try {
        // The exception unwinds this object before the handler runs, so the cursor is already back
        // when the test looks at it.
        HVSetCursorQt busy{QCursor(Qt::WaitCursor)};
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
