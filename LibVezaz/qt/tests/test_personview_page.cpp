// The person page: its fields and contact rows, the link, deleting, marking prayers, its
// events, and adding a prayer.
#include "LibCore/error/hverror.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/textbrowsertestsupport.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdpersonviewqt.h"
#include "LibVezaz/qt/tests/evviewtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QSignalSpy>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using evview::press;
using hvguitest::ModalAnswerer;

// 86400 seconds. Tests add multiples of it to a time on the fixed day to place events and
// reminders.
const HVDuration kDay = HVDuration::from_seconds(86400);

// One occurrence a day: 9 * 3600 seconds after midnight is 09:00, half an hour before the
// fixture's clock. The interval is left as the rule has it.
void repeat_daily(HVDateRepeat& rule) {
    rule.set_type(HVDateRepeat::Days);
    rule.set_times({HVDuration::from_seconds(9 * 3600)});
}

// Adds builders for prayers and events to the page fixture. They return null on failure and do not
// assert, so a test checks the result before using it. The clock stays at 09:30 throughout, which
// decides what counts as due.
class PersonView : public evview::PageTest {
protected:
    // Tuesday 10 March 2026, 09:30.
    vzqt::FixedNow now{vzqt::at(9, 30)};

    // The first call makes a prayer type and later calls share it. A null person is stored as -1,
    // a prayer that belongs to nobody.
    HVDPrayer* prayer_for(HVDPerson* person, const char* title) {
        if (m_type == nullptr) m_type = data.add_prayer_type();
        HVDPrayer* made = nullptr;
        if (m_type == nullptr || is_error(data.db()->prayer_mgr()->new_prayer(made, m_type->id()))) return nullptr;
        made->set_summary(title);
        made->set_person_id(person == nullptr ? -1 : person->id());
        return made;
    }
    // Gives an event of one hour from its start, for example 14:00 to 15:00, belonging to the
    // given prayer.
    HVDEvent* event_of(HVDPrayer* prayer, const char* title, const HVDate& start) {
        HVDBObject* made = nullptr;
        if (is_error(data.db()->event_mgr()->new_event(prayer, &made))) return nullptr;
        // new_event hands back the base type, so the cast both gets at the event's own methods and
        // checks what was made.
        auto* event = dynamic_cast<HVDEvent*>(made);
        if (event == nullptr) return nullptr;
        event->set_summary(title);
        event->set_time(vzqt::slot(start, start + HVDuration::from_seconds(3600)));
        return event;
    }
    // Shows one person through the base fixture. Tests that loop over cases build an
    // HVDEntryViewQt of their own each round, so no state carries over from one case to the next.
    HVDPersonViewQt* page_of(HVDPerson* person) { return show<HVDPersonViewQt>({person}); }
    // Asks whether the widget would be visible if the page were, so a hidden row is noticed even
    // when the page itself is not on the screen.
    static bool shown(QWidget* widget, HVDPersonViewQt* page) { return widget->isVisibleTo(page); }
    static std::string text_of(QLabel* label) { return label->text().toStdString(); }
    // Keeps the order of the rows, so comparing the result also checks the sorting.
    static std::vector<int> row_ids(HVTreeWidgetQt* list) {
        std::vector<int> ids;
        for (const HVId& id : list->top_level_ids()) ids.push_back(id.m_id);
        return ids;
    }

private:
    // Null until the first prayer_for(); each test has a new fixture and so makes its own type.
    HVDPrayerType* m_type = nullptr;
};

// Kind 'P' has two pages, numbered 1 and 2; both must be person views and have distinct object
// names.
TEST_F(PersonView, ThePagesOfPeopleAreThePersonView) {
    HVDEntryViewQt own(nullptr);
    ASSERT_NE(dynamic_cast<HVDPersonViewQt*>(own.page_of_kind('P', 1)), nullptr);
    ASSERT_NE(dynamic_cast<HVDPersonViewQt*>(own.page_of_kind('P', 2)), nullptr);
    EXPECT_EQ(own.page_of_kind('P', 1)->objectName(), "personPage1");
    EXPECT_EQ(own.page_of_kind('P', 2)->objectName(), "personPage2");
}

