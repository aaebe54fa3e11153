// The schedule editor: three kinds told apart by the repeat rule, four change
// fields with one sign convention, and Cancel putting the schedule back.
#include "LibCore/error/hverrorcodes.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/qt/prayer/hvdprayerscheduleeditqt.h"
#include "LibVezaz/qt/tests/typeedittestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <functional>

using hvguitest::ModalAnswerer;
using namespace hvtypeedittest;

namespace {

// Opens the modal schedule editor on the fixture's schedule, plays steps on its widgets and checks
// what the schedule holds afterwards. run() queues the steps as the first modal answer, opens the
// editor, lets further answers serve the dialogs that the steps bring up, and returns the closing
// result. Checks inside the steps see the live form, while those after run() see what Ok or Cancel
// left behind. The schedule carries over from one run to the next, so a test resets it where a
// case needs a fresh start.
typedef std::function<void(HVDPrayerScheduleEditQt*)> Steps;

class ScheduleEdit : public ::testing::Test {
protected:
    ScheduleEdit() {
        caller.resize(300, 500);
        caller.show();
    }

    // A repeating rule is what makes the editor open on set days. The interval of 3 lets the
    // Cancel test recognise the rule when it comes back.
    void set_days_rule() {
        schedule.repeat().set_type(HVDateRepeat::Days);
        schedule.repeat().set_interval(3);
    }

    // Opens the editor, runs the steps on it, then answers any further dialogs
    // in order; the result it closed with, -1 when it did not close.
    int run(const Steps& steps, const std::vector<ModalAnswerer::Answer>& more = {}) {
        ModalAnswerer answerer;
        // The steps are captured by value because the timer below runs them after this answer has
        // returned.
        answerer.then([this, steps](QWidget* modal) {
            auto* editor = qobject_cast<HVDPrayerScheduleEditQt*>(modal);
            // In a lambda this assertion leaves just the lambda; the steps then never run and the
            // result stays -1.
            ASSERT_NE(editor, nullptr);
            // Connected before the steps start, since they are what closes the editor.
            QObject::connect(editor, &HVDialogQt::finished_closing, [this](int result) { m_result = result; });
            // Out of the answering poll, so that dialogs the steps open are answered too.
            QTimer::singleShot(0, editor, [editor, steps] { steps(editor); });
        });
        for (const auto& answer : more) answerer.then(answer);
        // Once an inner dialog closes, the editor is the active modal again, so the queue needs
        // one more entry for that sighting.
        if (!more.empty()) answerer.then(outer_seen_again());
        // Several tests call run() more than once; without the reset, an editor that failed to
        // close would report the previous result.
        m_result = -1;
        answerer.run([this] { EXPECT_EQ(HVDPrayerScheduleEditQt::open(&schedule, start, &caller), HVErrC_ok); });
        titles = answerer.titles();
        // Carries out deferred deletions now, so a closed editor does not linger into the next
        // run.
        flush_deletes();
        return m_result;
    }

