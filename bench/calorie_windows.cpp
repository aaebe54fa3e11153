// The calorie windows against plain Qt widgets doing the same work, under the
// offscreen platform.
//
// Home page: on one and ten years of data (20 targets, 8 records a day, a weekly
// weight) the full redraw and one keystroke in a quantity field, with 7 home
// days and with 0 (the whole history). The peers: a plain QTreeWidget given the
// same row texts and buttons, and a plain QGraphicsScene in a QGraphicsView given
// the same polygon, lines and texts (and the 3,650 points of ten years).
//
// Chooser: the food chooser's tree over a food table against a plain QTreeWidget,
// and the chooser opened over one and ten years of records.
//
// Main window: on the same one and ten years, the window's redraw with the day
// tab current (today's table of meals and records, its measurements and the
// measure commands) and with the summary tab current (weekly: 52 and 520 weeks
// by 20 targets, with its graph). The peers: a plain QTableWidget given the same
// cells and cell widgets, and a plain QTableWidget given the summary's cells.
// The same redraws after an edit of a record's quantity, which builds and fills
// again what a redraw over unchanged data keeps.
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvcalmainqt.h"
#include "LibVezaz/qt/cal/hvdcalhomepageqt.h"
#include "LibVezaz/qt/cal/hvdinputselectqt.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/cal/food/hvfoodsearch.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "bench/benchmain.h"

#include <QApplication>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QIcon>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kTargets = 20;

// The calorie world of the given years with 20 targets, 8 records a day and a
// weekly weight, and a record of today whose quantity field is typed in.
class HomeWorld {
public:
    explicit HomeWorld(int years) : m_world(365 * years) {
        HVCalMgr& mgr = m_world.manager();
        mgr.add_default_target("Energy", true, HVCalValue_Energy, 0, std::string(), false);
        for (int value = HVCalValue_SaturatedFat; mgr.target_count() < kTargets && value < 100; ++value)
            mgr.add_default_target("Value " + std::to_string(value), true, value, 100, std::string(), false);
        add_records(365 * years);
        m_today = add_today();
        mgr.update_input_targets();
        m_world.vezaz().update(0);
    }
    HVVezaz& vezaz() { return m_world.vezaz(); }
    HVCalMgr& manager() { return m_world.manager(); }
    int today_record() const { return m_today; }

private:
    // Three more records a day (8 with the world's five) and a weight each week.
    void add_records(int days) {
        HVCalMgr& mgr = m_world.manager();
        const HVDate today = HVDate::now().start_of_day();
        const std::vector<int>& meals = m_world.meal_ids();
        const std::vector<int>& foods = m_world.food_ids();
        for (int day = 1; day <= days; ++day) {
            const HVDate date = today - HVDuration::from_seconds(86400LL * day);
            for (int extra = 0; extra < 3; ++extra) {
                HVDMeal* meal = mgr.find_meal(meals[static_cast<size_t>(extra)]);
                m_world.add_record(date + meal->time() + HVDuration::from_seconds(600),
                                   meal->id(), foods[static_cast<size_t>(day * 7 + extra) % foods.size()]);
            }
            if (day % 7 == 0) {
                HVDMeasurement* weight = nullptr;
                mgr.add_measurement(date + HVDuration::from_seconds(8 * 3600), weight,
                                    m_world.target_id(calworld::CalWorld::kWeight), 70000 + day % 50 * 10);
            }
        }
    }
    int add_today() {
        HVCalMgr& mgr = m_world.manager();
        HVDMeal* breakfast = mgr.find_meal(m_world.meal_ids()[0]);
        HVDBObject* record = nullptr;
        mgr.add_record(HVDate::now().start_of_day() + breakfast->time(), breakfast->id(), m_world.id_of("Milk"),
                       false, nullptr, record);
        return record ? record->id() : -1;
    }

    calworld::CalWorld m_world;
    int m_today = -1;
};