// The e-mail and group rows are hidden when they have nothing to show. Group names are joined with
// ", " and closed with a full stop, and the label turns plural from two on.
TEST_F(PersonView, NameEmailAndGroups) {
    HVDGroup* home = data.add_group("Home");
    HVDGroup* youth = data.add_group("Youth");
    struct Case {
        const char* name;
        const char* email;
        std::vector<int> groups;
        const char* groupLabel;  // null: the group row is hidden
        const char* groupText;
    };
    // An id without a group still counts: {home, 9999} has two ids, so the label is "Groups" and
    // the missing name leaves "Home, .".
    const std::vector<Case> cases = {
        {"no e-mail, no group", "", {}, nullptr, ""},
        {"one group", "ann@example.org", {home->id()}, "Group", "Home."},
        {"two groups", "ann@example.org", {home->id(), youth->id()}, "Groups", "Home, Youth."},
        {"a group that is gone", "", {home->id(), 9999}, "Groups", "Home, ."},
    };
    for (const Case& c : cases) {
        HVDPerson* ann = data.add_person("Ann Lee");
        ann->set_email(c.email);
        ann->set_groups(c.groups);
        HVDEntryViewQt own(nullptr);
        ASSERT_EQ(own.set_entries(data.db(), ids_of({ann}), 0, true), HVErrC_ok) << c.name;
        auto* page = dynamic_cast<HVDPersonViewQt*>(own.current_page());
        ASSERT_NE(page, nullptr) << c.name;
        const HVDPersonViewUi& ui = page->ui();
        EXPECT_EQ(text_of(ui.nameField), "Ann Lee") << c.name;
        EXPECT_EQ(shown(ui.emailLabel, page), *c.email != '\0') << c.name;
        // The text matters only when the label is shown; for an empty address the test says
        // nothing about what the hidden label holds.
        if (*c.email != '\0') {
            EXPECT_EQ(text_of(ui.emailLabel), c.email) << c.name;
        }
        EXPECT_EQ(shown(ui.groupLabel, page), c.groupLabel != nullptr) << c.name;
        EXPECT_EQ(shown(ui.groupField, page), c.groupLabel != nullptr) << c.name;
        if (c.groupLabel == nullptr) continue;
        EXPECT_EQ(text_of(ui.groupLabel), c.groupLabel) << c.name;
        EXPECT_EQ(text_of(ui.groupField), c.groupText) << c.name;
    }
}

// By default a QLabel guesses the format and would draw a name that looks like HTML as rich text,
// dropping the tags and trying to load the image. Plain text shows the characters as they were
// stored.
TEST_F(PersonView, StoredNamesShowAsText) {
    HVDGroup* group = data.add_group("<i>Home</i>");
    HVDPerson* ann = data.add_person("<b>Ann</b> <img src=file:///etc/x.png>");
    ann->set_email("<a href=file:///etc/passwd>mail</a>");
    ann->set_groups({group->id()});
    HVDPersonViewQt* page = page_of(ann);
    ASSERT_NE(page, nullptr);
    const HVDPersonViewUi& ui = page->ui();
    // A braced list in a range-for needs elements of a single type, hence the casts to QLabel*.
    for (QLabel* label : {static_cast<QLabel*>(ui.nameField), static_cast<QLabel*>(ui.emailLabel),
                          static_cast<QLabel*>(ui.groupField)})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    EXPECT_EQ(text_of(ui.nameField), ann->full_name());
    EXPECT_EQ(text_of(ui.emailLabel), "<a href=file:///etc/passwd>mail</a>");
    EXPECT_EQ(text_of(ui.groupField), "<i>Home</i>.");
}

