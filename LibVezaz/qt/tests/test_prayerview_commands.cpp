// The prayer view's commands: urgency, the tick, the count, focus, contact, person and
// history, and the contact link.
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/prayer/hvdprayeremailqt.h"
#include "LibVezaz/qt/prayer/hvdprayerviewqt.h"
#include "LibVezaz/qt/tests/pviewtestsupport.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hvguitest::UrlRecorder;



using hvguitest::ModalAnswerer;
using pviewtest::bar_button;

// QIcon has no comparison of its own, so both icons are drawn at the same size and their pixels
// compared.
bool same_icon(const QIcon& icon, const char* path) {
    return icon.pixmap(16, 16).toImage() == QIcon(path).pixmap(16, 16).toImage();
}

// Fixture for tests that drive one page through its buttons and keys. open_one() makes a prayer
// and shows it, focus_into() prepares for key presses, and editor() with wait_for_editor() follow
// the entry editors that the commands open on top. Most tests act through the page and then read
// the result from the prayer itself.
class PrayerViewCommands : public pviewtest::PrayerViewTest {
protected:
    // The prayer is stored in the member, so a test can change it and read it back after the page
    // is open.
    HVDPrayerViewQt* open_one(const std::string& summary = "A") {
        prayer = add_prayer(summary);
        return open({prayer});
    }
    // The focus inside the page, as after a click into it.
    void focus_into(HVDPrayerViewQt* page) {
        // Qt reports a focus widget only for the active window, so the window is activated first.
        // That can take a few events, which is why the helper waits until the focus is inside the
        // page.
        QApplication::setActiveWindow(&window);
        page->pray_checkbox()->setFocus();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return page->isAncestorOf(QApplication::focusWidget()); }, hvtest::kEventWaitMs));
    }
    // Only the topmost window counts: this is null when no editor is open and also when another
    // window lies above it.
    HVDEntryEditQt* editor() const { return qobject_cast<HVDEntryEditQt*>(top()); }
    // Waits in both directions, true for an editor to come up and false for it to be gone. The
    // result is false when the time runs out.
    bool wait_for_editor(bool open) {
        return QTest::qWaitFor([&] { return (editor() != nullptr) == open; }, hvtest::kEventWaitMs);
    }

    HVDPrayer* prayer = nullptr;
};

// ---------------------------------------------------------------- schedule

TEST_F(PrayerViewCommands, MinusOneDropsTheUrgencyOnlyWhileItIsAboveOne) {
    HVDPrayerViewQt* page = open_one();
    ASSERT_NE(page, nullptr);
    // The step is taken only above 1, so 1.5 falls to 0.5 while 1.0 and 0.4 stay. A value above 1
    // less 1 is still positive, so the button cannot bring the urgency to 0 or below.
    const struct {
        double before;
        double after;
    } cases[] = {{1.5, 0.5}, {1.0, 1.0}, {0.4, 0.4}, {5.0, 4.0}};
    for (const auto& c : cases) {
        prayer->edit_schedule().set_urgency(c.before);
        QTest::mouseClick(page->subtract_button(), Qt::LeftButton);
        EXPECT_DOUBLE_EQ(prayer->schedule().urgency(), c.after) << c.before;
        // Redrawn either way.
        EXPECT_EQ(page->schedule_field()->text().toStdString(), prayer->schedule().urgency_text()) << c.before;
    }
}

