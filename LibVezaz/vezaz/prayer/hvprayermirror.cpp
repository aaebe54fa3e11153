// The kept copy of one prayer type's daily selection, and its following of a few changed
// prayers without a whole new selection.
#include "LibVezaz/vezaz/prayer/hvprayermirror.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <sstream>

namespace {

// A never-reviewed prayer's review score (HVDPrayer::review_score).
const double kNeverReviewed = 100.0;
// Review keys closer than this may order otherwise than the review scores
// they stand for, each rounded its own way: such neighbours are ordered by
// their review scores at the instant of the walk.
const double kKeyTie = 1e-5;
// Changes to more than a few prayers and one in so many are not followed.
const size_t kFewFollowed = 2;
const size_t kMostFollowed = 8;
// Seconds kept before a review score reaches the threshold, for its rounding.
const long long kThresholdMargin = 2;

HVDate date_at(long long seconds) {
    HVDate date;
    date.set_from_unix_seconds(seconds, 0);
    return date;
}

long long seconds_of(const HVDate& date) { return date.to_unix_seconds(); }

std::string positions_text(const std::vector<int>& positions) {
    std::ostringstream out;
    for (int position : positions) out << position << " ";
    return out.str();
}

// The selection asks for reviews only where the type's count of them is above
// none (HVPrayerMgr::quota_for keeps a count of none or less as it is).
bool chooses_reviews(const HVDPrayerType& type) { return type.review_count() > 0; }

// Kept prayers are found by their address.
bool placed_before(const std::pair<const HVDPrayer*, int>& placed, const HVDPrayer* prayer) {
    return std::less<const HVDPrayer*>()(placed.first, prayer);
}

}  // namespace

bool HVPrayerMirror::repeats_from_clock(const HVDPrayer& prayer, const HVDPrayerType* type) {
    const bool reviewsOnly = type != nullptr && type->prayer_count() == 0 && type->review_count() != 0;
    return prayer.schedule_repeats() && !(reviewsOnly ? prayer.last_review() : prayer.last_prayer()).is_valid();
}

long long HVPrayerMirror::prayer_until(const HVDPrayerType* type, const Seen& prayer, const HVDate& now,
                                       bool withRepeat, double reviewScore) {
    long long until = LLONG_MAX;
    if (prayer.inFocus) until = std::min(until, seconds_of(prayer.focusEnd));
    if (withRepeat && prayer.repeats) {
        const HVDate& next = prayer.nextRepeat;
        if (next.is_valid() && !(next < now)) until = std::min(until, seconds_of(next));
    }
    if (type == nullptr || type->review_count() <= 0) return until;
    const HVDate& reviewed = prayer.lastReview;
    if (!reviewed.is_valid() || !(reviewScore < type->max_score())) return until;
    const double reaches =
        static_cast<double>(seconds_of(reviewed)) + (type->max_score() - prayer.urgency) * 86400.0;
    if (reaches < static_cast<double>(LLONG_MAX / 2))
        until = std::min(until, static_cast<long long>(std::floor(reaches)) - kThresholdMargin);
    return until;
}

HVPrayerMirror::Seen HVPrayerMirror::seen_in(const HVDPrayer& prayer, const HVDPrayerType* type) {
    Seen seen;
    seen.score = prayer.score();
    // Where the type chooses reviews, as the selection takes them.
    seen.hasReview = type != nullptr && chooses_reviews(*type);
    if (seen.hasReview) seen.reviewScore = prayer.review_score();
    seen.prayedToday = prayer.prayed_today();
    seen.reviewedToday = prayer.reviewed_today();
    seen.repeats = prayer.schedule_repeats();
    seen.dueOrEventSoon = prayer.due_or_event_soon(true);
    read_record(prayer, type, seen);
    return seen;
}

void HVPrayerMirror::read_record(const HVDPrayer& prayer, const HVDPrayerType* type, Seen& seen) {
    const HVDPrayerSchedule& schedule = prayer.schedule();
    seen.fromClock = repeats_from_clock(prayer, type);
    seen.plansForEvents = prayer.plans_for_events();
    seen.inFocus = prayer.in_focus();
    seen.urgent = prayer.urgent();
    seen.autoReview = prayer.auto_review();
    seen.autoSelected = prayer.auto_selected();
    seen.manual = prayer.manual_selection();
    if (type != nullptr) {
        const double days = schedule.interval_days(type->max_score());
        seen.share = 1.0 / (days > 0.0 ? days : 1.0);
    }
    seen.urgency = schedule.urgency();
    seen.lastReview = prayer.last_review();
    seen.nextRepeat = schedule.next_repeat();
    seen.focusEnd = prayer.focus_end();
}

