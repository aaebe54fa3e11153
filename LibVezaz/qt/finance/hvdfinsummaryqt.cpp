// The spending summary's work: building its table, the totals chosen, the selection and
// the export.
#include "LibVezaz/qt/finance/hvdfinsummaryqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/qt/hvqueryresultqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvfeedbackqt.h"
#include "LibGui/qt/widget/hvmulticolumnqt.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/finance/hvdfingraphqt.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidgetItem>

#include <string>

namespace {

const char kMoney[] = "$$$$";
const char kTotalLabel[] = "TOTAL";

}  // namespace

// setup_ui must come first, since it sets the form pointers that init_summary uses. The
// constructor runs no query: the table is first built by update_display. m_controlsButton stays
// null until init_summary adds the buttons.
HVDFinSummaryQt::HVDFinSummaryQt(HVVezaz* vezaz, int selectedId, QWidget* parent)
    : HVDialogQt(parent), m_vezaz(vezaz), m_controlsButton(nullptr), m_selectedId(selectedId) {
    setup_ui();
    init_summary(false);
}

HVDFinSummaryQt::~HVDFinSummaryQt() = default;

int HVDFinSummaryQt::open(HVVezaz* vezaz, int selectedId, QWidget* parent) {
    try {
        auto* dialog = new HVDFinSummaryQt(vezaz, selectedId, parent);
        if (is_error(HVWidgetMgrQt::open_widget(dialog, true, false))) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::ostream& HVDFinSummaryQt::dump(std::ostream& out, int indent) const {
    HVDump d("SummaryQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// An account's id, or one that matches no budget, gives false, and the summary then starts on
// accounts.
bool HVDFinSummaryQt::opened_for_budget() const {
    return m_vezaz->finance_mgr()->find_budget(m_selectedId) != nullptr;
}

// The domain's recalculation first; its status is not examined.
int HVDFinSummaryQt::update_display() {
    // The control slots call build_summary directly, so changing a choice rebuilds the table
    // without this recalculation.
    m_vezaz->update(0);
    if (is_error(build_summary())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Runs in a fixed order: query, transform the rows, fill the table, align its cells, select, draw
// the graph. The transforms change the result and so must precede fill_table, while the alignment
// needs the cells that the fill provides. An error ends the build at that step.
int HVDFinSummaryQt::build_summary() {
    if (queryResult == nullptr)
        return report_error(HVErrC_Assert, HV_LOCATION, "%s", "Assertion Failed: m_ui.queryResult != nullptr");
    // Only the budgets text selects budgets; a different text counts as accounts.
    const bool accounts = showCombo->current_text() != HVFinanceMgr::ReportBudgets;
    if (is_error(m_vezaz->finance_mgr()->build_report_query(accounts, -1, reportCombo->current_text(),
                                                            breakdownCombo->current_text(), *queryResult)))
        return trace_error(HV_LOCATION);
    if (is_error(transform_rows(cumulativeCheckBox->isChecked(), aggregateCheckbox->isChecked())))
        return trace_error(HV_LOCATION);
    if (is_error(queryResult->fill_table())) return trace_error(HV_LOCATION);
    align_cells();
    // The opening id's row is looked up after the fill: it is drawn now and
    // highlighted from the next build on.
    if (m_selectedId >= 0) {
        HVIdList opening;
        opening.append(HVId(m_selectedId, -1, -1));
        queryResult->select_ids(opening);
        // The opening id is used up by the first build that gets this far. Without the reset,
        // every later build would put it back over the user's own selection.
        m_selectedId = -1;
    }
    queryResult->table()->viewport()->update();
    // Drawn last, because the graph takes its rows from the selection, which the opening id may
    // just have set.
    if (is_error(draw_selection())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Running totals, then the totals row, then the groups, which it neither
// forms nor joins; the rows sorted by name with the totals row last.
int HVDFinSummaryQt::transform_rows(bool cumulative, bool aggregate) {
    HVQueryResult& result = *queryResult;
    // Accumulating before the totals row is added means that TOTAL sums the accumulated figures.
    // Rows of 10, 20 and 1, 1 become 10, 30 and 1, 2, and TOTAL then reads 11, 32.
    if (cumulative && is_error(result.summarise(0, 0, kMoney))) return trace_error(HV_LOCATION);
    if (is_error(result.add_total_row({kTotalLabel}, kMoney, 0, true, m_vezaz->id()))) return trace_error(HV_LOCATION);
    if (aggregate && is_error(result.summarise(1, 0, kMoney))) return trace_error(HV_LOCATION);
    // The totals row was added under the database's own id, and the same id tells the sort which
    // row to hold last. The two calls must go on using the same value.
    result.sort_rows_keeping_last(-1, m_vezaz->id());
    // Has to follow the sort, so that the numbers match the final order; the selection is kept by
    // row number.
    result.renumber_rows();
    return HVErrC_ok;
}

void HVDFinSummaryQt::align_cells() {
    HVTableWidgetQt* table = queryResult->table();
    // QTableWidget returns null for a cell that was never given an item, hence the test.
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            if (QTableWidgetItem* cell = table->item(row, column)) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Shared by the build and by a click in the table. A click thus redraws only the graph and leaves
// the query and the table alone.
int HVDFinSummaryQt::draw_selection() {
    if (is_error(graph->update_graph(*queryResult, *queryResult->row_selection()))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------- slots

void HVDFinSummaryQt::close_pressed() {
    // A result of 2 or more means that closing failed, and the feedback check is then skipped.
    if (guard_slot([this] { return close_dialog(0, false); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return HVFeedbackQt::check_feedback(this, false); }, HV_LOCATION);
}

// The table has already recorded the selection.
void HVDFinSummaryQt::summary_clicked(HVId) {
    guard_slot([this] { return draw_selection(); }, HV_LOCATION);
}

void HVDFinSummaryQt::controls_pressed() {
    // isHidden tells whether the controls themselves were hidden. isVisible would also be false
    // while a parent is not on screen, and the first press would then do the wrong thing.
    const bool shown = !summaryControls->isHidden();
    summaryControls->setVisible(!shown);
    m_controlsButton->setIcon(QIcon(shown ? ":/LibGui/images/32/Grow.png" : ":/LibGui/images/32/Collapse.png"));
}

// A new Show resets Cumulative to its default for accounts or budgets.
void HVDFinSummaryQt::summary_updated() {
    // sender() is set only while a signal is being delivered, so a direct call of this slot skips
    // the reset. The blocker keeps setChecked from emitting toggled, which would enter this slot
    // again and build the table twice.
    if (sender() == showCombo) {
        const QSignalBlocker blocker(cumulativeCheckBox);
        cumulativeCheckBox->setChecked(showCombo->current_text() != HVFinanceMgr::ReportBudgets);
    }
    guard_slot([this] { return build_summary(); }, HV_LOCATION);
}

void HVDFinSummaryQt::export_pressed() {
    guard_slot([this] { return queryResult->export_csv(std::string()); }, HV_LOCATION);
}