TEST_F(PrayerViewCommands, PlusOneRaisesTheUrgencyWithoutBound) {
    HVDPrayerViewQt* page = open_one();
    ASSERT_NE(page, nullptr);
    // Starting at 99 shows that the step up is not held at two digits.
    prayer->edit_schedule().set_urgency(99.0);
    QTest::mouseClick(page->add_button(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(prayer->schedule().urgency(), 100.0);
}

TEST_F(PrayerViewCommands, ARepeatingScheduleStepsItsIntervalInstead) {
    HVDPrayerViewQt* page = open_one();
    ASSERT_NE(page, nullptr);
    // This is a reference into the prayer's own schedule, so the changes below act on the prayer
    // and need no storing back.
    HVDateRepeat& repeat = prayer->edit_schedule().repeat();
    repeat.set_type(HVDateRepeat::Days);
    repeat.set_interval(3);
    prayer->edit_schedule().set_urgency(5.0);
    // The schedule was changed behind the page's back, so a redraw is needed before the label can
    // be read.
    ASSERT_EQ(page->update_display(), HVErrC_ok);
    EXPECT_EQ(page->schedule_label()->text(), "Schedule");
    QTest::mouseClick(page->add_button(), Qt::LeftButton);
    EXPECT_EQ(prayer->schedule().repeat().interval(), 4);
    // The interval took the step, from 3 to 4, and the urgency kept its 5. The two presses of
    // minus that follow bring the interval down to 2.
    EXPECT_DOUBLE_EQ(prayer->schedule().urgency(), 5.0);
    QTest::mouseClick(page->subtract_button(), Qt::LeftButton);
    QTest::mouseClick(page->subtract_button(), Qt::LeftButton);
    EXPECT_EQ(prayer->schedule().repeat().interval(), 2);
}

TEST_F(PrayerViewCommands, MinusAndPlusKeysActWhileTheFocusIsInThePage) {
    HVDPrayerViewQt* page = open_one();
    ASSERT_NE(page, nullptr);
    prayer->edit_schedule().set_urgency(5.0);
    focus_into(page);
    // The key goes to the focused widget inside the page and not to the page itself, so this shows
    // that the page gets keys pressed in its children. The urgency runs from 5 to 4 and then, with
    // two steps up, to 6.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(prayer->schedule().urgency(), 4.0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(prayer->schedule().urgency(), 6.0);
}

// ---------------------------------------------------------------- selection and count

TEST_F(PrayerViewCommands, TheTickSelectsThePrayerForTodayOrNotToday) {
    HVDPrayerViewQt* page = open_one();
    ASSERT_NE(page, nullptr);
    // A point near the left edge lies on the box itself, however long the text beside it is.
    const QPoint box(8, page->pray_checkbox()->height() / 2);
    QTest::mouseClick(page->pray_checkbox(), Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_EQ(prayer->manual_selection(), 1);
    EXPECT_EQ(page->pray_checkbox()->text(), "Will pray ");
    EXPECT_FALSE(page->count_field()->isHidden());
    QTest::mouseClick(page->pray_checkbox(), Qt::LeftButton, Qt::NoModifier, box);
    // The second click gives 2, an explicit "not today", and not 0, which would mean no manual
    // choice. The count field goes with it, since there is nothing left to count.
    EXPECT_EQ(prayer->manual_selection(), 2);
    EXPECT_EQ(page->pray_checkbox()->text(), "Will NOT pray today ");
    EXPECT_TRUE(page->count_field()->isHidden());
}

TEST_F(PrayerViewCommands, TheCountFieldSetsTheRemainingCountAndItsUnit) {
    HVDPrayerViewQt* page = open_one();
    ASSERT_NE(page, nullptr);
    // The count field is hidden while the prayer is not selected, so the prayer is selected for
    // today before anything is typed.
    prayers()->set_prayer_selection(1, prayer);
    ASSERT_EQ(page->update_display(), HVErrC_ok);
    const struct {
        // An empty field counts as 1, while a typed 0 is kept as 0. The unit turns plural above 1,
        // so 0 still reads "time" and 3 reads "times".
        const char* typed;
        int count;
        const char* label;
    } cases[] = {{"", 1, " time today."}, {"0", 0, " time today."}, {"3", 3, " times today."}};
    for (const auto& c : cases) {
        // Clearing comes first so that the cases do not run together, such as 0 and 3 into 03. For
        // the empty case it is the only edit made.
        page->count_field()->clear();
        QTest::keyClicks(page->count_field(), c.typed);
        EXPECT_EQ(prayer->remaining_count(), c.count) << c.typed;
        EXPECT_EQ(page->count_label()->text(), c.label) << c.typed;
    }
}

// ---------------------------------------------------------------- focus and contact

TEST_F(PrayerViewCommands, APressPutsThePrayerInFocusAndShowsTheClockUntilTheTimerEnds) {
    HVDPrayerViewQt* page = open_one();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->focus_button(), Qt::LeftButton);
    EXPECT_TRUE(prayer->in_focus());
    // A single press takes the default end of the focus from the prayers object; no date is asked
    // for.
    EXPECT_EQ(prayer->focus_end(), prayers()->focus_end_date());
    EXPECT_TRUE(page->focus_button()->isChecked());
    // The clock shows as long as a second press would open the date picker. When the timer ends
    // the bookmark returns, and a press then means the end of the focus.
    EXPECT_TRUE(same_icon(page->focus_button()->icon(), ":/LibGui/images/32/Clock.png"));
    QSignalSpy ended(const_cast<QTimer*>(&page->focus_timer_object()), &QTimer::timeout);
    // Waits for the page's own timer and not for a fixed time, so the test follows when the
    // timer's length changes.
    ASSERT_TRUE(ended.wait(hvtest::kEventWaitMs));
    EXPECT_TRUE(same_icon(page->focus_button()->icon(), ":/LibGui/images/32/Bookmark.png"));
    // A later press ends the focus.
    QTest::mouseClick(page->focus_button(), Qt::LeftButton);
    EXPECT_FALSE(prayer->in_focus());
    EXPECT_FALSE(page->focus_button()->isChecked());
}

TEST_F(PrayerViewCommands, ASecondPressWithinTheTimerOpensTheDatePicker) {
    HVDPrayerViewQt* page = open_one();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->focus_button(), Qt::LeftButton);
    // The timer still has to run here; after its end the next press would switch the focus off
    // instead of asking for a date.
    ASSERT_TRUE(page->focus_timer_object().isActive());
    ModalAnswerer answerer;
    answerer.then(hvguitest::close_it());
    // run() has to report one dialog. Closing it without a choice leaves the focus from the first
    // press in place.
    EXPECT_EQ(answerer.run([&] { QTest::mouseClick(page->focus_button(), Qt::LeftButton); }), 1);
    EXPECT_TRUE(prayer->in_focus());
    EXPECT_TRUE(page->focus_button()->isChecked());
    // The picked date becomes the focus end; an unset one changes nothing.
    const HVDate picked = HVDate::from_fields(2026, 2, 20, 18, 0, 0, 0, 0);
    page->focus_set(picked);
    EXPECT_EQ(prayer->focus_end(), picked);
    page->focus_set(HVDate());
    EXPECT_EQ(prayer->focus_end(), picked);
}

TEST_F(PrayerViewCommands, TheContactButtonSetsThePrayersContactFlag) {
    HVDPrayerViewQt* page = open_one();
    ASSERT_NE(page, nullptr);
    // The button works as a switch: the first press sets the flag and the second one clears it.
    QTest::mouseClick(page->contact_button(), Qt::LeftButton);
    EXPECT_TRUE(prayer->has_contact_flag());
    QTest::mouseClick(page->contact_button(), Qt::LeftButton);
    EXPECT_FALSE(prayer->has_contact_flag());
}

// ---------------------------------------------------------------- links

TEST_F(PrayerViewCommands, ThePersonButtonAsksForThePerson) {
    // The spy stores signal arguments as QVariants, so the id's type has to be registered before
    // the spy can record it.
    qRegisterMetaType<HVId>("HVId");
    prayer = add_prayer("A");
    HVDPerson* person = data.add_person("Anna Lee");
    prayer->set_person_id(person->id());
    HVDPrayerViewQt* page = open({prayer});
    ASSERT_NE(page, nullptr);
    QSignalSpy links(page, &HVDEntryViewBaseQt::go_id);
    QTest::mouseClick(page->go_person_button(), Qt::LeftButton);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.at(0).at(0).value<HVId>().m_id, person->id());
    EXPECT_FALSE(links.at(0).at(1).toBool());
}

