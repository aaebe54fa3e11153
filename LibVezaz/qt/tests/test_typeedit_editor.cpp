// The prayer type dialog: view mode and edit mode, the database edit it holds,
// deleting an unused type, and how its fields are read back.
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibVezaz/qt/prayer/hvdprayertypeeditqt.h"
#include "LibVezaz/qt/tests/typeedittestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include <functional>

using hvguitest::ModalAnswerer;
using namespace hvtypeedittest;

namespace {

// Tests the prayer type dialog by opening it for real and working its widgets from inside while it
// is open. A test hands a Steps function to the fixture's run, which queues it as the first
// answer, queues answers for further dialogs, opens the editor and returns the code it closed
// with. The checks inside the steps see the open dialog and its database lock; those after run see
// what was stored. Since run starts each time with a fresh result and title list, one test can
// open the dialog several times on the same database. Separate tests cover the entry that reports
// to a callback, ids that do not exist, and the Tab order.
typedef std::function<void(HVDPrayerTypeEditQt*)> Steps;

// Holds one database and one caller widget for the whole test, so types made before a run are
// still there to inspect after it.
class TypeEdit : public ::testing::Test {
protected:
    TypeEdit() {
        caller.resize(400, 600);
        caller.show();
    }

    HVPrayerMgr* prayers() const { return vezaz.db()->prayer_mgr(); }

    // Opens the dialog, runs the steps on it, answers the dialogs they open with
    // the answers given; the result it closed with, -1 when it did not close.
    int run(int typeId, bool editMode, const Steps& steps, const std::vector<ModalAnswerer::Answer>& more = {}) {
        ModalAnswerer answerer;
        // The first answer is for the editor itself. If another dialog comes up first, the cast
        // gives null and the ASSERT leaves just this lambda, so the steps are not run on the wrong
        // window.
        answerer.then([this, steps](QWidget* modal) {
            auto* editor = qobject_cast<HVDPrayerTypeEditQt*>(modal);
            ASSERT_NE(editor, nullptr);
            // Connected before the steps run, since the steps usually end by closing the dialog
            // and the code would otherwise be missed.
            QObject::connect(editor, &HVDialogQt::finished_closing, [this](int result) { m_result = result; });
            deferred([steps](QWidget* w) { steps(qobject_cast<HVDPrayerTypeEditQt*>(w)); })(modal);
        });
        for (const auto& answer : more) answerer.then(answer);
        // When a further dialog closes, the editor comes up once more and uses up an answer, so
        // one is queued for it. Without further dialogs this does not happen.
        if (!more.empty()) answerer.then(outer_seen_again());
        // Cleared for each run, so a dialog that fails to close cannot return the code of an
        // earlier one.
        m_result = -1;
        answerer.run([&] { EXPECT_EQ(HVDPrayerTypeEditQt::open(vezaz.db(), typeId, editMode, &caller), HVErrC_ok); });
        // The editor's own title is at index 0, so the first dialog opened by the steps is at
        // index 1.
        titles = answerer.titles();
        flush_deletes();
        hvguitest::deliver_answers();
        return m_result;
    }

