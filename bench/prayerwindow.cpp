// The prayer main window over a generated database of 10,000 prayers in 20
// types, 500 people and 200 events, with single prayers hidden and shown: its
// redraw, the daily selection as its update pass runs it, and praying one
// prayer. The limit beside them: a plain sort of the same prayers by score.
// The database is a file, as the program's is: every "Prayed" is appended to
// its session and synced before the commit returns. The run keeps its files
// (and the program's scratch and cache folders) in a folder of its own.
#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "AppHarvoltPrayer/qt/prayermainqt.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "bench/benchmain.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const long long kToday = 1773100800;  // 2026-03-10 00:00:00 UTC
const int kPrayers = 10000;
const int kTypes = 20;
const int kPeople = 500;
const int kEvents = 200;

HVDate at_seconds(long long seconds) {
    HVDate date;
    date.set_from_unix_seconds(seconds, 0);
    return date;
}

// The folder of the run's files; the program's own folders are inside it.
const QTemporaryDir& run_folder() {
    static QTemporaryDir dir(QDir::currentPath() + "/bench_prayerwindow-XXXXXX");
    return dir;
}

// A file of its own for every window, so that no session of another is found.
std::string new_file_path() {
    static int made = 0;
    return run_folder().filePath("Prayer" + QString::number(made++) + ".hvprayer").toStdString();
}

// The database and the main window on it, the clock fixed at noon; the
// database is saved to its file before the window opens on it.
struct PrayerWindow {
    explicit PrayerWindow(bool showPrayer) : clock(kToday + 12 * 3600) {
        if (is_error(database.create(new_file_path(), true))) throw std::runtime_error("create");
        HVPrayerMgr& prayers = *database.prayer_mgr();
        std::mt19937 random(1234u);
        std::vector<int> people;
        for (int p = 0; p < kPeople; ++p) {
            HVDPerson* person = nullptr;
            database.person_mgr()->new_person(person, "Person " + std::to_string(p));
            if (person != nullptr) people.push_back(person->id());
        }
        for (int e = 0; e < kEvents; ++e) {
            HVDBObject* made = nullptr;
            if (is_error(database.event_mgr()->new_event(nullptr, &made))) continue;
            auto* event = dynamic_cast<HVDEvent*>(made);
            if (event == nullptr) continue;
            event->set_summary("Event " + std::to_string(e));
            const long long start = kToday + (e % 30 - 15) * 86400LL + 9 * 3600;
            event->set_time(HVDateSlot::from_range(at_seconds(start), at_seconds(start + 3600), false));
        }
        std::vector<HVDPrayerType*> types;
        for (int t = 0; t < kTypes; ++t) {
            HVDPrayerType* type = nullptr;
            prayers.new_prayer_type(type);
            type->set_name("Type " + std::to_string(t));
            type->set_prayer_count(1 + t % 6);
            type->set_review_count(t % 3);
            types.push_back(type);
        }
        for (int p = 0; p < kPrayers; ++p) {
            // Made up to 60 days back, so that the last prayers spread.
            clock.set_unix_seconds(kToday - static_cast<long long>(random() % 60) * 86400LL);
            HVDPrayer* prayer = nullptr;
            prayers.new_prayer(prayer, types[p % kTypes]->id());
            if (prayer == nullptr) continue;
            prayer->set_summary("Prayer " + std::to_string(p));
            if (!people.empty()) prayer->set_person_id(people[p % people.size()]);
        }
        clock.set_unix_seconds(kToday + 12 * 3600);
        prayers.set_show_prayer(showPrayer);
        if (is_error(database.save(true, false, false))) throw std::runtime_error("save");
        window.reset(new PrayerMainQt(&database));
        window->recalculate();
        window->update_display();
    }

    HVFixedClock clock;
    PrayerDB database;
    std::unique_ptr<PrayerMainQt> window;
};

void BM_UpdateDisplay(benchmark::State& state) {
    PrayerWindow set(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(set.window->update_display());
}

void BM_DailySelection(benchmark::State& state) {
    PrayerWindow set(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(set.window->recalculate());
}

// Mark, commit "Prayed", the pass after it and the redraw, as the praying screen does.
void BM_PrayOnePrayer(benchmark::State& state) {
    PrayerWindow set(state.range(0) != 0);
    HVPrayerMgr& prayers = *set.database.prayer_mgr();
    int next = 0;
    for (auto _ : state) {
        HVDPrayer* prayer = prayers.prayer_at(next++ % prayers.prayer_count());
        const HVDPrayerType* type = prayers.find_prayer_type(prayer->type_id());
        const int id = prayer->id();
        set.database.begin_edit(id, false, -1);
        prayers.mark_prayed(type->max_score(), prayer);
        set.database.commit_edit(id, "Prayed");
        set.window->recalculate();
        benchmark::DoNotOptimize(set.window->update_display());
    }
}

// The limit: the same prayers put in score order, the scores known beforehand.
void BM_StdSortByScore(benchmark::State& state) {
    PrayerWindow set(state.range(0) != 0);
    HVPrayerMgr& prayers = *set.database.prayer_mgr();
    std::vector<std::pair<double, HVDPrayer*>> scored;
    for (int i = 0; i < prayers.prayer_count(); ++i) scored.push_back({prayers.prayer_at(i)->score(), prayers.prayer_at(i)});
    for (auto _ : state) {
        std::vector<std::pair<double, HVDPrayer*>> order = scored;
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        benchmark::DoNotOptimize(order.data());
    }
}

}  // namespace

// Argument 0: single prayers hidden; 1: shown.
BENCHMARK(BM_UpdateDisplay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DailySelection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrayOnePrayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSortByScore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(name, run_folder().filePath(name).toUtf8());
    return run_qt_benchmarks<QApplication>(argc, argv);
}
