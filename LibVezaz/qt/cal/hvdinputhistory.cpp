// The history of a record, input or measurement: its value rows with statistics and medals,
// the time graph, and stepping through.
#include "LibVezaz/qt/cal/hvdinputhistory.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvstatset.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/base/hvtimegraphsource.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibMarkup/markup/hvmarkupimage.h"
#include "LibMarkup/markup/hvmarkuppage.h"
#include "LibMarkup/markup/hvmarkupparagraph.h"
#include "LibMarkup/markup/hvmarkuptable.h"
#include "LibVezaz/qt/cal/hvcaldialogrun.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QGraphicsView>
#include <QIcon>
#include <QPen>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const int kColumns = 7;
const int kRankColumn = 2;
// Indexed by rank less one, which is why add_medal first turns away ranks outside 1 to 3.
const char* const kMedals[] = {":/images/32/Gold.png", ":/images/32/Silver.png", ":/images/32/Bronze.png"};

std::string number_text(double value) { return HVLocale::instance()->format_number(value, "%g"); }

std::string value_text(double value, int unit) { return HVUnits::format_unit_value(value, unit, 4, true, true); }

// A medal for ranks 1 to 3: the image, then what it is for.
void add_medal(HVMarkupTable& medals, int rank, const std::string& what) {
    if (rank < 1 || rank > 3) return;
    // All medals stand in one row, and each takes two columns, the image and its label: the first
    // has columns 0 and 1, the second 2 and 3. An empty table is tested by its rows, so that the
    // first medal starts at column 0.
    const int column = medals.row_count() == 0 ? 0 : medals.column_count();
    HVMarkupTableCell* cell = medals.set_cell(std::string(), column, 0);
    if (cell != nullptr) cell->m_paragraph.add_element(new HVMarkupImage(kMedals[rank - 1]));
    medals.set_cell(what, column + 1, 0);
}

void set_rank(QTreeWidgetItem* row, int rank, const char* icon) {
    row->setText(kRankColumn, QString::number(rank));
    row->setIcon(kRankColumn, QIcon(icon));
}

// The statistics columns of a row: minimum, average and maximum.
void set_statistics(QTreeWidgetItem* row, const HVStatSet& stats, const std::function<std::string(double)>& text) {
    row->setText(3, QString::fromStdString(text(stats.min())));
    row->setText(4, QString::fromStdString(text(stats.mean())));
    row->setText(5, QString::fromStdString(text(stats.max())));
}

template <class T>
int position_of(const std::vector<T*>& list, int id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->id() == id) return static_cast<int>(i);
    return -1;
}

}  // namespace

// An id of -1 means that nothing of that kind is shown. choose_shown, reached through set_up,
// fills in those that apply, and it needs the widgets to exist already.
HVDInputHistory::HVDInputHistory(HVVezaz* db, int id, QWidget* parent)
    : HVDialogQt(parent),
      m_database(db),
      m_id(id),
      m_recordId(-1),
      m_measurementId(-1),
      m_inputId(-1),
      m_targetId(-1),
      m_index(-1),
      m_rankColumn(-1),
      m_previousButton(nullptr),
      m_nextButton(nullptr),
      m_closeButton(nullptr) {
    setupUi(this);
    set_up(false);
}

HVDInputHistory::~HVDInputHistory() = default;