// One world at a time: each holds the clock while it lives. A fresh one is
// made when asked for: a main window closes its world when it goes.
HomeWorld& home_world(int years, bool fresh = false) {
    static std::unique_ptr<HomeWorld> world;
    static int held = 0;
    if (held != years || fresh) {
        world.reset();
        world.reset(new HomeWorld(years));
        held = years;
    }
    return *world;
}

// The page shown at 1200 pixels, fully drawn once.
struct HomePage {
    HVDCalHomePageQt page;
    HomePage(HomeWorld& world, int days) : page(&world.vezaz(), nullptr) {
        world.manager().set_home_days(days);
        page.resize(1200, 900);
        page.show();
        page.update_display();
    }
    HVLineEditQt* quantity_field(int recordId) {
        for (HVLineEditQt* field : page.findChildren<HVLineEditQt*>())
            if (field->property("Record").toInt() == recordId) return field;
        return nullptr;
    }
};

void BM_HomeRedraw(benchmark::State& state) {
    HomeWorld& world = home_world(static_cast<int>(state.range(0)));
    HomePage home(world, static_cast<int>(state.range(1)));
    for (auto _ : state) home.page.update_display();
}
BENCHMARK(BM_HomeRedraw)->Args({1, 7})->Args({10, 7})->Args({1, 0})->Args({10, 0})->Unit(benchmark::kMillisecond);

// A keystroke: the field's text changes, the figures follow.
void BM_HomeKeystroke(benchmark::State& state) {
    HomeWorld& world = home_world(static_cast<int>(state.range(0)));
    HomePage home(world, static_cast<int>(state.range(1)));
    HVLineEditQt* field = home.quantity_field(world.today_record());
    if (!field) {
        state.SkipWithError("no quantity field");
        return;
    }
    bool two = false;
    for (auto _ : state) {
        two = !two;
        field->setText(two ? "2" : "1");
    }
}
BENCHMARK(BM_HomeKeystroke)->Args({1, 7})->Args({10, 7})->Args({1, 0})->Args({10, 0})->Unit(benchmark::kMillisecond);

