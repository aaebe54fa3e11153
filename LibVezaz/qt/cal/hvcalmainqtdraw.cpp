// The calorie main window's redraw of the day tab (the day page as a table of
// meals and records, and its measurements), of the record-measurement
// commands, of the food, exercise and food-table lists, and of the summary.
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/maths/hvunits.h"
#include "LibGui/base/data/hvcolour.h"
#include "LibGui/base/data/hvtableentry.h"
#include "LibGui/qt/widget/hvgraphqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvcalmainqt.h"
#include "LibVezaz/qt/cal/hvcalmainqtimpl.h"
#include "LibVezaz/qt/cal/hvdinputselectqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpageentry.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpagegroup.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <string>
#include <vector>

namespace {

const int kQuantityColumn = 0;
const int kNameColumn = 1;
const int kFirstTargetColumn = 2;
const char* const kMeasurePattern = "%d-%b-%Y %H:%M";
const int kAllRatings = -1;

// A white cell: colour components are percentages.
HVTableEntry cell(const std::string& text, int id) {
    return HVTableEntry(text, HVId(id, -1, -1), HVColour(100, 100, 100, 100), -1);
}

// The rows the day page takes: each group's row and its records' rows.
int page_rows(const HVDCalPage& page) {
    int rows = 0;
    for (const HVPtrArray<HVDCalPageGroup>* groups : {&page.m_food, &page.m_exercise})
        for (int g = 0; g < groups->size(); ++g) rows += 1 + groups->at(g)->m_entry.size();
    return rows;
}

// Everything of the page that the day table shows, in the order it shows it.
std::vector<std::string> day_table_content(const HVDCalPage& page) {
    std::vector<std::string> content = page.m_heading;
    for (const HVPtrArray<HVDCalPageGroup>* groups : {&page.m_food, &page.m_exercise})
        for (int g = 0; g < groups->size(); ++g) {
            const HVDCalPageGroup& group = *groups->at(g);
            content.insert(content.end(), {"group", std::to_string(group.m_id), group.m_name.m_text});
            content.insert(content.end(), group.m_totalText.begin(), group.m_totalText.end());
            for (int e = 0; e < group.m_entry.size(); ++e) {
                const HVDCalPageEntry& entry = *group.m_entry.at(e);
                content.insert(content.end(), {entry.m_planned ? "plan" : "entry", std::to_string(entry.m_id),
                                               entry.m_quantity, entry.m_name});
                content.insert(content.end(), entry.m_value.begin(), entry.m_value.end());
            }
        }
    return content;
}

// The kept ids that the page still shows, in the page's order.
HVIdList shown_records(const HVDCalPage& page, const HVIdList& kept) {
    HVIdList shown;
    for (const HVPtrArray<HVDCalPageGroup>* groups : {&page.m_food, &page.m_exercise})
        for (int g = 0; g < groups->size(); ++g)
            for (int e = 0; e < groups->at(g)->m_entry.size(); ++e) {
                const int id = groups->at(g)->m_entry.at(e)->m_id;
                if (kept.contains_id(id, -1, -1)) shown.add_unique_id(id, -1, -1);
            }
    return shown;
}

// No plan button of the table was unchecked since the fill made it.
bool plans_as_filled(const QTableWidget& table) {
    for (int row = 0; row < table.rowCount(); ++row)
        if (auto* plan = qobject_cast<QPushButton*>(table.cellWidget(row, table.columnCount() - 1)))
            if (plan->isCheckable() && !plan->isChecked()) return false;
    return true;
}

// What decides the day table's rows, cells and buttons: the targets, then each
// group's id and texts, each record's id, plan and texts. Pages of one shape
// differ in the cells' texts alone.
std::vector<int> day_table_shape(const HVDCalPage& page) {
    std::vector<int> shape = {static_cast<int>(page.m_heading.size())};
    for (const HVPtrArray<HVDCalPageGroup>* groups : {&page.m_food, &page.m_exercise})
        for (int g = 0; g < groups->size(); ++g) {
            const HVDCalPageGroup& group = *groups->at(g);
            shape.insert(shape.end(), {-1, group.m_id, static_cast<int>(group.m_totalText.size())});
            for (int e = 0; e < group.m_entry.size(); ++e) {
                const HVDCalPageEntry& entry = *group.m_entry.at(e);
                shape.insert(shape.end(), {entry.m_id, entry.m_planned ? 1 : 0, static_cast<int>(entry.m_value.size())});
            }
        }
    return shape;
}

// Every cell of the day table as a fill sets it, headings in row -1, handed to
// put with whether it is read only; headings are the only cells not selectable.
template <class Put>
void put_day_cells(const HVDCalPage& page, Put put) {
    const int targets = static_cast<int>(page.m_heading.size());
    const int planColumn = kFirstTargetColumn + targets;
    put(-1, kQuantityColumn, cell("Qty", -1), true);
    put(-1, kNameColumn, cell("Name", -1), true);
    for (int t = 0; t < targets; ++t) put(-1, kFirstTargetColumn + t, cell(page.m_heading[static_cast<size_t>(t)], -1), true);
    put(-1, planColumn, cell("Plan", -1), true);
    int row = 0;
    for (const HVPtrArray<HVDCalPageGroup>* groups : {&page.m_food, &page.m_exercise}) {
        for (int g = 0; g < groups->size(); ++g) {
            const HVDCalPageGroup& group = *groups->at(g);
            put(row, kQuantityColumn, cell(std::string(), group.m_id), true);
            put(row, kNameColumn, cell(group.m_name.m_text, group.m_id), true);
            for (int t = 0; t < targets && static_cast<size_t>(t) < group.m_totalText.size(); ++t)
                put(row, kFirstTargetColumn + t, cell(group.m_totalText[static_cast<size_t>(t)], group.m_id), true);
            ++row;
            for (int e = 0; e < group.m_entry.size(); ++e, ++row) {
                const HVDCalPageEntry& entry = *group.m_entry.at(e);
                put(row, kQuantityColumn, cell(entry.m_quantity, entry.m_id), false);
                put(row, kNameColumn, cell(entry.m_name, entry.m_id), true);
                for (int t = 0; t < targets && static_cast<size_t>(t) < entry.m_value.size(); ++t)
                    put(row, kFirstTargetColumn + t, cell(entry.m_value[static_cast<size_t>(t)], entry.m_id), true);
                put(row, planColumn, cell(std::string(), entry.m_id), true);
            }
        }
    }
}

// The cell shows the entry's text and id, as a fill of the entry would.
bool shows(HVTableWidgetQt& table, int row, int column, const HVTableEntry& entry) {
    const QTableWidgetItem* item = row < 0 ? table.horizontalHeaderItem(column) : table.item(row, column);
    return item != nullptr && item->text() == QString::fromUtf8(entry.m_text.c_str()) &&
           table.item_id(const_cast<QTableWidgetItem*>(item)) == entry.m_id;
}

}  // namespace

