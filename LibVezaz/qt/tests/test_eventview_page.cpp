// The event page: its buttons and report, its links, acknowledging, completing and turning
// it into a journal entry.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/journal/hvdbjournal.h"
#include "LibDatabase/db/store/hvlockfile.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdeventviewqt.h"
#include "LibVezaz/qt/hvdjournalviewqt.h"
#include "LibVezaz/qt/tests/evviewtestsupport.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using evview::bar_buttons;
using hvguitest::ModalAnswerer;
using evview::press;

// Added to both ends of a slot, this moves an event by 86400 seconds, so it keeps its clock time
// and length on the neighbouring day.
const HVDuration kDay = HVDuration::from_seconds(86400);
const HVDuration kHour = HVDuration::from_seconds(3600);

// These texts are matched exactly, both by bar_button() and by the expected bars below, so
// rewording a tip in the page means changing it here too.
const char kHelp[] = "Show help for this page.";
const char kEdit[] = "Edit this entry";
const char kDelete[] = "Delete this entry.";
const char kComplete[] = "Mark this event as complete.";
const char kAcknowledge[] = "Dismiss this warning for the event.";
const char kConvert[] = "Convert this entry to a journal.";

// A daily rule at the event's start time.
void repeat_daily(HVDEvent* event) {
    // The rule is taken by reference, so the setters below change the event itself and nothing has
    // to be handed back to it.
    HVDateRepeat& rule = event->repeat();
    rule.set_type(HVDateRepeat::Days);
    // 9 * 3600 seconds after midnight is 09:00, which suits only events whose slot starts at
    // vzqt::at(9, 0).
    rule.set_times({HVDuration::from_seconds(9 * 3600)});
}

// Finds a button by the first line of its tooltip; the cut at the newline lets a tip carry further
// lines without breaking the match. Gives null when the event's page has no such button.
QPushButton* bar_button(HVDEventViewQt* page, const std::string& tip) {
    for (QPushButton* button : page->event_buttons())
        if (button->toolTip().section('\n', 0, 0).toStdString() == tip) return button;
    return nullptr;
}

// The fixture pins the clock at 09:30 and places its events around it: today() makes one that is
// in progress, 09:00 to 10:00, and tomorrow() one that is still ahead. Slots and acknowledge times
// can therefore be compared exactly.
class EventView : public evview::PageTest {
protected:
    // Tuesday 10 March 2026, 09:30.
    vzqt::FixedNow now{vzqt::at(9, 30)};
    HVDEvent* tomorrow(const char* title) {
        return data.add_event(title, vzqt::slot(vzqt::at(9, 0) + kDay, vzqt::at(10, 0) + kDay));
    }
    HVDEvent* today(const char* title) { return data.add_event(title, vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0))); }
    // A prayer is created under a prayer type, so the type is made first and its id passed on.
    // Null means that either step failed.
    HVDPrayer* prayer(const char* title) {
        HVDPrayerType* type = data.add_prayer_type();
        HVDPrayer* made = nullptr;
        if (type == nullptr || is_error(data.db()->prayer_mgr()->new_prayer(made, type->id()))) return nullptr;
        made->set_summary(title);
        return made;
    }
    // Today's event below the parent record (the database itself when null).
    HVDEvent* today_below(HVDBObject* parent, const char* title) {
        HVDBObject* made = nullptr;
        if (is_error(data.db()->event_mgr()->new_event(parent, &made))) return nullptr;
        // new_event() hands back the general record type, and the cast gives access to the time
        // and the summary. Callers must check for null, which stands for a failed creation as well
        // as for a wrong type.
        auto* event = dynamic_cast<HVDEvent*>(made);
        if (event == nullptr) return nullptr;
        event->set_summary(title);
        event->set_time(vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
        return event;
    }
};

