// The table widget against a plain QTableWidget given the same items: a
// presentation table of 5 columns (texts, numbers, colours, ids) sorted by
// column 2, loaded with 200 selected ids, and refilled keeping the current
// cell, the scroll position and the sort. Runs under the offscreen platform.
#include "LibGui/base/data/hvtable.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "bench/benchmain.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The column count is shared by the tables, both grids and the selection check in BM_TableLoad.
// make_table lists exactly this many texts per row, so changing it means changing that list too.
const int kColumns = 5;
// Ids chosen per table. Every cell of a chosen row gets selected, so 200 ids make 200 * 5 = 1000
// selected items.
const int kSelected = 200;

// Column 2 holds names out of id order, so its sort has work to do.
HVTable make_table(int rows) {
    HVTable table;
    table.resize(kColumns, rows);
    for (int c = 0; c < kColumns; ++c)
        table.set_column_header(HVTableEntry("Column " + std::to_string(c), HVId(), HVColour(90, 90, 90, 100), -1),
                                c);
    for (int r = 0; r < rows; ++r) {
        // 7919 is prime and does not divide the row counts used, so the keys are a permutation of
        // 0 to rows - 1 with no ties. With 1000 rows, row 1 gets key 919 and row 2 gets 838. The
        // product is taken in long long so that a larger table cannot overflow int.
        const int key = static_cast<int>((static_cast<long long>(r) * 7919) % rows);
        // Ids start at 1 and are shared by the row header and all cells of the row, which lets a
        // row be recognised after sorting has moved it.
        const HVId id(r + 1);
        const HVColour colour(r % 100, (r * 7) % 100, (r * 13) % 100, 100);
        table.set_row_header(HVTableEntry(std::to_string(r + 1), id, colour, -1), r);
        // Adding 100000 keeps the names at six digits, so comparing them as text gives the same
        // order as comparing the keys.
        const std::string texts[kColumns] = {"Prayer " + std::to_string(r), std::to_string(key * 3),
                                             "Name " + std::to_string(100000 + key), std::to_string(r % 97) + ".5",
                                             "note " + std::to_string(r % 13)};
        for (int c = 0; c < kColumns; ++c) table.set_cell(HVTableEntry(texts[c], id, colour, -1), c, r);
    }
    return table;
}

HVIdList selected_ids(int rows) {
    HVIdList ids;
    // The integer step spreads the ids over the table: 1000 rows give a step of 5 and the ids 1,
    // 6, up to 996. Below 200 rows the step would be 0 and every id would be 1.
    for (int i = 0; i < kSelected; ++i) ids.append(HVId(1 + i * (rows / kSelected)));
    return ids;
}

// A shown window of one grid, sorted by column 2.
template <class Grid>
struct Window {
    QWidget window;
    Grid* grid;
    // The grid is a child of the window, so Qt deletes it with the window and the raw pointer
    // needs no delete.
    Window() : grid(new Grid(&window)) {
        window.resize(700, 500);
        grid->setGeometry(0, 0, 700, 500);
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The columns must exist before the sort indicator is put on section 2.
        grid->setColumnCount(kColumns);
        grid->setSortingEnabled(true);
        grid->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
        window.show();
        // Handles the pending show and layout events here, so that they do not fall into a timed
        // load.
        QApplication::processEvents();
    }
};

typedef Window<HVTableWidgetQt> TableWindow;
typedef Window<QTableWidget> PlainWindow;

QTableWidgetItem* plain_item(HVTableEntry& entry) {
    auto* item = new QTableWidgetItem(QString::fromUtf8(entry.m_text.c_str()));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setData(Qt::UserRole, QVariant(entry.m_id.to_qline()));
    const HVColour& c = entry.m_colour;
    // Colour parts run from 0 to 100 and are scaled to Qt's 0 to 255, cut down to whole numbers:
    // 50 becomes 127.
    item->setBackground(QColor(static_cast<int>(c.m_red * 255.0 / 100.0), static_cast<int>(c.m_green * 255.0 / 100.0),
                               static_cast<int>(c.m_blue * 255.0 / 100.0)));
    return item;
}

