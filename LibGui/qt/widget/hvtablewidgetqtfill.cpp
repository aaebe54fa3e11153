// How the table is refilled from a presentation table and sized to it.
#include "LibGui/qt/widget/hvtablewidgetqt.h"

#include "LibCore/error/hverror.h"
#include "LibGui/base/data/hvtable.h"
#include "LibGui/qt/widget/hvfitdelegateqt.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidgetItem>

#include <algorithm>

namespace {

// Colour and unit count as well as text and id, so an entry that changes only its colour still
// gets a new item.
bool same_entry(const HVTableEntry& a, const HVTableEntry& b) {
    return a.m_text == b.m_text && a.m_id == b.m_id && a.m_colour == b.m_colour && a.m_unit == b.m_unit;
}

}  // namespace

// The shortcut is tried first; only when it declines is the table emptied and rebuilt between
// begin_fill and end_fill. The entries are gathered on the way so that the next load can be
// compared with this one.
int HVTableWidgetQt::load_table(const HVTable& table, const HVIdList& selected, bool readOnly, bool selectable) {
    // The table's readers hand out references; the content is not changed.
    HVTable& source = const_cast<HVTable&>(table);
    if (load_changed_entries(source, selected, readOnly, selectable)) return HVErrC_ok;
    if (is_error(begin_fill())) return trace_error(HV_LOCATION);
    const int columns = source.column_count();
    const int rows = source.row_count();
    std::vector<HVTableEntry> loaded;
    // Column headers, row headers, then cells by row. With 3 columns and 2 rows that is 3 + 2 + 6
    // = 11 entries, and the cell at row 1, column 2 lies at 5 + 1 * 3 + 2 = 10.
    loaded.reserve(static_cast<size_t>(columns + rows + columns * rows));
    setColumnCount(columns);
    for (int column = 0; column < columns; ++column) {
        loaded.push_back(source.column_header(column));
        set_cell(-1, column, loaded.back(), true, selectable);
    }
    setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        loaded.push_back(source.row_header(row));
        set_cell(row, -1, loaded.back(), true, selectable);
    }
    // Replaces the ids that begin_fill gathered from the old selection: the caller's list decides
    // what is selected, while the current cell noted there is kept.
    m_selectedIds = selected;
    m_selectedIndex.assign(m_selectedIds);
    // Each cell is selected as it is made (set_cell), from the ids just kept.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            loaded.push_back(source.cell(column, row));
            set_cell(row, column, loaded.back(), readOnly, selectable);
        }
    if (is_error(end_fill())) return trace_error(HV_LOCATION);
    // Stored only once end_fill has succeeded. begin_fill emptied m_loaded, so a failed fill
    // leaves no entries behind for a later load to be compared with.
    m_loaded = std::move(loaded);
    m_loadedReadOnly = readOnly;
    m_loadedSelectable = selectable;
    return HVErrC_ok;
}

// Entries that differ get new items, as a fill makes them; the selection and
// current cell are then taken as a fill takes them.
bool HVTableWidgetQt::load_changed_entries(HVTable& source, const HVIdList& selected, bool readOnly,
                                           bool selectable) {
    const int columns = source.column_count();
    const int rows = source.row_count();
    const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    // The size test also catches an m_loaded emptied by another kind of fill: a 3 by 2 table needs
    // 11 entries. Changed flags rule the shortcut out because they go into the making of the
    // items, even those whose entries are equal.
    if (m_loaded.size() != static_cast<size_t>(columns + rows) + cells || columns != columnCount() ||
        rows != rowCount() || readOnly != m_loadedReadOnly || selectable != m_loadedSelectable)
        return false;
    // A row header's width moves the columns' room.
    for (int row = 0; row < rows; ++row)
        if (!same_entry(source.row_header(row), m_loaded[static_cast<size_t>(columns + row)])) return false;
    // Moved out first because begin_cell_update clears m_loaded. The copy is what the source is
    // compared with, and it is brought up to date entry by entry until it describes the new
    // content.
    std::vector<HVTableEntry> loaded = std::move(m_loaded);
    if (!begin_cell_update()) {
        m_loaded = std::move(loaded);
        return false;
    }
    // Must follow begin_cell_update, whose note_kept_cells fills m_selectedIds from the selection
    // on screen.
    m_selectedIds = selected;
    m_selectedIndex.assign(m_selectedIds);
    for (int column = 0; column < columns; ++column) {
        HVTableEntry& kept = loaded[static_cast<size_t>(column)];
        if (same_entry(source.column_header(column), kept)) continue;
        kept = source.column_header(column);
        replace_cell(-1, column, kept, true, selectable);
    }
    // The index advances in the loop header, so it keeps step even when an equal cell is skipped.
    // With 3 columns and 2 rows the cells start at 5, and row 1 starts at 8.
    size_t at = static_cast<size_t>(columns + rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column, ++at) {
            if (same_entry(source.cell(column, row), loaded[at])) continue;
            loaded[at] = source.cell(column, row);
            replace_cell(row, column, loaded[at], readOnly, selectable);
        }
    // A failed fit is left to the full load, which reports it.
    if (is_error(end_cell_update())) return false;
    m_loaded = std::move(loaded);
    return true;
}