// Compares the whole bar in order, so a missing button, an extra one and a misplaced one all fail.
TEST_F(EventView, TheBarHoldsTheButtonsThatSuitTheEvent) {
    struct Case {
        const char* name;
        // A function and not a finished event, so that the record is added only when its case
        // runs.
        std::function<HVDEvent*()> make;
        std::vector<std::string> bar;
    };
    // Measured against the first case, dismissing or passing takes away the acknowledge button,
    // while completing takes away the complete button and leaves acknowledge in place.
    const std::vector<Case> cases = {
        {"a warning due tomorrow", [&] { return tomorrow("Dentist"); },
         {kHelp, kEdit, kDelete, kComplete, kAcknowledge, kConvert, "Close"}},
        {"its warning dismissed",
         [&] {
             HVDEvent* event = tomorrow("Dentist");
             event->acknowledge();
             return event;
         },
         {kHelp, kEdit, kDelete, kComplete, kConvert, "Close"}},
        {"passed", [&] { return data.add_event("Lunch", vzqt::slot(vzqt::at(9, 0) - kDay, vzqt::at(10, 0) - kDay)); },
         {kHelp, kEdit, kDelete, kComplete, kConvert, "Close"}},
        {"complete",
         [&] {
             HVDEvent* event = tomorrow("Dentist");
             event->complete(HVDate::now());
             return event;
         },
         {kHelp, kEdit, kDelete, kAcknowledge, kConvert, "Close"}},
    };
    for (const Case& c : cases) {
        // A view made anew for each case keeps the buttons of one event out of the next
        // comparison; reuse of a page has its own test below.
        HVDEntryViewQt own(nullptr);
        HVDEvent* event = c.make();
        ASSERT_EQ(own.set_entries(data.db(), ids_of({event}), 0, true), HVErrC_ok) << c.name;
        auto* page = dynamic_cast<HVDEventViewQt*>(own.current_page());
        ASSERT_NE(page, nullptr) << c.name;
        EXPECT_EQ(bar_buttons(page->ui().buttonBox), c.bar) << c.name;
        // isVisibleTo() tells whether the box would show if the page did, so the check works
        // although this view is never put on screen.
        EXPECT_FALSE(page->ui().mButtonBox->isVisibleTo(page)) << c.name;
    }
}

// Pages through three events that need different bars while the page object stays the same.
// Buttons left over from an earlier event would show up in the list or in the count.
TEST_F(EventView, AReusedPageKeepsOneSetOfButtonsForItsLatestEvent) {
    HVDEvent* due = tomorrow("Due");
    HVDEvent* dismissed = tomorrow("Dismissed");
    dismissed->acknowledge();
    HVDEvent* done = tomorrow("Done");
    done->complete(HVDate::now());
    HVDEventViewQt* first = show<HVDEventViewQt>({due, dismissed, done});
    ASSERT_NE(first, nullptr);
    // Counted while the due event is shown, which has six buttons of its own: help, edit, delete,
    // complete, acknowledge and convert. The completed event has five, hence the minus one at the
    // end.
    const int buttons = evview::bar_button_count(first->ui().buttonBox);
    view.next_pressed();
    view.next_pressed();
    // Without this check the test could pass on a second page and prove nothing about reuse.
    ASSERT_EQ(current<HVDEventViewQt>(), first);
    EXPECT_EQ(first->shown_event(), done);
    EXPECT_EQ(bar_buttons(first->ui().buttonBox),
              (std::vector<std::string>{kHelp, kEdit, kDelete, kAcknowledge, kConvert,
                                        "Go to the previous entry in the list", "Go to the next entry in the list",
                                        "Close"}));
    // The due event had one button more than the completed one; the base's stay.
    EXPECT_EQ(evview::bar_button_count(first->ui().buttonBox), buttons - 1);
}

