// The person editor: names, the prompt, groups, contact reminders, Cancel and redraws.
#include "LibCore/error/hverror.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdpersoneditqt.h"
#include "LibVezaz/qt/tests/entryviewtestsupport.h"
#include "LibVezaz/qt/tests/personstestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using hvguitest::ModalAnswerer;
using personstest::press;

// Looks by type and by object name, so a window that is not the person editor gives null; edit()
// asserts on that before it runs a step.
HVDPersonEditQt* page_of(QWidget* modal) { return modal->findChild<HVDPersonEditQt*>("HVDPersonEditQt"); }

// Types into a field as the user does (replacing what it shows); tabs and line
// breaks come as an input method commits them.
void type_into(HVLineEditQt* field, const QString& text) {
    // The commit replaces the selection; without selecting everything first, the text would go in
    // beside what the field already shows.
    field->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

// Brings a row to the wanted state by a real mouse click and not by writing to m_tickedIds, so the
// list's own handling of clicks is tested too.
void tick(HVSelectListQt* list, int row, bool on) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    ASSERT_NE(item, nullptr);
    // A click toggles the tick, so a row that already has the wanted state must be left alone or
    // it would flip the wrong way.
    if (list->m_tickedIds.contains(list->item_id(item)) == on) return;
    const QRect cell = list->visualItemRect(item);
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list. An x of 5 falls near the left edge, in the "Member?" column, whatever the width of the
    // row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, cell.center().y()));
}

// Each test starts with a database of its own. The destructor's body runs before the members are
// destroyed, so the windows are dropped while data still holds their records.
class PersonsEdit : public ::testing::Test {
protected:
    vzqt::VezazDB data;
    // Closed windows go before the records they show.
    ~PersonsEdit() override { vzqt::drop_windows(); }

    // Opens the editor on the person (a new one from the name when id < 0) and
    // lets the step act on the page before the final button.
    void edit(int id, const std::string& name, const std::string& prompt,
              const std::function<void(HVDPersonEditQt*, QWidget*)>& step, const QString& button) {
        // The answer must be queued before run() starts, because edit_person comes back only when
        // the window has been answered. The lambdas capture by reference, which holds since run()
        // ends within this function.
        ModalAnswerer answerer;
        answerer.then([&](QWidget* modal) {
            HVDPersonEditQt* page = page_of(modal);
            ASSERT_NE(page, nullptr);
            // A step may move the keyboard focus, and a widget has the focus only in the active
            // window.
            QApplication::setActiveWindow(modal);
            step(page, modal);
            press(modal, "buttonBox", button);
        });
        answerer.run([&] {
            // The call gives HVErrC_ok after Cancel as well as after Ok, so a test has to tell the
            // two apart by the stored records.
            EXPECT_EQ(HVDEntryEditQt::edit_person(data.db(), id, name, prompt, false, HVSlotQt(), nullptr),
                      HVErrC_ok);
        });
        // Both ways out of the editor must release what they locked; the check runs for every test
        // that goes through edit().
        EXPECT_FALSE(data.any_locked());
    }
};

// In a name the ends are trimmed and a tab inside becomes a space: "Mary\tJane " is stored as
// "Mary Jane" and "  Smith\n" as "Smith". The e-mail keeps its blanks at both ends.
TEST_F(PersonsEdit, NamesAreStoredWithTheirWhiteSpaceNormalised) {
    HVDPerson* person = data.add_person("Old Name");
    edit(person->id(), "", "", [](HVDPersonEditQt* page, QWidget*) {
        type_into(page->first_name_field(), "Mary\tJane ");
        type_into(page->surname_field(), "  Smith\n");
        type_into(page->email_field(), " mary@example.org ");
    }, "Ok");
    EXPECT_EQ(person->first_name(), "Mary Jane");
    EXPECT_EQ(person->surname(), "Smith");
    EXPECT_EQ(person->email(), " mary@example.org ");  // stored as typed
    EXPECT_EQ(data.db()->undo_label(), "Edit Person");
}

// With an empty prompt the label is hidden but still holds its default question, so the text is
// compared in both cases.
TEST_F(PersonsEdit, ThePromptReplacesTheLabelAndAnEmptyOneHidesIt) {
    struct Case {
        const char* prompt;
        bool shown;
        const char* text;
    };
    for (const Case& c : {Case{"", false, "Who are you praying for?"},
                          Case{"Enter the name of the new person.", true, "Enter the name of the new person."}}) {
        // Starts as the opposite of the expected value, so a step that did not run fails the
        // check.
        bool shown = !c.shown;
        QString text;
        QString first;
        // The id of -1 makes a new person from the name, which is split over the fields: "Anna
        // Smith" puts "Anna" in the first name.
        edit(-1, "Anna Smith", c.prompt, [&](HVDPersonEditQt* page, QWidget* modal) {
            shown = page->add_label()->isVisibleTo(modal);
            text = page->add_label()->text();
            first = page->first_name_field()->text();
        }, "Cancel");
        EXPECT_EQ(shown, c.shown) << c.prompt;
        EXPECT_EQ(text.toStdString(), c.text) << c.prompt;
        EXPECT_EQ(first, "Anna") << c.prompt;
    }
    EXPECT_EQ(data.db()->person_mgr()->person_count(), 0);  // each cancel removed the new person
}

