// The bit list of the days on which something of a meal happened, and the first day without.
#include "LibVezaz/vezaz/cal/hvcaldayflags.h"

#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvzonecode.h"

namespace {

const long long kDaySeconds = 86400;

// A wall-clock midnight (held as UTC) as the start of that day in the system's
// zone: the day the user saw, whatever the zone's offset.
HVDate local_day_start(const HVDate& wallMidnight) {
    const HVDateDetails day = HVDateDetails::from_date(wallMidnight, 0);
    return HVDate::from_fields(day.m_year, day.m_month, day.m_dayMonth, 0, 0, 0, 0, HVZoneSystemLocal);
}

}  // namespace

HVCalDayFlags::HVCalDayFlags(const HVDate& firstWall, const HVDate& endWall) : m_first(firstWall) {
    if (firstWall.is_valid() && endWall.is_valid() && firstWall < endWall) {
        m_flags.assign(static_cast<size_t>(endWall.duration_since(firstWall).days()), false);
        m_firstSeconds = firstWall.to_unix_seconds();
    }
}

// Whole seconds suffice: the first day starts at midnight, so a day index is
// the truncated quotient, and it is worked out for every record of a meal.
void HVCalDayFlags::mark(const HVDate& time) {
    if (m_flags.empty()) return;
    const HVDate wall = time.wall_clock_as_utc();
    if (wall.is_valid()) mark_wall_seconds(wall.to_unix_seconds());
}

// The first day starts at a whole second, so a time before it has fewer seconds.
void HVCalDayFlags::mark_wall_seconds(long long wallSeconds) {
    if (m_flags.empty() || wallSeconds < m_firstSeconds) return;
    const long long day = (wallSeconds - m_firstSeconds) / kDaySeconds;
    if (day < static_cast<long long>(m_flags.size())) m_flags[static_cast<size_t>(day)] = true;
}

HVDate HVCalDayFlags::first_gap() const {
    bool seen = false;
    for (size_t day = 0; day < m_flags.size(); ++day) {
        if (m_flags[day])
            seen = true;
        else if (seen)
            return local_day_start(m_first + HVDuration::from_seconds(static_cast<long long>(day) * kDaySeconds));
    }
    return HVDate::end_of_time();
}
