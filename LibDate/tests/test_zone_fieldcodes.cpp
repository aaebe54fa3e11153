// Patterns of field codes written in one walk, under zones with daylight
// time: the same text as replacing each code in turn, on both sides of every
// change and in codes with and without the system's daylight bit.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/zonetestsupport.h"

#include <sstream>

namespace {

// Instants of 2024, three and a half hours apart so that every half hour of the
// day comes round, in the zone's codes and the system's local time.
void expect_field_codes_as_each_code(int standardCode) {
    HVFixedClock clock(1705320000);
    const char* const patterns[] = {"", "%H:%M %z", "%Z %z", "%a %e %b %Y %l:%M %P %z", "%s %z%Z"};
    const int zones[] = {HVZoneSystemLocal, standardCode, standardCode + (standardCode < 0 ? -1 : 1), 0, 1};
    int failures = 0;
    std::string report;
    const long long start = 1704067200;  // 1 January 2024 00:00 UTC
    for (long long instant = start; instant < start + 366LL * 86400; instant += 12600) {
        for (const int zone : zones) {
            HVDate date;
            date.set_from_unix_seconds(instant, zone);
            for (const char* pattern : patterns) {
                const std::string fast = date.format(pattern);
                const std::string each = date.format_each_code(pattern);
                if (fast == each || ++failures > 5) continue;
                std::ostringstream line;
                line << instant << " zone " << zone << " \"" << pattern << "\": \"" << fast << "\" against \""
                     << each << "\"\n";
                report += line.str();
            }
        }
    }
    EXPECT_EQ(failures, 0) << report;
}

}  // namespace

TEST(ZoneSydney, FieldCodePatternsAsReplacingEachCode) {
    HV_REQUIRE_ZONE(zonetest::kSydney);
    expect_field_codes_as_each_code(72000);
}

TEST(ZoneNewYork, FieldCodePatternsAsReplacingEachCode) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    expect_field_codes_as_each_code(-36000);
}
