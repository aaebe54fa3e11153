#ifndef HVCALPASSKEY_H
#define HVCALPASSKEY_H

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"

#include <string>
#include <vector>

class HVDBObject;

// What the calorie update pass reads, taken right after a whole pass: every
// calorie object with its change stamp, the profile and settings, the day the
// page shows, the regional settings its texts and weeks follow, and the clock
// as far as the pass reads it. A pass that finds the same key again would leave
// every figure, rating and page text as they are.
class HVCalPassKey {
public:
    // The profile and settings the pass reads, by value: some are set without
    // a change stamp.
    struct Settings {
        bool metric = false;
        bool male = false;
        HVDate birth;
        HVDate pregnantDue;
        int activity = 0;
        int bmrMethod = 0;
        std::vector<int> meals;  // daily, day, daily input, day input, zero food
        HVDuration dayPeriod;
        int values = 0;
        int trackerMode = 0;
        bool goalOn = false;
        std::vector<HVDate> goalDates;
        std::vector<double> goalFigures;
        std::vector<int> fastDays;
        double fastEnergy = 0;
        std::string locale;
        bool operator==(const Settings& other) const;
    };

    // No key: the next pass runs whole.
    void clear() { m_valid = false; }
    bool is_valid() const { return m_valid; }

    // Starts a key of the pass at now; a figure that follows the clock to the
    // instant (recency, a measurement "at now") holds only at that instant.
    void start(const HVDate& now, const HVDate& day, bool toTheInstant, Settings settings);
    void add_object(const HVDBObject* object);
    // An instant at which a comparison of the pass with the clock may turn.
    void add_turn(const HVDate& turn);

    // Whether a pass with the later key gives what the pass of this key gave:
    // the same objects, stamps, settings and day, and a clock that stayed at
    // the same instant or, where only comparisons read it, moved past none of
    // this key's turns (the later key's own are not read).
    bool holds_for(const HVCalPassKey& later) const;
    // Whether a key taken at now could hold at all: one that follows the clock
    // to the instant holds only at its own, and then no later key need be made.
    bool may_hold_at(const HVDate& now) const { return m_valid && (!m_toTheInstant || now == m_now); }

private:
    struct Stamp {
        const HVDBObject* object;
        int stamp;
        char state;
        bool operator==(const Stamp& other) const {
            return object == other.object && stamp == other.stamp && state == other.state;
        }
    };

    bool m_valid = false;
    HVDate m_now;
    HVDate m_day;
    bool m_toTheInstant = true;
    Settings m_settings;
    std::vector<Stamp> m_objects;
    std::vector<HVDate> m_turns;
};

#endif
