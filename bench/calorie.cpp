// The calorie manager's update pass and its start-up maintenance over one and ten
// years of records (8 a day and a weekly weight: about 2,900 and 29,000 records),
// with 20 targets (daily, balanced over the week or month, weekly and monthly
// totals), 250 foods of which 50 are recipes two levels deep that share their
// ingredients, 10 exercises and 4 watched meals; the clock is fixed.
// The limit beside them: a plain loop computing every record's amount of every
// target, the least a pass that totals the records per target could do. Only the
// recency and the missed-day scan read the whole history, so a pass over ten
// years should cost at most four times one over a year; so should the reminder
// check, whose missed-day search keeps one bit per day.
#include "bench/benchmain.h"

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvdatetable.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibGui/base/data/hvtable.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/page/hvcalperiodtotals.h"
#include "LibVezaz/vezaz/cal/page/hvcalsummarypage.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Wednesday 16 December 2026, 12:00 UTC: "now" of every run.
HVDate bench_now() { return HVDate::from_fields(2026, 11, 15, 12, 0, 0, 0, 0); }

struct TargetPlan {
    int value;
    int period;
    bool food;
    bool exercise;
};

// Energy net of exercise, the food and exercise energies, time and weight, and
// fifteen nutrients over the periods a user picks.
const TargetPlan kTargets[] = {
    {0, 0, true, true},    {145, 0, true, false}, {150, 0, false, true}, {130, 0, false, true},
    {100, 0, false, false}, {1, 0, true, false},  {2, 10, true, false},  {5, 0, true, false},
    {6, 20, true, false},  {7, 10, true, false},  {8, 0, true, false},   {9, 100, true, false},
    {10, 200, true, false}, {11, 10, true, false}, {14, 20, true, false}, {15, 100, true, false},
    {16, 200, true, false}, {17, 0, true, false},  {18, 10, true, false}, {23, 0, true, false},
};

class CalorieData {
public:
    explicit CalorieData(int years) : m_vezaz("HarvoltVezaz") {
        m_vezaz.create(std::string(), false);
        add_targets();
        add_inputs();
        add_meals();
        add_history(years);
    }
    HVCalMgr& manager() { return *m_vezaz.cal_mgr(); }
    HVCalData& data() { return *manager().cal_data(); }
    HVVezaz& vezaz() { return m_vezaz; }

    // As the reminder check finds a user's data: the profile set up, and the
    // built-in meals watched through a target that counts the day so far.
    void watch_built_in_meals() {
        data().m_setUp = true;
        HVDCalTarget* target = new HVDCalTarget;
        target->set_name("Active so far");
        target->set_value_id(151);
        target->set_food(false);
        target->set_exercise(true);
        target->set_categories({"Day so far"});
        add(target, "q");
    }

private:
    template <class T>
    T* add(T* record, const char* tag) {
        m_vezaz.add_object(record, &m_vezaz, tag, tag, -1, std::string(), -1);
        return record;
    }

    void add_targets() {
        for (const TargetPlan& plan : kTargets) {
            HVDCalTarget* target = new HVDCalTarget;
            target->set_value_id(plan.value);
            target->set_units(-1);
            target->set_calculated(plan.value == 0 || plan.value == 145);
            target->set_minimum(plan.value == 100 ? 60000 : 10);
            target->set_maximum(plan.value == 100 ? 70000 : 1000);
            target->set_period(plan.period, false);
            target->set_food(plan.food);
            target->set_exercise(plan.exercise);
            m_targets.push_back(add(target, "q"));
        }
    }

    HVDInput* new_input(bool food, int index) {
        HVDInput* input = new HVDInput(food);
        input->set_name((food ? "Food " : "Exercise ") + std::to_string(index));
        for (const HVDCalTarget* target : m_targets)
            if (target->applies_to(food, !food, std::string()))
                input->set_target_amount(target->id(), 10 + (index * 7 + target->id()) % 90, nullptr, false);
        return add(input, "i");
    }

