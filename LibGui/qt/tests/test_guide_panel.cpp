// Guide panels: a manual page inside a window, counted in the user settings
// until it retires, dismissed for good by its button.
#include "LibGui/qt/tests/test_guide_panel.h"

#include "LibCore/application/hvhelp.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using hvguitest::GuideReceiver;
using hvguitest::TestAppQt;
using hvguitest::WindowSettings;

namespace {

// Pages of the small manual of the tests, beside a program in its folder.
const char* const kPage = "first.html";
// The settings key is "Guide." followed by the page name, as guide_key() builds it. Its value is
// the number of showings as text, or "Close" once the page is retired or dismissed.
const char* const kKey = "Guide.first.html";
const char* const kOtherPage = "second.html";
const char* const kOtherKey = "Guide.second.html";
// The application is given this path as its program name, and the manual is looked up from the
// program's folder.
const std::string kProgram = std::string(HV_TEST_DATA_DIR) + "/help/harvoltprayer";

// Gives null when the bar has no button of that text, which tests also use to show that a button
// is absent.
QPushButton* bar_button(HVGuideFormQt& panel, const QString& text) {
    for (QPushButton* b : panel.button_box()->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Members are built in the order declared and destroyed in reverse: the application has to exist
// before the window and outlast it. Panels are made inside the tests and so go before the window,
// their parent.
class Guide : public ::testing::Test {
protected:
    Guide() : settings("guidepanel") { window.show(); }
    // A panel made for this request, as a freshly built window makes one.
    std::unique_ptr<HVGuideFormQt> fresh_panel() { return std::make_unique<HVGuideFormQt>(&window); }

    TestAppQt app{{kProgram}};
    WindowSettings settings;
    QWidget window;
};

TEST_F(Guide, ABuiltPanelPointsAtTheHomePage) {
    HVGuideFormQt panel(&window);
    EXPECT_EQ(guide_key("prayer_welcome.html"), "Guide.prayer_welcome.html");
    // Before set_page() the url is the home page's plain path; after it, it is a file URL.
    EXPECT_EQ(panel.url(), HVHelp::instance()->home_path());
    EXPECT_EQ(panel.objectName(), "HVGuideFormQt");
    EXPECT_EQ(panel.guide_text()->objectName(), "guideText");
    EXPECT_EQ(panel.guide_text()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(panel.button_box()->objectName(), "buttonBox");
    std::ostringstream out;
    panel.dump(out, 0);
    EXPECT_EQ(out.str().rfind("HVGuideFormQt\n", 0), 0u);
    EXPECT_NE(out.str().find(panel.url()), std::string::npos);
}

TEST_F(Guide, AClosablePageShowsWithItsButtonAndTheTintedPage) {
    HVGuideFormQt panel(&window);
    EXPECT_EQ(panel.set_page(kPage, true), HVErrC_ok);
    // isHidden() tells whether the panel itself was hidden, whatever the state of its parent, so
    // it does not depend on the window being exposed.
    EXPECT_FALSE(panel.isHidden());
    EXPECT_FALSE(panel.button_box()->isHidden());
    QPushButton* gotIt = bar_button(panel, "Ok, Got It");
    ASSERT_NE(gotIt, nullptr);
    EXPECT_EQ(gotIt->toolTip(), "Close this guide.");
    EXPECT_EQ(settings.value(kKey), "1");
    const std::string url =
        QUrl::fromLocalFile(QString::fromStdString(HVHelp::instance()->page_path(kPage))).toString().toStdString();
    EXPECT_EQ(panel.url(), url);
    EXPECT_EQ(panel.guide_text()->source().toString().toStdString(), url);
    EXPECT_EQ(panel.guide_text()->styleSheet(), "background-color: rgb(255,240,240);");
    EXPECT_EQ(panel.button_box()->styleSheet(), "background-color: rgb(255,163,163);");
}

struct CountCase {
    const char* before;
    const char* after;
};

// Each fresh panel counts one showing; the fifth retires the page.
TEST_F(Guide, FreshPanelsCountTheShowingsUntilThePageRetires) {
    // Each row starts from the value the row before it left, beginning with no entry at all, which
    // the settings helper reports as "<absent>". The fifth showing stores "Close" but is itself
    // still visible; the panel made after the loop is the first to stay hidden.
    const CountCase cases[] = {{"<absent>", "1"}, {"1", "2"}, {"2", "3"}, {"3", "4"}, {"4", "Close"}};
    for (const CountCase& c : cases) {
        EXPECT_EQ(settings.value(kKey), c.before);
        std::unique_ptr<HVGuideFormQt> panel = fresh_panel();
        panel->set_page(kPage, true);
        EXPECT_FALSE(panel->isHidden()) << c.before;
        EXPECT_EQ(settings.value(kKey), c.after);
    }
    std::unique_ptr<HVGuideFormQt> retired = fresh_panel();
    retired->set_page(kPage, true);
    EXPECT_TRUE(retired->isHidden());
    EXPECT_EQ(settings.value(kKey), "Close");
}

TEST_F(Guide, RedrawsOfOnePanelCountOnce) {
    HVGuideFormQt panel(&window);
    // Windows ask whether the page was dismissed before each showing.
    for (int i = 0; i < 7; ++i) {
        // Asking must not make the panel forget which page it shows, or the next set_page() would
        // count again and seven rounds would retire the page.
        ASSERT_FALSE(panel.is_closed(kPage));
        panel.set_page(kPage, true);
    }
    EXPECT_EQ(settings.value(kKey), "1");
    EXPECT_FALSE(panel.isHidden());
    // Another page and back again is a new showing.
    panel.set_page(kOtherPage, true);
    panel.set_page(kPage, true);
    EXPECT_EQ(settings.value(kKey), "2");
}

TEST_F(Guide, APageShownWithoutTheClosableFlagIsNeitherCountedNorHidden) {
    // Even a retired page shows when the closable flag is false, and its stored value is left as
    // it was.
    settings.set(kKey, "Close");
    HVGuideFormQt panel(&window);
    panel.set_page(kPage, false);
    EXPECT_FALSE(panel.isHidden());
    EXPECT_TRUE(panel.button_box()->isHidden());
    EXPECT_EQ(bar_button(panel, "Ok, Got It"), nullptr);
    EXPECT_EQ(settings.value(kKey), "Close");

    HVGuideFormQt other(&window);
    other.set_page(kOtherPage, false);
    EXPECT_EQ(settings.value(kOtherKey), "<absent>");
}

TEST_F(Guide, OkGotItHidesTellsTheWindowAndStoresClose) {
    HVGuideFormQt panel(&window);
    panel.set_page(kPage, true);
    // The spy starts after the page is set, so it records just what the click causes.
    QSignalSpy closedSpy(&panel, &HVGuideFormQt::guide_closed);
    QTest::mouseClick(bar_button(panel, "Ok, Got It"), Qt::LeftButton);
    EXPECT_TRUE(panel.isHidden());
    EXPECT_EQ(closedSpy.count(), 1);
    EXPECT_EQ(settings.value(kKey), "Close");
    EXPECT_TRUE(panel.is_closed(kPage));
}

TEST_F(Guide, AnAddedButtonRunsItsSlotAndDismissesThePage) {
    GuideReceiver receiver;
    HVGuideFormQt panel(&window);
    panel.set_page(kPage, false);
    // The leading 1 is the code Qt's SLOT() macro puts before a slot's signature. The signature
    // has a space between its brackets, and the click must still reach start_praying().
    panel.add_button("Start Praying", "1start_praying( )", &receiver);
    // A button may come without a slot and receiver.
    panel.add_button("Later", "", nullptr);
    EXPECT_FALSE(panel.button_box()->isHidden());
    QSignalSpy closedSpy(&panel, &HVGuideFormQt::guide_closed);
    QTest::mouseClick(bar_button(panel, "Start Praying"), Qt::LeftButton);
    EXPECT_EQ(receiver.starts, 1);
    EXPECT_EQ(closedSpy.count(), 1);
    EXPECT_TRUE(panel.isHidden());
    // Dismissal through an added button is stored although the page was set without the closable
    // flag.
    EXPECT_EQ(settings.value(kKey), "Close");
}

TEST_F(Guide, AValueOfAnotherKindShowsThePageEveryTimeAndStays) {
    settings.set(kKey, "later");
    // Six fresh panels are one more than the five showings that retire a counted page.
    for (int i = 0; i < 6; ++i) {
        std::unique_ptr<HVGuideFormQt> panel = fresh_panel();
        panel->set_page(kPage, true);
        EXPECT_FALSE(panel->isHidden());
    }
    EXPECT_EQ(settings.value(kKey), "later");
}

TEST_F(Guide, IsClosedReadsTheSettingsOncePerPage) {
    HVGuideFormQt panel(&window);
    EXPECT_FALSE(panel.is_closed(kPage));
    settings.set(kKey, "Close");
    EXPECT_FALSE(panel.is_closed(kPage)) << "the first answer is kept";
    // The panel remembers the answer for one page at a time, so asking about another page replaces
    // it and the next question about the first reads the stored "Close".
    EXPECT_FALSE(panel.is_closed(kOtherPage));
    EXPECT_TRUE(panel.is_closed(kPage)) << "another page in between reads afresh";
}

}  // namespace
