#ifndef HVPRAYERMIRROR_H
#define HVPRAYERMIRROR_H

#include "LibDate/date/hvdate.h"

#include <ostream>
#include <utility>
#include <vector>

class HVDPrayer;
class HVDPrayerType;

// What one prayer type's daily selection reads of each of its prayers, side
// by side in container order, kept from one pass to the next with what the
// selection decided for each. After a few prayers changed, the selection of
// the whole type is worked out again here, from what is kept: the counts its
// first steps take are kept as prayers change, and where its walks over the
// orders the whole procedure sorts into stop follows from them, walking only
// what they do not tell. Only the prayers that changed, and those between
// where a walk stopped and where it stops now, are looked at again; those
// whose outcome moved are reset and selected again on their records. The
// others hold what the whole procedure would leave on them, as a pass over
// an unchanged prayer with an unchanged outcome changes nothing.
//
// What is kept of a prayer holds while its record is unchanged, the day is
// the same and the clock is before the type's stable instant (the pass's
// time tests have not turned). The review order is kept by a key that does
// not move with the clock: review scores below the type's threshold keep
// their order as the clock moves on, while those at or above it are all
// taken whatever their order, which is why a type whose threshold lies above
// a never-reviewed prayer's fixed score is not kept. Keys within rounding of
// each other stand for review scores whose order the clock may change: where
// a walk meets them it orders them by their review scores at its instant, as
// the whole procedure does, and where it stops among them the type is
// followed again at the next pass.
class HVPrayerMirror {
public:
    // What the selection does to one prayer, as bits.
    enum Outcome : unsigned char {
        kUrgent = 1,
        kAutoReview = 2,
        // select_prayer is called for it (forced or by score).
        kSelected = 4,
    };
    // A prayer whose outcome is to be put on its record again.
    struct Change {
        HVDPrayer* prayer;
        unsigned char outcome;
    };

    // What the selection read of a prayer (its scores and day states, none of
    // which selecting changes), handed on while the clock stays pinned so that
    // it is not read again; the review score only where the selection took it.
    // Then what the settling reads of it besides, as the selection leaves it.
    struct Seen {
        double score = 0.0;
        double reviewScore = 0.0;
        bool hasReview = false;
        bool prayedToday = false;
        bool reviewedToday = false;
        bool repeats = false;
        bool dueOrEventSoon = false;
        // Its places in the selection's score order and review order; -1:
        // none taken.
        int scoreRank = -1;
        int reviewRank = -1;
        // Its next repeat is found from the clock; it plans for events.
        bool fromClock = false;
        bool plansForEvents = false;
        // Its focus and automatic flags once the selection is done with it.
        bool inFocus = false;
        bool urgent = false;
        bool autoReview = false;
        bool autoSelected = false;
        // Its choice by hand after the day's reset.
        int manual = 0;
        // Its share of the type's quota sum, and its schedule's urgency.
        double share = 0.0;
        double urgency = 0.0;
        HVDate lastReview;
        HVDate nextRepeat;
        HVDate focusEnd;
    };

