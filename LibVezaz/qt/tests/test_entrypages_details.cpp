// The page of an entry's fields: times, the title and details, redraws while typing, and the
// question on a repeating event.
#include "LibCore/error/hverror.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/qt/hvdaterepeatformqt.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/form/hvformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibVezaz/qt/hvdentryeditdetailsqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryeditrepeatqt.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using hvguitest::ModalAnswerer;

// A dialog built on an entry the test locked, as the openers leave it.
class EditedEntry : public ::testing::Test {
protected:
    // The default argument builds a new HVVezaz for each test; a derived fixture can pass its own
    // subclass instead.
    explicit EditedEntry(HVVezaz* vezaz = new HVVezaz("HarvoltPrayer")) : data(vezaz) {}
    // Some tests also call this by hand at the end of a loop round, so it has to work twice in a
    // row. The second run finds the QPointer null and cancels only if the entry is still locked.
    void TearDown() override {
        // The dialog was built on the entry, so it goes first, before the edit lock is given back.
        if (dialog) delete dialog.data();
        if (entry != nullptr && entry->is_locked()) data.db()->cancel_edit(entry->id());
    }
    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function,
    // and the test body that called it goes on.
    void open(HVDEntry* edited, bool isNew) {
        entry = edited;
        ASSERT_NE(entry, nullptr);
        // The lock comes before the dialog is built, and TearDown() gives it back if the test has
        // not already ended the edit.
        ASSERT_EQ(data.db()->begin_edit(entry->id(), isNew, -1), 0);
        dialog = new HVDEntryEditQt(data.db(), entry, isNew, "Type the details", nullptr);
        ASSERT_NE(dialog->details_page(), nullptr);
    }
    // Valid only after open(), since it goes through the dialog pointer unchecked.
    HVDEntryEditDetailsQt* details() const { return dialog->details_page(); }

    vzqt::VezazDB data;
    HVDEntry* entry = nullptr;
    // Does not own the dialog, but turns null when the dialog is destroyed, so TearDown() cannot
    // delete it a second time.
    QPointer<HVDEntryEditQt> dialog;
};

// ---------------------------------------------------------------- default times

struct TimeCase {
    const char* name;
    // 'A' makes an event; any other value makes a journal entry.
    char kind;
    bool isNew;
    // The slot the entry is created with, before the dialog sees it.
    HVDateSlot stored;
    // The slot the entry must have once the dialog has been built on it.
    HVDateSlot expected;
    // The length the details page must remember, which it later uses when the start is moved.
    long long keptSeconds;
};

// Nothing is typed or shown here: building the dialog in open() is enough to fill the times.
TEST_F(EditedEntry, TheLoadFillsTimesAndKeepsTheirLength) {
    // With now fixed at 10:20, a new event is expected at the next full hour, 11:00 to 12:00, and
    // a new journal entry at the hour already running, 10:00 to 11:00.
    const vzqt::FixedNow now(vzqt::at(10, 20));
    const HVDate unset;
    // An entry with only an end takes that end as its start too, giving 15:00 to 15:00 and length
    // 0. An old entry with no time stays without one, yet the page still keeps an hour (3600) as
    // its length.
    const std::vector<TimeCase> cases = {
        {"new event", 'A', true, HVDateSlot(), vzqt::slot(vzqt::at(11, 0), vzqt::at(12, 0)), 3600},
        {"new journal entry", 'J', true, HVDateSlot(), vzqt::slot(vzqt::at(10, 0), vzqt::at(11, 0)), 3600},
        {"only an end", 'A', false, vzqt::slot(unset, vzqt::at(15, 0)), vzqt::slot(vzqt::at(15, 0), vzqt::at(15, 0)),
         0},
        {"ninety minutes", 'J', false, vzqt::slot(vzqt::at(8, 0), vzqt::at(9, 30)),
         vzqt::slot(vzqt::at(8, 0), vzqt::at(9, 30)), 5400},
        {"no time", 'A', false, HVDateSlot(), HVDateSlot(), 3600},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        HVDEntry* made = c.kind == 'A' ? static_cast<HVDEntry*>(data.add_event("E", c.stored))
                                       : static_cast<HVDEntry*>(data.add_journal("J", c.stored));
        open(made, c.isNew);
        EXPECT_TRUE(entry->time() == c.expected);
        EXPECT_EQ(details()->kept_length(), HVDuration::from_seconds(c.keptSeconds));
        // Frees this round's dialog and lock before open() overwrites both pointers in the next
        // round.
        TearDown();
    }
}

