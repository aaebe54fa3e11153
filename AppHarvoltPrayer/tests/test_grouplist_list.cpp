// The prayer-group list, embedded in a main window as the program opens it:
// the guide with no group, adding through the group editor, viewing,
// deleting only groups without members, and the end of a group prayer
// closing the list too.
#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "AppHarvoltPrayer/qt/prayergrouplistqt.h"
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/msgboxtestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdgroupeditqt.h"
#include "LibVezaz/qt/tests/grouptestsupport.h"
#include "LibVezaz/qt/tests/typeedittestsupport.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "tests/support/eventwaittestsupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidgetItem>

#include <functional>
#include <memory>
#include <string>

using hvguitest::ModalAnswerer;
using hvtypeedittest::box_button;
using hvtypeedittest::click;
using hvtypeedittest::tip_button;

namespace {

// The text of a message box, or an empty string when it has no such label, so that a wrong kind of
// box fails the comparison instead of crashing the test.
std::string message_of(QWidget* box) {
    auto* label = box->findChild<QLabel*>("messageField");
    return label == nullptr ? std::string() : label->text().toStdString();
}

// Runs the list inside the base fixture's window, on a database that is a PrayerDB. Tests open the
// list with open_list(), which also starts recording its closing in closed.
class GroupList : public grouptest::GroupWindowTest {
protected:
    GroupList() : GroupWindowTest(new PrayerDB()) {}

    // The cast holds because the constructor gave the base class a PrayerDB.
    PrayerDB* db() const { return static_cast<PrayerDB*>(data.db()); }

    // Opens the list and waits until it is the one open dialog. It may return null after a failed
    // expectation, so each test asserts the result before using it.
    PrayerGroupListQt* open_list() {
        EXPECT_EQ(PrayerGroupListQt::open(db(), &window), HVErrC_ok);
        EXPECT_TRUE(wait_for_dialogs(1));
        auto* list = open_dialog<PrayerGroupListQt>();
        // The spy is attached while the list is open, so a later closing is recorded together with
        // its result code.
        if (list != nullptr) closed.reset(new QSignalSpy(list, &HVDialogQt::finished_closing));
        return list;
    }
    static QStringList rows(PrayerGroupListQt* list) {
        QStringList names;
        for (QTreeWidgetItem* row : list->group_list()->all_items()) names << row->text(0);
        return names;
    }
    // Sets the selection directly, because a real click on a row would also open the group's view.
    // The old ids are dropped first, leaving exactly one selected.
    static void select(PrayerGroupListQt* list, int groupId) {
        list->group_list()->m_selectedIds = HVIdList();
        list->group_list()->m_selectedIds.add_unique(HVId(groupId, -1, -1));
    }
    // The rectangle of a row is in viewport coordinates, so the click goes to the viewport and not
    // to the tree widget. The assertion leaves only this helper, not the calling test.
    static void click_row(PrayerGroupListQt* list, int row) {
        QTreeWidgetItem* item = list->group_list()->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(list->group_list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->group_list()->visualItemRect(item).center());
    }
    // Answers the one message box that the step opens with that button; its message.
    static std::string answer_box(const std::function<void()>& step, int button, QString* title = nullptr) {
        std::string message;
        ModalAnswerer answerer;
        // The answer is registered before the step runs, since a modal box holds the step up until
        // it is answered. The message and title are read before the click that closes the box.
        answerer.then([&](QWidget* box) {
            message = message_of(box);
            if (title != nullptr) *title = box->windowTitle();
            // The buttons are found by object name: button 2 is the child named "button2".
            click(box->findChild<QPushButton*>(QString("button%1").arg(button)));
        });
        answerer.run(step);
        hvguitest::deliver_answers();
        return message;
    }

    std::unique_ptr<QSignalSpy> closed;
};

}  // namespace

TEST_F(GroupList, WithNoGroupTheGuideShowsAboveAnEmptyListAndAGroupHidesIt) {
    PrayerGroupListQt* list = open_list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Group List");
    EXPECT_EQ(list->group_list()->headerItem()->text(0), "Prayer Groups");
    EXPECT_FALSE(list->group_list()->header()->isHidden());
    // Asks whether the guide would show if the list were shown, so the answer does not depend on
    // the window's own visibility.
    EXPECT_TRUE(list->guide_form()->isVisibleTo(list));
    EXPECT_EQ(list->guide_form()->page(), "prayer_guide_groups.html");
    EXPECT_TRUE(rows(list).isEmpty());
    HVDGroup* home = data.add_group("Home");
    data.add_group("Youth");
    // The groups were added straight to the data, so the list is refreshed by hand before its rows
    // are read.
    ASSERT_EQ(list->update_display(), HVErrC_ok);
    EXPECT_FALSE(list->guide_form()->isVisibleTo(list));
    EXPECT_EQ(rows(list), (QStringList{"Home", "Youth"}));
    EXPECT_EQ(list->group_list()->item_id(list->group_list()->topLevelItem(0)).m_id, home->id());
    click(box_button(list, "Close"));
    // The count is tested first because wait() only sees signals that come after it starts. If the
    // list had already closed during the click, waiting alone would time out.
    ASSERT_TRUE(closed->count() > 0 || closed->wait(3000));
    EXPECT_EQ(closed->at(0).at(0).toInt(), HVErrC_ok);
}

