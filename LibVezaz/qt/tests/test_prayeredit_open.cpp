// What the prayer editor opens: the update editor, the person list, the schedule editor, and
// a waiting quick note.
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/qt/hvdpersonlistqt.h"
#include "LibVezaz/qt/prayer/hvdprayerscheduleeditqt.h"
#include "LibVezaz/qt/tests/prayeredittestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "tests/support/eventwaittestsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using prayeredit::ModalAnswerer;

// The page on its own, as the sub-windows it opens see it: without a host
// window they run modally, so the answers reach them.
class PrayerEditOpen : public ::testing::Test {
protected:
    // Declared before page, so C++ destroys the page first, while the database and the prayer it
    // was built on are still there.
    prayeredit::PrayerData data;
    // Kept in the fixture so that a page opened inside an answerer's run can still be read after
    // the run ends.
    std::unique_ptr<HVDPrayerEditQt> page;

    // Adds a prayer with the given summary and builds an unparented page on it. The new page is
    // built before reset destroys the previous one. On null the old page, if any, stays in place,
    // so callers check the result before they touch page. They keep the returned prayer to change
    // it behind the page's back or to see what the page stored in it.
    HVDPrayer* open_page(const std::string& summary, bool isNew) {
        HVDPrayer* prayer = data.add_prayer(summary, "");
        if (prayer != nullptr) page.reset(new HVDPrayerEditQt(data.db(), prayer, isNew, nullptr));
        return prayer;
    }
};

TEST_F(PrayerEditOpen, TheInitialUpdateSettingOpensTheUpdateEditorOfANewPrayer) {
    // Set before open_page, because building the page is the only trigger here: this test makes no
    // call to dialog_opened.
    data.db()->prayer_mgr()->set_initial_update(true);
    std::string prompt;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        auto* editor = qobject_cast<HVDEntryEditQt*>(modal);
        ASSERT_NE(editor, nullptr);
        prompt = editor->text();
        QTest::mouseClick(prayeredit::bar_button(modal, "Cancel"), Qt::LeftButton);
    });
    answerer.run([&] {
        ASSERT_NE(open_page("Healing", true), nullptr);
        // Runs the event loop until the answer has copied the prompt, so the test passes whether
        // the editor opens during construction or a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !prompt.empty(); }, hvtest::kEventWaitMs));
    });
    EXPECT_EQ(answerer.titles().size(), 1u);
    EXPECT_EQ(prompt, "Enter the initial update for the prayer.");
    // Cancelling the update editor must leave nothing in the database locked.
    EXPECT_FALSE(data.any_locked());
}

// Off, or for a prayer that already existed, nothing opens.
TEST_F(PrayerEditOpen, NothingOpensWithoutTheSettingOrForAnExistingPrayer) {
    struct Case {
        bool setting;
        bool isNew;
    };
    // Each case meets just one of the two conditions: a new prayer with the setting off, then an
    // existing prayer with it on. An editor that opened on either condition alone would fail one
    // of them.
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        data.db()->prayer_mgr()->set_initial_update(c.setting);
        ModalAnswerer answerer;
        // No answer is queued, since no window is expected; the empty title list below is the
        // proof.
        answerer.run([&] {
            ASSERT_NE(open_page("Healing", c.isNew), nullptr);
            page->dialog_opened();
        });
        EXPECT_EQ(answerer.titles().size(), 0u) << c.setting << c.isNew;
    }
}

TEST_F(PrayerEditOpen, TheUpdatePromptOfAnExistingPrayerNamesIt) {
    HVDPrayer* prayer = open_page("Healing", false);
    ASSERT_NE(prayer, nullptr);
    page->update_display();
    std::string prompt;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        auto* editor = qobject_cast<HVDEntryEditQt*>(modal);
        ASSERT_NE(editor, nullptr);
        prompt = editor->text();
        QTest::mouseClick(prayeredit::bar_button(modal, "Cancel"), Qt::LeftButton);
    });
    answerer.run([&] {
        // The stored summary is still "Healing" at this point. Only the field holds the longer
        // text, so a prompt with the longer text must come from what was typed.
        prayeredit::type_into(page->summary_field(), "Healing for Anna");
        page->update_pressed();
    });
    EXPECT_EQ(prompt, "Enter an update for \"Healing for Anna\".");
    // The editor saw the typed summary: the fields were applied first.
    EXPECT_EQ(prayer->summary(), "Healing for Anna");
}

TEST_F(PrayerEditOpen, ThePersonButtonPreselectsTheLinkedPersonWithAnEmptySearch) {
    HVDPerson* john = data.add_person("John Smith");
    data.add_person("Anna Jones");
    HVDPrayer* prayer = open_page("Healing", false);
    ASSERT_NE(prayer, nullptr);
    // Linked before update_display, so the page starts out showing John Smith.
    prayer->set_person_id(john->id());
    page->update_display();
    // The text now disagrees with the link on purpose. The list must follow the linked person and
    // must not search for "Someone else".
    page->person_field()->setText("Someone else");
    // Neither start value is a possible good result: -1 would mean that no person is preselected,
    // so -2 shows that the answer never ran.
    std::string search = "unset";
    int preselected = -2;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        auto* list = qobject_cast<HVDPersonListQt*>(modal);
        ASSERT_NE(list, nullptr);
        search = list->search_field()->text().toStdString();
        preselected = list->person_id();
        modal->close();
    });
    answerer.run([&] { page->person_pressed(); });
    EXPECT_EQ(search, "");
    EXPECT_EQ(preselected, john->id());
}