// Sorting rules this out because a replaced item could move its row, and later row numbers would
// then mean other records. On success the widget's signals stay blocked until finish_fill, so
// end_cell_update must follow.
bool HVTableWidgetQt::begin_cell_update() {
    if (isSortingEnabled() || !holds_last_fill()) return false;
    blockSignals(true);
    m_keptHorizontal = horizontalScrollBar()->sliderPosition();
    m_keptVertical = verticalScrollBar()->sliderPosition();
    // Tells finish_fill that there is no sort order to put back.
    m_keptSortColumn = -1;
    note_kept_cells();
    selectionModel()->clear();
    m_loaded.clear();
    m_changedColumns.assign(static_cast<size_t>(columnCount()), false);
    return true;
}

// A negative row means the column header; a negative column is ignored, so row headers cannot be
// replaced here. The table owns the new item and deletes the one it displaces. Nothing is selected
// yet: end_cell_update does that for the whole table.
void HVTableWidgetQt::replace_cell(int row, int column, const HVTableEntry& entry, bool readOnly, bool selectable) {
    if (column < 0 || column >= columnCount() || row >= rowCount()) return;
    QTableWidgetItem* item = make_item(entry, readOnly, selectable);
    if (row < 0)
        setHorizontalHeaderItem(column, item);
    else
        setItem(row, column, item);
    m_changedColumns[static_cast<size_t>(column)] = true;
}