// Both ways out of the editor are tried on the same list. With the list as dialog 1 and the editor
// as dialog 2, Cancel leaves one dialog open, while Ok leaves two because the view takes the
// editor's place.
TEST_F(GroupList, AddOpensTheEditorOnANewGroupAndItsViewFollowsOnlyAnOk) {
    PrayerGroupListQt* list = open_list();
    ASSERT_NE(list, nullptr);
    struct Case {
        const char* button;
        bool kept;
    };
    for (const Case& c : {Case{"Cancel", false}, Case{"Ok", true}}) {
        SCOPED_TRACE(c.button);
        click(tip_button(list, "Create a new prayer group."));
        ASSERT_TRUE(wait_for_dialogs(2));
        auto* editor = open_dialog<HVDEntryEditQt>();
        ASSERT_NE(editor, nullptr);
        // The group exists while its editor is open.
        const int id = list->new_group_id();
        // Found before any button is pressed: the new group is stored at once, and Cancel has to
        // remove it again.
        ASSERT_NE(people()->find_group(id), nullptr);
        auto* page = editor->findChild<HVDGroupEditQt*>("HVDGroupEditQt");
        ASSERT_NE(page, nullptr);
        page->name_field()->setText("Youth");
        click(box_button(editor, c.button));
        ASSERT_TRUE(wait_for_dialogs(c.kept ? 2 : 1));
        EXPECT_EQ(people()->find_group(id) != nullptr, c.kept);
        HVDGroupViewQt* view = shown_page();
        // After Cancel there must be no view, and the pass ends here since there is nothing to
        // close.
        if (!c.kept) {
            EXPECT_EQ(view, nullptr);
            continue;
        }
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->group()->display_name(), "Youth");
        // Closing the view returns to the list.
        click(view->close_button());
        ASSERT_TRUE(wait_for_dialogs(1));
    }
    // The list stayed open through both passes, and the count of one shows that the cancelled
    // group left nothing behind.
    EXPECT_EQ(closed->count(), 0);
    EXPECT_EQ(people()->group_count(), 1);
    // The window's refresh after its dialogs closed lists the new group.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows(list) == QStringList{"Youth"}; }, hvtest::kEventWaitMs));
}

// By keys alone: Ctrl+I on the list, the name typed where the keyboard is,
// Ctrl+Return for Ok.
TEST_F(GroupList, CtrlIOpensTheEditorWithTheKeyboardInTheNameField) {
    PrayerGroupListQt* list = open_list();
    ASSERT_NE(list, nullptr);
    // Qt reports a focus widget only for the active window, so the window is made active before
    // the keyboard focus is used.
    QApplication::setActiveWindow(&window);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(wait_for_dialogs(2));
    auto* editor = open_dialog<HVDEntryEditQt>();
    ASSERT_NE(editor, nullptr);
    auto* page = editor->findChild<HVDGroupEditQt*>("HVDGroupEditQt");
    ASSERT_NE(page, nullptr);
    // The focus may arrive a little after the dialog, so it is waited for; on failure the message
    // names the widget that has it.
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->name_field()->hasFocus(); }, hvtest::kEventWaitMs))
        << "focus on " << QApplication::focusWidget()->objectName().toStdString();
    // The keys go to whichever widget has the focus and not to the name field directly, so the
    // test follows what a user's typing would reach.
    QTest::keyClicks(QApplication::focusWidget(), "Home group");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows(list) == QStringList{"Home group"}; }, hvtest::kEventWaitMs));
}

// The plain result is tried first because it leaves the list open for the second pass;
// HVErrC_okFinished ends the list and has to come last.
TEST_F(GroupList, AClickViewsTheGroupAndOnlyTheEndOfAGroupPrayerClosesTheListToo) {
    HVDGroup* home = data.add_group("Home");
    PrayerGroupListQt* list = open_list();
    ASSERT_NE(list, nullptr);
    for (int result : {HVErrC_ok, HVErrC_okFinished}) {
        SCOPED_TRACE(result);
        click_row(list, 0);
        ASSERT_TRUE(wait_for_dialogs(2));
        HVDGroupViewQt* view = shown_page();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->group(), home);
        // As the group view passes on a finished group prayer, or closes.
        emit view->widget_closed(result);
        // Only the plain result returns to the list. For the other one the closing is checked
        // after the loop.
        if (result == HVErrC_ok) {
            ASSERT_TRUE(wait_for_dialogs(1));
            EXPECT_EQ(closed->count(), 0);
        }
    }
    ASSERT_TRUE(closed->count() > 0 || closed->wait(3000));
    // The list itself closes with HVErrC_ok, although the view that caused it reported
    // HVErrC_okFinished.
    EXPECT_EQ(closed->at(0).at(0).toInt(), HVErrC_ok);
}

