// Every top-level window opens inside the room its screen gives, whatever
// size it was built with or kept from an earlier run on a larger screen: the
// offscreen screen of the tests is 800 x 600.
#include "LibGui/qt/dialog/hvdetailsqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using hvguitest::CountingWindow;
using hvguitest::ModalAnswerer;
using hvguitest::RecordingDialog;
using hvguitest::WindowSettings;

namespace {

// Where the window lies past its screen's room, empty when inside.
std::string overflow(const QWidget* window) {
    // The frame is measured, not the contents, so the title bar and borders have to fit too. A
    // result such as "1400x1000 at 0,0 on 800x600" appears in the failure message, because the
    // callers compare the text with an empty string.
    const QRect room = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (room.contains(frame)) return std::string();
    return std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + " at " +
           std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " on " + std::to_string(room.width()) +
           "x" + std::to_string(room.height());
}

// Stores a geometry as if an earlier run had saved it. The name must be the object name of the
// window to be opened, since the keys are built from it, as in "recordingDialog.width".
void keep(WindowSettings& settings, const std::string& name, const char* x, const char* y, const char* width,
          const char* height) {
    settings.set(name + ".x", x);
    settings.set(name + ".y", y);
    settings.set(name + ".width", width);
    settings.set(name + ".height", height);
}

// With kept set, a stored geometry of 1800 x 1000 is there before the dialog opens, and the small
// built size shows that the stored one is limited as well.
struct DialogCase {
    const char* what;
    bool kept;
    QSize built;
};

// Runs each case twice, through show_dialog() and through run_dialog(), because a dialog can open
// either way and both have to respect the screen.
TEST(WindowFit, ADialogOpensInsideItsScreen) {
    const DialogCase cases[] = {
        {"built larger than the screen", false, QSize(1400, 1000)},
        {"kept larger from a larger screen", true, QSize(300, 200)},
        {"built as wide as the screen", false, QSize(800, 400)},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSettings settings("windowfit");
        if (c.kept) keep(settings, "recordingDialog", "300", "100", "1800", "1000");
        RecordingDialog modeless;
        modeless.resize(c.built);
        ASSERT_EQ(modeless.show_dialog(), HVErrC_ok);
        EXPECT_EQ(overflow(&modeless), "");
        modeless.close_dialog(HVErrC_ok, false);

        auto* modal = new RecordingDialog();
        modal->resize(c.built);
        // Starts with a text that is not empty, so a dialog that never appears fails the
        // comparison and does not pass as one that fits.
        std::string shown = "not shown";
        ModalAnswerer answerer;
        answerer.then([&shown](QWidget* box) {
            // Measured while the dialog is open, before the answer closes it.
            shown = overflow(box);
            static_cast<HVDialogQt*>(box)->close_dialog(HVErrC_ok, false);
        });
        answerer.run([&] { HVDialogQt::run_dialog(modal); });
        EXPECT_EQ(shown, "");
    }
}

// A dialog taller than the screen as it is built: the details text.
TEST(WindowFit, TheDetailsDialogOpensInsideItsScreen) {
    WindowSettings settings("windowfitdetails");
    std::string shown = "not shown";
    ModalAnswerer answerer;
    answerer.then([&shown](QWidget* box) {
        shown = overflow(box);
        box->close();
    });
    answerer.run([&] { HVDetailsQt::open("Details", "Some text", false, false, HVSlotQt(), false, nullptr); });
    EXPECT_EQ(shown, "");
}

// An invalid dialog size, as QSize() gives, means that the dialog sets no minimum of its own and
// only its contents limit it.
struct LeastCase {
    const char* what;
    QSize contents;
    QSize dialog;
    bool scrolled;
};

// A dialog whose contents cannot shrink to the screen: they scroll inside it,
// every control still there to reach; one that fits keeps its own layout.
TEST(WindowFit, ADialogLargerAtItsLeastThanTheScreenScrollsItsContents) {
    const LeastCase cases[] = {
        {"contents wider than the screen", QSize(1000, 100), QSize(), true},
        {"contents taller than the screen", QSize(100, 900), QSize(), true},
        {"contents larger both ways", QSize(1000, 900), QSize(), true},
        {"a least size of its own larger than the screen", QSize(100, 100), QSize(1000, 900), true},
        {"contents that fit", QSize(400, 300), QSize(), false},
    };
    // In the fourth case the contents need just 100 x 100, but the dialog's own minimum of 1000 x
    // 900 exceeds the screen, so it must scroll too. In the last one 400 x 300 and the button fit
    // into 800 x 600, and no scroll area may appear.
    for (const LeastCase& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSettings settings("windowfitleast");
        RecordingDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* contents = new QWidget(&dialog);
        contents->setMinimumSize(c.contents);
        layout->addWidget(contents);
        auto* button = new QPushButton("Ok", &dialog);
        layout->addWidget(button);
        if (c.dialog.isValid()) dialog.setMinimumSize(c.dialog);
        ASSERT_EQ(dialog.show_dialog(), HVErrC_ok);
        EXPECT_EQ(overflow(&dialog), "");
        // The test builds no scroll area itself, so one found here was put in when the dialog was
        // shown.
        QScrollArea* scroll = dialog.findChild<QScrollArea*>();
        EXPECT_EQ(scroll != nullptr, c.scrolled);
        if (scroll != nullptr) {
            // Both widgets must have moved into the scrolled part. One left outside would still
            // take its room from the dialog.
            EXPECT_TRUE(scroll->widget()->isAncestorOf(button));
            EXPECT_TRUE(scroll->widget()->isAncestorOf(contents));
            scroll->ensureWidgetVisible(button);
            // Both rectangles are in the button's own coordinates, so the check asks whether its
            // centre can be seen after scrolling. isVisible() alone would not tell, as it is also
            // true for a widget scrolled out of sight.
            EXPECT_TRUE(button->visibleRegion().boundingRect().contains(QRect(QPoint(), button->size()).center()));
        }
        EXPECT_TRUE(button->isVisible());
        dialog.close_dialog(HVErrC_ok, false);
    }
}

// The stored geometry may be written after the window is built, because it is read in
// show_window(). In the other case the window's own size is the one that is too large.
TEST(WindowFit, AMainWindowOpensInsideItsScreen) {
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept larger from a larger screen" : "built larger than the screen");
        WindowSettings settings("windowfitmain");
        CountingWindow window;
        if (kept)
            keep(settings, "countingWindow", "300", "100", "1800", "1000");
        else
            window.resize(1400, 1000);
        ASSERT_EQ(window.show_window(), HVErrC_ok);
        EXPECT_EQ(overflow(&window), "");
    }
}

}  // namespace
