// The tree list against a plain QTreeWidget doing the same work: a first fill,
// a refill with the same rows (selection, sort and scroll kept) and scrolling
// top to bottom a page at a time, each step painted. Runs under the offscreen
// platform.
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "bench/benchmain.h"
#include "bench/benchviews.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Two window types, one per list class, are built by the same template and loaded from the same
// generated rows, so a pair of benchmarks differs only in the list under test. The tree list gets
// its selection once, through select_ids, before it is filled; the plain list is handed the ids on
// each fill. The scroll pair also needs equal geometry, which is copied from a filled tree list.
// This constant is both the number of ids asked for and the number the refill check expects back.
const int kSelected = 500;

// The id starts at 1 and is what selection goes by; name is the sort key shown in column 1, note
// fills column 2.
struct Row {
    int id;
    std::string name;
    std::string note;
};

// Names out of id order, so the sort by column 1 has work to do.
std::vector<Row> make_rows(int count) {
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // 7919 is prime and divides neither 1000 nor 10000, so the keys are a permutation without
        // duplicates. With 1000 rows, i = 1 gives 919 and i = 2 gives 838. The product is taken in
        // long long because int would overflow at larger counts.
        const int key = static_cast<int>((static_cast<long long>(i) * 7919) % count);
        // Adding 100000 keeps the keys six digits wide, so sorting the names as text gives numeric
        // order.
        rows.push_back({i + 1, "Prayer " + std::to_string(100000 + key), "note " + std::to_string(i % 97)});
    }
    return rows;
}

// Every (count / 500)-th id.
std::unordered_set<int> selected_ids(int count) {
    std::unordered_set<int> ids;
    // 1000 rows give a step of 2 and ids 1, 3, ... 999; 10000 give 20 and 1, 21, ... 9981. The
    // count must be at least kSelected: below it the step is 0 and the set holds only id 1.
    for (int i = 0; i < kSelected; ++i) ids.insert(1 + i * (count / kSelected));
    return ids;
}

// A shown window of one list of three columns, sorted by column 1.
template <class List>
struct Window {
    QWidget window;
    List* list;
    // The window is the list's parent and deletes it, so there is no delete here.
    Window() : list(new List(&window)) {
        window.resize(600, 500);
        list->setGeometry(0, 0, 600, 500);
        list->setColumnCount(3);
        list->setHeaderLabels({"", "Name", "Note"});
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setSortingEnabled(true);
        list->sortItems(1, Qt::AscendingOrder);
        window.show();
        // Handles the events of the first show now, so that they are not left over for the
        // measured work.
        QApplication::processEvents();
    }
};

// The columns of both lists as the tree list sizes them.
void match_columns(const QTreeWidget* model, QTreeWidget* list) {
    // Run this after the model has been filled, so the widths copied are those it has with rows in
    // it.
    for (int column = 0; column < model->columnCount(); ++column)
        list->setColumnWidth(column, model->columnWidth(column));
    list->setFixedSize(model->size());
}

typedef Window<HVTreeWidgetQt> TreeWindow;
typedef Window<QTreeWidget> PlainWindow;

// Takes no ids, unlike the overload below: the selection has to be in m_selectedIds before the
// call.
void fill(HVTreeWidgetQt* list, const std::vector<Row>& rows) {
    list->begin_fill();
    for (const Row& row : rows) list->add_item(HVId(row.id, -1, -1), "", row.name, row.note);
    list->end_fill();
}

// What a window would do by hand: clear, add, sort, select, restore the scroll.
void fill(QTreeWidget* list, const std::vector<Row>& rows, const std::unordered_set<int>& selected) {
    // Scroll values and sort column are read before clear(), because an empty list has no scroll
    // range and the values would fall to 0.
    const int horizontal = list->horizontalScrollBar()->value();
    const int vertical = list->verticalScrollBar()->value();
    const int column = list->header()->sortIndicatorSection();
    const Qt::SortOrder order = list->header()->sortIndicatorOrder();
    // With sorting left on, the rows would be kept in order while they are being added; off, they
    // are sorted once at the end.
    list->setSortingEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(rows.size()));
    for (const Row& row : rows) {
        auto* item = new QTreeWidgetItem();
        // The id travels as the x1 of a line, which is where the selection loop below reads it
        // back.
        item->setData(0, Qt::UserRole, QVariant(HVId(row.id, -1, -1).to_qline()));
        item->setText(1, QString::fromStdString(row.name));
        item->setText(2, QString::fromStdString(row.note));
        items.append(item);
    }
    // The tree takes ownership of the items here. Selecting comes after this, since setSelected
    // has no effect on an item that is in no tree.
    list->addTopLevelItems(items);
    for (QTreeWidgetItem* item : items)
        if (selected.count(item->data(0, Qt::UserRole).toLine().x1())) item->setSelected(true);
    list->setSortingEnabled(true);
    list->sortItems(column, order);
    // Scrolling comes last: a scroll bar clamps its value to its range, which is only back once
    // the rows are.
    list->horizontalScrollBar()->setValue(horizontal);
    list->verticalScrollBar()->setValue(vertical);
}