    // Line edits are the default; other widgets need their class named. The result is null if the
    // name or the class does not match.
    template <class T = HVLineEditQt>
    static T* field(QWidget* editor, const char* name) {
        return editor->findChild<T*>(name);
    }
    // Sends real key events instead of setting the text, so the field's own input handling takes
    // part. Selecting all first makes the keys replace the old content.
    static void type(HVLineEditQt* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    HVDPrayerType* named_type(const std::string& name) {
        HVDPrayerType* made = vezaz.add_prayer_type();
        made->set_name(name);
        return made;
    }

    // Members are destroyed in reverse order, so the caller widget goes first and the database
    // outlives it.
    vzqt::VezazDB vezaz;
    QWidget caller;
    std::vector<QString> titles;
    int m_result = -1;
};

}  // namespace

TEST_F(TypeEdit, ANewTypeOpensForAddingAndCancelRemovesIt) {
    // An id of -1 asks for a new type.
    const int result = run(-1, true, [this](HVDPrayerTypeEditQt* editor) {
        EXPECT_EQ(editor->windowTitle(), "Prayer Type Edit");
        EXPECT_EQ(field<QLabel>(editor, "titleLabel")->text(), "Adding New Prayer Type");
        EXPECT_TRUE(field<QLabel>(editor, "titleLabel")->isVisible());
        // The new type is in the database, and locked, from the moment the dialog opens. Cancel
        // therefore has to remove it, which the count of 0 below confirms.
        EXPECT_EQ(prayers()->type_count(), 1);
        EXPECT_TRUE(vezaz.any_locked());
        click(box_button(editor, "Cancel"));
    });
    EXPECT_EQ(result, HVErrC_okCancel);
    EXPECT_EQ(prayers()->type_count(), 0);
    EXPECT_FALSE(vezaz.any_locked());
}

TEST_F(TypeEdit, OkCommitsTheTypedFields) {
    const int result = run(-1, true, [](HVDPrayerTypeEditQt* editor) {
        type(field(editor, "nameField"), "Family");
        type(field(editor, "prayField"), "1");
        // Text that is not a number ends up as a count of 0, checked after the dialog closes.
        type(field(editor, "reviewField"), "abc");
        type(field(editor, "maxScoreField"), "12");
        field<HVTimeSelectQt>(editor, "reminderField")->set_time_of_day(HVDuration::from_seconds(-1));
        click(box_button(editor, "Ok"));
    });
    EXPECT_EQ(result, HVErrC_ok);
    ASSERT_EQ(prayers()->type_count(), 1);
    const HVDPrayerType* made = prayers()->type_at(0);
    EXPECT_EQ(made->name(), "Family");
    EXPECT_EQ(made->prayer_count(), 1);
    EXPECT_EQ(made->review_count(), 0);
    EXPECT_DOUBLE_EQ(made->max_score(), 12.0);
    // The field was set to -1 seconds but 90000 is stored. That is 25 * 3600, an hour more than a
    // day holds, so it cannot be mistaken for a real time of day.
    EXPECT_EQ(made->reminder().whole_seconds(), 90000);
    EXPECT_FALSE(vezaz.any_locked());
    // Opened again in view mode to check the way back: 12.0 is shown as "12" without a fraction,
    // and the 90000 seconds come through unchanged.
    run(made->id(), false, [](HVDPrayerTypeEditQt* editor) {
        EXPECT_EQ(field(editor, "maxScoreField")->text(), "12");
        EXPECT_EQ(field<HVTimeSelectQt>(editor, "reminderField")->time_of_day().whole_seconds(), 90000);
        click(tip_button(editor, "Close this dialog."));
    });
}

TEST_F(TypeEdit, TheMaximumScoreKeepsItsFractionAndIgnoresText) {
    HVDPrayerType* kept = named_type("Family");
    kept->set_max_score(12.5);
    for (const char* typed : {"", "abc"}) {
        SCOPED_TRACE(typed);
        run(kept->id(), true, [typed](HVDPrayerTypeEditQt* editor) {
            // Holds in the second pass as well, which shows that the first Ok neither rounded nor
            // cleared the stored score.
            EXPECT_EQ(field(editor, "maxScoreField")->text(), "12.5");
            // Tests the first character, so a string without characters leaves the field
            // untouched. That pass checks a plain Ok, the other one input that is not a number.
            if (*typed) type(field(editor, "maxScoreField"), typed);
            click(box_button(editor, "Ok"));
        });
        EXPECT_DOUBLE_EQ(kept->max_score(), 12.5);
    }
}

TEST_F(TypeEdit, ViewModeIsReadOnlyAndEditSwitchesInPlace) {
    HVDPrayerType* shown = named_type("Friends");
    const int result = run(shown->id(), false, [this](HVDPrayerTypeEditQt* editor) {
        EXPECT_FALSE(editor->edit_mode());
        EXPECT_FALSE(field<QLabel>(editor, "titleLabel")->isVisible());
        EXPECT_TRUE(field(editor, "nameField")->isReadOnly());
        EXPECT_FALSE(field<QCheckBox>(editor, "focusCheckbox")->isEnabled());
        EXPECT_FALSE(field<QPushButton>(editor, "scheduleButton")->isVisible());
        EXPECT_FALSE(field<QPushButton>(editor, "addButton")->isVisible());
        EXPECT_NE(tip_button(editor, "Close this dialog."), nullptr);
        EXPECT_NE(tip_button(editor, "Delete this prayer type."), nullptr);
        // Viewing takes no lock; the lock appears when Edit is pressed, as the check further down
        // shows.
        EXPECT_FALSE(vezaz.any_locked());
        click(tip_button(editor, "Edit this prayer type."));
        // The same editor pointer is used after the click, because the dialog changes mode in
        // place and is not replaced.
        EXPECT_TRUE(editor->edit_mode());
        EXPECT_TRUE(vezaz.any_locked());
        EXPECT_EQ(field<QLabel>(editor, "titleLabel")->text(), "Editing Prayer Type: Friends");
        EXPECT_FALSE(field(editor, "nameField")->isReadOnly());
        EXPECT_TRUE(field<QPushButton>(editor, "scheduleButton")->isVisible());
        QStringList texts;
        // Buttons without a caption are skipped, so the list compares just the captioned ones.
        for (QPushButton* b : editor->findChild<HVButtonBoxQt*>("buttonBox")->findChildren<QPushButton*>())
            if (!b->text().isEmpty()) texts << b->text();
        EXPECT_EQ(texts, QStringList({"Ok", "Cancel"}));
        type(field(editor, "nameField"), "Kin");
        click(box_button(editor, "Ok"));
    });
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_EQ(shown->name(), "Kin");
    EXPECT_FALSE(vezaz.any_locked());
}

TEST_F(TypeEdit, ATypeInUseIsKeptAndAnUnusedOneIsDeleted) {
    HVDPrayerType* used = named_type("Family");
    HVDPrayer* prayer = nullptr;
    // One prayer of this type is enough to put the type in use and block its deletion.
    ASSERT_EQ(prayers()->new_prayer(prayer, used->id()), HVErrC_ok);
    QString text;
    run(used->id(), false,
        [](HVDPrayerTypeEditQt* editor) {
            click(tip_button(editor, "Delete this prayer type."));
            // The refused deletion leaves the editor open, so the steps have to close it. In the
            // second run below no such click is needed, as the deletion closes the editor.
            click(tip_button(editor, "Close this dialog."));
        },
        {[&text](QWidget* box) {
            auto* message = box->findChild<QLabel*>("messageField");
            // If a box without that label comes up, the text stays empty and the comparison below
            // fails, instead of the test crashing on a null pointer.
            if (message) text = message->text();
            box->close();
        }});
    // An ASSERT, because indexing the second title would be out of range if no message box had
    // come up.
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles[1], "Delete Prayer Type");
    EXPECT_EQ(text, "Family is in use and cannot be deleted.");
    EXPECT_EQ(prayers()->type_count(), 1);

