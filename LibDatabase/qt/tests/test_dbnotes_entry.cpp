// The note entry dialog opened from the bar, and the window's quick-note command.
#include "LibDatabase/qt/hvnoteentryqt.h"
#include "LibDatabase/qt/tests/dbcmdtestsupport.h"
#include "LibGui/qt/widget/hvtexteditqt.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

using dbcmdtest::ModalAnswerer;
using dbcmdtest::NotesTest;
using dbcmdtest::button_with_text;
using dbcmdtest::button_with_tip;
using dbcmdtest::note_texts;

// The dialog draws itself again, as it does a moment after it opens and when
// it is refreshed: the field keeps what it holds.
void redraw_keeps_field(QWidget* dialog) {
    auto* field = dialog->findChild<HVTextEditQt*>("detailsField");
    // A fatal check returns from this helper only; the answer that called it carries on.
    ASSERT_NE(field, nullptr);
    const QString before = field->toPlainText();
    EXPECT_EQ(qobject_cast<HVDialogQt*>(dialog)->update_display_all(true), HVErrC_ok);
    EXPECT_EQ(field->toPlainText(), before);
}

// Types the text into the entry dialog's field (then, with redraw, draws the
// dialog again) and presses the button.
ModalAnswerer::Answer enter(const QString& text, const QString& button, std::vector<std::string>* seen = nullptr,
                            bool redraw = false) {
    // The answer runs after enter() has returned, so text and button are captured by value. What
    // seen points to has to outlive the run.
    return [text, button, seen, redraw](QWidget* dialog) {
        auto* field = dialog->findChild<HVTextEditQt*>("detailsField");
        ASSERT_NE(field, nullptr);
        // Recorded before the text goes in, as title, bar sign and placeholder in one string.
        if (seen) seen->push_back(dialog->windowTitle().toStdString() + "|" + field->placeholderText().toStdString());
        field->setPlainText(text);
        if (redraw) redraw_keeps_field(dialog);
        // "another" is a key of this helper and not a label: that button is looked up by its tip,
        // the others by their text.
        QAbstractButton* pressed = button == "another"
                                       ? button_with_tip(dialog, "Add another note after this one")
                                       : button_with_text(dialog, button);
        ASSERT_NE(pressed, nullptr) << button.toStdString();
        pressed->click();
    };
}

// Opens the entry dialog through the bar. Each test queues its answer with then() before run()
// starts the action, because the answer has to act while the dialog is open; the stored notes are
// checked once run() has returned.
class NoteEntry : public NotesTest {};

TEST_F(NoteEntry, AddingTheFirstNoteShowsTheBar) {
    attach({});
    std::vector<std::string> seen;
    ModalAnswerer answers;
    answers.then(enter("buy bread", "Ok", &seen));
    answers.run([this] { bar->add_note(window.get()); });
    // A single entry also shows that the answer ran exactly once.
    EXPECT_EQ(seen, std::vector<std::string>{"Note Details|Enter the note details"});
    EXPECT_EQ(note_texts(*window->db()), std::vector<std::string>{"buy bread"});
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(field_text(), "buy bread");
}

TEST_F(NoteEntry, CancelAndAnEmptyOkAddNothing) {
    attach({"kept"});
    for (const char* button : {"Cancel", "Ok"}) {
        ModalAnswerer answers;
        // Cancel is tried with text typed, which must be dropped, and Ok with an empty field,
        // which must not store an empty note. Wrapping one side in std::string compares the
        // characters instead of the pointers.
        answers.then(enter(button == std::string("Cancel") ? "typed" : "", button));
        answers.run([this] { bar->add_note(window.get()); });
        EXPECT_EQ(note_texts(*window->db()), std::vector<std::string>{"kept"}) << button;
    }
}