bool HVPrayerMirror::fail() {
    forget();
    return false;
}

void HVPrayerMirror::forget() {
    m_score.clear();
    m_share.clear();
    m_reviewKey.clear();
    m_flags.clear();
    m_until.clear();
    m_outcome.clear();
    m_dirty.clear();
    m_dirtyPositions.clear();
    m_turns.clear();
    m_shareSum = ShareSum();
    m_forced = 0;
    m_done = 0;
    m_reviewed = 0;
    m_ceilingTaken = 0;
    m_ceilingReviews = 0;
    m_highUnreviewed = 0;
    m_reviewStops.clear();
    m_tieMembers.clear();
    m_tieBefore.clear();
    m_tieUnsettled = false;
    m_position.clear();
    m_byScore.clear();
    m_byReview.clear();
}

bool HVPrayerMirror::read(const HVDPrayerType& type, const Seen& taken, const HVDate& now, Reading& reading) const {
    if (taken.fromClock || taken.plansForEvents) return false;
    reading.score = taken.score;
    reading.share = taken.share;
    // A type that chooses no reviews never reads their order or scores.
    const bool reviews = chooses_reviews(type);
    const double review = reviews ? taken.reviewScore : 0.0;
    if (std::isnan(reading.score) || std::isnan(review) || std::isnan(reading.share)) return false;
    const HVDate& reviewed = taken.lastReview;
    reading.reviewKey = 0.0;
    if (reviews)
        reading.reviewKey =
            reviewed.is_valid() ? taken.urgency + m_keyDate.duration_since(reviewed).to_days() : kNeverReviewed;
    const int manual = taken.manual;
    reading.flags = static_cast<unsigned char>(
        (taken.prayedToday ? kPrayedToday : 0) | (taken.reviewedToday ? kReviewedToday : 0) |
        (taken.repeats ? kRepeats : 0) | (taken.dueOrEventSoon ? kDue : 0) |
        (taken.inFocus ? kInFocus : 0) | (reviews && review >= type.max_score() ? kReviewHigh : 0) |
        (manual == 1 ? kManualOne : 0) | (manual != 0 ? kManualAny : 0));
    reading.until = prayer_until(&type, taken, now, true, review);
    return true;
}

void HVPrayerMirror::store(int position, const Reading& reading) {
    const size_t at = static_cast<size_t>(position);
    add_to_counts(at, -1);
    put(at, reading);
    add_to_counts(at, 1);
}

void HVPrayerMirror::put(size_t at, const Reading& reading) {
    m_score[at] = reading.score;
    m_share[at] = reading.share;
    if (m_reviews) m_reviewKey[at] = reading.reviewKey;
    m_flags[at] = reading.flags;
    m_until[at] = reading.until;
}

void HVPrayerMirror::add_to_counts(size_t at, int sign) {
    m_shareSum.add(sign * m_share[at]);
    const unsigned char flags = m_flags[at];
    if ((flags & kDue) != 0) m_forced += sign;
    if (m_prayerCount > 0 && (flags & (kPrayedToday | kManualOne)) != 0) m_done += sign;
    // An automatic review is only asked for a prayer not reviewed today.
    const bool ownReview = (own_outcome(at) & kAutoReview) != 0;
    if ((flags & kReviewedToday) != 0 || ownReview) m_reviewed += sign;
    // At or above the threshold the walk in score order takes every prayer it may.
    const bool ceilingTaken = m_prayerCount > 0 && m_score[at] >= m_ceiling && selectable(at);
    const bool reviewedTaken = ceilingTaken && reviewed_when_taken(at);
    if (ceilingTaken) m_ceilingTaken += sign;
    if (reviewedTaken) m_ceilingReviews += sign;
    if ((flags & kReviewHigh) != 0 && (flags & (kReviewedToday | kRepeats)) == 0 && !ownReview && !reviewedTaken)
        m_highUnreviewed += sign;
}

// Knuth's two-sum: the rounding error of each addition is kept beside the sum.
void HVPrayerMirror::ShareSum::add(double share) {
    const double sum = high + share;
    const double back = sum - high;
    const double error = (high - (sum - back)) + (share - back);
    const double carried = low + error;
    high = sum + carried;
    low = carried - (high - sum);
}

