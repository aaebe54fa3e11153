// Zone codes: DST bits, offsets, names and resolution, independent of the system zone.
#include "LibCore/textstr/hvid.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/datelocaletestsupport.h"

#include <gtest/gtest.h>

// Checks the integer codes that stand for time zones: building them, taking them apart, naming
// them and resolving the special ones. A real code is twice the standard offset in seconds, with
// an odd value marking DST, so GMT+10 is 72000 and 72001 with DST. Codes such as 90000 (system
// local), 90001 (keep the date's zone) and 90002 (default zone) lie outside the real range and
// must be resolved first. Tests that need a default zone set it on their own DateTestLocale.
TEST(ZoneCodes, DstBit) {
    struct Case {
        int code;
        bool dst;
        int expected;
    } cases[] = {
        {-36000, true, -36001}, {-36001, false, -36000}, {72001, false, 72000}, {72001, true, 72001},
        {0, true, 1},           {1, false, 0},           {-1, false, 0},        {72000, false, 72000},
    };
    // The DST mark moves a code away from zero, so a negative code goes down by one: -36000
    // becomes -36001. Clearing it moves back towards zero, which turns -1 into 0.
    for (const Case& c : cases) EXPECT_EQ(set_zone_dst(c.code, c.dst), c.expected) << c.code << " " << c.dst;
}

TEST(ZoneCodes, Offsets) {
    // Half of -36000 is -18000, and DST adds an hour: -14400. With false the hour is left out.
    EXPECT_EQ(zone_offset_seconds(-36001, true), -14400);
    EXPECT_EQ(zone_offset_seconds(-36001, false), -18000);
    EXPECT_EQ(zone_offset_seconds(1, true), 3600);
    EXPECT_EQ(zone_offset_seconds(72001, true), 39600);
    EXPECT_EQ(zone_offset_seconds(-1, true), 3600);
}

TEST(ZoneCodes, MakeFromOffsets) {
    EXPECT_EQ(make_zone_code(-18000, true, false), -36001);
    // The last argument says that the offset already includes the DST hour: 39600 less 3600 is
    // 36000, doubled and marked 72001.
    EXPECT_EQ(make_zone_code(39600, true, true), 72001);
    // An offset out of range gives 0, which is also the code of GMT, so the result alone does not
    // tell them apart.
    EXPECT_EQ(make_zone_code(90000, false, false), 0);
    EXPECT_EQ(make_zone_code(36000, false, false), 72000);
    EXPECT_EQ(make_zone_code(0, true, false), 1);
    EXPECT_EQ(make_zone_code(-86401, false, false), 0);
}

TEST(ZoneCodes, SameStandardOffset) {
    EXPECT_TRUE(same_standard_offset(72000, 72001));
    EXPECT_TRUE(same_standard_offset(-36000, -36001));
    // Both are GMT with DST: without the mark each is 0.
    EXPECT_TRUE(same_standard_offset(1, -1));
    EXPECT_FALSE(same_standard_offset(72000, -72000));
}

TEST(ZoneCodes, Names) {
    DateTestLocale locale;
    struct Case {
        int code, keep;
        const char* name;
    } cases[] = {
        {72001, 90001, "GMT+10 DST"},
        {-36000, 90001, "GMT-05 NODST"},
        {0, 90001, "GMT NODST"},
        {12601, 90001, "GMT+01:45 DST"},
        {-3601, 90001, "GMT-00:30 DST"},
        {7201, 90001, "GMT+01 DST"},
        {11, 90001, "GMT+00 DST"},            // whole hours hide left-over seconds
        {7210, 90001, "GMT+01 NODST"},
        {-7330, 90001, "GMT-01:01:05 NODST"},
        {90000, 90001, "Local Time"},
        {90001, 72000, "Keep (GMT+10 NODST)"},
        {90001, 90000, "Keep (Local Time)"},
        {90001, 90002, "Keep"},
        {90002, 90001, "Local Time"},
        {95000, 90001, "Local Time"},
    };
    // For 12601, half of 12600 is 6300 seconds, hence +01:45. For -7330 it is 3665 seconds, and
    // the seconds show because the minutes are not zero.
    for (const Case& c : cases) EXPECT_EQ(zone_code_name(c.code, c.keep), c.name) << c.code;
    locale.locale().set_default_zone(-36001);
    EXPECT_EQ(zone_code_name(90002, 90001), "GMT-05 DST");
}