    void add_inputs() {
        std::vector<HVDInput*> plain;
        for (int i = 0; i < 200; ++i) plain.push_back(new_input(true, i));
        std::vector<HVDInput*> firstLevel;
        for (int i = 0; i < 25; ++i) {
            HVDInput* recipe = new_input(true, 200 + i);
            for (int k = 0; k < 4; ++k) recipe->add_link(*plain[static_cast<size_t>((i * 3 + k * 11) % 200)]);
            firstLevel.push_back(recipe);
        }
        for (int i = 0; i < 25; ++i) {
            HVDInput* recipe = new_input(true, 225 + i);
            recipe->add_link(*firstLevel[static_cast<size_t>(i)]);
            recipe->add_link(*firstLevel[static_cast<size_t>((i + 7) % 25)]);
            recipe->add_link(*plain[static_cast<size_t>(i * 5)]);
            recipe->add_link(*plain[static_cast<size_t>(i * 5 + 1)]);
        }
        for (int i = 0; i < 10; ++i) {
            HVDInput* exercise = new_input(false, i);
            exercise->set_include_bmr(true);
            m_exercises.push_back(exercise);
        }
        for (int i = 0; i < 250; ++i) m_foods.push_back(data().m_inputs.at(i));
    }

    void add_meals() {
        const int hours[] = {7, 12, 15, 18};
        for (int hour : hours) {
            HVDMeal* meal = new HVDMeal;
            meal->set_name("Meal " + std::to_string(hour));
            meal->set_measurement(HVDMeal::FoodMeal);
            meal->set_time(HVDuration::from_seconds(hour * 3600LL));
            meal->set_check(true);
            m_meals.push_back(add(meal, "m"));
        }
        HVDMeal* session = new HVDMeal;
        session->set_name("Exercise");
        session->set_measurement(HVDMeal::ExerciseSession);
        m_session = add(session, "m");
    }

    // Seven foods over the four meals and one exercise a day, a weight each week.
    void add_history(int years) {
        const int days = 365 * years;
        const HVDate first = bench_now().start_of_day() - HVDuration::from_seconds(days * 86400LL);
        for (int day = 0; day < days; ++day) {
            const HVDate start = first + HVDuration::from_seconds(day * 86400LL);
            for (int k = 0; k < 7; ++k) {
                const HVDMeal* meal = m_meals[static_cast<size_t>(k % 4)];
                const HVDInput* food = m_foods[static_cast<size_t>((day * 7 + k) % 250)];
                const HVDate time = start + HVDuration::from_seconds(7 * 3600LL + k * 5400LL);
                add(new HVDRecord(time, meal->id(), food->id(), 1 + k % 2, nullptr, false), "x");
            }
            const HVDInput* exercise = m_exercises[static_cast<size_t>(day % 10)];
            add(new HVDRecord(start + HVDuration::from_seconds(6 * 3600LL), m_session->id(), exercise->id(), 1,
                              nullptr, false),
                "x");
            if (day % 7 == 0) {
                HVDMeasurement* weight = new HVDMeasurement;
                weight->set_target_id(m_targets[4]->id());
                weight->set_value(75000 - day % 3000);
                weight->set_time(HVDateSlot::from_date(start + HVDuration::from_seconds(7 * 3600LL)));
                add(weight, "v");
            }
        }
    }

    HVVezaz m_vezaz;
    std::vector<HVDCalTarget*> m_targets;
    std::vector<HVDInput*> m_foods;
    std::vector<HVDInput*> m_exercises;
    std::vector<HVDMeal*> m_meals;
    HVDMeal* m_session = nullptr;
};

// One data set per length, built once (under the caller's fixed clock): building
// ten years takes longer than the passes measured. The reminder check has its own.
CalorieData& data_for(int years, bool reminders = false) {
    static std::map<std::pair<int, bool>, std::unique_ptr<CalorieData>> made;
    std::unique_ptr<CalorieData>& data = made[{years, reminders}];
    if (!data) {
        data.reset(new CalorieData(years));
        if (reminders) data->watch_built_in_meals();
    }
    return *data;
}

// The data as the windows find it: an update pass has computed every input's
// totals. Without one a limit run on its own would read no amounts at all. A
// function of its own, so that an instruction count tells its pass from the
// ones measured.
__attribute__((noinline)) CalorieData& data_after_pass(benchmark::State& state) {
    CalorieData& data = data_for(static_cast<int>(state.range(0)));
    if (data.manager().recalculate(0) != 0) state.SkipWithError("the pass failed");
    return data;
}

