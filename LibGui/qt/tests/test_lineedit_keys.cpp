// The line edit's keys, focus, double click and completer choice.
#include "LibGui/qt/dialog/hvcompleterboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvplatformmenuqt.h"
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/lineedittestsupport.h"

#include <QAction>
#include <QFocusEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using hvguitest::RecordingDialog;
using Log = std::vector<std::string>;
using hvguitest::show_active;

namespace {

// Drives a line edit with synthetic key, mouse and focus events and checks its text, selection and
// signal counts. Tests that need real focus share the window below, which sets a button beside the
// field so that the focus has somewhere else to be; it is shown and active before a test calls
// setFocus. The completer and highlight tests mostly call methods directly on a field that is not
// shown. Effects that come after a delay are polled with a time limit instead of being read at
// once.
struct ShownFieldAndButton {
    ShownFieldAndButton() : field(new HVLineEditQt(&window)), other(new QPushButton("other", &window)) {
        window.resize(300, 60);
        field->setGeometry(10, 10, 200, 30);
        other->move(220, 10);
        show_active(&window);
    }
    // Declared first because the initialisers of the two pointers take its address. It is the
    // parent of both widgets and deletes them with itself, so neither pointer needs a delete.
    QWidget window;
    HVLineEditQt* field;
    QPushButton* other;
};

// A point inside the field's character at index, found from the field's own
// cursor positions.
QPoint point_in_char(HVLineEditQt* field, int index) {
    const int y = field->height() / 2;
    // Scans pixel by pixel for the first x whose cursor position lies past index, then steps back
    // one. For index 0 that is the last pixel still mapped to position 0, so a click there puts
    // the cursor before the first character whatever the font.
    for (int x = 0; x < field->width(); ++x)
        if (field->cursorPositionAt(QPoint(x, y)) > index) return QPoint(x - 1, y);
    // No position lies past index, as when index is the end of the text: fall back to the right
    // edge.
    return QPoint(field->width() - 1, y);
}

}  // namespace

class LineEditDialogKeys : public hvguitest::DialogTest {};

// Control+Return must do two things at once: emit the field's own returnPressed and reach the
// dialog as an accept. Escape goes on to the dialog as a reject.
TEST_F(LineEditDialogKeys, EscapeAndControlReturnReachTheDialog) {
    RecordingDialog dialog;
    // The dialog lives on the stack, so closing it must not delete it as well.
    dialog.set_delete_on_close(false);
    auto* field = new HVLineEditQt(&dialog);
    dialog.show_dialog();
    show_active(&dialog);
    field->setFocus();
    // Drops whatever showing the dialog has logged, so that the comparison below can be exact.
    dialog.log.clear();
    QSignalSpy returns(field, &QLineEdit::returnPressed);
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(dialog.log, (Log{"accept_dialog"}));
    EXPECT_EQ(returns.count(), 1);
    dialog.log.clear();
    QTest::keyClick(field, Qt::Key_Escape);
    // The 0 is QDialog::Rejected. The order counts too: done is entered first, then the reject and
    // the close are reported.
    EXPECT_EQ(dialog.log, (Log{"done 0", "reject_dialog", "closed_dialog"}));
}

// Qt itself offers an ignored key event to the parent widget. A field that also forwarded the key
// by hand would make the count 2.
TEST(LineEditKeys, AKeySentToTheParentIsDeliveredOnce) {
    struct Parent : QWidget {
        int escapes = 0;
        void keyPressEvent(QKeyEvent* event) override {
            if (event->key() == Qt::Key_Escape) ++escapes;
            // Counts the key but leaves it unaccepted, so the parent looks like one that has no
            // use for it.
            event->ignore();
        }
    };
    Parent window;
    auto* field = new HVLineEditQt(&window);
    show_active(&window);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(window.escapes, 1);
}

