// The tree list's refill: what survives it, what is dropped, and how cells show.
#include "LibCore/textstr/hvidstring.h"
#include "LibGui/qt/tests/treelisttestsupport.h"

#include <QScrollBar>
#include <sstream>

using hvguitest::ListSignals;
using hvguitest::TreeList;

namespace {

// 300 rows with two children each, sorted by the name column descending.
struct RefilledList : TreeList {
    // Makes the same tree on each call, so a second call is a refill with known ids. Parents take
    // ids 1 to 300 and their children 1000 + id and 2000 + id; for id 300 that gives 1300 and
    // 2300, so no id occurs twice.
    void fill_tree() {
        list->begin_fill();
        for (int id = 1; id <= 300; ++id) {
            // Adding 1000 gives the names equal length, "row 1001" to "row 1300", so sorting by
            // text gives the same order as sorting by id.
            QTreeWidgetItem* parent =
                list->add_item(HVId(id, -1, -1), "", "row " + std::to_string(1000 + id), std::string(200, 'w'));
            list->add_child_item(parent, HVId(1000 + id, -1, -1), "", "child a");
            list->add_child_item(parent, HVId(2000 + id, -1, -1), "", "child b");
        }
        list->end_fill();
    }
};

// Sets up the state by hand after a first fill, then fills again with the same rows. The
// descending sort puts id 300 at row 0, so row 3 is id 297 and rows 7 and 9 are ids 293 and 291.
TEST_F(RefilledList, SameRowsKeepSelectionExpansionCurrentSortAndScroll) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(true);
    list->sortItems(1, Qt::DescendingOrder);
    fill_tree();
    list->setColumnWidth(1, 150);
    // The wide column gives the horizontal bar a range to scroll in; the assertion on 40 below
    // confirms that the range was large enough.
    list->setColumnWidth(2, 2000);
    list->header()->setSectionResizeMode(2, QHeaderView::Interactive);
    list->topLevelItem(3)->setExpanded(true);
    list->topLevelItem(7)->setSelected(true);
    list->topLevelItem(9)->setSelected(true);
    // Brings m_selectedIds in line with the two rows selected from code just above; the size check
    // below relies on it.
    list->record_selection();
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    list->horizontalScrollBar()->setValue(40);
    const int vertical = list->verticalScrollBar()->value();
    const int horizontal = list->horizontalScrollBar()->value();
    // With a bar still at 0, a refill that loses the scroll position would go unnoticed, so both
    // positions are checked before the refill.
    ASSERT_GT(vertical, 0);
    ASSERT_EQ(horizontal, 40);
    // The id is kept and not the item pointer, because the refill makes new items and the row has
    // to be found again by its id.
    const HVId expanded = list->item_id(list->topLevelItem(3));
    const HVIdList selected = list->m_selectedIds;
    ASSERT_EQ(selected.size(), 2);

    // The spies start after the set-up, so the total of 0 speaks for the refill alone.
    ListSignals spies(list);
    fill_tree();

    EXPECT_EQ(spies.total(), 0);
    // ids() compares as a vector, so the order of the kept ids has to survive too.
    EXPECT_EQ(list->m_selectedIds.ids(), selected.ids());
    EXPECT_TRUE(list->find_item(expanded)->isExpanded());
    // Expanding the new row again must not record its id a second time.
    EXPECT_EQ(list->m_expandedIds.size(), 1);
    EXPECT_EQ(list->topLevelItem(3)->text(1), "row 1297");
    EXPECT_TRUE(list->topLevelItem(7)->isSelected());
    EXPECT_TRUE(list->topLevelItem(9)->isSelected());
    // Rules out selected rows besides the two checked above.
    EXPECT_EQ(list->selectedItems().size(), 2);
    // Rows are added in id order and sorted afterwards: the smaller id was re-selected first.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(9));
    EXPECT_TRUE(list->isSortingEnabled());
    EXPECT_EQ(list->header()->sortIndicatorSection(), 1);
    EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Id 300 is added last and still stands on top, so the sort was applied to the new rows.
    EXPECT_EQ(list->topLevelItem(0)->text(1), "row 1300");
    EXPECT_EQ(list->verticalScrollBar()->value(), vertical);
    EXPECT_EQ(list->horizontalScrollBar()->value(), horizontal);
}

