#ifndef ZONETESTSUPPORT_H
#define ZONETESTSUPPORT_H

#include "LibDate/tests/datelocaletestsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// Suites that follow the system's zone rules run as their own CTest entries with TZ set
// to a POSIX rule or to a zone of tzdata; under any other zone they are skipped.
namespace zonetest {

const char* const kUtc = "UTC0";
const char* const kSydney = "AEST-10AEDT,M10.1.0,M4.1.0/3";
const char* const kNewYork = "EST5EDT,M3.2.0,M11.1.0";
// Daylight time that ends at midnight, so that the last hour of a day comes twice.
const char* const kMidnightEnd = "BRT3BRST,M10.3.0/0,M2.3.0/0";
// Zones of tzdata: daylight time below the standard offset (Dublin's winter, Casablanca's
// Ramadan), a half-hour shift (Lord Howe), standard offsets that changed (Moscow in 2011
// and 2014, Kathmandu in 1986), a change at midnight (Havana).
const char* const kDublin = "Europe/Dublin";
const char* const kCasablanca = "Africa/Casablanca";
const char* const kLordHowe = "Australia/Lord_Howe";
const char* const kMoscow = "Europe/Moscow";
const char* const kKathmandu = "Asia/Kathmandu";
const char* const kHavana = "America/Havana";
// A zone whose daylight time lies above its standard offset, as most do.
const char* const kBerlin = "Europe/Berlin";
// Standard offsets that changed by a day (the Pacific zones across the date line) or
// for a while (Anadyr, Kamchatka), and Apia's daylight time east of the date line.
const char* const kApia = "Pacific/Apia";
const char* const kFakaofo = "Pacific/Fakaofo";
const char* const kKanton = "Pacific/Kanton";
const char* const kEnderbury = "Pacific/Enderbury";
const char* const kKiritimati = "Pacific/Kiritimati";
const char* const kAnadyr = "Asia/Anadyr";
const char* const kKamchatka = "Asia/Kamchatka";

inline bool running_under(const char* rule) {
    const char* tz = std::getenv("TZ");
    return tz != nullptr && std::strcmp(tz, rule) == 0;
}

}  // namespace zonetest

// In the zone's own CTest entry (HV_ZONE_SUITE set) a zone that did not take effect is
// a failure: skipping there would hide that nothing was tested. Gives the test a fresh
// locale, made at once, so that it learns the system's zone before a test moves the clock.
#define HV_REQUIRE_ZONE(rule)                                                               \
    if (!zonetest::running_under(rule)) {                                                   \
        if (std::getenv("HV_ZONE_SUITE") != nullptr) FAIL() << "TZ is not " << (rule);      \
        GTEST_SKIP() << "runs under TZ=" << (rule);                                         \
    }                                                                                       \
    DateTestLocale locale;                                                                  \
    locale.locale()

#endif
