// Zone codes: offsets, daylight saving, names, and the system clock's offset at
// an instant or a wall time.
#include "LibDate/date/hvzonecode.h"

#include "LibCore/textstr/formattext.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateclock.h"
#include "LibDate/date/hvlocale.h"

#include <atomic>
#include <cstdlib>
#include <ctime>

namespace {
// The locale's default zone as a code that resolution can finish with: a stored
// default that is neither system local time nor a real code means local time.
int usable_default_zone() {
    int code = HVLocale::instance()->default_zone();
    return is_real_zone_code(code) ? code : HVZoneSystemLocal;
}

std::string offset_name(int offset) {
    if (offset == 0) return "GMT";
    int magnitude = std::abs(offset);
    int hours = magnitude / 3600;
    int minutes = (magnitude % 3600) / 60;
    int seconds = magnitude % 60;
    const char* sign = offset > 0 ? "+" : "-";
    std::string text;
    // Whole hours show the hour alone, even when seconds are left over.
    if (minutes == 0) return format_text(text, "GMT%s%02d", sign, hours);
    if (seconds != 0) return format_text(text, "GMT%s%02d:%02d:%02d", sign, hours, minutes, seconds);
    return format_text(text, "GMT%s%02d:%02d", sign, hours, minutes);
}
}  // namespace

bool is_real_zone_code(int code) {
    return code >= -HVZoneCodeLimit && code <= HVZoneCodeLimit;
}

bool zone_code_has_dst(int code) {
    return code % 2 != 0;
}

// The system's own code may lie beyond the real range (twelve hours east with daylight
// time, or more than twelve hours east): dates in its local time carry it all the same,
// and take their offsets from the system at each instant.
bool has_system_standard_offset(int code) {
    if (code == HVZoneSystemLocal || code == HVZoneKeep || code == HVZoneDefault) return false;
    return same_standard_offset(HVLocale::instance()->local_zone(), code);
}

int settle_zone_code(int code, int ownCode) {
    if (is_real_zone_code(code) || code == HVZoneSystemLocal) return code;
    if (code == HVZoneKeep && (is_real_zone_code(ownCode) || ownCode == HVZoneSystemLocal)) return ownCode;
    return usable_default_zone();
}

// The date's own code is kept as it is: one of the system's zone there is its local time.
// Any other real code is a fixed offset, which the system's clock must not claim.
int resolve_zone_code(int code, const HVDate& date) {
    const int settled = settle_zone_code(code, date.zone());
    const long long instant = date.to_unix_seconds();
    if (!is_real_zone_code(settled)) return system_local_code_at(instant);
    if (code == HVZoneKeep && settled == date.zone()) return settled;
    return fixed_code_at(settled, instant);
}

int zone_offset_seconds(int code, bool withDst) {
    return code / 2 + (withDst && zone_code_has_dst(code) ? 3600 : 0);
}

int make_zone_code(int offset, bool dst, bool offsetIncludesDst) {
    if (dst && offsetIncludesDst) offset -= 3600;
    if (offset < -HVZoneCodeLimit || offset > HVZoneCodeLimit) return 0;
    int code = 2 * offset;
    if (dst) code += offset >= 0 ? 1 : -1;
    return code;
}

int set_zone_dst(int code, bool dst) {
    if (dst == zone_code_has_dst(code)) return code;
    if (dst) return code >= 0 ? code + 1 : code - 1;
    return code > 0 ? code - 1 : code + 1;
}

bool same_standard_offset(int a, int b) {
    return a / 2 == b / 2;
}

std::string zone_code_name(int code, int keepCode) {
    if (code == HVZoneSystemLocal) return "Local Time";
    if (code == HVZoneKeep) {
        std::string name = "Keep";
        if (is_real_zone_code(keepCode) || keepCode == HVZoneSystemLocal)
            name += " (" + zone_code_name(keepCode, HVZoneKeep) + ")";
        return name;
    }
    if (!is_real_zone_code(code)) return zone_code_name(usable_default_zone(), HVZoneKeep);
    return offset_name(code / 2) + (zone_code_has_dst(code) ? " DST" : " NODST");
}

bool system_dst_on(int day, int month, int year) {
    std::tm fields{};
    fields.tm_hour = 12;
    fields.tm_mday = day + 1;
    fields.tm_mon = month;
    fields.tm_year = year <= 1900 ? 70 : year - 1900;
    fields.tm_isdst = -1;
    std::mktime(&fields);
    return fields.tm_isdst > 0;
}

