// The quick prayer note window: its form, delete and close, and the note turned into a prayer
// or an update.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdpersonlistqt.h"
#include "LibVezaz/qt/prayer/hvdprayernoteqt.h"
#include "LibVezaz/qt/tests/plisttestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <sstream>
#include <gtest/gtest.h>

#include <string>

namespace {

// Fixture with one stored note and helpers to open its window, press a button by name and tick the
// keep box. The tests watch the note from two sides: through the window and through the stored
// object, whose pointer may be read only while note_gone() is false.
class PrayerNote : public plisttest::WindowTest {
protected:
    PrayerNote() {
        data.db()->queries_and_notes()->add_note("Pray for Anna's exam");
        // The new note is fetched as the last one in the table, at index count - 1.
        note = data.db()->queries_and_notes()->note_at(data.db()->queries_and_notes()->note_count() - 1);
        // The window is opened by id, so the id is kept apart from the pointer.
        noteId = note->id();
        // A prayer made from the note needs a type, and the fixture's own type is set as the
        // default for it.
        prayers()->set_default_type(type->id());
    }
    // This looks at the whole table, so it works only while the fixture's note is the single one;
    // a test that adds another note cannot use it.
    bool note_gone() const { return data.db()->queries_and_notes()->note_count() == 0; }
    HVDPrayerNoteQt* open() {
        EXPECT_EQ(HVDPrayerNoteQt::open_note(data.db(), noteId, &window), HVErrC_ok);
        return shown<HVDPrayerNoteQt>();
    }
    // The assertion returns from this helper only. After a missing button the calling test carries
    // on and fails at its next check.
    static void press(QWidget* window, const char* name) {
        auto* button = window->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static void keep(HVDPrayerNoteQt* window) { window->findChild<QCheckBox*>("keepCheck")->setChecked(true); }

    HVDBNote* note = nullptr;
    int noteId = -1;
};

TEST_F(PrayerNote, AnIdThatIsNoNoteIsAnAssertionAndOpensNothing) {
    hvtest::QuietErrors quiet;
    HVDPrayer* prayer = add_prayer("Healing");
    // The first id exists but belongs to a prayer, the second is no entry of this test. Both have
    // to end in the same assertion, so an id of the wrong kind is not taken for a note.
    for (int id : {prayer->id(), 999999}) {
        const int status = HVDPrayerNoteQt::open_note(data.db(), id, &window);
        EXPECT_EQ(status_severity(status), 2);
        ASSERT_NE(HVError::instance()->current_detail(), nullptr);
        EXPECT_EQ(HVError::instance()->current_detail()->message(0), "Assertion Failed: note != nullptr");
        // Clear the error so that the second round reads its own and not the one left from the
        // first.
        HVError::instance()->clear_details();
        EXPECT_EQ(manager->widget_count(), 0);
    }
}

TEST_F(PrayerNote, ShowsTheNotesTextInItsForm) {
    HVDPrayerNoteQt* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "HVDPrayerNoteQt");
    EXPECT_EQ(window->windowTitle(), "Note...");
    EXPECT_EQ(window->note_field()->get_text(), "Pray for Anna's exam");
    EXPECT_EQ(window->findChild<QLabel*>("pasteLabel")->text(), "This text is now available to paste...");
    // Keep starts unticked, so by default the note goes once it has been used.
    EXPECT_FALSE(window->findChild<QCheckBox*>("keepCheck")->isChecked());
    for (const char* name : {"updateButton", "prayerButton", "prayerUpdateButton"})
        EXPECT_NE(window->findChild<QPushButton*>(name), nullptr) << name;
}

TEST_F(PrayerNote, TheDumpNamesTheWindowThenItsDialogPart) {
    HVDPrayerNoteQt* window = open();
    ASSERT_NE(window, nullptr);
    std::ostringstream out;
    window->dump(out, 0);
    const std::string text = out.str();
    // Leading blanks may come from indentation; after them the class name has to come first.
    EXPECT_EQ(text.find("HVDPrayerNoteQt"), text.find_first_not_of(" "));
    EXPECT_NE(text.find("Base Class"), std::string::npos);
}

TEST_F(PrayerNote, DeleteRemovesTheNoteEvenWhenKeepWasTicked) {
    HVDPrayerNoteQt* window = open();
    ASSERT_NE(window, nullptr);
    keep(window);
    // The spy has to be in place before the click, because closing may finish while the click is
    // still being handled.
    QSignalSpy closed(window, &HVDialogQt::finished_closing);
    QPushButton* remove = plisttest::button_with_tip(window, "Delete this note.");
    ASSERT_NE(remove, nullptr);
    remove->click();
    // The keep tick matters when a note is turned into something else. An explicit delete
    // overrides it.
    EXPECT_TRUE(note_gone());
    EXPECT_EQ(last_label(), "Finished with note.");
    // The text is still on the clipboard after the note is gone, so it can be pasted elsewhere.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Pray for Anna's exam");
    // wait() sees only signals that arrive after it starts, so a signal already counted has to be
    // accepted first or the wait would time out.
    ASSERT_TRUE(closed.count() == 1 || closed.wait(hvtest::kEventWaitMs));
    EXPECT_EQ(closed.first().first().toInt(), HVErrC_ok);
}

TEST_F(PrayerNote, CloseLeavesTheNoteAsItWas) {
    HVDPrayerNoteQt* window = open();
    ASSERT_NE(window, nullptr);
    QSignalSpy closed(window, &HVDialogQt::finished_closing);
    plisttest::button_with_text(window->findChild<QWidget*>("buttonBox"), "Close")->click();
    ASSERT_TRUE(closed.count() == 1 || closed.wait(hvtest::kEventWaitMs));
    EXPECT_EQ(closed.first().first().toInt(), HVErrC_ok);
    // This has to stop the test when the note is gone, because the next line reads through its
    // pointer.
    ASSERT_FALSE(note_gone());
    EXPECT_EQ(note->text(), "Pray for Anna's exam");
}

// A button and the type the note has after it is pressed: 'Y' for a new prayer, 'J' for an update,
// and -1 where the prayer to update still has to be picked from the person list.
struct Conversion {
    const char* button;
    int target;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second Test base
// beside the one from the fixture.
class PrayerNoteConversion : public PrayerNote, public ::testing::WithParamInterface<Conversion> {};

// The typed text is what the clipboard gets; the stored note keeps its own.
TEST_P(PrayerNoteConversion, CopiesTheTextActivatesTheNoteAndOpensTheEditor) {
    HVDPrayerNoteQt* window = open();
    ASSERT_NE(window, nullptr);
    window->note_field()->setFocus();
    // Ctrl+End puts the cursor after the last character, so the typed word is appended.
    QTest::keyClick(window->note_field(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(window->note_field(), " today");
    // A redraw keeps what was typed.
    ASSERT_EQ(window->update_display(), HVErrC_ok);
    EXPECT_EQ(window->note_field()->get_text(), "Pray for Anna's exam today");
    press(window, GetParam().button);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Pray for Anna's exam today");
    EXPECT_EQ(note->text(), "Pray for Anna's exam");
    // With keep unticked the note's active value is 0; the test of a kept note expects 1 at the
    // same point.
    EXPECT_EQ(note->active(), 0);
    EXPECT_EQ(note->type(), GetParam().target);
    EXPECT_TRUE(window->is_auto_close());
    // Without a target the user first has to choose whose prayer to update, so the person list
    // opens instead of the editor.
    if (GetParam().target == -1)
        EXPECT_NE(shown<HVDPersonListQt>(), nullptr);
    else
        EXPECT_NE(shown<HVDEntryEditQt>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PrayerNoteConversion,
                         ::testing::Values(Conversion{"prayerButton", 'Y'}, Conversion{"prayerUpdateButton", 'J'},
                                           Conversion{"updateButton", -1}));

TEST_F(PrayerNote, UpdatingAPrayerAsksThePersonListToCloseWithTheChain) {
    HVDPrayerNoteQt* window = open();
    ASSERT_NE(window, nullptr);
    press(window, "updateButton");
    HVDPersonListQt* people = shown<HVDPersonListQt>();
    ASSERT_NE(people, nullptr);
    EXPECT_TRUE(people->is_auto_close());
    // The person list has already taken the request. One left over could be picked up by a window
    // that has nothing to do with this note.
    EXPECT_FALSE(HVWidgetMgrQt::take_auto_close_request());
}

// Kept: the window stays when the editor closes, and the note survives the commit, closed.
TEST_F(PrayerNote, AKeptNoteSurvivesTheEditorAndTheWindowStays) {
    HVDPrayerNoteQt* window = open();
    ASSERT_NE(window, nullptr);
    // The box is ticked before the button is pressed, since the press already decides between the
    // active values 0 and 1 and whether the window will close by itself.
    keep(window);
    press(window, "prayerButton");
    EXPECT_EQ(note->active(), 1);
    EXPECT_FALSE(window->is_auto_close());
    HVDEntryEditQt* editor = shown<HVDEntryEditQt>();
    ASSERT_NE(editor, nullptr);
    QPushButton* ok = plisttest::button_with_text(editor->findChild<QWidget*>("buttonBox"), "Ok");
    ASSERT_NE(ok, nullptr);
    ok->click();
    ASSERT_TRUE(wait_gone<HVDEntryEditQt>());
    // Nothing signals that a window stays open, so a fixed pause gives a late close the time to
    // happen before the check.
    QTest::qWait(400);
    EXPECT_EQ(top_of<HVDPrayerNoteQt>(), window);
    ASSERT_FALSE(note_gone());
    // The plus turns the constant into a plain value, because EXPECT_EQ binds its arguments by
    // reference.
    EXPECT_EQ(note->active(), +HVDBNote::kClosed);
}

TEST_F(PrayerNote, WithoutKeepTheWindowClosesWithTheEditor) {
    HVDPrayerNoteQt* window = open();
    ASSERT_NE(window, nullptr);
    press(window, "prayerButton");
    HVDEntryEditQt* editor = shown<HVDEntryEditQt>();
    ASSERT_NE(editor, nullptr);
    plisttest::button_with_text(editor->findChild<QWidget*>("buttonBox"), "Ok")->click();
    ASSERT_TRUE(wait_gone<HVDEntryEditQt>());
    EXPECT_TRUE(wait_gone<HVDPrayerNoteQt>());
    // Committing the editor with Ok removes the note, the counterpart to the kept note above,
    // which ends as closed.
    EXPECT_TRUE(note_gone());
}

}  // namespace