TEST_F(PrayerViewCommands, AHistoryRowAsksForItsEntry) {
    qRegisterMetaType<HVId>("HVId");
    prayer = add_prayer("A");
    HVDBObject* made = nullptr;
    // The manager returns the new entry through a general object pointer, so it is cast to an
    // event and checked before its time is set.
    ASSERT_EQ(data.db()->event_mgr()->new_event(prayer, &made), HVErrC_ok);
    auto* event = dynamic_cast<HVDEvent*>(made);
    ASSERT_NE(event, nullptr);
    event->set_time(vzqt::slot(vzqt::at(11, 0), vzqt::at(12, 0)));
    HVDPrayerViewQt* page = open({prayer});
    ASSERT_NE(page, nullptr);
    QSignalSpy links(page, &HVDEntryViewBaseQt::go_id);
    HVTreeWidgetQt* history = page->history_list();
    // The click below needs row 0, and with a single row the id that comes back can only be the
    // event's.
    ASSERT_EQ(history->topLevelItemCount(), 1);
    const QRect row = history->visualItemRect(history->topLevelItem(0));
    // Item views take their mouse events on the viewport, and visualItemRect() gives its position
    // in the same coordinates.
    QTest::mouseClick(history->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.at(0).at(0).value<HVId>().m_id, event->id());
}