// The rule's row needs both the contact flag and a repeating rule, while the reminder's row needs
// the flag alone. Red means that the reminder is not later than now: today at 00:00 is past at
// 09:30, tomorrow at 00:00 is not.
TEST_F(PersonView, TheContactRowsAndTheDueReminder) {
    struct Case {
        const char* name;
        bool contact;
        bool repeating;
        HVDate reminder;  // invalid: none
        bool contactRow;
        bool reminderRow;
        bool red;
        const char* text;  // the date's pattern after the blank; null: not checked
    };
    // The start of the fixed day, so a reminder set to it has been due for nine and a half hours.
    const HVDate today = vzqt::at(0, 0);
    const std::vector<Case> cases = {
        {"flag off, rule set", false, true, HVDate(), false, false, false, nullptr},
        {"flag on, no rule", true, false, HVDate(), false, true, false, nullptr},
        {"flag on, rule, due long ago", true, true, HVDate::from_fields(2024, 2, 4, 0, 0, 0, 0, 0), true, true, true,
         "%F"},
        {"due today since midnight", true, true, today, true, true, true, nullptr},
        {"due tomorrow", true, true, today + kDay, true, true, false, nullptr},
        {"flag off, reminder passed", false, false, today, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        HVDPerson* ann = data.add_person("Ann Lee");
        ann->set_contact(c.contact);
        if (c.repeating) repeat_daily(ann->encouragement());
        ann->set_reminder(c.reminder);
        HVDEntryViewQt own(nullptr);
        ASSERT_EQ(own.set_entries(data.db(), ids_of({ann}), 0, true), HVErrC_ok) << c.name;
        auto* page = dynamic_cast<HVDPersonViewQt*>(own.current_page());
        ASSERT_NE(page, nullptr) << c.name;
        const HVDPersonViewUi& ui = page->ui();
        EXPECT_EQ(shown(ui.encLabel, page), c.contactRow) << c.name;
        EXPECT_EQ(shown(ui.encField, page), c.contactRow) << c.name;
        if (c.contactRow) {
            EXPECT_EQ(text_of(ui.encField), ann->encouragement().description(ann)) << c.name;
        }
        EXPECT_EQ(shown(ui.reminderLabel, page), c.reminderRow) << c.name;
        EXPECT_EQ(shown(ui.reminderGroup, page), c.reminderRow) << c.name;
        // Checked even when the row is hidden: with the flag off, a passed reminder must still
        // leave the field on its transparent background, whose alpha is 0.
        EXPECT_EQ(ui.reminderField->styleSheet().toStdString(),
                  c.red ? "background: rgba(255,0,0,120)" : "background: rgba(255,255,255,0)")
            << c.name;
        if (c.text != nullptr) {
            EXPECT_EQ(text_of(ui.reminderField), " " + ann->reminder().format(c.text)) << c.name;
        }
    }
}

// A person's own link or, if that is empty, the common template gives the link. Visibility depends
// on the result after the fields are filled in: "$<Email>" with no address comes out empty and
// hides the button. A file link still shows the button; it is turned down only when pressed.
TEST_F(PersonView, TheLinkButtonShowsWhenTheLinkIsNotEmpty) {
    struct Case {
        const char* name;
        const char* own;
        const char* common;
        const char* email;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"no link at all", "", "", "ann@example.org", false},
        {"the e-mail alone, none known", "", "$<Email>", "", false},
        {"the common link", "", "mailto:$<Email>", "ann@example.org", true},
        {"the person's own", "https://example.org/$<FirstName>", "", "", true},
        {"a link that may not open", "file:///etc/passwd", "", "", true},
    };
    for (const Case& c : cases) {
        hvtest::QuietErrors quiet;
        // The template belongs to the database, which all cases share, so it is set in every
        // round; otherwise the "mailto:" of one case would give the next one a link too.
        data.db()->person_mgr()->set_contact_url_template(c.common);
        HVDPerson* ann = data.add_person("Ann Lee");
        ann->set_contact_url(c.own);
        ann->set_email(c.email);
        HVDEntryViewQt own(nullptr);
        ASSERT_EQ(own.set_entries(data.db(), ids_of({ann}), 0, true), HVErrC_ok) << c.name;
        auto* page = dynamic_cast<HVDPersonViewQt*>(own.current_page());
        ASSERT_NE(page, nullptr) << c.name;
        EXPECT_EQ(shown(page->ui().urlButton, page), c.shows) << c.name;
    }
}

// Only the values put into the template are encoded; its own "%20" is left as it is. In "Zoë
// O'Brien&Co" the ë becomes its UTF-8 bytes %C3%AB and the & becomes %26, which keeps it from
// starting a new field of the mailto link.
TEST_F(PersonView, TheLinkOpensEncodedAndRecordsTheContact) {
    data.db()->person_mgr()->set_contact_url_template("mailto:$<Email>?subject=Hello%20$<FullName>");
    HVDPerson* zoe = data.add_person("Zoë O'Brien&Co");
    zoe->set_email("zoe@example.org");
    HVDPersonViewQt* page = page_of(zoe);
    ASSERT_NE(page, nullptr);
    // Has to exist before the click, since the test reads from it which URLs were opened.
    hvguitest::RecordingUrlOpener opener;
    QTest::mouseClick(page->ui().urlButton, Qt::LeftButton);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].toString(QUrl::FullyEncoded).toStdString(),
              "mailto:zoe@example.org?subject=Hello%20Zo%C3%AB%20O%27Brien%26Co");
    // Opening the link counts as contacting the person, without a press on the contacted button.
    EXPECT_TRUE(zoe->contacted_today());
}

