// The calorie windows under the offscreen platform.
#include "LibCore/maths/hvunits.h"
#include "LibGui/qt/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdinputselectqt.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/hvdinput.h"
#include "LibVezaz/vezaz/cal/hvfoodsearch.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "bench/benchmain.h"

#include <QApplication>
#include <QIcon>
#include <QRegularExpression>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
        unsigned seed = 7;
        for (int i = 0; i < foods; ++i) {
            HVDInput* food = nullptr;
            manager.new_input(food, true);
            food->set_name(food_name(seed, i));
            food->assign_category("Category " + std::to_string(10 + i % kCategories));
            food->set_serving_size(100, false);
            food->assign_serving_units("g");
            food->set_favourite(i % 17 == 0);
            for (size_t t = 0; t < targets.size(); ++t)
                food->set_target_amount(targets[t], static_cast<double>((i + t * 7) % 50), &manager, false);
        }
        manager.update_input_targets();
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

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return run_qt_benchmarks<QApplication>(argc, argv);
}
