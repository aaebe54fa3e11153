// The calorie home page's making, its panels arranged by width, and its commands on meals,
// targets, plans and quantities.
#include "LibVezaz/qt/cal/hvdcalhomepageqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvgraphqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdvalueeditqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QGraphicsView>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Builds the page's four panels, places them in one to three columns by width, and answers the
// buttons and fields of its rows. The row slots find their meal, target or record through Qt
// properties on sender(), so they do their work only when a signal from such a control calls them.
// Changes are made directly on those objects, after which the page redraws itself or emits
// display_needed; requests to add something only go out as signals. A redraw runs the rows, target
// table, day graph and home graph in that order, and a severe error ends it early.
const int kOneColumnWidth = 800;
const int kTwoColumnWidth = 1500;

// The quantity typed, in the user's number format; false for text that is no number.
bool read_number(const std::string& text, double& value) {
    const std::string plain = HVLocale::instance()->to_plain_number(text);
    if (plain.empty()) return false;
    char* end = nullptr;
    value = std::strtod(plain.c_str(), &end);
    // Any character left after the number makes the text unreadable. The value may have been
    // overwritten by then, so callers must test the answer before using it.
    return end && *end == '\0';
}

}  // namespace

HVDCalHomePageQt::HVDCalHomePageQt(HVVezaz* vezaz, QWidget* parent)
    : HVWidgetQt(parent),
      m_vezaz(vezaz),
      m_focusRecord(-1),
      m_weekly(false),
      m_planSeen(false),
      m_filling(false),
      m_arrangedColumns(0),
      m_dayGraph(new HVGraphQt),
      m_homeGraph(new HVGraphQt),
      m_thirdGraph(new HVGraphQt) {
    // The widgets come first: arrange_panels walks the container's grid and attaches the three
    // graphs to views made here.
    build_widgets();
    arrange_panels();
}

// Defined here, where HVGraphQt is a complete type, as the header only declares it and unique_ptr
// needs the full type to delete it. The graphs go with the members, before the QWidget base
// deletes the child views they were attached to.
HVDCalHomePageQt::~HVDCalHomePageQt() {}

