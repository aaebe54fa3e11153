// Sending a note to the notes address.
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/qt/tests/dbcmdtestsupport.h"
#include "LibGui/qt/dialog/hvselectboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibComms/email/hvurlopener.h"
#include "LibGui/qt/tests/guitestsupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>
#include <QUrlQuery>

namespace {

using dbcmdtest::ModalAnswerer;
using dbcmdtest::NotesTest;
using dbcmdtest::note_texts;


// Each test stores an address setting, puts notes in the table and presses the bar's button or
// calls url_pressed(). It then compares two results: the addresses the recorder caught, and the
// notes that are left. A note that was sent leaves the table, and one that was refused or not sent
// stays.
class NotesUrl : public NotesTest {
protected:
    // The setting is stored before attach(), so it is already there when the bar gets its notes. A
    // test that changes the setting afterwards calls update_display() itself.
    void with_urls(const std::string& setting, const std::vector<std::string>& notes) {
        window->db()->queries_and_notes()->set_note_url(setting);
        attach(notes);
    }
    hvguitest::UrlRecorder handler{{"http", "https", "mailto"}};
};

TEST_F(NotesUrl, TheButtonShowsOnlyWithAnAddress) {
    with_urls("", {"n"});
    EXPECT_TRUE(bar->url_button()->isHidden());
    // The bar was set up with an empty setting, so it has to be refreshed before the button can
    // follow the new one.
    window->db()->queries_and_notes()->set_note_url("https://example.org/?q=$<Note>");
    bar->update_display();
    EXPECT_FALSE(bar->url_button()->isHidden());
}

TEST_F(NotesUrl, OneAddressOpensAtOnceWithTheNoteAtEveryMarker) {
    // With two markers the note "a b" goes in twice, each time with its space as %20. An address
    // without a marker opens unchanged, and the note is then to be had from the clipboard only.
    const struct {
        const char* setting;
        const char* opened;
    } cases[] = {
        {"https://example.org/add?t=$<Note>&again=$<Note>", "https://example.org/add?t=a%20b&again=a%20b"},
        {"https://example.org/inbox", "https://example.org/inbox"},
    };
    for (const auto& c : cases) {
        // The recorder keeps its list between rounds; clearing it lets each round expect exactly
        // one address.
        handler.urls.clear();
        window->db()->queries_and_notes()->set_note_url(c.setting);
        // Sending removed the note of the round before, so each round adds its own and hands the
        // bar to the window again.
        ASSERT_FALSE(is_error(window->db()->queries_and_notes()->add_note("a b")));
        ASSERT_EQ(window->set_notes_toolbar(bar), HVErrC_ok);
        bar->update_display();
        bar->url_button()->click();
        EXPECT_EQ(handler.urls, std::vector<std::string>{c.opened}) << c.setting;
        EXPECT_EQ(window->db()->queries_and_notes()->note_count(), 0) << c.setting;
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "a b");
    }
}

TEST_F(NotesUrl, ANoteStaysOneValueOfAMailAddress) {
    // The note is made of characters that have a meaning in an address: & starts another item, #
    // starts the fragment, and %20 decodes to a space. All of them have to arrive as plain text of
    // the body.
    with_urls("mailto:me@example.org?body=$<Note>", {"&cc=x@y.org#z%20?"});
    bar->url_pressed();
    ASSERT_EQ(handler.urls.size(), 1u);
    const QUrl sent(QString::fromStdString(handler.urls.front()));
    EXPECT_EQ(sent.fragment(), QString());
    const QUrlQuery query(sent);
    // A bare & would split the query in two, an empty body and a cc item, so a count of one shows
    // that it was encoded.
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 1);
    // The %20 must come back as three characters, not as a space, which needs its percent sign to
    // be encoded as well.
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "&cc=x@y.org#z%20?");
    EXPECT_FALSE(query.hasQueryItem("cc"));
}