TEST_F(PrayerEditOpen, ThePersonButtonWithoutAPersonSearchesTheTypedText) {
    data.add_person("John Smith");
    data.add_person("Anna Jones");
    ASSERT_NE(open_page("Healing", false), nullptr);
    // Part of a name, with no person linked to the prayer: the text goes to the list as its
    // search, and -1 comes back as the preselected person, although Anna Jones would match.
    page->person_field()->setText("Ann");
    std::string search;
    int preselected = -2;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        auto* list = qobject_cast<HVDPersonListQt*>(modal);
        ASSERT_NE(list, nullptr);
        search = list->search_field()->text().toStdString();
        preselected = list->person_id();
        modal->close();
    });
    answerer.run([&] { page->person_pressed(); });
    EXPECT_EQ(search, "Ann");
    EXPECT_EQ(preselected, -1);
}

TEST_F(PrayerEditOpen, TheScheduleButtonOpensTheEditorOnThePrayersSchedule) {
    HVDPrayer* prayer = open_page("Healing", false);
    ASSERT_NE(prayer, nullptr);
    page->update_display();
    ModalAnswerer answerer;
    answerer.then([](QWidget* modal) {
        EXPECT_NE(qobject_cast<HVDPrayerScheduleEditQt*>(modal), nullptr);
        QTest::mouseClick(prayeredit::bar_button(modal, "Cancel"), Qt::LeftButton);
    });
    answerer.run([&] {
        // Typed but not stored when the button is clicked. The check after the run shows that the
        // click applies the fields first, and that cancelling the schedule editor does not take
        // the summary back.
        prayeredit::type_into(page->summary_field(), "Typed first");
        QTest::mouseClick(page->schedule_button(), Qt::LeftButton);
    });
    EXPECT_EQ(answerer.titles().size(), 1u);
    EXPECT_EQ(prayer->summary(), "Typed first");
    EXPECT_EQ(page->schedule_field()->text().toStdString(), prayer->schedule().urgency_text());
}

}  // namespace

namespace {

TEST_F(PrayerEditOpen, ARedrawKeepsWhatTheUserTyped) {
    HVDPerson* john = data.add_person("John Smith");
    HVDPrayer* prayer = open_page("Healing", false);
    ASSERT_NE(prayer, nullptr);
    prayer->set_person_id(john->id());
    prayer->set_text("Stored details");
    page->update_display();
    prayeredit::type_into(page->summary_field(), "Typed summary");
    prayeredit::type_into(page->person_field(), "Mary Brown");
    prayeredit::type_into(page->details_field(), "Typed details");
    // Moves the focus away from the fields, so the typed text has to survive the redraw without
    // any of them being the one in use.
    page->setFocus();
    page->display_needed();
    EXPECT_EQ(page->summary_field()->get_text(), "Typed summary");
    EXPECT_EQ(page->person_field()->get_text(), "Mary Brown");
    EXPECT_EQ(page->details_field()->get_text(), "Typed details");
    // A person picked in the chooser replaces the typed name.
    HVDPerson* anna = data.add_person("Anna Jones");
    // The choice wins over "Mary Brown", which was typed and survived the redraw above; a further
    // redraw must not bring the typed name back.
    page->person_selected(HVId(anna->id()));
    page->display_needed();
    EXPECT_EQ(page->person_field()->get_text(), "Anna Jones");
}

TEST_F(PrayerEditOpen, AnUntouchedFieldFollowsThePrayer) {
    HVDPrayer* prayer = open_page("Healing", false);
    ASSERT_NE(prayer, nullptr);
    page->update_display();
    // Changed directly on the prayer after the fields were filled. Nothing was typed, so the
    // redraw has to replace "Healing" with the new value, the opposite of the test above.
    prayer->set_summary("Changed elsewhere");
    prayer->set_text("New details");
    page->display_needed();
    EXPECT_EQ(page->summary_field()->get_text(), "Changed elsewhere");
    EXPECT_EQ(page->details_field()->get_text(), "New details");
}

}  // namespace

namespace {

// A waiting quick note opens the editor of its kind; one without a kind becomes an update.
TEST_F(PrayerEditOpen, AWaitingQuickNoteOpensItsEditor) {
    struct Case {
        int noteKind;
        char editorKind;
    };
    // The kind -1 stands for a note without one and has to end in the same 'J' editor as an
    // explicit 'J'.
    for (const Case& c : {Case{'J', 'J'}, Case{-1, 'J'}, Case{'A', 'A'}}) {
        // The count before adding is also the index of the added note: with two notes present, the
        // new one is at 2. It is read again in each round, so the index holds whatever the
        // previous round left behind.
        const int before = data.db()->queries_and_notes()->note_count();
        data.db()->queries_and_notes()->add_note("Remember the hospital visit");
        ASSERT_EQ(data.db()->queries_and_notes()->note_count(), before + 1);
        HVDBNote* note = data.db()->queries_and_notes()->note_at(before);
        note->set_type(c.noteKind);
        note->set_active(1);
        // Zero equals none of the expected kinds, so an editor that never opens fails the check.
        char opened = 0;
        ModalAnswerer answerer;
        answerer.then([&](QWidget* modal) {
            auto* editor = qobject_cast<HVDEntryEditQt*>(modal);
            ASSERT_NE(editor, nullptr);
            opened = editor->entry()->kind();
            QTest::mouseClick(prayeredit::bar_button(modal, "Cancel"), Qt::LeftButton);
        });
        answerer.run([&] {
            ASSERT_NE(open_page("Healing", false), nullptr);
            page->dialog_opened();
        });
        EXPECT_EQ(opened, c.editorKind) << c.noteKind;
        // Closes this round's note, so that the next page is not opened with it still waiting.
        data.db()->queries_and_notes()->close_notes();
    }
}

}  // namespace