// Each case shapes one event and states only the lines between its time and its details; the loop
// builds the rest of the expected report around them.
TEST_F(EventView, TheReportShowsTitleTimeRepeatPersonParentAndDetails) {
    HVDPerson* ann = data.add_person("Ann Lee");
    HVDPrayer* parent = prayer("Trip");
    struct Case {
        const char* name;
        std::function<void(HVDEvent*)> shape;
        HVDBObject* parent;
        std::vector<std::string> middle;  // between the time and the details
        std::vector<std::string> links;
    };
    // The @ marks stand for texts that are known only once the event exists, and are filled in by
    // the loop. Links are expected in the order of their lines, the person before the parent.
    const std::vector<Case> cases = {
        {"plain", [](HVDEvent*) {}, nullptr, {}, {}},
        {"repeating without a due offset",
         [](HVDEvent* e) {
             repeat_daily(e);
             e->repeat().set_offset_open();
         },
         nullptr,
         {"Repeating: @description"}, {}},
        {"repeating with a due offset",
         [](HVDEvent* e) {
             repeat_daily(e);
             e->repeat().set_offset_duration(kHour);
         },
         nullptr,
         {"Repeating: @description, End: @offset"}, {}},
        {"repeating within a range",
         [](HVDEvent* e) {
             repeat_daily(e);
             e->repeat().set_offset_open();
             // Twenty days after midnight on 10 March is 30 March, so the range has an end and the
             // report gains its own line for it.
             e->repeat().set_end(vzqt::at(0, 0) + kDay * 20, true);
         },
         nullptr,
         {"Repeating: @description", "Range: @range"}, {}},
        {"with person and parent",
         [&](HVDEvent* e) { e->set_person_id(ann->id()); },
         parent,
         {"Person: Ann Lee", "Parent: Trip"}, {std::to_string(ann->id()), std::to_string(parent->id())}},
    };
    for (const Case& c : cases) {
        HVDEvent* event = today_below(c.parent, "Dentist");
        ASSERT_NE(event, nullptr) << c.name;
        event->set_text("Bring the card");
        c.shape(event);
        HVDEntryViewQt own(nullptr);
        ASSERT_EQ(own.set_entries(data.db(), ids_of({event}), 0, true), HVErrC_ok) << c.name;
        auto* page = dynamic_cast<HVDEventViewQt*>(own.current_page());
        ASSERT_NE(page, nullptr) << c.name;
        // The time line comes from the same formatter with the same pattern, so this test fixes
        // where the time stands, not how it is worded.
        std::vector<std::string> expected = {"Dentist", event->time().to_text("%C")};
        const HVDateRepeat& rule = event->repeat();
        for (std::string line : c.middle) {
            // Replaces the first occurrence of a mark and leaves a line without it alone.
            // "Repeating: @description, End: @offset" is thus completed by two of the three calls,
            // and "Person: Ann Lee" passes through unchanged.
            auto put = [&line](const std::string& mark, const std::string& value) {
                const size_t at = line.find(mark);
                if (at != std::string::npos) line.replace(at, mark.size(), value);
            };
            put("@description", rule.description(event));
            put("@offset", rule.offset_text());
            put("@range", rule.range_text(true));
            expected.push_back(line);
        }
        expected.push_back("Bring the card");
        EXPECT_EQ(evview::report_lines(page->ui().textBrowser), expected) << c.name;
        EXPECT_EQ(evview::report_links(page->ui().textBrowser), c.links) << c.name;
    }
}

// Text that looks like HTML has to be escaped before it goes into the report. Otherwise the tags
// would vanish from the lines and the anchor in the details would become a link that can be
// clicked.
TEST_F(EventView, StoredMarkupShowsAsText) {
    HVDEvent* event = today("<b>Tea & cake</b>");
    event->set_text("<a href=file:///etc/passwd>open</a>");
    HVDEventViewQt* page = show<HVDEventViewQt>({event});
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> lines = evview::report_lines(page->ui().textBrowser);
    // Title, time and details make three lines. The assertion also guards the access to lines[2]
    // below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "<b>Tea & cake</b>");
    EXPECT_EQ(lines[2], "<a href=file:///etc/passwd>open</a>");
    EXPECT_TRUE(evview::report_links(page->ui().textBrowser).empty());
}

TEST_F(EventView, OnlyALinkOfDigitsMovesToARecord) {
    // A page of no paging view: what it asks for stays with the signal.
    HVDEventViewQt page(nullptr);
    ASSERT_EQ(page.set_event(data.db(), today("Dentist"), 0, 1, nullptr), HVErrC_ok);
    struct Case {
        const char* link;
        int id;  // -1: nothing happens
    };
    // The whole link must be digits: "007" gives 7, but "12abc" is refused and not cut to 12, and
    // the sign rules out "-3". The last one is all digits yet larger than 2147483647, the top of a
    // 32-bit int, so it must be dropped and not wrap to some other id.
    const std::vector<Case> cases = {{"12", 12},   {"0", 0},   {"007", 7},
                                     {"-3", -1},   {"abc", -1}, {"12abc", -1},
                                     {"", -1},     {"file:///etc/passwd", -1}, {"https://example.org/5", -1},
                                     {"99999999999", -1}};
    for (const Case& c : cases) {
        // Made inside the loop so that the count starts from zero for each link.
        QSignalSpy moved(&page, &HVDEntryViewBaseQt::go_id);
        page.anchor_clicked(QUrl(c.link));
        ASSERT_EQ(moved.size(), c.id < 0 ? 0 : 1) << c.link;
        // Nothing was emitted for a refused link, so there is no moved[0] to read.
        if (c.id < 0) continue;
        EXPECT_EQ(moved[0][0].value<HVId>().m_id, c.id) << c.link;
        EXPECT_FALSE(moved[0][1].toBool()) << c.link;
    }
}

