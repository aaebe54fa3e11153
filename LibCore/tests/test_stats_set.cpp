// Weighted observations, points and rectangles: means, extremes, ranks, growth and mapping.
#include "LibCore/maths/hvpoint.h"
#include "LibCore/maths/hvrect.h"
#include "LibCore/maths/hvstatset.h"

#include "tests/support/hometestsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Feeds small sets of numbers to HVStatSet, HVRect and HVPoint and checks their answers and their
// dumps. A HVStatSet keeps values with counts, from which mean, extremes and ranks follow. A
// HVRect starts as a placeholder that the first point or rectangle replaces; after that it grows,
// and it can map a coordinate from another rectangle's range into its own. Private state such as
// counts and the valid flag is checked through the text this helper returns.
template <class T>
std::string dump_of(const T& object) {
    std::ostringstream out;
    object.dump(out, 0);
    return out.str();
}

TEST(StatSet, EmptySetDefaults) {
    HVStatSet set;
    EXPECT_EQ(0.0, set.mean());
    // The smallest positive normal double, and below it the largest finite one: with no values,
    // max() lies under min().
    EXPECT_EQ(2.2250738585072014e-308, set.max());
    EXPECT_EQ(1.7976931348623157e308, set.min());
    EXPECT_EQ(1, set.rank_from_top(5));
    EXPECT_EQ(1, set.rank_from_bottom(-5));
}

TEST(StatSet, EqualValuesShareOneEntry) {
    HVStatSet set;
    set.add(2.5, 1);
    set.add(2.5, 1);
    EXPECT_EQ("HVStatSet\n entry[0]: 2.5,2\n", dump_of(set));
}

// NaN compares unequal to itself, so a lookup by equality finds no earlier entry and the second
// add makes a new one.
TEST(StatSet, NotANumberNeverMerges) {
    HVStatSet set;
    set.add(std::nan(""), 1);
    set.add(std::nan(""), 1);
    EXPECT_EQ("HVStatSet\n entry[0]: nan,1\n entry[1]: nan,1\n", dump_of(set));
}

// The -1 has a count of 0 and is still the maximum: an entry counts for the extremes by being
// there.
TEST(StatSet, ExtremesIncludeNegativeValuesAndIgnoreCounts) {
    HVStatSet set;
    set.add(-3, 5);
    set.add(-1, 0);
    EXPECT_EQ(-1.0, set.max());
    EXPECT_EQ(-3.0, set.min());
}

TEST(StatSet, MeanIsWeighted) {
    HVStatSet set;
    set.add(2, 3);
    set.add(10, 1);
    // (2 * 3 + 10 * 1) / (3 + 1) = 16 / 4 = 4.
    EXPECT_DOUBLE_EQ(4.0, set.mean());
}

TEST(StatSet, ZeroTotalCountGivesWeightedSum) {
    HVStatSet set;
    set.add(4, 1);
    set.add(6, -1);
    // The counts 1 and -1 add up to 0, so there is nothing to divide by and the sum 4 * 1 + 6 * -1
    // = -2 is returned as it is.
    EXPECT_EQ(-2.0, set.mean());
}

// Counts beyond the range of int are held at its limit instead of wrapping
// (the overflow itself is undefined and caught by the sanitizer build).
TEST(StatSet, HugeCountsAreHeldAtTheLimit) {
    const int most = std::numeric_limits<int>::max();
    HVStatSet set;
    set.add(1, most);
    // The second add of the same value would take its count to twice the limit; the entry stays at
    // the limit.
    set.add(1, most);
    set.add(2, most);
    EXPECT_EQ("HVStatSet\n entry[0]: 1," + std::to_string(most) + "\n entry[1]: 2," + std::to_string(most) + "\n",
              dump_of(set));
    // Both entries weigh the same, so the mean is 1.5. That needs a total count of twice the int
    // limit, which must not be held at the limit like a single count, or the result would be 3.
    EXPECT_DOUBLE_EQ(1.5, set.mean());
    // Both entries lie above 0 and below 3, so either rank would be 1 plus twice the limit and is
    // held at the limit.
    EXPECT_EQ(most, set.rank_from_top(0));
    EXPECT_EQ(most, set.rank_from_bottom(3));
}

// A rank is 1 plus the counts of the values strictly beyond the given one, which need not be in
// the set. With 3, 5, 7 and 7 stored, 5 has two above and one below, giving 3 and 2; 6 has two on
// either side, giving 3 and 3.
struct RankCase {
    double value;
    int fromTop;
    int fromBottom;
};

class StatRanks : public ::testing::TestWithParam<RankCase> {};