    HVDPrayerType* unused = named_type("Old");
    // Taken before the run, since the type object no longer exists after a successful deletion.
    const int unusedId = unused->id();
    const int result = run(unusedId, false,
                           [](HVDPrayerTypeEditQt* editor) { click(tip_button(editor, "Delete this prayer type.")); },
                           {[](QWidget* box) { click(hvguitest::box_button(box, 1)); }});
    EXPECT_EQ(result, HVErrC_okDelete);
    EXPECT_EQ(prayers()->find_prayer_type(unusedId), nullptr);
    // The one left is the type in use from the first half.
    EXPECT_EQ(prayers()->type_count(), 1);
}

TEST_F(TypeEdit, AShortcutAnswerBelowZeroAddsNothing) {
    HVDPrayerType* shown = named_type("Family");
    run(shown->id(), true, [](HVDPrayerTypeEditQt* editor) {
        // The slot is called directly, so no picker has to be opened to deliver a negative id.
        editor->shortcut_selected(-1);
        click(box_button(editor, "Cancel"));
    });
    EXPECT_TRUE(shown->shortcuts().empty());
}

TEST_F(TypeEdit, ARedrawKeepsWhatTheUserTyped) {
    HVDPrayerType* shown = named_type("Family");
    run(shown->id(), true, [](HVDPrayerTypeEditQt* editor) {
        type(field(editor, "nameField"), "Friends");
        // Focus moves to another field first, so the typed name has to survive the redraw without
        // being the field in use.
        field(editor, "prayField")->setFocus();
        editor->update_display();
        EXPECT_EQ(field(editor, "nameField")->text(), "Friends");
        click(box_button(editor, "Cancel"));
    });
    // The typed name lived in the dialog alone, so after Cancel the type still has its old one.
    EXPECT_EQ(shown->name(), "Family");
}

// The dialog draws itself again a moment after it opens and when it is
// refreshed: the tick and the reminder the user set stay, and Ok stores them.
TEST_F(TypeEdit, ARedrawKeepsTheFocusTickAndTheReminderForOk) {
    HVDPrayerType* shown = named_type("Family");
    const int result = run(shown->id(), true, [](HVDPrayerTypeEditQt* editor) {
        click(field<QCheckBox>(editor, "focusCheckbox"));
        // 10 * 3600 + 900 is 36900 seconds, a quarter past ten. The same sum is expected from the
        // stored type after Ok.
        field<HVTimeSelectQt>(editor, "reminderField")->set_time_of_day(HVDuration::from_seconds(10 * 3600 + 900));
        EXPECT_EQ(editor->update_display_all(true), HVErrC_ok);
        EXPECT_TRUE(field<QCheckBox>(editor, "focusCheckbox")->isChecked());
        click(box_button(editor, "Ok"));
    });
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_TRUE(shown->focus());
    EXPECT_EQ(shown->reminder().whole_seconds(), 10 * 3600 + 900);
}