TEST_F(EditedEntry, TheFormShowsTheKindsRowsAndThePlaceholder) {
    open(data.add_event("Dentist", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))), false);
    HVFormQt* form = details()->variable_form();
    std::vector<std::string> labels;
    // Only the first four rows are compared. A form with fewer gives a shorter list, so the
    // comparison fails instead of reading past the end.
    for (int i = 0; i < form->count() && i < 4; ++i) labels.push_back(form->item(i)->label());
    EXPECT_EQ(labels, (std::vector<std::string>{"Title", "Start_Time", "End_Time", "Complete"}));
    auto* text = details()->findChild<HVTextEditQt*>("entryDetails");
    ASSERT_NE(text, nullptr);
    // This is the text that open() hands to the dialog's constructor.
    EXPECT_EQ(text->placeholderText(), "Type the details");
    // The vezaz lists no resources: the row stays hidden.
    EXPECT_TRUE(details()->findChild<QFrame*>("resourceFrame")->isHidden());
}

TEST_F(EditedEntry, ATitleTypedOnTheFormBecomesTheSummary) {
    open(data.add_event("Dentist", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))), false);
    HVFormItemQt* title = details()->variable_form()->find_item("Title");
    ASSERT_NE(title, nullptr);
    HVLineEditQt* edit = title->line_edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->isReadOnly());
    // Keyboard focus takes effect only in a shown window, so this comes before setFocus().
    dialog->show();
    edit->setFocus();
    // With the old text selected, the first key replaces "Dentist" instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, "Dentist at noon");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(entry->summary(), "Dentist at noon");
}

// No Return is sent, so the typed text is not yet committed when the redraw runs; a redraw that
// refilled the focused field would bring back "Dentist".
TEST_F(EditedEntry, ARedrawLeavesTheFieldBeingTypedAlone) {
    open(data.add_event("Dentist", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))), false);
    HVLineEditQt* edit = details()->variable_form()->find_item("Title")->line_edit();
    dialog->show();
    // A widget counts as having the focus only while its window is the active one.
    QApplication::setActiveWindow(dialog);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "Half typed");
    ASSERT_EQ(details()->update_display(), 0);
    EXPECT_EQ(edit->text(), "Half typed");
}

// Traced: 09:00 to 10:30 is 90 minutes, so a start at 13:00 moves the end to 14:30. An end at
// 15:00 makes the length two hours (7200), and a start at 16:00 then gives an end at 18:00.
TEST_F(EditedEntry, MovingTheStartKeepsTheLengthAndMovingTheEndChangesIt) {
    open(data.add_event("Walk", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 30))), false);
    const std::string start = vzqt::at(13, 0).format(std::string());
    // Calls the form's change handler directly, so neither focus nor a shown dialog is needed.
    details()->titleform_modified("Start_Time", QString::fromStdString(start));
    EXPECT_TRUE(entry->time() == vzqt::slot(vzqt::at(13, 0), vzqt::at(14, 30)));
    details()->titleform_modified("End_Time", QString::fromStdString(vzqt::at(15, 0).format(std::string())));
    EXPECT_EQ(details()->kept_length(), HVDuration::from_seconds(7200));
    details()->titleform_modified("Start_Time", QString::fromStdString(vzqt::at(16, 0).format(std::string())));
    EXPECT_TRUE(entry->time() == vzqt::slot(vzqt::at(16, 0), vzqt::at(18, 0)));
}

// A start the field cannot hold is said at Ok, and the dialog stays open; a
// cleared one is "not set" and passes.
TEST_F(EditedEntry, AStartTimeThatIsNoTimeIsSaidAtOk) {
    open(data.add_event("Walk", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))), false);
    HVLineEditQt* field = details()->variable_form()->find_item("Start_Time")->line_edit();
    ASSERT_NE(field, nullptr);
    // Shown so that the field keeps what is typed while it has the focus; not
    // modal, so that the box is the one modal widget.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    // One text is no date at all; the other has the shape of a date but names a day that does not
    // exist.
    for (const char* typed : {"abc", "31-Feb-2027"}) {
        // Done again in each round, because the message box of the round before may have taken the
        // activation and the focus.
        QApplication::setActiveWindow(dialog);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
        QString told;
        ModalAnswerer answerer;
        answerer.then([&told](QWidget* box) {
            // The text is copied out before the box is closed.
            if (auto* message = box->findChild<QLabel*>("messageField")) told = message->text();
            box->close();
        });
        // can_apply() brings up the modal box itself, so it has to run inside the answerer, which
        // reads the box and closes it.
        answerer.run([&] { EXPECT_FALSE(details()->can_apply()) << typed; });
        EXPECT_EQ(told.toStdString(), std::string("Start Time: Invalid date value: ") + typed);
    }
    // An empty field is expected to raise no box, so this call runs without an answerer.
    field->clear();
    EXPECT_TRUE(details()->can_apply());
}