TEST(ZoneCodes, ResolutionOfSpecialCodes) {
    DateTestLocale locale;
    HVDate date = HVDate::from_fields(2024, 2, 4, 12, 0, 0, 0, 72000);
    EXPECT_EQ(resolve_zone_code(-36001, date), -36001);
    // 90001 takes the zone of the date passed in.
    EXPECT_EQ(resolve_zone_code(90001, date), 72000);
    EXPECT_EQ(resolve_zone_code(90000, date), locale.locale().local_zone());
    locale.locale().set_default_zone(-36000);
    EXPECT_EQ(resolve_zone_code(90002, date), -36000);
    // Codes outside the real range that have no meaning of their own fall back to the default
    // zone.
    EXPECT_EQ(resolve_zone_code(90003, date), -36000);
    EXPECT_EQ(resolve_zone_code(-86401, date), -36000);
    // A date being built has no earlier zone to keep, so 90001 gives the default here.
    EXPECT_EQ(HVDate::from_fields(2024, 0, 0, 0, 0, 0, 0, 90001).zone(), -36000);

    // A stored default that is no usable code means system local time.
    locale.store().set_setting("DateTimezone", "90001");
    locale.locale().load_settings();
    // The stored value is reported unchanged; only resolving and naming treat it as local time.
    EXPECT_EQ(locale.locale().default_zone(), 90001);
    EXPECT_EQ(resolve_zone_code(90002, date), locale.locale().local_zone());
    EXPECT_EQ(zone_code_name(90002, 90001), "Local Time");
}

TEST(ZoneCodes, DatesFromIds) {
    DateTestLocale locale;
    locale.locale().set_default_zone(72000);
    // The id carries no zone, so the date takes the default. Day 64, counted from 0, is 5 March in
    // a leap year, and 50829 seconds are 14:07:09.
    HVDate date = HVDate::from_id(HVId(2024, 64, 50829));
    EXPECT_EQ(date.year(), 2024);
    EXPECT_EQ(date.day_of_year(), 64);
    EXPECT_EQ(date.second_of_day(), 50829);
    EXPECT_EQ(date.zone(), 72000);
    EXPECT_EQ(date.to_id(), HVId(2024, 64, 50829));
}

TEST(ZoneCodes, ChoicesForThePickers) {
    DateTestLocale locale;
    HVFixedClock clock(1709647629);
    HVIdString choices = HVLocale::zone_choices();
    // Half-hour steps from +12 to -12 make 49 offsets, doubled for DST 98, less the two DST codes
    // at the ends, plus Local Time: 97.
    ASSERT_EQ(choices.size(), 97);
    EXPECT_EQ(choices.id_at(0), HVId(90000));
    EXPECT_EQ(choices.name_at(0), "Local Time");
    EXPECT_EQ(choices.id_at(1), HVId(86400));
    EXPECT_EQ(choices.name_at(1), "GMT+12 NODST");
    EXPECT_EQ(choices.id_at(2), HVId(82800));
    EXPECT_EQ(choices.id_at(3), HVId(82801));
    EXPECT_EQ(choices.name_at(3), "GMT+11:30 DST");
    EXPECT_EQ(choices.name_of(HVId(-36001)), "GMT-05 DST");
    EXPECT_EQ(choices.name_of(HVId(1)), "GMT DST");
    EXPECT_EQ(choices.id_at(96), HVId(-86400));
    EXPECT_EQ(choices.name_at(96), "GMT-12 NODST");
    // Twelve hours with DST would be codes outside the real range, which mean
    // the default zone: they are not offered.
    for (int outside : {86401, -86401}) EXPECT_EQ(choices.name_of(HVId(outside)), "") << outside;
}
