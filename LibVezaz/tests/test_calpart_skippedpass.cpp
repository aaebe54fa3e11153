// The calorie update pass does nothing when nothing it reads has changed since
// its last whole run: after every random edit of a random vezaz (with and
// without calorie records), what the pass leaves must be what a whole pass
// leaves: every target's figures, the inputs' totals, recency and ratings, the
// fasting ratios, the day page, the reminders and the change stamps.
#include "LibCore/debug/hvdump.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using caltest::utc;

// Exactly, so that no difference hides in a rounded figure.
std::string exact(double value) {
    // The %a form writes the double in hexadecimal with all its bits, and 40 characters are ample
    // for it.
    char text[40];
    std::snprintf(text, sizeof text, "%a ", value);
    return text;
}

// A vezaz with the default calorie data (targets, exercises, meals) or none,
// edited at random as the windows and the prayer pages would.
class PassWorld : public caltest::CalWorld {
public:
    // Whether the seed is even chooses between the two kinds of vezaz, and the same seed starts
    // the random numbers, so a failing seed can be run again.
    PassWorld(unsigned seed, bool records) : CalWorld(seed % 2 == 0), m_random(seed), m_records(records) {}

    std::mt19937& random() { return m_random; }
    // Gives 0 to count - 1. The count must be above nought, since it is the divisor.
    int draw(int count) { return static_cast<int>(m_random() % static_cast<unsigned>(count)); }

    // What the pass leaves, in full.
    std::string state() {
        HVCalMgr& mgr = manager();
        std::ostringstream out;
        // A pass marks nothing changed that a pass before it already left so.
        out << vezaz().changes()->max_change_count() << '\n';
        for (int i = 0; i < mgr.target_count(); ++i) {
            const HVDCalTarget* t = mgr.target_at(i);
            if (t == nullptr) continue;
            out << t->id() << ": " << exact(t->minimum()) << exact(t->maximum()) << exact(t->m_periodTotal)
                << exact(t->m_periodMinimum) << exact(t->m_periodMaximum) << exact(t->m_periodExpected)
                << exact(t->m_weekTotal) << exact(t->m_weekMinimum) << exact(t->m_weekMaximum)
                << exact(t->m_weekExpected) << '\n';
        }
        // The inputs are read from the data directly, with each target entry, so that a total or
        // rating left stale on any of them shows up as a difference.
        const HVDBContainer<HVDInput>& inputs = data().m_inputs;
        for (int i = 0; i < inputs.size(); ++i) {
            const HVDInput& input = *inputs.at(i);
            for (int k = 0; k < input.target_entry_count(); ++k)
                if (input.target_entry_at(k) != nullptr) out << dump_of(*input.target_entry_at(k));
            out << exact(input.recent()) << input.recent_repeat() << '\n';
        }
        out << exact(data().m_fast.fast_ratio()) << exact(data().m_fast.full_ratio()) << '\n';
        data().m_day.dump(out, 0);
        // The two energies are written again in exact form beside the page's own dump.
        out << exact(data().m_day.m_restingEnergy) << exact(data().m_day.m_totalEnergy) << '\n';
        // The caller owns the list, so it is held here and freed when the text is done.
        const std::unique_ptr<HVPtrArray<HVNotifyItem>> reminders(mgr.notifications());
        for (int i = 0; reminders && i < reminders->size(); ++i) reminders->at(i)->dump(out, 0);
        return out.str();
    }

