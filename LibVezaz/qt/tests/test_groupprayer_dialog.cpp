// Praying together for a group: the current group, its prayers to pray and prayed, and ticks.
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibVezaz/qt/prayer/hvdgroupprayerqt.h"
#include "LibVezaz/qt/prayer/hvdprayerprayqt.h"
#include "LibVezaz/qt/tests/plisttestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <sstream>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using plisttest::column_texts;

// The fixture gives the tests one group, "Home group", created in the constructor. A test adds its
// prayers, marks some as prayed with pray(), then calls open() and reads the list through rows()
// and ticked(). What is added or marked after open() reaches the list with the next
// update_display().
class GroupPrayer : public plisttest::WindowTest {
protected:
    GroupPrayer() : group(data.add_group("Home group")) {}

    // A prayer of the group, to be prayed today.
    HVDPrayer* add_group_prayer(const std::string& summary, HVDPerson* person = nullptr) {
        // Whether a new prayer belongs to the group depends on the current prayer group at the
        // moment it is created, so the group is made current around add_prayer() and reset to -1
        // afterwards. Left set, it would also claim prayers a test means to keep outside, such as
        // "Not of the group".
        HVDPrayer::set_current_prayer_group(group->id());
        HVDPrayer* prayer = add_prayer(summary, type, person);
        if (prayer != nullptr) prayers()->set_prayer_selection(1, prayer);
        HVDPrayer::set_current_prayer_group(-1);
        return prayer;
    }
    void pray(HVDPrayer* prayer) { prayers()->mark_prayed(20.0, prayer); }

    // Opens the dialog through its static open(), picks up the shown instance and refreshes it
    // once so that the list can be read. The result can be null when no such dialog is shown, so
    // callers assert on it before use.
    HVDGroupPrayerQt* open() {
        EXPECT_EQ(HVDGroupPrayerQt::open(data.db(), group->id(), &window), HVErrC_ok);
        HVDGroupPrayerQt* dialog = shown<HVDGroupPrayerQt>();
        if (dialog != nullptr) {
            EXPECT_EQ(dialog->update_display(), HVErrC_ok);
        }
        return dialog;
    }
    // Reads column 1, whose text is the person's name, a colon and the summary; a prayer for no
    // person starts with the bare colon, as in ": Second".
    static std::vector<std::string> rows(HVDGroupPrayerQt* dialog) { return column_texts(dialog->prayer_list(), 1); }
    static std::vector<int> ticked(HVDGroupPrayerQt* dialog) { return dialog->prayer_list()->m_tickedIds.ids(); }
    // Sends a real mouse click to one cell: the height comes from the row's rectangle, the x from
    // the column's left edge in the header plus half its width. The column matters because 0 ticks
    // a prayer while 1 starts praying. The assertion leaves this helper alone, so the test itself
    // goes on after a missing row.
    void click(HVDGroupPrayerQt* dialog, int row, int column) {
        HVSelectListQt* list = dialog->prayer_list();
        QTreeWidgetItem* item = list->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        const QRect rect = list->visualItemRect(item);
        const int x = list->header()->sectionViewportPosition(column) + list->columnWidth(column) / 2;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, rect.center().y()));
    }
    // Presses Close and returns the result code that the dialog sends with finished_closing, or -1
    // if the button is missing or the signal does not come in time.
    int close(HVDGroupPrayerQt* dialog) {
        // The spy has to exist before the click, since the signal may be sent during it.
        QSignalSpy closed(dialog, &HVDialogQt::finished_closing);
        QPushButton* button = plisttest::button_with_text(dialog->findChild<QWidget*>("buttonBox"), "Close");
        EXPECT_NE(button, nullptr);
        if (button == nullptr) return -1;
        QTest::mouseClick(button, Qt::LeftButton);
        // A wait looks for a further signal, so it is skipped when one has already been counted.
        if (closed.count() == 0 && !closed.wait(hvtest::kEventWaitMs)) return -1;
        return closed.first().first().toInt();
    }

    HVDGroup* group;
};

