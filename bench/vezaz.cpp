// One update pass of a vezaz (every manager's hooks in their fixed order) over
// 1,000 and 10,000 entries, the event reminders of a day over the same data, and
// the two together as the program's timer runs them.
// The limit beside them: a plain walk over the same events that reads each one's
// time slot and acknowledge time, the least any pass must do. The cost should
// grow linearly with the entries; 10,000 entries should take at most 16 ms.
#include "bench/benchmain.h"

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Tuesday 10 March 2026, 12:00 UTC: "now" of every run.
HVDate bench_now() {
    return HVDate::from_fields(2026, 2, 9, 12, 0, 0, 0, 0);
}

const char* const kRules[] = {"T=2@N=1@A=36000;", "T=3@N=1@D=2@A=36000;", "T=4@N=1@D=9@A=36000;"};

// A vezaz of count entries: four in ten events (half of them repeating), four in
// ten journal entries, two in ten people; the events spread over 60 days around now.
struct BenchVezaz {
    explicit BenchVezaz(int count) : vezaz("HarvoltVezaz") {
        for (int i = 0; i < count; ++i) {
            switch (i % 5) {
            case 0:
            case 1:
                add_event(i);
                break;
            case 2:
            case 3:
                add_journal(i);
                break;
            default:
                add_person(i);
            }
        }
    }

    void add_event(int i) {
        HVDBObject* made = nullptr;
        vezaz.event_mgr()->new_event(&vezaz, &made);
        auto* event = static_cast<HVDEvent*>(made);
        if (event == nullptr) return;
        const HVDate start = bench_now() + HVDuration::from_seconds((i % 60 - 30) * 86400LL + (i % 24) * 3600LL);
        event->set_summary("Event " + std::to_string(i));
        event->set_time(HVDateSlot::from_range(start, start + HVDuration::from_seconds(3600), false));
        if (i % 2 == 0) {
            event->repeat().read_text(kRules[(i / 2) % 3]);
            event->repeat().configure(event);
        }
        events.push_back(event);
    }

    void add_journal(int i) {
        HVDBObject* made = nullptr;
        vezaz.journal_mgr()->new_journal(&vezaz, &made);
        if (made != nullptr) static_cast<HVDJournal*>(made)->set_summary("Journal " + std::to_string(i));
    }

    void add_person(int i) {
        HVDPerson* person = nullptr;
        vezaz.person_mgr()->new_person(person, "Person " + std::to_string(i));
    }

    HVVezaz vezaz;
    std::vector<HVDEvent*> events;
};

void set_complexity(benchmark::State& state) {
    state.SetComplexityN(state.range(0));
}

// kind 0 is the periodic pass, 2 the full recalculation every committed edit runs.
void run_update_pass(benchmark::State& state, int kind) {
    HVFixedClock clock(bench_now());
    BenchVezaz data(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const int status = data.vezaz.update(kind);
        benchmark::DoNotOptimize(status);
    }
    set_complexity(state);
}

void BM_UpdatePassPeriodic(benchmark::State& state) {
    run_update_pass(state, 0);
}

void BM_UpdatePassFull(benchmark::State& state) {
    run_update_pass(state, 2);
}

void BM_EventReminders(benchmark::State& state) {
    HVFixedClock clock(bench_now());
    BenchVezaz data(static_cast<int>(state.range(0)));
    size_t items = 0;
    for (auto _ : state) {
        std::unique_ptr<HVPtrArray<HVNotifyItem>> reminders(data.vezaz.event_mgr()->notifications());
        items = static_cast<size_t>(reminders->size());
        benchmark::DoNotOptimize(reminders.get());
    }
    state.counters["reminders"] = static_cast<double>(items);
    set_complexity(state);
}

// What the program's timer does: a periodic pass, then every manager's reminders.
void BM_UpdateAndReminders(benchmark::State& state) {
    HVFixedClock clock(bench_now());
    BenchVezaz data(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const int status = data.vezaz.update(0);
        std::unique_ptr<HVPtrArray<HVNotifyItem>> reminders(data.vezaz.notifications());
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(reminders.get());
    }
    set_complexity(state);
}

// The limit: each event's slot and acknowledge time read and compared with now.
void BM_PlainEventWalk(benchmark::State& state) {
    HVFixedClock clock(bench_now());
    BenchVezaz data(static_cast<int>(state.range(0)));
    const HVDate now = HVDate::now();
    for (auto _ : state) {
        int due = 0;
        for (const HVDEvent* event : data.events)
            if (event->time().m_start <= now && !(event->ack_time() >= event->time().m_start)) ++due;
        benchmark::DoNotOptimize(due);
    }
    set_complexity(state);
}

BENCHMARK(BM_UpdatePassPeriodic)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(BM_UpdatePassFull)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(BM_UpdateAndReminders)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_EventReminders)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_PlainEventWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    return run_qt_benchmarks(argc, argv);
}