TEST_F(NotesUrl, OtherSchemesOpenNothingAndKeepTheNote) {
    for (const char* setting : {"file:///tmp/$<Note>", "otherapp://add?$<Note>"}) {
        with_urls(setting, {});
        // The note refused in the first round is still in the table in the second. A second copy
        // would break the comparison with a single "keep me" below.
        if (window->db()->queries_and_notes()->note_count() == 0) {
            ASSERT_FALSE(is_error(window->db()->queries_and_notes()->add_note("keep me")));
        }
        bar->update_display();
        std::string seen;
        ModalAnswerer answers;
        answers.then(dbcmdtest::press(1, &seen));
        EXPECT_EQ(answers.run([this] { bar->url_pressed(); }), 1) << setting;
        EXPECT_NE(seen.find("is not allowed"), std::string::npos) << seen;
        // The message has to name the scheme of the setting at hand, "file" in the first round and
        // "otherapp" in the second.
        EXPECT_NE(seen.find(QUrl(setting).scheme().toStdString()), std::string::npos) << seen;
        EXPECT_TRUE(handler.urls.empty());
        EXPECT_EQ(note_texts(*window->db()), std::vector<std::string>{"keep me"});
    }
}

TEST_F(NotesUrl, AnAddressNoProgramTakesKeepsTheNote) {
    // This opener answers every address with false, as when no program takes it, so the failure
    // does not depend on what is installed on the machine.
    struct Refusing : HVUrlOpener {
        bool open_url(const QUrl&) override { return false; }
    } refusing;
    HVUrlOpener* former = HVUrlOpener::install(&refusing);
    with_urls("https://example.org/$<Note>", {"stays"});
    std::string seen;
    ModalAnswerer answers;
    answers.then(dbcmdtest::press(1, &seen));
    answers.run([this] { bar->url_pressed(); });
    // The refusing opener is a local object, so the former one goes back before the test ends;
    // otherwise the installed pointer would outlive it.
    HVUrlOpener::install(former);
    EXPECT_EQ(seen, "Send Note|No program could open the notes address.");
    EXPECT_EQ(note_texts(*window->db()), std::vector<std::string>{"stays"});
}

// Picks the row of the select box, or closes it without a choice.
ModalAnswerer::Answer pick(int row, std::vector<std::string>* offered) {
    // The answer keeps the pointer and fills the list later, when the box is open, so the caller's
    // vector has to outlive the run. The rows are read before the box is answered, because the
    // answer may close it.
    return [row, offered](QWidget* box) {
        auto* list = box->findChild<HVTreeWidgetQt*>();
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            offered->push_back(list->topLevelItem(i)->text(0).toStdString());
        // Any negative row takes this branch, which leaves the box without a choice.
        if (row < 0) {
            hvguitest::close_it()(box);
            return;
        }
        // Item views get their mouse events on the viewport, and visualItemRect() is in viewport
        // coordinates, so the click has to go there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->topLevelItem(row)).center());
    };
}

TEST_F(NotesUrl, TwoAddressesOfferAChoice) {
    with_urls("https://a.example/$<Note>,https://b.example/$<Note>", {"x"});
    std::vector<std::string> offered;
    ModalAnswerer answers;
    answers.then(pick(1, &offered));
    answers.run([this] { bar->url_pressed(); });
    // Work that the choice has queued runs here, before the results are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(offered, (std::vector<std::string>{"https://a.example/$<Note>", "https://b.example/$<Note>"}));
    EXPECT_EQ(handler.urls, std::vector<std::string>{"https://b.example/x"});
    EXPECT_EQ(window->db()->queries_and_notes()->note_count(), 0);
}

TEST_F(NotesUrl, ClosingTheChoiceKeepsTheNote) {
    with_urls("https://a.example/$<Note>,https://b.example/$<Note>", {"x"});
    std::vector<std::string> offered;
    ModalAnswerer answers;
    answers.then(pick(-1, &offered));
    answers.run([this] { bar->url_pressed(); });
    // A send that was merely queued would show up here, so the empty list below means that nothing
    // was sent, not that it was too early to look.
    QCoreApplication::processEvents();
    EXPECT_TRUE(handler.urls.empty());
    EXPECT_EQ(note_texts(*window->db()), std::vector<std::string>{"x"});
}

}  // namespace