// The ids are kept in the order 20, 5, yet the current row follows the order in which the rows are
// added. Rows stand in id order here, so id 5 is at index 4 and id 20 at index 19.
TEST_F(RefilledList, TheFirstReselectedRowBecomesCurrent) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fill_tree();
    // The ids go straight into the kept list without touching the rows, so the selection seen
    // afterwards is the work of the refill.
    list->m_selectedIds.add_unique(HVId(20, -1, -1));
    list->m_selectedIds.add_unique(HVId(5, -1, -1));
    fill_tree();
    // Rows are added in id order, so row 5 is selected first.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(4));
    EXPECT_TRUE(list->topLevelItem(19)->isSelected());
}

// Keeps three ids of different fate: 2 has no row in the second fill, 11 comes back as a child and
// 3 comes back as a top-level row. After end_fill the kept ids hold 3 alone.
TEST_F(TreeList, GoneRowsAndChildRowsLeaveTheSelectedIds) {
    list->begin_fill();
    QTreeWidgetItem* parent = list->add_item(HVId(1, -1, -1), "", "parent");
    list->add_child_item(parent, HVId(11, -1, -1), "", "child");
    list->add_item(HVId(2, -1, -1), "", "two");
    list->add_item(HVId(3, -1, -1), "", "three");
    list->end_fill();
    list->m_selectedIds.add_unique(HVId(2, -1, -1));
    list->m_selectedIds.add_unique(HVId(11, -1, -1));
    list->m_selectedIds.add_unique(HVId(3, -1, -1));

    list->begin_fill();
    parent = list->add_item(HVId(1, -1, -1), "", "parent");
    QTreeWidgetItem* child = list->add_child_item(parent, HVId(11, -1, -1), "", "child");
    list->add_item(HVId(3, -1, -1), "", "three");
    list->end_fill();

    EXPECT_EQ(list->m_selectedIds.ids(), std::vector<int>({3}));
    // The child was selected again while it was added; only its id is dropped.
    EXPECT_TRUE(child->isSelected());
}

// The row for id 1 matches a kept id and is destroyed before end_fill. A fill that remembered rows
// to select by plain pointer would be left with a dangling one, so this order of steps has to
// work.
TEST_F(TreeList, ARowDeletedDuringTheFillIsNotSelectedAfterwards) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->m_selectedIds.add_unique(HVId(1, -1, -1));
    list->m_selectedIds.add_unique(HVId(2, -1, -1));
    list->begin_fill();
    delete list->add_item(HVId(1, -1, -1), "", "deleted");
    QTreeWidgetItem* kept = list->add_item(HVId(2, -1, -1), "", "kept");
    list->end_fill();
    EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem*>({kept}));
    // The deleted row was the first match, but the current row must be the first match that still
    // exists.
    EXPECT_EQ(list->currentItem(), kept);
}

// No end_fill follows this call, so the selection has to take effect inside add_item_selected
// itself, and without an itemSelectionChanged signal.
TEST_F(TreeList, ARowAddedOutsideARefillIsSelectedAtOnce) {
    fill(2);
    QSignalSpy changes(list, SIGNAL(itemSelectionChanged()));
    QTreeWidgetItem* row = list->add_item_selected(HVId(9, -1, -1), true, "", "late");
    EXPECT_TRUE(row->isSelected());
    EXPECT_EQ(changes.count(), 0);
}

// Two begin_fill calls meet one end_fill. If the second call saved the list's state while the
// first had it switched off, end_fill would restore the wrong values; sorting, updates and signals
// are therefore checked one by one.
TEST_F(TreeList, ARefillLeftUnendedIsEndedByTheNext) {
    list->setSortingEnabled(true);
    list->sortItems(1, Qt::DescendingOrder);
    list->begin_fill();
    list->add_item(HVId(1, -1, -1), "", "a");
    list->begin_fill();
    list->add_item(HVId(1, -1, -1), "", "a");
    list->add_item(HVId(2, -1, -1), "", "b");
    list->end_fill();
    EXPECT_TRUE(list->isSortingEnabled());
    EXPECT_TRUE(list->updatesEnabled());
    EXPECT_FALSE(list->signalsBlocked());
    // Row "b" was added after "a" and stands above it, so the descending sort is in force again.
    EXPECT_EQ(list->topLevelItem(0)->text(1), "b");
}