bool HVPrayerMirror::reads_as_kept(int position, const Reading& reading) const {
    const size_t at = static_cast<size_t>(position);
    return m_score[at] == reading.score && m_share[at] == reading.share && review_key_at(at) == reading.reviewKey &&
           m_flags[at] == reading.flags;
}

bool HVPrayerMirror::build(const HVDPrayerType& type, const std::vector<HVDPrayer*>& group, long long now,
                           const std::vector<Seen>& seen) {
    forget();
    // At or above a never-reviewed prayer's score, the order of the review
    // scores against it moves with the clock.
    if (!(type.max_score() <= kNeverReviewed)) return false;
    m_keyDate = date_at(now);
    m_reviews = chooses_reviews(type);
    m_ceiling = type.max_score();
    m_prayerCount = type.prayer_count();
    m_reviewCount = type.review_count();
    const size_t count = group.size();
    m_score.resize(count);
    m_share.resize(count);
    // A type that chooses no reviews reads every key as none.
    if (m_reviews) m_reviewKey.resize(count);
    m_flags.resize(count);
    m_until.resize(count);
    Reading reading;
    for (size_t i = 0; i < count; ++i) {
        if (!read(type, seen[i], m_keyDate, reading)) return fail();
        put(i, reading);
        add_to_counts(i, 1);
    }
    if (!score_order_seen(seen)) {
        m_byScore.resize(count);
        for (size_t i = 0; i < count; ++i) m_byScore[i] = static_cast<int>(i);
        std::sort(m_byScore.begin(), m_byScore.end(), [this](int a, int b) { return score_before(a, b); });
    }
    if (m_reviews) order_reviews(seen);
    for (int position : m_byReview)
        if (is_review_stop(static_cast<size_t>(position))) m_reviewStops.push_back(position);
    m_stableUntil = LLONG_MAX;
    for (long long until : m_until) m_stableUntil = std::min(m_stableUntil, until);
    m_tieBefore.assign(count, false);
    walk(group, now);
    m_outcome.resize(count);
    m_dirty.assign(count, false);
    for (size_t i = 0; i < count; ++i) {
        const Seen& prayer = seen[i];
        const unsigned char outcome = outcome_at(i);
        m_outcome[i] = outcome;
        // The pass's own selection may have changed what is read since (a
        // focus it set): such a prayer is stamped and met as changed next.
        m_dirty[i] = prayer.urgent != ((outcome & kUrgent) != 0) ||
                     prayer.autoReview != ((outcome & kAutoReview) != 0) ||
                     ((outcome & kSelected) != 0 && !prayer.autoSelected);
        if (m_dirty[i]) m_dirtyPositions.push_back(static_cast<int>(i));
    }
    return true;
}

bool HVPrayerMirror::score_order_seen(const std::vector<Seen>& seen) {
    const int count = static_cast<int>(seen.size());
    m_byScore.assign(seen.size(), -1);
    for (int i = 0; i < count; ++i) {
        const int rank = seen[static_cast<size_t>(i)].scoreRank;
        if (rank < 0 || rank >= count || m_byScore[static_cast<size_t>(rank)] != -1) return false;
        m_byScore[static_cast<size_t>(rank)] = i;
    }
    return true;
}

// The review keys order as the review scores the selection sorted, rounding
// apart: its order is taken where it is the one the keys give.
void HVPrayerMirror::order_reviews(const std::vector<Seen>& seen) {
    const auto before = [this](int a, int b) { return review_before(a, b); };
    if (review_order_seen(seen) && std::is_sorted(m_byReview.begin(), m_byReview.end(), before)) return;
    m_byReview.resize(seen.size());
    for (size_t i = 0; i < seen.size(); ++i) m_byReview[i] = static_cast<int>(i);
    std::sort(m_byReview.begin(), m_byReview.end(), before);
}

// Those at or above the threshold first, in container order, then the others
// in the selection's review order.
bool HVPrayerMirror::review_order_seen(const std::vector<Seen>& seen) {
    const int count = static_cast<int>(seen.size());
    std::vector<int> byRank(seen.size(), -1);
    for (int i = 0; i < count; ++i) {
        const int rank = seen[static_cast<size_t>(i)].reviewRank;
        if (rank < 0 || rank >= count || byRank[static_cast<size_t>(rank)] != -1) return false;
        byRank[static_cast<size_t>(rank)] = i;
    }
    m_byReview.clear();
    m_byReview.reserve(seen.size());
    for (int i = 0; i < count; ++i)
        if (has(i, kReviewHigh)) m_byReview.push_back(i);
    for (int position : byRank)
        if (!has(position, kReviewHigh)) m_byReview.push_back(position);
    return true;
}

