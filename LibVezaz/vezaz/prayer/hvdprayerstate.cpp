// A prayer's day state: selection and counts, marking it prayed or reviewed, the end of
// focus, the daily reset and the day check.
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"

#include <climits>
#include <cmath>
#include <initializer_list>

namespace {

// Rules below this pack two numbers: -(10000 * extra + divisor).
const long long kRulePacking = 10000;

// Towards zero, kept inside the int range (a stored double may be anything).
int truncated(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// Times a day a prayer on a non-repeating schedule is prayed under a negative
// pray-per-day rule: the urgency divided by the rule's divisor, plus its extra.
int count_from_negative_rule(int rule, double urgency) {
    const long long m = -static_cast<long long>(rule);
    const long long divisor = m <= kRulePacking ? m : m % kRulePacking;
    const long long extra = m <= kRulePacking ? 0 : m / kRulePacking;
    if (divisor == 0) return 1;
    const int n = truncated(urgency / static_cast<double>(divisor) + static_cast<double>(extra));
    return n < 1 ? 1 : n;
}

bool before_today(const HVDate& date) {
    return !date.is_valid() || date < HVDPrayer::start_of_today();
}

}  // namespace

bool HVDPrayer::raise_count(int count) {
    if (count <= m_prayerCount) return false;
    m_prayerCount = count;
    return true;
}

void HVDPrayer::on_selected(int prayPerDay, bool focus) {
    // A negative rule on a repeating schedule leaves the count alone.
    const bool counted = prayPerDay >= 0 || !schedule_repeats();
    const int count = prayPerDay >= 0 ? (prayPerDay == 0 ? 1 : prayPerDay)
                                      : count_from_negative_rule(prayPerDay, schedule().urgency());
    if (counted && raise_count(count)) set_skip_next_mark(false);
    if (!focus || in_focus()) return;
    const HVDate until = HVDate::parse_expression("Now +6Hours 23:59");
    set_focus(until, true);
}

void HVDPrayer::set_auto_selected(bool selected, int prayPerDay, bool focus) {
    m_autoSelected = selected;
    if (!selected) return;
    raise_count(1);
    on_selected(prayPerDay, focus);
}

void HVDPrayer::set_manual_selection(int state, int prayPerDay, bool focus) {
    const int group = current_prayer_group();
    if (state == m_manualSelected) {
        if (state == 1 && m_prayerGroup != group) {
            m_prayerGroup = group;
            raise_count(1);
        }
        return;
    }
    m_manualSelected = state;
    if (state == 1) {
        m_prayerGroup = group;
        raise_count(1);
        // Praying through a group prays each prayer once.
        if (group >= 0)
            m_prayerCount = 1;
        else
            on_selected(prayPerDay, focus);
    } else if (state == 2) {
        m_prayerGroup = -1;
        m_prayerCount = 0;
    }
    mark_changed(HV_LOCATION);
}

void HVDPrayer::apply_schedule_step(double ceiling) {
    HVDPrayerSchedule& schedule = own_schedule();
    if (schedule_repeats()) {
        schedule.repeat().step_interval(truncated(schedule.decrement()));
        return;
    }
    const double urgency = schedule.urgency() - schedule.decrement();
    schedule.set_urgency(urgency);
    if (urgency <= 1) {
        schedule.set_urgency(1);
        schedule.set_decrement(0);
    } else if (ceiling > 1 && urgency > ceiling) {
        schedule.set_urgency(ceiling);
        schedule.set_decrement(0);
    }
}

void HVDPrayer::mark_prayed(double ceiling) {
    const HVDate now = HVDate::now();
    if (m_lastPrayer != now) {
        const bool first = before_today(m_lastPrayer);
        m_lastPrayer = now;
        mark_changed(HV_LOCATION);
        if (first) apply_schedule_step(ceiling);
    }
    if (m_prayerCount > 0) --m_prayerCount;
    if (m_prayerCount > 0) return;
    if (m_manualSelected != 0) {
        m_manualSelected = 0;
        mark_changed(HV_LOCATION);
    }
    m_autoSelected = false;
}

void HVDPrayer::mark_reviewed() {
    const HVDate now = HVDate::now();
    if (m_lastReview != now) {
        m_lastReview = now;
        mark_changed(HV_LOCATION);
    }
    set_skip_next_mark(false);
    m_autoReview = false;
    m_manualReview = false;
}

void HVDPrayer::end_focus() {
    if (!in_focus()) return;
    rare_to_change().m_focus = HVDate::now() - HVDuration::from_seconds(1);
    mark_changed(HV_LOCATION);
}

void HVDPrayer::daily_reset() {
    if (m_prayerCount <= 0) m_autoSelected = false;
    m_autoReview = false;
    m_urgent = false;
    // Only a "not today" and a group's choice wait on the day of the last
    // review; most prayers hold neither.
    if (m_manualSelected != 2 && m_prayerGroup < 0) return;
    const bool notReviewed = before_today(m_lastReview);
    if (m_manualSelected == 2 && notReviewed) m_manualSelected = 0;
    if (m_prayerGroup >= 0 && notReviewed) m_prayerGroup = -1;
}

bool HVDPrayer::next_event_start(HVDate& start) const {
    // Most prayers have no events: the time is asked only for those that do.
    if (events().size() == 0) return false;
    const HVDate& now = current_time();
    bool found = false;
    for (int i = 0; i < events().size(); ++i) {
        const HVDEvent* event = events().at(i);
        const HVDate& begins = event->time().m_start;
        if (!begins.is_valid() || event->is_complete() || !(begins > now)) continue;
        if (!found || begins < start) start = begins;
        found = true;
    }
    return found;
}

bool HVDPrayer::plans_for_events() const {
    return schedule().is_event() && !schedule_repeats() && events().size() > 0;
}

void HVDPrayer::prefetch_parts() const {
    if (m_schedule != nullptr) m_schedule->prefetch_fields();
    if (m_rare != nullptr) __builtin_prefetch(m_rare);
    if (m_children == nullptr) return;
    for (const void* container :
         {static_cast<const void*>(&m_children->updates), static_cast<const void*>(&m_children->events)}) {
        __builtin_prefetch(container);
        __builtin_prefetch(static_cast<const char*>(container) + 64);
    }
}

int HVDPrayer::day_check(const HVDPrayerType* type) {
    const bool reviewsOnly = type != nullptr && type->prayer_count() == 0 && type->review_count() != 0;
    // A default schedule neither repeats nor plans for events: the steps
    // below would leave it as it is.
    if (m_schedule != nullptr) {
        if (is_error(m_schedule->update_next_repeat(reviewsOnly ? m_lastReview : m_lastPrayer)))
            return trace_error(HV_LOCATION);
        HVDate eventStart;
        if (type != nullptr && m_children != nullptr && next_event_start(eventStart))
            m_schedule->plan_for_event(eventStart, type->max_score());
    }
    // Most prayers have no children: no event to plan for, no one to hand the
    // person down to.
    if (m_children == nullptr) return HVErrC_ok;
    const HVDBContainer<HVDEvent>& events = m_children->events;
    for (int i = 0; i < events.size(); ++i) events.at(i)->take_person_from_above(m_person);
    const HVDBContainer<HVDJournal>& updates = m_children->updates;
    for (int i = 0; i < updates.size(); ++i) updates.at(i)->take_person_from_above(m_person);
    return HVErrC_ok;
}
