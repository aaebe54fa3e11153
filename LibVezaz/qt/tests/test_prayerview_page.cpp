// The prayer view page: its fields and texts, the review it records, count and history, and
// the shortcut buttons.
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibVezaz/qt/prayer/hvdprayerviewqt.h"
#include "LibVezaz/qt/tests/pviewtestsupport.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pviewtest::bar_button;
using pviewtest::bar_texts;

// Each test builds prayers and related data through the fixture, puts them on a page and compares
// what the widgets and the model then hold. Two tests construct an HVDPrayerViewQt directly, with
// no prayer behind it; the others get theirs from open(), which shows a list of prayers in a
// paging view. Showing a prayer already records its review, so any state a review should act on
// has to be set before open(). Tests that change data on an open page call update_display() before
// they read the widgets again.
class PrayerViewPage : public pviewtest::PrayerViewTest {
protected:
    // The event manager hands the new object back through a base class pointer, which is cast to
    // the event type before its fields are set. The same moment goes in as both arguments of the
    // slot, so one time is enough to describe an event.
    HVDEvent* add_event(HVDPrayer* prayer, const std::string& title, const HVDate& start) {
        HVDBObject* made = nullptr;
        EXPECT_EQ(data.db()->event_mgr()->new_event(prayer, &made), HVErrC_ok);
        auto* event = dynamic_cast<HVDEvent*>(made);
        // The cast gives null both when nothing was created and when the object has another type.
        // The EXPECT above does not stop the test, so this return prevents a null dereference
        // here, and a caller that uses the result has to reckon with null.
        if (event == nullptr) return nullptr;
        event->set_summary(title);
        event->set_time(vzqt::slot(start, start));
        return event;
    }
    // Works as add_event does, but through the journal manager, and likewise returns null when no
    // journal entry comes back.
    HVDJournal* add_update(HVDPrayer* prayer, const std::string& title, const HVDate& start) {
        HVDBObject* made = nullptr;
        EXPECT_EQ(data.db()->journal_mgr()->new_journal(prayer, &made), HVErrC_ok);
        auto* update = dynamic_cast<HVDJournal*>(made);
        if (update == nullptr) return nullptr;
        update->set_summary(title);
        update->set_time(vzqt::slot(start, start));
        return update;
    }
    // Joins the first two columns of each top-level row with a bar, as in "09:30:00|Visit", so
    // that one vector comparison checks times, titles, number of rows and order together. Child
    // rows are not visited.
    static std::vector<std::string> history_rows(HVDPrayerViewQt* page) {
        std::vector<std::string> rows;
        HVTreeWidgetQt* list = page->history_list();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(list->topLevelItem(i)->text(0).toStdString() + "|" +
                           list->topLevelItem(i)->text(1).toStdString());
        return rows;
    }
};

TEST_F(PrayerViewPage, AFreshPageHasTheFormsTextsAndItsBar) {
    HVDPrayerViewQt page(nullptr);
    EXPECT_EQ(page.objectName(), "HVDPrayerViewQt");
    EXPECT_EQ(page.windowTitle(), "Prayer Details");
    EXPECT_EQ(page.summary_field()->text(), "Summary of prayer");
    EXPECT_EQ(page.creation_label()->text(), "Created:");
    EXPECT_EQ(page.pray_checkbox()->text(), "Not selected.  ");
    EXPECT_EQ(page.schedule_label()->width(), 60);
    EXPECT_EQ(page.subtract_button()->text(), "-1");
    EXPECT_EQ(page.add_button()->toolTip(), "Increases the urgency of the prayer by 1.\n(+)");
    EXPECT_NE(pviewtest::button_with_tip(page.button_box(), "Edit this prayer."), nullptr);
    EXPECT_NE(pviewtest::button_with_tip(page.button_box(), "Delete this prayer."), nullptr);
    EXPECT_NE(pviewtest::button_with_tip(page.button_box(), "Add a quick note."), nullptr);
    EXPECT_EQ(page.button_box()->manual(), "prayer_details.html");
    EXPECT_EQ(page.prayer(), nullptr);
    // With no paging view to supply a type, the review type is -1; in the next test the page
    // reports the id of the fixture's type instead.
    EXPECT_EQ(page.review_type(), -1);
    EXPECT_FALSE(page.email_due());
    // Without an entry the redraw changes nothing and reports nothing.
    EXPECT_EQ(page.update_display(), HVErrC_ok);
    // Recording a review without a prayer must succeed as a no-op. The summary is read once more
    // afterwards to prove that neither call replaced the initial text.
    EXPECT_EQ(page.record_review(), HVErrC_ok);
    EXPECT_EQ(page.summary_field()->text(), "Summary of prayer");
}