// The editor is opened twice: first with no group in the database, then with three, two of which
// the person belongs to.
TEST_F(PersonsEdit, GroupsAreHiddenWithoutGroupsAndTheTicksAreStored) {
    HVDPerson* person = data.add_person("Anna Smith");
    bool hidden = false;
    edit(person->id(), "", "", [&](HVDPersonEditQt* page, QWidget* modal) {
        hidden = !page->group_list()->isVisibleTo(modal);
    }, "Cancel");
    EXPECT_TRUE(hidden);

    HVDGroup* home = data.add_group("Home");
    HVDGroup* church = data.add_group("Church");
    HVDGroup* work = data.add_group("Work");
    person->set_groups({home->id(), church->id()});
    std::vector<std::string> rows;
    std::vector<int> ticked;
    edit(person->id(), "", "", [&](HVDPersonEditQt* page, QWidget*) {
        HVSelectListQt* list = page->group_list();
        EXPECT_EQ(list->headerItem()->text(0), "Member?");
        EXPECT_EQ(list->headerItem()->text(1), "Group Name");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(list->topLevelItem(i)->text(1).toStdString());
        // Copied before the clicks below change the ticks, so it holds what the editor showed on
        // opening.
        ticked = list->m_tickedIds.ids();
        tick(list, 0, false);  // leave Home
        tick(list, 2, true);   // join Work
        // A redraw keeps the user's ticks.
        page->update_display();
    }, "Ok");
    EXPECT_EQ(rows, (std::vector<std::string>{"Home", "Church", "Work"}));
    EXPECT_EQ(ticked, (std::vector<int>{home->id(), church->id()}));
    // From Home and Church, leaving Home and joining Work gives Church and Work. The redraw before
    // Ok must not bring back the stored membership.
    EXPECT_EQ(person->groups(), (std::vector<int>{church->id(), work->id()}));
}

// The clock stands at 10:20, yet the reminder is expected at 00:00 of the same day: switching
// contact on makes the person due from the start of today.
TEST_F(PersonsEdit, ContactRemindersWithARepeatingRuleAreDueToday) {
    vzqt::FixedNow now(vzqt::at(10, 20));
    HVDPerson* person = data.add_person("Anna Smith");
    person->encouragement().set_type(HVDateRepeat::Days);
    person->encouragement().set_interval(7);
    edit(person->id(), "", "", [](HVDPersonEditQt* page, QWidget*) {
        EXPECT_FALSE(page->encouragement_field()->text().isEmpty());
        EXPECT_TRUE(page->encouragement_field()->isReadOnly());
        QTest::mouseClick(page->contact_checkbox(), Qt::LeftButton);
    }, "Ok");
    EXPECT_TRUE(person->contact_enabled());
    EXPECT_EQ(person->reminder(), vzqt::at(0, 0));
}

// apply(false) runs before Cancel, so this covers leaving the editor after an apply and not only
// text that stayed in the fields.
TEST_F(PersonsEdit, CancelLeavesTheStoredPersonUnchanged) {
    HVDPerson* person = data.add_person("Anna Smith");
    const int id = person->id();
    edit(id, "", "", [](HVDPersonEditQt* page, QWidget*) {
        type_into(page->first_name_field(), "Joan");
        type_into(page->url_field(), "mailto:x@y");
        page->apply(false);
    }, "Cancel");
    // Found again by its id, so the check does not rest on the earlier pointer still being the
    // stored record.
    HVDPerson* stored = data.db()->person_mgr()->find_person(id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->full_name(), "Anna Smith");
    EXPECT_EQ(stored->contact_url(), "");
}

TEST_F(PersonsEdit, ARedrawLeavesWhatTheUserTyped) {
    HVDPerson* person = data.add_person("Anna Smith");
    edit(person->id(), "", "", [&](HVDPersonEditQt* page, QWidget*) {
        type_into(page->surname_field(), "Brown");
        // The focus leaves the surname first, so what keeps "Brown" there is not that the user is
        // still in the field.
        page->first_name_field()->setFocus();
        // The record changes behind the open page. The redraw must not put "Jones" over the typed
        // "Brown", and Ok then stores "Brown".
        person->set_surname("Jones");
        person->set_first_name("Hannah");
        page->update_display();
        EXPECT_EQ(page->surname_field()->text(), "Brown");
        // rfind from position 0 can match only at the very start, so this asks whether the tip
        // begins with these words.
        EXPECT_EQ(page->url_field()->toolTip().toStdString().rfind("A URL that can be opened", 0), 0u);
    }, "Ok");
    EXPECT_EQ(person->surname(), "Brown");
}

}  // namespace