void count_records(benchmark::State& state, CalorieData& data) {
    state.counters["records"] = static_cast<double>(data.data().m_records.size());
}

// A pass as every commit and timer tick runs it: after an earlier one.
void BM_UpdatePass(benchmark::State& state) {
    HVFixedClock clock(bench_now());
    CalorieData& data = data_after_pass(state);
    for (auto _ : state)
        if (data.manager().recalculate(0) != 0) state.SkipWithError("the pass failed");
    count_records(state, data);
}

void BM_AfterLoad(benchmark::State& state) {
    CalorieData& data = data_for(static_cast<int>(state.range(0)));
    HVFixedClock clock(bench_now());
    for (auto _ : state)
        if (data.manager().after_load() != 0) state.SkipWithError("the maintenance failed");
    count_records(state, data);
}

// The reminder check after an update pass, as the database window runs it.
void BM_Notifications(benchmark::State& state) {
    HVFixedClock clock(bench_now());
    CalorieData& data = data_for(static_cast<int>(state.range(0)), true);
    if (data.manager().recalculate(0) != 0) state.SkipWithError("the pass failed");
    size_t items = 0;
    for (auto _ : state) {
        std::unique_ptr<HVPtrArray<HVNotifyItem>> list(data.manager().notifications());
        items = static_cast<size_t>(list->size());
    }
    state.counters["items"] = static_cast<double>(items);
    count_records(state, data);
}

// Every record's amount of every target, once.
void BM_RecordAmountLimit(benchmark::State& state) {
    HVFixedClock clock(bench_now());
    CalorieData& data = data_after_pass(state);
    HVCalMgr& manager = data.manager();
    const HVDBContainer<HVDRecord>& records = data.data().m_records;
    for (auto _ : state) {
        double sum = 0;
        for (int t = 0; t < manager.target_count(); ++t) {
            const int id = manager.target_at(t)->id();
            for (int i = 0; i < records.size(); ++i) sum += manager.record_amount(records.at(i), id, true, true);
        }
        benchmark::DoNotOptimize(sum);
    }
    count_records(state, data);
}

// The day page alone, after a pass has refreshed the targets and the index.
// Yesterday, noon: the last day of the history, recorded like every other (today
// holds no records yet).
HVDate recorded_day() { return bench_now() - HVDuration::from_seconds(86400); }

// The page of a recorded day; the other benchmarks' pages show today again after.
void BM_DayPageBuild(benchmark::State& state) {
    HVFixedClock clock(bench_now());
    CalorieData& data = data_after_pass(state);
    HVCalMgr& manager = data.manager();
    const HVDate today = manager.day_page().date();
    if (manager.set_day(recorded_day()) != 0) state.SkipWithError("the pass failed");
    HVDCalPage& page = manager.day_page();
    for (auto _ : state)
        if (page.build(&data.vezaz()) != 0) state.SkipWithError("the build failed");
    state.counters["day_records"] = static_cast<double>(manager.records_in(HVDateSlot::day_of(page.date()), -1).size());
    if (manager.set_day(today) != 0) state.SkipWithError("the pass failed");
    count_records(state, data);
}

// The limits' passes are functions of their own, so that an instruction count
// can be taken of one pass alone.
__attribute__((noinline)) double day_limit_pass(const HVCalMgr& manager, const std::vector<const HVDRecord*>& day) {
    double sum = 0;
    for (int t = 0; t < manager.target_count(); ++t) {
        const int id = manager.target_at(t)->id();
        for (const HVDRecord* record : day) sum += manager.record_amount(record, id, true, true);
    }
    return sum;
}

// Its limit: the day's records, found beforehand, summed per target.
void BM_DayPageLimit(benchmark::State& state) {
    HVFixedClock clock(bench_now());
    CalorieData& data = data_after_pass(state);
    HVCalMgr& manager = data.manager();
    std::vector<const HVDRecord*> day;
    const HVDBContainer<HVDRecord>& records = data.data().m_records;
    const HVDateSlot shown = HVDateSlot::day_of(recorded_day());
    for (int i = 0; i < records.size(); ++i)
        if (shown.contains(records.at(i)->time().m_start)) day.push_back(records.at(i));
    for (auto _ : state) benchmark::DoNotOptimize(day_limit_pass(manager, day));
    state.counters["day_records"] = static_cast<double>(day.size());
    count_records(state, data);
}