namespace {
// The system's clock at an instant: its offset east of UTC and whether it is daylight time.
struct SystemClock {
    long long offset;
    bool dst;
};

SystemClock read_system_clock(long long unixSeconds) {
    const std::time_t seconds = static_cast<std::time_t>(unixSeconds);
    std::tm fields{};
    if (localtime_r(&seconds, &fields) == nullptr)
        return {zone_offset_seconds(HVLocale::instance()->local_zone(), false), false};
    return {fields.tm_gmtoff, fields.tm_isdst > 0};
}

// Listing a rule converts the same instants and wall times many times over (each step of
// an expression converts its date, each conversion reads the clock a day either side), and
// the system's conversion costs far more than the arithmetic around it. Readings are
// remembered exactly, per thread, until the zone rules are read again.
std::atomic<int> s_zoneRulesGeneration{0};
std::atomic<bool> s_rememberReadings{true};

template <typename Value, int Size>
class RecentReadings {
public:
    template <typename Read>
    Value get(long long key, Read read) {
        if (!s_rememberReadings.load(std::memory_order_relaxed)) return read(key);
        const int generation = s_zoneRulesGeneration.load(std::memory_order_relaxed);
        Slot& slot = m_slots[((static_cast<unsigned long long>(key) * 0x9E3779B97F4A7C15ULL) >> 40) % Size];
        if (slot.generation != generation || slot.key != key) {
            slot.value = read(key);
            slot.key = key;
            slot.generation = generation;
        }
        return slot.value;
    }

private:
    struct Slot {
        long long key = 0;
        int generation = -1;
        Value value{};
    };
    Slot m_slots[Size];
};

SystemClock system_clock_at(long long unixSeconds) {
    thread_local RecentReadings<SystemClock, 1024> readings;
    return readings.get(unixSeconds, read_system_clock);
}

// The instants at which the system's clock shows a wall time, in time order: none for a
// time that a change skips, two for one shown twice. A wall time lies within a day of its
// instant, and changes are further apart than that, so the clocks a day either side hold
// every offset that can show it.
struct WallShowings {
    SystemClock before;
    SystemClock after;
    long long at[2];
    bool dst[2];
    int count;
};

WallShowings read_showings(long long wallSeconds) {
    const long long day = 86400;
    WallShowings showings{system_clock_at(wallSeconds - day), system_clock_at(wallSeconds + day), {0, 0},
                          {false, false}, 0};
    for (const SystemClock& side : {showings.before, showings.after}) {
        const long long instant = wallSeconds - side.offset;
        const SystemClock there = system_clock_at(instant);
        if (there.offset != side.offset || (showings.count == 1 && showings.at[0] == instant)) continue;
        showings.at[showings.count] = instant;
        showings.dst[showings.count] = there.dst;
        ++showings.count;
    }
    return showings;
}

WallShowings showings_of(long long wallSeconds) {
    thread_local RecentReadings<WallShowings, 256> readings;
    return readings.get(wallSeconds, read_showings);
}
}  // namespace

void forget_system_clock_readings() {
    ++s_zoneRulesGeneration;
}

void set_remember_system_clock_readings(bool remember) {
    s_rememberReadings = remember;
}

int system_clock_readings_generation() {
    return s_rememberReadings.load(std::memory_order_relaxed) ? s_zoneRulesGeneration.load(std::memory_order_relaxed)
                                                              : -1;
}

bool system_dst_at(long long unixSeconds) {
    return system_clock_at(unixSeconds).dst;
}

int system_local_code_at(long long unixSeconds) {
    return set_zone_dst(HVLocale::instance()->local_zone(), system_dst_at(unixSeconds));
}

int zone_offset_at(int code, long long unixSeconds) {
    if (has_system_standard_offset(code)) {
        const SystemClock clock = system_clock_at(unixSeconds);
        if (clock.dst == zone_code_has_dst(code)) return static_cast<int>(clock.offset);
    }
    return zone_offset_seconds(code, true);
}

// A code with the system's standard offset and the system's daylight flag at the instant
// is shown through the system's clock; where that clock shows another offset, the same
// offset under the code that no clock claims: with daylight time folded into the standard
// offset, or taken out of it.
int fixed_code_at(int code, long long unixSeconds) {
    const int offset = zone_offset_seconds(code, true);
    if (zone_offset_at(code, unixSeconds) == offset) return code;
    const int unclaimed =
        zone_code_has_dst(code) ? make_zone_code(offset, false, false) : make_zone_code(offset, true, true);
    return is_real_zone_code(unclaimed) ? unclaimed : code;
}

long long system_local_instant_of_wall(long long wallSeconds) {
    const WallShowings showings = showings_of(wallSeconds);
    return showings.count > 0 ? showings.at[0] : wallSeconds - showings.before.offset;
}

bool system_dst_of_wall(long long wallSeconds) {
    const WallShowings showings = showings_of(wallSeconds);
    return showings.count > 0 ? showings.dst[0] : showings.before.dst;
}

bool system_shows_wall_with_dst(long long wallSeconds, bool dst) {
    const WallShowings showings = showings_of(wallSeconds);
    for (int i = 0; i < showings.count; ++i)
        if (showings.dst[i] == dst) return true;
    return false;
}

bool system_reads_back(long long unixSeconds) {
    const SystemClock clock = system_clock_at(unixSeconds);
    const long long wall = unixSeconds + clock.offset;
    long long instant = 0;
    return system_shows_wall_with_dst(wall, clock.dst) && system_instant_of_labelled_wall(wall, clock.dst, &instant) &&
           instant == unixSeconds;
}

bool system_shows_wall_once(long long wallSeconds, long long* instant) {
    const WallShowings showings = showings_of(wallSeconds);
    if (showings.count != 1) return false;
    *instant = showings.at[0];
    return true;
}

bool system_instant_of_labelled_wall(long long wallSeconds, bool dst, long long* instant) {
    const WallShowings showings = showings_of(wallSeconds);
    for (int i = 0; i < showings.count; ++i) {
        if (showings.dst[i] != dst) continue;
        *instant = showings.at[i];
        return true;
    }
    if (showings.count > 0) return false;
    for (const SystemClock& side : {showings.before, showings.after}) {
        if (side.dst != dst) continue;
        *instant = wallSeconds - side.offset;
        return true;
    }
    return false;
}

bool system_dst_now() {
    static const bool inDst = [] {
        std::time_t seconds = static_cast<std::time_t>(HVDateClock::current().ticks() / HVDateClock::kTicksPerSecond);
        std::tm fields{};
        localtime_r(&seconds, &fields);
        return fields.tm_isdst > 0;
    }();
    return inDst;
}
