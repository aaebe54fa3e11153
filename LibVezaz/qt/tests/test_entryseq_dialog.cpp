// The dialog that turns an event into a sequence of events: what it offers
// for plain and repeating events, the copies Ok makes, Cancel, and the way in
// from the entry edit dialog's repeat page.
#include "LibCore/error/hverrorcodes.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/qt/hvdaterepeatformqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryeditrepeatqt.h"
#include "LibVezaz/qt/hvdentrysequenceqt.h"
#include "LibVezaz/qt/tests/typeedittestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "tests/support/eventwaittestsupport.h"

#include <QCheckBox>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using hvguitest::ModalAnswerer;
using namespace hvtypeedittest;
using vzqt::at;

namespace {

// The steps run while the dialog is open and have to close it themselves by clicking Ok or Cancel,
// as run() waits for that. The pointer comes from a qobject_cast, so it is null if another kind of
// window came up.
typedef std::function<void(HVDEntrySequenceQt*)> Steps;

// Holds a database, a fixed time of 8:00 and the helpers the tests share. A test makes its source
// event with walk(), drives the dialog through run(), then reads what the database holds with
// events(). Member order matters: the fixed time is declared before the database, so it is set up
// first and goes last.
class EntrySequence : public ::testing::Test {
protected:
    EntrySequence() : now(at(8, 0)) {}

    // Opens the dialog on the event with the count, runs the steps on it; the
    // result its callback heard (-1 when none).
    int run(HVDEvent* event, int count, const Steps& steps) {
        // A timer's start(int) stands in for the caller's slot: it records the result.
        QTimer receiver;
        // -1 means "not called". QTimer::start(int) stores its argument as the interval, so the
        // result can be read back from the timer once the dialog is gone, without a receiver class
        // of our own.
        receiver.setInterval(-1);
        ModalAnswerer answerer;
        answerer.then(deferred([steps](QWidget* w) { steps(qobject_cast<HVDEntrySequenceQt*>(w)); }));
        answerer.run([&] {
            // The leading 1 is the mark that Qt's SLOT() macro puts before a signature; the slot
            // is looked up by this text at run time, so a typing error shows up as a failed open
            // and not at compile time.
            const HVSlotQt callback(&receiver, "1start( int )");
            EXPECT_EQ(HVDEntrySequenceQt::open(data().db(), event, count, callback, nullptr), HVErrC_ok);
        });
        titles = answerer.titles();
        flush_deletes();
        // Still -1 if the dialog closed without calling back, which differs from the results the
        // tests compare with.
        return receiver.interval();
    }
    HVDEvent* walk(const std::string& title, const char* rule, const HVDate& ruleEnd = HVDate()) {
        HVDEvent* event = data().add_event(title, vzqt::slot(at(9, 0), at(10, 0)));
        EXPECT_FALSE(is_error(event->repeat().read_text(rule)));
        // The default HVDate is not valid, so a caller that gives no end keeps the rule just as
        // its text was read.
        if (ruleEnd.is_valid()) event->repeat().set_end(ruleEnd, false);
        return event;
    }
    // Every live event, in the order they were made.
    std::vector<HVDEvent*> events() const {
        std::vector<HVDEvent*> found;
        const HVVezaz* db = data().db();
        // A slot can hold an object that its id no longer leads to. Comparing the looked-up
        // pointer with the slot's own pointer keeps such objects out of the count.
        for (int i = 0; i < db->object_slot_count(); ++i)
            if (auto* event = dynamic_cast<HVDEvent*>(db->object_at(i)))
                if (db->find_live_object(event->id()) == event) found.push_back(event);
        return found;
    }
    template <class T>
    static T* field(QWidget* dialog, const char* name) {
        // Finds the child by its object name and gives null when there is none of that name and
        // type. Callers use the pointer at once, so the names here must match those the dialog
        // sets.
        return dialog->findChild<T*>(name);
    }

    vzqt::FixedNow now;
    // Each case of a table starts from an empty database.
    void renew() {
        // The old database is destroyed before the new one is built. With the second reset alone,
        // the new one would be constructed while the old one still existed.
        m_data.reset();
        m_data.reset(new vzqt::VezazDB());
    }
    vzqt::VezazDB& data() { return *m_data; }
    const vzqt::VezazDB& data() const { return *m_data; }