// The link is checked when it is pressed: nothing reaches the opener, and the user gets a message
// that names the link.
TEST_F(PersonView, ALinkThatMayNotOpenIsRefusedWithItsMessage) {
    HVDPerson* ann = data.add_person("Ann Lee");
    ann->set_contact_url("file:///etc/passwd");
    HVDPersonViewQt* page = page_of(ann);
    ASSERT_NE(page, nullptr);
    hvguitest::RecordingUrlOpener opener;
    evview::ShownErrors errors;
    page->url_pressed();
    EXPECT_TRUE(opener.opened.empty());
    // Looks for the message within the collected text, so whatever stands before or after it does
    // not matter.
    EXPECT_NE(errors.text().find("The contact link \"file:///etc/passwd\" cannot be opened"), std::string::npos)
        << errors.text();
}

// The same button has three meanings. Without prayers it asks about the person, with prayers it
// only explains why that is not possible, and in the selection mode it asks about the ticked
// prayers and leaves the person alone.
TEST_F(PersonView, DeletingAsksAsTheListAndThePrayersRequire) {
    struct Case {
        const char* name;
        int prayers;
        bool ticking;  // the list in its selection mode, the first prayer ticked
        const char* answer;
        const char* title;
        const char* question;
        bool personGone;
        int prayersLeft;
    };
    // In the ticking cases one of two prayers is ticked, so Yes leaves 1 and No leaves 2.
    const std::vector<Case> cases = {
        {"no prayers, delete", 0, false, "Delete", "Delete Person", "Are you sure you want to delete Ann Lee?", true,
         0},
        {"no prayers, cancel", 0, false, "Cancel", "Delete Person", "Are you sure you want to delete Ann Lee?",
         false, 0},
        {"with prayers", 2, false, "Ok", "Delete Person", "You can only delete people with no prayers.", false, 2},
        {"one ticked prayer, yes", 2, true, "Yes", "Delete Prayer", "Are you sure you want to delete 1 prayers?",
         false, 1},
        {"one ticked prayer, no", 2, true, "No", "Delete Prayer", "Are you sure you want to delete 1 prayers?", false,
         2},
    };
    for (const Case& c : cases) {
        HVDPerson* ann = data.add_person("Ann Lee");
        // Taken now because a confirmed deletion removes the record; from then on the person is
        // looked up by id only.
        const int id = ann->id();
        std::vector<HVDPrayer*> prayers;
        for (int i = 0; i < c.prayers; ++i) prayers.push_back(prayer_for(ann, i == 0 ? "Work" : "Health"));
        HVDEntryViewQt own(nullptr);
        ASSERT_EQ(own.set_entries(data.db(), ids_of({ann}), 0, true), HVErrC_ok) << c.name;
        auto* page = dynamic_cast<HVDPersonViewQt*>(own.current_page());
        ASSERT_NE(page, nullptr) << c.name;
        HVTreeWidgetQt* list = page->ui().prayerList;
        if (c.ticking) {
            // Puts the list into its selection mode and ticks directly, without clicks; a mode
            // other than 0 is what makes Delete act on the prayers.
            list->set_mode(1, 0);
            list->m_tickedIds.add_unique(HVId(prayers[0]->id(), -1, -1));
        }
        // Watches the view that holds the page, as it is the view that must close once its person
        // is gone.
        QSignalSpy closed(&own, &HVWidgetQt::widget_closed);
        QString question;
        const std::vector<QString> titles =
            answering({press(c.answer, &question)}, [&] { QTest::mouseClick(page->delete_button(), Qt::LeftButton); });
        // Comparing the whole list of titles also proves that exactly one window came up.
        EXPECT_EQ(titles, std::vector<QString>{c.title}) << c.name;
        EXPECT_EQ(question.toStdString(), c.question) << c.name;
        const bool gone = data.db()->person_mgr()->find_person(id) == nullptr;
        EXPECT_EQ(gone, c.personGone) << c.name;
        if (c.personGone) {
            // wait() counts only a signal that comes after it has begun, so the view must close
            // from the event loop and not within the click that deletes the person.
            EXPECT_TRUE(closed.wait(hvtest::kEventWaitMs)) << c.name;
        }
        EXPECT_EQ(data.db()->person_mgr()->prayer_count_for_person(id), c.prayersLeft) << c.name;
        // The selection mode ends whichever answer was given, and the rows must agree with the
        // prayers that are left.
        if (c.ticking) {
            EXPECT_EQ(list->mode(), 0) << c.name;
            EXPECT_EQ(list->top_level_ids().size(), c.prayersLeft) << c.name;
        }
    }
}

