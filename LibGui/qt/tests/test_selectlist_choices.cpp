// The pick list: choices with tick boxes, filled as the windows fill it.
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibGui/qt/tests/treelisttestsupport.h"

#include <QWidget>
#include <sstream>

using hvguitest::shows_image;

namespace {

// Tests the pick list as a tree list with a tick picture in column 0 and the text in column 1. A
// fill runs from begin_fill through add_choice and set_selected_ids to end_fill; the chosen ids
// are kept in m_tickedIds, and the row icons must agree with them. Clicks on the tick column
// change both and send id_ticked.
const char* kCheckOn = ":/LibGui/images/32/CheckOn.png";
const char* kCheckOff = ":/LibGui/images/32/CheckOff.png";

struct SelectList : ::testing::Test {
    QWidget window;
    // The window is the parent and deletes the list, so the fixture does not.
    HVSelectListQt* list = new HVSelectListQt(&window);
    SelectList() {
        window.resize(400, 300);
        window.show();
    }
    // begin_fill, the choices, the chosen ids, end_fill.
    void fill(const std::vector<int>& chosen) {
        list->begin_fill();
        list->add_choice(HVId(1, 4, 4), "one", false);
        list->add_choice(HVId(2, 4, 4), "two", false);
        list->add_choice(HVId(3, 4, 4), "three", false);
        list->set_selected_ids(chosen);
        list->end_fill();
    }
};

TEST_F(SelectList, IsACheckListTickingColumnZero) {
    EXPECT_EQ(list->mode(), 2);
    EXPECT_EQ(list->mode_column(), 0);
    EXPECT_EQ(list->m_columnSpec.mode(), 1);
}

TEST_F(SelectList, ChoicesShowTheirTicksAndTexts) {
    // Five columns are set on purpose: the fill has to bring the list back to its own two.
    list->setColumnCount(5);
    fill({3, 1});
    EXPECT_EQ(list->columnCount(), 2);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(1)->text(1), "two");
    EXPECT_TRUE(list->topLevelItem(1)->text(0).isEmpty());
    EXPECT_EQ(list->item_id(list->topLevelItem(1)), HVId(2, 4, 4));
    // The ids keep the order in which they were chosen, not the order of the rows.
    EXPECT_EQ(list->m_tickedIds.ids(), std::vector<int>({3, 1}));
    EXPECT_TRUE(shows_image(list->topLevelItem(0)->icon(0), kCheckOn));
    EXPECT_TRUE(shows_image(list->topLevelItem(1)->icon(0), kCheckOff));
    EXPECT_TRUE(shows_image(list->topLevelItem(2)->icon(0), kCheckOn));
    // Ticks are separate from Qt's own row selection, which stays empty after a fill.
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

TEST_F(SelectList, ASecondSelectedAddKeepsOneTick) {
    list->begin_fill();
    list->add_choice(HVId(5, 1, 1), "five", true);
    // Ticks go by the first number of an id alone. Both choices have 5 there, so one entry, stored
    // as (5, -1, -1), ticks both rows.
    list->add_choice(HVId(5, 2, 2), "five again", true);
    list->end_fill();
    ASSERT_EQ(list->m_tickedIds.size(), 1);
    EXPECT_EQ(list->m_tickedIds.at(0), HVId(5, -1, -1));
    EXPECT_TRUE(shows_image(list->topLevelItem(0)->icon(0), kCheckOn));
    EXPECT_TRUE(shows_image(list->topLevelItem(1)->icon(0), kCheckOn));
}

TEST_F(SelectList, NoChosenIdsUntickEveryRowChildrenToo) {
    fill({1, 2, 3});
    QTreeWidgetItem* child = new QTreeWidgetItem(list->topLevelItem(0));
    // A row made by hand needs its id as text in the user data of column 0, or the list could not
    // match it with a tick.
    child->setData(0, Qt::UserRole, QVariant(HVId(9, -1, -1).to_qline()));
    // The new choice replaces 1, 2 and 3, and the repeated 9 is kept once.
    list->set_selected_ids({9, 9});
    EXPECT_EQ(list->m_tickedIds.ids(), std::vector<int>({9}));
    EXPECT_TRUE(shows_image(child->icon(0), kCheckOn));
    list->set_selected_ids({});
    EXPECT_EQ(list->m_tickedIds.size(), 0);
    // all_items() includes the child row, whose tick must go as well.
    for (QTreeWidgetItem* row : list->all_items()) EXPECT_TRUE(shows_image(row->icon(0), kCheckOff));
}

TEST_F(SelectList, ClickingATickBoxTogglesTheChoice) {
    fill({2});
    QSignalSpy ticks(list, SIGNAL(id_ticked(HVId, bool)));
    QTreeWidgetItem* first = list->topLevelItem(0);
    // Half the width of column 0 at the row's middle height puts the click in the tick column.
    const QPoint point(list->columnWidth(0) / 2, list->visualItemRect(first).center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    // A new tick joins at the end, so 1 follows 2; the second click on the same spot takes it away
    // again.
    EXPECT_EQ(list->m_tickedIds.ids(), std::vector<int>({2, 1}));
    ASSERT_EQ(ticks.count(), 1);
    EXPECT_TRUE(ticks.at(0).at(1).toBool());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    EXPECT_EQ(list->m_tickedIds.ids(), std::vector<int>({2}));
    EXPECT_TRUE(shows_image(first->icon(0), kCheckOff));
}

TEST_F(SelectList, DumpShowsTheTreeListAsItsBase) {
    std::ostringstream out;
    list->dump(out, 0);
    const std::string text = out.str();
    // rfind with start position 0 can match only at the very beginning, so this asks whether the
    // text starts with the heading.
    EXPECT_EQ(text.rfind("HVSelectListQt", 0), 0u) << text;
    const size_t base = text.find("Base Class");
    ASSERT_NE(base, std::string::npos) << text;
    // The search begins at the base heading, so the tree list's name has to appear after it.
    EXPECT_NE(text.find("HVTreeWidgetQt", base), std::string::npos) << text;
}

}  // namespace