TEST_F(EventView, AClickedParentLinkOpensAFurtherViewOnTheParent) {
    HVDPrayer* parent = prayer("Trip");
    HVDEvent* event = today_below(parent, "Dentist");
    ASSERT_NE(event, nullptr);
    HVDEventViewQt* page = show<HVDEventViewQt>({event});
    ASSERT_NE(page, nullptr);
    HVIdList shown;
    ModalAnswerer answerer;
    // The dialog blocks inside run(), so this answer is what inspects it and closes it again. The
    // list is copied out first, because the checks come after the dialog is closed.
    answerer.then([&](QWidget* modal) {
        auto* dialog = qobject_cast<HVDEntryViewDlgQt*>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->entry_view()->list();
        dialog->close_dialog(HVErrC_ok, true);
    });
    // Emitting the browser's signal takes the same route as a click on the link, without needing
    // the link's position on screen.
    answerer.run([&] { emit page->ui().textBrowser->anchorClicked(QUrl(QString::number(parent->id()))); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first_id(), parent->id());
    // The link opened a second view; the first one must still be on the event it came from.
    EXPECT_EQ(current<HVDEventViewQt>()->shown_event(), event);
}

TEST_F(EventView, AClickedPersonLinkOpensAFurtherViewShowingThePerson) {
    HVDPerson* ann = data.add_person("Ann Lee");
    HVDEvent* event = today("Dentist");
    event->set_person_id(ann->id());
    HVDEventViewQt* page = show<HVDEventViewQt>({event});
    ASSERT_NE(page, nullptr);
    HVDEntry* shown = nullptr;
    bool personPage = false;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        auto* dialog = qobject_cast<HVDEntryViewDlgQt*>(modal);
        ASSERT_NE(dialog, nullptr);
        HVDEntryViewBaseQt* opened = dialog->entry_view()->current_page();
        ASSERT_NE(opened, nullptr);
        shown = opened->entry();
        // Asks by class name through Qt's meta object, so the person page's header is not needed
        // here.
        personPage = opened->inherits("HVDPersonViewQt");
        dialog->close_dialog(HVErrC_ok, true);
    });
    answerer.run([&] { emit page->ui().textBrowser->anchorClicked(QUrl(QString::number(ann->id()))); });
    // The same object is expected, not just an equal id: the second view shows the record of this
    // database.
    EXPECT_EQ(shown, ann);
    EXPECT_TRUE(personPage);
}