// The user goes on to the title, and the dialog draws itself again (as it
// does a moment after it opens and when it is refreshed): a start that cannot
// be read yet stays as typed, and Ok still says so; one that reads is kept.
TEST_F(EditedEntry, ARedrawKeepsAStartTheEntryCouldNotTake) {
    const struct {
        const char* typed;
        bool readable;
    } cases[] = {{"abc", false}, {"31-Feb-2027", false}, {"13:00", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        open(data.add_event("Walk", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))), false);
        // For the readable case the table's "13:00" is only a label; what is typed is 13:00
        // written by format(), so that it can be compared with the field afterwards.
        const std::string typed = c.readable ? vzqt::at(13, 0).format(std::string()) : c.typed;
        HVLineEditQt* start = details()->variable_form()->find_item("Start_Time")->line_edit();
        HVLineEditQt* title = details()->variable_form()->find_item("Title")->line_edit();
        dialog->setWindowModality(Qt::NonModal);
        dialog->show();
        QApplication::setActiveWindow(dialog);
        start->setFocus();
        start->selectAll();
        QTest::keyClicks(start, QString::fromStdString(typed));
        // Moving the focus away ends the editing of the start field, so the redraws below can no
        // longer spare it merely for having the focus.
        title->setFocus();
        title->selectAll();
        QTest::keyClicks(title, "Walk in the park");
        // Redrawn twice, so that text which survives one pass but is lost in the next is caught
        // too.
        for (int redraw = 0; redraw < 2; ++redraw) ASSERT_EQ(dialog->update_display_all(true), HVErrC_ok);
        EXPECT_EQ(start->text().toStdString(), typed);
        EXPECT_EQ(entry->summary(), "Walk in the park");
        QString told;
        ModalAnswerer answerer;
        answerer.then([&told](QWidget* box) {
            if (auto* message = box->findChild<QLabel*>("messageField")) told = message->text();
            box->close();
        });
        // The readable case also runs inside the answerer: if a box did appear, its text would
        // land in told and fail the check below.
        answerer.run([&] { EXPECT_EQ(details()->can_apply(), c.readable); });
        if (c.readable) {
            EXPECT_TRUE(told.isEmpty());
            EXPECT_TRUE(entry->time().m_start == vzqt::at(13, 0));
        } else {
            EXPECT_EQ(told.toStdString(), std::string("Start Time: Invalid date value: ") + typed);
        }
        TearDown();
    }
}

TEST_F(EditedEntry, TheDetailsTextGoesIntoTheEntryAtOnce) {
    open(data.add_journal("Note", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))), false);
    auto* text = details()->findChild<HVTextEditQt*>("entryDetails");
    int changes = 0;
    // Connected after open(), so signals sent while the page was being built are not counted.
    QObject::connect(details(), &HVDEntryEditPageQt::modified, [&] { ++changes; });
    text->setPlainText("Thanks for the rain");
    EXPECT_EQ(entry->text(), "Thanks for the rain");
    // At least one signal is required; the exact number for one change of text is left open.
    EXPECT_GE(changes, 1);
}

// The summary must be emptied, not copied, and the text widget must show the new details without a
// redraw being asked for by the test.
TEST_F(EditedEntry, TheSummaryMovesIntoTheDetails) {
    open(data.add_journal("A long first line", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))), false);
    dialog->summary_to_details();
    EXPECT_EQ(entry->text(), "A long first line");
    EXPECT_EQ(entry->summary(), "");
    EXPECT_EQ(details()->findChild<HVTextEditQt*>("entryDetails")->get_text(), "A long first line");
}

TEST_F(EditedEntry, TheFormsFirstFieldHasTheFocusOnceTheDialogHasRendered) {
    open(data.add_journal("Note", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))), false);
    ASSERT_EQ(dialog->show_dialog(), 0);
    QApplication::setActiveWindow(dialog);
    // The focus may arrive only after show_dialog() has returned, so this keeps running the event
    // loop until it is there or the time is up.
    QTRY_VERIFY(details()->variable_form()->isAncestorOf(QApplication::focusWidget()));
}

// A vezaz that offers two resources for every entry.
class ResourceVezaz : public HVVezaz {
public:
    ResourceVezaz() : HVVezaz("HarvoltPrayer") {}
    // Zoe is added before Adam on purpose: the list is out of alphabetical order, so the test
    // below can see that the combo box sorts it.
    HVIdString resource_list(const HVDEntry&) const override {
        HVIdString names;
        names.add(HVId(7, -1, -1), "Zoe");
        names.add(HVId(3, -1, -1), "Adam");
        return names;
    }
};