// Runs once for each button. Both select the ticked prayers by hand for today; only Review also
// flags them as needing a review. Family stays unticked and shows that other prayers are not
// touched.
TEST_F(PersonView, ReviewAndPrayMarkTheTickedPrayersAndLeaveTheSelectionMode) {
    for (bool review : {true, false}) {
        HVDPerson* ann = data.add_person("Ann Lee");
        HVDPrayer* work = prayer_for(ann, "Work");
        HVDPrayer* health = prayer_for(ann, "Health");
        HVDPrayer* family = prayer_for(ann, "Family");
        ASSERT_NE(family, nullptr);
        // New prayers start selected for today: all three back to automatic.
        for (HVDPrayer* prayer : {work, health, family}) data.db()->prayer_mgr()->set_prayer_selection(0, prayer);
        ASSERT_EQ(work->manual_selection(), 0);
        // Recorded as the baseline, since Family must keep its value whatever the button does to
        // the others.
        const int familySelection = family->manual_selection();
        HVDEntryViewQt own(nullptr);
        ASSERT_EQ(own.set_entries(data.db(), ids_of({ann}), 0, true), HVErrC_ok);
        auto* page = dynamic_cast<HVDPersonViewQt*>(own.current_page());
        ASSERT_NE(page, nullptr);
        HVTreeWidgetQt* list = page->ui().prayerList;
        QTest::mouseClick(qobject_cast<QPushButton*>(list->multiselect_button()), Qt::LeftButton);
        ASSERT_NE(list->mode(), 0);
        // Drops any ticks that entering the mode may have set, so only the two added below count.
        list->m_tickedIds.clear();
        // Selecting swaps Add and Edit for Review and Pray.
        EXPECT_TRUE(shown(page->review_button(), page));
        EXPECT_TRUE(shown(page->pray_button(), page));
        EXPECT_FALSE(shown(page->add_button(), page));
        EXPECT_FALSE(shown(page->edit_button(), page));
        EXPECT_TRUE(shown(page->delete_button(), page));
        list->m_tickedIds.add_unique(HVId(work->id(), -1, -1));
        list->m_tickedIds.add_unique(HVId(health->id(), -1, -1));
        QTest::mouseClick(review ? page->review_button() : page->pray_button(), Qt::LeftButton);
        // manual_selection goes from the 0 set above to 1 for either button, whereas needs_review
        // must equal the loop's flag.
        for (HVDPrayer* ticked : {work, health}) {
            EXPECT_EQ(ticked->manual_selection(), 1) << review;
            EXPECT_EQ(ticked->needs_review(), review) << review;
        }
        EXPECT_EQ(family->manual_selection(), familySelection) << review;
        EXPECT_FALSE(family->needs_review()) << review;
        // Marking ends the selection mode by itself, which also brings Add back in place of Pray.
        EXPECT_EQ(list->mode(), 0) << review;
        EXPECT_TRUE(shown(page->add_button(), page)) << review;
        EXPECT_FALSE(shown(page->pray_button(), page)) << review;
    }
}

