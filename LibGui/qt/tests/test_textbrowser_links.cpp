// Where a click on a link in the rich-text view leads: the desktop for web,
// mail and the program's own links, the window for record links, the next
// page inside the manual, and nowhere for anything else.
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/tests/textbrowsertestsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <string>

namespace {

using hvguitest::RecordingUrlOpener;

// These tests click links in a live HVTextBrowserQt and check where each click leads. The fixture
// shows the browser, clicks the link at the start of the document and collects the addresses
// handed to the desktop in opener. Tests on records expect the page to stay as it is whatever the
// link, with anchorClicked as the only sign of links that the desktop does not get. ManualPages
// adds real files, where relative and file links do change the page.
struct TextBrowserLinks : ::testing::Test {
    TextBrowserLinks() {
        browser.resize(400, 300);
        browser.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&browser));
    }
    // Clicks the first character of the document, where the tests put a link.
    void click_first_link() {
        QTextCursor cursor(browser.document());
        // Position 1 lies between the first two characters, so the click lands inside the link and
        // not on its outer edge.
        cursor.setPosition(1);
        const QPoint at = browser.cursorRect(cursor).center();
        QTest::mouseClick(browser.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    void show_link(const QString& href) {
        // Escaping keeps characters such as & or a quote in the address from ending or changing
        // the attribute.
        browser.setHtml("<p><a href=\"" + href.toHtmlEscaped() + "\">The link</a></p><p>Rest of the record</p>");
    }

    // Declared before the browser, so it is built first and destroyed last, and is there for the
    // browser's whole life.
    RecordingUrlOpener opener;
    HVTextBrowserQt browser{nullptr};
};

struct LinkCase {
    const char* href;
    // False covers record links such as "12" as well as kinds that lead nowhere; both still raise
    // anchorClicked.
    bool toDesktop;
};

TEST_F(TextBrowserLinks, EachLinkGoesWhereItsKindSays) {
    const QString formerName = QCoreApplication::applicationName();
    // The harvoltprayer links are matched to this name, in either letter case. The name is global
    // to the process, so it is put back at the end.
    QCoreApplication::setApplicationName("HarvoltPrayer");
    const LinkCase cases[] = {
        {"https://www.harvolt.example/prayer", true},
        {"http://harvolt.example/a?b=1", true},
        {"mailto:support@harvolt.example", true},
        {"harvoltprayer://pray/12", true},
        {"HarvoltPrayer://pray/12", true},
        {"12", false},
        {"file:///etc/hosts", false},
        {"smb://server/share/notes.txt", false},
        {"javascript:alert(1)", false},
        {"tel:+15550100", false},
        {"other.html", false},
        {"#top", false},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.href);
        show_link(c.href);
        const QString shown = browser.toPlainText();
        opener.opened.clear();
        QSignalSpy clicked(&browser, &QTextBrowser::anchorClicked);
        click_first_link();
        ASSERT_EQ(clicked.count(), 1);
        // QUrl turns the scheme to lower case on both sides, so the mixed-case link compares equal
        // too.
        EXPECT_EQ(clicked.at(0).at(0).toUrl(), QUrl(c.href));
        ASSERT_EQ(opener.opened.size(), c.toDesktop ? 1u : 0u);
        if (c.toDesktop) {
            EXPECT_EQ(opener.opened[0], QUrl(c.href));
        }
        // The view stays on its record: no page named "12" or a file loaded.
        EXPECT_EQ(browser.toPlainText(), shown);
        EXPECT_TRUE(browser.source().isEmpty());
    }
    QCoreApplication::setApplicationName(formerName);
}

struct ManualPages : TextBrowserLinks {
    ManualPages() {
        // The pages form a chain with one kind of link each: relative to next.html, a full file
        // address to last.html, then a web address.
        write("index.html", "<p><a href=\"next.html\">Next</a></p><p>Index page</p>");
        write("next.html", "<p><a href=\"" + QUrl::fromLocalFile(path("last.html")).toString().toStdString() +
                               "\">Last</a></p><p>Next page</p>");
        write("last.html", "<p><a href=\"https://www.harvolt.example/help\">Web</a></p><p>Last page</p>");
        browser.setSource(QUrl::fromLocalFile(path("index.html")));
    }
    QString path(const char* name) const { return folder.filePath(name); }
    void write(const char* name, const std::string& html) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.c_str());
    }
    // Removes the pages when it is destroyed. As a member it exists before the constructor body
    // writes into it.
    QTemporaryDir folder;
};

TEST_F(ManualPages, RelativeAndFileLinksAreFollowedInsideTheManual) {
    ASSERT_TRUE(browser.toPlainText().contains("Index page"));
    click_first_link();
    EXPECT_EQ(browser.source(), QUrl::fromLocalFile(path("next.html")));
    EXPECT_TRUE(browser.toPlainText().contains("Next page"));
    click_first_link();
    EXPECT_EQ(browser.source(), QUrl::fromLocalFile(path("last.html")));
    EXPECT_TRUE(opener.opened.empty());
    click_first_link();
    // The web link goes to the desktop and the manual stays on its last page.
    EXPECT_EQ(browser.source(), QUrl::fromLocalFile(path("last.html")));
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], QUrl("https://www.harvolt.example/help"));
}

TEST_F(ManualPages, PageSetByItsBarePathFollowsItsLinks) {
    // A bare path has no file scheme, yet the relative link on the page must still be resolved
    // against it.
    browser.setSource(QUrl(path("index.html")));
    ASSERT_TRUE(browser.toPlainText().contains("Index page"));
    click_first_link();
    EXPECT_TRUE(browser.toPlainText().contains("Next page"));
}

}  // namespace