// Only a followed change looks prayers up by address, or for the instants
// their time tests turn: they are placed then.
void HVPrayerMirror::place_prayers(const std::vector<HVDPrayer*>& group) {
    m_position.reserve(group.size());
    for (size_t i = 0; i < group.size(); ++i) m_position.push_back({group[i], static_cast<int>(i)});
    std::sort(m_position.begin(), m_position.end(),
              [](const Placed& a, const Placed& b) { return placed_before(a, b.first); });
}

int HVPrayerMirror::position_of(const HVDPrayer* prayer) const {
    auto found = std::lower_bound(m_position.begin(), m_position.end(), prayer, &placed_before);
    return found != m_position.end() && found->first == prayer ? found->second : -1;
}

template <class Key, class KeyOf>
void HVPrayerMirror::note_between(const std::vector<int>& order, const Key& before, const Key& now, KeyOf keyOf,
                                  std::vector<int>& outcomeMoved) {
    const auto cut = [&](const Key& key) {
        return std::partition_point(order.begin(), order.end(), [&](int position) {
            return key_before(keyOf(position), key);
        });
    };
    Positions from = cut(before);
    Positions to = cut(now);
    if (to < from) std::swap(from, to);
    note_outcomes(from, to, outcomeMoved);
}

bool HVPrayerMirror::follow(const HVDPrayerType& type, const std::vector<HVDPrayer*>& group,
                            const std::vector<HVDPrayer*>& changed, long long now, std::vector<Change>& changes) {
    changes.clear();
    if (m_score.empty()) return false;
    if (!same_rules(type) || group.size() != m_score.size()) return fail();
    if (m_position.empty()) {
        place_prayers(group);
        plan_all_turns();
    }
    // The changed prayers, and those whose time tests may have turned.
    std::vector<int> moved;
    for (HVDPrayer* prayer : changed) {
        const int position = position_of(prayer);
        if (position < 0) return fail();
        moved.push_back(position);
    }
    take_turned(now, moved);
    // Many are read faster by selecting the type again.
    if (moved.size() > kFewFollowed + m_score.size() / kMostFollowed) return fail();
    // Out of the orders while they are still read as they were placed.
    std::vector<int> stops;
    for (int position : moved)
        if (is_review_stop(static_cast<size_t>(position))) stops.push_back(position);
    if (!take_out(m_byScore, moved, &HVPrayerMirror::score_before) ||
        (m_reviews && !take_out(m_byReview, moved, &HVPrayerMirror::review_before)) ||
        (m_reviews && !take_out(m_reviewStops, stops, &HVPrayerMirror::review_before)))
        return fail();
    Reading reading;
    const HVDate nowDate = date_at(now);
    // Read as they were decided, the outcomes stay as they are: a changed
    // type has the whole procedure select it, never a follow. Where a walk
    // stopped among tied review scores, the clock alone may reorder them.
    bool asDecided = m_dirtyPositions.empty() && !m_tieUnsettled;
    for (int position : moved) {
        if (!read(type, seen_in(*group[static_cast<size_t>(position)], &type), nowDate, reading)) return fail();
        asDecided = asDecided && reads_as_kept(position, reading);
        store(position, reading);
    }
    for (int position : moved) {
        put_in(m_byScore, position, &HVPrayerMirror::score_before);
        if (!m_reviews) continue;
        put_in(m_byReview, position, &HVPrayerMirror::review_before);
        if (is_review_stop(static_cast<size_t>(position)))
            put_in(m_reviewStops, position, &HVPrayerMirror::review_before);
    }
    plan_turns(moved);
    if (asDecided) {
        // The moved prayers were reset: each gets its outcome again.
        for (int position : moved) {
            const size_t at = static_cast<size_t>(position);
            changes.push_back({group[at], m_outcome[at]});
        }
        return true;
    }
    // An outcome moves only where the prayer moved, or lies between where a
    // walk stopped before and where it stops now.
    const ScoreKey scoreCut = m_scoreCut;
    const ReviewKey reviewCut = m_reviewCut;
    const std::vector<int> tieMembers = m_tieMembers;
    walk(group, now);
    for (int position : moved) m_dirty[static_cast<size_t>(position)] = true;
    std::vector<int> outcomeMoved;
    note_outcomes(moved.begin(), moved.end(), outcomeMoved);
    note_outcomes(m_dirtyPositions.begin(), m_dirtyPositions.end(), outcomeMoved);
    note_between(m_byScore, scoreCut, m_scoreCut, [this](int position) { return score_key(position); },
                 outcomeMoved);
    note_between(m_byReview, reviewCut, m_reviewCut, [this](int position) { return review_key(position); },
                 outcomeMoved);
    note_outcomes(tieMembers.begin(), tieMembers.end(), outcomeMoved);
    note_outcomes(m_tieMembers.begin(), m_tieMembers.end(), outcomeMoved);
    // Put on the records in container order, as the whole procedure goes.
    std::sort(outcomeMoved.begin(), outcomeMoved.end());
    for (int position : outcomeMoved) {
        const size_t at = static_cast<size_t>(position);
        changes.push_back({group[at], m_outcome[at]});
    }
    m_dirtyPositions.clear();
    return true;
}

