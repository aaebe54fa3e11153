// The transaction register list against a plain QTreeWidget doing the same
// work, over one account of the finance world holding 100,000 transactions
// over ten years (a tenth locked, a tenth cleared, one in fifty unpaid and so
// due, the repeating bills in the future), and over its first 10,000. Measured:
// the first fill, a refill keeping 200 selected rows and the scroll position,
// and scrolling top to bottom a page at a time, each page painted. Balance
// column on, a carried-over row, under the offscreen platform. And the account
// register's redraw after one of its transactions is cleared, over an account
// of 100,000 and one of 10,000 transactions, against the plain fill plus a
// plain loop summing the balance.
#include "bench/benchmain.h"
#include "bench/benchviews.h"
#include "bench/financeworld.h"

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/finance/hvdaccountqt.h"
#include "LibVezaz/qt/finance/hvdtranslistqt.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QScrollBar>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using financeworld::bench_now;
using financeworld::FinanceData;

const int kTransactions = 100000;
const int kYears = 10;
const int kSelected = 200;
const double kOpening = 1000;

// Every transaction on the first account; some cleared, some unpaid.
FinanceData* make_world(int count) {
    auto* made = new FinanceData(count, kYears, 1);
    int i = 0;
    for (HVDTransaction* t : made->mgr().live_transactions()) {
        if (i % 10 == 5) t->set_state(made->largest_account(), HVDTransaction::Cleared, true);
        if (i % 50 == 7) t->set_paid(false);
        ++i;
    }
    return made;
}

FinanceData& world() {
    static FinanceData* data = make_world(kTransactions);
    return *data;
}

// The account's ids in register order, the first count of them.
std::vector<int> account_ids(int count) {
    std::vector<int> ids = world().mgr().transaction_ids(world().largest_account(), 0, 20, 0, 20,
                                                          HVDateSlot::s_invalid, 0);
    if (static_cast<int>(ids.size()) > count) ids.resize(static_cast<size_t>(count));
    return ids;
}

// Every (count / 200)-th id.
std::unordered_set<int> selected_ids(const std::vector<int>& ids) {
    std::unordered_set<int> selected;
    for (int i = 0; i < kSelected; ++i) selected.insert(ids[static_cast<size_t>(i) * (ids.size() / kSelected)]);
    return selected;
}

// A shown window of 1000 x 700 holding one list of that kind.
template <class List>
struct Window {
    QWidget window;
    List* list;
    Window() : list(new List(&window)) {
        window.resize(1000, 700);
        list->setGeometry(0, 0, 1000, 700);
        window.show();
        QApplication::processEvents();
    }
};

typedef Window<HVDTransListQt> ListWindow;

struct PlainWindow : Window<QTreeWidget> {
    PlainWindow() {
        list->setColumnCount(9);
        list->setHeaderLabels({"", "", "Date", "Details", "Debit", "Credit", "Balance", "Account/Budget", ""});
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setColumnHidden(7, true);
    }
};

int fill(HVDTransListQt* list, const std::vector<int>& ids) {
    list->set_data(&world().vezaz(), world().largest_account(), ids, kOpening, false, true, false, true,
                   std::string());
    return list->update_display();
}

QString money(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "$%.2f", value);
    return QString::fromLatin1(text);
}

void colour(QTreeWidgetItem* item, int first, int last, const QBrush& brush) {
    for (int column = first; column <= last; ++column) item->setBackground(column, brush);
}

