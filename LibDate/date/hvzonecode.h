#ifndef HVZONECODE_H
#define HVZONECODE_H

#include <string>

class HVDate;

// Zone codes: twice the standard offset east of UTC in seconds, made odd (one
// further from zero) while daylight-saving time is in force. Real codes lie in
// -86400 .. 86400; the special codes below are resolved whenever a date is set.
const int HVZoneSystemLocal = 90000;  // the system's zone, DST by its rules for each instant
const int HVZoneKeep = 90001;         // the zone the date already has
const int HVZoneDefault = 90002;      // the locale's default zone
const int HVZoneCodeLimit = 86400;

bool is_real_zone_code(int code);
// Odd codes (either sign) are in daylight-saving time.
bool zone_code_has_dst(int code);
// Whether a code has the standard offset of the system's zone, whose DST rules it then follows.
bool has_system_standard_offset(int code);

// The zone a code stands for, given the zone a date already has (ownCode): a real code, or
// HVZoneSystemLocal when it stands for the system's local time, whose DST depends on the instant.
int settle_zone_code(int code, int ownCode);
// The real code of a zone code for a date; system local time by the system's DST at the date's
// instant. A real code (also the default zone's) is its own offset (fixed_code_at); kept, the
// date's own code stays as it is.
int resolve_zone_code(int code, const HVDate& date);
// Code / 2 (truncated), plus 3600 when withDst and the code is odd.
int zone_offset_seconds(int code, bool withDst);
int make_zone_code(int offset, bool dst, bool offsetIncludesDst);
int set_zone_dst(int code, bool dst);
bool same_standard_offset(int a, int b);
// "GMT+10 DST", "Local Time", "Keep (GMT NODST)", ...
std::string zone_code_name(int code, int keepCode);

// Whether the system's zone is in DST on a day (day of the month and month from 0), asked at noon.
bool system_dst_on(int day, int month, int year);
// Whether the system's zone is in DST at an instant (seconds since 1970-01-01 00:00:00 UTC).
bool system_dst_at(long long unixSeconds);
// The system's zone code at an instant: its standard offset with the DST bit of that instant.
int system_local_code_at(long long unixSeconds);
// The offset east of UTC in which a date of a code is shown at an instant. A code of the
// system's zone with the system's DST bit of that instant is the system's clock, whatever
// offset that had then (daylight time below the standard offset, a half-hour shift, a
// standard offset since changed); any other code is its own offset.
int zone_offset_at(int code, long long unixSeconds);
// A real code that shows its own offset at the instant: the code, or another code of the
// same offset where the system's clock would claim the code and show another offset.
int fixed_code_at(int code, long long unixSeconds);
// The instant (Unix seconds) of a wall-clock time of the system's zone, given as Unix seconds as
// if the wall clock were UTC. A time that exists twice (autumn) is the first; one that the spring
// change skips is read with the offset before the change, so it moves forward by the shift.
long long system_local_instant_of_wall(long long wallSeconds);
// The same with a DST label: of two showings of a wall time the one with that label; a
// skipped time with the offset of the side of the change that has it. False when the system
// does not show the time with that label there.
bool system_instant_of_labelled_wall(long long wallSeconds, bool dst, long long* instant);
// Whether the system's clock shows a wall time with a DST label.
bool system_shows_wall_with_dst(long long wallSeconds, bool dst);
// Whether the wall time that the system's clock shows at an instant, with its DST label,
// is read back as that instant.
bool system_reads_back(long long unixSeconds);
// Whether the system's clock shows a wall time exactly once (neither skipped nor shown
// twice), and then at which instant.
bool system_shows_wall_once(long long wallSeconds, long long* instant);
// The DST label of the reading that system_local_instant_of_wall takes (for a skipped time,
// that of the side before the change).
bool system_dst_of_wall(long long wallSeconds);
// Whether the system's zone was in DST when first asked in this process.
bool system_dst_now();
// The system's clock readings are remembered (per thread) until the zone rules are read
// again, which calls this.
void forget_system_clock_readings();
// Tests compare what is found with and without remembered readings.
void set_remember_system_clock_readings(bool remember);
// What is worked out from the readings may be remembered while this stays the same;
// -1 while readings are not remembered.
int system_clock_readings_generation();

#endif