// With the clock on 10 March, Interview falls on the 11th, Scan on the 15th and Done on the 19th.
// The rows are Scan, then Interview: the latest comes first, a completed event is left out and so
// is one from another person's prayer.
TEST_F(PersonView, TheEventsOfThePersonsPrayersThatAreOpenLatestFirst) {
    HVDPerson* ann = data.add_person("Ann Lee");
    HVDPerson* bob = data.add_person("Bob Ray");
    HVDPrayer* work = prayer_for(ann, "Work");
    HVDPrayer* health = prayer_for(ann, "Health");
    HVDPrayer* bobs = prayer_for(bob, "Bob's");
    HVDEvent* interview = event_of(work, "Interview", vzqt::at(14, 0) + kDay);
    HVDEvent* scan = event_of(health, "Scan", vzqt::at(9, 0) + kDay * 5);
    HVDEvent* done = event_of(health, "Done", vzqt::at(9, 0) + kDay * 9);
    ASSERT_NE(done, nullptr);
    // Done has the latest start, so it would be the first row if completed events were listed.
    done->complete(HVDate::now());
    ASSERT_NE(event_of(bobs, "Not Ann's", vzqt::at(9, 0) + kDay * 2), nullptr);
    HVDPersonViewQt* page = page_of(ann);
    ASSERT_NE(page, nullptr);
    HVTreeWidgetQt* events = page->ui().eventList;
    EXPECT_TRUE(shown(events, page));
    EXPECT_FALSE(events->isHeaderHidden());
    EXPECT_EQ(row_ids(events), (std::vector<int>{scan->id(), interview->id()}));
    ASSERT_EQ(events->topLevelItemCount(), 2);
    EXPECT_EQ(events->topLevelItem(0)->text(0).toStdString(), scan->time().m_start.format("%C"));
    EXPECT_EQ(events->topLevelItem(0)->text(1).toStdString(), "Scan");
    EXPECT_EQ(events->topLevelItem(1)->text(1).toStdString(), "Interview");
    // Ann's prayers are listed; Bob's is not.
    std::vector<int> prayers = row_ids(page->ui().prayerList);
    // The order of the prayers is not under test here, so the ids are sorted; the first prayer
    // made has the lower id.
    std::sort(prayers.begin(), prayers.end());
    EXPECT_EQ(prayers, (std::vector<int>{work->id(), health->id()}));

    HVDPersonViewQt* bobsPage = page_of(bob);
    ASSERT_NE(bobsPage, nullptr);
    // Takes Bob's only prayer from him while its event still exists. After the refresh he has no
    // events through any prayer, and the list is hidden.
    bobs->set_person_id(-1);
    bobsPage->do_refresh();
    EXPECT_FALSE(shown(bobsPage->ui().eventList, bobsPage));
}

// A picked prayer opens in a view over all of the person's prayers, so the user can step through
// them; a picked event opens alone.
TEST_F(PersonView, PickingAPrayerOrAnEventOpensItsView) {
    HVDPerson* ann = data.add_person("Ann Lee");
    HVDPrayer* work = prayer_for(ann, "Work");
    prayer_for(ann, "Health");
    HVDEvent* interview = event_of(work, "Interview", vzqt::at(14, 0) + kDay);
    HVDPersonViewQt* page = page_of(ann);
    ASSERT_NE(page, nullptr);
    HVTreeWidgetQt* prayers = page->ui().prayerList;
    // The order is read from the list itself, so the test holds however the prayers are sorted.
    const HVIdList rows = prayers->top_level_ids();
    ASSERT_EQ(rows.size(), 2);
    // Copies what the view showed, because the dialog is closed before the checks run. An index of
    // -1 would mean that no view opened.
    struct Seen {
        HVIdList list;
        int index = -1;
    } seen;
    auto look = [&seen](QWidget* modal) {
        auto* dialog = qobject_cast<HVDEntryViewDlgQt*>(modal);
        ASSERT_NE(dialog, nullptr);
        seen.list = dialog->entry_view()->list();
        seen.index = dialog->entry_view()->current_index();
        dialog->close_dialog(HVErrC_ok, true);
    };
    // Sets the selection and then calls the slot by hand, in place of a click; the slot reads the
    // row from m_selectedIds, so the order matters.
    prayers->m_selectedIds.clear();
    prayers->m_selectedIds.add_unique(rows.at(1));
    answering({look}, [&] { page->on_prayerList_idSelected(); });
    EXPECT_EQ(seen.list.ids(), rows.ids());
    EXPECT_EQ(seen.index, 1);

    page->ui().eventList->m_selectedIds.add_unique(HVId(interview->id(), -1, -1));
    answering({look}, [&] { page->on_eventList_idSelected(); });
    EXPECT_EQ(seen.list.ids(), std::vector<int>{interview->id()});
}