    // Key clicks over the selected text replace it the way a user would, and make the line edit
    // emit textEdited, which setText() does not.
    static void type(HVLineEditQt* field, const char* text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    HVDPrayerSchedule schedule;
    HVDate start = HVDate::now();
    QWidget caller;
    std::vector<QString> titles;
    int m_result = -1;
};

}  // namespace

TEST_F(ScheduleEdit, TheFormShowsTheUrgencyKind) {
    schedule.set_urgency(7.5);
    const int result = run([](HVDPrayerScheduleEditQt* editor) {
        EXPECT_EQ(editor->windowTitle(), "Schedule Edit");
        EXPECT_EQ(editor->objectName(), "HVDPrayerScheduleEditQt");
        EXPECT_EQ(editor->findChild<QLabel*>("titleLabel")->text(), "How often to pray this prayer.");
        EXPECT_EQ(editor->urgency_radio()->text(), "Use urgency");
        EXPECT_EQ(editor->schedule_radio()->text(), "Pray on set days");
        EXPECT_EQ(editor->manual_radio()->text(), "Pray when I choose");
        EXPECT_EQ(editor->event_check()->text(), "Adjust to next event.");
        // A default schedule has no repeat rule, which the editor takes as the urgency kind.
        EXPECT_TRUE(editor->urgency_radio()->isChecked());
        EXPECT_FALSE(editor->schedule_radio()->isChecked());
        EXPECT_TRUE(editor->urgency_area()->isVisible());
        EXPECT_FALSE(editor->schedule_area()->isVisible());
        EXPECT_EQ(editor->urgency_field()->text(), "7.5");
        click(box_button(editor, "Ok"));
    });
    EXPECT_EQ(result, HVErrC_ok);
    // The one title is the editor's own, so opening it brought up no other dialog.
    EXPECT_EQ(titles.size(), 1u);
    EXPECT_DOUBLE_EQ(schedule.urgency(), 7.5);
}

// setDays selects the kind, and with it which pair of fields is in use; stored is the decrement
// expected after typing into the named field.
struct ChangeCase {
    bool setDays;
    const char* field;
    const char* typed;
    double stored;
};

// The stored value is a decrement, so adding 2 to the urgency gives -2.0 and subtracting 1.5 gives
// 1.5. For set days the signs are the other way round: adding 2 gives 2.0 and subtracting 3 gives
// -3.0.
TEST_F(ScheduleEdit, TheChangeFieldsStoreTheSignedDecrementAndRedrawIt) {
    const ChangeCase cases[] = {
        {false, "addField", "2", -2.0},
        {false, "subtractField", "1.5", 1.5},
        {true, "addFreqField", "2", 2.0},
        {true, "subtractFreqField", "3", -3.0},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.field);
        // Clears the rule and decrement of the case before, which would otherwise show in this
        // one.
        schedule = HVDPrayerSchedule();
        if (c.setDays) set_days_rule();
        EXPECT_EQ(run([&c](HVDPrayerScheduleEditQt* editor) {
                      type(editor->findChild<HVLineEditQt*>(c.field), c.typed);
                      click(box_button(editor, "Ok"));
                  }),
                  HVErrC_ok);
        EXPECT_DOUBLE_EQ(schedule.decrement(), c.stored);
        // Reopening reads the sign back: the rule picks the pair and the sign picks the field. A
        // decrement of -3.0 on set days shows "3" in subtractFreqField and leaves the other three
        // empty.
        run([&c](HVDPrayerScheduleEditQt* editor) {
            for (const char* name : {"addField", "subtractField", "addFreqField", "subtractFreqField"})
                EXPECT_EQ(editor->findChild<HVLineEditQt*>(name)->text(),
                          QString(name) == c.field ? c.typed : "")
                    << name;
            click(box_button(editor, "Cancel"));
        });
    }
}

TEST_F(ScheduleEdit, TypingIntoOneChangeFieldEmptiesItsPartner) {
    // The set-days pair is tested first, and the urgency button then switches to the other pair
    // within the same editor.
    set_days_rule();
    run([](HVDPrayerScheduleEditQt* editor) {
        const std::pair<HVLineEditQt*, HVLineEditQt*> pairs[] = {
            {editor->add_freq_field(), editor->subtract_freq_field()},
        };
        for (const auto& pair : pairs) {
            type(pair.first, "4");
            type(pair.second, "5");
            EXPECT_EQ(pair.first->text(), "");
            type(pair.first, "6");
            EXPECT_EQ(pair.second->text(), "");
            EXPECT_EQ(pair.first->text(), "6");
        }
        click(editor->urgency_radio());
        type(editor->add_field(), "4");
        type(editor->subtract_field(), "5");
        EXPECT_EQ(editor->add_field()->text(), "");
        type(editor->add_field(), "6");
        EXPECT_EQ(editor->subtract_field()->text(), "");
        click(box_button(editor, "Ok"));
    });
    // The kind chosen at Ok decides which pair counts: the 6 added to the urgency is stored
    // negated, and the 6 left in the set-days field is ignored.
    EXPECT_DOUBLE_EQ(schedule.decrement(), -6.0);
}

TEST_F(ScheduleEdit, ATinyDecrementShowsFourEmptyFields) {
    // Not zero, but too small to be worth showing: the fields stay empty instead of reading "0".
    schedule.set_decrement(0.00005);
    run([](HVDPrayerScheduleEditQt* editor) {
        for (HVLineEditQt* field : {editor->add_field(), editor->subtract_field(), editor->add_freq_field(),
                                    editor->subtract_freq_field()})
            EXPECT_EQ(field->text(), "") << field->objectName().toStdString();
        click(box_button(editor, "Cancel"));
    });
}