TEST_F(TreeList, WildcardIdsSelectEveryMatchingRow) {
    // Two rows are to be selected together, which Qt's single selection mode would not allow.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A part of -1 matches whatever value stands there: (4, -1, -1) fits (4, 1, 7) and (4, 2, 7),
    // but not (5, 1, 7).
    list->m_selectedIds.add_unique(HVId(4, -1, -1));
    list->begin_fill();
    QTreeWidgetItem* first = list->add_item(HVId(4, 1, 7), "", "a");
    QTreeWidgetItem* second = list->add_item(HVId(4, 2, 7), "", "b");
    QTreeWidgetItem* other = list->add_item(HVId(5, 1, 7), "", "c");
    list->end_fill();
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    EXPECT_FALSE(other->isSelected());
    // The wildcard id stays as one entry and is not replaced by the ids of the two rows it
    // matched.
    EXPECT_EQ(list->m_selectedIds.size(), 1);
}

// Covers where a row's id is stored and how it is looked up, with a child, a wildcard id and one
// id used by two rows.
TEST_F(TreeList, RowsKeepTheirIdsAndAreFoundByMatchingIds) {
    list->begin_fill();
    QTreeWidgetItem* parent = list->add_item(HVId(7, 3, 2), "", "parent");
    QTreeWidgetItem* child = list->add_child_item(parent, HVId(8, -1, -1), "", "child");
    QTreeWidgetItem* second = list->add_item(HVId(9, -1, -1), "", "second");
    list->add_item(HVId(7, 3, 2), "", "same id again");
    list->end_fill();

    EXPECT_EQ(list->item_id(parent), HVId(7, 3, 2));
    // The id is stored in the user data of column 0 as a QLine, its three numbers in order and 0
    // as the fourth. Code that reads this data directly depends on that layout.
    EXPECT_EQ(parent->data(0, Qt::UserRole).toLine(), QLine(7, 3, 2, 0));
    // The order is depth first: the child follows its parent and comes before the next top-level
    // row.
    EXPECT_EQ(list->all_items(), std::vector<QTreeWidgetItem*>({parent, child, second, list->topLevelItem(2)}));
    // Two rows match this id, and the first one in list order is the answer.
    EXPECT_EQ(list->find_item(HVId(7, -1, -1)), parent);
    // Wildcards count on the stored side as well: the child's (8, -1, -1) answers to (8, 5, 5).
    EXPECT_EQ(list->find_item(HVId(8, 5, 5)), child);
    // The second number is 4 against a stored 3, with no wildcard on either side, so nothing is
    // found.
    EXPECT_EQ(list->find_item(HVId(7, 4, 2)), nullptr);
    const HVIdList top = list->top_level_ids();
    // There are three top-level rows but two ids: the repeated (7, 3, 2) is listed once, and the
    // child's id is left out.
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top.at(0), HVId(7, 3, 2));
    EXPECT_EQ(top.at(1), HVId(9, -1, -1));
}

// Setting text beyond an item's last column makes a QTreeWidgetItem grow, so the row's own column
// count shows whether "two" and "three" were really left out.
TEST_F(TreeList, TextsForMissingColumnsAreDropped) {
    list->setColumnCount(2);
    list->begin_fill();
    QTreeWidgetItem* row = list->add_item(HVId(1, -1, -1), "zero", "one", "two", "three");
    list->end_fill();
    EXPECT_EQ(row->columnCount(), 2);
    EXPECT_EQ(row->text(1), "one");
}

