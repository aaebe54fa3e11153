// The line edit's inline buttons, the room kept for them, and its text access.
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/lineedittestsupport.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sstream>

using hvguitest::show_active;

namespace {

// A field in a shown window, 200 x 30.
struct ShownField {
    // The window owns the field through the parent link. It is shown and made active because the
    // focus and visibility checks depend on that.
    ShownField() : field(new HVLineEditQt(&window)) {
        window.resize(300, 60);
        field->setGeometry(10, 10, 200, 30);
        show_active(&window);
    }
    // Declared before the field pointer, in step with the constructor, which passes the window as
    // the field's parent.
    QWidget window;
    HVLineEditQt* field;
};

// Receives the custom button's clicks.
class ClickCounter : public QObject {
    Q_OBJECT
public:
    int clicks = 0;
public slots:
    // A slot known to moc, so that it can be connected by its name as text. The class is declared
    // in a source file, which is why the .moc file is included at the end.
    void clicked() { ++clicks; }
};

}  // namespace

// The room adds up from the visible buttons: 24 for the custom widget, 24 for the completer button
// and 20 for the clear button make 68.
TEST(LineEditButtons, AllThreeButtonsKeepSixtyEightPixelsFree) {
    ShownField f;
    f.field->add_inline_button(":/LibGui/images/32/Expand.png", "", nullptr);
    f.field->add_completer_button();
    f.field->add_clear_button();
    // Set before the text: the completer button shows only with choices, and it is the text change
    // that lays the buttons out.
    f.field->m_completer.set_choices({"Daily", "Weekly"});
    f.field->setText("text");
    EXPECT_EQ(f.field->styleSheet(), "QLineEdit { padding-right: 68px; } ");
    // Right to left: custom widget, completer button, clear button.
    const int w = f.field->width();
    // With the field 200 wide the left edges are 178, 154 and 130: each 20-pixel button sits 24
    // further left, and the last one ends 2 short of the field's edge.
    EXPECT_EQ(f.field->inline_widget()->x(), w - 20 - 2);
    EXPECT_EQ(f.field->completer_button_widget()->x(), w - 24 - 20 - 2);
    EXPECT_EQ(f.field->clear_button()->x(), w - 48 - 20 - 2);
    EXPECT_TRUE(f.field->completer_button_widget()->isVisible());
    EXPECT_TRUE(f.field->clear_button()->isVisible());
}

TEST(LineEditButtons, InlineButtonsAreSmallFlatAndTakeNoFocus) {
    QWidget parent;
    QPushButton* button = HVLineEditQt::create_inline_button(&parent);
    EXPECT_EQ(button->parentWidget(), &parent);
    EXPECT_EQ(button->size(), QSize(20, 20));
    EXPECT_EQ(button->minimumSize(), QSize(20, 20));
    EXPECT_EQ(button->maximumSize(), QSize(20, 20));
    // Without this a click on the button would take the focus out of the field.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(button->isFlat());
    EXPECT_FALSE(button->isDefault());
    // In a dialog Qt turns autoDefault on for push buttons, and Enter in the field could then
    // press the inline button.
    EXPECT_FALSE(button->autoDefault());
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_EQ(button->styleSheet(), "\nQPushButton {\npadding: 0px\n}");
}

TEST(LineEditButtons, TheClearButtonShowsOnlyWithText) {
    ShownField f;
    f.field->add_clear_button();
    EXPECT_FALSE(f.field->clear_button()->isVisible());
    EXPECT_EQ(f.field->styleSheet(), "QLineEdit { padding-right: 0px; } ");
    // The typed key changes the text, which runs the layout: the button appears and the room goes
    // from 0 to 20.
    QTest::keyClicks(f.field, "a");
    EXPECT_TRUE(f.field->clear_button()->isVisible());
    EXPECT_EQ(f.field->styleSheet(), "QLineEdit { padding-right: 20px; } ");
    QTest::keyClick(f.field, Qt::Key_Backspace);
    EXPECT_FALSE(f.field->clear_button()->isVisible());
}

