// The group view: what it shows of the group and its members, adding a
// member, the e-mail of the group's prayers, praying through the group and
// deleting it.
#include "LibCore/error/hverrorcodes.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdpersonlistqt.h"
#include "LibVezaz/qt/hvdgroupviewqt.h"
#include "LibVezaz/qt/prayer/hvdgroupprayerqt.h"
#include "LibVezaz/qt/prayer/hvdprayeremailqt.h"
#include "LibVezaz/qt/tests/grouptestsupport.h"
#include "LibVezaz/qt/tests/typeedittestsupport.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "tests/support/eventwaittestsupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidgetItem>

#include <sstream>
#include <string>
#include <vector>

using hvguitest::ModalAnswerer;
using hvtypeedittest::click;
using hvtypeedittest::tip_button;

namespace {

// Returns the text of a message box through its child named "messageField". A box without that
// label gives an empty string, so the comparison in the test fails instead of a null pointer being
// followed.
std::string message_of(QWidget* box) {
    auto* label = box->findChild<QLabel*>("messageField");
    return label == nullptr ? std::string() : label->text().toStdString();
}

// What a test compares of one member row: the name in column 0, the count in column 1 and whether
// column 1 carries an icon. Tests fill it by position, so the order of the fields matters, and a
// new field also has to go into the comparison and the output below.
struct Row {
    std::string name;
    std::string count;
    bool icon;
    bool operator==(const Row& other) const {
        return name == other.name && count == other.count && icon == other.icon;
    }
};
// GoogleTest uses this operator to print rows when a comparison fails. It finds it by the type's
// namespace, so it must stay in the same one as Row.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.name << "|" << row.count << "|" << row.icon;
}

// Turns the list into plain values in display order, so that one comparison covers sorting, counts
// and icons together. Child items are not visited.
std::vector<Row> rows_of(HVTreeWidgetQt* list) {
    std::vector<Row> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        rows.push_back({row->text(0).toStdString(), row->text(1).toStdString(), !row->icon(1).isNull()});
    }
    return rows;
}

// It adds nothing to its base and gives the tests below their suite name; data, manager, view()
// and the other helpers are inherited.
class GroupView : public grouptest::GroupWindowTest {};

}  // namespace

TEST_F(GroupView, TheGroupsFieldsAndThePageItIsShownIn) {
    HVDGroup* youth = data.add_group("Youth");
    // The default type is set before the page is opened, since it decides whether the type row is
    // shown. The next test leaves it out and expects the row to be hidden.
    youth->set_prayer_type(type->id());
    HVDGroupViewQt* page = view(youth);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), "groupPage1");
    EXPECT_EQ(page->group(), youth);
    EXPECT_EQ(page->name_field()->text(), "Youth");
    EXPECT_EQ(page->urgency_label()->text(), "Urgency");
    EXPECT_EQ(page->urgency_field()->text().toStdString(), youth->schedule().urgency_text());
    EXPECT_TRUE(page->prayer_type_field()->isVisibleTo(page));
    EXPECT_EQ(page->prayer_type_field()->text(), "Family");
    EXPECT_FALSE(page->person_list()->header()->isHidden());
    EXPECT_EQ(page->person_list()->headerItem()->text(0), "Group Members");
    EXPECT_EQ(page->person_list()->headerItem()->text(1), "Prayer");
    // Showing the page makes its group the current prayer group, the same state that decides to
    // which group a new prayer belongs.
    EXPECT_EQ(HVDPrayer::current_prayer_group(), youth->id());
    std::ostringstream out;
    page->dump(out, 0);
    EXPECT_NE(out.str().find("PrayerGroupDetailsQt"), std::string::npos);
    EXPECT_NE(out.str().find("HVDEntryViewBaseQt"), std::string::npos);
}

