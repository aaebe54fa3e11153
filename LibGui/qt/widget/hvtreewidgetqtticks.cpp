// Selection, ticks and the multiple-selection buttons of the tree list.
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>

namespace {

// add_unique of each id, in order, without a walk of the list per id.
void add_unique_ids(HVIdList& list, const std::vector<HVId>& ids) {
    // The index stands in for the list in each lookup and must take in every id appended, or an id
    // given twice would go in twice. With 1, 2 in the list and 2, 3, 3 in ids, the list ends as 1,
    // 2, 3.
    HVTreeIdIndex present;
    present.assign(list);
    for (const HVId& id : ids) {
        if (present.contains(id)) continue;
        list.append(id);
        present.add(id);
    }
}

// Refreshing, a click in the tick column and select all pass over rows without this flag.
bool selectable(const QTreeWidgetItem* row) {
    return (row->flags() & Qt::ItemIsSelectable) != 0;
}

}  // namespace

// The tree's signals are held back, so listeners do not take the clearing for a choice by the
// user. The earlier blocked state is put back rather than false, which keeps a caller's own block
// in force.
void HVTreeWidgetQt::clear_selection() {
    const bool wasBlocked = blockSignals(true);
    clearSelection();
    blockSignals(wasBlocked);
    m_selectedIds.clear();
    m_previousIds.clear();
}

// Rebuilds m_selectedIds from the highlighted rows and keeps the former ids in m_previousIds. In a
// tick mode a highlight of two or more rows also adds them to the ticks; it never takes a tick
// away, and a single row leaves the ticks alone.
void HVTreeWidgetQt::record_selection() {
    m_previousIds = m_selectedIds;
    m_selectedIds.clear();
    const QList<QTreeWidgetItem*> rows = selectedItems();
    std::vector<HVId> ids;
    ids.reserve(static_cast<size_t>(rows.size()));
    for (QTreeWidgetItem* row : rows) ids.push_back(item_id(row));
    add_unique_ids(m_selectedIds, ids);
    if (m_mode != 0 && rows.size() > 1) add_unique_ids(m_tickedIds, ids);
}

const char* HVTreeWidgetQt::tick_icon(bool ticked) const {
    if (m_mode == 1) return ticked ? ":/LibGui/images/32/SelectOn.png" : ":/LibGui/images/32/SelectOff.png";
    return ticked ? ":/LibGui/images/32/CheckOn.png" : ":/LibGui/images/32/CheckOff.png";
}

void HVTreeWidgetQt::show_tick(QTreeWidgetItem* row, bool ticked) {
    // Without a valid tick column, or in mode 0, the row is left exactly as it is.
    if (m_modeColumn < 0 || m_modeColumn >= columnCount() || m_mode == 0) return;
    row->setIcon(m_modeColumn, QIcon(tick_icon(ticked)));
    // The tick is a picture only: a screen reader hears its state in words.
    row->setData(m_modeColumn, Qt::AccessibleDescriptionRole, ticked ? "Ticked" : "Not ticked");
}

void HVTreeWidgetQt::set_tick_icon(QTreeWidgetItem* row, const HVId& id) {
    show_tick(row, m_tickedIds.contains(id));
}

// The ticks live in m_tickedIds and the icons only mirror them, so a change to the list made
// without apply_tick needs this call. The index spares a walk of the list for each row.
void HVTreeWidgetQt::refresh_ticks() {
    if (m_modeColumn < 0) return;
    HVTreeIdIndex ticked;
    ticked.assign(m_tickedIds);
    for (QTreeWidgetItem* row : all_items())
        if (selectable(row)) show_tick(row, ticked.contains(item_id(row)));
}

// Replaces the ticked ids, not the highlighted rows, and emits nothing itself.
void HVTreeWidgetQt::set_selected_ids(const std::vector<int>& ids) {
    m_tickedIds.set_ids(ids);
    refresh_ticks();
}

// Changes list and icon together, and repeating it with the same state does no harm. It emits
// nothing, so that a caller can change many rows and then emit tick_changed once.
void HVTreeWidgetQt::apply_tick(QTreeWidgetItem* row, bool ticked) {
    const HVId id = item_id(row);
    if (ticked)
        m_tickedIds.add_unique(id);
    else
        m_tickedIds.remove(id);
    show_tick(row, ticked);
}

void HVTreeWidgetQt::apply_tick_range(QTreeWidgetItem* first, QTreeWidgetItem* second, bool ticked) {
    // One row is its own range: a flag flipped once would run to the end.
    if (first == second) {
        apply_tick(first, ticked);
        return;
    }
    // The flag flips at both ends, so it does not matter which end comes first in the tree. For
    // rows A, B, C, D with ends D and B: B turns it on, C lies inside, D turns it off but is still
    // ticked as an end.
    bool inside = false;
    for (QTreeWidgetItem* row : all_items()) {
        const bool end = row == first || row == second;
        if (end) inside = !inside;
        if (end || inside) apply_tick(row, ticked);
    }
}

// Without these two rows a Shift click has no start for its range and the select all button works
// on all rows again.
void HVTreeWidgetQt::forget_ticked_rows() {
    m_lastTicked = nullptr;
    m_previousTicked = nullptr;
}

void HVTreeWidgetQt::enter_multiple_selection() {
    // Set before the refresh, since show_tick draws nothing in mode 0 and tick_icon picks its
    // pictures by mode.
    m_mode = 1;
    fit_columns();
    refresh_ticks();
    update_selection_buttons();
    emit mode_changed();
}