TEST(LineEditButtons, TheClearButtonEmptiesTheFieldAndKeepsTheFocus) {
    ShownField f;
    QPushButton other("other", &f.window);
    other.move(220, 10);
    other.show();
    f.field->add_clear_button();
    f.field->setText("some text");
    // The focus is moved away first, so that having it at the end proves the click gave it back;
    // the button itself accepts none.
    other.setFocus();
    ASSERT_FALSE(f.field->hasFocus());
    QTest::mouseClick(f.field->clear_button(), Qt::LeftButton);
    EXPECT_EQ(f.field->text(), "");
    EXPECT_FALSE(f.field->clear_button()->isVisible());
    EXPECT_TRUE(f.field->hasFocus());
}

TEST(LineEditButtons, TheCompleterButtonFollowsTheChoices) {
    ShownField f;
    f.field->add_inline_button(":/LibGui/images/32/Expand.png", "", nullptr);
    f.field->add_completer_button();
    // Called by hand, since adding buttons changes no text or size. Without choices only the
    // custom widget's 24 pixels are kept.
    f.field->layout_inline_buttons();
    EXPECT_FALSE(f.field->completer_button_widget()->isVisible());
    EXPECT_EQ(f.field->styleSheet(), "QLineEdit { padding-right: 24px; } ");
    f.field->m_completer.set_choices({"one"});
    // Shown at the next layout pass, left of the custom widget.
    EXPECT_FALSE(f.field->completer_button_widget()->isVisible());
    // A new width runs the layout, which now finds a choice and raises the room from 24 to 48.
    f.field->resize(220, 30);
    EXPECT_TRUE(f.field->completer_button_widget()->isVisible());
    EXPECT_LT(f.field->completer_button_widget()->x(), f.field->inline_widget()->x());
    EXPECT_EQ(f.field->styleSheet(), "QLineEdit { padding-right: 48px; } ");
}