// The two prayers land on two different page objects, told apart by their object names, rather
// than on one page that is refilled.
TEST_F(PrayerViewPage, ThePagingViewShowsPrayersOnItsPrayerPagesInTurn) {
    HVDPrayer* a = add_prayer("A");
    HVDPrayer* b = add_prayer("B");
    HVDPrayerViewQt* first = open({a, b});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "prayerPage1");
    EXPECT_EQ(first->prayer(), a);
    EXPECT_EQ(first->review_type(), type->id());
    view()->next_pressed();
    // The current page is fetched anew after paging, because the pointer from open() belongs to
    // the page of the first prayer.
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->objectName(), "prayerPage2");
    EXPECT_EQ(page()->prayer(), b);
}

TEST_F(PrayerViewPage, ShowingAPrayerRecordsItsReview) {
    HVDPrayer* prayer = add_prayer("Healing");
    // Both calls must come before open(): one makes the review due, the other makes the prayer
    // auto-selected, which is what lets the review raise the manual selection from 0 to 1.
    prayer->request_review();
    prayers()->set_auto_selected(true, prayer);
    // The starting state is asserted because the checks after open() would prove nothing if no
    // review had been due or the selection had already been 1.
    ASSERT_TRUE(prayer->needs_review());
    ASSERT_EQ(prayer->manual_selection(), 0);
    ASSERT_NE(open({prayer}), nullptr);
    EXPECT_EQ(prayer->manual_selection(), 1);
    EXPECT_FALSE(prayer->needs_review());
    EXPECT_FALSE(prayer->manual_review());
    EXPECT_TRUE(prayer->reviewed_today());
    // Undo names what it takes back: the review of that prayer.
    EXPECT_EQ(last_label(), "Review of \"Healing\"");
}

// Counterpart of the test above without the auto-selection: the due review is cleared and the undo
// label is the same, but the manual selection stays 0.
TEST_F(PrayerViewPage, APrayerNotAutoSelectedIsOnlyMarkedReviewed) {
    HVDPrayer* prayer = add_prayer("Healing");
    prayer->request_review();
    ASSERT_NE(open({prayer}), nullptr);
    EXPECT_EQ(prayer->manual_selection(), 0);
    EXPECT_FALSE(prayer->needs_review());
    EXPECT_EQ(last_label(), "Review of \"Healing\"");
}

TEST_F(PrayerViewPage, TheFieldsShowThePrayerAsUtf8AndItsDetailsAsPlainText) {
    // The escapes are UTF-8 bytes. The pair C3 BC must show as one letter; read as Latin-1 it
    // would turn into two characters and the comparison would fail.
    HVDPrayer* prayer = add_prayer("Gebet f\xc3\xbcr \xc3\x9c");
    HVDPerson* person = data.add_person("Zo\xc3\xab Lee");
    prayer->set_person_id(person->id());
    // The text holds both a tag and an entity, so a details field that parsed it as HTML would
    // return "Bold? & more" from toPlainText() instead of the typed characters.
    prayer->set_text("<b>Bold?</b> &amp; more");
    HVDPrayerViewQt* page = open({prayer});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->summary_field()->text(), QString::fromUtf8("Gebet f\xc3\xbcr \xc3\x9c"));
    EXPECT_EQ(page->type_field()->text(), "Family");
    EXPECT_EQ(page->person_field()->text(), QString::fromUtf8("Zo\xc3\xab Lee"));
    EXPECT_EQ(page->schedule_label()->text(), "Urgency");
    EXPECT_EQ(page->schedule_field()->text(), QString::fromStdString(prayer->schedule().urgency_text()));
    EXPECT_EQ(page->details_field()->toPlainText(), "<b>Bold?</b> &amp; more");
}