TEST_P(StatRanks, CountObservationsAboveAndBelow) {
    HVStatSet set;
    set.add(5, 1);
    set.add(7, 2);
    set.add(3, 1);
    EXPECT_EQ(GetParam().fromTop, set.rank_from_top(GetParam().value));
    EXPECT_EQ(GetParam().fromBottom, set.rank_from_bottom(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(Cases, StatRanks,
                         ::testing::Values(RankCase{7, 1, 3}, RankCase{5, 3, 2}, RankCase{3, 4, 1},
                                           RankCase{6, 3, 3}, RankCase{100, 1, 5}, RankCase{0, 5, 1}));

TEST(Rect, NewRectangleIsUnitPlaceholder) {
    HVRect rect;
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("stats/rect_new.txt")), dump_of(rect));
    EXPECT_EQ(1.0, rect.width());
    EXPECT_EQ(1.0, rect.height());
}

// The placeholder's own limits must not survive the first point, so minimum and maximum coincide
// at (2, 3). The second point then moves just the limits it lies beyond: x_max to 5 and y_min to
// -1.
TEST(Rect, FirstPointReplacesPlaceholderThenLimitsGrow) {
    HVRect rect;
    rect.include(HVPoint(2, 3));
    EXPECT_EQ(2.0, rect.x_min());
    EXPECT_EQ(2.0, rect.x_max());
    EXPECT_EQ(3.0, rect.y_min());
    EXPECT_EQ(3.0, rect.y_max());
    rect.include(5, -1);
    EXPECT_EQ(2.0, rect.x_min());
    EXPECT_EQ(5.0, rect.x_max());
    EXPECT_EQ(-1.0, rect.y_min());
    EXPECT_EQ(3.0, rect.y_max());
    EXPECT_EQ(3.0, rect.width());
    EXPECT_EQ(4.0, rect.height());
}

TEST(Rect, ResetMakesPlaceholderAgain) {
    HVRect rect;
    rect.set(5, 6, 7, 8);
    rect.reset();
    rect.include(9, 9);
    // Had the flag stayed set, the point would have widened 5 to 6 into 5 to 9, and x_min would
    // still be 5.
    EXPECT_EQ(9.0, rect.x_min());
    EXPECT_EQ(9.0, rect.y_max());
}

TEST(Rect, UniteOfInvalidCopiesOther) {
    HVRect invalid;
    HVRect other;
    other.set(-4, 4, -2, 2);
    invalid.unite(other);
    EXPECT_EQ(-4.0, invalid.x_min());
    EXPECT_EQ(2.0, invalid.y_max());
    // Shows that the valid flag was copied with the limits: a rectangle still marked as a
    // placeholder would be replaced by this point, and x_min would be 10.
    invalid.include(10, 0);
    EXPECT_EQ(-4.0, invalid.x_min());
    EXPECT_EQ(10.0, invalid.x_max());
}

TEST(Rect, UniteOfTwoInvalidStaysInvalid) {
    HVRect rect;
    HVRect other;
    rect.unite(other);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("stats/rect_new.txt")), dump_of(rect));
}

TEST(Rect, UniteGrowsOnlyWhereOtherReachesFurther) {
    HVRect rect;
    rect.set(0, 10, 0, 10);
    HVRect other;
    other.set(-5, 5, 2, 20);
    rect.unite(other);
    EXPECT_EQ(-5.0, rect.x_min());
    EXPECT_EQ(10.0, rect.x_max());
    EXPECT_EQ(0.0, rect.y_min());
    EXPECT_EQ(20.0, rect.y_max());
}

TEST(Rect, UniteWithInvalidChangesNothing) {
    HVRect rect;
    rect.set(0, 1, 0, 1);
    rect.unite(HVRect());
    // This inner point changes nothing in a valid rectangle. If unite had passed on the other's
    // placeholder state, it would become the whole rectangle, with x_min and x_max at 0.5.
    rect.include(0.5, 0.5);
    EXPECT_EQ(0.0, rect.x_min());
    EXPECT_EQ(1.0, rect.x_max());
}

TEST(Rect, CopyAndSelfAssignmentKeepAllFields) {
    HVRect rect;
    rect.set(1, 2, 3, 4);
    HVRect copy(rect);
    // Through the reference the next line assigns the object to itself without naming it on both
    // sides.
    HVRect& alias = copy;
    copy = alias;
    EXPECT_EQ(dump_of(rect), dump_of(copy));
    HVRect assigned;
    assigned = rect;
    EXPECT_EQ(dump_of(rect), dump_of(assigned));
}

TEST(Rect, MapCarriesRangeEvenInReverse) {
    HVRect target;
    // The y limits run from 100 down to 0, so mapping is upside down: 25 is half of 0 to 50 and
    // lands at 100 + 0.5 * (0 - 100) = 50.
    target.set(0, 10, 100, 0);
    HVRect source;
    source.set(0, 1, 0, 50);
    EXPECT_EQ(100.0, target.map_y(source, 0));
    EXPECT_EQ(0.0, target.map_y(source, 50));
    EXPECT_EQ(50.0, target.map_y(source, 25));
    EXPECT_EQ(5.0, target.map_x(source, 0.5));
    // Values outside the source are carried on along the same line, not clipped: 2 is twice the
    // source width, so it maps to 20.
    EXPECT_EQ(20.0, target.map_x(source, 2));
}

TEST(Rect, MapFromZeroExtentGivesTargetMinimum) {
    HVRect target;
    target.set(3, 10, -7, 0);
    HVRect flat;
    // A single point leaves a valid rectangle of zero width and height. Dividing by that extent
    // would be 0 / 0 for x = 4, so the target's minimum is returned instead.
    flat.include(4, 4);
    EXPECT_EQ(3.0, target.map_x(flat, 4));
    EXPECT_EQ(-7.0, target.map_y(flat, 100));
    EXPECT_FALSE(std::isnan(target.map_x(flat, 5)));
}

TEST(Rect, DumpShowsLimitsAndFlag) {
    HVRect rect;
    rect.set(-1.5, 2, 0, 1e+07);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("stats/rect_set.txt")), dump_of(rect));
}

TEST(Point, HoldsCoordinatesAndDumps) {
    HVPoint point(1.25, -3);
    EXPECT_EQ(1.25, point.x());
    EXPECT_EQ(-3.0, point.y());
    EXPECT_EQ("HVPoint\n x:     1.25\n y:     -3\n valid: 1\n", dump_of(point));
}

}  // namespace
