// The manual viewer over a small manual of its own: buttons, title line,
// history buttons, the whole-manual search and the viewer HVHelp opens.
#include "LibCore/application/hvhelp.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/help/hvhelpviewerqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using hvguitest::TestAppQt;

namespace {

// Runs the manual viewer over a small test manual and checks which page shows, the title line, the
// buttons, the selected text and the order in which pages load. The fixture records the file name
// of each page the browser loads in visited; search tests open a start page, clear that list,
// search, and compare what was loaded. A search walks the viewer's file list, the home page
// followed by its links, and search_position() is the index reached in it. The last test goes
// through HVHelp instead and finds the viewers as children of its window.
const std::string kDoc = std::string(HV_TEST_DATA_DIR) + "/help/Doc";
const std::string kHome = kDoc + "/HarvoltPrayer.html";

std::string file_url(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString(); }

// The viewer is held by a QPointer because its Close button deletes it: the pointer then turns
// null, and the delete in the destructor does nothing. That destructor runs before the members go,
// so the viewer is gone while the application, the settings and the visited list its signal writes
// to still exist.
class Viewer : public ::testing::Test {
protected:
    Viewer() : settings("helpviewer"), viewer(new HVHelpViewerQt(nullptr)) {
        QObject::connect(browser(), &QTextBrowser::sourceChanged,
                         [this](const QUrl& url) { visited.push_back(file_name(url)); });
    }
    ~Viewer() override { delete viewer.data(); }

    // A failed ASSERT returns from this helper and not from the test that called it; the test goes
    // on, marked as failed.
    void open(const std::string& page) { ASSERT_EQ(viewer->show_page(kDoc + "/" + page, kHome), HVErrC_ok); }
    HVTextBrowserQt* browser() const { return viewer->text_browser(); }
    HVButtonBoxQt* box(const char* name) const { return viewer->findChild<HVButtonBoxQt*>(name); }
    QString title() const { return viewer->findChild<QLabel*>("titleLabel")->text(); }
    // The button of the bar whose tip begins with the text.
    QPushButton* button(const char* name, const QString& tip) const {
        // Matches the start of the tip because the full tip has the shortcut on a second line, as
        // in "Go back to the last page.\n(Left)". Gives null if no tip matches.
        for (QPushButton* b : box(name)->findChildren<QPushButton*>())
            if (b->toolTip().startsWith(tip)) return b;
        return nullptr;
    }
    QPushButton* back() const { return button("mButtonBox", "Go back"); }
    QPushButton* forward() const { return button("mButtonBox", "Go forward"); }
    QPushButton* home() const { return button("mButtonBox", "Go to the index"); }
    HVLineEditQt* field() const { return box("searchBox")->findChild<HVLineEditQt*>(); }
    std::string page() const { return file_name(browser()->source()); }
    static std::string file_name(const QUrl& url) { return url.fileName().toStdString(); }
    // Calls the slot of Find Next directly, so a search works without the search bar being open.
    void search(const char* text) {
        field()->setText(text);
        viewer->next_pressed();
    }

