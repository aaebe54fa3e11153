// Positions on the earth written in each notation and read back, altitudes in the user's unit.
#include "LibCore/maths/hvgeopoint.h"
#include "LibCore/tests/localetestsupport.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/hvidstring.h"

#include "tests/support/hometestsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks how HVGeoPoint turns latitude, longitude and altitude into text and back, under the
// notation and altitude unit set in the shared HVLocale. The expected notations come from a
// tab-separated data file, and sydney() gives several tests the same point to write. GeoRead runs
// one body over a table of input texts, while the GeoPoint tests set up the locale first and then
// write a point or build one from text.
struct Notation {
    int id;
    std::string choice;
    std::string example;
};

std::vector<Notation> notations() {
    std::vector<Notation> result;
    std::istringstream in(hvtest::read_file(HV_TEST_DATA("geo/notations.txt")));
    std::string line;
    while (std::getline(in, line)) {
        // A line that does not split into exactly three fields is skipped in silence, so callers
        // have to check the number of entries. std::stoi throws if the first field does not start
        // with a number.
        const std::vector<std::string> f = split_text(line, '\t');
        if (f.size() == 3) result.push_back({std::stoi(f[0]), f[1], f[2]});
    }
    return result;
}

HVGeoPoint sydney() {
    HVGeoPoint point;
    point.set_latitude(-33.8688);
    point.set_longitude(151.2093);
    return point;
}

class GeoPoint : public PinnedLocale {};

TEST_F(GeoPoint, WritesEachNotation) {
    const std::vector<Notation> all = notations();
    // Asserted before the loop, because a missing or damaged data file would give fewer entries
    // and the loop would pass without testing the rest.
    ASSERT_EQ(6u, all.size());
    for (const Notation& n : all) {
        HVLocale::instance()->set_lat_lon_format(n.id);
        EXPECT_EQ(n.example, sydney().to_text()) << "notation " << n.id;
    }
}

TEST_F(GeoPoint, ChoicesListNotationsInIdOrder) {
    const std::vector<Notation> all = notations();
    const HVIdString choices = geo_format_choices();
    ASSERT_EQ(static_cast<int>(all.size()), choices.size());
    for (const Notation& n : all) {
        // The id is also the position in the list: notation 3 must stand at index 3, with the
        // other two id parts at -1.
        EXPECT_EQ(HVId(n.id, -1, -1), choices.id_at(n.id));
        EXPECT_EQ(n.choice, choices.name_at(n.id));
    }
}

TEST_F(GeoPoint, EachNotationReadsBack) {
    for (int id = 0; id < 6; ++id) {
        HVLocale::instance()->set_lat_lon_format(id);
        // 0.25 and -0.5 have 0 whole degrees, so their sign is easily lost on the way. 89.999
        // gives the longitude -179.998, close to the limits of both coordinates.
        for (double lat : {-33.8688, 0.25, -0.5, 89.999}) {
            HVGeoPoint point;
            point.set_latitude(lat);
            point.set_longitude(-lat * 2);
            point.set_altitude(lat < 0 ? 0 : 812.5);
            const HVGeoPoint read(point.to_text());
            EXPECT_NEAR(point.latitude(), read.latitude(), 1e-6) << id << ": " << point.to_text();
            EXPECT_NEAR(point.longitude(), read.longitude(), 1e-6) << id << ": " << point.to_text();
            EXPECT_NEAR(point.altitude(), read.altitude(), 1e-3) << id << ": " << point.to_text();
            EXPECT_FALSE(read.is_blank());
        }
    }
}

// One text and the point it must give. Blank is not the same as a point at 0, 0: the single part
// "51.5" leaves the point blank, while "abc, def" has two parts and gives a point that is set,
// with both coordinates 0.
struct ReadCase {
    const char* text;
    double latitude;
    double longitude;
    double altitude;
    bool blank;
};