    // Kept from the type's prayers right after the whole procedure selected
    // them (group: in container order; seen: what was read of each, by the
    // selection or from the record); now: the pass's instant. False when the
    // type's selection cannot be followed here.
    bool build(const HVDPrayerType& type, const std::vector<HVDPrayer*>& group, long long now,
               const std::vector<Seen>& seen);
    // The changed prayers (of group, the one kept from, day-checked and
    // reset) and those whose time tests may have turned by now read again,
    // and the prayers whose outcome is to be put on their records; false,
    // with nothing kept, when the change cannot be followed here.
    bool follow(const HVDPrayerType& type, const std::vector<HVDPrayer*>& group,
                const std::vector<HVDPrayer*>& changed, long long now, std::vector<Change>& changes);
    // The first instant (Unix seconds) at which a time test of a kept prayer may turn.
    long long stable_until() const;
    // Everything kept, the readings to the last bit.
    std::ostream& dump(std::ostream& out, int indent) const;
    // The first instant (Unix seconds) at which one of the prayer's time tests
    // may turn: its focus end, its next repeat (withRepeat), its review score
    // (reviewScore: the prayer's now, read only where the type reviews)
    // reaching the threshold of the type (none: no review test).
    // Without a base the day check finds the prayer's next repeat from the clock.
    static bool repeats_from_clock(const HVDPrayer& prayer, const HVDPrayerType* type);
    static long long prayer_until(const HVDPrayerType* type, const Seen& prayer, const HVDate& now, bool withRepeat,
                                  double reviewScore);
    // What the selection and the settling read of the prayer of the type
    // (may be null), read from the record.
    static Seen seen_in(const HVDPrayer& prayer, const HVDPrayerType* type);
    // The settling's part of seen, read from the record.
    static void read_record(const HVDPrayer& prayer, const HVDPrayerType* type, Seen& seen);

private:
    // What the selection asks of a prayer, as bits.
    enum Flag : unsigned char {
        kPrayedToday = 1,
        kReviewedToday = 2,
        kRepeats = 4,
        kDue = 8,
        kInFocus = 16,
        // The review score is at or above the type's threshold.
        kReviewHigh = 32,
        kManualOne = 64,
        kManualAny = 128,
    };
    // A sum of shares kept as prayers change, to twice a double's precision.
    struct ShareSum {
        double high = 0.0;
        double low = 0.0;
        void add(double share);
        double value() const { return high + low; }
    };
    // Where a prayer stands in the score order, and in the review order. A
    // walk's result is a cut in its order: the prayers before it are those
    // the walk reached.
    struct ScoreKey {
        double score;
        int position;
    };
    struct ReviewKey {
        bool high;
        double key;
        ScoreKey score;
    };
    // Cuts before every prayer of an order, and after every one.
    static const ScoreKey kBeforeAllScores;
    static const ScoreKey kAfterAllScores;
    static const ReviewKey kBeforeAllReviews;
    static const ReviewKey kAfterAllReviews;
    static bool key_before(const ScoreKey& a, const ScoreKey& b);
    static bool key_before(const ReviewKey& a, const ReviewKey& b);
    ScoreKey score_key(int position) const;
    ReviewKey review_key(int position) const;
    // The position's review key; none (0) where the type chooses no reviews.
    double review_key_at(size_t at) const;
    // A prayer as read, before it is put in the arrays.
    struct Reading {
        double score = 0.0;
        // 1 / the interval in days: its share of the quota sum.
        double share = 0.0;
        // The review score at the key instant: orders the reviewed prayers
        // below the threshold as their review scores order them at any time.
        double reviewKey = 0.0;
        unsigned char flags = 0;
        long long until = 0;
    };

    // Reads what the selection reads of the prayer at now (the pass's instant,
    // made a date once for all prayers) from what was seen of it; false when
    // it cannot be followed.
    bool read(const HVDPrayerType& type, const Seen& taken, const HVDate& now, Reading& reading) const;
    // Puts the reading in the arrays, and its part in the counts.
    void store(int position, const Reading& reading);
    void put(size_t at, const Reading& reading);
    void add_to_counts(size_t at, int sign);
    // Whether the reading holds what the selection read of the position.
    bool reads_as_kept(int position, const Reading& reading) const;
    bool has(int position, unsigned char flag) const { return (m_flags[static_cast<size_t>(position)] & flag) != 0; }
    // What the selection gives the prayer before its walks, from its own readings.
    unsigned char own_outcome(size_t at) const;
    // Whether the walk in score order takes the prayer if it reaches it; and
    // whether taking it asks for its review.
    bool selectable(size_t at) const;
    bool reviewed_when_taken(size_t at) const;
    // What the walks give the prayer, from where they stopped.
    unsigned char score_walk_bits(size_t at) const;
    bool review_walk_takes(size_t at) const;
    unsigned char outcome_at(size_t at) const;
    // The review walk stops at the first of these it meets once no review is wanted.
    bool is_review_stop(size_t at) const;
    // The sum of the shares as the selection adds them up, in container order.
    double quota_sum() const;
    // Where the walks in score order and review order stop, as the whole
    // procedure takes them, from the counts kept; they walk only the part
    // the counts do not tell.
    void walk(const std::vector<HVDPrayer*>& group, long long now);
    // Review neighbours whose keys lie within rounding of each other.
    bool tied(int a, int b) const;
    size_t ties_end(size_t first) const;
    void ordered_ties(const std::vector<HVDPrayer*>& group, size_t first, size_t end,
                      std::vector<int>& members) const;
    void cut_among(const std::vector<HVDPrayer*>& group, size_t first, const std::vector<int>& members, size_t k);
    void walk_below_ceiling(int wanted, int& reviewed, int& highUnreviewed);
    void walk_reviews(const std::vector<HVDPrayer*>& group, int reviews);
    // Takes the positions' outcomes, noting those that moved or that the record may not hold.
    typedef std::vector<int>::const_iterator Positions;
    void note_outcomes(Positions first, Positions last, std::vector<int>& outcomeMoved);
    // The same for the prayers of an order between where a walk stopped before and now.
    template <class Key, class KeyOf>
    void note_between(const std::vector<int>& order, const Key& before, const Key& now, KeyOf keyOf,
                      std::vector<int>& outcomeMoved);
    // The type's rules that the outcomes read, as they were at the build.
    bool same_rules(const HVDPrayerType& type) const;
    bool score_before(int a, int b) const;
    bool review_before(int a, int b) const;
    typedef bool (HVPrayerMirror::*Before)(int, int) const;
    // Where the position stands, or would stand, in the order by its values.
    int index_in(const std::vector<int>& order, int position, Before before) const;
    // Takes the positions out of the order, their values as they were
    // placed by; false when one is not where they place it.
    bool take_out(std::vector<int>& order, const std::vector<int>& moved, Before before) const;
    void put_in(std::vector<int>& order, int position, Before before) const;
    // The score order as the selection placed what it saw (the same order on
    // the same scores); false when not all were placed.
    bool score_order_seen(const std::vector<Seen>& seen);
    // The review order of the kept prayers (seen: what was read of each).
    void order_reviews(const std::vector<Seen>& seen);
    // The review order made from the selection's; false when not all were placed.
    bool review_order_seen(const std::vector<Seen>& seen);
    // Fills m_position from the group kept from.
    void place_prayers(const std::vector<HVDPrayer*>& group);
    // Adds the positions whose time tests turned by now to moved, and those
    // tests of the prayers moved to the instants planned.
    void take_turned(long long now, std::vector<int>& moved);
    void plan_turns(const std::vector<int>& moved);
    void plan_all_turns();
    // The prayer's position; -1 when it is not kept.
    int position_of(const HVDPrayer* prayer) const;
    void forget();
    // Forgets everything; false.
    bool fail();