    std::vector<QString> titles;

private:
    std::unique_ptr<vzqt::VezazDB> m_data{new vzqt::VezazDB()};
};

// Counts from the tests' fixed day: day(2, 23) is 23:00 two days later, and day(0, 9) is the start
// of the event that walk() makes.
HVDate day(int offset, int hour) { return at(hour, 0) + HVDuration::from_parts(offset, 0, 0); }

}  // namespace

TEST_F(EntrySequence, APlainEventOffersOnlyTheCountAndTheNumbering) {
    struct Case {
        int given;
        int shown;
    };
    // A given count of 0 means "no wish", and the dialog shows 10 instead; a count of 7 is shown
    // as it is.
    for (const Case& c : {Case{0, 10}, Case{7, 7}}) {
        SCOPED_TRACE(c.given);
        HVDEvent* event = walk("Task", "T=0;");
        const int result = run(event, c.given, [&c](HVDEntrySequenceQt* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Sequence");
            EXPECT_EQ(dialog->count(), c.shown);
            EXPECT_EQ(field<QSpinBox>(dialog, "countField")->value(), c.shown);
            // Hidden and unticked are checked apart: a hidden box that stayed ticked could still
            // steer what Ok does.
            EXPECT_FALSE(field<QCheckBox>(dialog, "repeatCheck")->isVisible());
            EXPECT_FALSE(field<QCheckBox>(dialog, "repeatCheck")->isChecked());
            EXPECT_FALSE(field<QCheckBox>(dialog, "dependCheck")->isVisible());
            EXPECT_FALSE(field<QCheckBox>(dialog, "dependCheck")->isChecked());
            EXPECT_TRUE(field<QCheckBox>(dialog, "incrementCheck")->isChecked());
            click(box_button(dialog, "Cancel"));
        });
        EXPECT_EQ(result, HVErrC_okCancel);
    }
    // Both cases share one database, so these two are the source events themselves; Cancel added
    // no copies.
    EXPECT_EQ(events().size(), 2u);
}

TEST_F(EntrySequence, ARepeatingEventOffersItsRuleTicked) {
    HVDEvent* event = walk("Walk", "T=2@N=1@A=32400;");
    run(event, 5, [](HVDEntrySequenceQt* dialog) {
        EXPECT_TRUE(field<QCheckBox>(dialog, "repeatCheck")->isVisible());
        EXPECT_TRUE(field<QCheckBox>(dialog, "repeatCheck")->isChecked());
        EXPECT_FALSE(field<QCheckBox>(dialog, "dependCheck")->isVisible());
        click(box_button(dialog, "Cancel"));
    });
    // Cancel leaves the rule on the event even though the box that would use it up was ticked.
    EXPECT_TRUE(event->repeat().is_repeating());
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(EntrySequence, OkMakesTheCopiesTheChoicesAskFor) {
    // One row gives the source event, the choices made in the dialog and the outcome. The titles
    // and days lists run in parallel, one element per copy, and must have the same length because
    // the check loop uses one index for both.
    struct Case {
        const char* name;
        const char* title;
        const char* rule;
        // Can cut the sequence short. In "rule with three left" the end is 23:00 on day 2, so the
        // rule gives days 0, 1 and 2; the source is day 0, and a count of 5 makes just two copies,
        // on days 1 and 2.
        HVDate ruleEnd;
        // The source counts as the first of the sequence: 3 makes two copies, while 1 and 0 make
        // none.
        int count;
        bool useRule;
        bool number;
        std::vector<std::string> titles;  // of the copies, in order
        std::vector<int> days;            // days after the event's, one per copy
        // Using the rule spends it: the source becomes a plain event, even when a count of 1 makes
        // no copies. With the box unticked the rule stays, and the copies lie on the source's own
        // day.
        bool stillRepeating;
    };
    // The copies count on from the source's "#" numbers, keeping their digits;
    // the engine writes the raised number without its "#".
    const Case cases[] = {
        {"plain, numbered", "Task #1", "T=0;", HVDate(), 3, false, true, {"Task 2", "Task 3"}, {0, 0}, false},
        {"two digits kept", "Task #01", "T=0;", HVDate(), 3, false, true, {"Task 02", "Task 03"}, {0, 0}, false},
        {"numbering off", "Task #1", "T=0;", HVDate(), 3, false, false, {"Task #1", "Task #1"}, {0, 0}, false},
        {"count 1", "Task", "T=0;", HVDate(), 1, false, true, {}, {}, false},
        {"count 0 typed", "Task", "T=0;", HVDate(), 0, false, true, {}, {}, false},
        {"rule with three left", "Walk", "T=2@N=1@A=32400;", day(2, 23), 5, true, true, {"Walk", "Walk"}, {1, 2},
         false},
        {"rule, count 1", "Walk", "T=2@N=1@A=32400;", HVDate(), 1, true, true, {}, {}, false},
        {"rule not used", "Walk", "T=2@N=1@A=32400;", HVDate(), 3, false, true, {"Walk", "Walk"}, {0, 0}, true},
    };
    // The dialog draws itself again a moment after it opens and when it is
    // refreshed: with a redraw before Ok the choices made stay.
    for (const bool redraw : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (redraw ? ", redrawn" : ""));
            renew();
            HVDEvent* event = walk(c.title, c.rule, c.ruleEnd);
            // The dialog opens with 4, a count no row uses, so a right number of copies can come
            // only from the value set in the field below.
            const int result = run(event, 4, [&c, redraw](HVDEntrySequenceQt* dialog) {
                field<QSpinBox>(dialog, "countField")->setValue(c.count);
                // A click toggles, so the box is clicked only when ticked. For a plain event it
                // starts unticked, and a click would turn the choice round.
                if (!c.useRule && field<QCheckBox>(dialog, "repeatCheck")->isChecked())
                    click(field<QCheckBox>(dialog, "repeatCheck"));
                if (!c.number) field<QCheckBox>(dialog, "incrementCheck")->setChecked(false);
                // Runs after the choices and before Ok, so a redraw that put back the opening
                // count or ticks would make the wrong copies and fail the row.
                if (redraw) EXPECT_EQ(dialog->update_display_all(true), HVErrC_ok);
                click(box_button(dialog, "Ok"));
            });
            EXPECT_EQ(result, HVErrC_ok);
            const std::vector<HVDEvent*> all = events();
            // Must stop the test on a mismatch, since the loop below indexes both lists by the
            // expected number of copies.
            ASSERT_EQ(all.size(), c.titles.size() + 1);
            EXPECT_EQ(all[0], event);
            EXPECT_EQ(event->summary(), c.title);
            for (size_t i = 0; i < c.titles.size(); ++i) {
                EXPECT_EQ(all[i + 1]->summary(), c.titles[i]) << i;
                EXPECT_EQ(all[i + 1]->time(), vzqt::slot(day(c.days[i], 9), day(c.days[i], 10))) << i;
            }
            EXPECT_EQ(event->repeat().is_repeating(), c.stillRepeating);
        }
    }
}