// A summary or a name is what the user typed, never markup the label renders.
TEST_F(PrayerViewPage, MarkupTypedIntoASummaryOrANameShowsAsTyped) {
    HVDPrayer* prayer = add_prayer("Pray for <b>Tom</b>");
    prayer->set_person_id(data.add_person("<i>Ann</i> Lee")->id());
    HVDPrayerViewQt* page = open({prayer});
    ASSERT_NE(page, nullptr);
    // The format has to be checked as well as the text, since QLabel::text() returns the string as
    // it was set even when the label renders it as rich text. The text comparisons below would
    // therefore pass with a bold "Tom" on screen.
    for (QLabel* field : {page->summary_field(), page->person_field(), page->type_field()})
        EXPECT_EQ(field->textFormat(), Qt::PlainText) << field->objectName().toStdString();
    EXPECT_EQ(page->summary_field()->text(), "Pray for <b>Tom</b>");
    EXPECT_EQ(page->person_field()->text(), "<i>Ann</i> Lee");
}

TEST_F(PrayerViewPage, TheCountShowsOnlyForAPrayerToPrayNowWithItsUnit) {
    HVDPrayer* prayer = add_prayer("A");
    HVDPrayerViewQt* page = open({prayer});
    ASSERT_NE(page, nullptr);
    // isHidden() reports whether the widget itself was hidden, whereas isVisible() would also be
    // false merely because a parent window is not shown.
    EXPECT_TRUE(page->count_field()->isHidden());
    EXPECT_TRUE(page->count_label()->isHidden());
    EXPECT_FALSE(page->pray_checkbox()->isChecked());
    // Made today, it counts as prayed today.
    EXPECT_EQ(page->pray_checkbox()->text(), "Already Prayed ");
    // Selecting the prayer is what brings the count into view and ticks the box. The loop then
    // varies only the remaining count.
    prayers()->set_prayer_selection(1, prayer);
    // The unit is singular for 0 and 1 and plural from 2 on. The row for 0 also shows that a
    // selected prayer keeps its count field visible when nothing remains.
    const struct {
        int count;
        const char* label;
    } cases[] = {{0, " time today."}, {1, " time today."}, {2, " times today."}, {7, " times today."}};
    for (const auto& c : cases) {
        prayer->set_remaining_count(c.count);
        ASSERT_EQ(page->update_display(), HVErrC_ok);
        EXPECT_FALSE(page->count_field()->isHidden()) << c.count;
        EXPECT_EQ(page->count_label()->text(), c.label) << c.count;
        EXPECT_EQ(page->count_field()->get_text(), std::to_string(c.count));
        EXPECT_TRUE(page->pray_checkbox()->isChecked());
        EXPECT_EQ(page->pray_checkbox()->text(), "Will pray ");
    }
}

TEST_F(PrayerViewPage, TheCreationLabelShowsThePlaceInTheListAndTheCreationTime) {
    std::vector<HVDPrayer*> list;
    for (int i = 1; i <= 12; ++i) list.push_back(add_prayer("P" + std::to_string(i)));
    // The start position counts from zero while the label counts from one, so position 2 in a list
    // of twelve reads "3/12".
    HVDPrayerViewQt* page = open(list, 2);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->creation_label()->text().toStdString(),
              "3/12  Created: " + list[2]->create_time().format("%c"));
    // Assigning through the returned reference replaces the creation time with a default HVDate.
    // The label must then drop the whole "Created:" part, including the spaces before it, and keep
    // just the position.
    list[2]->create_time() = HVDate();
    ASSERT_EQ(page->update_display(), HVErrC_ok);
    EXPECT_EQ(page->creation_label()->text(), "3/12");
}

