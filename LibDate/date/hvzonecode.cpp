#include "LibDate/date/hvzonecode.h"

#include "LibCore/textstr/formattext.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdatecalc.h"
#include "LibDate/date/hvdateclock.h"
#include "LibDate/date/hvlocale.h"

#include <cstdlib>
#include <ctime>

namespace {
bool is_odd(int code) {
    return code % 2 != 0;
}

// The locale's default zone as a code that resolution can finish with: a stored
// default that is neither system local time nor a real code means local time.
int usable_default_zone() {
    int code = HVLocale::instance()->default_zone();
    return is_real_zone_code(code) ? code : HVZoneSystemLocal;
}

int system_local_code_for(const HVDate& date) {
    int year = 0;
    int month = 0;
    int day = 0;
    day_of_year_to_month_day(date.day_of_year(), date.year(), &year, &month, &day);
    return set_zone_dst(HVLocale::instance()->local_zone(), system_dst_on(day, month, year));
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

int resolve_zone_code(int code, const HVDate& date) {
    if (is_real_zone_code(code)) return code;
    if (code == HVZoneKeep) {
        int own = date.zone();
        if (is_real_zone_code(own)) return own;
        if (own != HVZoneSystemLocal) own = usable_default_zone();
        code = own;
    } else if (code != HVZoneSystemLocal) {
        code = usable_default_zone();
    }
    return is_real_zone_code(code) ? code : system_local_code_for(date);
}

int zone_offset_seconds(int code, bool withDst) {
    return code / 2 + (withDst && is_odd(code) ? 3600 : 0);
}

int make_zone_code(int offset, bool dst, bool offsetIncludesDst) {
    if (dst && offsetIncludesDst) offset -= 3600;
    if (offset < -HVZoneCodeLimit || offset > HVZoneCodeLimit) return 0;
    int code = 2 * offset;
    if (dst) code += offset >= 0 ? 1 : -1;
    return code;
}

int set_zone_dst(int code, bool dst) {
    if (dst == is_odd(code)) return code;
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
    return offset_name(code / 2) + (is_odd(code) ? " DST" : " NODST");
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

bool system_dst_now() {
    static const bool inDst = [] {
        std::time_t seconds = static_cast<std::time_t>(HVDateClock::current().ticks() / HVDateClock::kTicksPerSecond);
        std::tm fields{};
        localtime_r(&seconds, &fields);
        return fields.tm_isdst > 0;
    }();
    return inDst;
}
