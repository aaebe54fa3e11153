// A query result shown as a table: its selection and its export as CSV.
#include "LibDatabase/qt/hvqueryresultqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/query/hvqueryid.h"
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"

#include <QHBoxLayout>
#include <QTableWidgetItem>

// Shows a query result in a sortable table, keeps track of the selected rows and writes the result
// as CSV. The object is both the widget and the result, so fill_table hands itself to the table as
// the data. Two lists carry the selection: result rows, and the first record of each. They are set
// by code through select_ids or by the user through the table's signal, and fill_table passes the
// rows back to the table.
HVQueryResultQt::HVQueryResultQt(QWidget* parent) : QWidget(parent), m_horizontalLayout(nullptr), m_table(nullptr) {
    setup_ui();
    m_table->m_colSpec.set_mode(1);
    set_use_row_headers(false);
}

HVQueryResultQt::~HVQueryResultQt() = default;

void HVQueryResultQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVQueryResultQt");
    QWidget::resize(697, 464);
    m_horizontalLayout = new QHBoxLayout(this);
    m_horizontalLayout->setObjectName("horizontalLayout");
    m_horizontalLayout->setSpacing(0);
    m_horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new HVTableWidgetQt(this);
    m_table->setObjectName("table");
    m_table->setSortingEnabled(true);
    m_horizontalLayout->addWidget(m_table);
    setWindowTitle(QWidget::tr("Form"));
    // Finds on_table_itemSelectionChanged through the object name "table", so the table must be
    // made and named before this call.
    QMetaObject::connectSlotsByName(this);
}

std::ostream& HVQueryResultQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVQueryResultQt", &out, indent);
    d.add("m_rowSelected", dump_of(m_rowSelected));
    d.add("m_idSelected", dump_of(m_idSelected));
    d.write_line("Base Class");
    return HVQueryResult::dump(out, indent + 1);
}

// The table's refill blocks its signals and keeps the user's sort, so a
// refill is never taken for a selection.
int HVQueryResultQt::fill_table() {
    if (is_error(m_table->load_table(*this, m_rowSelected, true, true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVQueryResultQt::select_ids(const HVIdList& ids) {
    m_idSelected = ids;
    // The rows are looked up in the present result, so it has to be filled before this. The table
    // itself is not touched: the selection shows at the next fill_table.
    m_rowSelected.clear();
    for (int i = 0; i < ids.size(); ++i)
        for (int row = 0; row < row_id_count(); ++row) {
            const HVQueryId* rowIds = row_ids(row);
            // One id can match several rows, and the order follows ids: for ids 7, 4 and rows
            // whose first ids are 4, 7, 7, the list becomes rows 1, 2, 0.
            if (rowIds && rowIds->id_at(0) == ids.at(i)) m_rowSelected.append(HVId(row, -1, -1));
        }
}

int HVQueryResultQt::write_file(const std::string& fileName) {
    if (is_error(write_csv(fileName))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVQueryResultQt::export_csv(const std::string& fileName) {
    if (!fileName.empty()) return write_file(fileName);
    // With no name given, the file is written later by confirm_export, which displays its own
    // errors, so an ok from here does not mean that a file exists.
    const int status = HVFileSelectQt::select_file_to_save("Export Query as CSV File", HVApplication::documents_dir(),
                                                           "*.csv", false,
                                                           HVSlotQt(this, "1confirm_export( string )"), this);
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVQueryResultQt::confirm_export(string fileName) {
    if (!fileName.empty()) display_error_status(write_file(fileName), 2);
}

// Cells name their result row in their id, so a sorted table selects the
// rows it shows.
void HVQueryResultQt::on_table_itemSelectionChanged() {
    if (m_table->is_scrolling()) return;
    m_rowSelected.clear();
    m_idSelected.clear();
    const QList<QTableWidgetItem*> cells = m_table->selectedItems();
    for (QTableWidgetItem* cell : cells) {
        const HVId rowId = m_table->item_id(cell);
        // The selection comes as cells, so one row can turn up many times: three selected cells of
        // row 5 leave one entry.
        m_rowSelected.add_unique(rowId);
        const HVQueryId* objects = row_ids(rowId.m_id);
        if (objects && objects->count() > 0) m_idSelected.add_unique(objects->id_at(0));
    }
    // An emptied selection clears both lists but sends no signal.
    if (cells.isEmpty()) return;
    // Both lists are complete before the first signal, so a receiver may read them. The first two
    // signals carry just the first entry, and a row without records still sends rowSelected.
    if (m_idSelected.size() > 0) emit idSelected(m_idSelected.first());
    if (m_rowSelected.size() > 0) emit rowSelected(m_rowSelected.first().m_id);
    emit idsSelected(m_idSelected);
}
