// Tick modes of the tree list: tick clicks, shift ranges, the selection buttons.
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/tests/treelisttestsupport.h"

#include <QAbstractButton>

using hvguitest::ListSignals;
using hvguitest::shows_image;
using hvguitest::TreeList;

namespace {

const char* kSelectOn = ":/LibGui/images/32/SelectOn.png";
const char* kSelectOff = ":/LibGui/images/32/SelectOff.png";

// A list in multiple selection with its three buttons, eight rows.
struct TickList : TreeList {
    HVButtonBoxQt* box;
    // The base fixture's window and list exist before this body runs. The mode is set before fill,
    // so the eight rows are made with the tick column in use.
    TickList() : box(new HVButtonBoxQt(&window)) {
        box->show();
        list->add_selection_buttons(box);
        list->set_mode(1, 0);
        fill(8);
    }
    std::vector<int> ticked() const { return list->m_tickedIds.ids(); }
    bool select_all_shows(const char* path) const { return shows_image(list->selectall_button()->icon(), path); }
};

// Row indexes start at 0 and ids at 1: the plain click on row(1) ticks id 2, and the shift click
// on row(4) extends that to ids 2 to 5.
TEST_F(TickList, ShiftClickTicksTheRangeAndSelectAllAppliesTheLastState) {
    QSignalSpy ticks(list, SIGNAL(id_ticked(HVId, bool)));
    QSignalSpy changes(list, SIGNAL(tick_changed()));
    click(row(1), 0);
    EXPECT_EQ(ticked(), std::vector<int>({2}));
    click(row(4), 0, Qt::ShiftModifier);
    std::vector<int> range = ticked();
    // Sorted because the order in which a range adds its ids is not part of what is tested.
    std::sort(range.begin(), range.end());
    EXPECT_EQ(range, std::vector<int>({2, 3, 4, 5}));
    // One id_ticked signal per click: the shift click reports the clicked row, id 5, and not the
    // rows between.
    ASSERT_EQ(ticks.count(), 2);
    EXPECT_EQ(ticks.at(1).at(0).value<HVId>(), HVId(5, -1, -1));
    EXPECT_TRUE(ticks.at(1).at(1).toBool());
    EXPECT_EQ(changes.count(), 2);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(shows_image(row(i)->icon(0), kSelectOn)) << i;
    EXPECT_TRUE(shows_image(row(5)->icon(0), kSelectOff));
    EXPECT_TRUE(select_all_shows(":/LibGui/images/32/SelectMid.png"));

    // Row 5 was ticked last, so the range is ticked (again) and the rows forgotten.
    list->m_tickedIds.remove(HVId(3, -1, -1));
    list->selectall_pressed();
    range = ticked();
    std::sort(range.begin(), range.end());
    EXPECT_EQ(range, std::vector<int>({2, 3, 4, 5}));
    EXPECT_EQ(changes.count(), 3);
    // The range is used up, so the button shows SelectAll again although four of the eight rows
    // are ticked.
    EXPECT_TRUE(select_all_shows(":/LibGui/images/32/SelectAll.png"));
}

// Two plain clicks are enough to mark a range, here from id 1 to id 4; no shift key is needed.
TEST_F(TickList, UntickingTheLastRowOfARangeUnticksTheRange) {
    click(row(0), 0);
    click(row(3), 0);
    EXPECT_EQ(ticked(), std::vector<int>({1, 4}));
    list->m_tickedIds.add_unique(HVId(7, -1, -1));
    // Taking the id out directly changes the last row's state without a click, so the range stays
    // as it was. Id 7 is added to show that select-all touches the range and not the whole list.
    list->m_tickedIds.remove(HVId(4, -1, -1));
    list->selectall_pressed();
    // Rows 1 to 4 take row 4's state; row 7 lies outside the range.
    EXPECT_EQ(ticked(), std::vector<int>({7}));
    EXPECT_TRUE(shows_image(row(0)->icon(0), kSelectOff));
}

// row(6) holds id 7 and cannot be selected, so select-all passes over it. The button still changes
// to SelectNone, as the remaining rows are ticked.
TEST_F(TickList, SelectAllWithoutARangeTicksEverythingThenNothing) {
    row(6)->setFlags(row(6)->flags() & ~Qt::ItemIsSelectable);
    QSignalSpy changes(list, SIGNAL(tick_changed()));
    list->selectall_button()->click();
    EXPECT_EQ(ticked(), std::vector<int>({1, 2, 3, 4, 5, 6, 8}));
    EXPECT_TRUE(select_all_shows(":/LibGui/images/32/SelectNone.png"));
    EXPECT_TRUE(shows_image(row(7)->icon(0), kSelectOn));
    list->selectall_button()->click();
    EXPECT_TRUE(ticked().empty());
    EXPECT_TRUE(select_all_shows(":/LibGui/images/32/SelectAll.png"));
    EXPECT_TRUE(shows_image(row(7)->icon(0), kSelectOff));
    // One signal per press of the button, not one per row.
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(TickList, ANonSelectableTickCellDoesNothing) {
    row(3)->setFlags(row(3)->flags() & ~Qt::ItemIsSelectable);
    ListSignals spies(list);
    // Called directly, so the list's own handling of the flag is tested and not Qt's treatment of
    // the mouse click.
    list->item_clicked(row(3), 0);
    EXPECT_EQ(spies.total(), 0);
    EXPECT_TRUE(ticked().empty());
}

// The range starts and ends at the same row, so a shift click acts as a plain one: the tick goes
// on, off and on again.
TEST_F(TickList, AShiftClickOnTheLastTickedRowSetsThatRowOnly) {
    click(row(2), 0);
    click(row(2), 0, Qt::ShiftModifier);
    EXPECT_TRUE(ticked().empty());
    click(row(2), 0, Qt::ShiftModifier);
    EXPECT_EQ(ticked(), std::vector<int>({3}));
}

// The refill keeps the ticks but forgets the last clicked row. The shift click on row(5) therefore
// adds id 6 alone; with the old start it would have ticked ids 3 to 6.
TEST_F(TickList, AShiftClickAfterARefillTicksOneRow) {
    click(row(1), 0);
    fill(8);
    EXPECT_EQ(ticked(), std::vector<int>({2}));
    EXPECT_TRUE(shows_image(row(1)->icon(0), kSelectOn));
    click(row(5), 0, Qt::ShiftModifier);
    EXPECT_EQ(ticked(), std::vector<int>({2, 6}));
    // No range after a refill: select-all ticks all.
    list->selectall_pressed();
    EXPECT_EQ(ticked().size(), 8u);
}

// The fixture starts in mode 1, where cancel and select-all show; mode 2 hides all three buttons.
// isVisibleTo asks relative to the window, so the answer does not depend on the window itself
// being shown.
TEST_F(TickList, ButtonsShowByMode) {
    EXPECT_FALSE(list->multiselect_button()->isVisibleTo(&window));
    EXPECT_TRUE(list->selectcancel_button()->isVisibleTo(&window));
    EXPECT_TRUE(list->selectall_button()->isVisibleTo(&window));
    EXPECT_EQ(list->selectall_button()->toolTip(), "Select all/none entries.");
    EXPECT_EQ(list->selectcancel_button()->toolTip(), "Cancel multiple selection.");
    EXPECT_EQ(list->multiselect_button()->toolTip(), "Select multiple entries to work on.");
    list->set_mode(2, 0);
    EXPECT_FALSE(list->multiselect_button()->isVisibleTo(&window));
    EXPECT_FALSE(list->selectcancel_button()->isVisibleTo(&window));
    EXPECT_FALSE(list->selectall_button()->isVisibleTo(&window));
    // The mode change swaps the pictures of existing rows without a refill.
    EXPECT_TRUE(shows_image(row(0)->icon(0), ":/LibGui/images/32/CheckOff.png"));
}

TEST_F(TickList, CancelLeavesMultipleSelectionAndEmptiesEverything) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    click(row(1), 0);
    // A click outside the tick column, so that cancel finds a selection to empty as well as a
    // tick.
    click(row(2), 1);
    QSignalSpy modes(list, SIGNAL(mode_changed()));
    list->selectcancel_button()->click();
    EXPECT_EQ(list->mode(), 0);
    EXPECT_TRUE(ticked().empty());
    EXPECT_EQ(list->m_selectedIds.size(), 0);
    EXPECT_EQ(list->m_previousIds.size(), 0);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(modes.count(), 1);
    EXPECT_TRUE(list->multiselect_button()->isVisibleTo(&window));
    EXPECT_FALSE(list->selectall_button()->isVisibleTo(&window));

    list->multiselect_button()->click();
    EXPECT_EQ(list->mode(), 1);
    EXPECT_EQ(modes.count(), 2);
}

// Set from code, the mode changes without a signal, whereas the buttons in the test above emit
// mode_changed.
TEST_F(TickList, SetModeZeroEmptiesTicksSilently) {
    click(row(1), 0);
    ListSignals spies(list);
    list->set_mode(0, 0);
    EXPECT_TRUE(ticked().empty());
    EXPECT_EQ(list->mode(), 0);
    EXPECT_EQ(spies.total(), 0);
}

// Going from mode 1 to mode 2 keeps the ticked ids and redraws them with the check pictures,
// unlike a change to mode 0, which empties them.
TEST_F(TickList, TicksSurviveACheckListModeChange) {
    click(row(1), 0);
    list->set_mode(2, 0);
    EXPECT_EQ(ticked(), std::vector<int>({2}));
    EXPECT_TRUE(shows_image(row(1)->icon(0), ":/LibGui/images/32/CheckOn.png"));
}

// One selected row leaves the mode at 0. The second one switches to mode 1 and turns both selected
// rows into ticks, ids 1 and 4.
TEST_F(TreeList, ControlClickingASecondRowEntersMultipleSelection) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->set_mode(0, 0);
    fill(5);
    QSignalSpy modes(list, SIGNAL(mode_changed()));
    QSignalSpy ticks(list, SIGNAL(id_ticked(HVId, bool)));
    click(row(0), 1);
    EXPECT_EQ(list->mode(), 0);
    click(row(3), 1, Qt::ControlModifier);
    EXPECT_EQ(list->mode(), 1);
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(list->m_tickedIds.ids(), std::vector<int>({1, 4}));
    // The signal reports the row just clicked; id 1 becomes ticked without one.
    ASSERT_EQ(ticks.count(), 1);
    EXPECT_EQ(ticks.at(0).at(0).value<HVId>(), HVId(4, -1, -1));
    EXPECT_TRUE(shows_image(row(3)->icon(0), kSelectOn));
}

// The keyboard selects the rows without a mouse click, so the change of mode cannot depend on
// clicks alone.
TEST_F(TreeList, SelectingEveryRowEntersMultipleSelection) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->set_mode(0, 0);
    fill(4);
    QSignalSpy modes(list, SIGNAL(mode_changed()));
    QSignalSpy changes(list, SIGNAL(tick_changed()));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->mode(), 1);
    EXPECT_EQ(modes.count(), 1);
    // How often the signal comes is left open; at least once is required.
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(list->m_tickedIds.size(), 4);
}

// set_mode is not called here, so no tick column has been given. Several selected rows must then
// leave the mode at 0 and tick nothing.
TEST_F(TreeList, ATickColumnIsNotNeededForAPlainList) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fill(3);
    list->selectAll();
    click(row(1), 1, Qt::ControlModifier);
    EXPECT_EQ(list->mode(), 0);
    EXPECT_EQ(list->m_tickedIds.size(), 0);
}

}  // namespace