    TestAppQt app;
    // The viewer keeps its geometry in the user settings.
    hvguitest::WindowSettings settings;
    QPointer<HVHelpViewerQt> viewer;
    std::vector<std::string> visited;
};

TEST_F(Viewer, BarsHoldTheirButtonsInOrderWithTipsAndKeys) {
    open("HarvoltPrayer.html");
    EXPECT_EQ(viewer->windowTitle(), "Harvolt Prayer Help");
    // Its own size, or less on a smaller screen.
    const QSize room = viewer->screen()->availableGeometry().size();
    // The exact size is expected when the screen leaves 50 to spare each way. Otherwise comparing
    // the size with itself bounded to 813 x 802 checks that neither side is larger.
    if (room.width() > 813 + 50 && room.height() > 802 + 50)
        EXPECT_EQ(viewer->size(), QSize(813, 802));
    else
        EXPECT_EQ(viewer->size(), viewer->size().boundedTo(QSize(813, 802)));
    QPushButton* search = button("mButtonBox", "Search in the user manual.");
    QPushButton* close = button("mButtonBox", "Close the user manual");
    ASSERT_TRUE(back() && forward() && home() && search && close);
    EXPECT_EQ(back()->toolTip(), "Go back to the last page.\n(Left)");
    EXPECT_EQ(forward()->toolTip(), "Go forward to before you pressed back.\n(Right)");
    EXPECT_EQ(home()->toolTip(), "Go to the index page.\n(Alt+Home)");
    EXPECT_EQ(search->toolTip(), "Search in the user manual.\n(Ctrl+F)");
    EXPECT_EQ(close->toolTip(), "Close the user manual\n(Esc)");
    EXPECT_EQ(close->text(), "Close");
    // The buttons' order is read from their x positions within the bar.
    EXPECT_LT(back()->x(), forward()->x());
    EXPECT_LT(forward()->x(), home()->x());
    EXPECT_LT(home()->x(), search->x());
    EXPECT_LT(search->x(), close->x());

    EXPECT_FALSE(box("searchBox")->isVisible());
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_TRUE(box("searchBox")->isVisible());
    QPushButton* next = button("searchBox", "Find the next instance.");
    QPushButton* closeSearch = button("searchBox", "Close the search bar.");
    ASSERT_TRUE(next && closeSearch && field());
    EXPECT_EQ(next->text(), "Find Next");
    EXPECT_EQ(next->toolTip(), "Find the next instance.\n(Down)");
    EXPECT_EQ(closeSearch->toolTip(), "Close the search bar.\n(Ctrl+Alt+F)");
    EXPECT_EQ(field()->toolTip(), "The text to search for.");
    EXPECT_LT(field()->x(), next->x());
    EXPECT_LT(next->x(), closeSearch->x());
    QTest::mouseClick(closeSearch, Qt::LeftButton);
    EXPECT_FALSE(box("searchBox")->isVisible());
}

// The manual opens whole on a small screen: no part of it beyond the screen's edge.
TEST_F(Viewer, TheViewerFitsTheScreenItOpensOn) {
    open("HarvoltPrayer.html");
    // frameGeometry() counts the title bar and borders as well, and contains() checks the position
    // along with the size.
    const QRect room = viewer->screen()->availableGeometry();
    EXPECT_LE(viewer->frameGeometry().width(), room.width());
    EXPECT_LE(viewer->frameGeometry().height(), room.height());
    EXPECT_TRUE(room.contains(viewer->frameGeometry())) << room.width() << "x" << room.height();
}

TEST_F(Viewer, TitleLineNamesTheManualAndThePage) {
    open("HarvoltPrayer.html");
    EXPECT_EQ(title(), "Harvolt Prayer User Manual: Contents");
    // A page without a title leaves the manual's name alone, with no colon after it.
    open("untitled.html");
    EXPECT_EQ(title(), "Harvolt Prayer User Manual");
}

TEST_F(Viewer, HomeBackAndForwardFollowTheHistory) {
    open("HarvoltPrayer.html");
    EXPECT_FALSE(home()->isEnabled());
    EXPECT_FALSE(back()->isEnabled());
    EXPECT_FALSE(forward()->isEnabled());
    // Loads the page through the browser, as a followed link would, and not through show_page():
    // the title and buttons have to follow the browser. The relative name is resolved against the
    // page showing.
    browser()->setSource(QUrl("first.html"));
    EXPECT_EQ(title(), "Harvolt Prayer User Manual: Praying daily");
    EXPECT_TRUE(home()->isEnabled());
    EXPECT_TRUE(back()->isEnabled());
    QTest::mouseClick(back(), Qt::LeftButton);
    EXPECT_EQ(page(), "HarvoltPrayer.html");
    EXPECT_FALSE(home()->isEnabled());
    EXPECT_TRUE(forward()->isEnabled());
    QTest::mouseClick(forward(), Qt::LeftButton);
    EXPECT_EQ(page(), "first.html");
    QTest::mouseClick(home(), Qt::LeftButton);
    EXPECT_EQ(page(), "HarvoltPrayer.html");
    // Moving through the history is not a search, so the position stays at -1, before the first
    // file.
    EXPECT_EQ(viewer->search_position(), -1);
}

TEST_F(Viewer, AnEmptySearchDoesNothing) {
    open("HarvoltPrayer.html");
    visited.clear();
    search("");
    // The list of files is not even collected for an empty text.
    EXPECT_TRUE(viewer->help_files().empty());
    EXPECT_TRUE(visited.empty());
}

TEST_F(Viewer, TheFileListIsTheHomePageThenItsLinksInOrder) {
    open("first.html");
    viewer->collect_help_files();
    // The list does not depend on the page showing. Its first entry is the home page's full path;
    // the others stand as the links name them, relative to the manual.
    EXPECT_EQ(viewer->help_files(), (std::vector<std::string>{kHome, "first.html", "second.html", "untitled.html"}));
}

TEST_F(Viewer, AMatchOnThePageIsSelectedAndTheNextOneFollowsOnIt) {
    open("first.html");
    visited.clear();
    search("daily");
    EXPECT_EQ(browser()->textCursor().selectedText(), "daily");
    // The cursor's position is at the end of the match, so a larger position later means a match
    // further down the page.
    const int first = browser()->textCursor().position();
    viewer->next_pressed();
    EXPECT_EQ(browser()->textCursor().selectedText(), "daily");
    EXPECT_GT(browser()->textCursor().position(), first);
    EXPECT_TRUE(visited.empty()) << "no other page was loaded";
}

TEST_F(Viewer, SearchVisitsTheHomePageThenItsLinksAndStaysOnTheMatch) {
    open("untitled.html");
    visited.clear();
    // The page showing is tried first and has no match. The home page, index 0, has none either,
    // so the viewer steps back to untitled.html before it loads first.html, index 1.
    search("candle");
    // The home page has no candle: left again; the first linked page has one.
    EXPECT_EQ(visited, (std::vector<std::string>{"HarvoltPrayer.html", "untitled.html", "first.html"}));
    EXPECT_EQ(page(), "first.html");
    EXPECT_EQ(browser()->textCursor().selectedText(), "candle");
    EXPECT_EQ(viewer->search_position(), 1);
    // There is no further candle on first.html, so the search moves on to index 2.
    viewer->next_pressed();
    EXPECT_EQ(page(), "second.html");
    EXPECT_EQ(viewer->search_position(), 2);
}

TEST_F(Viewer, ASearchThatFindsNothingEndsWhereItStarted) {
    open("second.html");
    visited.clear();
    search("nowhere at all");
    // Every page was searched and left again; the page showing adds no step to take back.
    visited.erase(std::unique(visited.begin(), visited.end()), visited.end());
    EXPECT_EQ(visited, (std::vector<std::string>{"HarvoltPrayer.html", "second.html", "first.html", "second.html",
                                                 "untitled.html", "second.html"}));
    EXPECT_EQ(page(), "second.html");
    EXPECT_EQ(browser()->backwardHistoryCount(), 0);
    // The page tried last, untitled.html, was left by going back, so it remains as the one forward
    // step, and nothing is left behind the start page.
    EXPECT_EQ(browser()->forwardHistoryCount(), 1);
    // The list has four files, indexes 0 to 3, so 4 means the search has run past its end.
    EXPECT_EQ(viewer->search_position(), 4);
}

TEST_F(Viewer, SearchSkipsWebAndMailLinks) {
    const std::string folder = hvtest::fresh_dir("helpweblinks");
    // The last link has no closing quote: its target must end with the line, giving "open.html"
    // and not the markup after it.
    ASSERT_TRUE(hvtest::write_file(folder + "/HarvoltPrayer.html",
                                   "<html><body><a href=\"https://harvolt.example/\">web</a> "
                                   "<a href=\"mailto:support@harvolt.example\">mail</a>\r\n"
                                   "<a href=\"page.html\">page</a> <a href=\"page.html#end\">end</a>\r\n"
                                   "<a href=\"open.html\r\n</body></html>\r\n"));
    ASSERT_TRUE(hvtest::write_file(folder + "/page.html", "<html><body>candle</body></html>"));
    ASSERT_EQ(viewer->show_page(folder + "/HarvoltPrayer.html", folder + "/HarvoltPrayer.html"), HVErrC_ok);
    visited.clear();
    search("candle");
    // Web and mail links stay in the list and take up indexes 1 and 2, but the search does not
    // load them. page.html is therefore found at position 3.
    EXPECT_EQ(viewer->help_files(),
              (std::vector<std::string>{folder + "/HarvoltPrayer.html", "https://harvolt.example/",
                                        "mailto:support@harvolt.example", "page.html", "page.html#end", "open.html"}));
    EXPECT_EQ(visited, (std::vector<std::string>{"HarvoltPrayer.html", "page.html"}));
    EXPECT_EQ(viewer->search_position(), 3);
}

TEST_F(Viewer, FocusingTheSearchFieldClearsTheSelection) {
    open("first.html");
    search("daily");
    ASSERT_TRUE(browser()->textCursor().hasSelection());
    const int position = browser()->textCursor().position();
    // Emitting the signal by hand spares the test from needing real keyboard focus, which depends
    // on the window system.
    emit field()->focused();
    EXPECT_FALSE(browser()->textCursor().hasSelection());
    // The selection goes but the cursor keeps its place.
    EXPECT_EQ(browser()->textCursor().position(), position);
}

TEST_F(Viewer, CloseEndsTheViewer) {
    open("first.html");
    QTest::mouseClick(button("mButtonBox", "Close the user manual"), Qt::LeftButton);
    EXPECT_FALSE(viewer->isVisible());
    // Closing schedules the deletion for the event loop, which does not run in a test; delivering
    // the deferred delete events by hand carries it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
}

TEST_F(Viewer, DumpListsTheUrlsAndTheFiles) {
    open("first.html");
    viewer->collect_help_files();
    std::ostringstream out;
    viewer->dump(out, 0);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("HVHelpViewerQt\n", 0), 0u) << text;
    EXPECT_NE(text.find(file_url(kDoc + "/first.html")), std::string::npos);
    // Index 3 is the last of the four files, so finding it shows the list was written to its end.
    EXPECT_NE(text.find("helpFiles[3]"), std::string::npos);
    EXPECT_NE(text.find("untitled.html"), std::string::npos);
    // The base class follows on the next line, indented by four spaces.
    EXPECT_NE(text.find("Base Class\n    HVDialogQt"), std::string::npos) << text;
}