TEST_F(GroupPrayer, TheGroupIsCurrentWhileTheDialogLives) {
    // A QPointer turns null when its object is deleted, so it does not dangle after the delete
    // below.
    QPointer<HVDGroupPrayerQt> dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "HVDGroupPrayerQt");
    EXPECT_EQ(dialog->windowTitle(), "Group Prayer");
    EXPECT_EQ(dialog->manual(), "prayer_group_prayer.html");
    EXPECT_EQ(dialog->prayer_list()->headerItem()->text(0), "1");
    EXPECT_EQ(dialog->prayer_list()->headerItem()->text(1), "Summary");
    EXPECT_EQ(HVDPrayer::current_prayer_group(), group->id());
    delete dialog.data();
    EXPECT_EQ(HVDPrayer::current_prayer_group(), -1);
}

TEST_F(GroupPrayer, TheDumpNamesTheDialogThenItsDialogPart) {
    HVDGroupPrayerQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    std::ostringstream out;
    dialog->dump(out, 0);
    const std::string text = out.str();
    // The dump may be indented, so the name is compared with the position of the first character
    // that is not a space.
    EXPECT_EQ(text.find("GroupPrayerQt"), text.find_first_not_of(" "));
    EXPECT_NE(text.find("Base Class"), std::string::npos);
}

TEST_F(GroupPrayer, AnEmptyGroupClosesAsNotFinished) {
    add_prayer("Not of the group");
    HVDGroupPrayerQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->prayer_list()->topLevelItemCount(), 0);
    // With nothing to pray all_prayed() is true, yet closing gives HVErrC_ok and not
    // HVErrC_okFinished: an empty group does not count as one prayed to the end.
    EXPECT_TRUE(dialog->all_prayed());
    EXPECT_EQ(close(dialog), HVErrC_ok);
}

// A group without prayers of its own says which prayers belong to a group and
// how to add one, in place of the empty list.
TEST_F(GroupPrayer, AGroupWithoutPrayersSaysHowToAddOne) {
    add_prayer("Not of the group");
    HVDGroupPrayerQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    auto* empty = dialog->findChild<QLabel*>("emptyLabel");
    ASSERT_NE(empty, nullptr);
    // isVisibleTo() asks whether the label would show if the dialog did, so the check does not
    // depend on the window being on screen.
    EXPECT_TRUE(empty->isVisibleTo(dialog));
    EXPECT_TRUE(empty->wordWrap());
    EXPECT_EQ(empty->text().toStdString(),
              "Home group has no group prayers yet. Only prayers added from the group's page belong to the group: "
              "on that page, click a member and add a prayer for them.");
    EXPECT_FALSE(dialog->prayer_list()->isVisibleTo(dialog));
    // The prayer is added behind the open dialog, and the helper leaves the current group at -1.
    // The refresh must still find the group's prayer and swap the label for the list.
    add_group_prayer("Exams");
    ASSERT_EQ(dialog->update_display(), HVErrC_ok);
    EXPECT_FALSE(empty->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->prayer_list()->isVisibleTo(dialog));
}

TEST_F(GroupPrayer, PrayersToPrayComeFirstThePrayedBelowTicked) {
    HVDPerson* anna = data.add_person("Anna");
    add_group_prayer("Zoo trip");
    HVDPrayer* done = add_group_prayer("Exams", anna);
    add_group_prayer("Away", anna);
    HVDPrayer* alsoDone = add_group_prayer("Build");
    pray(done);
    pray(alsoDone);
    HVDGroupPrayerQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    const std::string a = anna->full_name();
    // Both halves are sorted in the same way: the prayer of no person comes before Anna's. "Zoo
    // trip" standing above "Away" shows that the summary alone does not decide the order.
    EXPECT_EQ(rows(dialog), (std::vector<std::string>{": Zoo trip", a + ": Away", ": Build", a + ": Exams"}));
    std::vector<int> tickedIds = ticked(dialog);
    // The order of the ticked ids is not part of the rule, so both sides are sorted before they
    // are compared.
    std::sort(tickedIds.begin(), tickedIds.end());
    std::vector<int> prayedIds{done->id(), alsoDone->id()};
    std::sort(prayedIds.begin(), prayedIds.end());
    EXPECT_EQ(tickedIds, prayedIds);
    EXPECT_FALSE(dialog->all_prayed());
    EXPECT_EQ(close(dialog), HVErrC_ok);
}

