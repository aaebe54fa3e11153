#ifndef HVCALDAYFLAGS_H
#define HVCALDAYFLAGS_H

#include "LibDate/date/hvdate.h"

#include <vector>

// One flag per wall-clock day from a first day up to (not including) an end
// day, set for the days on which something of a meal happened: a bit list, so
// a meal recorded for centuries stays small.
class HVCalDayFlags {
public:
    // Both days are wall-clock midnights held as UTC; no days unless both are valid.
    HVCalDayFlags(const HVDate& firstWall, const HVDate& endWall);
    // Flags the wall-clock day of the time; days outside the list are ignored.
    void mark(const HVDate& time);
    // The same for a wall-clock time given as whole seconds since 1970.
    void mark_wall_seconds(long long wallSeconds);
    // The first unflagged day after a flagged one, as the start of that day in
    // the system's zone; end of time when there is none.
    HVDate first_gap() const;

private:
    HVDate m_first;
    long long m_firstSeconds = 0;
    std::vector<bool> m_flags;
};

#endif