// Adds two recorders to the fixture. As members they are in place before a page is opened and stay
// until the test ends, so links and error dialogs are collected for the checks.
class ContactLink : public PrayerViewCommands {
protected:
    // The blank and the ampersand in the summary are there to show the encoding. The link is set
    // before the page opens, so the first drawing already decides whether the button shows.
    HVDPrayerViewQt* open_for(const std::string& link) {
        prayer = add_prayer("Healing & rest");
        HVDPerson* person = data.add_person("Anna Lee");
        person->set_contact_url(link);
        prayer->set_person_id(person->id());
        return open({prayer});
    }
    UrlRecorder urls;
    hvguitest::RecordedDialogs errors;
};

TEST_F(ContactLink, TheLinkOpensWithThePersonAndThePrayerFilledInEncoded) {
    HVDPrayerViewQt* page = open_for("https://example.org/pray?for=$<FullName>&what=$<Details>");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->url_button()->isHidden());
    QTest::mouseClick(page->url_button(), Qt::LeftButton);
    // Only the filled-in values are encoded. The ampersand in the link itself still separates its
    // two parts, while the one in the summary becomes %26 and blanks become %20, so a summary
    // cannot add parts to the link.
    EXPECT_EQ(urls.urls, std::vector<std::string>{"https://example.org/pray?for=Anna%20Lee&what=Healing%20%26%20rest"});
    EXPECT_TRUE(errors.shown().empty());
}

TEST_F(ContactLink, AContactLinkMayTextThePerson) {
    // The sms scheme is accepted as well as https, and FirstName yields just the first part of the
    // person's name.
    HVDPrayerViewQt* page = open_for("sms:$<FirstName>");
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->url_button(), Qt::LeftButton);
    EXPECT_EQ(urls.urls, std::vector<std::string>{"sms:Anna"});
    EXPECT_TRUE(errors.shown().empty());
}

TEST_F(ContactLink, AnEmptyLinkHidesTheButtonAndOpensNothing) {
    HVDPrayerViewQt* page = open_for("");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->url_button()->isHidden());
    // The button is hidden, so the handler is called directly: it has to cope with an empty link
    // itself and not rely on the button being out of reach.
    page->url_pressed();
    EXPECT_TRUE(urls.urls.empty());
    EXPECT_TRUE(errors.shown().empty());
}

TEST_F(ContactLink, WithoutAPersonNothingHappens) {
    // open_one() gives the prayer no person, so there is no link to read. Again the handler is
    // called directly, and it has to return without an error.
    HVDPrayerViewQt* page = open_one();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->url_button()->isHidden());
    page->url_pressed();
    EXPECT_TRUE(urls.urls.empty());
    EXPECT_TRUE(errors.shown().empty());
}

TEST_F(ContactLink, ALinkOfARefusedSchemeShowsWhyAndOpensNothing) {
    HVDPrayerViewQt* page = open_for("file:///home/$<FirstName>");
    ASSERT_NE(page, nullptr);
    // The redraw keeps quiet; the button stays for the user to learn why.
    EXPECT_TRUE(errors.shown().empty());
    // The redraw has to decide about the button without leaving an error behind, or a later
    // command could show it as its own.
    EXPECT_EQ(HVError::instance()->current_detail(), nullptr);
    EXPECT_FALSE(page->url_button()->isHidden());
    QTest::mouseClick(page->url_button(), Qt::LeftButton);
    EXPECT_TRUE(urls.urls.empty());
    ASSERT_EQ(errors.shown().size(), 1u);
    // Just one part of the message is compared, so the rest of its wording may change.
    EXPECT_NE(errors.shown()[0].message(0).find("cannot be opened"), std::string::npos);
}