TEST_F(GroupPrayer, TickingTheLastPrayerFinishesTheGroup) {
    HVDPrayer* first = add_group_prayer("First");
    HVDPrayer* second = add_group_prayer("Second");
    pray(first);
    HVDGroupPrayerQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(rows(dialog), (std::vector<std::string>{": Second", ": First"}));
    // "Second" is the one prayer left and stands in row 0. Ticking it moves it among the prayed,
    // where it sorts below "First", so the two rows change places.
    click(dialog, 0, 0);
    EXPECT_FALSE(second->to_pray_now(true, true));
    EXPECT_EQ(rows(dialog), (std::vector<std::string>{": First", ": Second"}));
    EXPECT_TRUE(dialog->all_prayed());
    EXPECT_EQ(top_of<HVDPrayerPrayQt>(), nullptr);
    // Unlike the empty group, a group whose last prayer was ticked here closes with
    // HVErrC_okFinished.
    EXPECT_EQ(close(dialog), HVErrC_okFinished);
}

TEST_F(GroupPrayer, UntickingPutsThePrayerBackToPray) {
    HVDPrayer* first = add_group_prayer("First");
    add_group_prayer("Second");
    pray(first);
    HVDGroupPrayerQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // "First" is already prayed and so stands in row 1, below "Second". Once unticked, both are to
    // be prayed and sort by summary again.
    click(dialog, 1, 0);
    EXPECT_TRUE(first->to_pray_now(true, true));
    EXPECT_EQ(rows(dialog), (std::vector<std::string>{": First", ": Second"}));
    EXPECT_TRUE(ticked(dialog).empty());
}

// From the first prayed row on: the screen covers it and every row below, marking each again.
TEST_F(GroupPrayer, ClickingASummaryPraysFromThatRowOn) {
    HVDPrayer* todo = add_group_prayer("A to do");
    HVDPrayer* done = add_group_prayer("B done");
    HVDPrayer* later = add_group_prayer("C done");
    pray(done);
    pray(later);
    HVDGroupPrayerQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    click(dialog, 1, 1);
    HVDPrayerPrayQt* screen = top_of<HVDPrayerPrayQt>();
    ASSERT_NE(screen, nullptr);
    // The screen receives the ids of the whole list, including the row above the click; the index
    // 1 tells it where to start.
    EXPECT_EQ(screen->ids().ids(), (std::vector<int>{todo->id(), done->id(), later->id()}));
    EXPECT_EQ(screen->index(), 1);
    EXPECT_TRUE(screen->is_immediate());
    EXPECT_EQ(last_label(), "Prayed");
}

TEST_F(GroupPrayer, ClickingTheTickColumnOpensNoPrayingScreen) {
    add_group_prayer("First");
    HVDGroupPrayerQt* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // The slot is called directly here, so the selection that a click would have made is filled in
    // by hand.
    dialog->prayer_list()->m_selectedIds.add_unique(dialog->prayer_list()->top_level_ids().at(0));
    dialog->on_prayerList_idColSelected(0);
    EXPECT_EQ(top_of<HVDPrayerPrayQt>(), nullptr);
    // The same call with column 1 does open the screen, which proves that the setup was complete
    // and that column 0 was the reason nothing opened before.
    dialog->on_prayerList_idColSelected(1);
    EXPECT_NE(top_of<HVDPrayerPrayQt>(), nullptr);
}

}  // namespace