void HVTreeWidgetQt::item_clicked(QTreeWidgetItem* row, int column) {
    if (!row) return;
    const HVId id = item_id(row);
    const bool several = m_modeColumn >= 0 && selectedItems().size() > 1;
    if (several) {
        // The mode must be on before the rows are recorded, because record_selection adds to the
        // ticks only in a tick mode.
        if (m_mode == 0) enter_multiple_selection();
        tick_multiple_rows(row);
        return;
    }
    // A click in the tick column only toggles the tick; the recorded selection stays and
    // idSelected is not emitted.
    if (m_modeColumn >= 0 && column == m_modeColumn && m_mode != 0) {
        tick_clicked_row(row);
        return;
    }
    record_selection();
    emit idSelected();
    emit idColSelected(column);
    const int left = mapToGlobal(QPoint(0, 0)).x();
    const int x = QCursor::pos().x();
    // Display is asked for only when the pointer is right of the middle or left of the widget.
    // With left 100 and width 400, x from 100 to 300 only selects, while 301 also displays.
    if (x < left || x > left + width() / 2) emit displaySelected();
}

// record_selection has ticked all highlighted rows by the time the signals go out; id_ticked names
// only the clicked one.
void HVTreeWidgetQt::tick_multiple_rows(QTreeWidgetItem* clicked) {
    record_selection();
    refresh_ticks();
    emit tick_changed();
    emit id_ticked(item_id(clicked), m_tickedIds.contains(item_id(clicked)));
    update_selection_buttons();
}

void HVTreeWidgetQt::tick_clicked_row(QTreeWidgetItem* row) {
    if (!selectable(row)) return;
    const HVId id = item_id(row);
    const bool ticked = !m_tickedIds.contains(id);
    apply_tick(row, ticked);
    // With Shift the whole range takes the clicked row's new state; its rows are not toggled one
    // by one. This must run before m_lastTicked moves on to the clicked row.
    if ((QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) && m_lastTicked)
        apply_tick_range(row, m_lastTicked, ticked);
    m_previousTicked = m_lastTicked;
    m_lastTicked = row;
    emit tick_changed();
    emit id_ticked(id, m_tickedIds.contains(id));
    m_allTicked = false;
    update_selection_buttons();
}

// Acts only when every selectable row is highlighted and there are at least two; one row left out
// ends it, and such partial selections are dealt with in item_clicked.
void HVTreeWidgetQt::selection_changed() {
    int count = 0;
    for (QTreeWidgetItem* row : all_items()) {
        if (!selectable(row)) continue;
        if (!row->isSelected()) return;
        ++count;
    }
    if (count < 2 || m_modeColumn < 0) return;
    if (m_mode == 0) enter_multiple_selection();
    record_selection();
    refresh_ticks();
    emit tick_changed();
    update_selection_buttons();
}

void HVTreeWidgetQt::update_selection_buttons() {
    if (m_multiSelectButton) m_multiSelectButton->setVisible(m_mode == 0);
    if (m_cancelButton) m_cancelButton->setVisible(m_mode == 1);
    if (!m_selectAllButton) return;
    m_selectAllButton->setVisible(m_mode == 1);
    const char* icon = ":/LibGui/images/32/SelectAll.png";
    // The same test as in selectall_pressed, so that the icon shows what the next press will do.
    // Change both together.
    if (m_lastTicked && m_previousTicked && m_tickedIds.size() > 1)
        icon = ":/LibGui/images/32/SelectMid.png";
    else if (m_allTicked)
        icon = ":/LibGui/images/32/SelectNone.png";
    m_selectAllButton->setIcon(QIcon(icon));
}

void HVTreeWidgetQt::multiselect_pressed() {
    enter_multiple_selection();
}

void HVTreeWidgetQt::selectall_pressed() {
    if (m_lastTicked && m_previousTicked && m_tickedIds.size() > 1) {
        // Fills the stretch between the last two clicked rows with the state of the later one. The
        // rows are then forgotten, so the next press is a plain all or none.
        apply_tick_range(m_previousTicked, m_lastTicked, m_tickedIds.contains(item_id(m_lastTicked)));
        forget_ticked_rows();
    } else {
        for (QTreeWidgetItem* row : all_items())
            if (selectable(row)) apply_tick(row, !m_allTicked);
        m_allTicked = !m_allTicked;
    }
    update_selection_buttons();
    emit tick_changed();
}

void HVTreeWidgetQt::selectcancel_pressed() {
    m_mode = 0;
    refresh_ticks();
    fit_columns();
    m_tickedIds.clear();
    m_allTicked = false;
    clear_selection();
    m_selectedIds.clear();
    m_previousIds.clear();
    update_selection_buttons();
    emit mode_changed();
}

int HVTreeWidgetQt::add_selection_buttons(HVButtonBoxQt* box) {
    m_multiSelectButton = box->add_button_connected(":/LibGui/images/32/MultiSelect.png",
                                                    "Select multiple entries to work on.", false, false, this,
                                                    &HVTreeWidgetQt::multiselect_pressed, std::string());
    m_cancelButton = box->add_button_connected(":/LibGui/images/32/SelectCancel.png", "Cancel multiple selection.",
                                               false, false, this, &HVTreeWidgetQt::selectcancel_pressed,
                                               std::string());
    m_selectAllButton = box->add_button_connected(":/LibGui/images/32/SelectAll.png", "Select all/none entries.",
                                                  false, false, this, &HVTreeWidgetQt::selectall_pressed,
                                                  std::string());
    // The new buttons get the visibility that fits the current mode.
    update_selection_buttons();
    return HVErrC_ok;
}