TEST_F(TreeList, ResourcePngTextsShowAsIcons) {
    struct Case {
        std::string text;
        bool icon;
    };
    // An icon needs ":/" at the start as well as ".png" at the end. The second text lacks the
    // prefix, the third has it in the wrong place, the fourth has a colon alone, and the last
    // checks text outside ASCII.
    const Case cases[] = {{":/LibGui/images/32/Edit.png", true},
                          {"x.png", false},
                          {"a:/b.png", false},
                          {":no image", false},
                          {"caf\xc3\xa9", false}};
    for (const Case& c : cases) {
        list->begin_fill();
        QTreeWidgetItem* row = list->add_item(HVId(1, -1, -1), "", c.text);
        list->end_fill();
        if (c.icon) {
            EXPECT_TRUE(hvguitest::shows_image(row->icon(1), c.text.c_str())) << c.text;
            // The path must not show beside the picture, so the cell's text is emptied.
            EXPECT_TRUE(row->text(1).isEmpty()) << c.text;
        } else {
            EXPECT_TRUE(row->icon(1).isNull()) << c.text;
            // Compared as UTF-8 bytes: the last case has 5 bytes, and reading them as Latin-1
            // would give 7 on the way back.
            EXPECT_EQ(row->text(1).toUtf8().toStdString(), c.text);
        }
    }
}

// The branch is made outside the list, gets its children there and is put in as a whole by
// add_branch. The children must still end with their ids, the kept selection and their texts as
// given.
TEST_F(TreeList, RowsOfMadeTextsUnderABranchKeepIdsSelectionAndTheirTextsAsTheyAre) {
    list->setColumnCount(3);
    list->m_selectedIds.add_unique_id(8, -1, -1);
    list->begin_fill();
    QTreeWidgetItem* branch = list->new_branch(HVId(7, -1, -1), "branch");
    QTreeWidgetItem* picked = list->add_child_texts(branch, HVId(8, -1, -1), {"a", ":/LibGui/images/32/Edit.png"});
    // Texts fill the columns from 0 on, so with three columns "two" lands in column 2 and the
    // fourth text has no place.
    QTreeWidgetItem* other = list->add_child_texts(branch, HVId(9, -1, -1), {"b", "one", "two", "dropped"});
    list->add_branch(branch);
    list->end_fill();
    EXPECT_EQ(list->find_item(HVId(8, -1, -1)), picked);
    EXPECT_EQ(list->item_id(other), HVId(9, -1, -1));
    EXPECT_TRUE(picked->isSelected());
    EXPECT_FALSE(other->isSelected());
    // The same path given to add_item becomes an icon; add_child_texts leaves it as plain text.
    EXPECT_TRUE(picked->icon(1).isNull());
    EXPECT_EQ(picked->text(1), ":/LibGui/images/32/Edit.png");
    EXPECT_EQ(other->columnCount(), 3);
    EXPECT_EQ(other->text(2), "two");
}

std::string id_text(const HVId& id) {
    std::ostringstream out;
    out << id;
    return out.str();
}

std::string ids_text(const HVIdList& ids) {
    std::string out;
    // The space after each id also separates the last one from the "ticked" label that list_face
    // puts behind it.
    for (int i = 0; i < ids.size(); ++i) out += id_text(ids.at(i)) + " ";
    return out;
}

// What a refilled list shows, row by row: ids, texts, icons, colours,
// selection and expansion; then the current row, the kept ids and the widths.
std::vector<std::string> list_face(const HVTreeWidgetQt& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list.topLevelItem(i);
        std::string line = id_text(list.item_id(row));
        // An icon is noted as present or not, without saying which picture it is. A cell with no
        // background set prints the default brush's colour, so a colour lost in one of the two
        // ways still shows as a difference.
        for (int column = 0; column < list.columnCount(); ++column)
            line += " [" + row->text(column).toStdString() + (row->icon(column).isNull() ? "" : " icon") + " " +
                    row->background(column).color().name().toStdString() + "]";
        line += row->isSelected() ? " selected" : "";
        line += row->isExpanded() ? " expanded" : "";
        out.push_back(line);
    }
    out.push_back("current " + (list.currentItem() ? id_text(list.item_id(list.currentItem())) : "none"));
    out.push_back("selected " + ids_text(list.m_selectedIds) + "ticked " + ids_text(list.m_tickedIds));
    for (int column = 0; column < list.columnCount(); ++column)
        out.push_back("width " + std::to_string(list.columnWidth(column)));
    return out;
}