TEST(LineEditKeys, AWindowShortcutDoesNotFireOverTheField) {
    ShownFieldAndButton f;
    QAction bold(&f.window);
    bold.setShortcut(QKeySequence("Ctrl+B"));
    f.window.addAction(&bold);
    QSignalSpy fired(&bold, &QAction::triggered);
    // The button goes first as a control: it proves that the shortcut works in this window, so the
    // unchanged count over the field means that the field kept the key.
    f.other->setFocus();
    QTest::keyClick(f.other, Qt::Key_B, Qt::ControlModifier);
    ASSERT_EQ(fired.count(), 1);
    f.field->setFocus();
    QTest::keyClick(f.field, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(fired.count(), 1);
}

// The same key has two meanings: a plain slash is typed into the text, while with Control it
// empties the field. The clear button must vanish with the text, and the focus must stay for
// further typing.
TEST(LineEditKeys, ControlSlashClearsAndKeepsTheFocus) {
    ShownFieldAndButton f;
    f.field->add_clear_button();
    f.field->setFocus();
    QTest::keyClicks(f.field, "a/b");
    EXPECT_EQ(f.field->text(), "a/b");
    QTest::keyClick(f.field, Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_EQ(f.field->text(), "");
    EXPECT_FALSE(f.field->clear_button()->isVisible());
    EXPECT_TRUE(f.field->hasFocus());
}

TEST(LineEditFocus, GainingTheFocusSelectsAllAndSignals) {
    ShownFieldAndButton f;
    f.field->setText("hello");
    f.field->set_select_on_focus(true);
    QSignalSpy focused(f.field, &HVLineEditQt::focused);
    // The focus has to be elsewhere first, since setting it on a widget that already has it sends
    // no focus event.
    f.other->setFocus();
    f.field->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(focused.count(), 1);
    EXPECT_EQ(f.field->selectedText(), "hello");
}

TEST(LineEditFocus, FocusBackFromAPopupNeitherSelectsNorSignals) {
    ShownFieldAndButton f;
    f.field->setText("hello");
    f.field->set_select_on_focus(true);
    f.field->setFocus();
    // Gaining the focus above has selected everything. Without this the last check could not tell
    // an old selection from a new one.
    f.field->deselect();
    QSignalSpy focused(f.field, &HVLineEditQt::focused);
    // Sent by hand, so the field sees the popup reason without a popup having to open and close.
    QFocusEvent back(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(f.field, &back);
    EXPECT_EQ(focused.count(), 0);
    EXPECT_FALSE(f.field->hasSelectedText());
}

TEST(LineEditFocus, WithoutSelectOnFocusTheSignalStillComes) {
    ShownFieldAndButton f;
    f.field->setText("hello");
    f.other->setFocus();
    QSignalSpy focused(f.field, &HVLineEditQt::focused);
    // The mouse reason matters: QLineEdit selects all by itself when the focus comes by Tab, which
    // would hide what the field's own setting does.
    f.field->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(focused.count(), 1);
    EXPECT_FALSE(f.field->hasSelectedText());
}

TEST(LineEditCompleter, AChoiceSetsTheTextAndAnEmptyOneNothing) {
    HVLineEditQt field(nullptr);
    field.setText("before");
    QSignalSpy chosen(&field, &HVLineEditQt::completer_was_chosen);
    QSignalSpy changes(&field, &QLineEdit::textChanged);
    // An empty choice counts as no choice: the old text stays and neither signal is emitted.
    field.completer_chosen("");
    EXPECT_EQ(field.text(), "before");
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(changes.count(), 0);
    field.completer_chosen("Weekly");
    EXPECT_EQ(field.text(), "Weekly");
    EXPECT_EQ(chosen.count(), 1);
}

TEST(LineEditCompleter, TheChoicesPopUpUnderTheField) {
    HVLineEditQt field(nullptr);
    EXPECT_EQ(field.completer(), &field.m_completer);
    // The completer is a member of the field, so it must have no QObject parent that would delete
    // it a second time.
    EXPECT_EQ(field.m_completer.parent(), nullptr);
    EXPECT_FALSE(field.is_menu_enabled());
}

TEST(LineEditCompleter, TheCompleterButtonNamesASlotTheFieldHas) {
    HVLineEditQt field(nullptr);
    // Normalizing drops the blanks, the const and the reference, leaving
    // "completer_chosen(string)". A slot looked up by text fails only at run time, with index -1,
    // so renaming it or changing its parameter type shows up here.
    const QByteArray slot = QMetaObject::normalizedSignature("completer_chosen( const string& )");
    EXPECT_GE(field.metaObject()->indexOfSlot(slot), 0) << slot.constData();
}

// One text with a cursor position, counted in characters from 0, and the selection expected from
// it.
struct HighlightCase {
    const char* name;
    const char* text;
    int cursor;
    const char* selected;
};

// GoogleTest finds this overload by the argument's type and prints the name in place of the raw
// bytes.
void PrintTo(const HighlightCase& c, std::ostream* out) { *out << c.name; }

class LineEditHighlight : public ::testing::TestWithParam<HighlightCase> {};

// The run starts at the cursor and goes forward only: in "ab12cd, ef" with the cursor at 2, "12cd"
// is selected and the "ab" before it is not.
TEST_P(LineEditHighlight, StretchesOverTheRunUnderTheCursor) {
    const HighlightCase& c = GetParam();
    HVLineEditQt field(nullptr);
    field.setText(c.text);
    field.setCursorPosition(c.cursor);
    field.highlight_word();
    EXPECT_EQ(field.selectedText().toStdString(), c.selected);
}

// Letters and digits form one run and punctuation another; a blank or the end of the text gives no
// selection. The names become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, LineEditHighlight,
                         ::testing::Values(HighlightCase{"Letters", "ab12cd, ef", 2, "12cd"},
                                           HighlightCase{"Punctuation", "ab;:-cd", 2, ";:-"},
                                           HighlightCase{"Blank", "ab  cd", 2, ""},
                                           HighlightCase{"End", "abc", 3, ""}),
                         [](const ::testing::TestParamInfo<HighlightCase>& info) { return info.param.name; });

TEST(LineEditDoubleClick, TheSelectionStretchesAfterAShortWhile) {
    ShownFieldAndButton f;
    f.field->setText("abc.,def ghi");
    f.field->setFocus();
    // The double click selects "abc" and leaves the cursor at 3, in front of ".,". The later
    // stretch adds that run and stops before "def".
    QTest::mouseDClick(f.field, Qt::LeftButton, Qt::NoModifier, point_in_char(f.field, 0));
    // The base handling selects the word under the pointer at once.
    EXPECT_EQ(f.field->selectedText(), "abc");
    // Then on from the cursor over the punctuation it stands on.
    QTRY_COMPARE_WITH_TIMEOUT(f.field->selectedText(), QString("abc.,"), 2000);
}

TEST(LineEditDoubleClick, ATapShowsNoMenuWhileTheMenuIsOff) {
    HVLineEditQt field(nullptr);
    field.setText("abc");
    EXPECT_FALSE(field.double_tap(QPoint(1, 1), false));
}

TEST(LineEditDoubleClick, WithTheMenuOnARepeatedTapOrASelectionShowsIt) {
    ShownFieldAndButton f;
    f.field->setText("hello world");
    f.field->set_menu_enabled(true);
    const QPoint point = point_in_char(f.field, 2);
    // Calling double_tap directly sends no mouse press, so the cursor is put by hand where a tap
    // would have left it.
    f.field->setCursorPosition(f.field->cursorPositionAt(point));
    // The first tap only remembers where the cursor stands; a second on it shows the menu.
    EXPECT_FALSE(f.field->double_tap(point, false));
    EXPECT_FALSE(f.field->menu()->isVisible());
    EXPECT_TRUE(f.field->double_tap(point, false));
    EXPECT_TRUE(f.field->menu()->isVisible());
    f.field->menu()->hide();
    f.field->setSelection(0, 5);
    // This point is not the one tapped before, so it is the selection of "hello" that brings up
    // the menu here.
    EXPECT_TRUE(f.field->double_tap(QPoint(1, 1), true));
}

class LineEditCompleterBox : public hvguitest::DialogTest {};

TEST_F(LineEditCompleterBox, TheCompleterButtonOpensTheBoxAndItsChoiceComesBack) {
    ShownFieldAndButton f;
    f.field->m_completer.set_choices({"Daily", "Weekly"});
    f.field->add_completer_button();
    f.field->setText("ly");
    QSignalSpy chosen(f.field, &HVLineEditQt::completer_was_chosen);
    QTest::mouseClick(f.field->completer_button_widget(), Qt::LeftButton);
    HVCompleterBoxQt* box = nullptr;
    // The click hands back no pointer to the box, so it is looked up among the application's
    // top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<HVCompleterBoxQt*>(w)) box = found;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text_field()->text(), "ly");
    // The field's text "ly" is the box's first search, and it occurs in both choices.
    EXPECT_EQ(box->matches(), (std::vector<std::string>{"Daily", "Weekly"}));
    // The guard turns null if the box is deleted before the end, and then the delete below does
    // nothing.
    QPointer<HVCompleterBoxQt> guard(box);
    box->text_field()->setText("Weekly");
    box->ok_pressed();
    QTRY_COMPARE_WITH_TIMEOUT(f.field->text(), QString("Weekly"), 2000);
    EXPECT_EQ(chosen.count(), 1);
    delete guard.data();
}
