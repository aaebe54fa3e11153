// The program's own URLs: how they are taken apart, when they wait for a
// database, and the URL that launched the program.
#include "LibGui/qt/tests/guiapptestsupport.h"

#include "LibComms/email/hvurlopener.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QDesktopServices>
#include <QFileOpenEvent>
#include <gtest/gtest.h>

using hvguitest::TestAppQt;
using hvguitest::UrlWindow;

namespace {

// Follows the program's own URLs from their arrival by direct call, desktop event, URL handler or
// command line to the window that acts on them. A URL is split into a command, the rest and a
// query, which UrlWindow records in calls. While no window with a loaded database can take it, one
// URL waits in pending_url() until a window reports db_loaded. The "<absent>" default in this
// helper tells a missing key from an empty value.
std::string value_of(const HVTagValue& query, const std::string& key) {
    std::string value;
    return query.get(value, key, "<absent>");
}

// One row of the table: the URL, the parts expected from it, and the query keys to look up. A key
// expected to be missing is listed with "<absent>".
struct UrlCase {
    const char* url;
    const char* command;
    const char* rest;
    std::vector<std::pair<std::string, std::string>> query;
};

// The order of the members matters. The application comes first so that the window can register
// with it, and the database precedes the window that holds a pointer to it; destruction runs the
// other way round.
class UrlCommands : public ::testing::Test {
protected:
    UrlCommands() : database(hvguitest::loaded_database()), window(database.get()) {}
    TestAppQt app;
    std::unique_ptr<HVDatabase> database;
    UrlWindow window;
};

TEST_F(UrlCommands, CommandRestAndQueryOfEachForm) {
    // The command ends at the first slash or question mark, and the rest is all that follows that
    // one character. So pray/12?type=3&x=1 gives the rest 12?type=3&x=1, and pray?type=3 gives
    // type=3. Percent codes are decoded as UTF-8, and of a repeated key the last value wins, so
    // k=1&k=2 yields 2.
    const UrlCase cases[] = {
        {"harvoltprayer://pray/12?type=3&x=1", "pray", "12?type=3&x=1", {{"type", "3"}, {"x", "1"}}},
        {"harvoltprayer://pray?type=3", "pray", "type=3", {{"type", "3"}, {"x", "<absent>"}}},
        {"harvoltprayer://pray/", "pray", "", {{"type", "<absent>"}}},
        {"harvoltprayer://pray/Morning%20list", "pray", "Morning list", {}},
        {"harvoltprayer://pray?k=1&k=2", "pray", "k=1&k=2", {{"k", "2"}}},
        {"harvoltprayer://person/Andr%C3%A9?name=Andr%C3%A9", "person", "Andr\xC3\xA9?name=Andr\xC3\xA9",
         {{"name", "Andr\xC3\xA9"}}},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        // Without this the calls of earlier rows would add up and the size check would fail from
        // the second row on.
        window.calls.clear();
        app.url_scheme(QUrl(c.url));
        ASSERT_EQ(window.calls.size(), 1u);
        EXPECT_EQ(window.calls[0].command, c.command);
        EXPECT_EQ(window.calls[0].rest, c.rest);
        for (const auto& entry : c.query) EXPECT_EQ(value_of(window.calls[0].query, entry.first), entry.second);
    }
}

TEST_F(UrlCommands, AUrlWithoutSeparatorOrOverlongIsDropped) {
    app.url_scheme(QUrl("harvoltprayer://pray"));
    // The first URL has no slash or question mark after its command; this one has 2048 letters
    // after the slash. Both are dropped outright and do not become pending.
    app.url_scheme(QUrl("harvoltprayer://pray/" + QString(2048, 'a')));
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(app.pending_url(), "");
}

TEST_F(UrlCommands, TheFirstRegisteredWindowGetsTheCommand) {
    // The fixture's window was built earlier and so stands first in the registry. Both windows
    // share a database, so the order alone decides.
    UrlWindow second(database.get());
    app.url_scheme(QUrl("harvoltprayer://pray/1"));
    EXPECT_EQ(window.calls.size(), 1u);
    EXPECT_TRUE(second.calls.empty());
}

TEST_F(UrlCommands, AFileOpenEventWithAUrlActsOnIt) {
    QFileOpenEvent event(QUrl("harvoltprayer://pray/7"));
    EXPECT_TRUE(QCoreApplication::sendEvent(QCoreApplication::instance(), &event));
    ASSERT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.calls[0].rest, "7");
}