// ---------------------------------------------------------------- e-mail and editors

TEST_F(PrayerViewCommands, TheEmailButtonOpensTheDialogOnThePrayersPeople) {
    prayer = add_prayer("A");
    HVDPerson* anna = data.add_person("Anna Lee");
    anna->set_email("anna@x.org");
    HVDPerson* ben = data.add_person("Ben Cole");
    ben->set_email("ben@y.org");
    prayer->set_email_list({anna->id()});
    HVDPrayerViewQt* page = open({prayer});
    ASSERT_NE(page, nullptr);
    // The recorder has to exist before the dialog is confirmed, because that is what opens the
    // mail link.
    UrlRecorder urls;
    QTest::mouseClick(page->email_button(), Qt::LeftButton);
    auto* dialog = qobject_cast<HVDPrayerEmailQt*>(top());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(page->email_ids(), std::vector<int>{anna->id()});
    // Cancel leaves the prayer's people as they were.
    dialog->cancel_pressed();
    // The dialog may close a little after the call, and it has to be off the top before the button
    // is pressed again.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<HVDPrayerEmailQt*>(top()) == nullptr; }, hvtest::kEventWaitMs));
    EXPECT_EQ(prayer->email_list(), std::vector<int>{anna->id()});
    QTest::mouseClick(page->email_button(), Qt::LeftButton);
    // The first dialog is closed, so its pointer must not be used any more; the new one is
    // fetched.
    dialog = qobject_cast<HVDPrayerEmailQt*>(top());
    ASSERT_NE(dialog, nullptr);
    dialog->email_list()->set_selected_ids({anna->id(), ben->id()});
    dialog->ok_pressed();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<HVDPrayerEmailQt*>(top()) == nullptr; }, hvtest::kEventWaitMs));
    // Ok stores the chosen people in the prayer, so they are there the next time the dialog opens.
    EXPECT_EQ(prayer->email_list(), (std::vector<int>{anna->id(), ben->id()}));
    ASSERT_EQ(urls.urls.size(), 1u);
    // rfind() with position 0 can match at the start only, so this tests how the link begins: the
    // addresses joined by a comma, then the encoded subject. The body is left open.
    EXPECT_EQ(urls.urls[0].rfind("mailto:anna@x.org,ben@y.org?Subject=Prayer%20Point&body=", 0), 0u)
        << urls.urls[0];
}

TEST_F(PrayerViewCommands, ThePeopleChosenGoToThePrayerTheDialogWasOpenedFor) {
    HVDPrayer* a = add_prayer("A");
    HVDPrayer* b = add_prayer("B");
    HVDPrayer* c = add_prayer("C");
    HVDPerson* anna = data.add_person("Anna Lee");
    anna->set_email("anna@x.org");
    HVDPrayerViewQt* first = open({a, b, c});
    ASSERT_NE(first, nullptr);
    UrlRecorder urls;
    first->email_pressed();
    // The dialog belongs to the first prayer from here on, whatever the page shows later.
    auto* dialog = qobject_cast<HVDPrayerEmailQt*>(top());
    ASSERT_NE(dialog, nullptr);
    // The page shows another prayer by the time the dialog closes.
    view()->next_pressed();
    view()->next_pressed();
    // Two steps lead from the first prayer over the second to the third, and it is the same page
    // object that now shows it. An answer sent to the page's current prayer would therefore land
    // on the wrong one.
    ASSERT_EQ(first->prayer(), c);
    dialog->email_list()->set_selected_ids({anna->id()});
    dialog->ok_pressed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->email_list() == std::vector<int>{anna->id()}; }, hvtest::kEventWaitMs));
    // The prayer on show when the dialog closed must not receive the people chosen.
    EXPECT_TRUE(c->email_list().empty());
}

