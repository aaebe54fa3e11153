// The calorie main window's day table: a record chosen, edited, its quantity
// typed in place, and its context menu.
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibVezaz/qt/cal/hvcalmainqt.h"
#include "LibVezaz/qt/cal/hvcalmainqtimpl.h"
#include "LibVezaz/qt/cal/hvdcalfieldqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QMenu>
#include <QTableWidgetItem>

#include <string>

namespace {

// Must stay equal to the quantity column the table is filled with, the one column whose record
// cells are not read only; otherwise typed quantities would be ignored here.
const int kQuantityColumn = 0;

}  // namespace

// Any click makes this table the current list, even on an empty cell, but the selection moves only
// when the cell's id finds a record.
void HVCalMainQt::on_dayTable_cellClicked(int row, int column) {
    impl->m_currentList = dayTable;
    if (dayTable->item(row, column) == nullptr) return;
    const int id = dayTable->cell_id(row, column).m_id;
    if (m_vezaz->cal_mgr()->find_record(id) == nullptr) return;
    // A click on the record already first in the selection leaves the whole selection as it is.
    if (dayTable->m_selectedIds.size() > 0 && dayTable->m_selectedIds.first_id() == id) return;
    select_record(id);
}

void HVCalMainQt::on_dayTable_cellDoubleClicked(int row, int column) {
    const int id = dayTable->cell_id(row, column).m_id;
    if (m_vezaz->cal_mgr()->find_record(id) == nullptr) return;
    show_step([this, id] { return edit_record(id); }, HV_LOCATION);
}

// Text that is no number, or a negative one, puts the stored quantity back.
void HVCalMainQt::on_dayTable_cellChanged(int row, int column) {
    QTableWidgetItem* item = dayTable->item(row, column);
    HVDRecord* record = item != nullptr ? m_vezaz->cal_mgr()->find_record(dayTable->cell_id(row, column).m_id) : nullptr;
    if (record != nullptr && column == kQuantityColumn) {
        double serves = 0;
        // Zero is accepted: "0" is stored, while "-1" reads as a number but fails the second test
        // and returns before anything is saved.
        if (!HVDCalFieldQt::read_number(item->text().toStdString(), serves) || serves < 0) {
            show_step([this] { return update_after_edit(); }, HV_LOCATION);
            return;
        }
        record->set_quantity(serves);
    }
    // Cleared before the refresh, since the redraw carries over whatever ids are still selected
    // here.
    dayTable->m_selectedIds.clear();
    impl->m_changeMarker = 0;
    impl->m_changeTime = HVDate::now();
    refresh_after([this] { return m_vezaz->save_changes("Quantity Changed"); });
}

// Only Qt's selection goes: the commands still act on the record chosen.
void HVCalMainQt::on_dayTable_enterPressed() {
    for (QTableWidgetItem* item : dayTable->selectedItems()) item->setSelected(false);
}

void HVCalMainQt::on_dayTable_customContextMenuRequested(QPoint pos) {
    // The position is in viewport coordinates, which is why the viewport also maps it to the
    // screen below.
    QTableWidgetItem* item = dayTable->itemAt(pos);
    if (item == nullptr) return;
    const int id = dayTable->item_id(item).m_id;
    if (id < 0 || m_vezaz->cal_mgr()->find_record(id) == nullptr) return;
    // Selected before the menu opens, because its commands act on the selection and the current
    // list.
    select_record(id);
    impl->m_currentList = dayTable;
    QMenu menu(dayTable);
    // The menu only borrows these actions, so they outlive it when it goes at the end of the call.
    for (QAction* action : {actionCopy, actionEdit, actionDelete}) menu.addAction(action);
    menu.exec(dayTable->viewport()->mapToGlobal(pos));
}