class GeoRead : public PinnedLocale, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(GeoRead, ReadsPositionText) {
    const ReadCase& c = GetParam();
    const HVGeoPoint point{std::string(c.text)};
    EXPECT_NEAR(c.latitude, point.latitude(), 1e-9) << c.text;
    EXPECT_NEAR(c.longitude, point.longitude(), 1e-9) << c.text;
    EXPECT_NEAR(c.altitude, point.altitude(), 1e-7) << c.text;
    EXPECT_EQ(c.blank, point.is_blank()) << c.text;
}

// Degrees, minutes and seconds add up: 33 + 52/60 + 7.68/3600 = 33.8688, negative for S. The order
// decides which coordinate is meant, not the letter, so "10 W, 20 S" gives latitude -10 and
// longitude -20. A minus on any part turns the whole value, as "2 -30" gives -(2 + 30/60) = -2.5.
// Altitudes are converted to metres: 190.289 ft × 0.3048 = 58.0000872.
INSTANTIATE_TEST_SUITE_P(
    Texts, GeoRead,
    ::testing::Values(ReadCase{"", 0, 0, 0, true}, ReadCase{"51.5", 0, 0, 0, true},
                      ReadCase{"-33.8688, 151.2093", -33.8688, 151.2093, 0, false},
                      ReadCase{"33 52 7.68 S, 151 12 33.48 E, 58 m", -33.8688, 151.2093, 58, false},
                      ReadCase{"33.8688 S, 151.2093 E, 190.289 ft", -33.8688, 151.2093, 58.0000872, false},
                      ReadCase{"-0 30, 0 15 W", -0.5, -0.25, 0, false}, ReadCase{"abc, def", 0, 0, 0, false},
                      ReadCase{"10 W, 20 S", -10, -20, 0, false},
                      ReadCase{"1, 2, \t 58\n", 1, 2, 58, false},
                      ReadCase{"1, 2, 3 km, ignored", 1, 2, 3000, false},
                      ReadCase{"1 30 N, 2 -30", 1.5, -2.5, 0, false},
                      ReadCase{"12 North, 0 0 36 West", 12, -0.01, 0, false}));

TEST_F(GeoPoint, AltitudeWithoutUnitIsInUsersUnit) {
    HVLocale::instance()->set_alt_units(310);
    // Unit 310 reads the number as feet: 100 × 0.3048 = 30.48 m. An unknown unit word falls back
    // to the user's unit in the same way instead of failing.
    EXPECT_NEAR(30.48, HVGeoPoint("1, 2, 100").altitude(), 1e-9);
    EXPECT_NEAR(30.48, HVGeoPoint("1, 2, 100 furlongs").altitude(), 1e-9);
}

TEST_F(GeoPoint, AltitudeWrittenInUsersUnit) {
    HVGeoPoint point = sydney();
    point.set_altitude(58);
    HVLocale::instance()->set_lat_lon_format(0);
    EXPECT_EQ("-33.8688, 151.2093, 58 m", point.to_text());
    // The point keeps its 58 metres and only the text changes: 58 / 0.3048 = 190.2887, rounded to
    // three decimals.
    HVLocale::instance()->set_alt_units(310);
    EXPECT_EQ("-33.8688, 151.2093, 190.289 ft", point.to_text());
}

TEST_F(GeoPoint, AltitudeReadsBackWithCommaDecimalAndGrouping) {
    set_numbers(",", ".");
    HVLocale::instance()->set_lat_lon_format(0);
    HVGeoPoint point = sydney();
    point.set_altitude(1234.5);
    // printf writes the coordinates with '.', so their zeros are kept.
    EXPECT_EQ("-33.868800000, 151.209300000, 1234.5 m", point.to_text());
    const HVGeoPoint read(point.to_text());
    // The altitude is written with '.', which is the user's grouping mark here. Read as grouping,
    // 1234.5 would come back as 12345.
    EXPECT_DOUBLE_EQ(1234.5, read.altitude());
    EXPECT_DOUBLE_EQ(-33.8688, read.latitude());

    set_numbers(".", " ");
    EXPECT_EQ("-33.8688, 151.2093, 1234.5 m", point.to_text());
    EXPECT_DOUBLE_EQ(1234.5, HVGeoPoint(point.to_text()).altitude());
}