TEST_F(PrayerViewPage, TheHistoryListsOpenEventsThenUpdatesThenCompletedEvents) {
    HVDPrayer* prayer = add_prayer("A");
    // Both within the local day of 9:00 in every zone the suites run in.
    HVDEvent* visit = add_event(prayer, "Visit", vzqt::at(9, 30));
    HVDEvent* done = add_event(prayer, "Call", vzqt::at(8, 15));
    // Completion moves the event behind the update. Its row still shows the start of 8:15, not the
    // completion time of 9:00.
    done->complete(vzqt::at(9, 0));
    add_update(prayer, "Better", HVDate::from_fields(2026, 2, 2, 10, 0, 0, 0, 0));
    HVDPrayerViewQt* page = open({prayer});
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->history_list()->isHidden());
    // Group order outranks time: the call at 8:15 is earlier than the visit at 9:30 yet comes last
    // because it is completed. The events are expected with a clock time, the update of 2 February
    // 2026 with a date.
    const std::vector<std::string> expected = {vzqt::at(9, 30).format("%T") + "|Visit",
                                               HVDate::from_fields(2026, 2, 2, 10, 0, 0, 0, 0).format("%F") + "|Better",
                                               vzqt::at(8, 15).format("%T") + "|Call"};
    EXPECT_EQ(history_rows(page), expected);
    // The row also carries the id of its event, so an entry can be traced back from the list and
    // not just read.
    EXPECT_EQ(page->history_list()->item_id(page->history_list()->topLevelItem(0)).m_id, visit->id());
}

TEST_F(PrayerViewPage, APrayerWithoutHistoryHidesTheList) {
    HVDPrayerViewQt* page = open({add_prayer("A")});
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->history_list()->isHidden());
    EXPECT_EQ(page->history_list()->topLevelItemCount(), 0);
}

TEST_F(PrayerViewPage, FocusAndContactShowAsCheckedButtons) {
    HVDPrayer* prayer = add_prayer("A");
    prayer->set_focus(vzqt::at(23, 0), false);
    prayers()->set_contact_flag(true, prayer);
    HVDPrayerViewQt* page = open({prayer});
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->focus_button()->isChecked());
    EXPECT_TRUE(page->contact_button()->isChecked());
    // Clearing both flags on the open page checks the other direction: a redraw has to uncheck the
    // buttons, not only check them.
    prayer->end_focus();
    prayers()->set_contact_flag(false, prayer);
    ASSERT_EQ(page->update_display(), HVErrC_ok);
    EXPECT_FALSE(page->focus_button()->isChecked());
    EXPECT_FALSE(page->contact_button()->isChecked());
}

// ---------------------------------------------------------------- shortcut row

TEST_F(PrayerViewPage, FourShortcutsAreFourButtonsAndFiveAreThreeAndMore) {
    HVDPrayer* prayer = add_prayer("A");
    HVDPrayerViewQt* page = open({prayer});
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->shortcut_box()->isHidden());
    // Four is the largest number that fits as plain buttons, so this step must yield the four
    // names in the order they were added and no "More".
    for (const char* name : {"Pray", "Answered", "Later", "Urgent"}) add_shortcut(name);
    ASSERT_EQ(page->update_display(), HVErrC_ok);
    EXPECT_FALSE(page->shortcut_box()->isHidden());
    EXPECT_EQ(bar_texts(page->shortcut_box()), (std::vector<std::string>{"Pray", "Answered", "Later", "Urgent"}));
    EXPECT_EQ(bar_button(page->shortcut_box(), "More"), nullptr);
    // Only the first 12 characters, the length of "Answered tip", are compared, because the
    // tooltip may go on with the button's key sequence.
    EXPECT_EQ(bar_button(page->shortcut_box(), "Answered")->toolTip().left(12), "Answered tip");
    // The fifth shortcut does not simply go into a menu by itself. "More" takes the fourth place,
    // so "Urgent" leaves the row and heads the menu, with "Xtra" after it.
    add_shortcut("Xtra");
    ASSERT_EQ(page->update_display(), HVErrC_ok);
    EXPECT_EQ(bar_texts(page->shortcut_box()), (std::vector<std::string>{"Pray", "Answered", "Later", "More"}));
    QPushButton* more = bar_button(page->shortcut_box(), "More");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->toolTip(), "More shortcuts...");
    ASSERT_NE(more->menu(), nullptr);
    std::vector<std::string> actions;
    for (QAction* action : more->menu()->actions()) actions.push_back(action->text().toStdString());
    EXPECT_EQ(actions, (std::vector<std::string>{"Urgent", "Xtra"}));
    EXPECT_EQ(more->menu()->actions().at(1)->toolTip(), "Xtra tip");
}