// The reminder at 00:00 is overdue at 09:30 and shows red. Recording the contact moves it to the
// rule's next time after now, which lies ahead, so the red goes without a separate refresh.
TEST_F(PersonView, ContactedAndTheNextContactTime) {
    HVDPerson* ann = data.add_person("Ann Lee");
    ann->set_contact(true);
    repeat_daily(ann->encouragement());
    ann->set_reminder(vzqt::at(0, 0));
    HVDPersonViewQt* page = page_of(ann);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ui().reminderField->styleSheet().toStdString(), "background: rgba(255,0,0,120)");
    QTest::mouseClick(page->ui().contactedButton, Qt::LeftButton);
    EXPECT_TRUE(ann->contacted_today());
    EXPECT_EQ(ann->reminder(), ann->encouragement().next_after(HVDate::now(), nullptr));
    EXPECT_EQ(page->ui().reminderField->styleSheet().toStdString(), "background: rgba(255,255,255,0)");

    // The picker opens on the page; its blank date changes nothing, a day sets its start.
    std::vector<QString> titles = answering({hvguitest::close_it()}, [&] { page->set_contact_time(); });
    EXPECT_EQ(titles.size(), 1u);
    const HVDate before = ann->reminder();
    page->reminder_set(HVDate());
    EXPECT_EQ(ann->reminder(), before);
    // The time of day is dropped: 13 March 15:45 is stored as 13 March 00:00, so the person is due
    // from the start of that day.
    page->reminder_set(vzqt::at(15, 45) + kDay * 3);
    EXPECT_EQ(ann->reminder(), vzqt::at(0, 0) + kDay * 3);
    EXPECT_EQ(page->ui().reminderField->text().toStdString(), ann->reminder().format(" %F"));
}

// The new prayer already exists in the database while its editor is open, so its person can be
// read there before the editor is closed.
TEST_F(PersonView, AddOpensANewPrayerForThePerson) {
    HVDPerson* ann = data.add_person("Ann Lee");
    HVDPrayerType* type = data.add_prayer_type();
    ASSERT_NE(type, nullptr);
    // With a default type in place the editor is the only window that Add opens, as the count of
    // titles checks.
    data.db()->prayer_mgr()->set_default_type(type->id());
    HVDPersonViewQt* page = page_of(ann);
    ASSERT_NE(page, nullptr);
    // Starts at -2 because -1 already stands for a prayer without a person; a -2 at the end means
    // that no prayer was found.
    int personOfNew = -2;
    const std::vector<QString> titles = answering(
        {[&](QWidget* editor) {
            // The test makes no other prayer, so whatever this loop finds is the one that Add
            // created.
            for (int i = 0; i < data.db()->prayer_mgr()->prayer_count(); ++i)
                if (HVDPrayer* made = data.db()->prayer_mgr()->prayer_at(i)) personOfNew = made->person_id();
            editor->close();
        }},
        [&] { QTest::mouseClick(page->add_button(), Qt::LeftButton); });
    EXPECT_EQ(titles.size(), 1u);
    EXPECT_EQ(personOfNew, ann->id());
    EXPECT_FALSE(data.any_locked());
}

// The page is built without an entry, and each action is called directly. None may open a window
// or a link, and none may reach for the absent person.
TEST_F(PersonView, BeforeAPersonIsShownTheActionsDoNothing) {
    HVDPersonViewQt page(nullptr);
    hvguitest::RecordingUrlOpener opener;
    const std::vector<QString> titles = answering({}, [&] {
        page.delete_pressed();
        page.addButton_pressed();
        page.mark_review();
        page.complete_contact();
        page.set_contact_time();
        page.url_pressed();
        page.reminder_set(vzqt::at(0, 0));
        // These two are handed an answer that agrees to the deletion, so even a confirmation that
        // arrives without a person must do nothing.
        page.confirm_delete("Delete#Shortcut:d");
        page.confirm_delete_prayer("Yes#Default#Shortcut:y", HVIdList());
    });
    EXPECT_TRUE(titles.empty());
    EXPECT_TRUE(opener.opened.empty());
    // Drawing with nothing to show counts as a success and not as an error.
    EXPECT_EQ(page.update_display(), HVErrC_ok);
}

}  // namespace