int HVCalMainQt::draw_day_tab() {
    if (is_error(draw_day_table()) || is_error(draw_measurements())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Filled with its signals blocked, so that no fill reaches the cell-changed
// slot; the window's selection survives the fill for the records still shown.
// A page of the same shape as the table's fill changes the cells whose texts
// differ and keeps the buttons.
int HVCalMainQt::draw_day_table() {
    const HVDCalPage& page = m_vezaz->cal_mgr()->day_page();
    const HVIdList kept = dayTable->m_selectedIds;
    std::vector<std::string> content = day_table_content(page);
    // The same page over a table that still shows it as filled: a refill would give the same table.
    if (content == impl->m_dayTableContent && plans_as_filled(*dayTable) && dayTable->keep_last_fill()) {
        dayTable->m_selectedIds = shown_records(page, kept);
        return HVErrC_ok;
    }
    std::vector<int> shape = day_table_shape(page);
    const bool sameShape = !impl->m_dayTableContent.empty() && shape == impl->m_dayTableShape && plans_as_filled(*dayTable);
    impl->m_dayTableContent.clear();
    if (sameShape && dayTable->begin_cell_update()) {
        put_day_cells(page, [this](int row, int column, const HVTableEntry& entry, bool readOnly) {
            if (!shows(*dayTable, row, column, entry)) dayTable->replace_cell(row, column, entry, readOnly, row >= 0);
        });
        if (is_error(dayTable->end_cell_update())) return trace_error(HV_LOCATION);
    } else if (is_error(fill_day_table(page))) {
        return trace_error(HV_LOCATION);
    }
    dayTable->m_selectedIds = shown_records(page, kept);
    impl->m_dayTableContent = std::move(content);
    impl->m_dayTableShape = std::move(shape);
    return HVErrC_ok;
}

int HVCalMainQt::fill_day_table(const HVDCalPage& page) {
    if (is_error(dayTable->begin_fill())) return trace_error(HV_LOCATION);
    // The buttons of the last fill go with their rows.
    dayTable->setRowCount(0);
    const int planColumn = kFirstTargetColumn + static_cast<int>(page.m_heading.size());
    dayTable->setColumnCount(planColumn + 1);
    dayTable->setRowCount(page_rows(page));
    put_day_cells(page, [this](int row, int column, const HVTableEntry& entry, bool readOnly) {
        dayTable->set_cell(row, column, entry, readOnly, row >= 0);
    });
    int row = 0;
    for (const HVPtrArray<HVDCalPageGroup>* groups : {&page.m_food, &page.m_exercise}) {
        for (int g = 0; g < groups->size(); ++g) {
            const HVDCalPageGroup& group = *groups->at(g);
            // One icon for every button: a new one would read and decode its image again.
            static const QIcon addIcon(":/LibGui/images/32/Add.png");
            auto* add = new QPushButton(addIcon, QString());
            add->setToolTip("Add a record to this meal.");
            add->setAccessibleName(tr("Add a record to %1").arg(QString::fromStdString(group.m_name.m_text)));
            add->setProperty("Meal", group.m_id);
            connect(add, &QPushButton::clicked, this, &HVCalMainQt::add_pressed);
            dayTable->setCellWidget(row, kQuantityColumn, add);
            ++row;
            for (int e = 0; e < group.m_entry.size(); ++e, ++row) {
                const HVDCalPageEntry& entry = *group.m_entry.at(e);
                if (!entry.m_planned) continue;
                auto* plan = new QPushButton("Planned");
                plan->setCheckable(true);
                plan->setChecked(true);
                plan->setToolTip("Uncheck once this is eaten or done.");
                plan->setAccessibleName(tr("%1 planned for %2")
                                            .arg(QString::fromStdString(entry.m_name),
                                                 QString::fromStdString(group.m_name.m_text)));
                plan->setProperty("ID", entry.m_id);
                connect(plan, &QPushButton::toggled, this, &HVCalMainQt::plan_changed);
                dayTable->setCellWidget(row, planColumn, plan);
            }
        }
    }
    if (is_error(dayTable->end_fill())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVCalMainQt::draw_measurements() {
    HVCalMgr* manager = m_vezaz->cal_mgr();
    const HVPtrArray<HVDMeasurement>& measurements = manager->day_page().m_measurement;
    measurementList->setHeaderLabels({"Target", "Value", "Time"});
    if (is_error(measurementList->begin_fill())) return trace_error(HV_LOCATION);
    for (int i = 0; i < measurements.size(); ++i) {
        const HVDMeasurement* measurement = measurements.at(i);
        const HVDCalTarget* target = manager->find_target(measurement->target_id());
        const int unit = target != nullptr ? target->units() : -1;
        measurementList->add_item(measurement->make_id(-1), target != nullptr ? target->name() : std::string(),
                                  HVUnits::format_unit_value(measurement->value(), unit, -1, true, true),
                                  measurement->time().m_start.format(kMeasurePattern));
    }
    if (is_error(measurementList->end_fill())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// One command per target that counts neither foods nor exercise: a thing measured.
void HVCalMainQt::draw_measure_actions() {
    // A command may be the sender of the slot that redraws.
    for (QAction* action : impl->m_measureActions) {
        m_commandMenu->removeAction(action);
        action->deleteLater();
    }
    impl->m_measureActions.clear();
    HVCalMgr* manager = m_vezaz->cal_mgr();
    for (int i = 0; i < manager->target_count(); ++i) {
        const HVDCalTarget* target = manager->target_at(i);
        if (target == nullptr || target->is_food() || target->is_exercise()) continue;
        auto* action = new QAction(QString::fromStdString("Record " + target->name()), this);
        action->setData(target->id());
        connect(action, &QAction::triggered, this, &HVCalMainQt::record_measurement);
        m_commandMenu->addAction(action);
        impl->m_measureActions.push_back(action);
    }
}

// The current list tab's list with the filter as its search; the selection is
// kept, so the chooser's pre-selection is not asked for.
int HVCalMainQt::draw_lists() {
    QWidget* tab = tabWidget->currentWidget();
    const std::string filter = impl->m_filterField->get_text();
    int status = HVErrC_ok;
    if (tab == foodTab) {
        foodList->m_selectedIds = impl->m_selectedFoods;
        status = HVDInputSelectQt::fill_food_list(foodList, m_vezaz, filter, std::string(), impl->m_selectedFoods,
                                                  kAllRatings, true);
    } else if (tab == exerciseTab) {
        exerciseList->m_selectedIds = impl->m_selectedExercises;
        status = HVDInputSelectQt::fill_exercise_list(exerciseList, m_vezaz, filter, std::string(),
                                                      impl->m_selectedExercises, kAllRatings, true);
    } else if (tab == foodDBTab) {
        HVNuttab* table = HVNuttab::instance();
        const int loaded = table->load_status();
        if (is_error(loaded)) return trace_error(HV_LOCATION);
        if (loaded != HVErrC_ok) {
            foodDBList->begin_fill();
            return foodDBList->end_fill();
        }
        foodDBList->m_selectedIds = impl->m_selectedFoodDB;
        status = HVDInputSelectQt::fill_food_list(foodDBList, table, filter, std::string(), impl->m_selectedFoodDB,
                                                  kAllRatings, true);
    }
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The whole history by the period chosen, and its graph for the rows chosen.
int HVCalMainQt::draw_summary() {
    bool built = false;
    if (is_error(impl->m_summaryCache.update(m_vezaz, impl->m_summaryModel, summaryPeriod->currentIndex(), 0, built)))
        return trace_error(HV_LOCATION);
    // The summary unchanged: the table is refilled only when it no longer shows it as filled.
    const bool kept = !built && summaryTable->keep_last_fill();
    if (!kept && is_error(summaryTable->load_table(impl->m_summaryModel, summaryTable->m_selectedIds, true, true)))
        return trace_error(HV_LOCATION);
    return draw_summary_graph();
}

int HVCalMainQt::draw_summary_graph() {
    impl->m_summaryGraph->attach_view(summaryGraphView);
    if (is_error(impl->m_summaryGraph->draw_graph(impl->m_summaryModel, impl->m_summaryRows, false, 1, 0)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

const HVIdList& HVCalMainQt::summary_rows() const { return impl->m_summaryRows; }

// Each row once, in the order the cells were selected.
void HVCalMainQt::on_summaryTable_itemSelectionChanged() {
    if (summaryTable->is_scrolling()) return;
    impl->m_summaryRows.clear();
    for (QTableWidgetItem* item : summaryTable->selectedItems()) impl->m_summaryRows.add_unique_id(item->row(), -1, -1);
    show_step([this] { return draw_summary_graph(); }, HV_LOCATION);
}

void HVCalMainQt::on_summaryTable_cellClicked(int /*row*/, int /*column*/) { on_summaryTable_itemSelectionChanged(); }