// A position met again finds its outcome noted.
void HVPrayerMirror::note_outcomes(Positions first, Positions last, std::vector<int>& outcomeMoved) {
    for (Positions it = first; it != last; ++it) {
        const int position = *it;
        const size_t at = static_cast<size_t>(position);
        const unsigned char outcome = outcome_at(at);
        if (!m_dirty[at] && m_outcome[at] == outcome) continue;
        m_outcome[at] = outcome;
        m_dirty[at] = false;
        outcomeMoved.push_back(position);
    }
}

// The instants come up in order; those no longer their position's are dropped.
void HVPrayerMirror::take_turned(long long now, std::vector<int>& moved) {
    while (!m_turns.empty() && m_turns.front().first <= now) {
        const Turn turn = m_turns.front();
        std::pop_heap(m_turns.begin(), m_turns.end(), std::greater<Turn>());
        m_turns.pop_back();
        if (m_until[static_cast<size_t>(turn.second)] == turn.first) moved.push_back(turn.second);
    }
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
}

void HVPrayerMirror::plan_turns(const std::vector<int>& moved) {
    // Dropped entries are cleared out once they are as many as the prayers.
    if (m_turns.size() + moved.size() > 2 * m_score.size()) return plan_all_turns();
    for (int position : moved) {
        const long long until = m_until[static_cast<size_t>(position)];
        if (until == LLONG_MAX) continue;
        m_turns.push_back({until, position});
        std::push_heap(m_turns.begin(), m_turns.end(), std::greater<Turn>());
    }
    while (!m_turns.empty() && m_until[static_cast<size_t>(m_turns.front().second)] != m_turns.front().first) {
        std::pop_heap(m_turns.begin(), m_turns.end(), std::greater<Turn>());
        m_turns.pop_back();
    }
    m_stableUntil = m_turns.empty() ? LLONG_MAX : m_turns.front().first;
}

void HVPrayerMirror::plan_all_turns() {
    m_turns.clear();
    for (size_t i = 0; i < m_until.size(); ++i)
        if (m_until[i] != LLONG_MAX) m_turns.push_back({m_until[i], static_cast<int>(i)});
    std::make_heap(m_turns.begin(), m_turns.end(), std::greater<Turn>());
    m_stableUntil = m_turns.empty() ? LLONG_MAX : m_turns.front().first;
}

bool HVPrayerMirror::same_rules(const HVDPrayerType& type) const {
    return type.max_score() == m_ceiling && type.prayer_count() == m_prayerCount &&
           type.review_count() == m_reviewCount;
}

// A walk that stopped among tied review scores holds only at its instant.
long long HVPrayerMirror::stable_until() const {
    return m_tieUnsettled ? std::min(m_stableUntil, m_walkedAt) : m_stableUntil;
}

// The score order: highest first, equal scores in the reverse of container order.
bool HVPrayerMirror::key_before(const ScoreKey& a, const ScoreKey& b) {
    return a.score != b.score ? a.score > b.score : a.position > b.position;
}

// The review order: those at or above the threshold first, in container
// order; the others by review score, highest first, equal ones in the
// reverse of the score order.
bool HVPrayerMirror::key_before(const ReviewKey& a, const ReviewKey& b) {
    if (a.high != b.high) return a.high;
    if (a.high) return a.score.position < b.score.position;
    if (a.key != b.key) return a.key > b.key;
    return key_before(b.score, a.score);
}

HVPrayerMirror::ScoreKey HVPrayerMirror::score_key(int position) const {
    return {m_score[static_cast<size_t>(position)], position};
}