// What a window would do by hand: clear, add, select, sort, restore the scroll.
void fill(QTableWidget* grid, HVTable& table, const std::unordered_set<int>& selected) {
    // Scroll position and sort are read before anything is cleared, since both are put back at the
    // end.
    const int vertical = grid->verticalScrollBar()->value();
    const int column = grid->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = grid->horizontalHeader()->sortIndicatorOrder();
    // With sorting on, setting an item in the sort column could move its row at once, and the
    // remaining cells of r would land in another row.
    grid->setSortingEnabled(false);
    grid->clear();
    grid->setColumnCount(table.column_count());
    grid->setRowCount(table.row_count());
    for (int c = 0; c < table.column_count(); ++c) grid->setHorizontalHeaderItem(c, plain_item(table.column_header(c)));
    for (int r = 0; r < table.row_count(); ++r) {
        grid->setVerticalHeaderItem(r, plain_item(table.row_header(r)));
        for (int c = 0; c < table.column_count(); ++c) {
            QTableWidgetItem* item = plain_item(table.cell(c, r));
            grid->setItem(r, c, item);
            // An item can be selected only once it belongs to a table, so this follows setItem.
            if (selected.count(table.cell(c, r).m_id.m_id)) item->setSelected(true);
        }
    }
    grid->sortItems(column, order);
    grid->setSortingEnabled(true);
    // Comes last because the scroll bar limits a value to its current range, which depends on the
    // rows being back.
    grid->verticalScrollBar()->setValue(vertical);
}

std::unordered_set<int> id_set(const HVIdList& ids) {
    std::unordered_set<int> set;
    for (const HVId& id : ids) set.insert(id.m_id);
    return set;
}

void BM_TableSortRows(benchmark::State& state) {
    const HVTable source = make_table(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass sorts a fresh copy, made off the clock; otherwise later passes would sort rows
        // already in order.
        HVTable table(source);
        state.ResumeTiming();
        table.sort_rows(2);
    }
}

void BM_PlainSortItems(benchmark::State& state) {
    HVTable table = make_table(static_cast<int>(state.range(0)));
    PlainWindow window;
    fill(window.grid, table, id_set(HVIdList()));
    for (auto _ : state) {
        state.PauseTiming();
        // Ordering by column 0 off the clock undoes the previous pass, so the timed sort by column
        // 2 has rows to move again.
        window.grid->sortItems(0, Qt::AscendingOrder);
        state.ResumeTiming();
        window.grid->sortItems(2, Qt::AscendingOrder);
    }
}

void BM_TableLoad(benchmark::State& state) {
    const HVTable table = make_table(static_cast<int>(state.range(0)));
    const HVIdList ids = selected_ids(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TableWindow>();
        state.ResumeTiming();
        window->grid->load_table(table, ids, true, true);
        state.PauseTiming();
        // Checked and torn down while the clock is stopped, so neither the count of selected items
        // nor the window's destruction enters the load time.
        if (window->grid->selectedItems().size() != kSelected * kColumns) state.SkipWithError("selection lost");
        window.reset();
        state.ResumeTiming();
    }
}

void BM_PlainLoad(benchmark::State& state) {
    HVTable table = make_table(static_cast<int>(state.range(0)));
    const std::unordered_set<int> ids = id_set(selected_ids(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<PlainWindow>();
        state.ResumeTiming();
        fill(window->grid, table, ids);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void BM_TableRefill(benchmark::State& state) {
    const HVTable table = make_table(static_cast<int>(state.range(0)));
    TableWindow window;
    window.grid->load_table(table, selected_ids(static_cast<int>(state.range(0))), true, true);
    // NoUpdate moves the current cell without touching the selection just loaded.
    window.grid->setCurrentCell(window.grid->rowCount() / 2, 3, QItemSelectionModel::NoUpdate);
    // Set after the current cell, because making a cell current can scroll the view. The value is
    // then read back as the one every refill has to keep.
    window.grid->verticalScrollBar()->setValue(window.grid->verticalScrollBar()->maximum() / 2);
    const int scroll = window.grid->verticalScrollBar()->value();
    const HVId current = window.grid->item_id(window.grid->currentItem());
    for (auto _ : state) window.grid->load_table(table, window.grid->m_selectedIds, true, true);
    // The current item is compared by id, not by pointer or row number, as a refill may replace
    // items.
    if (window.grid->verticalScrollBar()->value() != scroll || window.grid->item_id(window.grid->currentItem()) != current)
        state.SkipWithError("the current cell or the scroll position was not kept");
}

void BM_PlainRefill(benchmark::State& state) {
    HVTable table = make_table(static_cast<int>(state.range(0)));
    const std::unordered_set<int> ids = id_set(selected_ids(static_cast<int>(state.range(0))));
    PlainWindow window;
    fill(window.grid, table, ids);
    // The position is set once; each fill reads it and puts it back, so all passes start from the
    // same scroll value.
    window.grid->verticalScrollBar()->setValue(window.grid->verticalScrollBar()->maximum() / 2);
    for (auto _ : state) fill(window.grid, table, ids);
}

}  // namespace

BENCHMARK(BM_TableSortRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSortItems)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableRefill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRefill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must be set before run_qt_benchmarks, as Qt picks its platform when the application object
    // is made. The last argument overwrites a value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return run_qt_benchmarks<QApplication>(argc, argv);
}