// The rows panel holds the list; the second the day graph above its label; the
// third the target table; the fourth the home graph. The third graph view is
// attached but left empty.
void HVDCalHomePageQt::build_widgets() {
    setObjectName("HVDCalHomePageQt");
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_container = new QWidget(this);
    m_container->setObjectName("container");
    auto* grid = new QGridLayout(m_container);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(3);
    pageLayout->addWidget(m_container);

    m_rowsPanel = add_panel("rowsPanel");
    m_rowsList = new HVTreeWidgetQt(m_rowsPanel);
    m_rowsList->setObjectName("rowsList");
    m_rowsList->setColumnCount(4);
    m_rowsList->setHeaderHidden(true);
    m_rowsList->setRootIsDecorated(false);
    m_rowsList->setIndentation(12);
    m_rowsPanel->layout()->addWidget(m_rowsList);
    connect(m_rowsList, &HVTreeWidgetQt::idSelected, this, &HVDCalHomePageQt::record_selected);
    // arrange_panels gives a hidden panel no cell, so whoever shows this one must also have the
    // panels arranged again; a resize does that only when the column count changes.
    m_rowsPanel->hide();

    m_dayPanel = add_panel("dayPanel");
    m_dayView = add_graph_view(m_dayPanel, "dayGraphView");
    m_totalLabel = new QLabel(m_dayPanel);
    m_totalLabel->setObjectName("totalLabel");
    m_totalLabel->setTextFormat(Qt::PlainText);
    m_dayPanel->layout()->addWidget(m_totalLabel);

    m_tablePanel = add_panel("tablePanel");
    m_targetTable = new HVTreeWidgetQt(m_tablePanel);
    m_targetTable->setObjectName("targetTable");
    m_targetTable->setColumnCount(5);
    m_targetTable->setRootIsDecorated(false);
    m_targetTable->setHeaderLabels({"Target", "Total", "Minimum", "Maximum", "Remaining"});
    m_tablePanel->layout()->addWidget(m_targetTable);

    m_graphPanel = add_panel("graphPanel");
    m_homeView = add_graph_view(m_graphPanel, "homeGraphView");
    // The parent is the page, not the container, and no layout holds this view. It exists so that
    // m_thirdGraph has something to attach to.
    m_thirdView = new QGraphicsView(this);
    m_thirdView->setObjectName("thirdGraphView");
    m_thirdView->hide();

    m_lastWidget = new QWidget(m_container);
    m_lastWidget->setObjectName("lastWidget");
    m_lastWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The panel becomes a child of the container but gets no grid cell here; arrange_panels hands
// those out. Callers add their content through the panel's own vertical layout.
QWidget* HVDCalHomePageQt::add_panel(const char* name) {
    auto* panel = new QWidget(m_container);
    panel->setObjectName(name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    return panel;
}

QGraphicsView* HVDCalHomePageQt::add_graph_view(QWidget* panel, const char* name) {
    auto* view = new QGraphicsView(panel);
    view->setObjectName(name);
    view->setMinimumHeight(200);
    // With both scroll bars off, neither can appear and take space from the picture.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel->layout()->addWidget(view);
    return view;
}

std::ostream& HVDCalHomePageQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDCalHomePageQt", &out, indent);
    d.add("m_focusRecord", std::to_string(m_focusRecord));
    d.add("m_weekly", m_weekly ? "1" : "0");
    d.write_line("Base Class");
    HVWidgetQt::dump(out, indent + 1);
    d.flush();
    return out;
}

// Guards the drawing functions, which return ok without drawing when it is false.
bool HVDCalHomePageQt::has_data() const { return m_vezaz && m_vezaz->is_loaded(); }

// Dereferences m_vezaz unchecked, so a caller must have tested has_data() or the pointer first.
HVCalMgr* HVDCalHomePageQt::manager() const { return m_vezaz->cal_mgr(); }

int HVDCalHomePageQt::update_display() {
    redraw(true);
    // The result is ok even if a step failed, because run_step has already shown the error to the
    // user.
    return HVErrC_ok;
}

// The rows (when asked), then the figures; each status is shown, a severe one
// stops the rest.
bool HVDCalHomePageQt::redraw(bool withRows) {
    // The && chain does the stopping: once run_step gives false, the later steps are not called.
    // Without withRows the first term is true at once and fill_rows is skipped.
    return (!withRows || run_step(fill_rows())) && run_step(fill_target_table()) && run_step(draw_day_graph()) &&
           run_step(draw_home_graph());
}

bool HVDCalHomePageQt::run_step(int status) {
    if (!is_error(status)) return true;
    trace_error(HV_LOCATION);
    // A result below 2 lets the caller carry on, so a mild error is shown and the next step still
    // runs.
    return display_error_status(status, 2) < 2;
}

int HVDCalHomePageQt::column_count_for_width() const {
    // Both bounds belong to the smaller count: 800 gives one column, 801 and 1500 give two, 1501
    // gives three.
    return width() <= kOneColumnWidth ? 1 : width() <= kTwoColumnWidth ? 2 : 3;
}

void HVDCalHomePageQt::arrange_panels() {
    const int columns = column_count_for_width();
    // Remembered so that resizeEvent can tell whether a new width needs another arrangement.
    m_arrangedColumns = columns;
    // Taking the items out deletes only the layout's wrappers; the panels stay children of the
    // container and are placed again below.
    if (auto* grid = qobject_cast<QGridLayout*>(m_container->layout())) {
        while (QLayoutItem* item = grid->takeAt(0)) delete item;
        int cell = 0;
        for (QWidget* panel : {m_rowsPanel, m_dayPanel, m_tablePanel, m_graphPanel}) {
            // isHidden() is true only for a panel hidden explicitly. isVisible() would be false
            // for all of them while the page itself is not yet shown, and the call from the
            // constructor would place nothing.
            if (panel->isHidden()) continue;
            grid->addWidget(panel, cell / columns, cell % columns);
            ++cell;
        }
        const int row = cell / columns;
        const int column = cell % columns;
        // The expanding filler takes the rest of the last row. With two columns and three shown
        // panels, cell is 3, so it lands in row 1, column 1, spanning one column; with three
        // columns it gets row 1 to itself, spanning three. The span is at least 1, since column is
        // below columns.
        grid->addWidget(m_lastWidget, row, column, 1, columns - column);
    }
    m_dayGraph->attach_view(m_dayView);
    m_homeGraph->attach_view(m_homeView);
    m_thirdGraph->attach_view(m_thirdView);
}

void HVDCalHomePageQt::resizeEvent(QResizeEvent* event) {
    HVWidgetQt::resizeEvent(event);
    // Within one column count the grid stretches the panels by itself, so the cells are dealt out
    // again only when the width crosses a bound.
    if (column_count_for_width() != m_arrangedColumns) arrange_panels();
}

// --- Slots -------------------------------------------------------------------

QPushButton* HVDCalHomePageQt::sender_button() const { return qobject_cast<QPushButton*>(sender()); }

HVLineEditQt* HVDCalHomePageQt::quantity_sender() const { return qobject_cast<HVLineEditQt*>(sender()); }

// False means that no push button sent the signal, and then both outputs are untouched. The date
// travels as text in the property and is parsed back here.
bool HVDCalHomePageQt::read_meal(int& mealId, HVDate& date) const {
    QPushButton* button = sender_button();
    if (!button) return false;
    mealId = button->property("Meal").toInt();
    date = HVDate::parse_expression(button->property("Date").toString().toStdString());
    return true;
}

// Null when there is no button, no vezaz or no match, so each caller tests the result.
HVDCalTarget* HVDCalHomePageQt::sender_target() const {
    QPushButton* button = sender_button();
    if (!button || !m_vezaz) return nullptr;
    return manager()->find_target(button->property("Target").toInt());
}

void HVDCalHomePageQt::add_meal() {
    int mealId = -1;
    HVDate date;
    if (read_meal(mealId, date)) emit meal_added(mealId, date);
}

void HVDCalHomePageQt::add_recommendation() {
    QPushButton* button = sender_button();
    if (!button) return;
    emit input_added(button->property("Input").toInt(), button->property("Quantity").toDouble(), HVDate::now());
}

void HVDCalHomePageQt::complete_meal() {
    int mealId = -1;
    HVDate date;
    if (read_meal(mealId, date) && m_vezaz) {
        if (HVDMeal* meal = manager()->find_meal(mealId)) {
            meal->set_last_update(HVDate::now());
            meal->set_last_update(date);
        }
    }
    // The focus is dropped and a redraw requested even when no meal was found.
    m_focusRecord = -1;
    emit display_needed();
}

void HVDCalHomePageQt::dismiss_target() {
    // The date stored is the end of today, not the moment of the click.
    if (HVDCalTarget* target = sender_target()) target->set_dismiss_date(HVDate::now().end_of_day());
    m_focusRecord = -1;
    emit display_needed();
}

void HVDCalHomePageQt::go_suggest() {
    if (HVDCalTarget* target = sender_target()) {
        // Exercise is tested first, so a target that is both exercise and food leads to the
        // exercise signal.
        if (target->is_exercise())
            emit go_exercise();
        else if (target->is_food())
            emit go_food();
    }
    emit display_needed();
}

void HVDCalHomePageQt::convert_plan() {
    QPushButton* button = sender_button();
    HVDRecord* record = button && m_vezaz ? manager()->find_record(button->property("Record").toInt()) : nullptr;
    if (record) {
        record->set_planned(false);
        // The planned flag is already cleared when the update runs. A severe failure leaves at
        // once: no editor opens and display_needed is not emitted.
        if (!run_step(m_vezaz->update(0))) return;
        // A one-off food or exercise: its values may differ from the plan's.
        if (HVDInput* oneOff = record->one_off_input())
            run_step(HVDValueEditQt::open(m_vezaz, record, oneOff, false, HVSlotQt(), this));
    }
    emit display_needed();
}

// Text that reads as no number leaves the quantity as it was.
void HVDCalHomePageQt::set_sender_quantity() {
    HVLineEditQt* field = quantity_sender();
    if (!field) return;
    const int recordId = field->property("Record").toInt();
    // A field without the property reads as 0, which counts as no record. The pointer behind
    // manager() is not tested here; both callers have done so.
    HVDRecord* record = recordId > 0 ? manager()->find_record(recordId) : nullptr;
    double quantity = 0;
    if (record && read_number(field->text().toStdString(), quantity)) record->set_quantity(quantity);
}

void HVDCalHomePageQt::quantity_changed() {
    // While m_filling is set the slot does nothing, so a field's signal cannot change a record or
    // start a redraw in the middle of a fill.
    if (m_filling || !m_vezaz) return;
    set_sender_quantity();
    if (!run_step(m_vezaz->update(0))) return;
    // Cleared before the redraw, so the new rows are built with no record in focus.
    m_focusRecord = -1;
    redraw(true);
}

// Every keystroke: the figures follow, the list (and the field typed in) stays.
void HVDCalHomePageQt::quantity_adjusted() {
    if (m_filling || !m_vezaz) return;
    set_sender_quantity();
    // The record has the new quantity already, but m_vezaz->update waits for quantity_changed, and
    // m_focusRecord is kept.
    redraw(false);
}

void HVDCalHomePageQt::record_selected() {
    m_focusRecord = -1;
    // An empty selection is sent on as -1; of several selected rows only the first id goes out.
    emit select_record(m_rowsList->m_selectedIds.size() > 0 ? m_rowsList->m_selectedIds.first_id() : -1);
}

void HVDCalHomePageQt::set_weekly(bool weekly) {
    // Nothing is redrawn here. The next redraw reads the flag: the table switches to the week's
    // figures and the home graph asks for its summary accordingly.
    m_weekly = weekly;
    emit display_needed();
}