    // One edit, described for the failure message.
    std::string edit(caltest::CalClock& clock, HVDate& now) {
        // Without records only 0 to 9 can be drawn, which shuts out the record, measurement and
        // input changes from 10 on. Clock moves and new records have two numbers each and so come
        // up twice as often.
        switch (draw(m_records ? 14 : 10)) {
            case 0: return "nothing";
            case 1: return move_clock(clock, now);
            case 2: return move_clock(clock, now);
            case 3: {
                // The shift runs from three days back to one day ahead, plus a random time within
                // a day, so the page can lie in the past, on today or in the future.
                data().m_day.set_date(now + HVDuration::from_seconds(86400LL * (draw(5) - 3) + draw(86400)));
                return "day set";
            }
            case 4: {
                // A change to the vezaz outside the calorie settings, meals, targets and inputs
                // edited by the other cases.
                HVDPrayer* prayer = new HVDPrayer();
                add(prayer, HVVezazTag_Prayer);
                prayer->mark_prayed(10);
                return "prayer added";
            }
            case 5: return edit_settings();
            case 6: {
                HVDMeal* added = meal("Meal", 1 + draw(22), draw(2) == 0 ? HVDMeal::FoodMeal : HVDMeal::ExerciseSession);
                added->set_check(draw(2) == 0);
                m_meals.push_back(added);
                return "meal added";
            }
            case 7: {
                const int values[] = {HVCalValue_Sugar, HVCalValue_Alcohol, HVCalValue_FoodEnergy, HVCalValue_Energy};
                const int periods[] = {0, 10, 20, 100, 200};
                // The minimum is 0 to 19 and the maximum 20 to 79, so a new target starts with its
                // minimum below its maximum.
                m_targets.push_back(target(values[draw(4)], draw(20), 20 + draw(60), periods[draw(5)]));
                return "target added";
            }
            case 8: {
                HVDCalTarget* changed = pick(m_targets);
                if (changed == nullptr) return "no target";
                // From 10 to 99, so the maximum may drop below the target's minimum, and the two
                // kinds of pass must agree on that as well.
                changed->set_maximum(10 + draw(90));
                return "target changed";
            }
            case 9: {
                HVDInput* added = input(draw(2) == 0, {});
                // pick gives null for an empty list, so the list is tested before the result is
                // used.
                if (!m_targets.empty()) added->set_target_amount(pick(m_targets)->id(), draw(30), &manager(), false);
                m_inputs.push_back(added);
                return "input added";
            }
            case 10:
            case 11: return add_record(now);
            case 12: {
                if (m_targets.empty()) return "no target";
                // Up to three days before now, so measurements may land on earlier days and out of
                // time order.
                measurement(pick(m_targets), draw(100), now - HVDuration::from_seconds(draw(3 * 86400)));
                return "measurement added";
            }
            default: {
                HVDInput* changed = pick(m_inputs);
                if (changed == nullptr || m_targets.empty()) return "no input";
                changed->set_target_amount(pick(m_targets)->id(), draw(30), &manager(), false);
                return "input changed";
            }
        }
    }

private:
    template <class T>
    T* pick(const std::vector<T*>& list) {
        // An empty list gives null and uses up no random number.
        return list.empty() ? nullptr : list[static_cast<size_t>(draw(static_cast<int>(list.size())))];
    }

    // Within the second, the hour and the day, across meal times and days, and back.
    std::string move_clock(caltest::CalClock& clock, HVDate& now) {
        // The last step is drawn anew on each call, whether or not it is the one chosen. Only
        // -3600 goes back.
        const long long steps[] = {1, 59, 1800, 3600, 3 * 3600, 86400, -3600, draw(2 * 86400)};
        now += HVDuration::from_seconds(steps[draw(8)]);
        // The caller's now has been moved too, as it is passed by reference; the clock must follow
        // it, or later edits would be dated by a different time from the one the pass reads.
        clock.set(now);
        return "clock moved";
    }

    std::string add_record(const HVDate& now) {
        // A record needs a meal and an input, so the first of each is made here if no earlier edit
        // added one.
        if (m_meals.empty()) m_meals.push_back(meal("Lunch", 12));
        if (m_inputs.empty()) m_inputs.push_back(input(true, {}));
        // The draw less 3600 runs from -3600 to 169199 seconds, so the record lies between an hour
        // ahead of now and just under 47 hours behind it. One in four is a plan.
        record(now - HVDuration::from_seconds(draw(2 * 86400) - 3600), pick(m_meals), pick(m_inputs), 1 + draw(3),
               draw(4) == 0);
        return "record added";
    }