TEST_F(PrayerViewCommands, AnUpdateOpensItsEditorSelectsThePrayerAndMakesTheEmailDue) {
    prayer = add_prayer("Healing");
    HVDPerson* anna = data.add_person("Anna Lee");
    prayer->set_email_list({anna->id()});
    HVDPrayerViewQt* page = open({prayer});
    ASSERT_NE(page, nullptr);
    // A flat button means that no e-mail is due.
    EXPECT_TRUE(page->email_button()->isFlat());
    QTest::mouseClick(page->journal_button(), Qt::LeftButton);
    // The selection for today and the due e-mail are both set by the press itself, before the
    // editor has been answered.
    EXPECT_EQ(prayer->manual_selection(), 1);
    EXPECT_TRUE(page->email_due());
    ASSERT_TRUE(wait_for_editor(true));
    EXPECT_EQ(editor()->text(), "Enter an update for \"Healing\".");
    EXPECT_EQ(editor()->entry()->kind(), 'J');
    // Cancelling the editor does not take the due e-mail back, as the checks after the wait show.
    editor()->cancel_pressed();
    ASSERT_TRUE(wait_for_editor(false));
    // The editor's callback redraws: the e-mail button turns red.
    EXPECT_FALSE(page->email_button()->isFlat());
    EXPECT_TRUE(page->email_button()->styleSheet().contains("red"));
    QTest::mouseClick(page->email_button(), Qt::LeftButton);
    // Pressing the e-mail button is enough to settle it; the flag falls before the dialog has been
    // answered.
    EXPECT_FALSE(page->email_due());
    EXPECT_TRUE(page->email_button()->isFlat());
}

TEST_F(PrayerViewCommands, AnEventAndAnEditOpenTheirEditors) {
    HVDPrayerViewQt* page = open_one();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->event_button(), Qt::LeftButton);
    ASSERT_TRUE(wait_for_editor(true));
    // An event entry has the kind 'A', where an update has 'J'.
    EXPECT_EQ(editor()->entry()->kind(), 'A');
    EXPECT_EQ(prayer->manual_selection(), 1);
    editor()->cancel_pressed();
    ASSERT_TRUE(wait_for_editor(false));
    QPushButton* edit = pviewtest::button_with_tip(page->button_box(), "Edit this prayer.");
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(wait_for_editor(true));
    // Editing opens the prayer itself, while the update and event buttons open the editor on a new
    // entry.
    EXPECT_EQ(editor()->entry(), prayer);
    EXPECT_TRUE(page->email_due());
    editor()->cancel_pressed();
    ASSERT_TRUE(wait_for_editor(false));
}

// ---------------------------------------------------------------- shortcuts

class ShortcutChain : public PrayerViewCommands {
protected:
    // Two prayers are ready before a page is opened: the first is the one shown, the second is
    // there to be moved to or to join the list.
    void SetUp() override {
        a = add_prayer("A");
        b = add_prayer("B");
    }
    HVDPrayer* a = nullptr;
    HVDPrayer* b = nullptr;
};

TEST_F(ShortcutChain, AShortcutThatStaysRedrawsAndQueuesNewReviews) {
    HVDPrayerShortcut* shortcut = add_shortcut("Today");
    // This makes the shortcut select its prayer for today, as the tick does.
    shortcut->set_manual_prayer(1);
    HVDPrayerViewQt* page = open({a});
    ASSERT_NE(page, nullptr);
    // The review is requested after the page was opened with the first prayer alone, so the second
    // can reach the list only through the shortcut's redraw.
    b->request_review();
    QTest::mouseClick(bar_button(page->shortcut_box(), "Today"), Qt::LeftButton);
    // The shortcut may run after the click has returned, so the test waits until the page reports
    // it as the last one used.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->last_shortcut() == shortcut; }, hvtest::kEventWaitMs));
    EXPECT_EQ(a->manual_selection(), 1);
    EXPECT_EQ(page->pray_checkbox()->text(), "Will pray ");
    EXPECT_EQ(page->prayer(), a);
    ASSERT_EQ(view()->list().size(), 2);
    // The new review is put behind the prayer on show, which keeps its place and stays on the
    // page.
    EXPECT_EQ(view()->list().at(1).m_id, b->id());
    // Selecting a prayer changes nothing worth telling others, unlike an update or an edit, so no
    // e-mail becomes due.
    EXPECT_FALSE(page->email_due());
}