TEST_F(GeoPoint, BlankAndZeroAltitude) {
    EXPECT_EQ("", HVGeoPoint().to_text());
    EXPECT_TRUE(HVGeoPoint().is_blank());
    HVGeoPoint point;
    // Setting the altitude, even to 0, makes the point count as set, yet an altitude of 0 adds no
    // third part to the text.
    point.set_altitude(0);
    EXPECT_FALSE(point.is_blank());
    HVLocale::instance()->set_lat_lon_format(0);
    EXPECT_EQ("0, 0", point.to_text());
}

TEST_F(GeoPoint, UnknownNotationWritesNotationFive) {
    HVLocale::instance()->set_lat_lon_format(7);
    EXPECT_EQ("33 52 7.68 S, 151 12 33.48 E", sydney().to_text());
    HVLocale::instance()->set_lat_lon_format(-1);
    EXPECT_EQ("33 52 7.68 S, 151 12 33.48 E", sydney().to_text());
}

TEST_F(GeoPoint, CoordinatesKeepSignBelowOneDegree) {
    HVLocale::instance()->set_lat_lon_format(2);
    // The whole degrees of -0.5 are 0, which carries no sign as an integer, so the minus has to be
    // written separately before 0 degrees and 0.5 × 60 = 30 minutes. The second argument is true
    // for a latitude, which gets N or S, and false for a longitude, which gets E or W.
    EXPECT_EQ("-0 30", HVGeoPoint::format_coordinate(-0.5, true));
    HVLocale::instance()->set_lat_lon_format(4);
    EXPECT_EQ("-0 30 0", HVGeoPoint::format_coordinate(-0.5, false));
    HVLocale::instance()->set_lat_lon_format(3);
    EXPECT_EQ("0 30 N", HVGeoPoint::format_coordinate(0.5, true));
    EXPECT_EQ("0 30 W", HVGeoPoint::format_coordinate(-0.5, false));
}

TEST_F(GeoPoint, CopyAndSelfAssignmentKeepFields) {
    HVGeoPoint point = sydney();
    point.set_altitude(12);
    HVGeoPoint copy(point);
    HVGeoPoint& alias = copy;
    // Source and target are the same object here, so an assignment that cleared its fields before
    // copying would lose them.
    copy = alias;
    EXPECT_EQ(point.to_text(), copy.to_text());
    HVGeoPoint assigned;
    assigned = HVGeoPoint();
    EXPECT_TRUE(assigned.is_blank());
}

TEST_F(GeoPoint, TrimmedNumberDependsOnUsersDecimalPoint) {
    EXPECT_EQ("-33.8688", format_trimmed_number(-33.8688, "%.9f"));
    EXPECT_EQ("7.68", format_trimmed_number(7.68, "%.3f"));
    EXPECT_EQ("100", format_trimmed_number(100, "%.3f"));
    // The largest double has 309 digits before its decimal point. Such a number gives empty text
    // rather than one cut short.
    EXPECT_EQ("", format_trimmed_number(1.7976931348623157e308, "%.3f"));
    set_numbers(",", ".");
    // Zeros are trimmed only after the user's decimal mark. With ',' set, the '.' from printf is
    // not taken for it and all nine decimals stay.
    EXPECT_EQ("-33.868800000", format_trimmed_number(-33.8688, "%.9f"));
}

TEST_F(GeoPoint, DumpShowsFields) {
    HVGeoPoint point = sydney();
    point.set_altitude(58.0000872);
    std::ostringstream out;
    point.dump(out, 0);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("geo/dump.txt")), out.str());
}

}  // namespace