    std::string edit_settings() {
        HVCalMgr& mgr = manager();
        switch (draw(8)) {
            case 0: mgr.set_male(draw(2) == 0); return "sex";
            case 1: mgr.set_activity(draw(4)); return "activity";
            case 2: mgr.set_birth_date(utc(1950 + draw(50), 1 + draw(12), 1 + draw(28))); return "birth";
            case 3: mgr.set_pregnant_due(HVDate::now() + HVDuration::from_seconds(86400LL * draw(300))); return "due";
            // One fasting day from 0 to 6, with an energy from 2000 to 4999.
            case 4: mgr.edit_fast().set_days({draw(7)}); mgr.edit_fast().set_energy(2000 + draw(3000)); return "fast";
            case 5: mgr.edit_tracker().set_calc_mode(draw(4)); return "tracker";
            // This changes the locale of the whole process, not just this world, which is why the
            // test puts the old point back at its end.
            case 6: HVLocale::instance()->set_decimal_point(draw(2) == 0 ? "," : "."); return "decimal point";
            default: mgr.set_bmr_method(1 + draw(4)); return "resting formula";
        }
    }

    std::mt19937 m_random;
    bool m_records;
    std::vector<HVDCalTarget*> m_targets;
    std::vector<HVDMeal*> m_meals;
    std::vector<HVDInput*> m_inputs;
};

// The decimal point as it was before the test.
struct DecimalPointKept {
    DecimalPointKept() : point(HVLocale::instance()->decimal_point()) {}
    // A destructor does this so that the point is restored even when a failed ASSERT leaves the
    // function early.
    ~DecimalPointKept() { HVLocale::instance()->set_decimal_point(point); }
    const std::string point;
};

void expect_skips_match_whole_passes(unsigned seed, bool records) {
    const DecimalPointKept decimalPoint;
    // Spreads the starting times over the day after 06:00: seed 1 adds 7919 seconds and starts at
    // 08:11:59.
    HVDate now = utc(2026, 3, 10, 6) + HVDuration::from_seconds(seed * 7919LL % 86400);
    caltest::CalClock clock(now);
    PassWorld world(seed, records);
    if (world.draw(2) == 0) world.data().m_day.set_date(now);
    HVCalMgr& mgr = world.manager();
    // A first pass before any edit, so that the pass after the first edit already has an earlier
    // run to compare with.
    ASSERT_EQ(mgr.recalculate(0), 0);
    // The edits pile up on one world, so later steps test mixtures of changes. Each step ends with
    // a whole pass, which is the one the next step's pass may lean on.
    for (int step = 0; step < 60; ++step) {
        const std::string edit = world.edit(clock, now);
        ASSERT_EQ(mgr.recalculate(0), 0);
        // Taken after the pass that was free to skip, and before the page is cleared, as clearing
        // would change the state being kept.
        const std::string kept = world.state();
        // An emptied page makes the next pass run whole.
        mgr.maintenance()->clear_day_page();
        ASSERT_EQ(mgr.recalculate(0), 0);
        // The state includes the highest change count, so a whole pass that marks something as
        // changed fails here even if the figures agree. The first difference ends this seed, and
        // the caller's loop goes on to the next.
        ASSERT_EQ(kept, world.state()) << "seed " << seed << ", step " << step << ": " << edit;
    }
}

TEST(CalPartSkippedPass, WithoutRecordsASkippedPassLeavesWhatAWholePassLeaves) {
    // Twelve seeds of 60 steps, 720 edits in all, half of them on each kind of vezaz.
    for (unsigned seed = 1; seed <= 12; ++seed) expect_skips_match_whole_passes(seed, false);
}

TEST(CalPartSkippedPass, WithRecordsASkippedPassLeavesWhatAWholePassLeaves) {
    // These nine seeds, five even and four odd, make 540 edits, now drawn from all fourteen
    // numbers.
    for (unsigned seed = 100; seed <= 108; ++seed) expect_skips_match_whole_passes(seed, true);
}

}  // namespace
