#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

namespace {

const double kNeverScore = 100.0;

// Valid and no earlier than the start of today.
bool is_today(const HVDate& date) {
    return date.is_valid() && date >= HVDPrayer::start_of_today();
}

double days_between(const HVDate& from, const HVDate& to) {
    return to.duration_since(from).to_days();
}

}  // namespace

const HVDate& HVDPrayer::start_of_today() {
    // Sorting compares scores many times a pass and the day's start is costly
    // to find: it is found again only when the current time moved on.
    static HVDate cachedNow = HVDate::end_of_time();
    static HVDate start = HVDate::end_of_time();
    const HVDate now = HVDate::now();
    if (now != cachedNow) {
        cachedNow = now;
        start = now.start_of_day();
    }
    return start;
}

double HVDPrayer::score() const {
    if (!m_lastPrayer.is_valid()) return kNeverScore;
    const double urgency = m_schedule->urgency();
    if (prayed_today()) return urgency;
    // Counted to midnight, so the score holds through the day.
    return urgency + days_between(m_lastPrayer, start_of_today());
}

double HVDPrayer::review_score() const {
    if (!m_lastReview.is_valid()) return kNeverScore;
    return m_schedule->urgency() + days_between(m_lastReview, HVDate::now());
}

bool HVDPrayer::prayed_today() const {
    return is_today(m_lastPrayer);
}

bool HVDPrayer::reviewed_today() const {
    return is_today(m_lastReview);
}

bool HVDPrayer::in_focus() const {
    return m_focus.is_valid() && HVDate::now() < m_focus;
}

bool HVDPrayer::repeat_due() const {
    return schedule_repeats() && m_schedule->next_repeat() < HVDate::now();
}

bool HVDPrayer::has_event_soon() const {
    // Most prayers have no events: the window is made only for those that do.
    if (m_events->size() == 0) return false;
    const HVDate now = HVDate::now();
    const HVDateSlot soon = HVDateSlot::from_range(
        now.start_of_day(), now.end_of_day() + HVDuration::from_seconds(86400), false);
    for (int i = 0; i < m_events->size(); ++i)
        if (m_events->at(i)->time().overlaps(soon)) return true;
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