// Rows built outside the list and put in at once end as rows added one by
// one: in every mode, with kept selections, expansions and ticks, with
// icons given by text and set by the window after the row was made.
TEST_F(TreeList, RowsPutInAtOnceEndAsRowsAddedOneByOne) {
    const struct {
        int mode;
        std::vector<int> selected;
        std::vector<int> expanded;
        std::vector<int> ticked;
    } cases[] = {{0, {}, {}, {}}, {0, {2, 5}, {3}, {}}, {1, {4}, {}, {1, 4}}, {2, {}, {2}, {3, 6}}};
    for (const auto& c : cases) {
        std::vector<std::vector<std::string>> faces;
        // The one-by-one way runs first, so faces[0] is the reference and faces[1] the rows put in
        // at once. Each way gets a fresh list, so no state carries over.
        for (const bool atOnce : {false, true}) {
            HVTreeWidgetQt filled(&window);
            filled.setGeometry(0, 0, 600, 500);
            filled.setColumnCount(3);
            filled.setHeaderLabels({"Tick", "Name", "Note"});
            filled.m_columnSpec.set_sizing(true, false, false, 0, 100000, true, true, 0, 100000);
            filled.set_mode(c.mode, c.mode == 0 ? -1 : 0);
            filled.show();
            // The kept ids are in place before begin_fill, so both ways have to apply the same
            // state to rows that do not exist yet.
            for (const int id : c.selected) filled.m_selectedIds.add_unique_id(id, -1, -1);
            for (const int id : c.expanded) filled.m_expandedIds.add_unique_id(id, -1, -1);
            for (const int id : c.ticked) filled.m_tickedIds.add_unique_id(id, -1, -1);
            filled.begin_fill();
            QList<QTreeWidgetItem*> rows;
            for (int id = 1; id <= 6; ++id) {
                const HVId rowId(id, -1, -1);
                const std::string name = "row " + std::to_string(id);
                // Row 4 gets its icon by text; the other notes grow from 3 letters for id 1 to 18
                // for id 6, so the contents differ in width.
                const std::string note = id == 4 ? ":/LibGui/images/32/Edit.png" : std::string(id * 3, 'n');
                QTreeWidgetItem* row = atOnce ? filled.new_branch(rowId, "", name, note)
                                              : filled.add_item(rowId, "", name, note);
                // With atOnce the row is not in the list yet, otherwise it already is; an icon set
                // now must survive in both cases.
                if (id % 2 == 0) row->setIcon(1, QIcon(":/LibGui/images/32/Add.png"));
                if (id == 5) row->setBackground(2, QColor(200, 10, 10));
                rows.push_back(row);
            }
            // The rows have to be in the list before end_fill closes the refill.
            if (atOnce) filled.add_branches(rows);
            filled.end_fill();
            faces.push_back(list_face(filled));
        }
        EXPECT_EQ(faces[1], faces[0]) << "mode " << c.mode;
    }
}

// Called without begin_fill or end_fill around it. The rows keep the order of the names, 3 before
// 1, so they are not sorted by id.
TEST_F(TreeList, FillFromIdNamesPutsEachNameInColumnZero) {
    HVIdString names;
    names.add(HVId(3, -1, -1), "three");
    names.add(HVId(1, -1, -1), "one");
    EXPECT_EQ(list->fill_from_id_names(names), HVErrC_ok);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "three");
    EXPECT_EQ(list->item_id(list->topLevelItem(1)), HVId(1, -1, -1));
    EXPECT_TRUE(list->topLevelItem(1)->text(1).isEmpty());
}