// The peer of the list: the same number of rows, texts and buttons in a plain tree.
void BM_PlainTreeRows(benchmark::State& state) {
    HomeWorld& world = home_world(1);
    HomePage home(world, 7);
    auto* rows = home.page.findChild<HVTreeWidgetQt*>("rowsList");
    std::vector<QString> texts;
    for (QTreeWidgetItem* row : rows->all_items()) texts.push_back(row->text(3));
    QTreeWidget tree;
    tree.setColumnCount(4);
    tree.resize(600, 400);
    tree.show();
    for (auto _ : state) {
        tree.clear();
        for (const QString& text : texts) {
            auto* row = new QTreeWidgetItem(&tree, QStringList{" ", " ", " ", text});
            tree.setItemWidget(row, 0, new QPushButton);
            tree.setItemWidget(row, 1, new QPushButton);
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PlainTreeRows)->Unit(benchmark::kMillisecond);

// The peer of the graphs: a band, a line of points with their texts, in a view.
void BM_PlainScene(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.resize(600, 300);
    view.show();
    for (auto _ : state) {
        scene.clear();
        scene.addPolygon(QPolygonF({{0, 0}, {0, 300}, {600, 200}, {600, 100}}), QPen(QColor(100, 255, 100)),
                         QBrush(QColor(100, 255, 100, 30)));
        for (int i = 1; i < points; ++i) {
            const double x = 600.0 * i / points;
            scene.addLine(600.0 * (i - 1) / points, 150 + (i - 1) % 50, x, 150 + i % 50, QPen(Qt::red));
            scene.addRect(x - 1, 149 + i % 50, 3, 3);
            if (points < 100) scene.addSimpleText(QString::number(i * 100) + ": Food")->setPos(x, 150 + i % 50);
        }
        view.fitInView(scene.sceneRect());
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PlainScene)->Arg(10)->Arg(3650)->Unit(benchmark::kMillisecond);

}  // namespace

namespace chooserbench {

// The food chooser's tree over a food table of 10,000 and 100,000 foods in 50
// categories with 10 food targets: the first fill, then the refills for the
// texts typed "a", "ap", "app", "ap", "" (table mode). The peer: a plain
// QTreeWidget given the same category rows and children (texts, icons,
// backgrounds) after filtering with the same regular expression. And the
// chooser opened over the calorie world with one and ten years of records,
// whose every record the ranking reads.

const int kCategories = 50;
const int kTargets = 10;
const char* const kRefills[] = {"a", "ap", "app", "ap", ""};

std::string food_name(unsigned& seed, int index) {
    static const char* const syllables[] = {"ap", "ple", "ban", "an", "or", "ange", "pe", "ar", "ki", "wi",
                                            "man", "go", "bre", "ad", "ric", "e", "pas", "ta", "mil", "k"};
    std::string name;
    const int count = 2 + static_cast<int>(seed % 3);
    for (int s = 0; s < count; ++s) {
        seed = seed * 1103515245u + 12345u;
        name += syllables[(seed >> 16) % 20];
    }
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name + " " + std::to_string(index);
}

// A food table in memory: a vezaz with ten food targets and the foods.
class FoodTable {
public:
    explicit FoodTable(int foods) : m_vezaz(HVVezaz_AppType) {
        m_vezaz.load(std::string(), false, true, std::string(), false, false, false, false);
        HVCalMgr& manager = *m_vezaz.cal_mgr();
        for (int value = 1; value < 40 && column_targets().size() < static_cast<size_t>(kTargets); ++value)
            manager.add_default_target("Value " + std::to_string(value), true, value, HVUnits::unit_from_name("g"),
                                       std::string(), false);
        const std::vector<int> targets = column_targets();
        // What new_input does per food, with the targets of all foods refreshed
        // once: refreshing them at every food made building the table quadratic.
        std::vector<HVDInput*> added;
        unsigned seed = 7;
        for (int i = 0; i < foods; ++i) {
            HVDInput* food = nullptr;
            manager.add_input(new HVDInput(true), food);
            food->set_name(food_name(seed, i));
            food->assign_category("Category " + std::to_string(10 + i % kCategories));
            food->set_serving_size(100, false);
            food->assign_serving_units("g");
            food->set_favourite(i % 17 == 0);
            added.push_back(food);
        }
        manager.update_input_targets();
        for (size_t i = 0; i < added.size(); ++i) {
            added[i]->zero_applicable_amounts(&manager);
            for (size_t t = 0; t < targets.size(); ++t)
                added[i]->set_target_amount(targets[t], static_cast<double>((i + t * 7) % 50), &manager, false);
        }
        manager.recalculate(0);
    }
    HVVezaz& vezaz() { return m_vezaz; }

    std::vector<int> column_targets() {
        std::vector<int> ids;
        HVCalMgr& manager = *m_vezaz.cal_mgr();
        for (int i = 0; i < manager.target_count(); ++i) {
            const HVDCalTarget* target = manager.target_at(i);
            if (target && target->applies_to(true, false, std::string()) && target->value_id() != 0)
                ids.push_back(target->id());
        }
        return ids;
    }

private:
    HVVezaz m_vezaz;
};

FoodTable& table_of(int foods) {
    static std::map<int, std::unique_ptr<FoodTable>> tables;
    std::unique_ptr<FoodTable>& table = tables[foods];
    if (!table) table.reset(new FoodTable(foods));
    return *table;
}

// One row of the plain peer, with everything the chooser shows.
struct PlainRow {
    QStringList texts;
    bool favourite;
    std::vector<int> ratings;
};
struct PlainCategory {
    QString name;
    std::vector<PlainRow> rows;
};

// The same rows as the chooser lists for an empty search, in the same order.
std::vector<PlainCategory> plain_rows(FoodTable& table) {
    std::vector<PlainCategory> categories;
    HVCalMgr& manager = *table.vezaz().cal_mgr();
    const std::vector<int> targets = table.column_targets();
    for (const std::string& category : manager.input_categories(true)) {
        PlainCategory plain{QString::fromStdString(category), {}};
        const HVPtrArray<HVDInput> foods = manager.find_inputs(category, true, std::string(), 31);
        for (int i = 0; i < foods.size(); ++i) {
            const HVDInput* food = foods.at(i);
            PlainRow row{{QString::fromStdString(food->name()), QString(), "100.0", "g"}, food->is_favourite(), {}};
            for (int id : targets) {
                row.texts << QString::fromStdString(food->total_text(id, manager.target_units(id)));
                row.ratings.push_back(food->target_rating(id));
            }
            row.ratings.push_back(food->target_rating(-1));
            plain.rows.push_back(row);
        }
        categories.push_back(plain);
    }
    return categories;
}

void fill_plain(QTreeWidget& tree, const std::vector<PlainCategory>& categories, const QString& text) {
    tree.clear();
    const QRegularExpression pattern = food_search_pattern(text.toStdString());
    static const QIcon heart(":/LibGui/images/32/HeartFilled.png");
    for (const PlainCategory& category : categories) {
        const bool all = text.isEmpty() || pattern.match(category.name).hasMatch();
        QTreeWidgetItem* top = nullptr;
        for (const PlainRow& plain : category.rows) {
            if (!all && !pattern.match(plain.texts[0]).hasMatch()) continue;
            if (top == nullptr) top = new QTreeWidgetItem(&tree, QStringList(category.name));
            auto* row = new QTreeWidgetItem(top, plain.texts);
            if (plain.favourite) row->setIcon(0, heart);
            for (size_t t = 0; t + 1 < plain.ratings.size(); ++t)
                if (const QBrush* brush = HVDInputSelectQt::rating_brush(plain.ratings[t]))
                    row->setBackground(4 + static_cast<int>(t), *brush);
            if (const QBrush* brush = HVDInputSelectQt::rating_brush(plain.ratings.back())) row->setBackground(0, *brush);
        }
        if (top) top->setExpanded(true);
    }
    for (int column = tree.columnCount() - 1; column >= 0; --column) tree.resizeColumnToContents(column);
}

// A shown window holding one tree.
template <class Tree>
struct Window {
    QWidget window;
    Tree* tree;
    Window() : tree(new Tree(&window)) {
        window.resize(800, 600);
        tree->setGeometry(0, 0, 800, 600);
        tree->setColumnCount(4 + kTargets);
        window.show();
    }
};

void fill_chooser(HVTreeWidgetQt* tree, FoodTable& table, const char* text) {
    static const HVDInputSelectQt::Uses none;
    HVDInputSelectQt::fill_food_list(tree, &table.vezaz(), text, std::string(), tree->m_selectedIds, 31, false, &none);
}

void BM_ChooserFirstFill(benchmark::State& state) {
    FoodTable& table = table_of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Window<HVTreeWidgetQt> window;
        fill_chooser(window.tree, table, "");
        benchmark::DoNotOptimize(window.tree->topLevelItemCount());
    }
}

void BM_PlainFirstFill(benchmark::State& state) {
    const std::vector<PlainCategory> rows = plain_rows(table_of(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        Window<QTreeWidget> window;
        fill_plain(*window.tree, rows, QString());
        benchmark::DoNotOptimize(window.tree->topLevelItemCount());
    }
}

void BM_ChooserRefills(benchmark::State& state) {
    FoodTable& table = table_of(static_cast<int>(state.range(0)));
    Window<HVTreeWidgetQt> window;
    fill_chooser(window.tree, table, "");
    for (auto _ : state)
        for (const char* text : kRefills) fill_chooser(window.tree, table, text);
}

void BM_PlainRefills(benchmark::State& state) {
    const std::vector<PlainCategory> rows = plain_rows(table_of(static_cast<int>(state.range(0))));
    Window<QTreeWidget> window;
    fill_plain(*window.tree, rows, QString());
    for (auto _ : state)
        for (const char* text : kRefills) fill_plain(*window.tree, rows, text);
}

calworld::CalWorld& world_of(int years) {
    static std::map<int, std::unique_ptr<calworld::CalWorld>> worlds;
    std::unique_ptr<calworld::CalWorld>& world = worlds[years];
    if (!world) world.reset(new calworld::CalWorld(365 * years));
    return *world;
}

// Opening: the uses of every record read once, the first fill and the pre-selection.
void BM_ChooserOpen(benchmark::State& state) {
    calworld::CalWorld& world = world_of(static_cast<int>(state.range(0)));
    QWidget parent;
    parent.resize(900, 700);
    for (auto _ : state) {
        HVDInputSelectQt dialog(&world.vezaz(), true, false, false, std::string(), std::string(), nullptr, &parent);
        dialog.set_up(false);
        dialog.update_display();
        benchmark::DoNotOptimize(dialog.findChild<HVTreeWidgetQt*>("inputList")->m_selectedIds.size());
    }
    state.counters["records"] = static_cast<double>(world.manager().records_in(HVDateSlot(), -1).size());
}

BENCHMARK(BM_ChooserFirstFill)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFirstFill)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserRefills)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRefills)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserOpen)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace chooserbench