TEST_F(TypeEdit, TheScheduleButtonEditsTheDefaultScheduleAfterApplyingTheFields) {
    HVDPrayerType* shown = named_type("Family");
    // Stays null if the schedule dialog does not open, so the title check then fails.
    QString scheduleTitle;
    run(
        shown->id(), true,
        [](HVDPrayerTypeEditQt* editor) {
            type(field(editor, "nameField"), "Friends");
            // The name is typed before this click and both dialogs end with Ok, so the checks
            // after the run cover the type's fields and its schedule together.
            click(field<QPushButton>(editor, "scheduleButton"));
            click(box_button(editor, "Ok"));
        },
        {deferred([&scheduleTitle](QWidget* schedule) {
            scheduleTitle = schedule->windowTitle();
            auto* urgency = schedule->findChild<HVLineEditQt*>("urgencyField");
            urgency->setFocus();
            urgency->selectAll();
            // Replaces the selected text, and the schedule's Ok hands the 8 to the type, where it
            // is read back as 8.0.
            QTest::keyClicks(urgency, "8");
            click(box_button(schedule, "Ok"));
        })});
    EXPECT_EQ(scheduleTitle, "Schedule Edit");
    EXPECT_EQ(shown->name(), "Friends");
    EXPECT_DOUBLE_EQ(shown->schedule().urgency(), 8.0);
}

TEST_F(TypeEdit, TheEntryEditorsWayInReportsTheResultToItsCallback) {
    // A timer's start(int) stands in for the waiting slot: it records the result.
    QTimer receiver;
    // An interval of -5 marks the timer as not yet called: start(int) overwrites it with the
    // number it is given, so the interval afterwards is the reported result.
    receiver.setInterval(-5);
    ModalAnswerer answerer;
    answerer.then(deferred([](QWidget* editor) {
        EXPECT_TRUE(qobject_cast<HVDPrayerTypeEditQt*>(editor)->edit_mode());
        type(editor->findChild<HVLineEditQt*>("nameField"), "Family");
        click(box_button(editor, "Ok"));
    }));
    answerer.run([&] {
        // The leading 1 is the code that Qt's SLOT macro puts in front of a signature to mark it
        // as a slot.
        EXPECT_EQ(HVDPrayerTypeEditQt::open_new(vezaz.db(), HVSlotQt(&receiver, "1start( int )"), &caller),
                  HVErrC_ok);
    });
    flush_deletes();
    // An active timer proves that the callback ran at all; the interval below then proves which
    // code it received.
    EXPECT_TRUE(receiver.isActive());
    EXPECT_EQ(receiver.interval(), HVErrC_ok);
    // Stopped at once, because the timer would otherwise keep firing for the rest of the test.
    receiver.stop();
    ASSERT_EQ(prayers()->type_count(), 1);
    EXPECT_EQ(prayers()->type_at(0)->name(), "Family");
}

TEST_F(TypeEdit, AMissingTypeIsAnInternalErrorAndOpensNothing) {
    for (bool editMode : {false, true}) {
        SCOPED_TRACE(editMode);
        // Internal errors are thrown, as every severity-3 report is.
        EXPECT_ANY_THROW(HVDPrayerTypeEditQt::open(vezaz.db(), 4711, editMode, &caller));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Matters most in edit mode, where a successful open holds a lock: the failed one must
        // leave none behind.
        EXPECT_FALSE(vezaz.any_locked());
    }
}

namespace {

// The fields Tab reaches from the name on, by object name, until it leaves
// the form for the button bar.
std::vector<std::string> tab_walk(HVDPrayerTypeEditQt* editor) {
    // Qt reports a focus widget for the active window, so the editor is made active before focus
    // is read.
    QApplication::setActiveWindow(editor);
    QWidget* form = editor->findChild<QWidget*>("scrollAreaWidgetContents");
    editor->findChild<QWidget*>("nameField")->setFocus(Qt::TabFocusReason);
    std::vector<std::string> reached;
    // The limit of 20 ends the walk if Tab keeps circling inside the form. The walk also ends when
    // nothing has focus, since a null widget has no ancestor.
    for (int i = 0; i < 20 && form->isAncestorOf(QApplication::focusWidget()); ++i) {
        // The name is recorded before Tab is sent, so the starting field is the first entry and
        // the button that ends the walk is left out.
        reached.push_back(QApplication::focusWidget()->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return reached;
}

}  // namespace

TEST_F(TypeEdit, TabGoesThroughTheFieldsInReadingOrder) {
    std::vector<std::string> reached;
    run(-1, true, [&reached](HVDPrayerTypeEditQt* editor) {
        reached = tab_walk(editor);
        click(box_button(editor, "Cancel"));
    });
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces. Eleven stops are expected, well below the walk's limit of 20.
    EXPECT_EQ(reached, (std::vector<std::string>{"nameField", "scheduleButton", "reviewField", "prayField",
                                                 "focusCheckbox", "countField", "hoursField", "minutesField",
                                                 "maxScoreField", "shortcutList", "addButton"}));
}