// Replaces the earlier ids instead of adding to them. Their order is that of the hash set, so
// nothing may depend on it.
void select_ids(HVTreeWidgetQt* list, const std::unordered_set<int>& ids) {
    list->m_selectedIds.clear();
    for (int id : ids) list->m_selectedIds.append(HVId(id, -1, -1));
}

void BM_TreeListFill(benchmark::State& state) {
    const std::vector<Row> rows = make_rows(static_cast<int>(state.range(0)));
    const std::unordered_set<int> ids = selected_ids(static_cast<int>(state.range(0)));
    // The ids are set in the first callback and the rows filled in the second, each on the window
    // it is handed.
    benchviews::time_new_fill<TreeWindow>(
        state, [&](TreeWindow& window) { select_ids(window.list, ids); },
        [&](TreeWindow& window) { fill(window.list, rows); });
}

void BM_PlainFill(benchmark::State& state) {
    const std::vector<Row> rows = make_rows(static_cast<int>(state.range(0)));
    const std::unordered_set<int> ids = selected_ids(static_cast<int>(state.range(0)));
    // The first callback is empty because this fill takes the ids as an argument.
    benchviews::time_new_fill<PlainWindow>(
        state, [](PlainWindow&) {}, [&](PlainWindow& window) { fill(window.list, rows, ids); });
}

void BM_TreeListRefill(benchmark::State& state) {
    const std::vector<Row> rows = make_rows(static_cast<int>(state.range(0)));
    TreeWindow window;
    select_ids(window.list, selected_ids(static_cast<int>(state.range(0))));
    fill(window.list, rows);
    // Half-way down gives the refill a position other than 0 to keep.
    window.list->verticalScrollBar()->setValue(window.list->verticalScrollBar()->maximum() / 2);
    for (auto _ : state) fill(window.list, rows);
    // Checked once after the loop, so a refill that is quick because it drops selected rows is
    // reported as an error.
    if (window.list->selectedItems().size() != kSelected) state.SkipWithError("the selection was not kept");
}

void BM_PlainRefill(benchmark::State& state) {
    const std::vector<Row> rows = make_rows(static_cast<int>(state.range(0)));
    const std::unordered_set<int> ids = selected_ids(static_cast<int>(state.range(0)));
    PlainWindow window;
    fill(window.list, rows, ids);
    window.list->verticalScrollBar()->setValue(window.list->verticalScrollBar()->maximum() / 2);
    for (auto _ : state) fill(window.list, rows, ids);
}

void BM_TreeListScroll(benchmark::State& state) {
    TreeWindow window;
    select_ids(window.list, selected_ids(static_cast<int>(state.range(0))));
    fill(window.list, make_rows(static_cast<int>(state.range(0))));
    int pages = 0;
    for (auto _ : state) pages = benchviews::scroll_through(window.list);
    // The page count of the last pass is reported, so the two scroll benchmarks can be checked for
    // having done equal work.
    state.counters["pages"] = pages;
}

void BM_PlainScroll(benchmark::State& state) {
    const std::vector<Row> rows = make_rows(static_cast<int>(state.range(0)));
    // Filled only to supply column widths and size; it is never scrolled.
    TreeWindow sized;
    fill(sized.list, rows);
    PlainWindow window;
    fill(window.list, rows, selected_ids(static_cast<int>(state.range(0))));
    match_columns(sized.list, window.list);
    int pages = 0;
    for (auto _ : state) pages = benchviews::scroll_through(window.list);
    state.counters["pages"] = pages;
}

}  // namespace

// Any count added here must be at least kSelected and no multiple of 7919, or the selection and
// the names lose their spread.
BENCHMARK(BM_TreeListFill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeListRefill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRefill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeListScroll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScroll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must come before the application object exists, as Qt picks its platform plugin when that is
    // constructed; the 1 overrides a value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return run_qt_benchmarks<QApplication>(argc, argv);
}