// Raising m_filling makes the restored cells gather in m_fillSelection, which finish_fill then
// selects in one go. All cells are gone through, not just the replaced ones, because
// begin_cell_update cleared the whole selection.
int HVTableWidgetQt::end_cell_update() {
    m_filling = true;
    restore_kept_cells();
    if (is_error(finish_fill(&m_changedColumns))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVTableWidgetQt::begin_fill() {
    blockSignals(true);
    m_keptSortOrder = Qt::AscendingOrder;
    m_keptSortColumn = -1;
    if (isSortingEnabled()) {
        if (rowCount() > 0) {
            m_keptSortOrder = horizontalHeader()->sortIndicatorOrder();
            m_keptSortColumn = horizontalHeader()->sortIndicatorSection();
        } else {
            // An empty table has no order worth keeping, so its first rows are sorted by column 0,
            // ascending.
            m_keptSortColumn = 0;
        }
        // Sorting must be off while items are set, or rows would move in the middle of the fill.
        setSortingEnabled(false);
    }
    m_keptHorizontal = horizontalScrollBar()->sliderPosition();
    m_keptVertical = verticalScrollBar()->sliderPosition();
    // Has to come before clear, which deletes the items whose ids are read here.
    note_kept_cells();
    updateGeometry();
    clear();
    m_loaded.clear();
    m_fillSelection.clear();
    m_filling = true;
    return HVErrC_ok;
}

void HVTableWidgetQt::select_kept_cells() {
    if (!m_fillSelection.isEmpty()) selectionModel()->select(m_fillSelection, QItemSelectionModel::Select);
    m_fillSelection.clear();
}

// The current cell is kept as its record's id with the column number, not as a row, so it can be
// found again after rows have moved. Without a current item the cell noted earlier stands.
void HVTableWidgetQt::note_kept_cells() {
    if (QTableWidgetItem* current = currentItem()) m_currentCell = HVId(item_id(current).m_id, current->column());
    m_selectedIds.clear();
    for (QTableWidgetItem* cell : selectedItems()) m_selectedIds.append(item_id(cell));
    m_selectedIndex.assign(m_selectedIds);
}

int HVTableWidgetQt::end_fill() { return finish_fill(nullptr); }

int HVTableWidgetQt::finish_fill(const std::vector<bool>* changed) {
    m_filling = false;
    select_kept_cells();
    // Taken before the fit, to be compared with the state at the end. The two are equal only if
    // the fit altered no size, the scroll positions came back unchanged and no sort was switched
    // on; only then can the fill count as held.
    const FitState unfitted = fit_state();
    if (is_error(fit_to_contents(changed))) {
        blockSignals(false);
        return trace_error(HV_LOCATION);
    }
    // The bars' ranges follow the new rows only once the geometry is laid out.
    updateGeometries();
    horizontalScrollBar()->setSliderPosition(m_keptHorizontal);
    verticalScrollBar()->setSliderPosition(m_keptVertical);
    if (m_keptSortColumn >= 0) {
        // Set before sorting is enabled, because enabling it sorts at once by the column and order
        // the indicator shows.
        horizontalHeader()->setSortIndicator(m_keptSortColumn, static_cast<Qt::SortOrder>(m_keptSortOrder));
        setSortingEnabled(true);
    }
    blockSignals(false);
    m_filledState = fit_state();
    m_fillHeld = m_filledState == unfitted;
    return HVErrC_ok;
}

// m_fillHeld answers for the model's content; comparing the states answers for sizes, font,
// visibility, scrolling and sort order.
bool HVTableWidgetQt::holds_last_fill() const {
    // A refill would close the editor of a cell.
    return m_fillHeld && state() != QAbstractItemView::EditingState && fit_state() == m_filledState;
}

bool HVTableWidgetQt::keep_last_fill() {
    if (!holds_last_fill()) return false;
    blockSignals(true);
    note_kept_cells();
    // As the refill's clear: no cell selected or current until the kept ones are.
    selectionModel()->clear();
    m_filling = true;
    restore_kept_cells();
    m_filling = false;
    select_kept_cells();
    blockSignals(false);
    return true;
}

// Positions without an item, such as line-edit cells, are passed over.
void HVTableWidgetQt::restore_kept_cells() {
    // Without ids kept or a current cell's column no cell is selected or made current.
    const bool restoring = m_selectedIds.size() > 0 || m_currentCell.m_seq >= 0;
    for (int row = 0; restoring && row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column) {
            QTableWidgetItem* cell = item(row, column);
            if (cell && (cell->flags() & Qt::ItemIsSelectable)) restore_cell(cell, item_id(cell), column);
        }
}

bool HVTableWidgetQt::FitState::operator==(const FitState& other) const {
    return size == other.size && minimum == other.minimum && maximum == other.maximum && frame == other.frame &&
           viewport == other.viewport && font == other.font && visible == other.visible && widths == other.widths &&
           heights == other.heights && headerWidth == other.headerWidth && headerMaximum == other.headerMaximum &&
           horizontal == other.horizontal && vertical == other.vertical && sortColumn == other.sortColumn &&
           sortOrder == other.sortOrder;
}

HVTableWidgetQt::FitState HVTableWidgetQt::fit_state() const {
    // The values follow the order of FitState's members. The window's size is among them because
    // fit_to_contents caps the maximum size by it.
    FitState state{size(), minimumSize(), maximumSize(), window()->size(), viewport()->size(), font(), isVisible(), {}, {},
                   verticalHeader()->width(), verticalHeader()->maximumWidth(),
                   horizontalScrollBar()->sliderPosition(), verticalScrollBar()->sliderPosition(),
                   isSortingEnabled() ? horizontalHeader()->sortIndicatorSection() : -1,
                   static_cast<int>(horizontalHeader()->sortIndicatorOrder())};
    for (int column = 0; column < columnCount(); ++column) state.widths.push_back(columnWidth(column));
    for (int row = 0; row < rowCount(); ++row) state.heights.push_back(rowHeight(row));
    return state;
}

// Three rows of 20 give 5 + 60 = 65, or 85 when column 0 has a header item. Without rows the
// result is 5.
int HVTableWidgetQt::content_height() const {
    int height = 5;
    int last = 0;
    for (int row = 0; row < rowCount(); ++row) {
        last = rowHeight(row);
        height += last;
    }
    // The last row's height stands in for the header's.
    if (horizontalHeaderItem(0)) height += last;
    return height;
}

// Unmarked columns keep the width measured last time. A null list, or a column count that no
// longer matches the stored widths, has all columns measured.
std::vector<int> HVTableWidgetQt::content_widths(const std::vector<bool>* changed) {
    const bool all = changed == nullptr || m_contentWidths.size() != static_cast<size_t>(columnCount());
    if (all) m_contentWidths.assign(static_cast<size_t>(columnCount()), 0);
    m_fitDelegate->begin_fit();
    for (int column = 0; column < columnCount(); ++column) {
        if (!all && !(*changed)[static_cast<size_t>(column)]) continue;
        int width = sizeHintForColumn(column);
        // The wider of cells and header wins: a size hint of 40 and a header text 60 wide give 60
        // + 15 = 75.
        if (const QTableWidgetItem* head = horizontalHeaderItem(column))
            width = std::max(width, QFontMetrics(head->font()).boundingRect(head->text()).width() + 15);
        m_contentWidths[static_cast<size_t>(column)] = width;
    }
    m_fitDelegate->end_fit();
    return m_contentWidths;
}

// The limits start from the widget's present ones on each call, so a second pass does not build on
// the first one's results.
void HVTableWidgetQt::fit_height(int extra, int& minHeight, int& maxHeight, bool& tooTall) {
    minHeight = minimumHeight();
    maxHeight = maximumHeight();
    m_colSpec.compute_height(height(), content_height(), extra, minHeight, maxHeight, tooTall);
}

void HVTableWidgetQt::fit_widths(int extra, const std::vector<int>& actual, const std::vector<int>& contents,
                                 std::vector<int>& widths, int& minWidth, int& maxWidth, bool& tooWide) {
    minWidth = minimumWidth();
    maxWidth = maximumWidth();
    m_colSpec.compute_widths(width() - verticalHeader()->width(), extra, false, actual, contents, widths, minWidth,
                             maxWidth, tooWide);
}

int HVTableWidgetQt::fit_columns() { return fit_to_contents(nullptr); }

// The first pass assumes both scroll bars. If the columns fit, no horizontal bar is needed and the
// height is worked out again without it; if the rows then fit too, the widths are worked out again
// without the vertical bar. With bars 17 thick, the extra room drops from 22 to 5.
int HVTableWidgetQt::fit_to_contents(const std::vector<bool>* changed) {
    int minHeight = 0;
    int maxHeight = 0;
    bool tooTall = false;
    fit_height(horizontalScrollBar()->sizeHint().height() + 5, minHeight, maxHeight, tooTall);
    int minWidth = minimumWidth();
    int maxWidth = maximumWidth();
    std::vector<int> widths;
    // Without columns the spec has nothing to fit (and would record a failed assertion).
    if (columnCount() > 0) {
        std::vector<int> actual;
        for (int column = 0; column < columnCount(); ++column) actual.push_back(columnWidth(column));
        const std::vector<int> contents = content_widths(changed);
        bool tooWide = false;
        fit_widths(verticalScrollBar()->sizeHint().width() + 5, actual, contents, widths, minWidth, maxWidth,
                   tooWide);
        if (!tooWide) {
            fit_height(5, minHeight, maxHeight, tooTall);
            if (!tooTall) fit_widths(5, actual, contents, widths, minWidth, maxWidth, tooWide);
        }
    }
    const QWidget* frame = window();
    setMinimumSize(minWidth, minHeight);
    setMaximumSize(std::min(maxWidth, frame->width()), std::min(maxHeight, frame->height()));
    for (size_t column = 0; column < widths.size(); ++column) setColumnWidth(static_cast<int>(column), widths[column]);
    verticalHeader()->setMaximumWidth(frame->width() / 3);
    return HVErrC_ok;
}