TEST(LineEditButtons, AddingTheCompleterButtonTwiceKeepsOne) {
    HVLineEditQt field(nullptr);
    field.add_completer_button();
    QPushButton* first = field.completer_button_widget();
    field.add_completer_button();
    EXPECT_EQ(field.completer_button_widget(), first);
    // Counts direct children only, so a second button hidden behind the first would be found.
    EXPECT_EQ(field.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

TEST(LineEditButtons, AnInlineButtonReachesItsSlotByName) {
    ShownField f;
    ClickCounter counter;
    // The leading 1 is what Qt's SLOT macro puts before a slot's name. Qt normalizes the
    // signature, so the blank between the parentheses does no harm.
    QPushButton* button = f.field->add_inline_button(":/LibGui/images/16/Close.png", "1clicked( )", &counter);
    f.field->layout_inline_buttons();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FALSE(button->icon().isNull());
}

TEST(LineEditButtons, TheExpandButtonIsAnInlineButtonWithTheExpandIcon) {
    ShownField f;
    ClickCounter counter;
    // The receiver comes before the slot here, the reverse of add_inline_button.
    QPushButton* button = f.field->add_expand_button(&counter, "1clicked( )");
    EXPECT_EQ(f.field->inline_widget(), button);
    EXPECT_FALSE(button->icon().isNull());
    f.field->layout_inline_buttons();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(counter.clicks, 1);
}

TEST(LineEditButtons, ANewInlineWidgetReplacesAndDeletesTheOld) {
    HVLineEditQt field(nullptr);
    // A QPointer turns null when its object is deleted, so the deletion can be checked without
    // touching freed memory. No event loop runs in between, so the old widget must go at once.
    QPointer<QPushButton> first = field.add_inline_button(":/LibGui/images/32/Expand.png", "", nullptr);
    auto* second = new QWidget();
    field.set_inline_widget(second);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(field.inline_widget(), second);
    // The widget was created without a parent; from here on the field deletes it with its other
    // children.
    second->setParent(&field);
}

TEST(LineEditButtons, DisplayOnlyHidesTheCustomWidgetAndDropsTheFrame) {
    ShownField f;
    f.field->add_inline_button(":/LibGui/images/32/Expand.png", "", nullptr);
    f.field->layout_inline_buttons();
    f.field->set_display_only(true);
    EXPECT_TRUE(f.field->isReadOnly());
    EXPECT_FALSE(f.field->hasFrame());
    EXPECT_EQ(f.field->styleSheet(), "QLineEdit {background-color: transparent;}");
    EXPECT_FALSE(f.field->inline_widget()->isVisible());
    // A new text lays the buttons out again; the custom widget stays hidden.
    f.field->setText("shown");
    EXPECT_FALSE(f.field->inline_widget()->isVisible());
    // The layout replaces the whole style sheet, so the transparent background gives way to a
    // padding of 0, the hidden widget needing no room.
    EXPECT_EQ(f.field->styleSheet(), "QLineEdit { padding-right: 0px; } ");
    f.field->set_display_only(false);
    EXPECT_FALSE(f.field->isReadOnly());
    EXPECT_TRUE(f.field->hasFrame());
    // Leaving the mode replaces the sheet again, this time with the white background and no
    // padding rule.
    EXPECT_EQ(f.field->styleSheet(), "QLineEdit {background-color: white;}");
    EXPECT_TRUE(f.field->inline_widget()->isVisible());
}

TEST(LineEditText, TextIsReadAndWrittenAsUtf8) {
    HVLineEditQt field(nullptr);
    // Five bytes are read as three characters, and get_text returns the same five bytes.
    field.set_text("\xd1\x91 \xc5\x91", false, false);
    EXPECT_EQ(field.text(), QString::fromUtf8("\xd1\x91 \xc5\x91"));
    EXPECT_EQ(field.text().size(), 3);
    EXPECT_EQ(field.get_text(), "\xd1\x91 \xc5\x91");
}

// One call of set_text with an empty text on a field holding "typed": the focus and the two flags
// go in, the text left and the number of textChanged signals come out.
struct SetTextCase {
    const char* name;
    bool focused;
    bool blockSignals;
    bool keepWhileFocused;
    const char* expected;
    int changes;
};

// GoogleTest finds this by the argument's type and shows the case's name in messages instead of
// its raw bytes.
void PrintTo(const SetTextCase& c, std::ostream* out) { *out << c.name; }

class LineEditSetText : public ::testing::TestWithParam<SetTextCase> {};

TEST_P(LineEditSetText, KeepsTheUsersTextAndBlocksSignalsWhenAsked) {
    const SetTextCase& c = GetParam();
    ShownField f;
    // Somewhere for the focus to go when a case wants the field without it.
    QPushButton other("other", &f.window);
    other.show();
    f.field->add_clear_button();
    f.field->setText("typed");
    if (c.focused) f.field->setFocus();
    else other.setFocus();
    // Stops the case if the focus did not land as asked, since the results below would then mean
    // nothing.
    ASSERT_EQ(f.field->hasFocus(), c.focused);
    // Created after "typed" is set, so it counts only the signals of the call under test.
    QSignalSpy changes(f.field, &QLineEdit::textChanged);
    f.field->set_text("", c.blockSignals, c.keepWhileFocused);
    EXPECT_EQ(f.field->get_text(), c.expected);
    EXPECT_EQ(changes.count(), c.changes);
    // Without the signal the clear button waits for the next layout pass.
    if (c.blockSignals && std::string(c.expected).empty()) {
        EXPECT_TRUE(f.field->clear_button()->isVisible());
    }
    // A call that blocks the signals must release them again, or later typing would go unnoticed.
    EXPECT_FALSE(f.field->signalsBlocked());
}

// The text survives only when the field has the focus and keepWhileFocused is set; either one
// alone lets it be replaced. Blocking changes the signal count, not the text. The case names
// become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LineEditSetText,
                         ::testing::Values(SetTextCase{"FocusedKept", true, false, true, "typed", 0},
                                           SetTextCase{"FocusedReplaced", true, false, false, "", 1},
                                           SetTextCase{"UnfocusedReplaced", false, false, true, "", 1},
                                           SetTextCase{"Blocked", false, true, false, "", 0}),
                         [](const ::testing::TestParamInfo<SetTextCase>& info) { return info.param.name; });

TEST(LineEditText, TheDumpShowsTheCompleterAndTheMixIn) {
    HVLineEditQt field(nullptr);
    field.m_completer.set_choices({"Daily"});
    std::ostringstream out;
    field.dump(out, 0);
    // The completer's section must follow the class name directly, which matching at position 0
    // ensures; the mix-in's section may stand anywhere later.
    EXPECT_EQ(out.str().rfind("HVLineEditQt\n completer\n    HVCompleterQt\n", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("Daily"), std::string::npos);
    EXPECT_NE(out.str().find(" Base Class\n    HVGestureHandlerQt\n"), std::string::npos) << out.str();
}

#include "test_lineedit_buttons.moc"
