// A prayer's score and day tests against the pinned clock: due, prayed or reviewed today, in
// focus, and the orders the selection sorts by.
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDate/date/hvdatecalc.h"
#include "LibDate/date/hvdateclock.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <climits>

namespace {

const double kNeverScore = 100.0;
const long long kSecondsPerDay = 86400;

// What HVDate::now() is made from: the clock's whole second and the default zone.
class ClockReading {
public:
    // True when now() may give another date than at the last reading, which
    // this one replaces.
    bool moved_on() {
        const long long ticks = HVDateClock::current().ticks();
        const int zone = HVLocale::instance()->default_zone();
        // The same reading needs no division (a fixed clock, a fast pass).
        if (ticks == m_ticks && zone == m_zone) return false;
        m_ticks = ticks;
        const long long second = floor_div(ticks, HVDateClock::kTicksPerSecond);
        if (second == m_second && zone == m_zone) return false;
        m_second = second;
        m_zone = zone;
        return true;
    }

private:
    long long m_ticks = LLONG_MIN;
    long long m_second = LLONG_MIN;
    int m_zone = 0;
};

// The current time and the bounds of its day: the start, and the window of
// today and tomorrow that events fall into to count as soon.
struct DayBounds {
    HVDate now;
    HVDate start;
    HVDateSlot soon;
};

struct ClockState {
    ClockReading reading;
    DayBounds bounds;
    // While above 0 the reading is held (HVDPrayer::TimePin).
    int pins = 0;
};

ClockState& clock_state() {
    static ClockState state;
    return state;
}

// Sorting and the day checks ask these many times a pass and they are costly
// to find: they are found again only when the current time moved on, and not
// at all while a pass holds the time.
const DayBounds& today_bounds() {
    ClockState& state = clock_state();
    if (state.pins == 0 && state.reading.moved_on()) {
        DayBounds& bounds = state.bounds;
        bounds.now = HVDate::now();
        bounds.start = bounds.now.start_of_day();
        bounds.soon = HVDateSlot::from_range(
            bounds.start, bounds.now.end_of_day() + HVDuration::from_seconds(kSecondsPerDay), false);
    }
    return state.bounds;
}

// Valid and no earlier than the start of today.
bool is_today(const HVDate& date) {
    return date.is_valid() && date >= HVDPrayer::start_of_today();
}

double days_between(const HVDate& from, const HVDate& to) {
    return to.duration_since(from).to_days();
}

}  // namespace

const HVDate& HVDPrayer::start_of_today() {
    return today_bounds().start;
}

const HVDate& HVDPrayer::current_time() { return today_bounds().now; }

HVDPrayer::TimePin::TimePin() {
    today_bounds();
    ++clock_state().pins;
}

HVDPrayer::TimePin::~TimePin() { --clock_state().pins; }

double HVDPrayer::score() const {
    if (!m_lastPrayer.is_valid()) return kNeverScore;
    const double urgency = schedule().urgency();
    const HVDate& today = start_of_today();
    if (m_lastPrayer >= today) return urgency;
    // Counted to midnight, so the score holds through the day.
    return urgency + days_between(m_lastPrayer, today);
}

double HVDPrayer::review_score() const {
    if (!m_lastReview.is_valid()) return kNeverScore;
    return schedule().urgency() + days_between(m_lastReview, current_time());
}

bool HVDPrayer::prayed_today() const {
    return is_today(m_lastPrayer);
}

bool HVDPrayer::reviewed_today() const {
    return is_today(m_lastReview);
}

bool HVDPrayer::in_focus() const {
    const HVDate& focus = focus_end();
    return focus.is_valid() && current_time() < focus;
}

bool HVDPrayer::repeat_due() const {
    return schedule_repeats() && schedule().next_repeat() < current_time();
}

bool HVDPrayer::has_event_soon() const {
    // The passes ask it of every prayer; most have no children at all.
    if (m_children == nullptr || events().size() == 0) return false;
    const HVDateSlot& soon = today_bounds().soon;
    for (int i = 0; i < events().size(); ++i)
        if (events().at(i)->time().overlaps(soon)) return true;
    return false;
}

bool HVDPrayer::due_or_event_soon(bool withEvents) const {
    if (repeat_due()) return true;
    return withEvents && has_event_soon();
}

bool HVDPrayer::to_pray_now(bool manualAlways, bool countKeeps) const {
    if (repeat_due()) return true;
    if (m_manualSelected == 2) return false;
    const bool open = !prayed_today() || (m_prayerCount > 0 && countKeeps);
    if (m_manualSelected == 1 && (manualAlways || open)) return true;
    return m_autoSelected && open;
}

bool HVDPrayer::needs_review() const {
    return m_manualReview || (m_autoReview && !reviewed_today());
}

std::string HVDPrayer::state_text() const {
    if (m_manualSelected == 2) return "Will NOT pray today ";
    if (m_manualSelected == 1) return "Will pray ";
    if (m_autoSelected) return "Auto-selected, pray ";
    if (prayed_today()) return "Already Prayed ";
    return "Not selected ";
}

int HVDPrayer::by_score(const HVDPrayer* a, const HVDPrayer* b) {
    return a->score() < b->score();
}

int HVDPrayer::by_review_score(const HVDPrayer* a, const HVDPrayer* b) {
    return a->review_score() < b->review_score();
}

int HVDPrayer::review_date_rule(const HVDPrayer* a, const HVDPrayer* b) {
    if (!a->m_lastReview.is_valid() || !b->m_lastReview.is_valid()) return -1;
    if (a->m_lastReview == b->m_lastReview) return -1;
    return a->m_lastReview > b->m_lastReview;
}

int HVDPrayer::last_prayer_rule(const HVDPrayer* a, const HVDPrayer* b) {
    const bool aPrayed = a->m_lastPrayer.is_valid();
    const bool bPrayed = b->m_lastPrayer.is_valid();
    // A prayer never prayed goes after every prayed one; among themselves
    // they go by score.
    if (aPrayed != bPrayed) return !aPrayed;
    if (!aPrayed || a->m_lastPrayer == b->m_lastPrayer) return -1;
    return a->m_lastPrayer < b->m_lastPrayer;
}

int HVDPrayer::by_review_date(const HVDPrayer* a, const HVDPrayer* b) {
    const int rule = review_date_rule(a, b);
    return rule >= 0 ? rule : by_score(a, b);
}

int HVDPrayer::by_last_prayer(const HVDPrayer* a, const HVDPrayer* b) {
    const int rule = last_prayer_rule(a, b);
    return rule >= 0 ? rule : by_score(a, b);
}