TEST_F(EntrySequence, TheRepeatPagesRequestOpensItAndItsCloseEndsTheEditDialog) {
    // Installed as the program installs it at start-up.
    HVDEntryEditQt::set_sequence_opener(&HVDEntrySequenceQt::open);
    HVDEvent* event = walk("Walk #1", "T=0;");
    // The record is locked before the edit dialog gets it. Closing the dialog has to release this
    // lock, which is checked at the end.
    ASSERT_EQ(data().db()->begin_edit(event->id(), false, -1), HVErrC_ok);
    // The dialog may be deleted while it closes. The guarded pointer turns null then, so the last
    // line deletes it only if it still exists.
    QPointer<HVDEntryEditQt> dialog = new HVDEntryEditQt(data().db(), event, false, std::string(), nullptr);
    int editResult = -1;
    QObject::connect(dialog.data(), &HVDialogQt::finished_closing, [&editResult](int r) { editResult = r; });
    dialog->show();
    int shown = -1;
    ModalAnswerer answerer;
    answerer.then([&shown](QWidget* w) {
        shown = field<QSpinBox>(w, "countField")->value();
        click(box_button(w, "Ok"));
    });
    answerer.run([&] { emit dialog->repeat_page()->repeat_form()->create_sequence_sig(3); });
    HVDEntryEditQt::set_sequence_opener(nullptr);
    flush_deletes();
    // The edit dialog's close can arrive after the sequence dialog has returned, so the test waits
    // until the result differs from its starting value of -1.
    EXPECT_TRUE(QTest::qWaitFor([&editResult] { return editResult != -1; }, hvtest::kEventWaitMs));
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(editResult, HVErrC_ok);
    EXPECT_FALSE(data().any_locked());
    const std::vector<HVDEvent*> all = events();
    // The source "Walk #1" and two copies: the count of 3 from the signal went through the dialog
    // unchanged.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2]->summary(), "Walk 3");
    if (dialog) delete dialog.data();
}
