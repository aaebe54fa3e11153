// Undo and redo of one committed "Prayed" on a user's prayer file (see
// prayerfile.h) at 1,000, 10,000 and 100,000 prayers (and 1,000,000, see
// prayer_sizes), timed beside the commit itself in the same run: an undo costs what its step changed, not the file.
#include "LibDatabase/db/journal/hvdbjournal.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "bench/benchmain.h"
#include "bench/prayerfile.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <string>

namespace {

using namespace prayerfile;

std::string folder_of_run() {
    static QTemporaryDir dir(QDir::currentPath() + "/bench_prayerundo-XXXXXX");
    return dir.path().toStdString();
}

// The file of a size, made once per run.
const std::string& prayer_file(int prayers) {
    static std::map<int, std::string> made;
    std::string& path = made[prayers];
    if (!path.empty()) return path;
    path = folder_of_run() + "/Prayer" + std::to_string(prayers) + ".hvprayer";
    write_prayer_file(path, prayer_rows(prayers));
    return path;
}

template <class F>
double seconds_of(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One "Prayed" committed, then undone and redone, on the file opened as the
// program opens it; with saving, a full save follows each commit, as the
// program saves when the user is idle (in the run's time, not in the
// counters). The first commit after the open also carries a change of the
// database's header, which only a full read takes back: it is made, undone
// and redone once before the timing. With the second argument 1 every undo
// and redo reads the file in full, as they all did before: the reference in
// the same run.
void undo_prayed(benchmark::State& state, bool saving) {
    const std::string& path = prayer_file(static_cast<int>(state.range(0)));
    HVFixedClock clock(kNoon);
    PrayerDB database;
    check(database.open(path, false, std::string(), true, true, false), "open");
    database.journal()->read_again_on_undo(state.range(1) == 1);
    HVPrayerMgr& prayers = *database.prayer_mgr();
    pray(database, prayers.prayer_at(0));
    check(database.session()->undo(), "undo");
    check(database.session()->redo(), "redo");
    double commit = 0, undo = 0, redo = 0;
    int next = 1;
    for (auto _ : state) {
        HVDPrayer* prayer = prayers.prayer_at(next++ % prayers.prayer_count());
        clock.advance_seconds(1);
        commit += seconds_of([&] { pray(database, prayer); });
        if (saving) check(database.save(true, false, false), "save");
        undo += seconds_of([&] { check(database.session()->undo(), "undo"); });
        redo += seconds_of([&] { check(database.session()->redo(), "redo"); });
    }
    check(database.unload(), "unload");
    const double perRun = 1e3 / static_cast<double>(state.iterations());
    state.counters["commit_ms"] = commit * perRun;
    state.counters["undo_ms"] = undo * perRun;
    state.counters["redo_ms"] = redo * perRun;
    state.counters["undo_per_commit"] = undo / commit;
}

void BM_UndoPrayed(benchmark::State& state) { undo_prayed(state, false); }
void BM_UndoPrayedAfterSave(benchmark::State& state) { undo_prayed(state, true); }

void at_prayer_sizes(benchmark::internal::Benchmark* bench) {
    bench->ArgsProduct({prayer_sizes(), {0, 1}})
        ->ArgNames({"prayers", "full_read"})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

BENCHMARK(BM_UndoPrayed)->Apply(at_prayer_sizes);
BENCHMARK(BM_UndoPrayedAfterSave)->Apply(at_prayer_sizes);

}  // namespace

int main(int argc, char** argv) {
    keep_companions_in(folder_of_run());
    return run_qt_benchmarks(argc, argv);
}
