#include "LibVezaz/vezaz/prayer/hvprayermirror.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <sstream>

namespace {

// A never-reviewed prayer's review score (HVDPrayer::review_score).
const double kNeverReviewed = 100.0;
// Review keys closer than this may order otherwise than the review scores
// they stand for, each rounded its own way.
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
    m_prayers.clear();
    m_score.clear();
    m_share.clear();
    m_reviewKey.clear();
    m_flags.clear();
    m_until.clear();
    m_lastReview.clear();
    m_urgency.clear();
    m_outcome.clear();
    m_dirty.clear();
    m_dirtyCount = 0;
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
    reading.lastReview = reviewed;
    reading.urgency = taken.urgency;
    return true;
}

void HVPrayerMirror::store(int position, const Reading& reading) {
    const size_t at = static_cast<size_t>(position);
    m_score[at] = reading.score;
    m_share[at] = reading.share;
    m_reviewKey[at] = reading.reviewKey;
    m_flags[at] = reading.flags;
    m_until[at] = reading.until;
    m_lastReview[at] = reading.lastReview;
    m_urgency[at] = reading.urgency;
}

bool HVPrayerMirror::reads_as_kept(int position, const Reading& reading) const {
    const size_t at = static_cast<size_t>(position);
    return m_score[at] == reading.score && m_share[at] == reading.share && m_reviewKey[at] == reading.reviewKey &&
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
    const size_t count = group.size();
    m_prayers = group;
    m_score.resize(count);
    m_share.resize(count);
    m_reviewKey.resize(count);
    m_flags.resize(count);
    m_until.resize(count);
    m_lastReview.resize(count);
    m_urgency.resize(count);
    Reading reading;
    for (size_t i = 0; i < count; ++i) {
        if (!read(type, seen[i], m_keyDate, reading)) return fail();
        store(static_cast<int>(i), reading);
    }
    if (!score_order_seen(seen)) {
        m_byScore.resize(count);
        for (size_t i = 0; i < count; ++i) m_byScore[i] = static_cast<int>(i);
        std::sort(m_byScore.begin(), m_byScore.end(), [this](int a, int b) { return score_before(a, b); });
    }
    if (m_reviews) order_reviews(seen);
    for (size_t i = 0; i < m_byReview.size(); ++i)
        if (!review_neighbours_apart(static_cast<int>(i))) return fail();
    m_stableUntil = LLONG_MAX;
    for (long long until : m_until) m_stableUntil = std::min(m_stableUntil, until);
    m_outcome = decide(type);
    m_dirty.assign(count, false);
    m_dirtyCount = 0;
    for (size_t i = 0; i < count; ++i) {
        const Seen& prayer = seen[i];
        const unsigned char outcome = m_outcome[i];
        // The pass's own selection may have changed what is read since (a
        // focus it set): such a prayer is stamped and met as changed next.
        m_dirty[i] = prayer.urgent != ((outcome & kUrgent) != 0) ||
                     prayer.autoReview != ((outcome & kAutoReview) != 0) ||
                     ((outcome & kSelected) != 0 && !prayer.autoSelected);
        if (m_dirty[i]) ++m_dirtyCount;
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

// Only a followed change looks prayers up by address: they are placed then.
void HVPrayerMirror::place_prayers() {
    m_position.reserve(m_prayers.size());
    for (size_t i = 0; i < m_prayers.size(); ++i) m_position.push_back({m_prayers[i], static_cast<int>(i)});
    std::sort(m_position.begin(), m_position.end(),
              [](const Placed& a, const Placed& b) { return placed_before(a, b.first); });
}

int HVPrayerMirror::position_of(const HVDPrayer* prayer) const {
    auto found = std::lower_bound(m_position.begin(), m_position.end(), prayer, &placed_before);
    return found != m_position.end() && found->first == prayer ? found->second : -1;
}

bool HVPrayerMirror::follow(const HVDPrayerType& type, const std::vector<HVDPrayer*>& changed, long long now,
                            std::vector<Change>& changes) {
    changes.clear();
    if (m_prayers.empty()) return false;
    if (m_position.empty()) place_prayers();
    // The changed prayers, and those whose time tests may have turned; the
    // others' first such instant.
    std::vector<int> moved;
    std::vector<bool> isMoved(m_prayers.size(), false);
    for (HVDPrayer* prayer : changed) {
        const int position = position_of(prayer);
        if (position < 0) return fail();
        moved.push_back(position);
        isMoved[static_cast<size_t>(position)] = true;
    }
    m_stableUntil = LLONG_MAX;
    for (size_t i = 0; i < m_until.size(); ++i) {
        if (isMoved[i]) continue;
        if (now < m_until[i]) {
            m_stableUntil = std::min(m_stableUntil, m_until[i]);
            continue;
        }
        moved.push_back(static_cast<int>(i));
        isMoved[i] = true;
    }
    // Many are read faster by selecting the type again.
    if (moved.size() > kFewFollowed + m_prayers.size() / kMostFollowed) return fail();
    // Out of the orders while they are still read as they were placed.
    if (!take_out(m_byScore, moved, &HVPrayerMirror::score_before) ||
        (m_reviews && !take_out(m_byReview, moved, &HVPrayerMirror::review_before)))
        return fail();
    Reading reading;
    const HVDate nowDate = date_at(now);
    // Read as they were decided, the outcomes stay as they are: a changed
    // type has the whole procedure select it, never a follow.
    bool asDecided = m_dirtyCount == 0;
    for (int position : moved) {
        if (!read(type, seen_in(*m_prayers[static_cast<size_t>(position)], &type), nowDate, reading)) return fail();
        asDecided = asDecided && reads_as_kept(position, reading);
        store(position, reading);
        m_stableUntil = std::min(m_stableUntil, reading.until);
    }
    for (int position : moved) {
        put_in(m_byScore, position, &HVPrayerMirror::score_before);
        if (m_reviews) put_in(m_byReview, position, &HVPrayerMirror::review_before);
    }
    for (int position : moved)
        if (m_reviews && !review_neighbours_apart(index_in(m_byReview, position, &HVPrayerMirror::review_before)))
            return fail();
    if (asDecided) {
        // The moved prayers were reset: each gets its outcome again.
        std::sort(moved.begin(), moved.end());
        for (int position : moved) {
            const size_t at = static_cast<size_t>(position);
            changes.push_back({m_prayers[at], m_outcome[at]});
        }
        return true;
    }
    const std::vector<unsigned char> outcomes = decide(type);
    for (int position : moved) m_dirty[static_cast<size_t>(position)] = true;
    for (size_t i = 0; i < m_prayers.size(); ++i) {
        if (!m_dirty[i] && m_outcome[i] == outcomes[i]) continue;
        m_outcome[i] = outcomes[i];
        m_dirty[i] = false;
        changes.push_back({m_prayers[i], outcomes[i]});
    }
    m_dirtyCount = 0;
    return true;
}

long long HVPrayerMirror::stable_until() const { return m_stableUntil; }

// The score order: highest first, equal scores in the reverse of container order.
bool HVPrayerMirror::score_before(int a, int b) const {
    const double sa = m_score[static_cast<size_t>(a)];
    const double sb = m_score[static_cast<size_t>(b)];
    return sa != sb ? sa > sb : a > b;
}

// The review order: those at or above the threshold first; the others by
// review score, highest first, equal ones in the reverse of the score order.
bool HVPrayerMirror::review_before(int a, int b) const {
    const bool highA = has(a, kReviewHigh);
    if (highA != has(b, kReviewHigh)) return highA;
    if (highA) return a < b;
    const double ka = m_reviewKey[static_cast<size_t>(a)];
    const double kb = m_reviewKey[static_cast<size_t>(b)];
    if (ka != kb) return ka > kb;
    return score_before(b, a);
}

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

// Two reviewed prayers below the threshold with review keys this close keep
// their order only when their review scores are computed alike.
bool HVPrayerMirror::review_neighbours_apart(int index) const {
    const int position = m_byReview[static_cast<size_t>(index)];
    if (has(position, kReviewHigh)) return true;
    const size_t at = static_cast<size_t>(position);
    for (int side : {index - 1, index + 1}) {
        if (side < 0 || side >= static_cast<int>(m_byReview.size())) continue;
        const int other = m_byReview[static_cast<size_t>(side)];
        if (has(other, kReviewHigh) ||
            std::fabs(m_reviewKey[static_cast<size_t>(other)] - m_reviewKey[static_cast<size_t>(position)]) > kKeyTie)
            continue;
        const size_t near = static_cast<size_t>(other);
        if (m_lastReview[near] != m_lastReview[at] || m_urgency[near] != m_urgency[at]) return false;
    }
    return true;
}

// The whole procedure's steps over what is kept: urgency, forced prayers,
// those already covered, the walk in score order and the review walk.
std::vector<unsigned char> HVPrayerMirror::decide(const HVDPrayerType& type) const {
    const size_t count = m_prayers.size();
    std::vector<unsigned char> outcomes(count, 0);
    double sum = 0.0;
    for (double share : m_share) sum += share;
    const int reviews = std::max(0, HVPrayerMgr::quota_for(type.review_count(), sum));
    const int quota = HVPrayerMgr::quota_for(type.prayer_count(), sum);
    const double ceiling = type.max_score();
    int forced = 0;
    int done = 0;
    // Reviewed today, or to be reviewed: an automatic review is only asked
    // for a prayer not reviewed today.
    int reviewed = 0;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char flags = m_flags[i];
        unsigned char& outcome = outcomes[i];
        if (m_score[i] >= ceiling && (flags & kInFocus) != 0) outcome |= kUrgent;
        const bool reviewedToday = (flags & kReviewedToday) != 0;
        if (reviewedToday) ++reviewed;
        if ((flags & kDue) != 0) {
            ++forced;
            if (type.review_count() != 0 && !reviewedToday) outcome |= kAutoReview;
            if (type.prayer_count() != 0 && (flags & (kPrayedToday | kManualAny)) == 0) outcome |= kSelected;
        }
        // Already covered: prayed today or chosen by hand for today.
        if (quota > 0 && (flags & (kPrayedToday | kManualOne)) != 0) {
            ++done;
            if (reviews > 0 && !reviewedToday) outcome |= kAutoReview;
        }
        if ((outcome & kAutoReview) != 0) ++reviewed;
    }
    if (quota > 0) {
        int wanted = (quota - forced > 0 ? quota - forced : (quota + 10) / 10) - done;
        for (int position : m_byScore) {
            const size_t at = static_cast<size_t>(position);
            if (wanted <= 0 && m_score[at] < ceiling) break;
            const unsigned char flags = m_flags[at];
            if ((flags & (kRepeats | kPrayedToday | kManualAny)) != 0) continue;
            outcomes[at] |= kSelected;
            --wanted;
            if (reviews > 0 && (flags & kReviewedToday) == 0 && (outcomes[at] & kAutoReview) == 0) {
                outcomes[at] |= kAutoReview;
                ++reviewed;
            }
        }
    }
    if (reviews > 0) decide_reviews(type, reviews - reviewed, outcomes);
    return outcomes;
}

// reviews: those still wanted after the ones reviewed today or to be reviewed.
void HVPrayerMirror::decide_reviews(const HVDPrayerType& type, int reviews,
                                    std::vector<unsigned char>& outcomes) const {
    for (int position : m_byReview) {
        const size_t at = static_cast<size_t>(position);
        const unsigned char flags = m_flags[at];
        if (reviews <= 0 && (flags & kReviewHigh) == 0 && m_score[at] < type.max_score()) return;
        if ((flags & (kReviewedToday | kRepeats)) != 0 || (outcomes[at] & kAutoReview) != 0) continue;
        outcomes[at] |= kAutoReview;
        --reviews;
    }
}

std::ostream& HVPrayerMirror::dump(std::ostream& out, int indent) const {
    HVDump d("HVPrayerMirror", &out, indent);
    for (size_t i = 0; i < m_prayers.size(); ++i) {
        std::ostringstream line;
        line.precision(17);
        line << "id " << m_prayers[i]->id() << " score " << m_score[i] << " share " << m_share[i] << " reviewKey "
             << m_reviewKey[i] << " lastReview " << seconds_of(m_lastReview[i]) << " urgency " << m_urgency[i]
             << " flags " << static_cast<int>(m_flags[i]) << " until " << m_until[i] << " outcome " << static_cast<int>(m_outcome[i]) << " dirty " << m_dirty[i];
        d.add("m_prayers", line.str(), static_cast<int>(i));
    }
    d.add("m_dirtyCount", dump_text(m_dirtyCount));
    d.add("m_byScore", positions_text(m_byScore));
    d.add("m_byReview", positions_text(m_byReview));
    d.add("m_reviews", dump_text(m_reviews));
    d.add("m_keyDate", dump_text(seconds_of(m_keyDate)));
    d.add("m_stableUntil", dump_text(m_stableUntil));
    return d.flush();
}
