// The prayer manager's update pass (both selection runs of a vezaz pass, the
// reminders and today's praying list) over 1,000 and 10,000 prayers in 20 types;
// the limit beside it: a plain sort of the same prayers by a score computed
// beforehand. And one committed "Prayed" on a user's prayer file (prayerfile.h)
// at 1,000, 10,000 and 100,000 prayers (and 1,000,000, see prayer_sizes),
// beside SQLite's one-row UPDATE in WAL and in rollback-journal mode.
#include "LibCore/application/hvapplication.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "bench/benchmain.h"
#include "bench/prayerfile.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const long long kToday = 1773100800;  // 2026-03-10 00:00:00 UTC
const int kTypes = 20;

// A vezaz of prayers spread over 20 types, made and prayed as in a user's
// file (prayerfile.h), some on set days and some chosen by hand.
struct PrayerSet {
    explicit PrayerSet(int prayers) : clock(kToday + 12 * 3600), vezaz(HVVezaz_AppType) {
        HVPrayerMgr& mgr = *vezaz.prayer_mgr();
        for (int t = 0; t < kTypes; ++t) {
            HVDPrayerType* type = nullptr;
            mgr.new_prayer_type(type);
            type->set_name("Type " + std::to_string(t));
            type->set_prayer_count(1 + t % 6);
            type->set_review_count(t % 3);
            // Reminders at 20:00, so that every type asks its due questions.
            type->set_reminder(HVDuration::from_seconds(20 * 3600));
            typeIds.push_back(type->id());
        }
        typeIds.push_back(-10);
        const prayerfile::PrayerRows rows = prayerfile::prayer_rows(prayers);
        for (int p = 0; p < prayers; ++p) {
            const prayerfile::PrayerRow& row = rows.prayers[static_cast<size_t>(p)];
            clock.set_unix_seconds(row.created);
            HVDPrayer* prayer = new HVDPrayer();
            vezaz.add_object(prayer, &vezaz, HVVezazTag_Prayer, HVVezazTag_Prayer, -1, "", -1);
            const HVDPrayerType* type = mgr.type_at(row.type);
            prayer->set_type(*type);
            prayer->edit_schedule().set_urgency(row.urgency);
            if (row.weekly) {
                prayer->edit_schedule().repeat().set_type(2);
                prayer->edit_schedule().repeat().set_interval(7);
            }
            if (row.lastPrayed != 0) {
                clock.set_unix_seconds(row.lastPrayed);
                prayer->mark_prayed(type->max_score());
            }
            clock.set_unix_seconds(kToday + 12 * 3600);
            if (p % 40 == 0) prayer->set_manual_selection(1 + p % 2, type->pray_per_day(), type->focus());
        }
    }

    // What the vezaz's pass asks of the prayer manager, and the screen after it.
    size_t pass() { return select() + remind() + praying_list(); }
    // Its parts, measured alone too.
    size_t select() {
        vezaz.prayer_mgr()->recalculate(0);
        vezaz.prayer_mgr()->recalculate(0);
        return 0;
    }
    size_t remind() {
        std::unique_ptr<HVPtrArray<HVNotifyItem>> items(vezaz.prayer_mgr()->notifications());
        return static_cast<size_t>(items->size());
    }
    size_t praying_list() { return vezaz.prayer_mgr()->prayers_of_types(typeIds).size(); }

    HVFixedClock clock;
    HVVezaz vezaz;
    std::vector<int> typeIds;
};

template <size_t (PrayerSet::*Step)()>
void BM_PassStep(benchmark::State& state) {
    PrayerSet set(static_cast<int>(state.range(0)));
    set.pass();
    for (auto _ : state) benchmark::DoNotOptimize((set.*Step)());
    state.SetComplexityN(state.range(0));
}

void BM_UpdatePass(benchmark::State& state) { BM_PassStep<&PrayerSet::pass>(state); }
void BM_PassSelection(benchmark::State& state) { BM_PassStep<&PrayerSet::select>(state); }
void BM_PassReminders(benchmark::State& state) { BM_PassStep<&PrayerSet::remind>(state); }
void BM_PassPrayingList(benchmark::State& state) { BM_PassStep<&PrayerSet::praying_list>(state); }

struct Scored {
    double score;
    HVDPrayer* prayer;
};

int scored_below(const Scored* a, const Scored* b) { return a->score < b->score; }

