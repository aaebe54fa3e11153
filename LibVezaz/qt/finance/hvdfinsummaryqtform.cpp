// The spending summary's form, its buttons, its choices and its wiring.
#include "LibVezaz/qt/finance/hvdfinsummaryqt.h"

#include "LibDatabase/qt/hvqueryresultqt.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvmulticolumnqt.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibVezaz/qt/finance/hvdfingraphqt.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <string>

// Creates and arranges the widgets but leaves the combos empty; fill_choices supplies their
// entries later. The constructor calls this before init_summary, which uses nearly all of these
// pointers.
void HVDFinSummaryQt::setup_ui() {
    if (objectName().isEmpty()) setObjectName("HVDFinSummaryQt");
    resize(1068, 728);
    setWindowTitle("Dialog");
    verticalLayout_2 = new_tight_layout(this, "verticalLayout_2");
    buttonBox = new_raised_button_box(this, "buttonBox");
    verticalLayout_2->addWidget(buttonBox);
    mainFrame = new_raised_frame(this, "mainFrame");
    verticalLayout = new_tight_layout(mainFrame, "verticalLayout");
    // Must exist before the add_choice calls, which make it the parent of their labels and combos.
    summaryControls = named(new HVMultiColumnQt(mainFrame), "summaryControls");
    // Held in a local because summaryControls remakes its layout when it stacks or unstacks; a
    // pointer kept beyond the set-up could go stale.
    auto* horizontalLayout_2 = named(new QHBoxLayout(summaryControls), "horizontalLayout_2");
    add_choice(showLayout, "showLayout", showLabel, "showLabel", "Show  ", showCombo, "showCombo");
    add_choice(breakdownLayout, "breakdownLayout", breakdownLabel, "breakdownLabel", "Breakdown  ", breakdownCombo,
               "breakdownCombo");
    add_choice(reportLayout, "reportLayout", reportLabel, "reportLabel", "Report Type  ", reportCombo,
               "reportCombo");
    for (QHBoxLayout* row : {showLayout, breakdownLayout, reportLayout}) horizontalLayout_2->addLayout(row);
    cumulativeCheckBox = named(new QCheckBox("Cumulative", summaryControls), "cumulativeCheckBox");
    horizontalLayout_2->addWidget(cumulativeCheckBox);
    aggregateCheckbox = named(new QCheckBox("Aggregate", summaryControls), "aggregateCheckbox");
    horizontalLayout_2->addWidget(aggregateCheckbox);
    horizontalLayout_2->addItem(new QSpacerItem(393, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The spacer was added last, so count() - 1 is its index: three rows, two check boxes and the
    // spacer make six items, index 5. Its stretch gathers the spare width at the right and keeps
    // the controls together at the left.
    horizontalLayout_2->setStretch(horizontalLayout_2->count() - 1, 1);
    verticalLayout->addWidget(summaryControls);
    queryResult = named(new HVQueryResultQt(mainFrame), "queryResult");
    queryResult->setMinimumSize(0, 100);
    // The table's stretch of 2 against the graph's 1 shares the height between them, as far as
    // their minimum sizes allow: 600 pixels give 400 to the table and 200 to the graph.
    verticalLayout->addWidget(queryResult, 2);
    graph = named(new HVDFinGraphQt(mainFrame), "graph");
    verticalLayout->addWidget(graph, 1);
    verticalLayout_2->addWidget(mainFrame);
}

// Makes one row of label, combo and spacer. The layout, label and combo are references to the
// caller's pointers, so this call is what sets those members.
void HVDFinSummaryQt::add_choice(QHBoxLayout*& layout, const char* layoutName, QLabel*& label,
                                 const char* labelName, const char* text, HVComboBoxQt*& combo,
                                 const char* comboName) {
    layout = named(new QHBoxLayout(), layoutName);
    layout->setSpacing(0);
    label = named(new QLabel(text, summaryControls), labelName);
    // The shared minimum lets the combos line up one under another when the rows are stacked, as
    // long as no label needs more than 110.
    label->setMinimumWidth(110);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(label);
    combo = named(new HVComboBoxQt(summaryControls), comboName);
    combo->setMinimumWidth(170);
    layout->addWidget(combo);
    layout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Index 2 is the spacer, after the label at 0 and the combo at 1. An item inserted before it
    // would need this index changed.
    layout->setStretch(2, 1);
}

// The table shows the report's own order from the first build on: no edits,
// no keyboard focus, no sorting by a header click. Nothing is connected
// before the choices are set, so the set-up starts no rebuild.
void HVDFinSummaryQt::init_summary(bool again) {
    if (again) initialise_dialog();
    summaryControls->set_column_width(200);
    queryResult->set_use_row_headers(true);
    // At the first set-up no query has run, so the graph starts without data; build_summary draws
    // it again at the end of each successful build.
    graph->update_graph(*queryResult, *queryResult->row_selection());
    add_buttons();
    // Asked before the first build, because build_summary sets m_selectedId to -1 once it has used
    // it.
    fill_choices(opened_for_budget());
    HVTableWidgetQt* table = queryResult->table();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    // A header click that sorted the table would move the TOTAL row from the end and break the
    // link between row numbers and the selection.
    table->setSortingEnabled(false);
    connect_controls();
}

void HVDFinSummaryQt::add_buttons() {
    buttonBox->add_close_button_connected(this, &HVDFinSummaryQt::close_pressed, "Close this window.", false);
    buttonBox->add_button_connected(":/LibGui/images/32/Export.png", "Export the table to CSV.", true, false, this,
                                    &HVDFinSummaryQt::export_pressed, std::string());
    // This button is the one kept in a member, since controls_pressed changes its icon. It starts
    // with the Collapse icon because the controls start out shown.
    m_controlsButton = buttonBox->add_button_connected(":/LibGui/images/32/Collapse.png",
                                                       "Show/hide the summary controls.", true, false, this,
                                                       &HVDFinSummaryQt::controls_pressed, std::string());
    buttonBox->add_help_button(this, "fin_report.html",
                               "Shows a breakdown of spending over time for accounts and budgets.");
}

// The budget flag decides two things together: which entry of Show is chosen and whether
// Cumulative starts ticked.
void HVDFinSummaryQt::fill_choices(bool budget) {
    breakdownCombo->fill_strings(HVFinanceData::period_names(false), m_vezaz->finance_mgr()->default_report_period());
    // Each blocker works until the end of the function, so neither adding entries nor choosing one
    // is signalled.
    const QSignalBlocker reports(reportCombo);
    const std::string kinds[] = {HVFinanceMgr::ReportTotal, HVFinanceMgr::ReportExpensesOnly,
                                 HVFinanceMgr::ReportIncomeOnly};
    // The ids 0 to 2 only number the entries. build_summary passes on the chosen text, so these
    // constants must be the ones that build_report_query understands. The loop's limit has to
    // match the array's length.
    for (int i = 0; i < 3; ++i) reportCombo->add_item(HVId(i, -1, -1), kinds[i]);
    const QSignalBlocker shows(showCombo);
    showCombo->add_item(HVId(0, -1, -1), HVFinanceMgr::ReportAccounts);
    showCombo->add_item(HVId(1, -1, -1), HVFinanceMgr::ReportBudgets);
    // Index 1 is the budgets entry added just above, so the order of the two add_item calls
    // matters here.
    if (budget) showCombo->setCurrentIndex(1);
    const QSignalBlocker cumulative(cumulativeCheckBox);
    // The same default as in summary_updated, on for accounts and off for budgets; a change to one
    // needs the same change in the other.
    cumulativeCheckBox->setChecked(!budget);
}

void HVDFinSummaryQt::connect_controls() {
    // The signal carries a plain row number, which is wrapped in an HVId only to fit the slot.
    // summary_clicked ignores the value and reads the selection from the table.
    connect(queryResult, &HVQueryResultQt::rowSelected, this, [this](int row) { summary_clicked(HVId(row, -1, -1)); });
    // Where Qt also offers a text version of currentIndexChanged, the int version has to be named
    // for the connection to compile.
    for (HVComboBoxQt* combo : {breakdownCombo, reportCombo, showCombo})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HVDFinSummaryQt::summary_updated);
    // Unlike clicked, toggled is also emitted when code changes the box, which is why
    // summary_updated blocks the signals of Cumulative while resetting it.
    for (QCheckBox* box : {cumulativeCheckBox, aggregateCheckbox})
        connect(box, &QCheckBox::toggled, this, &HVDFinSummaryQt::summary_updated);
}