HVPrayerMirror::ReviewKey HVPrayerMirror::review_key(int position) const {
    return {has(position, kReviewHigh), review_key_at(static_cast<size_t>(position)), score_key(position)};
}

double HVPrayerMirror::review_key_at(size_t at) const { return m_reviews ? m_reviewKey[at] : 0.0; }

bool HVPrayerMirror::score_before(int a, int b) const { return key_before(score_key(a), score_key(b)); }

bool HVPrayerMirror::review_before(int a, int b) const { return key_before(review_key(a), review_key(b)); }

// The orders are total: a position is found where its own values place it.
int HVPrayerMirror::index_in(const std::vector<int>& order, int position, Before before) const {
    auto at = std::lower_bound(order.begin(), order.end(), position,
                               [this, before](int a, int b) { return (this->*before)(a, b); });
    return static_cast<int>(at - order.begin());
}

bool HVPrayerMirror::take_out(std::vector<int>& order, const std::vector<int>& moved, Before before) const {
    for (int position : moved) {
        const size_t at = static_cast<size_t>(index_in(order, position, before));
        if (at >= order.size() || order[at] != position) return false;
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return true;
}

void HVPrayerMirror::put_in(std::vector<int>& order, int position, Before before) const {
    order.insert(order.begin() + index_in(order, position, before), position);
}

// The whole procedure's first steps for one prayer: urgency, forced, and
// already covered (prayed today or chosen by hand for today). The quotas
// they read are above none exactly where the type's counts are.
unsigned char HVPrayerMirror::own_outcome(size_t at) const {
    const unsigned char flags = m_flags[at];
    unsigned char outcome = 0;
    if (m_score[at] >= m_ceiling && (flags & kInFocus) != 0) outcome |= kUrgent;
    const bool reviewedToday = (flags & kReviewedToday) != 0;
    if ((flags & kDue) != 0) {
        if (m_reviewCount != 0 && !reviewedToday) outcome |= kAutoReview;
        if (m_prayerCount != 0 && (flags & (kPrayedToday | kManualAny)) == 0) outcome |= kSelected;
    }
    if (m_prayerCount > 0 && m_reviewCount > 0 && (flags & (kPrayedToday | kManualOne)) != 0 && !reviewedToday)
        outcome |= kAutoReview;
    return outcome;
}

// Kept to twice a double's precision, the sum lies within the rounding of the
// one the selection adds up in container order: where no whole number lies
// that close, the quotas it gives are theirs; else it is added up again so.
double HVPrayerMirror::quota_sum() const {
    const double kept = m_shareSum.value();
    const double margin = static_cast<double>(m_share.size() + 4) * DBL_EPSILON * std::fabs(kept);
    if (std::trunc(kept - margin) == std::trunc(kept + margin)) return kept;
    double sum = 0.0;
    for (double share : m_share) sum += share;
    return sum;
}

bool HVPrayerMirror::selectable(size_t at) const {
    return (m_flags[at] & (kRepeats | kPrayedToday | kManualAny)) == 0;
}

bool HVPrayerMirror::reviewed_when_taken(size_t at) const {
    return m_reviewCount > 0 && (m_flags[at] & kReviewedToday) == 0 && (own_outcome(at) & kAutoReview) == 0;
}

unsigned char HVPrayerMirror::score_walk_bits(size_t at) const {
    if (!selectable(at) || !key_before(score_key(static_cast<int>(at)), m_scoreCut)) return 0;
    return static_cast<unsigned char>(kSelected | (reviewed_when_taken(at) ? kAutoReview : 0));
}

bool HVPrayerMirror::review_walk_takes(size_t at) const {
    return (m_flags[at] & (kReviewedToday | kRepeats)) == 0 &&
           ((own_outcome(at) | score_walk_bits(at)) & kAutoReview) == 0;
}

unsigned char HVPrayerMirror::outcome_at(size_t at) const {
    const bool reached = key_before(review_key(static_cast<int>(at)), m_reviewCut) || m_tieBefore[at];
    const bool reviewed = review_walk_takes(at) && reached;
    return static_cast<unsigned char>(own_outcome(at) | score_walk_bits(at) | (reviewed ? kAutoReview : 0));
}

bool HVPrayerMirror::is_review_stop(size_t at) const {
    return (m_flags[at] & kReviewHigh) == 0 && m_score[at] < m_ceiling;
}

const HVPrayerMirror::ScoreKey HVPrayerMirror::kBeforeAllScores{HUGE_VAL, INT_MAX};
const HVPrayerMirror::ScoreKey HVPrayerMirror::kAfterAllScores{-HUGE_VAL, -1};
const HVPrayerMirror::ReviewKey HVPrayerMirror::kBeforeAllReviews{true, 0.0, {0.0, -1}};
const HVPrayerMirror::ReviewKey HVPrayerMirror::kAfterAllReviews{false, -HUGE_VAL, {HUGE_VAL, INT_MAX}};

// The walk in score order takes every prayer it may at or above the threshold
// score, which come first, and goes on below it only while more are wanted.
// The review walk takes every one it may at or above the review threshold,
// which come first, and goes on while more are wanted, or until a prayer
// below both thresholds: where those it may take above the review threshold
// are enough, it stops at the first such prayer.
void HVPrayerMirror::walk(const std::vector<HVDPrayer*>& group, long long now) {
    m_walkedAt = now;
    for (int position : m_tieMembers) m_tieBefore[static_cast<size_t>(position)] = false;
    m_tieMembers.clear();
    m_tieUnsettled = false;
    const double sum = quota_sum();
    const int reviews = std::max(0, HVPrayerMgr::quota_for(m_reviewCount, sum));
    const int quota = HVPrayerMgr::quota_for(m_prayerCount, sum);
    int reviewed = m_reviewed;
    int highUnreviewed = m_highUnreviewed;
    m_scoreCut = kBeforeAllScores;
    if (quota > 0) {
        const int wanted = (quota - m_forced > 0 ? quota - m_forced : (quota + 10) / 10) - m_done;
        reviewed += m_ceilingReviews;
        m_scoreCut = {m_ceiling, -1};
        if (wanted > m_ceilingTaken) walk_below_ceiling(wanted - m_ceilingTaken, reviewed, highUnreviewed);
    }
    m_reviewCut = kBeforeAllReviews;
    if (reviews <= 0) return;
    if (reviews - reviewed > highUnreviewed) return walk_reviews(group, reviews - reviewed);
    m_reviewCut = kAfterAllReviews;
    if (m_reviewStops.empty()) return;
    // The first stop in the order is among the ties of the first one by key.
    size_t first = static_cast<size_t>(index_in(m_byReview, m_reviewStops.front(), &HVPrayerMirror::review_before));
    while (first > 0 && tied(m_byReview[first - 1], m_byReview[first])) --first;
    std::vector<int> members;
    ordered_ties(group, first, ties_end(first), members);
    for (size_t k = 0; k < members.size(); ++k)
        if (is_review_stop(static_cast<size_t>(members[k]))) return cut_among(group, first, members, k);
}

bool HVPrayerMirror::tied(int a, int b) const {
    if (has(a, kReviewHigh) || has(b, kReviewHigh)) return false;
    return std::fabs(review_key_at(static_cast<size_t>(a)) - review_key_at(static_cast<size_t>(b))) <= kKeyTie;
}

// Where the ties from the index on end (one past it where it ties with none).
size_t HVPrayerMirror::ties_end(size_t first) const {
    size_t end = first + 1;
    while (end < m_byReview.size() && tied(m_byReview[end - 1], m_byReview[end])) ++end;
    return end;
}

// The ties from first to end in the whole procedure's order: their review
// scores now, highest first, equal ones in the reverse of the score order.
void HVPrayerMirror::ordered_ties(const std::vector<HVDPrayer*>& group, size_t first, size_t end,
                                  std::vector<int>& members) const {
    members.assign(m_byReview.begin() + static_cast<std::ptrdiff_t>(first),
                   m_byReview.begin() + static_cast<std::ptrdiff_t>(end));
    if (members.size() < 2) return;
    std::vector<std::pair<double, int>> scored;
    for (int position : members) scored.push_back({group[static_cast<size_t>(position)]->review_score(), position});
    std::sort(scored.begin(), scored.end(), [this](const std::pair<double, int>& a, const std::pair<double, int>& b) {
        return a.first != b.first ? a.first > b.first : key_before(score_key(b.second), score_key(a.second));
    });
    for (size_t k = 0; k < scored.size(); ++k) members[k] = scored[k].second;
}

// The walk stops at the k-th of the ties starting at the index: those before
// it are reached. Ties computed alike keep their order as the clock moves on.
void HVPrayerMirror::cut_among(const std::vector<HVDPrayer*>& group, size_t first, const std::vector<int>& members,
                               size_t k) {
    m_reviewCut = review_key(m_byReview[first]);
    if (members.size() < 2) return;
    m_tieMembers = members;
    for (size_t i = 0; i < k; ++i) m_tieBefore[static_cast<size_t>(members[i])] = true;
    // Read from the records, as only a walk that stops among ties asks: a
    // kept prayer's record holds what was read of it.
    const HVDPrayer& one = *group[static_cast<size_t>(members.front())];
    for (int position : members) {
        const HVDPrayer& prayer = *group[static_cast<size_t>(position)];
        if (prayer.last_review() != one.last_review() || prayer.schedule().urgency() != one.schedule().urgency())
            m_tieUnsettled = true;
    }
}

// wanted: those still wanted below the threshold score.
void HVPrayerMirror::walk_below_ceiling(int wanted, int& reviewed, int& highUnreviewed) {
    const auto below = std::partition_point(m_byScore.begin(), m_byScore.end(), [this](int position) {
        return key_before(score_key(position), m_scoreCut);
    });
    for (auto it = below; it != m_byScore.end(); ++it) {
        const size_t at = static_cast<size_t>(*it);
        if (wanted <= 0) {
            m_scoreCut = score_key(*it);
            return;
        }
        if (!selectable(at)) continue;
        --wanted;
        if (!reviewed_when_taken(at)) continue;
        ++reviewed;
        if ((m_flags[at] & kReviewHigh) != 0) --highUnreviewed;
    }
    m_scoreCut = kAfterAllScores;
}

// reviews: those still wanted after the ones reviewed today or to be reviewed.
void HVPrayerMirror::walk_reviews(const std::vector<HVDPrayer*>& group, int reviews) {
    std::vector<int> members;
    for (size_t first = 0; first < m_byReview.size();) {
        const size_t end = ties_end(first);
        ordered_ties(group, first, end, members);
        for (size_t k = 0; k < members.size(); ++k) {
            const size_t at = static_cast<size_t>(members[k]);
            if (reviews <= 0 && is_review_stop(at)) return cut_among(group, first, members, k);
            if (review_walk_takes(at)) --reviews;
        }
        first = end;
    }
    m_reviewCut = kAfterAllReviews;
}

std::ostream& HVPrayerMirror::dump(std::ostream& out, int indent) const {
    HVDump d("HVPrayerMirror", &out, indent);
    for (size_t i = 0; i < m_score.size(); ++i) {
        std::ostringstream line;
        line.precision(17);
        line << "score " << m_score[i] << " share " << m_share[i] << " reviewKey "
             << review_key_at(i) << " flags " << static_cast<int>(m_flags[i]) << " until " << m_until[i] << " outcome " << static_cast<int>(m_outcome[i]) << " dirty " << m_dirty[i];
        d.add("prayer", line.str(), static_cast<int>(i));
    }
    d.add("m_dirtyPositions", positions_text(m_dirtyPositions));
    std::ostringstream sum;
    sum.precision(17);
    sum << m_shareSum.high << " " << m_shareSum.low;
    d.add("m_shareSum", sum.str());
    d.add("m_forced", dump_text(m_forced));
    d.add("m_done", dump_text(m_done));
    d.add("m_reviewed", dump_text(m_reviewed));
    d.add("m_ceilingTaken", dump_text(m_ceilingTaken));
    d.add("m_ceilingReviews", dump_text(m_ceilingReviews));
    d.add("m_highUnreviewed", dump_text(m_highUnreviewed));
    std::ostringstream cuts;
    cuts.precision(17);
    cuts << m_scoreCut.score << " " << m_scoreCut.position;
    d.add("m_scoreCut", cuts.str());
    cuts.str("");
    cuts << m_reviewCut.high << " " << m_reviewCut.key << " " << m_reviewCut.score.score << " "
         << m_reviewCut.score.position;
    d.add("m_reviewCut", cuts.str());
    d.add("m_reviewStops", positions_text(m_reviewStops));
    d.add("m_tieMembers", positions_text(m_tieMembers));
    d.add("m_tieUnsettled", dump_text(m_tieUnsettled));
    d.add("m_byScore", positions_text(m_byScore));
    d.add("m_byReview", positions_text(m_byReview));
    d.add("m_reviews", dump_text(m_reviews));
    d.add("m_keyDate", dump_text(seconds_of(m_keyDate)));
    d.add("m_stableUntil", dump_text(m_stableUntil));
    return d.flush();
}