// Presses the real buttons and checks three things together: the change reached the event, it was
// committed under its own undo label, and the view closed without leaving a lock.
TEST_F(EventView, AcknowledgeAndCompleteAreWrittenAndCloseTheView) {
    struct Case {
        const char* name;
        const char* button;
        bool repeating;
    };
    const std::vector<Case> cases = {{"acknowledge", kAcknowledge, false},
                                     {"complete", kComplete, false},
                                     {"complete a repeating event", kComplete, true}};
    for (const Case& c : cases) {
        HVDEvent* event = data.add_event("Walk", vzqt::slot(vzqt::at(9, 0), vzqt::at(10, 0)));
        if (c.repeating) repeat_daily(event);
        // Saved under another label first, so that "Edit Event" further down can only come from
        // the button that was pressed.
        ASSERT_EQ(data.db()->save_changes("Add Event"), HVErrC_ok) << c.name;
        HVDEntryViewQt own(nullptr);
        ASSERT_EQ(own.set_entries(data.db(), ids_of({event}), 0, true), HVErrC_ok) << c.name;
        auto* page = dynamic_cast<HVDEventViewQt*>(own.current_page());
        ASSERT_NE(page, nullptr) << c.name;
        QSignalSpy closed(&own, &HVWidgetQt::widget_closed);
        QPushButton* button = bar_button(page, c.button);
        ASSERT_NE(button, nullptr) << c.name;
        QTest::mouseClick(button, Qt::LeftButton);
        // wait() reports only a signal that arrives while it runs. The view must therefore close
        // through the event loop; a close emitted during the click itself would make this fail.
        ASSERT_TRUE(closed.wait(hvtest::kEventWaitMs)) << c.name;
        EXPECT_EQ(closed[0][0].toInt(), HVErrC_ok) << c.name;
        EXPECT_EQ(data.db()->undo_label(), "Edit Event") << c.name;
        EXPECT_FALSE(event->is_locked()) << c.name;
        // This compares addresses, not text. It works because the cases hold the very arrays
        // kAcknowledge and kComplete; a literal with the same words would not match.
        if (c.button == kAcknowledge) {
            EXPECT_TRUE(event->is_acknowledged()) << c.name;
            EXPECT_EQ(event->ack_time(), HVDate::now()) << c.name;
        } else if (c.repeating) {
            // On to the next occurrence, not complete any more.
            EXPECT_EQ(event->time(), vzqt::slot(vzqt::at(9, 0) + kDay, vzqt::at(10, 0) + kDay)) << c.name;
            // Completing moves a daily event from 10 March, 09:00 to 10:00, to the same hours on
            // 11 March, and the new occurrence starts out open.
            EXPECT_FALSE(event->is_complete()) << c.name;
        } else {
            EXPECT_TRUE(event->is_complete()) << c.name;
        }
    }
}

TEST_F(EventView, AViewOfItsOwnShowsTheJournalEntryAfterConvertingWithoutTheEventItHeld) {
    HVDEvent* event = tomorrow("Dentist");
    // The id is kept because it outlives the conversion; the event pointer is not used again after
    // the click.
    const int id = event->id();
    HVDEventViewQt* page = show<HVDEventViewQt>({event}, false);
    ASSERT_NE(page, nullptr);
    // Two dialogs come in turn, the question and then the new entry's editor. The second answer
    // just closes the editor, since this test is about the page left behind.
    answering({press("Yes"), [](QWidget* editor) { editor->close(); }},
              [&] { QTest::mouseClick(bar_button(page, kConvert), Qt::LeftButton); });
    auto* journalPage = current<HVDJournalViewQt>();
    ASSERT_NE(journalPage, nullptr);
    EXPECT_EQ(journalPage->entry()->id(), id);
    EXPECT_FALSE(data.any_locked());
}

// With the event already being edited elsewhere, both actions must fail as a whole: no flag set
// and no closing of the view.
TEST_F(EventView, ALockedEventStaysAsItWasAndTheViewOpen) {
    hvtest::QuietErrors quiet;
    HVDEvent* event = tomorrow("Dentist");
    HVDEventViewQt* page = show<HVDEventViewQt>({event});
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(data.db()->begin_edit(event->id(), false, 7), HVErrC_ok);
    QSignalSpy closed(&view, &HVWidgetQt::widget_closed);
    page->complete();
    page->acknowledge();
    // Closing goes through the event loop, so pending events are run first; otherwise a count of
    // zero would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(closed.size(), 0);
    EXPECT_FALSE(event->is_complete());
    EXPECT_FALSE(event->is_acknowledged());
    // Ends the edit begun above, so that the event is not left locked when the fixture is torn
    // down.
    ASSERT_EQ(data.db()->cancel_edit(event->id()), HVErrC_ok);
}