TEST_F(GroupView, AScheduleNotUsedIsNotSetAndLabelledByItsRepeatAndNoDefaultTypeHidesItsRow) {
    // Two independent rules are crossed here. The label follows the repeat: "Schedule" with one,
    // "Urgency" without. The text follows the use flag: "Not Set" when it is off. So {false, true}
    // is labelled "Schedule" but still reads "Not Set".
    struct Case {
        bool use;
        bool repeat;
        const char* label;
        bool notSet;
    };
    for (const Case& c : {Case{false, false, "Urgency", true}, Case{false, true, "Schedule", true},
                          Case{true, true, "Schedule", false}}) {
        SCOPED_TRACE(c.label);
        HVDGroup* group = data.add_group("Home");
        group->set_use_schedule(c.use);
        if (c.repeat) {
            // A repeat of every 3 days is enough to turn the label; it is set whether or not the
            // schedule is in use.
            group->edit_schedule().repeat().set_type(HVDateRepeat::Days);
            group->edit_schedule().repeat().set_interval(3);
        }
        HVDGroupViewQt* page = view(group);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->urgency_label()->text(), c.label);
        EXPECT_EQ(page->urgency_field()->text().toStdString(),
                  c.notSet ? std::string("Not Set") : group->schedule().urgency_text());
        EXPECT_FALSE(page->prayer_type_field()->isVisibleTo(page));
        EXPECT_FALSE(page->prayer_type_label()->isVisibleTo(page));
        // Closes this pass's page so that the next group is viewed with no earlier windows open.
        manager->close_all();
    }
}

// Members are added out of order and given prayers in two groups, so that sorting, counting and
// the icon can be told apart in one list.
TEST_F(GroupView, MembersAreSortedWithTheirPrayersInTheGroupAndTheContactIcon) {
    HVDGroup* youth = data.add_group("Youth");
    HVDGroup* home = data.add_group("Home");
    HVDPerson* zoe = add_member("Zoe Adams", youth);
    HVDPerson* anna = add_member("Anna Smith", youth);
    HVDPerson* ben = add_member("Ben Jones", youth);
    // Carl is in no group, so he must be missing from the expected rows.
    data.add_person("Carl Outsider");
    add_prayer("Exams", zoe->id(), youth->id());
    add_prayer("Job", zoe->id(), youth->id());
    // Zoe has three prayers, but this one belongs to Home, so her count in Youth is 2. None of
    // hers is a contact prayer, so she has no icon.
    add_prayer("Health", zoe->id(), home->id());
    // A contact prayer of another group still shows the icon, with no count.
    add_prayer("Call", anna->id(), home->id(), true);
    // Ben's contact prayer belongs to the viewed group, so it gives him both the count 1 and the
    // icon.
    add_prayer("Trip", ben->id(), youth->id(), true);
    HVDGroupViewQt* page = view(youth);
    ASSERT_NE(page, nullptr);
    // Zoe Adams comes last although Adams would lead a list by surname: the order follows the name
    // as displayed. Anna's empty count shows that zero is left blank.
    EXPECT_EQ(rows_of(page->person_list()),
              (std::vector<Row>{{"Anna Smith", "", true}, {"Ben Jones", "1", true}, {"Zoe Adams", "2", false}}));
}

TEST_F(GroupView, AGroupWithoutMembersShowsTheRedPlaceholderWhichOpensNothing) {
    HVDGroup* youth = data.add_group("Youth");
    HVDGroupViewQt* page = view(youth);
    ASSERT_NE(page, nullptr);
    HVTreeWidgetQt* list = page->person_list();
    // The placeholder is a real row of the list, so the count is 1 and not 0. Its id of -1 tells
    // it from a member.
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTreeWidgetItem* row = list->topLevelItem(0);
    EXPECT_EQ(row->text(0), "Press '+' to add people to the list...");
    EXPECT_EQ(list->item_id(row).m_id, -1);
    EXPECT_EQ(row->foreground(0).color(), QColor(255, 0, 0, 255));
    EXPECT_EQ(row->foreground(0).style(), Qt::SolidPattern);
    // The number of open widgets is taken before the click, so an unchanged number afterwards
    // means that the row opened nothing.
    const int open = manager->widget_count();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(row).center());
    EXPECT_EQ(manager->widget_count(), open);
}

TEST_F(GroupView, AClickOnAMemberViewsThePerson) {
    HVDGroup* youth = data.add_group("Youth");
    HVDPerson* anna = add_member("Anna Smith", youth);
    HVDGroupViewQt* page = view(youth);
    ASSERT_NE(page, nullptr);
    // Entries are counted from 0, so the number open before the click is also the index at which
    // the new dialog is found after it.
    const int open = manager->widget_count();
    HVTreeWidgetQt* list = page->person_list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(0)).center());
    ASSERT_EQ(manager->widget_count(), open + 1);
    auto* dialog = dynamic_cast<HVDEntryViewDlgQt*>(manager->entry(open));
    ASSERT_NE(dialog, nullptr);
    // The dialog holds the clicked person alone and not the rest of the members.
    EXPECT_EQ(dialog->entry_view()->list().size(), 1);
    EXPECT_EQ(dialog->entry_view()->list().first_id(), anna->id());
}