// What a window would do by hand: the texts and colours of every row, the
// rows added at once, the selection and the scroll positions put back.
void fill_world(QTreeWidget* list, FinanceData& data, const std::vector<int>& ids,
                const std::unordered_set<int>& selected) {
    const int horizontal = list->horizontalScrollBar()->value();
    const int vertical = list->verticalScrollBar()->value();
    list->clear();
    const int account = data.largest_account();
    const HVDateSlot endOfToday = HVDateSlot::from_date(HVDate::now().end_of_day());
    const QBrush future(QColor(220, 220, 255)), due(QColor(255, 255, 100)), cleared(QColor(230, 230, 230));
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(ids.size()) + 1);
    auto* carried = new QTreeWidgetItem();
    carried->setText(2, "Carried Over");
    carried->setText(5, money(kOpening));
    carried->setFlags(Qt::ItemIsEnabled);
    items.append(carried);
    double balance = kOpening;
    for (int id : ids) {
        const HVDTransaction* t = data.mgr().find_transaction(id);
        auto* item = new QTreeWidgetItem();
        item->setData(0, Qt::UserRole, id);
        const bool incoming = t->to_account() == account;
        balance += incoming ? t->amount() : -t->amount();
        item->setText(2, QString::fromStdString(t->time().to_text("%D")));
        item->setText(3, QString::fromStdString(t->details_text()));
        item->setText(incoming ? 5 : 4, money(t->amount()));
        item->setText(6, money(balance));
        if (t->time() > endOfToday) item->setBackground(2, future);
        if (t->is_due())
            colour(item, 0, 6, due);
        else if (!t->is_uncleared())
            colour(item, 4, 6, cleared);
        items.append(item);
    }
    list->addTopLevelItems(items);
    for (QTreeWidgetItem* item : items)
        if (selected.count(item->data(0, Qt::UserRole).toInt())) item->setSelected(true);
    for (int column = 0; column < list->columnCount() - 1; ++column) list->resizeColumnToContents(column);
    list->horizontalScrollBar()->setValue(horizontal);
    list->verticalScrollBar()->setValue(vertical);
}

void fill(QTreeWidget* list, const std::vector<int>& ids, const std::unordered_set<int>& selected) {
    fill_world(list, world(), ids, selected);
}

void select(HVDTransListQt* list, const std::unordered_set<int>& ids) {
    HVTreeWidgetQt* tree = list->transaction_list();
    tree->m_selectedIds.clear();
    for (int id : ids) tree->m_selectedIds.append(world().mgr().find_transaction(id)->make_id(-1));
}

QTreeWidget* tree_of(HVDTransListQt* list) { return list->transaction_list(); }

void half_way(QTreeWidget* tree) { tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->maximum() / 2); }

void BM_ListFill(benchmark::State& state) {
    const std::vector<int> ids = account_ids(static_cast<int>(state.range(0)));
    HVFixedClock clock(bench_now());
    const auto fill_list = [&](ListWindow& window) {
        if (fill(window.list, ids) != 0) state.SkipWithError("the fill failed");
    };
    benchviews::warm_up<ListWindow>(fill_list);
    benchviews::time_new_fill<ListWindow>(state, [](ListWindow&) {}, fill_list);
    state.counters["rows"] = static_cast<double>(ids.size());
}

void BM_PlainFill(benchmark::State& state) {
    const std::vector<int> ids = account_ids(static_cast<int>(state.range(0)));
    const std::unordered_set<int> none;
    HVFixedClock clock(bench_now());
    const auto fill_plain = [&](PlainWindow& window) { fill(window.list, ids, none); };
    benchviews::warm_up<PlainWindow>(fill_plain);
    benchviews::time_new_fill<PlainWindow>(state, [](PlainWindow&) {}, fill_plain);
}

void BM_ListRefill(benchmark::State& state) {
    const std::vector<int> ids = account_ids(static_cast<int>(state.range(0)));
    HVFixedClock clock(bench_now());
    ListWindow window;
    select(window.list, selected_ids(ids));
    fill(window.list, ids);
    half_way(tree_of(window.list));
    const int kept = tree_of(window.list)->verticalScrollBar()->value();
    for (auto _ : state)
        if (fill(window.list, ids) != 0) state.SkipWithError("the refill failed");
    if (tree_of(window.list)->selectedItems().size() != kSelected) state.SkipWithError("the selection was not kept");
    if (tree_of(window.list)->verticalScrollBar()->value() != kept) state.SkipWithError("the scroll was not kept");
}

void BM_PlainRefill(benchmark::State& state) {
    const std::vector<int> ids = account_ids(static_cast<int>(state.range(0)));
    const std::unordered_set<int> selected = selected_ids(ids);
    HVFixedClock clock(bench_now());
    PlainWindow window;
    fill(window.list, ids, selected);
    half_way(window.list);
    for (auto _ : state) fill(window.list, ids, selected);
}