// The summary table over the whole history (days 0) in weeks (1) or months (2).
void BM_SummaryTable(benchmark::State& state) {
    HVFixedClock clock(bench_now());
    CalorieData& data = data_after_pass(state);
    HVTable table;
    for (auto _ : state)
        if (build_cal_summary_page(&data.vezaz(), table, static_cast<int>(state.range(1)), 0) != 0)
            state.SkipWithError("the summary failed");
    count_records(state, data);
}

// The two series the summary is made of, in monthly columns over the whole history.
void BM_SummaryFill(benchmark::State& state) {
    HVFixedClock clock(bench_now());
    CalorieData& data = data_after_pass(state);
    HVCalMgr& manager = data.manager();
    const HVCalPeriodTotals& periodTotals = *manager.period_totals();
    std::vector<HVDateSlot> months =
        HVDateSlot::split_into_periods(manager.earliest_record_date(-1), bench_now(), 2);
    for (HVDateSlot& month : months) month.to_wall_clock_as_utc();
    std::vector<int> ids;
    for (int t = 0; t < manager.target_count(); ++t) ids.push_back(manager.target_at(t)->id());
    for (auto _ : state) {
        HVDateTable totals;
        totals.set_layout(months, ids);
        HVDateTable counts;
        counts.set_layout(months, ids);
        if (periodTotals.fill_summary_totals(totals, 2) != 0 || periodTotals.fill_summary_day_counts(counts) != 0)
            state.SkipWithError("the fill failed");
        benchmark::DoNotOptimize(totals.cell(0, 0) + counts.cell(0, 0));
    }
    count_records(state, data);
}

// Their limit: every record's amount of every target added into its period's
// bucket (weeks from the first record's day, or calendar months).
__attribute__((noinline)) std::vector<double> summary_limit_pass(const HVCalMgr& manager,
                                                                 const HVDBContainer<HVDRecord>& records,
                                                                 const std::vector<int>& ids, const HVDate& first,
                                                                 bool months) {
    const HVDateDetails start = HVDateDetails::from_date(first, 0);
    const size_t targets = ids.size();
    std::vector<double> buckets;
    for (int i = 0; i < records.size(); ++i) {
        const HVDate& time = records.at(i)->time().m_start;
        int period = 0;
        if (months) {
            const HVDateDetails at = HVDateDetails::from_date(time, 0);
            period = (at.m_year - start.m_year) * 12 + at.m_month - start.m_month;
        } else {
            period = static_cast<int>(time.duration_since(first).days() / 7);
        }
        const size_t base = static_cast<size_t>(period) * targets;
        if (buckets.size() < base + targets) buckets.resize(base + targets);
        for (size_t t = 0; t < targets; ++t) buckets[base + t] += manager.record_amount(records.at(i), ids[t], true, true);
    }
    return buckets;
}

void BM_SummaryLimit(benchmark::State& state) {
    HVFixedClock clock(bench_now());
    CalorieData& data = data_after_pass(state);
    HVCalMgr& manager = data.manager();
    std::vector<int> ids;
    for (int t = 0; t < manager.target_count(); ++t) ids.push_back(manager.target_at(t)->id());
    const HVDate first = manager.earliest_record_date(-1).start_of_day();
    const bool months = state.range(1) == 2;
    for (auto _ : state) {
        const std::vector<double> buckets = summary_limit_pass(manager, data.data().m_records, ids, first, months);
        benchmark::DoNotOptimize(buckets.data());
    }
    count_records(state, data);
}

BENCHMARK(BM_UpdatePass)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayPageBuild)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayPageLimit)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryTable)->Args({1, 1})->Args({10, 1})->Args({1, 2})->Args({10, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryFill)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryLimit)->Args({1, 1})->Args({10, 1})->Args({1, 2})->Args({10, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AfterLoad)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordAmountLimit)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Notifications)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_qt_benchmarks(argc, argv); }