TEST_F(GroupView, APickedPersonJoinsTheGroupAndNoPersonChangesNothing) {
    HVDGroup* youth = data.add_group("Youth");
    HVDPerson* anna = data.add_person("Anna Smith");
    HVDGroupViewQt* page = view(youth);
    ASSERT_NE(page, nullptr);
    // Two ways of choosing no one: the id -1, and an id that belongs to no person in this
    // database. Both must leave the member count at 0.
    page->person_selected(HVId(-1, -1, -1));
    page->person_selected(HVId(99999, -1, -1));
    EXPECT_EQ(people()->group_member_count(youth->id()), 0);
    page->person_selected(HVId(anna->id(), -1, -1));
    EXPECT_TRUE(anna->in_group(youth->id()));
    // The open page has refreshed itself, as it was not viewed again. Anna has no prayers yet,
    // hence the blank count and no icon.
    EXPECT_EQ(rows_of(page->person_list()), (std::vector<Row>{{"Anna Smith", "", false}}));
}

TEST_F(GroupView, PlusPicksAPersonFromTheListWhoJoinsTheGroup) {
    HVDGroup* youth = data.add_group("Youth");
    HVDPerson* anna = data.add_person("Anna Smith");
    HVDGroupViewQt* page = view(youth);
    ASSERT_NE(page, nullptr);
    click(page->add_person_button());
    // Two dialogs are expected, the one that holds the page and the person list above it.
    ASSERT_TRUE(wait_for_dialogs(2));
    auto* people = open_dialog<HVDPersonListQt>();
    ASSERT_NE(people, nullptr);
    HVTreeWidgetQt* list = people->person_list();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(0)).center());
    // Back to one dialog: picking a person also closes the list, with no further button pressed.
    ASSERT_TRUE(wait_for_dialogs(1));
    EXPECT_TRUE(anna->in_group(youth->id()));
    EXPECT_EQ(rows_of(page->person_list()), (std::vector<Row>{{"Anna Smith", "", false}}));
}

TEST_F(GroupView, PeopleShowsTheWholePersonListWithItsInstruction) {
    HVDGroup* youth = data.add_group("Youth");
    add_member("Anna Smith", youth);
    data.add_person("Ben Jones");
    HVDGroupViewQt* page = view(youth);
    ASSERT_NE(page, nullptr);
    click(tip_button(page, "Show the full list of people"));
    ASSERT_TRUE(wait_for_dialogs(2));
    auto* people = open_dialog<HVDPersonListQt>();
    ASSERT_NE(people, nullptr);
    EXPECT_EQ(people->select_label()->text(), "Select a non group member to add a prayer for.");
    // Anna is a member and Ben is not, and both are listed: the instruction speaks of non members,
    // but the list is not filtered.
    EXPECT_EQ(people->person_list()->topLevelItemCount(), 2);
}

// Builds the expected text from the same parts as the page: a heading, then for each prayer of the
// group a line of 35 equals signs followed by its share text.
TEST_F(GroupView, TheEmailBodyIsHeadedByTheGroupAndDateAndHoldsTheGroupsPrayers) {
    // The clock is held still so that the date in the expected heading and the one in the body
    // cannot fall on different days.
    vzqt::FixedNow now(vzqt::at(10, 0));
    HVDGroup* youth = data.add_group("Youth");
    HVDPerson* anna = add_member("Anna Smith", youth);
    const std::string heading = "Prayers for Youth on " + HVDate::now().format("%D") + "\n\n";
    // Without prayers the body is the heading alone, with its blank line and no separator.
    EXPECT_EQ(HVDGroupViewQt::email_body(data.db(), youth), heading);
    HVDPrayer* exams = add_prayer("Exams", anna->id(), youth->id());
    // This prayer is for the same member but has group -1, so it must not appear: the group
    // decides, not the person.
    add_prayer("Elsewhere", anna->id(), -1);
    HVDPrayer* job = add_prayer("Job", anna->id(), youth->id());
    const std::string separator(35, '=');
    EXPECT_EQ(HVDGroupViewQt::email_body(data.db(), youth),
              heading + separator + "\n" + prayers()->share_text(exams, false) + separator + "\n" +
                  prayers()->share_text(job, false));
}