class EditedWithResources : public EditedEntry {
protected:
    EditedWithResources() : EditedEntry(new ResourceVezaz()) {}
};

TEST_F(EditedWithResources, TwoResourcesShowTheRowSortedWithTheEntrysPersonChosen) {
    HVDEvent* event = data.add_event("Dentist", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
    // Set before open(), so that the page finds the person when it fills the combo box.
    event->set_person_id(7);
    open(event, false);
    EXPECT_FALSE(details()->findChild<QFrame*>("resourceFrame")->isHidden());
    auto* combo = details()->findChild<HVComboBoxQt*>("resourceCombo");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Adam");
    EXPECT_EQ(combo->current_id().m_id, 7);
    int changes = 0;
    QObject::connect(details(), &HVDEntryEditPageQt::modified, [&] { ++changes; });
    // Index 0 is Adam after sorting, so the entry's person goes from 7 to 3, and this single
    // choice must signal exactly one change.
    combo->setCurrentIndex(0);
    EXPECT_EQ(entry->person_id(), 3);
    EXPECT_EQ(changes, 1);
}

// ---------------------------------------------------------------- the repeat question

class RepeatQuestion : public EditedEntry {
protected:
    // A daily event at 09:00 that the user moved to 10:00 before Ok.
    void open_moved_event() {
        HVDEvent* event = data.add_event("Walk", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
        HVDateRepeat& rule = event->repeat();
        rule.set_type(HVDateRepeat::Days);
        // The rule holds its own time of day, here nine hours (32400 seconds), separate from the
        // entry's slot.
        rule.set_times({HVDuration::from_seconds(9 * 3600)});
        open(event, false);
        ASSERT_TRUE(entry->repeat().is_repeating());
        // Moves only the slot. The rule still says 09:00 while the entry starts at 10:00, and that
        // mismatch is what raises the question at Ok.
        entry->set_time(vzqt::slot(vzqt::at(10, 0), vzqt::at(11, 0)));
        QObject::connect(dialog.data(), &HVDialogQt::finished_closing,
                         [this](int result) { results.push_back(result); });
    }
    // Runs Ok and answers the question with the numbered button.
    void ok_answering(int button) {
        ModalAnswerer answerer;
        answerer.then([&](QWidget* box) {
            EXPECT_EQ(box->windowTitle(), "Repeats");
            QTest::mouseClick(hvguitest::box_button(box, button), Qt::LeftButton);
        });
        answerer.run([&] {
            dialog->ok_pressed();
            hvguitest::deliver_answers();
        });
        // Lets work still queued for the closing run before the caller looks at results.
        QCoreApplication::processEvents();
    }
    // A true return from sync_offset_with_slot() is read as the rule being out of step with the
    // slot: a 09:00 rule with a 10:00 slot gives false here.
    bool rule_matches_time() { return !entry->repeat().sync_offset_with_slot(entry->time(), true); }
    // Collects the code of each finished_closing, so comparing with a one-element list also proves
    // that the dialog closed just once.
    std::vector<int> results;
};

TEST_F(RepeatQuestion, YesRetimesTheRuleAndTheSecondOkCloses) {
    open_moved_event();
    ok_answering(1);
    EXPECT_TRUE(rule_matches_time());
    EXPECT_EQ(results, std::vector<int>{HVErrC_ok});
    EXPECT_FALSE(data.any_locked());
}

// The answer No is not a cancel: the rule stays at 09:00, the moved slot is accepted, and the
// dialog still ends with HVErrC_ok.
TEST_F(RepeatQuestion, NoKeepsTheRuleAndStillCloses) {
    open_moved_event();
    ok_answering(2);
    EXPECT_FALSE(rule_matches_time());
    EXPECT_EQ(results, std::vector<int>{HVErrC_ok});
}

TEST_F(RepeatQuestion, ANonRepeatingEventIsNeverAsked) {
    open(data.add_event("Once", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))), false);
    // The same move as in open_moved_event(), but with no rule for the slot to disagree with, so
    // can_apply() is called without an answerer.
    entry->set_time(vzqt::slot(vzqt::at(10, 0), vzqt::at(11, 0)));
    EXPECT_TRUE(details()->can_apply());
}