// Goes through the conversion twice: No must leave the event as it was, kind 'A', and Yes must
// turn the same id into kind 'J' with its title kept.
TEST_F(EventView, ConvertingAsksAndOnYesShowsTheSameIdAsAJournalEntryWithItsEditor) {
    HVDEvent* event = tomorrow("Dentist");
    const int id = event->id();
    HVDEventViewQt* page = show<HVDEventViewQt>({event});
    ASSERT_NE(page, nullptr);
    QString question;
    std::vector<QString> titles = answering({press("No", &question)}, [&] { page->event_to_journal(); });
    EXPECT_EQ(titles, std::vector<QString>{"Event to Journal"});
    EXPECT_EQ(question.toStdString(), "Are you sure you want to convert \"Dentist\" to a journal?");
    ASSERT_NE(data.entry(id), nullptr);
    EXPECT_EQ(data.entry(id)->kind(), 'A');

    bool editing = false;
    titles = answering({press("Yes"),
                        [&](QWidget* editor) {
                            // Read while the editor is still open: a locked entry at this moment
                            // shows that the dialog is really editing the new journal entry.
                            editing = data.entry(id) != nullptr && data.entry(id)->is_locked();
                            editor->close();
                        }},
                       [&] { QTest::mouseClick(bar_button(page, kConvert), Qt::LeftButton); });
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_TRUE(editing);
    ASSERT_NE(data.entry(id), nullptr);
    EXPECT_EQ(data.entry(id)->kind(), 'J');
    EXPECT_EQ(data.entry(id)->display_name(), "Dentist");
    auto* journalPage = current<HVDJournalViewQt>();
    ASSERT_NE(journalPage, nullptr);
    EXPECT_EQ(journalPage->entry()->id(), id);
    EXPECT_FALSE(data.any_locked());
    // A list that holds the id shows the journal page from now on.
    HVDEntryViewQt again(nullptr);
    ASSERT_EQ(again.set_entries(data.db(), ids_of({data.entry(id)}), 0, true), HVErrC_ok);
    EXPECT_NE(dynamic_cast<HVDJournalViewQt*>(again.current_page()), nullptr);
}

// The child process acknowledges the event and dies at once; the parent then reopens the file and
// sees what had reached the disk by then.
TEST(EventViewKilled, AnAcknowledgedEventIsStillAcknowledgedAfterAKill) {
    // Set before the fork, so parent and child share the same time and the stored acknowledge time
    // can be compared exactly.
    const vzqt::FixedNow now(vzqt::at(9, 30));
    const std::string file = hvtest::fresh_dir("eventviewkill") + "/Events.hvprayer";
    int id = -1;
    {
        HVVezaz database("HarvoltPrayer");
        ASSERT_EQ(database.create(file, true), HVErrC_ok);
        HVDBObject* made = nullptr;
        ASSERT_EQ(database.event_mgr()->new_event(nullptr, &made), HVErrC_ok);
        auto* event = dynamic_cast<HVDEvent*>(made);
        ASSERT_NE(event, nullptr);
        event->set_summary("Dentist");
        event->set_time(vzqt::slot(vzqt::at(9, 0) + kDay, vzqt::at(10, 0) + kDay));
        // A plain number is carried out of the block, because the event itself goes away with the
        // database at the closing brace.
        id = event->id();
        ASSERT_EQ(database.save_changes("Add Event"), HVErrC_ok);
        ASSERT_FALSE(event->is_acknowledged());
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not fall back into the test runner, so each way out is _exit() or the kill.
    // The exit codes tell which step failed: 2 the lock, 3 opening the file, 4 finding the page.
    if (child == 0) {
        HVLockFile lock;
        HVVezaz database("HarvoltPrayer");
        if (lock.lock(file, false) != HVErrC_ok) _exit(2);
        if (database.open(file, false, std::string(), true, true, false) != HVErrC_ok) _exit(3);
        HVDEntryViewQt view(nullptr);
        HVIdList ids;
        ids.append(HVId(id, -1, -1));
        view.set_entries(&database, ids, 0, true);
        auto* page = dynamic_cast<HVDEventViewQt*>(view.current_page());
        if (page == nullptr) _exit(4);
        page->acknowledge();
        // SIGKILL cannot be caught, so no destructor or exit handler gets to write anything. Only
        // what acknowledge() had stored before it returned can survive.
        raise(SIGKILL);
        _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that left through _exit() was not ended by a signal, so the test stops here and
    // prints its code.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
    HVLockFile lock;
    HVVezaz reopened("HarvoltPrayer");
    vzqt::open_after_kill(reopened, lock, file);
    const HVDEvent* event = reopened.event_mgr()->find_event(id);
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->is_acknowledged());
    EXPECT_EQ(event->ack_time(), HVDate::now());
    // The commit must have survived as well as the flag, with the label that the undo list shows.
    EXPECT_EQ(reopened.undo_label(), "Edit Event");
    lock.unlock();
}

}  // namespace