int HVDInputHistory::open(HVVezaz* db, int id, HVSlotQt* callback, QWidget* parent) {
    // The callback belongs to this call from here on and is freed on each way out, also when db is
    // null. A null callback is replaced by an empty slot below.
    const std::unique_ptr<HVSlotQt> owned(callback);
    if (db == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: db != nullptr");
    auto* dialog = new HVDInputHistory(db, id, parent);
    // The start function has nothing left to do, as the constructor has already set the dialog up.
    if (is_error(run_cal_dialog(dialog, [] { return HVErrC_ok; }, owned ? *owned : HVSlotQt())))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Builds a button box above and one below a scroll area that holds the details text, the values
// tree and the graph. The boxes are empty here; set_up links them and adds the buttons.
void HVDInputHistory::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName("HVDInputHistoryQt");
    dialog->resize(858, 893);
    verticalLayout = new_tight_layout(dialog, "verticalLayout");
    mButtonBox = new_raised_button_box(dialog, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    scrollArea = named(new HVScrollAreaQt(dialog), "scrollArea");
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = named(new QWidget(), "scrollAreaWidgetContents");
    scrollAreaWidgetContents->setGeometry(0, 0, 856, 871);
    verticalLayout_2 = named(new QVBoxLayout(scrollAreaWidgetContents), "verticalLayout_2");
    detailsField = named(new HVTextBrowserQt(scrollAreaWidgetContents), "detailsField");
    verticalLayout_2->addWidget(detailsField);
    valuesTree = named(new HVTreeWidgetQt(scrollAreaWidgetContents), "valuesTree");
    valuesTree->setColumnCount(kColumns);
    valuesTree->setHeaderLabels({"Record", "Value", "Rank", "Minimum", "Average", "Max", QString()});
    verticalLayout_2->addWidget(valuesTree);
    graph = named(new QGraphicsView(scrollAreaWidgetContents), "graph");
    verticalLayout_2->addWidget(graph);
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout->addWidget(scrollArea);
    buttonBox = new_raised_button_box(dialog, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    dialog->setWindowTitle("Dialog");
}

// The dialog keeps ids and asks the manager for the object at each use. An item deleted while the
// dialog is open then turns up as null instead of as a dangling pointer, so callers must test the
// result before they use it.
HVCalMgr* HVDInputHistory::manager() const { return m_database->cal_mgr(); }
HVDRecord* HVDInputHistory::record() const { return manager()->find_record(m_recordId); }
HVDInput* HVDInputHistory::input() const { return manager()->find_input(m_inputId); }
HVDMeasurement* HVDInputHistory::measurement() const { return manager()->find_measurement(m_measurementId); }
HVDCalTarget* HVDInputHistory::target() const { return manager()->find_target(m_targetId); }

int HVDInputHistory::set_up(bool again) {
    if (again) initialise_dialog();
    buttonBox->set_linked_box(mButtonBox);
    m_closeButton =
        buttonBox->add_close_button_connected(this, &HVDInputHistory::close_pressed, "Close this window.", false);
    buttonBox->add_button_connected(":/LibGui/images/32/Edit.png", "Edit the record", true, false, this,
                                    &HVDInputHistory::edit_pressed, "Ctrl+E");
    m_nextButton = buttonBox->add_button_connected(":/LibGui/images/32/Next.png", "Go to the next record.", true,
                                                   false, this, &HVDInputHistory::next_pressed, "Right");
    m_previousButton = buttonBox->add_button_connected(":/LibGui/images/32/Previous.png",
                                                       "Go to the previous record.", true, false, this,
                                                       &HVDInputHistory::prev_pressed, "Left");
    buttonBox->add_help_button(this, "cal_recdetails.html", "Shows the details and history of this record.");
    valuesTree->m_columnSpec.set_mode(1);
    valuesTree->m_columnSpec.set_sizing(true, false, false, 100, 10000, true, true, 50, 10000);
    m_graph.attach_view(graph);
    // Runs before the signals are connected and before the timers below start, since
    // update_display depends on the ids and lists chosen here.
    choose_shown();
    connect(valuesTree, &HVTreeWidgetQt::idSelected, this, &HVDInputHistory::table_selected);
    connect(valuesTree, &HVTreeWidgetQt::idColSelected, this, &HVDInputHistory::col_clicked);
    connect(this, &HVDialogQt::finish_opening, this, &HVDInputHistory::dialog_shown);
    // The layout settles after the first drawing: the graph is fitted again then.
    QTimer::singleShot(500, this, &HVDInputHistory::table_selected);
    QTimer::singleShot(600, this, &HVDInputHistory::table_selected);
    return HVErrC_ok;
}

// What the id names: a record (with its food or exercise), a food or
// exercise, or a measurement (with its target); and the history around it.
void HVDInputHistory::choose_shown() {
    if (HVDRecord* shown = manager()->find_record(m_id)) {
        m_recordId = shown->id();
        if (manager()->find_input(shown->used_input_id()) != nullptr) m_inputId = shown->used_input_id();
    } else if (manager()->find_input(m_id) != nullptr) {
        m_inputId = m_id;
    } else if (HVDMeasurement* shown = manager()->find_measurement(m_id)) {
        m_measurementId = shown->id();
        if (manager()->find_target(shown->target_id()) != nullptr) m_targetId = shown->target_id();
    }
    if (m_measurementId >= 0 && m_targetId >= 0) {
        // The date slot is left unset here, so the query is narrowed by the target and not by a
        // period.
        HVPtrArray<HVDMeasurement> all = manager()->measurements_in(HVDateSlot(), m_targetId);
        for (int i = 0; i < all.size(); ++i) m_measurements.push_back(all.at(i)->id());
    } else if (m_inputId >= 0) {
        HVPtrArray<HVDRecord> all = manager()->records_of_input(m_inputId);
        for (int i = 0; i < all.size(); ++i) m_records.push_back(all.at(i)->id());
        // An input opened by its own id shows the last of its records. m_id still names the input,
        // so Edit opens the input until a step to another record changes m_id.
        if (m_recordId < 0 && !m_records.empty()) m_recordId = m_records.back();
    }
}

// Returns the records that still exist and shrinks m_records to match, so that position i means
// the same in both. With ids 4, 7 and 9 and record 7 deleted, 9 moves from position 2 to 1; an
// index taken before the call may therefore be stale.
std::vector<HVDRecord*> HVDInputHistory::live_records() {
    std::vector<HVDRecord*> live;
    std::vector<int> kept;
    for (int id : m_records)
        if (HVDRecord* found = manager()->find_record(id)) {
            live.push_back(found);
            kept.push_back(id);
        }
    m_records = kept;
    return live;
}

// Does for m_measurements what live_records does for m_records, with the same effect on indices.
std::vector<HVDMeasurement*> HVDInputHistory::live_measurements() {
    std::vector<HVDMeasurement*> live;
    std::vector<int> kept;
    for (int id : m_measurements)
        if (HVDMeasurement* found = manager()->find_measurement(id)) {
            live.push_back(found);
            kept.push_back(id);
        }
    m_measurements = kept;
    return live;
}

// Recomputes the position after the list has been pruned. It becomes -1 if the shown item is gone
// or has no history, and then step does not move and the graph gets no marker line.
void HVDInputHistory::find_index() {
    m_index = m_measurementId >= 0 ? position_of(live_measurements(), m_measurementId)
                                   : position_of(live_records(), m_recordId);
}

std::ostream& HVDInputHistory::dump(std::ostream& out, int indent) const {
    HVDump d("RecordDetailsQt", &out, indent);
    d.write_line("Base Class");
    HVDialogQt::dump(out, indent + 1);
    d.flush();
    return out;
}

// The input's name comes first; the target's name serves for a measurement. An empty result makes
// update_display leave the heading out.
std::string HVDInputHistory::details_heading() const {
    if (const HVDInput* shown = input()) return shown->name();
    if (const HVDCalTarget* measured = target()) return measured->name();
    return std::string();
}

// Without an input the targets are chosen as for a food with no category.
std::vector<HVDCalTarget*> HVDInputHistory::shown_targets() {
    const HVDInput* shown = input();
    const bool food = shown == nullptr || shown->is_food();
    const std::string category = shown == nullptr ? std::string() : shown->category();
    std::vector<HVDCalTarget*> targets;
    HVPtrArray<HVDCalTarget> ordered = manager()->targets_in_order();
    for (int i = 0; i < ordered.size(); ++i)
        if (ordered.at(i)->applies_to(food, !food, category)) targets.push_back(ordered.at(i));
    return targets;
}

// Redraws everything from the ids: text, rows, medals and graph. Selecting a row, stepping,
// changing a ranking and the two timers all end here. The order matters, since the rows yield the
// medals for the page and the graph follows the selected row.
int HVDInputHistory::update_display() {
    // A timer or a signal can still arrive while the dialog is closing.
    if (is_closing()) return HVErrC_ok;
    find_index();
    HVMarkupPage page(true);
    const std::string heading = details_heading();
    if (!heading.empty()) page.add(new HVMarkupParagraph(heading, 3, 0));
    const std::vector<HVDRecord*> records = live_records();
    if (input() != nullptr && !records.empty())
        page.add(new HVMarkupParagraph("Recorded " + std::to_string(records.size()) + " times since " +
                                           records.front()->time().to_text("%F") + ".\n",
                                       0, 0));
    // Filled while the rows are made and handed to the page afterwards, if it holds a medal.
    // Otherwise it is freed at the end of the method.
    auto medals = std::make_unique<HVMarkupTable>();
    if (is_error(valuesTree->begin_fill())) return trace_error(HV_LOCATION);
    // Reset at each fill, because only a record's rows can turn the rank column on; with the other
    // kinds of row the column is hidden below.
    m_rankColumn = -1;
    // A record comes first, even when the dialog was opened for an input. The input's own values
    // are shown if there is no record to show, and a measurement needs its target as well, for the
    // name and the unit.
    if (record() != nullptr)
        fill_record_rows(*medals);
    else if (input() != nullptr)
        fill_input_rows();
    else if (measurement() != nullptr && target() != nullptr)
        fill_measurement_row();
    if (is_error(valuesTree->end_fill())) return trace_error(HV_LOCATION);
    if (medals->row_count() > 0) page.add(medals.release());
    // With nothing selected there would be no value to graph, so a row is chosen: the
    // measurement's target, or else the first target that applies. record_selection follows the
    // change made by code.
    if (valuesTree->selectedItems().isEmpty()) {
        const std::vector<HVDCalTarget*> targets = shown_targets();
        const int first = measurement() != nullptr ? m_targetId : targets.empty() ? -1 : targets.front()->id();
        if (QTreeWidgetItem* row = valuesTree->find_item(HVId(first, -1, -1))) {
            row->setSelected(true);
            valuesTree->record_selection();
        }
    }
    valuesTree->setColumnHidden(kRankColumn, m_rankColumn < 0);
    detailsField->set_markup_keep_scroll(page);
    // Before the first layout the field has no width yet: measure at the dialog's.
    QTextDocument* document = detailsField->document();
    // The height of the text depends on where its lines wrap, so the width must be set before the
    // size is read. In a dialog 858 wide, a field still at 100 is measured at 858 - 40 = 818.
    document->setTextWidth(std::max(detailsField->viewport()->width(), width() - 40));
    // The field is made as tall as its text, so that the outer scroll area does the scrolling. A
    // text of 200 with a frame of 1 gives 200 + 2 + 4 = 206.
    detailsField->setFixedHeight(static_cast<int>(document->size().height()) + 2 * detailsField->frameWidth() + 4);
    if (is_error(draw_graph())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Needs record() to be non-null, which update_display has checked. Each row carries an id that
// says what it shows, a target's id or one of the two row constants, and draw_record_graph later
// picks its values by it.
void HVDInputHistory::fill_record_rows(HVMarkupTable& medals) {
    const HVDRecord* shown = record();
    valuesTree->add_item(HVId(kTimeRow, -1, -1), "Time", shown->time().to_text("%C"));
    const std::vector<HVDRecord*> records = live_records();
    fill_quantity_row(records, medals);
    for (HVDCalTarget* target : shown_targets()) fill_target_row(target, records, medals);
    m_rankColumn = shown->one_off_input() != nullptr ? kRankColumn : -1;
}

void HVDInputHistory::fill_quantity_row(const std::vector<HVDRecord*>& records, HVMarkupTable& medals) {
    const double quantity = record()->quantity();
    QTreeWidgetItem* row = valuesTree->add_item(HVId(kQuantityRow, -1, -1), "Quantity", number_text(quantity));
    // Without a history the row shows this record alone.
    if (records.empty()) return;
    HVStatSet stats;
    for (const HVDRecord* each : records) stats.add(each->quantity(), 1);
    set_statistics(row, stats, number_text);
    // If no record has a quantity above 1, there is nothing worth ranking and the row gets neither
    // rank nor medal.
    if (stats.max() <= 1) return;
    const int rank = stats.rank_from_top(quantity);
    set_rank(row, rank, ":/LibGui/images/32/Up.png");
    add_medal(medals, rank, "Quantity");
}

// Each value is taken with the same record_amount arguments for the shown record and for the
// history, here and in the graph. They must stay the same, or the rank would compare unlike
// numbers.
void HVDInputHistory::fill_target_row(HVDCalTarget* target, const std::vector<HVDRecord*>& records,
                                      HVMarkupTable& medals) {
    const int unit = target->units();
    const double value = manager()->record_amount(record(), target->id(), false, true);
    QTreeWidgetItem* row = valuesTree->add_item(HVId(target->id(), -1, -1), target->name(), value_text(value, unit));
    if (records.empty()) return;
    HVStatSet stats;
    for (const HVDRecord* each : records) stats.add(manager()->record_amount(each, target->id(), false, true), 1);
    set_statistics(row, stats, [unit](double v) { return value_text(v, unit); });
    // Order 1 ranks the lowest value first and 2 the highest; anything else, or a record without
    // an input, gets no rank. With 3, 5 and 8 recorded and 3 shown, order 1 gives rank 1 and gold,
    // order 2 gives rank 3 and bronze.
    const int order = input() != nullptr ? manager()->target_rank_order(target->id()) : 0;
    if (order != 1 && order != 2) return;
    const int rank = order == 1 ? stats.rank_from_bottom(value) : stats.rank_from_top(value);
    set_rank(row, rank, order == 1 ? ":/LibGui/images/32/Down.png" : ":/LibGui/images/32/Up.png");
    add_medal(medals, rank, target->name());
}

// A food or exercise never recorded: its values per serve, unknown ones as they are.
void HVDInputHistory::fill_input_rows() {
    const HVDInput* shown = input();
    // There are no records to compare with, so the statistics columns stay empty.
    for (HVDCalTarget* target : shown_targets())
        valuesTree->add_item(
            HVId(target->id(), -1, -1), target->name(),
            HVUnits::format_unit_value(shown->target_total(target->id()), target->units(), 4, false, true));
}

// The statistics run over all measurements in the history, while the value column shows the
// current one. No rank is given, so the rank column stays hidden.
void HVDInputHistory::fill_measurement_row() {
    const HVDCalTarget* measured = target();
    const int unit = measured->units();
    QTreeWidgetItem* row = valuesTree->add_item(HVId(measured->id(), -1, -1), measured->name(),
                                                value_text(measurement()->value(), unit), std::string());
    HVStatSet stats;
    for (const HVDMeasurement* each : live_measurements()) stats.add(each->value(), 1);
    set_statistics(row, stats, [unit](double v) { return value_text(v, unit); });
}

// With no selection the Time row stands in, which has no values to plot, so draw_record_graph
// leaves the graph empty.
int HVDInputHistory::selected_row_id() const {
    const QList<QTreeWidgetItem*> rows = valuesTree->selectedItems();
    return rows.isEmpty() ? kTimeRow : valuesTree->item_id(rows.first()).m_id;
}

int HVDInputHistory::draw_graph() {
    // Clears the old drawing first, so that the cases which draw nothing, such as an input without
    // records, do not leave an earlier graph in view.
    m_graph.reset();
    // The scene spans the view as it is now: the layout has sized it since the set-up.
    m_graph.attach_view(graph);
    if (record() != nullptr) return draw_record_graph(selected_row_id());
    if (measurement() != nullptr && target() != nullptr) return draw_measurement_graph();
    return HVErrC_ok;
}

namespace {

// The points of a time graph, with a marker line at the shown item's date.
int draw_time_points(HVGraphQt& graph, HVTimeGraphSource& source, const HVDate& marker, bool marked) {
    if (source.m_data.size() == 0) return HVErrC_ok;
    if (is_error(source.build_points(false, false))) return trace_error(HV_LOCATION);
    if (is_error(graph.set_extents(source))) return trace_error(HV_LOCATION);
    if (is_error(graph.draw_axes(source, false, true, true))) return trace_error(HV_LOCATION);
    if (is_error(graph.draw_points(source))) return trace_error(HV_LOCATION);
    if (marked && marker.is_valid()) {
        const double x = graph.map_x(source.date_to_x(marker));
        QPen pen(QColor(255, 180, 0), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        // The line runs over the full height of the value range at the marker's date.
        graph.addLine(x, graph.map_y(graph.m_extents.y_min()), x, graph.map_y(graph.m_extents.y_max()), pen);
    }
    graph.fit_in_view();
    return HVErrC_ok;
}

// A duration is drawn in hours; every other value in its target's unit.
double graph_value(double value, int unit) {
    // A duration of 5400 is plotted at 5400 / 3600 = 1.5 hours. The label does not use this
    // figure; point_label formats the value as stored.
    return unit == 404 ? value / 3600 : HVUnits::from_base_unit(value, unit);
}

std::string point_label(double value, int unit, const HVDateSlot& time) {
    return HVUnits::format_unit_value(value, unit, 1, false, false) + ": " + time.to_text("%C");
}

}  // namespace

// A non-negative row id is looked up as a target, and kQuantityRow plots the quantities. Any other
// row, such as Time, has nothing to plot and returns without an error.
int HVDInputHistory::draw_record_graph(int rowId) {
    const HVDCalTarget* valued = rowId >= 0 ? manager()->find_target(rowId) : nullptr;
    if (valued == nullptr && rowId != kQuantityRow) return HVErrC_ok;
    HVTimeGraphSource source;
    for (const HVDRecord* each : live_records()) {
        const HVDate& at = each->time().m_start;
        if (valued == nullptr) {
            source.add_point(at, each->quantity(), number_text(each->quantity()), std::string(), std::string());
            continue;
        }
        const double value = manager()->record_amount(each, valued->id(), false, true);
        source.add_point(at, graph_value(value, valued->units()), point_label(value, valued->units(), each->time()),
                         std::string(), std::string());
    }
    // The marker stands at the shown record's date, and is left out if find_index did not find
    // that record in the history.
    if (is_error(draw_time_points(m_graph, source, record()->time().m_start, m_index >= 0)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDInputHistory::draw_measurement_graph() {
    const int unit = target()->units();
    HVTimeGraphSource source;
    // The points come from a new query and not from m_measurements, so the graph shows what the
    // manager holds now.
    HVPtrArray<HVDMeasurement> all = manager()->measurements_in(HVDateSlot(), m_targetId);
    for (int i = 0; i < all.size(); ++i) {
        const HVDMeasurement* each = all.at(i);
        source.add_point(each->time().m_start, graph_value(each->value(), unit),
                         point_label(each->value(), unit, each->time()), std::string(), std::string());
    }
    if (is_error(draw_time_points(m_graph, source, measurement()->time().m_start, m_index >= 0)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Moves within the measurements if there are any, otherwise within the records. At either end
// nothing moves: with three items and index 2, a step of 1 gives 3, which is not below the count.
// The display is refreshed either way.
void HVDInputHistory::step(int by) {
    // Prunes deleted items and finds the shown one again, so the count below must be taken after
    // it.
    find_index();
    const bool measured = !m_measurements.empty();
    const int count = static_cast<int>(measured ? m_measurements.size() : m_records.size());
    const int next = m_index + by;
    if (m_index >= 0 && next >= 0 && next < count) {
        m_index = next;
        // m_id moves along with the shown item, so that Edit opens what is on screen and not what
        // the dialog was opened with.
        m_id = measured ? m_measurements[next] : m_records[next];
        (measured ? m_measurementId : m_recordId) = m_id;
    }
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}

void HVDInputHistory::next_pressed() { step(1); }

void HVDInputHistory::prev_pressed() { step(-1); }

// Redraws the whole display and not just the graph. The timers started in set_up use it as well as
// the tree's selection signal.
void HVDInputHistory::table_selected() { guard_slot([this] { return update_display(); }, HV_LOCATION); }

// The ranking of the selected value goes round: none, lower first, higher first.
void HVDInputHistory::col_clicked(int column) {
    const int rowId = selected_row_id();
    // Only a click in the visible rank column changes a ranking, and only on a target's row; Time
    // and Quantity have no target to store it in. Any other click just refreshes the display.
    if (!valuesTree->selectedItems().isEmpty() && input() != nullptr && m_rankColumn >= 0 &&
        column == m_rankColumn && manager()->find_target(rowId) != nullptr) {
        const int order = manager()->target_rank_order(rowId);
        // The new order is stored in the manager under the target, not in this dialog, so it holds
        // for the other records stepped to as well. The refresh below then ranks by it.
        manager()->set_target_ranking(rowId, order == 0 ? 1 : order == 1 ? 2 : 0);
    }
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}

void HVDInputHistory::edit_pressed() {
    guard_slot(
        [this] {
            // Handed to the editor as its callback, so that this dialog closes when the editor
            // reports back. The input editor gets the same slot by name.
            const HVSlotQt closing(this, "1close_pressed( )");
            // The kinds are tried in the same order as in choose_shown, so that an id means the
            // same thing in both places. If the item no longer exists, nothing opens and no error
            // is reported.
            if (HVDRecord* shown = manager()->find_record(m_id)) {
                m_recordId = shown->id();
                return HVDEntryEditQt::edit_entry(m_database, m_id, false, closing, parentWidget());
            }
            if (HVDInput* shown = manager()->find_input(m_id)) {
                m_inputId = shown->id();
                return HVDInputEditQt::open(m_database, m_id, false, shown->is_food(), false, false, false, this,
                                            "1close_pressed( )", this);
            }
            if (HVDMeasurement* shown = manager()->find_measurement(m_id)) {
                m_measurementId = shown->id();
                return HVDEntryEditQt::edit_entry(m_database, m_id, false, closing, parentWidget());
            }
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDInputHistory::close_pressed() {
    // The call can come from the Close button and from an editor's callback; a second one while
    // the dialog is closing is ignored.
    if (is_closing()) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

void HVDInputHistory::dialog_shown() {
    if (m_closeButton != nullptr) m_closeButton->setFocus(Qt::OtherFocusReason);
}