TEST_F(RepeatQuestion, ARuleChangedOnTheRepeatTabIsNotAskedAbout) {
    open_moved_event();
    HVDateRepeat changed = entry->repeat();
    changed.set_type(HVDateRepeat::Weeks);
    // The changed rule goes only into the repeat form. The entry keeps its daily 09:00 rule, so
    // the mismatch is still there, but the user's edit of the rule takes the place of the
    // question.
    dialog->repeat_page()->repeat_form()->reload_repeat(changed);
    EXPECT_TRUE(details()->can_apply());
}

// ---------------------------------------------------------------- the repeat page

TEST_F(EditedEntry, TheRepeatPageWritesItsRuleOnlyOnTheFinalApply) {
    open(data.add_event("Walk", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))), false);
    HVDEntryEditRepeatQt* page = dialog->repeat_page();
    ASSERT_NE(page, nullptr);
    HVDateRepeat weekly = entry->repeat();
    weekly.set_type(HVDateRepeat::Weeks);
    page->repeat_form()->reload_repeat(weekly);
    // A pass with false succeeds yet leaves the entry not repeating; only the pass with true
    // copies the form's weekly rule into it.
    EXPECT_EQ(page->apply(false), 0);
    EXPECT_FALSE(entry->repeat().is_repeating());
    EXPECT_EQ(page->apply(true), 0);
    EXPECT_EQ(entry->repeat().type(), HVDateRepeat::Weeks);
}

TEST_F(EditedEntry, AChangedStartBecomesTheRepeatEditorsSeed) {
    open(data.add_event("Walk", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))), false);
    // The change crosses pages: it is reported on the details page and must reach the form on the
    // repeat page.
    details()->titleform_modified("Start_Time", QString::fromStdString(vzqt::at(14, 0).format(std::string())));
    EXPECT_TRUE(dialog->repeat_page()->repeat_form()->seed().m_start == vzqt::at(14, 0));
}

// No sequence opener is set here, so the request goes straight on to commit the edit and close the
// dialog with HVErrC_ok.
TEST_F(EditedEntry, TheSequenceRequestCommitsAndEndsTheDialog) {
    open(data.add_event("Walk", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))), false);
    std::vector<int> results;
    QObject::connect(dialog.data(), &HVDialogQt::finished_closing, [&](int result) { results.push_back(result); });
    dialog->show();
    emit dialog->repeat_page()->repeat_form()->create_sequence_sig(10);
    QCoreApplication::processEvents();
    EXPECT_FALSE(data.any_locked());
    EXPECT_EQ(data.db()->undo_label(), "Edit Event");
    EXPECT_EQ(results, std::vector<int>{HVErrC_ok});
}

// Takes the place of a real sequence dialog. open() is static and has no object to write to, so
// what it receives is kept in function statics, which outlive a single test.
struct SequenceLog {
    static std::vector<int>& counts() {
        static std::vector<int> list;
        return list;
    }
    static HVSlotQt& callback() {
        static HVSlotQt slot;
        return slot;
    }
    // Opens nothing and returns at once. It stores done without calling it, so the test decides
    // when the sequence dialog counts as closed.
    static int open(HVDatabase*, HVDEntry*, int count, const HVSlotQt& done, QWidget*) {
        counts().push_back(count);
        callback() = done;
        return HVErrC_ok;
    }
};

TEST_F(EditedEntry, TheSequenceDialogGetsTheCountAndItsCloseEndsTheEditDialog) {
    // The list is shared by the whole process, so leftovers from an earlier run would spoil the
    // comparison below.
    SequenceLog::counts().clear();
    HVDEntryEditQt::set_sequence_opener(&SequenceLog::open);
    open(data.add_event("Walk", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))), false);
    QSignalSpy closed(dialog.data(), &HVDialogQt::finished_closing);
    dialog->show();
    emit dialog->repeat_page()->repeat_form()->create_sequence_sig(7);
    // The opener is set on the class, not on this dialog, so it is taken back before any check can
    // leave the test. The request has already been handled by then, as the count checked next
    // shows.
    HVDEntryEditQt::set_sequence_opener(nullptr);
    EXPECT_EQ(SequenceLog::counts(), std::vector<int>{7});
    // Committed before the sequence dialog opened; the edit dialog waits for it.
    EXPECT_FALSE(data.any_locked());
    EXPECT_TRUE(closed.isEmpty());
    // Confirms that the stored callback points at the edit dialog before its slot is called by
    // name below.
    ASSERT_EQ(SequenceLog::callback().receiver(), dialog.data());
    QMetaObject::invokeMethod(dialog.data(), "sequence_created");
    // QSignalSpy::wait() waits for a further signal, so it is called only if the closing has not
    // already been recorded.
    if (closed.isEmpty()) closed.wait(hvtest::kEventWaitMs);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toInt(), HVErrC_ok);
}

}  // namespace