TEST(HelpShow, EveryRequestOpensAViewerOfItsOwnOverTheParent) {
    // The program's path lies beside the test manual's Doc folder, which is how HVHelp arrives at
    // kHome as its home page.
    TestAppQt app({std::string(HV_TEST_DATA_DIR) + "/help/harvoltprayer"});
    hvguitest::WindowSettings settings("helpshow");
    QWidget window;
    window.show();
    ASSERT_EQ(HVHelp::instance()->home_path(), kHome);
    ASSERT_EQ(HVHelp::instance()->show("first.html", &window), HVErrC_ok);
    // An empty page name is accepted too and opens a second viewer instead of reusing the first.
    ASSERT_EQ(HVHelp::instance()->show("", &window), HVErrC_ok);
    const QList<HVHelpViewerQt*> viewers = window.findChildren<HVHelpViewerQt*>();
    ASSERT_EQ(viewers.size(), 2);
    for (HVHelpViewerQt* viewer : viewers) EXPECT_TRUE(viewer->isVisible());
    std::ostringstream first;
    // findChildren() lists children in the order they were added to the window, so the first entry
    // is the viewer of the first request.
    viewers[0]->dump(first, 0);
    EXPECT_NE(first.str().find(file_url(kDoc + "/first.html")), std::string::npos);
    // Deletes the viewers while the window still exists. Each removes itself from its parent, so
    // the window does not delete it a second time.
    qDeleteAll(viewers);
}

}  // namespace
