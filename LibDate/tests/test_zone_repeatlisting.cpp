// Listings of random rules under zone rules with daylight time (see zonetestsupport.h),
// where converting a wall time is the system's work: remembered readings of the system's
// clock change nothing, and a listing is what plain stepping finds.
#include "LibDate/tests/repeatlistingsupport.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "LibDate/tests/zonetestsupport.h"

namespace {
// Local time, and the zone codes of these zones' standard and daylight times.
void expect_random_listings(unsigned seed, std::vector<int> zones) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 12));
    zones.push_back(HVZoneSystemLocal);
    repeatlisting::expect_listings_without_remembered_readings(seed, 20, zones);
}

// Rules by seconds, days, weeks, months and years without work days: local time and a
// zone of another offset.
void expect_random_listings_match_stepping(unsigned seed, int otherZone) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 12));
    repeatlisting::RuleChoice choice;
    choice.firstType = HVDateRepeat::Seconds;
    choice.lastType = HVDateRepeat::Years;
    choice.workRules = false;
    repeatlisting::expect_listings_match_stepping(seed, 60, {HVZoneSystemLocal, otherZone}, choice);
}
}  // namespace

TEST(ZoneSydney, RandomRepeatListingsAreTheSameWithoutRememberedClockReadings) {
    HV_REQUIRE_ZONE(zonetest::kSydney);
    expect_random_listings(11, {72000, 72001});
}

TEST(ZoneNewYork, RandomRepeatListingsAreTheSameWithoutRememberedClockReadings) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    expect_random_listings(12, {-36000, -35999});
}

TEST(ZoneDublin, RandomRepeatListingsAreTheSameWithoutRememberedClockReadings) {
    HV_REQUIRE_ZONE(zonetest::kDublin);
    expect_random_listings(13, {7200, 7201, 0});
}

TEST(ZoneSydney, RandomRepeatListingsAreWhatPlainSteppingFinds) {
    HV_REQUIRE_ZONE(zonetest::kSydney);
    expect_random_listings_match_stepping(21, 0);
}

TEST(ZoneNewYork, RandomRepeatListingsAreWhatPlainSteppingFinds) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    expect_random_listings_match_stepping(22, 0);
}

TEST(ZoneMidnightEnd, RandomRepeatListingsAreWhatPlainSteppingFinds) {
    HV_REQUIRE_ZONE(zonetest::kMidnightEnd);
    expect_random_listings_match_stepping(23, 0);
}
