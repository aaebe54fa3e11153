#ifndef HVZONECODE_H
#define HVZONECODE_H

#include <string>

class HVDate;

// Zone codes: twice the standard offset east of UTC in seconds, made odd (one
// further from zero) while daylight-saving time is in force. Real codes lie in
// -86400 .. 86400; the special codes below are resolved whenever a date is set.
const int HVZoneSystemLocal = 90000;  // the system's zone, DST by its rules for the day
const int HVZoneKeep = 90001;         // the zone the date already has
const int HVZoneDefault = 90002;      // the locale's default zone
const int HVZoneCodeLimit = 86400;

bool is_real_zone_code(int code);

// The real code of a zone code for a date.
int resolve_zone_code(int code, const HVDate& date);
// Code / 2 (truncated), plus 3600 when withDst and the code is odd.
int zone_offset_seconds(int code, bool withDst);
int make_zone_code(int offset, bool dst, bool offsetIncludesDst);
int set_zone_dst(int code, bool dst);
bool same_standard_offset(int a, int b);
// "GMT+10 DST", "Local Time", "Keep (GMT NODST)", ...
std::string zone_code_name(int code, int keepCode);

// Whether the system's zone is in DST on a day (day of the month and month from 0).
bool system_dst_on(int day, int month, int year);
// Whether the system's zone was in DST when first asked in this process.
bool system_dst_now();

#endif
