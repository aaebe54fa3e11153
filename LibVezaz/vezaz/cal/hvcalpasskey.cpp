// What the calorie update pass read, and whether a later pass would read the same.
#include "LibVezaz/vezaz/cal/hvcalpasskey.h"

#include "LibDatabase/db/hvdbobject.h"

#include <algorithm>
#include <tuple>
#include <utility>

// Takes a snapshot of what a pass read and decides whether a later snapshot makes a new pass
// needless. start() empties the lists before add_object() and add_turn() fill them, so it must
// come first; holds_for() then compares two filled keys. Settings are compared by value, and a
// field left out of the ties would let its change pass unnoticed.
bool HVCalPassKey::Settings::operator==(const Settings& other) const {
    return std::tie(metric, male, birth, pregnantDue, activity, bmrMethod, meals, dayPeriod, values, trackerMode,
                    goalOn, goalDates, goalFigures, fastDays, fastEnergy, locale) ==
           std::tie(other.metric, other.male, other.birth, other.pregnantDue, other.activity, other.bmrMethod,
                    other.meals, other.dayPeriod, other.values, other.trackerMode, other.goalOn, other.goalDates,
                    other.goalFigures, other.fastDays, other.fastEnergy, other.locale);
}

void HVCalPassKey::start(const HVDate& now, const HVDate& day, bool toTheInstant, Settings settings) {
    m_valid = true;
    m_now = now;
    m_day = day;
    m_toTheInstant = toTheInstant;
    m_settings = std::move(settings);
    m_objects.clear();
    m_turns.clear();
}

void HVCalPassKey::add_object(const HVDBObject* object) {
    // Stamp and state are copied now, so a later change of the object shows as a difference; null
    // adds nothing.
    if (object != nullptr) m_objects.push_back({object, object->last_update(), object->state()});
}

void HVCalPassKey::add_turn(const HVDate& turn) { m_turns.push_back(turn); }

bool HVCalPassKey::holds_for(const HVCalPassKey& later) const {
    if (!m_valid || !later.m_valid || !(m_day == later.m_day) || !(m_settings == later.m_settings) ||
        m_objects != later.m_objects)
        return false;
    if (later.m_now == m_now) return true;
    if (m_toTheInstant || later.m_toTheInstant || later.m_now.zone() != m_now.zone()) return false;
    // The clock may also have moved back, so the instants are ordered first. Both ends count: a
    // turn at 12:00 parts keys of 11:50 and 12:00.
    const HVDate& first = std::min(m_now, later.m_now);
    const HVDate& last = std::max(m_now, later.m_now);
    return std::none_of(m_turns.begin(), m_turns.end(),
                        [&](const HVDate& turn) { return first <= turn && turn <= last; });
}