// The limit: the same prayers put in score order, the scores known beforehand.
void BM_PlainSortByScore(benchmark::State& state) {
    PrayerSet set(static_cast<int>(state.range(0)));
    HVPrayerMgr& mgr = *set.vezaz.prayer_mgr();
    std::vector<Scored> scored;
    for (int i = 0; i < mgr.prayer_count(); ++i) scored.push_back({mgr.prayer_at(i)->score(), mgr.prayer_at(i)});
    for (auto _ : state) {
        HVPtrArray<Scored> order(false);
        order.reserve(static_cast<int>(scored.size()));
        for (Scored& entry : scored) order.add(&entry);
        order.sort(&scored_below, 0, -1);
        benchmark::DoNotOptimize(order.at(0));
    }
    state.SetComplexityN(state.range(0));
}

std::string folder_of_run() {
    static QTemporaryDir dir(QDir::currentPath() + "/bench_prayer-XXXXXX");
    return dir.path().toStdString();
}

template <class F>
double seconds_of(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The files of a size, written once per run, and where the run has got to.
struct PrayedFiles {
    std::string prayerFile;
    std::unique_ptr<prayerfile::PrayerSqlite> wal;
    std::unique_ptr<prayerfile::PrayerSqlite> rollback;
    long long seconds = 0;  // the clock, moving on from run to run
    long long next = 0;     // the steps taken
};

PrayedFiles& prayed_files(int prayers) {
    using namespace prayerfile;
    static std::map<int, std::unique_ptr<PrayedFiles>> made;
    std::unique_ptr<PrayedFiles>& entry = made[prayers];
    if (entry) return *entry;
    entry.reset(new PrayedFiles);
    const PrayerRows rows = prayer_rows(prayers);
    const std::string stem = folder_of_run() + "/Prayed" + std::to_string(prayers);
    entry->prayerFile = stem + HVApplication::instance()->extension();
    write_prayer_file(entry->prayerFile, rows);
    entry->wal.reset(new PrayerSqlite(stem + ".wal.sqlite", true));
    entry->wal->fill(rows);
    entry->rollback.reset(new PrayerSqlite(stem + ".rollback.sqlite", false));
    entry->rollback->fill(rows);
    entry->seconds = kNoon;
    return *entry;
}

// One committed "Prayed" on the opened file, durable as the program makes it:
// the edit, the mark, and the commit with its update pass and the session step
// written and synced. Beside it the same change in SQLite, full syncs, in WAL
// and in rollback-journal mode. The first commits after the open evaluate what
// the open left and are not timed.
void BM_Prayed(benchmark::State& state) {
    PrayedFiles& files = prayed_files(static_cast<int>(state.range(0)));
    HVFixedClock clock(files.seconds);
    PrayerDB database;
    prayerfile::check(database.open(files.prayerFile, false, std::string(), false, true, true), "open");
    HVPrayerMgr& mgr = *database.prayer_mgr();
    auto prayed = [&] {
        const int index = static_cast<int>((files.next++ * 7919) % mgr.prayer_count());
        HVDPrayer* prayer = mgr.prayer_at(index);
        const HVDPrayerType* type = mgr.find_prayer_type(prayer->type_id());
        clock.advance_seconds(1);
        const auto start = std::chrono::steady_clock::now();
        prayerfile::check(database.begin_edit(prayer->id(), false, -1), "edit");
        mgr.mark_prayed(type->max_score(), prayer);
        prayerfile::check(database.commit_edit(prayer->id(), "Prayed"), "commit");
        return std::make_pair(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), index);
    };
    prayerfile::check(database.update(0), "first pass");
    for (int warm = 0; warm < 3; ++warm) prayed();
    double ours = 0, walTime = 0, rollbackTime = 0;
    for (auto _ : state) {
        // Spread over the file: each step another prayer, of another type.
        const std::pair<double, int> step = prayed();
        ours += step.first;
        const long long when = HVDate::now().to_unix_seconds();
        walTime += seconds_of([&] { files.wal->prayed(step.second, when); });
        rollbackTime += seconds_of([&] { files.rollback->prayed(step.second, when); });
    }
    files.seconds = HVDate::now().to_unix_seconds();
    prayerfile::check(database.unload(), "unload");
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs * 1e3;
    state.counters["wal_ms"] = walTime / runs * 1e3;
    state.counters["rollback_ms"] = rollbackTime / runs * 1e3;
    state.counters["ratio_wal"] = ours / walTime;
}

BENCHMARK(BM_UpdatePass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_PassSelection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_PassReminders)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_PassPrayingList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_PlainSortByScore)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_Prayed)->ArgsProduct({prayerfile::prayer_sizes()})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return run_qt_benchmarks(argc, argv); }