TEST_F(ShortcutChain, AShortcutThatMovesOnShowsTheNextPrayerByItsKey) {
    HVDPrayerShortcut* shortcut = add_shortcut("Next");
    shortcut->set_go_next(true);
    HVDPrayerViewQt* page = open({a, b});
    ASSERT_NE(page, nullptr);
    focus_into(page);
    // The shortcut is reached by two keys in turn, Shift+M and then N. The focus widget is asked
    // for again before the second key, in case the first one moved the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N);
    // The view's page is fetched anew on each try, since the page opened above need not be the one
    // that shows the next prayer.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return this->page() != nullptr && this->page()->prayer() == b; }, hvtest::kEventWaitMs));
}

TEST_F(ShortcutChain, DetailsThenUpdateThenTheNextPrayer) {
    HVDPrayerShortcut* shortcut = add_shortcut("Answered");
    // Three steps are switched on and have to run in this order: edit the prayer, add an update,
    // move on. A step waits for the editor of the one before to close.
    shortcut->set_edit_details(true);
    shortcut->set_add_update(true);
    shortcut->set_go_next(true);
    HVDPrayerViewQt* page = open({a, b});
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(bar_button(page->shortcut_box(), "Answered"), Qt::LeftButton);
    ASSERT_TRUE(wait_for_editor(true));
    EXPECT_TRUE(page->email_due());
    EXPECT_EQ(editor()->entry(), a);
    editor()->ok_pressed();
    // An open editor is not enough as a sign, because the first one may still be up. The wait ends
    // when the editor on top holds an entry other than the prayer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr && editor()->entry() != a; }, hvtest::kEventWaitMs));
    EXPECT_EQ(editor()->entry()->kind(), 'J');
    EXPECT_EQ(editor()->text(), "Enter an update for \"A\".");
    // The view must not move on while the update is still being written.
    EXPECT_EQ(this->page()->prayer(), a);
    // Cancelling the update does not break the chain; the next prayer still comes.
    editor()->cancel_pressed();
    ASSERT_TRUE(wait_for_editor(false));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return this->page() != nullptr && this->page()->prayer() == b; }, hvtest::kEventWaitMs));
}

TEST_F(ShortcutChain, AShortcutFromTheMoreMenuRunsOnceTheMenuHasReturned) {
    // With five shortcuts not all fit on the bar, and the last ones move into the More menu, where
    // the fifth is the action at index 1.
    for (const char* name : {"One", "Two", "Three", "Four"}) add_shortcut(name);
    HVDPrayerShortcut* fifth = add_shortcut("Five");
    fifth->set_manual_prayer(2);
    HVDPrayerViewQt* page = open({a});
    ASSERT_NE(page, nullptr);
    QPushButton* more = bar_button(page->shortcut_box(), "More");
    ASSERT_NE(more, nullptr);
    ASSERT_NE(more->menu(), nullptr);
    more->menu()->actions().at(1)->trigger();
    // Nothing may have changed when trigger() returns: the shortcut is put off until the menu is
    // done, and it runs once the event loop turns in the wait below.
    EXPECT_EQ(a->manual_selection(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->manual_selection() == 2; }, hvtest::kEventWaitMs));
    EXPECT_EQ(page->last_shortcut(), fifth);
}

}  // namespace


namespace {

// A prayer never e-mailed before starts with its own person ticked.
TEST_F(PrayerViewCommands, TheEmailOfAPrayerStartsWithItsOwnPerson) {
    prayer = add_prayer("A");
    HVDPerson* anna = data.add_person("Anna Lee");
    anna->set_email("anna@x.org");
    // The second person could be e-mailed too, so the check below tells the prayer's own person
    // from everyone with an address.
    data.add_person("Ben Cole")->set_email("ben@y.org");
    prayer->set_person_id(anna->id());
    HVDPrayerViewQt* page = open({prayer});
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->email_button(), Qt::LeftButton);
    auto* dialog = qobject_cast<HVDPrayerEmailQt*>(top());
    ASSERT_NE(dialog, nullptr);
    // The prayer has no e-mail list of its own yet, so the tick comes from its person. In the
    // tests above, a stored list decides instead.
    EXPECT_EQ(dialog->email_list()->m_tickedIds.ids(), std::vector<int>{anna->id()});
    // Cancel and wait, so that the dialog is closed before the test's data goes away.
    dialog->cancel_pressed();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<HVDPrayerEmailQt*>(top()) == nullptr; }, hvtest::kEventWaitMs));
}

}  // namespace