// Outside a fill the kept ids follow the rows: expanding stores the full id (1, 2, 3), and
// collapsing takes it out again.
TEST_F(TreeList, ExpandingAndCollapsingByTheUserKeepTheIds) {
    list->begin_fill();
    QTreeWidgetItem* parent = list->add_item(HVId(1, 2, 3), "", "parent");
    list->add_child_item(parent, HVId(2, -1, -1), "", "child");
    list->end_fill();
    parent->setExpanded(true);
    EXPECT_EQ(list->m_expandedIds.size(), 1);
    EXPECT_EQ(list->m_expandedIds.at(0), HVId(1, 2, 3));
    parent->setExpanded(false);
    EXPECT_EQ(list->m_expandedIds.size(), 0);
}

TEST_F(TreeList, ContentHeightCountsShownRowsAndTheHeader) {
    // With no row to take a height from, the fixed 5 pixels remain, although the header is shown.
    EXPECT_EQ(list->content_height(), 5);
    list->begin_fill();
    QTreeWidgetItem* parent = list->add_item(HVId(1, -1, -1), "", "parent");
    list->add_child_item(parent, HVId(2, -1, -1), "", "child");
    list->add_item(HVId(3, -1, -1), "", "last");
    list->end_fill();
    const int rowHeight = list->visualItemRect(parent).height();
    ASSERT_GT(rowHeight, 0);
    // The collapsed child adds nothing; the last row stands in for the header.
    EXPECT_EQ(list->content_height(), 5 + 3 * rowHeight);
    parent->setExpanded(true);
    // Four row heights now: parent, child, last row and one for the header.
    EXPECT_EQ(list->content_height(), 5 + 4 * rowHeight);
    list->setHeaderHidden(true);
    // Hiding the header takes its share away, which leaves the three shown rows.
    EXPECT_EQ(list->content_height(), 5 + 3 * rowHeight);
}

TEST_F(TreeList, ResizingColumnsFitTheirContentsAndHeaders) {
    // Starts narrower than the contents, so the column has to grow for the test to pass.
    list->setColumnWidth(1, 30);
    list->m_columnSpec.set_mode(1);
    list->begin_fill();
    list->add_item(HVId(1, -1, -1), "", "a rather long name of a row", "n");
    list->end_fill();
    // A header needs its text's width plus 10 pixels; the column takes the larger of this and its
    // contents.
    const int header = QFontMetrics(list->headerItem()->font(1)).horizontalAdvance("Name") + 10;
    // QTreeView declares this method protected, while it is public in QAbstractItemView. The cast
    // makes the call possible and, the method being virtual, still runs the tree's version.
    const int content = static_cast<QAbstractItemView*>(list)->sizeHintForColumn(1);
    EXPECT_EQ(list->columnWidth(1), std::max(content, header));
    EXPECT_GT(list->columnWidth(1), 30);
    EXPECT_LE(list->maximumWidth(), window.width());
}

// The counterpart of the test above: without set_mode on the column spec, a fill leaves the width
// alone.
TEST_F(TreeList, OtherColumnsKeepTheirWidths) {
    list->setColumnWidth(1, 80);
    fill(2);
    EXPECT_EQ(list->columnWidth(1), 80);
}

// Column 0 has a rule in the column spec and serves as the tick column. Changing the mode alone
// must hide it, with no refill in between.
TEST_F(TreeList, ModeZeroHidesARuledTickColumn) {
    list->m_columnSpec.add_column(false, false, 0, 100);
    list->set_mode(1, 0);
    fill(3);
    EXPECT_FALSE(list->isColumnHidden(0));
    list->set_mode(0, 0);
    EXPECT_TRUE(list->isColumnHidden(0));
}

TEST_F(TreeList, DumpWritesTheModes) {
    list->set_mode(2, 0);
    std::ostringstream out;
    list->dump(out, 0);
    const std::string text = out.str();
    // rfind with position 0 can match at the start alone, so this checks what the text begins
    // with.
    EXPECT_EQ(text.rfind("HVTreeWidgetQt", 0), 0u) << text;
    EXPECT_NE(text.find("mode"), std::string::npos) << text;
    EXPECT_NE(text.find("modeColumn"), std::string::npos) << text;
    EXPECT_EQ(text.find("Base Class"), std::string::npos) << text;
}

}  // namespace
