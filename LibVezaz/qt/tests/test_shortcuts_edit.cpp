// The shortcut editor: the fields of a new shortcut, the urgency rows of each
// function, what Ok writes and commits, Cancel, and redraws keeping what the
// user changed.
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibVezaz/qt/prayer/hvdprayerscheduleeditqt.h"
#include "LibVezaz/qt/prayer/hvdprayershortcuteditqt.h"
#include "LibVezaz/qt/tests/pshorttestsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace hvtypeedittest;

namespace {

// Runs the shortcut editor inside the window's widget manager, over a test database, and checks
// its fields, the stored shortcut, the journal label and the lock. open() shows a stored shortcut,
// or a new one for -1, waits until the editor is on top and records the result it closes with. The
// tests then change fields through key clicks, taps and combo choices, and ok() closes the editor
// and waits until it is gone. Reads of the database come after that wait, because closing goes
// through the event loop.
class ShortcutEdit : public pshorttest::EmbeddedTest {
protected:
    HVDPrayerShortcutEditQt* open(int id) {
        EXPECT_EQ(HVDPrayerShortcutEditQt::open(data.db(), id, std::string(), &window), HVErrC_ok);
        HVDPrayerShortcutEditQt* editor = wait_for_top<HVDPrayerShortcutEditQt>();
        // When no editor appeared there is nothing to connect, and the null returned lets the
        // caller's assertion report it.
        if (editor) QObject::connect(editor, &HVDialogQt::finished_closing, &resultWatch, [this](int r) { result = r; });
        return editor;
    }
    // Without a type argument this looks for a line edit. A name or class that does not match
    // gives null.
    template <class T = HVLineEditQt>
    static T* field(QWidget* editor, const char* name) {
        return editor->findChild<T*>(name);
    }
    // The typed keys replace the selected text. An empty string sends no key, so the old text
    // stays.
    static void type(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void choose(QWidget* editor, const char* combo, const QString& text) {
        auto* box = field<HVComboBoxQt>(editor, combo);
        // findText() gives -1 for an unknown entry, which would leave the combo with no selection.
        box->setCurrentIndex(box->findText(text));
    }
    // The one shortcut of the database, null when there is none or more.
    HVDPrayerShortcut* only_shortcut() const {
        // -1 asks for the shortcuts of the whole database rather than of one type.
        const HVIdString all = prayers()->type_shortcuts(-1);
        return all.size() == 1 ? prayers()->find_shortcut(all.id_at(0).m_id) : nullptr;
    }
    void ok(HVDPrayerShortcutEditQt* editor) {
        tap(box_button(editor, "Ok"));
        // The commit and the closing result are complete once the editor has gone, so callers may
        // check both after this.
        EXPECT_TRUE(wait_gone<HVDPrayerShortcutEditQt>());
    }

    // Keeps the last closing result until another editor closes; -1 means that none has closed
    // yet.
    int result = -1;
    // Goes before the base closes what is still open, so no close reaches a
    // fixture that is already half gone.
    QObject resultWatch;
};

}  // namespace

TEST_F(ShortcutEdit, ANewShortcutShowsItsDefaults) {
    HVDPrayerShortcutEditQt* editor = open(-1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Shortcut Edit");
    // The lock is held from opening, not just during the commit; Ok and Cancel both release it.
    EXPECT_TRUE(data.any_locked());
    EXPECT_EQ(field<HVComboBoxQt>(editor, "typeCombo")->currentText(), "<None>");
    EXPECT_EQ(field<HVComboBoxQt>(editor, "modifyCombo")->currentText(), "No change");
    // With "No change" there is no amount and no schedule to edit, so the rows for both are
    // hidden.
    for (const char* hidden : {"addField", "addLabel", "urgencyField", "urgencyButton"})
        EXPECT_FALSE(field<QWidget>(editor, hidden)->isVisible()) << hidden;
    EXPECT_EQ(field<HVComboBoxQt>(editor, "todayCombo")->currentText(), "Leave Automatic");
    EXPECT_FALSE(field<QCheckBox>(editor, "countCheck")->isChecked());
    // An unticked count shows as empty text rather than as 0.
    EXPECT_EQ(field(editor, "countField")->text(), "");
    EXPECT_EQ(field(editor, "daysField")->text(), "1");
    EXPECT_EQ(field(editor, "nameField")->text(), "");
    // An untouched form can be accepted: an empty name does not stop Ok.
    ok(editor);
    EXPECT_EQ(result, HVErrC_ok);
}

TEST_F(ShortcutEdit, AddingOrSubtractingUrgencyShowsTheAmountAndOkStoresIt) {
    // code is the mod_function() value for the function chosen, and urgency is what the schedule
    // holds after Ok.
    struct Case {
        const char* function;
        int code;
        const char* label;
        const char* typed;  // empty: the amount shown is kept
        double urgency;
    };
    const Case cases[] = {
        {"Add urgency", 10, "Add   ", "", 5.0},
        {"Subtract urgency", 20, "Subtract   ", "2.5", 2.5},
        {"Add urgency", 10, "Add   ", "many", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function + std::string(" ") + c.typed);
        HVDPrayerShortcutEditQt* editor = open(-1);
        ASSERT_NE(editor, nullptr);
        // Taken now because the editor is gone by the time the id is needed.
        const int id = editor->shortcut()->id();
        // A decrement planted beforehand, so that the 0.0 expected at the end shows that Ok
        // cleared it; adding or subtracting stores an amount and no change over time.
        editor->shortcut()->edit_schedule().set_decrement(3.0);
        choose(editor, "modifyCombo", c.function);
        // Choosing a function writes it into the shortcut at once, before Ok.
        EXPECT_EQ(editor->shortcut()->mod_function(), c.code);
        EXPECT_EQ(field<QLabel>(editor, "addLabel")->text().toStdString(), c.label);
        EXPECT_TRUE(field<QLabel>(editor, "addLabel")->isVisible());
        EXPECT_EQ(field<QLineEdit>(editor, "addField")->text(), "5");
        EXPECT_FALSE(field<QPushButton>(editor, "urgencyButton")->isVisible());
        // Left alone, the field's 5 is stored as 5.0, while "many" is no number and is stored as
        // 0.0.
        if (*c.typed) type(field<QLineEdit>(editor, "addField"), c.typed);
        // Set up before Ok, since the signal comes while the editor closes.
        QSignalSpy complete(editor, &HVDPrayerShortcutEditQt::edit_complete);
        ok(editor);
        ASSERT_EQ(complete.count(), 1);
        EXPECT_EQ(complete.at(0).at(0).toInt(), id);
        // Looked up again by id, so the checks read what the database holds and not the editor's
        // view of it.
        const HVDPrayerShortcut* made = prayers()->find_shortcut(id);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->mod_function(), c.code);
        EXPECT_DOUBLE_EQ(made->schedule().urgency(), c.urgency);
        EXPECT_DOUBLE_EQ(made->schedule().decrement(), 0.0);
        EXPECT_EQ(last_label(), "Edit Type");
        EXPECT_FALSE(data.any_locked());
    }
}

TEST_F(ShortcutEdit, SetUrgencyShowsTheScheduleWhoseEditorOpensAfterTheFieldsApply) {
    HVDPrayerShortcutEditQt* editor = open(-1);
    ASSERT_NE(editor, nullptr);
    HVDPrayerShortcut* shortcut = editor->shortcut();
    choose(editor, "modifyCombo", "Set urgency");
    EXPECT_FALSE(field<QLineEdit>(editor, "addField")->isVisible());
    EXPECT_FALSE(field<QLabel>(editor, "addLabel")->isVisible());
    EXPECT_TRUE(field<QLabel>(editor, "urgencyField")->isVisible());
    // Compared with the schedule's own wording, so the test does not depend on how an urgency is
    // phrased.
    EXPECT_EQ(field<QLabel>(editor, "urgencyField")->text().toStdString(), shortcut->schedule().urgency_text());
    type(field(editor, "nameField"), "Urgent");
    tap(field<QPushButton>(editor, "urgencyButton"));
    auto* schedule = wait_for_top<HVDPrayerScheduleEditQt>();
    ASSERT_NE(schedule, nullptr);
    // The button applies the typed fields before it opens the schedule editor, so the name is
    // already in the shortcut although Ok has not been pressed.
    EXPECT_EQ(shortcut->name(), "Urgent");
    type(schedule->urgency_field(), "8");
    tap(box_button(schedule, "Ok"));
    EXPECT_TRUE(wait_gone<HVDPrayerScheduleEditQt>());
    // The same editor must come back to the top, with its earlier input, and not a new one.
    ASSERT_EQ(wait_for_top<HVDPrayerShortcutEditQt>(), editor);
    // The schedule editor changed the shortcut's own schedule, and the label must have been
    // redrawn to match.
    EXPECT_EQ(field<QLabel>(editor, "urgencyField")->text().toStdString(), shortcut->schedule().urgency_text());
    ok(editor);
    EXPECT_EQ(shortcut->mod_function(), 30);
    EXPECT_DOUBLE_EQ(shortcut->schedule().urgency(), 8.0);
}

// An unticked box stores 0 whatever the count field says, while the days are stored either way.
// Text such as "abc" or "x" becomes 0 instead of blocking Ok.
TEST_F(ShortcutEdit, TheCountIsStoredOnlyWhenTickedAndTextThatIsNoNumberIsZero) {
    struct Case {
        bool ticked;
        const char* count;
        const char* days;
        int storedCount;
        int storedDays;
    };
    const Case cases[] = {
        {true, "7", "3", 7, 3}, {false, "7", "3", 0, 3}, {true, "abc", "x", 0, 0}, {true, "", "", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " " + c.days);
        HVDPrayerShortcutEditQt* editor = open(-1);
        ASSERT_NE(editor, nullptr);
        const int id = editor->shortcut()->id();
        auto* check = field<QCheckBox>(editor, "countCheck");
        // Ticked in each case and unticked again after typing, so the second case leaves a 7 in
        // the field and must still store 0.
        tick(check);
        type(field(editor, "countField"), c.count);
        if (!c.ticked) tick(check);
        type(field(editor, "daysField"), c.days);
        // type() cannot empty a field, and the default of 1 would otherwise be stored as the days.
        if (!*c.days) field(editor, "daysField")->clear();
        ok(editor);
        EXPECT_EQ(prayers()->find_shortcut(id)->prayer_count(), c.storedCount);
        EXPECT_EQ(prayers()->find_shortcut(id)->focus_days(), c.storedDays);
    }
}

TEST_F(ShortcutEdit, OkWritesEveryFieldAndAReopenedShortcutShowsThem) {
    // Added before the editor opens, so that the type combo can offer it.
    HVDPrayerType* family = add_type("Family");
    HVDPrayerShortcutEditQt* editor = open(-1);
    ASSERT_NE(editor, nullptr);
    type(field(editor, "nameField"), "Move");
    choose(editor, "typeCombo", "Family");
    choose(editor, "todayCombo", "Don't Pray Today");
    for (const char* check :
         {"editDetailsCheck", "addUpdateCheck", "goNextCheck", "focusCheck", "contactCheck", "contactOnceCheck"})
        tick(field<QCheckBox>(editor, check));
    // type() takes line edits, so the text edit gets its focus and keys directly.
    field<HVTextEditQt>(editor, "descriptionField")->setFocus();
    QTest::keyClicks(field<HVTextEditQt>(editor, "descriptionField"), "Moves it");
    ok(editor);
    const HVDPrayerShortcut* made = only_shortcut();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Move");
    // The combo shows a name, but the shortcut stores the id of the type.
    EXPECT_EQ(made->new_type(), family->id());
    EXPECT_EQ(made->manual_prayer(), HVDPrayerShortcut::DontPrayToday);
    EXPECT_TRUE(made->edit_details());
    EXPECT_TRUE(made->add_update());
    EXPECT_TRUE(made->go_next());
    EXPECT_TRUE(made->focus());
    EXPECT_TRUE(made->contact());
    EXPECT_TRUE(made->contact_once());
    EXPECT_EQ(made->description(), "Moves it");

    // Reopening by id checks the other direction, from the stored shortcut back to the fields.
    HVDPrayerShortcutEditQt* again = open(made->id());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(field(again, "nameField")->text(), "Move");
    EXPECT_EQ(field<HVComboBoxQt>(again, "typeCombo")->currentText(), "Family");
    EXPECT_EQ(field<HVComboBoxQt>(again, "todayCombo")->currentText(), "Don't Pray Today");
    EXPECT_TRUE(field<QCheckBox>(again, "contactOnceCheck")->isChecked());
    EXPECT_EQ(field<HVTextEditQt>(again, "descriptionField")->get_text(), "Moves it");
    tap(box_button(again, "Cancel"));
    EXPECT_TRUE(wait_gone<HVDPrayerShortcutEditQt>());
}

TEST_F(ShortcutEdit, AStoredCountIsShownTicked) {
    HVDPrayerShortcut* stored = add_shortcut("Thrice");
    // No separate flag is set for the box: a count other than zero is enough to show it ticked.
    stored->set_prayer_count(3);
    stored->set_focus_days(4);
    HVDPrayerShortcutEditQt* editor = open(stored->id());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(field<QCheckBox>(editor, "countCheck")->isChecked());
    EXPECT_EQ(field(editor, "countField")->text(), "3");
    EXPECT_EQ(field(editor, "daysField")->text(), "4");
    tap(box_button(editor, "Cancel"));
    EXPECT_TRUE(wait_gone<HVDPrayerShortcutEditQt>());
}

TEST_F(ShortcutEdit, CancelLeavesNoNewShortcutAndRestoresAnExistingOne) {
    HVDPrayerShortcutEditQt* editor = open(-1);
    ASSERT_NE(editor, nullptr);
    // Cancel must not announce an edit, so the spy has to end up empty.
    QSignalSpy complete(editor, &HVDPrayerShortcutEditQt::edit_complete);
    type(field(editor, "nameField"), "Gone");
    tap(box_button(editor, "Cancel"));
    EXPECT_TRUE(wait_gone<HVDPrayerShortcutEditQt>());
    EXPECT_EQ(result, HVErrC_okCancel);
    EXPECT_EQ(complete.count(), 0);
    // The new shortcut exists while the editor is open, so Cancel has to remove it again.
    EXPECT_EQ(prayers()->type_shortcuts(-1).size(), 0);
    EXPECT_FALSE(data.any_locked());

    HVDPrayerShortcut* kept = add_shortcut("Kept");
    editor = open(kept->id());
    ASSERT_NE(editor, nullptr);
    type(field(editor, "nameField"), "Changed");
    // This reaches the shortcut as soon as it is chosen, so Cancel has a real change to take back.
    choose(editor, "modifyCombo", "Set urgency");
    tap(box_button(editor, "Cancel"));
    EXPECT_TRUE(wait_gone<HVDPrayerShortcutEditQt>());
    EXPECT_EQ(kept->name(), "Kept");
    EXPECT_EQ(kept->mod_function(), 0);
    EXPECT_FALSE(data.any_locked());
}

TEST_F(ShortcutEdit, ARedrawKeepsWhatTheUserChanged) {
    HVDPrayerShortcutEditQt* editor = open(-1);
    ASSERT_NE(editor, nullptr);
    type(field(editor, "nameField"), "Typed");
    tick(field<QCheckBox>(editor, "goNextCheck"));
    auto* today = field<HVComboBoxQt>(editor, "todayCombo");
    today->setFocus();
    // A key press changes the combo as a user would; setCurrentIndex() would not emit the signals
    // that mark a choice as the user's. One step down leads from "Leave Automatic" to "Pray
    // Today".
    QTest::keyClick(today, Qt::Key_Down);
    ASSERT_EQ(today->currentText(), "Pray Today");
    QTest::keyClicks(field<HVTextEditQt>(editor, "descriptionField"), "Mine");
    // The focus moves to a field that is not checked, so no value survives just because its field
    // is being edited.
    field(editor, "daysField")->setFocus();
    editor->update_display();
    EXPECT_EQ(field(editor, "nameField")->text(), "Typed");
    EXPECT_TRUE(field<QCheckBox>(editor, "goNextCheck")->isChecked());
    EXPECT_EQ(today->currentText(), "Pray Today");
    EXPECT_EQ(field<HVTextEditQt>(editor, "descriptionField")->get_text(), "Mine");
    tap(box_button(editor, "Cancel"));
    EXPECT_TRUE(wait_gone<HVDPrayerShortcutEditQt>());
}

TEST_F(ShortcutEdit, AMissingShortcutIsAnInternalErrorAndLocksNothing) {
    // No shortcut has this id. The failure must come before a widget is added or the lock is
    // taken, or the checks below would find either left over.
    EXPECT_ANY_THROW(HVDPrayerShortcutEditQt::open(data.db(), 4711, std::string(), &window));
    EXPECT_EQ(manager->widget_count(), 0);
    EXPECT_FALSE(data.any_locked());
}

TEST_F(ShortcutEdit, EscapeCancelsAndControlReturnCommits) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result;
        int shortcuts;
    };
    // Escape comes first because the database is shared by both cases: it must leave no shortcut,
    // so the one counted after Control+Return is that case's own.
    const Case cases[] = {{Qt::Key_Escape, Qt::NoModifier, HVErrC_okCancel, 0},
                          {Qt::Key_Return, Qt::ControlModifier, HVErrC_ok, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        HVDPrayerShortcutEditQt* editor = open(-1);
        ASSERT_NE(editor, nullptr);
        type(field(editor, "nameField"), "Keyed");
        // Sent to the editor itself, not to the name field that has the focus.
        QTest::keyClick(editor, c.key, c.modifiers);
        EXPECT_TRUE(wait_gone<HVDPrayerShortcutEditQt>());
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(prayers()->type_shortcuts(-1).size(), c.shortcuts);
        EXPECT_FALSE(data.any_locked());
    }
}