TEST_F(PrayerViewPage, EachShortcutButtonHasShiftMAndItsFirstLetterOnlyTheFirstOfALetter) {
    HVDPrayer* prayer = add_prayer("A");
    // "Pray" and "Praise" share their first letter, so they compete for one key sequence, and the
    // order of adding decides that "Pray" gets it.
    add_shortcut("Pray");
    add_shortcut("Praise");
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the "b" and "e" of "ber" would become part of the escape.
    add_shortcut("\xc3\x9c" "ber");
    HVDPrayerViewQt* page = open({prayer});
    ASSERT_NE(page, nullptr);
    const QList<QShortcut*> keys = page->findChildren<QShortcut*>();
    auto has_key = [&](const QString& text) {
        for (QShortcut* key : keys)
            if (key->key() == QKeySequence(text)) return true;
        return false;
    };
    EXPECT_TRUE(has_key("Shift+M,P"));
    EXPECT_TRUE(has_key(QString::fromUtf8("Shift+M,\xc3\x9c")));
    // Counting is needed because has_key() stops at its first match. Qt treats two enabled
    // shortcuts with the same keys in one context as ambiguous and activates neither normally, so
    // there must be exactly one.
    int shared = 0;
    for (QShortcut* key : keys)
        if (key->key() == QKeySequence("Shift+M,P")) ++shared;
    EXPECT_EQ(shared, 1);
    // The tooltip is compared with the native spelling of the keys, which differs between
    // platforms. "Praise" still has its button, but its tooltip must not promise a key it did not
    // get.
    EXPECT_TRUE(bar_button(page->shortcut_box(), "Pray")->toolTip().contains(QKeySequence("Shift+M,P").toString(QKeySequence::NativeText)));
    EXPECT_FALSE(bar_button(page->shortcut_box(), "Praise")->toolTip().contains("Shift+M"));
}

TEST_F(PrayerViewPage, AShortcutThatCannotBeFoundEndsTheRedrawWithItsAssertion) {
    hvtest::QuietErrors quiet;
    HVDPrayer* prayer = add_prayer("A");
    HVDPrayerViewQt* page = open({prayer});
    ASSERT_NE(page, nullptr);
    // The id is added to the type with no shortcut behind it, and only after open(), so the first
    // drawing succeeds and the failure belongs to the redraw alone.
    type->add_shortcut(987654);
    const int status = page->update_display();
    EXPECT_TRUE(is_error(status));
    // The returned status must be the one the error object holds, so a caller can look up the
    // details for the value it received.
    EXPECT_EQ(status, HVError::instance()->current_status());
    EXPECT_NE(HVError::instance()->current_detail(), nullptr);
    // The null check above is an EXPECT and lets the test run on, hence this guard before the
    // message is read.
    if (HVError::instance()->current_detail() != nullptr) {
        EXPECT_EQ(HVError::instance()->current_detail()->message(0), "Assertion Failed: shortcut != nullptr");
    }
}

TEST_F(PrayerViewPage, AReviewDueAfterAShortcutIsQueuedForTheReviewType) {
    HVDPrayer* a = add_prayer("A");
    HVDPrayer* b = add_prayer("B");
    HVDPrayerViewQt* page = open({a});
    ASSERT_NE(page, nullptr);
    // The review becomes due while the view holds just the first prayer, so a second entry can
    // come only from queue_reviews(), which must append it behind the prayer being shown.
    b->request_review();
    EXPECT_EQ(page->queue_reviews(), HVErrC_ok);
    ASSERT_EQ(view()->list().size(), 2);
    EXPECT_EQ(view()->list().at(1).m_id, b->id());
}

TEST_F(PrayerViewPage, TheDumpIsHeadedByThePagesName) {
    HVDPrayerViewQt page(nullptr);
    std::ostringstream out;
    page.dump(out, 0);
    const std::vector<std::string> lines = hvtest::lines_of(out.str());
    ASSERT_GE(lines.size(), 2u);
    // The heading is "PrayerDetailsQt", which differs from the object name "HVDPrayerViewQt" of
    // the same page. The base class name is looked for in the whole output, as its place there is
    // not fixed by this test.
    EXPECT_NE(lines[0].find("PrayerDetailsQt"), std::string::npos);
    EXPECT_NE(out.str().find("HVDEntryViewBaseQt"), std::string::npos);
}

}  // namespace