TEST_F(GroupView, DeletingAGroupWithMembersIsRefusedAndOneWithoutAsksFirst) {
    HVDGroup* home = data.add_group("Home");
    add_member("Anna Smith", home);
    HVDGroupViewQt* page = view(home);
    ASSERT_NE(page, nullptr);
    std::string refused;
    ModalAnswerer refusal;
    // The answer is set up before the click that raises the box. It keeps the text first and then
    // presses the button that dismisses it.
    refusal.then([&](QWidget* box) {
        refused = message_of(box);
        click(box->findChild<QPushButton*>("button1"));
    });
    refusal.run([&] { click(tip_button(page, "Delete this group.")); });
    EXPECT_EQ(refused, "Home still has members.   You need to remove them before trying again.");
    // The refusal must leave the group in place, so it can still be found by its id.
    EXPECT_NE(people()->find_group(home->id()), nullptr);
    manager->close_all();

    struct Case {
        const char* answer;
        int button;
        bool deleted;
    };
    // Cancel comes first and must keep its group, so the second pass adds another group of the
    // same name and deletes that one.
    for (const Case& c : {Case{"Cancel", 2, false}, Case{"Delete", 1, true}}) {
        SCOPED_TRACE(c.answer);
        HVDGroup* youth = data.add_group("Youth");
        HVDGroupViewQt* shown = view(youth);
        ASSERT_NE(shown, nullptr);
        QSignalSpy closed(shown, &HVWidgetQt::widget_closed);
        std::string question;
        QString title;
        ModalAnswerer answerer;
        answerer.then([&](QWidget* box) {
            question = message_of(box);
            title = box->windowTitle();
            // The buttons are found by number, 1 for Delete and 2 for Cancel. Their text is
            // checked as well, so a swapped pair would be noticed.
            QPushButton* button = box->findChild<QPushButton*>(QString("button%1").arg(c.button));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), c.answer);
            click(button);
        });
        answerer.run([&] { click(tip_button(shown, "Delete this group.")); });
        hvguitest::deliver_answers();
        EXPECT_EQ(question, "Are you sure you want to delete Youth?");
        EXPECT_EQ(title, "Delete Group");
        EXPECT_EQ(people()->find_group(youth->id()) == nullptr, c.deleted);
        // This has to be a hard assertion, because the first recorded signal is read below and
        // exists only if the page has closed.
        ASSERT_EQ(closed.count(), c.deleted ? 1 : 0);
        if (c.deleted) {
            // The signal's first argument is the result code; HVErrC_okDelete tells the receiver
            // that the group was deleted and not merely closed.
            EXPECT_EQ(closed.at(0).at(0).toInt(), HVErrC_okDelete);
            EXPECT_EQ(data.db()->undo_label(), "Delete Group");
        }
        manager->close_all();
    }
}

TEST_F(GroupView, OnlyAFinishedGroupPrayerClosesTheView) {
    HVDGroup* youth = data.add_group("Youth");
    HVDGroupViewQt* page = view(youth);
    ASSERT_NE(page, nullptr);
    QSignalSpy closed(page, &HVWidgetQt::widget_closed);
    // The handler is called directly with the results a group prayer can end with. HVErrC_ok, as
    // after closing halfway, and a cancel both leave the view open.
    page->prayer_closed(HVErrC_ok);
    page->prayer_closed(HVErrC_okCancel);
    EXPECT_EQ(closed.count(), 0);
    page->prayer_closed(HVErrC_okFinished);
    ASSERT_EQ(closed.count(), 1);
    // The view passes on the code it was given, so whatever holds it also learns that the group
    // was finished.
    EXPECT_EQ(closed.at(0).at(0).toInt(), HVErrC_okFinished);
}

// The whole chain with real dialogs: the button opens the group prayer, its finished result closes
// the page, and that in turn closes the dialog around the page with the same code.
TEST_F(GroupView, PrayOpensTheGroupPrayerAndItsFinishClosesTheViewDialog) {
    HVDGroup* youth = data.add_group("Youth");
    HVDPerson* anna = add_member("Anna Smith", youth);
    add_prayer("Exams", anna->id(), youth->id());
    HVDGroupViewQt* page = view(youth);
    ASSERT_NE(page, nullptr);
    // The holding dialog is taken now, while it is on top; after the click the group prayer stands
    // above it.
    HVDEntryViewDlgQt* host = view_dialog();
    ASSERT_NE(host, nullptr);
    QSignalSpy hostClosed(host, &HVDialogQt::finished_closing);
    click(tip_button(page, "Start praying for this group."));
    auto* prayer = qobject_cast<HVDGroupPrayerQt*>(manager->stack_top_dialog());
    ASSERT_NE(prayer, nullptr);
    ASSERT_EQ(prayer->close_dialog(HVErrC_okFinished, true), HVErrC_ok);
    // The close may already have been signalled by the time of this check, and a wait would then
    // look for a second signal, so the count is tested first.
    ASSERT_TRUE(hostClosed.count() > 0 || hostClosed.wait(hvtest::kEventWaitMs));
    EXPECT_EQ(hostClosed.at(0).at(0).toInt(), HVErrC_okFinished);
}