// With redraws between the notes: each is added as it was typed.
TEST_F(NoteEntry, AnotherAddsTheNoteAndKeepsTheDialogOpen) {
    attach({"old"});
    // Set inside the answer, since the state between the two notes exists only while the dialog is
    // open, and checked after the run.
    bool clearedAndOpen = false;
    ModalAnswerer answers;
    answers.then([&](QWidget* dialog) {
        enter("first", "another", nullptr, true)(dialog);
        // A redraw leaves the emptied field for the next note.
        redraw_keeps_field(dialog);
        auto* field = dialog->findChild<HVTextEditQt*>("detailsField");
        // "first" has to be in the database already, before Ok is pressed: each note is stored on
        // its own button press, not when the dialog closes.
        clearedAndOpen = dialog->isVisible() && field->toPlainText().isEmpty() &&
                         note_texts(*window->db()) == std::vector<std::string>{"old", "first"};
        enter("second", "Ok", nullptr, true)(dialog);
    });
    answers.run([this] { bar->add_note(window.get()); });
    EXPECT_TRUE(clearedAndOpen);
    EXPECT_EQ(note_texts(*window->db()), (std::vector<std::string>{"old", "first", "second"}));
    // The bar moves to the newest note: with one old and two added notes that is index 2.
    EXPECT_EQ(bar->current_index(), 2);
    EXPECT_EQ(field_text(), "second");
}

TEST_F(NoteEntry, TheDialogIsBuiltAsItsFormSays) {
    // Built directly, with no bar or database and without being shown, so these values come from
    // its construction alone.
    HVNoteEntryQt dialog;
    EXPECT_EQ(dialog.objectName(), "HVNoteEntryQt");
    EXPECT_EQ(dialog.windowTitle(), "Note Details");
    EXPECT_EQ(dialog.size(), QSize(400, 539));
    EXPECT_FALSE(dialog.details_field()->details_window());
    EXPECT_TRUE(dialog.details_field()->tabChangesFocus());
    QAbstractButton* another = button_with_tip(&dialog, "Add another note after this one");
    ASSERT_NE(another, nullptr);
    EXPECT_EQ(another->shortcut(), QKeySequence("J"));
    EXPECT_NE(button_with_text(&dialog, "Ok"), nullptr);
    EXPECT_NE(button_with_text(&dialog, "Cancel"), nullptr);
}

TEST_F(NoteEntry, TheQuickNoteCommandOpensTheEntryOnlyWithABar) {
    attach({});
    ModalAnswerer answers;
    answers.then(enter("from the command", "Ok"));
    // The result of run() is the number of dialogs that opened, which separates a command that did
    // nothing from one that was answered.
    EXPECT_EQ(answers.run([this] { window->quick_note(); }), 1);
    EXPECT_EQ(note_texts(*window->db()), std::vector<std::string>{"from the command"});

    // No notes are attached to this window, so the command has no bar to work with. The answerer
    // holds no answer, and the count must stay 0.
    dbwintest::TestDBWindow bare;
    ModalAnswerer none;
    EXPECT_EQ(none.run([&bare] { bare.quick_note(); }), 0);
}

}  // namespace

namespace {

// Checks that the window's key also works while a dialog that belongs to the window has the input.
class QuickNoteKey : public NotesTest {};

TEST_F(QuickNoteKey, CtrlJInADialogOfTheWindowOpensTheEntry) {
    attach({});
    // The window is the parent, which is what makes this a dialog of the window. The key is sent
    // to a line edit inside it, never to the window itself.
    QDialog dialog(window.get());
    QLineEdit* field = new QLineEdit(&dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    const struct {
        Qt::KeyboardModifiers modifiers;
        // Ctrl+J must open one dialog; the same key with Shift added must open none.
        int dialogs;
    } cases[] = {{Qt::ControlModifier, 1}, {Qt::ControlModifier | Qt::ShiftModifier, 0}};
    for (const auto& c : cases) {
        ModalAnswerer answers;
        // Queued in both rounds, though the Shift round should leave it unused. Had a dialog
        // opened there, a second "by key" would appear in the final list.
        answers.then(enter("by key", "Ok"));
        EXPECT_EQ(answers.run([field, &c] { QTest::keyPress(field, Qt::Key_J, c.modifiers); }), c.dialogs)
            << c.modifiers;
    }
    EXPECT_EQ(note_texts(*window->db()), std::vector<std::string>{"by key"});
}

}  // namespace