    // Side by side, in the container order of the group kept from (which
    // its bucket keeps): what the walks read together.
    std::vector<double> m_score;
    std::vector<double> m_share;
    // Only where the type chooses reviews (m_reviews).
    std::vector<double> m_reviewKey;
    std::vector<unsigned char> m_flags;
    std::vector<long long> m_until;
    // What the last selection decided; dirty: the record may not hold it.
    std::vector<unsigned char> m_outcome;
    std::vector<bool> m_dirty;
    std::vector<int> m_dirtyPositions;
    // The instants at which a time test may turn, with their positions, the
    // first on top; an entry whose instant is no longer the position's is left
    // until it comes up.
    typedef std::pair<long long, int> Turn;
    std::vector<Turn> m_turns;
    // The type's rules at the build.
    double m_ceiling = 0.0;
    int m_prayerCount = 0;
    int m_reviewCount = 0;
    // The sum of the shares, and how many prayers are forced, already covered,
    // and reviewed or to be reviewed before the walks.
    ShareSum m_shareSum;
    int m_forced = 0;
    int m_done = 0;
    int m_reviewed = 0;
    // Of the prayers at or above the threshold score, how many the walk in
    // score order takes and how many of those it asks to be reviewed; how
    // many at or above the review threshold the review walk would take, the
    // others' selection left aside.
    int m_ceilingTaken = 0;
    int m_ceilingReviews = 0;
    int m_highUnreviewed = 0;
    // Where the last walks stopped.
    ScoreKey m_scoreCut{0.0, 0};
    ReviewKey m_reviewCut{false, 0.0, {0.0, 0}};
    // The review walk's stops, in the review order.
    std::vector<int> m_reviewStops;
    // Where the review walk stopped among ties: those ties, those of them it
    // reached, whether the clock may reorder them, and the walk's instant.
    std::vector<int> m_tieMembers;
    std::vector<bool> m_tieBefore;
    bool m_tieUnsettled = false;
    long long m_walkedAt = 0;
    // Each prayer with its position, by address: made in one sort, when first
    // looked up.
    typedef std::pair<const HVDPrayer*, int> Placed;
    std::vector<Placed> m_position;
    // Positions in the whole procedure's score order, and in its review order
    // (those at or above the threshold first, in no particular order); the
    // review order only where the type chooses reviews (m_reviews).
    std::vector<int> m_byScore;
    std::vector<int> m_byReview;
    bool m_reviews = false;
    // The instant the review keys are taken at.
    HVDate m_keyDate;
    long long m_stableUntil = 0;
};

#endif