TEST_F(ScheduleEdit, UseUrgencyClearsTheRuleAndCancelPutsItBack) {
    set_days_rule();
    // Cancel must come first: it restores the three-day rule, which the Ok pass then needs as its
    // starting point.
    for (const char* answer : {"Cancel", "Ok"}) {
        SCOPED_TRACE(answer);
        const int result = run([answer](HVDPrayerScheduleEditQt* editor) {
            EXPECT_TRUE(editor->schedule_radio()->isChecked());
            EXPECT_TRUE(editor->schedule_area()->isVisible());
            click(editor->urgency_radio());
            EXPECT_TRUE(editor->urgency_area()->isVisible());
            EXPECT_FALSE(editor->schedule_area()->isVisible());
            click(box_button(editor, answer));
        });
        if (QString(answer) == "Cancel") {
            EXPECT_EQ(result, HVErrC_okCancel);
            EXPECT_EQ(schedule.repeat().type(), HVDateRepeat::Days);
            EXPECT_EQ(schedule.repeat().interval(), 3);
        } else {
            EXPECT_EQ(result, HVErrC_ok);
            EXPECT_FALSE(schedule.repeat().is_repeating());
        }
    }
}

TEST_F(ScheduleEdit, SetDaysWithoutARepeatOpensTheRepeatEditorOnce) {
    // Neither start has a repeat to show: a default schedule opens on urgency, a Choice rule on
    // the manual button.
    for (bool fromChoice : {false, true}) {
        SCOPED_TRACE(fromChoice);
        schedule = HVDPrayerSchedule();
        if (fromChoice) schedule.repeat().set_type(HVDateRepeat::Choice);
        run([fromChoice](HVDPrayerScheduleEditQt* editor) {
                EXPECT_EQ(editor->manual_radio()->isChecked(), fromChoice);
                // The repeat editor opens within the click; after its Cancel the
                // rule still has no repeat, which the next redraw shows.
                click(editor->schedule_radio());
                click(box_button(editor, "Ok"));
            },
            {press("Cancel")});
        // The first title is the schedule editor itself, so the repeat editor is expected second.
        ASSERT_GE(titles.size(), 2u);
        EXPECT_EQ(titles[1], "Repeat Information");
        // A count of one also shows that the redraw after its Cancel did not open it again.
        EXPECT_EQ(std::count(titles.begin(), titles.end(), QString("Repeat Information")), 1);
        // From "when I choose" the rule was reset before the editor opened.
        EXPECT_FALSE(schedule.repeat().is_choice());
    }
}

TEST_F(ScheduleEdit, AdjustToNextEventStoresTheFlagAndDisablesTheUrgencyChanges) {
    run([this](HVDPrayerScheduleEditQt* editor) {
        EXPECT_TRUE(editor->add_field()->isEnabled());
        click(editor->event_check());
        // The flag reaches the schedule with the click, before Ok.
        EXPECT_TRUE(schedule.is_event());
        EXPECT_FALSE(editor->add_field()->isEnabled());
        EXPECT_FALSE(editor->subtract_field()->isEnabled());
        click(box_button(editor, "Ok"));
    });
    EXPECT_TRUE(schedule.is_event());
}

TEST_F(ScheduleEdit, WhenIChooseHidesBothAreasAndOkKeepsUrgencyAndSetDaysChange) {
    set_days_rule();
    schedule.set_decrement(2.0);
    const int result = run([](HVDPrayerScheduleEditQt* editor) {
        EXPECT_EQ(editor->add_freq_field()->text(), "2");
        type(editor->urgency_field(), "5");
        click(editor->manual_radio());
        EXPECT_FALSE(editor->urgency_area()->isVisible());
        EXPECT_FALSE(editor->schedule_area()->isVisible());
        click(box_button(editor, "Ok"));
    });
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_TRUE(schedule.repeat().is_choice());
    // Ok stores the typed urgency even though the manual kind is chosen.
    EXPECT_DOUBLE_EQ(schedule.urgency(), 5.0);
    // Still positive, so the change kept its set-days sign; read as an urgency change it would
    // have turned negative.
    EXPECT_DOUBLE_EQ(schedule.decrement(), 2.0);
}