namespace calmainbench {

// The main window over the world at 1200 x 900; one at a time, over a world of
// its own. The last one is left open: it would outlive the application object.
HVCalMainQt& main_window(int years) {
    static HVCalMainQt* window = nullptr;
    static int held = 0;
    if (held != years) {
        delete window;
        window = new HVCalMainQt(&home_world(years, true).vezaz());
        window->resize(1200, 900);
        window->show();
        held = years;
    }
    return *window;
}

// The tab made current and drawn once, the summary by weeks.
HVCalMainQt& window_on(int years, QWidget* HVCalMainQt::*tab) {
    HVCalMainQt& window = main_window(years);
    {
        // Without a settings file of its own the window cannot keep the tab.
        const QSignalBlocker quiet(window.tabWidget);
        window.tabWidget->setCurrentWidget(window.*tab);
    }
    window.summaryPeriod->setCurrentText("Weeks");
    window.update_display();
    QApplication::processEvents();
    return window;
}

// What a table shows: its headings (of columns and rows), its cells' texts and
// which cells hold a button (the meal's add button, a record's "Planned").
struct TableCells {
    QStringList headings;
    QStringList rowHeadings;
    std::vector<QStringList> rows;
    std::vector<std::pair<int, int>> adds;
    std::vector<std::pair<int, int>> plans;
};

TableCells cells_of(const QTableWidget& table) {
    TableCells cells;
    for (int column = 0; column < table.columnCount(); ++column) {
        const QTableWidgetItem* heading = table.horizontalHeaderItem(column);
        cells.headings << (heading ? heading->text() : QString());
    }
    for (int row = 0; row < table.rowCount(); ++row) {
        const QTableWidgetItem* heading = table.verticalHeaderItem(row);
        cells.rowHeadings << (heading ? heading->text() : QString());
        QStringList texts;
        for (int column = 0; column < table.columnCount(); ++column) {
            const QTableWidgetItem* item = table.item(row, column);
            texts << (item ? item->text() : QString());
            if (auto* button = qobject_cast<QPushButton*>(table.cellWidget(row, column)))
                (button->isCheckable() ? cells.plans : cells.adds).emplace_back(row, column);
        }
        cells.rows.push_back(texts);
    }
    return cells;
}

// The plain table refilled with the same cells and buttons, then painted.
void fill_plain(QTableWidget& table, const TableCells& cells) {
    table.setRowCount(0);
    table.setColumnCount(cells.headings.size());
    table.setRowCount(static_cast<int>(cells.rows.size()));
    table.setHorizontalHeaderLabels(cells.headings);
    table.setVerticalHeaderLabels(cells.rowHeadings);
    for (size_t row = 0; row < cells.rows.size(); ++row)
        for (int column = 0; column < cells.rows[row].size(); ++column)
            table.setItem(static_cast<int>(row), column, new QTableWidgetItem(cells.rows[row][column]));
    static const QIcon add(":/LibGui/images/32/Add.png");
    for (const auto& at : cells.adds) table.setCellWidget(at.first, at.second, new QPushButton(add, QString()));
    for (const auto& at : cells.plans) {
        auto* plan = new QPushButton("Planned");
        plan->setCheckable(true);
        plan->setChecked(true);
        table.setCellWidget(at.first, at.second, plan);
    }
    QApplication::processEvents();
}

// The window's redraw with its events painted; false (the run failed) when it fails.
bool redraw(benchmark::State& state, HVCalMainQt& window) {
    if (window.update_display() != 0) {
        state.SkipWithError("the redraw failed");
        return false;
    }
    QApplication::processEvents();
    return true;
}

void count_cells(benchmark::State& state, const QTableWidget& table) {
    state.counters["rows"] = table.rowCount();
    state.counters["columns"] = table.columnCount();
}

void time_window(benchmark::State& state, QWidget* HVCalMainQt::*tab, HVTableWidgetQt* HVCalMainQt::*table) {
    HVCalMainQt& window = window_on(static_cast<int>(state.range(0)), tab);
    for (auto _ : state)
        if (!redraw(state, window)) return;
    count_cells(state, *(window.*table));
}

void time_plain(benchmark::State& state, QWidget* HVCalMainQt::*tab, HVTableWidgetQt* HVCalMainQt::*table) {
    const TableCells cells = cells_of(*(window_on(static_cast<int>(state.range(0)), tab).*table));
    QTableWidget plain;
    plain.resize(1200, 700);
    plain.show();
    for (auto _ : state) fill_plain(plain, cells);
    count_cells(state, plain);
}

void BM_DayTabFill(benchmark::State& state) { time_window(state, &HVCalMainQt::dayTab, &HVCalMainQt::dayTable); }
void BM_PlainDayTable(benchmark::State& state) { time_plain(state, &HVCalMainQt::dayTab, &HVCalMainQt::dayTable); }
void BM_SummaryTabFill(benchmark::State& state) {
    time_window(state, &HVCalMainQt::summaryTab, &HVCalMainQt::summaryTable);
}
void BM_PlainSummaryTable(benchmark::State& state) {
    time_plain(state, &HVCalMainQt::summaryTab, &HVCalMainQt::summaryTable);
}

// After an edit: untimed, today's record gets another quantity, committed and
// passed through the update pass as the window's quantity cell does, so the
// redraw really builds and fills again.
void time_window_after_change(benchmark::State& state, QWidget* HVCalMainQt::*tab,
                              HVTableWidgetQt* HVCalMainQt::*table) {
    const int years = static_cast<int>(state.range(0));
    HVCalMainQt& window = window_on(years, tab);
    HomeWorld& world = home_world(years);
    HVDRecord* record = world.manager().find_record(world.today_record());
    if (record == nullptr) {
        state.SkipWithError("no record of today");
        return;
    }
    bool two = false;
    for (auto _ : state) {
        state.PauseTiming();
        two = !two;
        record->set_quantity(two ? 2 : 1);
        if (is_error(world.vezaz().save_changes("Quantity Changed")) || is_error(world.vezaz().update(0))) {
            state.SkipWithError("the edit failed");
            return;
        }
        state.ResumeTiming();
        if (!redraw(state, window)) return;
    }
    count_cells(state, *(window.*table));
}

void BM_DayTabFillAfterChange(benchmark::State& state) {
    time_window_after_change(state, &HVCalMainQt::dayTab, &HVCalMainQt::dayTable);
}
void BM_SummaryTabFillAfterChange(benchmark::State& state) {
    time_window_after_change(state, &HVCalMainQt::summaryTab, &HVCalMainQt::summaryTable);
}

BENCHMARK(BM_DayTabFill)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayTabFillAfterChange)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDayTable)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryTabFill)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryTabFillAfterChange)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSummaryTable)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace calmainbench

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return run_qt_benchmarks<QApplication>(argc, argv);
}
