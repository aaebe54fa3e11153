// Listings of random rules of every type over long windows, against plain stepping.
#include "LibDate/tests/repeatlistingsupport.h"
#include "LibDate/tests/repeattestsupport.h"

namespace {
// Local time, UTC, ten hours east, five hours west with its daylight bit.
const std::vector<int> kZones = {HVZoneSystemLocal, 0, 72000, -35999};
}  // namespace

class RepeatListing : public repeattest::RepeatTest {};

TEST_F(RepeatListing, RandomRulesOfEveryTypeListAsPlainSteppingFindsThem) {
    repeatlisting::expect_listings_match_stepping(20261219, 30, kZones);
}

TEST_F(RepeatListing, RandomRulesListTheSameWithoutRememberedClockReadings) {
    repeatlisting::expect_listings_without_remembered_readings(20261220, 10, kZones);
}

TEST_F(RepeatListing, RandomMonthlyAndYearlyRulesOverLongWindowsListAsPlainSteppingFindsThem) {
    repeatlisting::RuleChoice choice;
    choice.firstType = HVDateRepeat::Months;
    choice.lastType = HVDateRepeat::Years;
    choice.windowScale = 8;
    repeatlisting::expect_listings_match_stepping(20261221, 60, kZones, choice);
}