void BM_ListScroll(benchmark::State& state) {
    const std::vector<int> ids = account_ids(static_cast<int>(state.range(0)));
    HVFixedClock clock(bench_now());
    ListWindow window;
    select(window.list, selected_ids(ids));
    fill(window.list, ids);
    int pages = 0;
    for (auto _ : state) pages = benchviews::scroll_through(tree_of(window.list));
    state.counters["pages"] = pages;
}

void BM_PlainScroll(benchmark::State& state) {
    const std::vector<int> ids = account_ids(static_cast<int>(state.range(0)));
    HVFixedClock clock(bench_now());
    PlainWindow window;
    fill(window.list, ids, selected_ids(ids));
    int pages = 0;
    for (auto _ : state) pages = benchviews::scroll_through(window.list);
    state.counters["pages"] = pages;
}

// The world of 100,000 transactions, or one of the smaller count (made once,
// at its first use) whose account holds all of them.
FinanceData& world_of(int count) {
    if (count == kTransactions) return world();
    static FinanceData* small = make_world(count);
    return *small;
}

// The transaction cleared and un-cleared in turn: the newest one not locked.
HVDTransaction* to_clear(FinanceData& data) {
    const int account = data.largest_account();
    std::vector<HVDTransaction*> all = data.mgr().live_transactions();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->state_for(account) < HVDTransaction::Cleared && (*it)->time().m_start < HVDate::now()) return *it;
    return nullptr;
}

// The change a clear makes: the side's state, and the sets rebuilt at the next update.
void toggle_clear(FinanceData& data, HVDTransaction* t, bool& cleared) {
    cleared = !cleared;
    t->set_state(data.largest_account(), cleared ? HVDTransaction::Cleared : HVDTransaction::New, true);
    data.mgr().rebuild_balances();
}

typedef Window<HVDAccountQt> RegisterWindow;

void BM_RegisterRedraw(benchmark::State& state) {
    HVFixedClock clock(bench_now());
    FinanceData& data = world_of(static_cast<int>(state.range(0)));
    RegisterWindow window;
    if (window.list->set_account(&data.vezaz(), data.largest_account()) != 0 || window.list->update_display() != 0)
        state.SkipWithError("the first redraw failed");
    HVDTransaction* t = to_clear(data);
    bool cleared = false;
    for (auto _ : state) {
        toggle_clear(data, t, cleared);
        if (window.list->update_display() != 0) state.SkipWithError("the redraw failed");
    }
    state.counters["rows"] = window.list->list()->transaction_list()->topLevelItemCount();
}

// The peer: the sets rebuilt, the plain fill of every transaction of the
// account and a plain loop summing its balance.
void BM_PlainRegister(benchmark::State& state) {
    HVFixedClock clock(bench_now());
    FinanceData& data = world_of(static_cast<int>(state.range(0)));
    const int account = data.largest_account();
    const std::unordered_set<int> none;
    PlainWindow window;
    HVDTransaction* t = to_clear(data);
    bool cleared = false;
    double balance = 0;
    for (auto _ : state) {
        toggle_clear(data, t, cleared);
        data.vezaz().update(0);
        const std::vector<int> ids =
            data.mgr().transaction_ids(account, 0, 20, 0, 20, HVDateSlot::s_invalid, 0);
        balance = 0;
        for (const HVDTransaction* each : data.mgr().live_transactions())
            balance += each->to_account() == account ? each->amount() : -each->amount();
        fill_world(window.list, data, ids, none);
    }
    benchmark::DoNotOptimize(balance);
    state.counters["rows"] = window.list->topLevelItemCount();
}

}  // namespace

BENCHMARK(BM_ListFill)->Arg(10000)->Arg(kTransactions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFill)->Arg(10000)->Arg(kTransactions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRefill)->Arg(10000)->Arg(kTransactions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRefill)->Arg(10000)->Arg(kTransactions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListScroll)->Arg(10000)->Arg(kTransactions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScroll)->Arg(10000)->Arg(kTransactions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterRedraw)->Arg(10000)->Arg(kTransactions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRegister)->Arg(10000)->Arg(kTransactions)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    HVLocale::instance()->set_currency("$");
    return run_qt_benchmarks<QApplication>(argc, argv);
}