// With no prayers of the group, Shift+E opens no chooser (its mail would hold
// only the heading): the user is told which prayers belong to a group.
TEST_F(GroupView, AnEmailOfAGroupWithoutPrayersIsNotSentAndSaysWhy) {
    HVDGroup* youth = data.add_group("Youth");
    HVDPerson* anna = add_member("Anna Smith", youth);
    // Anna has an address, so a lack of recipients cannot be what stops the mail.
    anna->set_email("anna@example.org");
    // A member's prayer outside the group does not count, so Youth still has nothing to send.
    add_prayer("Elsewhere", anna->id(), -1);
    HVDGroupViewQt* page = view(youth);
    ASSERT_NE(page, nullptr);
    std::vector<std::string> seen;
    ModalAnswerer answerer;
    answerer.then([&seen](QWidget* modal) {
        seen.push_back(modal->windowTitle().toStdString());
        auto* label = modal->findChild<QLabel*>("messageField");
        if (label != nullptr) seen.push_back(label->text().toStdString());
        modal->close();
    });
    answerer.run([&] { click(tip_button(page, "Email the prayers to the people in this group.")); });
    // Title and text are collected in that order, so the comparison also shows that the window was
    // the message and not the chooser.
    EXPECT_EQ(seen, (std::vector<std::string>{"Send by E-mail",
                                              "Youth has no group prayers yet. Only prayers added from the group's "
                                              "page belong to the group: on that page, click a member and add a "
                                              "prayer for them."}));
    // Nothing was chosen, so no list of recipients may have been stored on the group.
    EXPECT_TRUE(youth->email_list().empty());
}

TEST_F(GroupView, TheFirstEmailProposesMembersWithAnAddressAndOkStoresTheChoice) {
    HVDGroup* youth = data.add_group("Youth");
    HVDPerson* anna = add_member("Anna Smith", youth);
    // Something to send: the chooser opens for a group with prayers of its own.
    add_prayer("Exams", anna->id(), youth->id());
    // Ben gets no address and must therefore be missing from the proposal.
    add_member("Ben Jones", youth);
    HVDPerson* carl = add_member("Carl Brown", youth);
    anna->set_email("anna@example.org");
    carl->set_email("carl@example.org");
    HVDGroupViewQt* page = view(youth);
    ASSERT_NE(page, nullptr);
    const QString tip = "Email the prayers to the people in this group.";
    // The dialog, opened on the page itself, runs on its own; each answer ends it with a result.
    std::vector<std::vector<int>> proposed;
    // Makes an answer that notes the ids proposed while the chooser is open and then ends it with
    // the given result. The result is captured by value because the returned function outlives
    // this call, while the list of proposals is shared by reference so that all answers add to it.
    auto end_with = [&](int result) {
        return [&proposed, page, result](QWidget* modal) {
            ASSERT_NE(qobject_cast<HVDPrayerEmailQt*>(modal), nullptr);
            proposed.push_back(page->email_ids());
            qobject_cast<HVDialogQt*>(modal)->close_dialog(result, true);
        };
    };
    // Cancel goes first: it must store nothing, so the second pass starts again from the members.
    // Ok then stores the list, which is why it is expected to be empty for every result but
    // HVErrC_ok.
    for (int result : {HVErrC_okCancel, HVErrC_ok}) {
        ModalAnswerer answerer;
        answerer.then(end_with(result));
        answerer.run([&] { click(tip_button(page, tip)); });
        // Lets pending events run before the stored list is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(youth->email_list().empty(), result != HVErrC_ok) << result;
    }
    // Once stored, the choice is proposed again even when members change.
    add_member("Dora Green", youth)->set_email("dora@example.org");
    ModalAnswerer again;
    again.then(end_with(HVErrC_okCancel));
    again.run([&] { click(tip_button(page, tip)); });
    const std::vector<int> chosen{anna->id(), carl->id()};
    // Three proposals were recorded, for the cancel, the ok and the later opening, and all hold
    // Anna and Carl.
    EXPECT_EQ(proposed, (std::vector<std::vector<int>>{chosen, chosen, chosen}));
    // The last cancel must not clear or change what the earlier ok stored.
    EXPECT_EQ(youth->email_list(), chosen);
}
