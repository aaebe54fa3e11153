// The status strip of main windows follows the application's foreground
// status message.
#include "LibGui/qt/tests/guiapptestsupport.h"

#include "LibGui/qt/window/hvappstatusqt.h"
#include "LibGui/qt/window/hvqtconvert.h"
#include "tests/support/eventwaittestsupport.h"

#include <QColor>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using hvguitest::TestAppQt;
using hvguitest::UrlWindow;

namespace {

// Checks that status strips come and go in the open windows as the application's message is set
// and cleared, and that text colour is chosen to suit its background. Strips are counted by
// searching a window's children for HVAppStatusQt. They must be there as soon as set_status
// returns, while their removal is waited for.
int status_pages(const QWidget& window) { return window.findChildren<HVAppStatusQt*>().size(); }

TEST(StatusStrip, EveryRegisteredWindowShowsTheMessageUntilItIsCleared) {
    TestAppQt app;
    HVDatabase database("HarvoltTest");
    UrlWindow first(&database);
    UrlWindow second(&database);
    first.show();
    app.set_status("Saving prayers", 50, true, 0);
    ASSERT_EQ(status_pages(first), 1);
    ASSERT_EQ(status_pages(second), 1);
    HVAppStatusQt* page = first.findChild<HVAppStatusQt*>();
    EXPECT_EQ(page->status_line()->text().toStdString(), "Saving prayers");
    // The same message with a new figure must reuse the strip: the count stays 1.
    app.set_status("Saving prayers", 80, true, 0);
    EXPECT_EQ(status_pages(first), 1);
    app.clear_status("Saving prayers", true);
    // The wait runs the event loop, so strips may be removed after clear_status has returned.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return status_pages(first) == 0 && status_pages(second) == 0; }, hvtest::kEventWaitMs));
}

TEST(StatusStrip, ABackgroundMessageShowsNoStrip) {
    TestAppQt app;
    HVDatabase database("HarvoltTest");
    UrlWindow window(&database);
    app.set_status("Checking", 10, false, 0);
    EXPECT_EQ(status_pages(window), 0);
    app.clear_status("Checking", false);
}

struct ColourCase {
    QColor background;
    QColor text;
};

TEST(ContrastingColour, BlackOrWhiteTextByTheBackground) {
    // The last background is black with alpha 0 and still expects white text, as solid black
    // would.
    const ColourCase cases[] = {
        {QColor(127, 127, 102), QColor(255, 255, 255)},
        {QColor(204, 153, 51), QColor(0, 0, 0)},
        {QColor(0, 204, 0), QColor(0, 0, 0)},
        {QColor(0, 0, 0, 0), QColor(255, 255, 255)},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.background.name().toStdString());
        QColor out;
        EXPECT_EQ(contrasting_qcolor(out, c.background), c.text);
    }
}

}  // namespace
