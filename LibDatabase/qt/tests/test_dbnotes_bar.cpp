// The quick-notes bar: attaching, the redraw, stepping, done, delete and
// editing in place.
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/qt/tests/dbcmdtestsupport.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

namespace {

using dbcmdtest::NotesTest;
using dbcmdtest::note_texts;

// Drives the notes toolbar through its buttons, its slots and its text field, then compares the
// notes in the database, the current index and the text shown. A test starts with attach(), which
// supplies the notes as a list, and acts on the bar afterwards. Signal spies are created after
// that setup, so their counts cover the tested action alone. Focus and the clipboard belong to the
// whole application, so the tests that type activate the window first.
class NotesBar : public NotesTest {};

TEST_F(NotesBar, NoNotesHidesTheBar) {
    attach({});
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(NotesBar, AttachingDeletesNotesOfOnlyWhiteSpace) {
    attach({"  ", "\t\n", " a ", "b", "\n \t "});
    // The notes that survive are not trimmed: " a " keeps both spaces, and the order stays as it
    // was given.
    EXPECT_EQ(note_texts(*window->db()), (std::vector<std::string>{" a ", "b"}));
}

TEST_F(NotesBar, TheRedrawShowsTheNoteAndItsButtons) {
    attach({"one", "two", "three"});
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->current_index(), 0);
    EXPECT_EQ(field_text(), "one");
    // At index 0 nothing comes before the note, so up is hidden, while two later notes keep down
    // visible.
    EXPECT_TRUE(bar->up_button()->isHidden());
    EXPECT_FALSE(bar->down_button()->isHidden());
    EXPECT_TRUE(bar->url_button()->isHidden());
    EXPECT_EQ(bar->objectName(), "HVNotesToolbarQt");
}

TEST_F(NotesBar, DeletingTheLastOfThreeLeavesIndexOne) {
    attach({"one", "two", "three"});
    // Indexes start at 0, so 2 is the last of three. The check is fatal because the rest relies on
    // standing there.
    ASSERT_EQ(bar->go_to_note(2), HVErrC_ok);
    EXPECT_TRUE(bar->down_button()->isHidden());
    // Created after the move to index 2, so the single update counted below belongs to the delete.
    QSignalSpy updates(bar, &HVNotesToolbarQt::do_update_display);
    bar->delete_button()->click();
    EXPECT_EQ(note_texts(*window->db()), (std::vector<std::string>{"one", "two"}));
    // Index 2 no longer exists once two notes remain, so the bar falls back to the new last one,
    // 1.
    EXPECT_EQ(bar->current_index(), 1);
    EXPECT_EQ(field_text(), "two");
    EXPECT_TRUE(bar->down_button()->isHidden());
    EXPECT_EQ(updates.count(), 1);
}

TEST_F(NotesBar, DeletingAtZeroShowsTheFormerSecondNote) {
    attach({"one", "two", "three"});
    bar->delete_pressed();
    // The index stays at 0 and the second note slides into that place, so the text changes
    // although the index does not.
    EXPECT_EQ(bar->current_index(), 0);
    EXPECT_EQ(field_text(), "two");
    EXPECT_TRUE(bar->up_button()->isHidden());
}

TEST_F(NotesBar, DeletingTheOnlyNoteHidesTheBar) {
    attach({"only"});
    bar->delete_pressed();
    EXPECT_EQ(window->db()->queries_and_notes()->note_count(), 0);
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(NotesBar, UpAtTheStartAndDownAtTheEndDoNothing) {
    attach({"one", "two"});
    QSignalSpy updates(bar, &HVNotesToolbarQt::do_update_display);
    bar->up_pressed();
    EXPECT_EQ(bar->current_index(), 0);
    bar->down_button()->click();
    EXPECT_EQ(bar->current_index(), 1);
    EXPECT_EQ(field_text(), "two");
    // Up at index 0 emitted nothing, so this one update comes from the click on down.
    EXPECT_EQ(updates.count(), 1);
    bar->down_pressed();
    EXPECT_EQ(bar->current_index(), 1);
    EXPECT_EQ(updates.count(), 1);
    bar->up_button()->click();
    EXPECT_EQ(field_text(), "one");
    EXPECT_EQ(updates.count(), 2);
}

TEST_F(NotesBar, GoToNoteOutsideTheListChangesNothing) {
    attach({"one", "two"});
    // With two notes the valid indexes are 0 and 1: -1 lies before them, 2 is just past the end
    // and 7 is well beyond. The result is still ok, so a caller cannot tell from it that the
    // request was ignored.
    for (int index : {-1, 2, 7}) {
        EXPECT_EQ(bar->go_to_note(index), HVErrC_ok);
        EXPECT_EQ(bar->current_index(), 0) << index;
    }
    EXPECT_EQ(bar->go_to_note(1), HVErrC_ok);
    EXPECT_EQ(field_text(), "two");
}

TEST_F(NotesBar, DoneKeepsTheNoteAndPutsItsTextOnTheClipboard) {
    attach({"call Anna"});
    QSignalSpy goes(bar, &HVNotesToolbarQt::do_go_note);
    bar->done_button()->click();
    EXPECT_EQ(note_texts(*window->db()), std::vector<std::string>{"call Anna"});
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "call Anna");
    ASSERT_EQ(goes.count(), 1);
    // The signal carries the id of the note, not its position in the list.
    EXPECT_EQ(goes.at(0).at(0).toInt(), window->db()->queries_and_notes()->note_at(0)->id());
}

TEST_F(NotesBar, TypingChangesTheStoredNoteAtEachKey) {
    attach({"ab"});
    bar->note_field()->setFocus();
    QApplication::setActiveWindow(window.get());
    bar->note_field()->setFocus();
    // Moves the cursor to the end without selecting, so the key appends and "ab" becomes "abc".
    // With a selection the key would replace the text.
    bar->note_field()->end(false);
    QTest::keyClick(bar->note_field(), Qt::Key_C);
    // Read straight after the key, with no redraw and no change of focus between: the edit has to
    // reach the stored note by itself.
    EXPECT_EQ(window->db()->queries_and_notes()->note_at(0)->text(), "abc");
    QTest::keyClick(bar->note_field(), Qt::Key_Backspace);
    EXPECT_EQ(window->db()->queries_and_notes()->note_at(0)->text(), "ab");
}

TEST_F(NotesBar, ARedrawWhileTheFieldHasTheFocusKeepsTheTypedText) {
    attach({"ab"});
    QApplication::setActiveWindow(window.get());
    bar->note_field()->setFocus();
    // The focus is what makes the redraw spare the field, so without it the test would say
    // nothing.
    ASSERT_TRUE(bar->note_field()->hasFocus());
    bar->note_field()->end(false);
    QTest::keyClicks(bar->note_field(), "cd");
    // Makes the stored note differ from the field, so a redraw that copied it over the typed text
    // would show.
    window->db()->queries_and_notes()->note_at(0)->set_text("changed elsewhere");
    ASSERT_EQ(bar->update_display(), HVErrC_ok);
    EXPECT_EQ(field_text(), "abcd");
}

TEST_F(NotesBar, EnteringTheFieldCopiesTheNote) {
    attach({"milk"});
    // Cleared after attaching, so the text found later can only come from entering the field.
    QGuiApplication::clipboard()->clear();
    QApplication::setActiveWindow(window.get());
    bar->note_field()->setFocus();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "milk");
}

TEST_F(NotesBar, TheDumpNamesTheBarAndItsBase) {
    attach({"x"});
    std::ostringstream out;
    bar->dump(out, 0);
    EXPECT_NE(out.str().find("HVNotesToolbarQt"), std::string::npos);
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
}

}  // namespace