TEST_F(UrlCommands, TheProgramsSchemeOpenedOnTheDesktopReachesTheWindow) {
    EXPECT_EQ(app.set_url_handler("harvoltprayer"), HVErrC_ok);
    EXPECT_TRUE(HVUrlOpener::open(QUrl("harvoltprayer://pray/5?type=2")));
    // The handler belongs to the whole process and would outlast this application object. It is
    // removed before the assertion, which could leave the test early.
    QDesktopServices::unsetUrlHandler("harvoltprayer");
    ASSERT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.calls[0].rest, "5?type=2");
    EXPECT_EQ(value_of(window.calls[0].query, "type"), "2");
}

TEST(PendingUrl, BeforeAnyWindowOnlyTheNewestWaitsAndIsActedOnOnceAfterTheLoad) {
    TestAppQt app;
    app.url_scheme(QUrl("harvoltprayer://pray/1"));
    app.url_scheme(QUrl("harvoltprayer://pray/2"));
    // There is one waiting place, so the second URL replaces the first.
    EXPECT_EQ(app.pending_url(), "harvoltprayer://pray/2");
    std::unique_ptr<HVDatabase> database = hvguitest::loaded_database();
    UrlWindow window(database.get());
    // A window of a loaded database acts on nothing until its load reports.
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(app.pending_url(), "harvoltprayer://pray/2");
    window.db_loaded("prayers.hvprayer");
    // The second report must find nothing left to do, because acting on the URL empties the
    // waiting place.
    window.db_loaded("prayers.hvprayer");
    ASSERT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.calls[0].rest, "2");
    EXPECT_EQ(app.pending_url(), "");
}

TEST(PendingUrl, AWindowWhoseDatabaseIsNotLoadedKeepsItWaiting) {
    TestAppQt app;
    // A database built from its name alone is not loaded, so a registered window is not enough for
    // the URL to be acted on.
    HVDatabase unloaded("HarvoltTest");
    UrlWindow window(&unloaded);
    app.url_scheme(QUrl("harvoltprayer://pray/3"));
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(app.pending_url(), "harvoltprayer://pray/3");
}

TEST(PendingUrl, AFileArgumentNamingTheProgramInAnyCaseBecomesThePendingUrl) {
    TestAppQt app;
    std::string argument = "HARVOLTPRAYER://x";
    // The argument is changed in place: once taken as a URL it is emptied, so the caller has no
    // file name left to open.
    EXPECT_EQ(app.take_url_argument(argument), HVErrC_ok);
    EXPECT_EQ(argument, "");
    EXPECT_EQ(app.pending_url(), "HARVOLTPRAYER://x");
    // These stay file names: a plain path, the scheme in the middle of the text, and the program's
    // name without a colon. They must also leave the pending URL as it was.
    for (std::string kept : {"/home/me/prayers.hvprayer", "x harvoltprayer://x", "harvoltprayer.hvprayer"}) {
        EXPECT_EQ(app.take_url_argument(kept), HVErrC_ok);
        EXPECT_NE(kept, "");
    }
    EXPECT_EQ(app.pending_url(), "HARVOLTPRAYER://x");
}

TEST(PendingUrl, TextThatBeginsWithTheSchemeButIsNoLinkIsRefusedAndNeverAFileName) {
    TestAppQt app;
    hvtest::QuietErrors quiet;
    // Each text has the scheme and its colon, in some mix of case, but not the two slashes that
    // make it a link.
    for (const std::string text : {"harvoltprayer:/etc/passwd", "HarvoltPrayer:x", "harvoltprayer:", "harvoltprayer:/"}) {
        std::string argument = text;
        const int status = app.take_url_argument(argument);
        EXPECT_TRUE(is_error(status)) << text;
        // The message quotes the text as typed. The untouched copy is needed here, since the call
        // empties its argument even when it fails.
        EXPECT_EQ("\"" + text + "\" is not a link this program can open: its links begin with \"harvoltprayer://\".",
                  current_user_message())
            << text;
        // Clearing keeps the message of one text from being read as that of the next.
        HVError::instance()->clear_details();
        EXPECT_EQ(argument, "") << text;
        EXPECT_EQ(app.pending_url(), "") << text;
    }
}

}  // namespace