TEST_F(GroupList, AGroupWithAMemberIsNotDeletedAndTheQuestionNamesTheGroupInQuotes) {
    HVDGroup* home = data.add_group("Home");
    HVDGroup* youth = data.add_group("Youth");
    add_member("Anna Smith", home);
    PrayerGroupListQt* list = open_list();
    ASSERT_NE(list, nullptr);
    select(list, home->id());
    // The refusal is a message, not a question, so button 1 only dismisses it and the group must
    // still be found afterwards.
    EXPECT_EQ(answer_box([&] { emit list->group_list()->delete_item(); }, 1),
              "Home still has members.   You need to remove them before trying again.");
    EXPECT_NE(people()->find_group(home->id()), nullptr);

    struct Case {
        const char* answer;
        int button;
        bool deleted;
    };
    // No comes first, so the group still exists when Yes is tried. The button numbers are those
    // answer_box looks up: 2 for No and 1 for Yes.
    for (const Case& c : {Case{"No", 2, false}, Case{"Yes", 1, true}}) {
        SCOPED_TRACE(c.answer);
        // Selected anew in each pass, so the second deletion does not rely on what the first left
        // selected.
        select(list, youth->id());
        QString title;
        EXPECT_EQ(answer_box([&] { emit list->group_list()->delete_item(); }, c.button, &title),
                  "Are you sure you want to delete \"Youth\"?");
        EXPECT_EQ(title, "Delete Group");
        EXPECT_EQ(people()->find_group(youth->id()) == nullptr, c.deleted);
        EXPECT_EQ(rows(list), c.deleted ? QStringList{"Home"} : (QStringList{"Home", "Youth"}));
    }
    // The undo label is that of the one deletion that was confirmed.
    EXPECT_EQ(data.db()->undo_label(), "Delete Group");
}

TEST_F(GroupList, DeleteOrEditWithNoRowSelectedDoesNothing) {
    data.add_group("Home");
    PrayerGroupListQt* list = open_list();
    ASSERT_NE(list, nullptr);
    // The count is taken with the list already open, so any editor or view opened by the signals
    // would raise it.
    const int open = manager->widget_count();
    emit list->group_list()->delete_item();
    emit list->group_list()->edit_item();
    // Lets queued events run first, so that a dialog opened with a delay would be noticed by the
    // checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(manager->widget_count(), open);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(people()->group_count(), 1);
}

TEST_F(GroupList, EditFromTheMenuOpensTheGroupEditor) {
    HVDGroup* home = data.add_group("Home");
    PrayerGroupListQt* list = open_list();
    ASSERT_NE(list, nullptr);
    select(list, home->id());
    emit list->group_list()->edit_item();
    ASSERT_TRUE(wait_for_dialogs(2));
    auto* editor = open_dialog<HVDEntryEditQt>();
    ASSERT_NE(editor, nullptr);
    auto* page = editor->findChild<HVDGroupEditQt*>("HVDGroupEditQt");
    ASSERT_NE(page, nullptr);
    page->name_field()->setText("Renamed");
    click(box_button(editor, "Ok"));
    // After editing, Ok goes straight back to the list, unlike adding, where the group's view
    // follows.
    ASSERT_TRUE(wait_for_dialogs(1));
    EXPECT_EQ(home->display_name(), "Renamed");
    EXPECT_EQ(data.db()->undo_label(), "Edit Group");
    ASSERT_EQ(list->update_display(), HVErrC_ok);
    EXPECT_EQ(rows(list), QStringList{"Renamed"});
}

// Presses the main window's button handler without showing the window. The answerer then meets the
// list as a modal window, checks its type and closes it so that the call can return.
TEST(GroupListFromMain, TheGroupsButtonOpensTheList) {
    prayertest::PrayerStore data;
    prayertest::TestMain window(data.db());
    bool opened = false;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        opened = qobject_cast<PrayerGroupListQt*>(modal) != nullptr;
        modal->close();
    });
    // The window is not shown, so the list opens on its own.
    EXPECT_EQ(answerer.run([&] { window.groupsButton_pressed(); }), 1);
    EXPECT_TRUE(opened);
}
