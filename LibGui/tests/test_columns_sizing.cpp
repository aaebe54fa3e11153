// Column sizing: the widths and widget limits a spec gives for measured
// columns, and the height rules.
#include <gtest/gtest.h>

#include "LibCore/error/hverrhandler.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hvscopederrorhandler.h"
#include "LibGui/base/hvcolumnspec.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <sstream>
#include <vector>

namespace {

using Widths = std::vector<int>;

// compute_widths hands its answers back through reference parameters. Gathering them with the
// returned flag lets one call be checked field by field.
struct WidthResult {
    Widths widths;
    int minWidth;
    int maxWidth;
    bool overflow;
    bool result;
};

// The limits start at -7, a value no test here expects from a finished calculation, so an output
// that compute_widths leaves unwritten shows up in the checks.
WidthResult widths_of(HVColumnSpec& spec, int available, int extra, bool grow, const Widths& actual,
                      const Widths& contents) {
    WidthResult out{{}, -7, -7, false, false};
    out.result = spec.compute_widths(available, extra, grow, actual, contents, out.widths, out.minWidth, out.maxWidth,
                                     out.overflow);
    return out;
}

// The actual widths add up to 180, the sum that the room and limit figures below build on. Every
// column's actual width differs from its contents width, so a result tells which of the two it
// came from.
const Widths kActual{50, 60, 70};
const Widths kContents{90, 20, 40};

TEST(ColumnsWidths, TheLastColumnTakesTheFreeRoomOnlyWhenGrowing) {
    HVColumnSpec spec(0, -1);
    const WidthResult grown = widths_of(spec, 300, 10, true, kActual, kContents);
    // The columns get the available width less the extra and 2 more pixels: 300 - 10 - 2 = 288.
    // The first two keep 50 and 60, which leaves 288 - 110 = 178 for the last.
    EXPECT_EQ(grown.widths, (Widths{50, 60, 178}));
    // A false result does not mean untouched outputs: the limits are still written, here as the
    // wide range 0 to 10000.
    EXPECT_EQ(grown.minWidth, 0);
    EXPECT_EQ(grown.maxWidth, 10000);
    EXPECT_FALSE(grown.overflow);
    EXPECT_FALSE(grown.result);
    const WidthResult kept = widths_of(spec, 300, 10, false, kActual, kContents);
    EXPECT_EQ(kept.widths, (Widths{50, 60, 70}));
    EXPECT_FALSE(kept.overflow);
}

// The mode decides only for columns without a rule of their own. Once column 0 has a rule that
// does not ask for fitting, it goes back to its actual 50, while columns 1 and 2 still take 20 and
// 40 from the contents.
TEST(ColumnsWidths, ModeOneFitsUnconfiguredColumnsToTheirContents) {
    HVColumnSpec spec(1, -1);
    EXPECT_EQ(widths_of(spec, 300, 10, false, kActual, kContents).widths, kContents);
    spec.add_column(false, false, 0, 10000);
    EXPECT_EQ(widths_of(spec, 300, 10, false, kActual, kContents).widths, (Widths{50, 20, 40}));
}

TEST(ColumnsWidths, ColumnRulesLimitHideAndChooseTheFillColumn) {
    HVColumnSpec spec(0, -1);
    // Column 0 fits its contents but is pinned to 50 by equal limits, column 1 is the fill column
    // with a maximum of 100, and column 2 keeps its actual width.
    spec.add_column(true, false, 50, 50);
    spec.add_column(false, true, 0, 100);
    spec.add_column(false, false, 0, 10000);
    // Configured beyond the measured columns: ignored.
    spec.add_column(true, true, 0, 1);
    const WidthResult fitted = widths_of(spec, 300, 10, true, kActual, kContents);
    // The room left for the fill column is 300 - 12 - 50 - 70 = 168, cut to its maximum of 100.
    // The rest stays unused: with a fill column chosen, the last column no longer grows.
    EXPECT_EQ(fitted.widths, (Widths{50, 100, 70}));
    // The pinned limits work in both directions: contents of 90 are cut to 50, and contents of 5
    // are raised to 50.
    EXPECT_EQ(widths_of(spec, 300, 10, true, kActual, Widths{5, 0, 0}).widths[0], 50);
    // get_column gives access to the spec's own entry, so the change holds for the calls that
    // follow. A hidden column gets width 0 but keeps its place in the result, so indexes still
    // match the measured columns.
    spec.get_column(2)->m_hidden = true;
    const WidthResult hidden = widths_of(spec, 190, 10, true, kActual, kContents);
    EXPECT_EQ(hidden.widths, (Widths{50, 100, 0}));
    EXPECT_FALSE(hidden.overflow);
    HVColumnDetails* first = spec.get_column(0);
    // With a minimum above the maximum, the maximum wins: contents of 90 end at 60, not at 80.
    first->m_min = 80;
    first->m_max = 60;
    EXPECT_EQ(widths_of(spec, 300, 10, false, kActual, kContents).widths[0], 60);
    // Four rules were added, so 3 is the last valid index. An index outside the rules gives null,
    // and a caller has to check for it.
    EXPECT_EQ(spec.get_column(4), nullptr);
    EXPECT_EQ(spec.get_column(-1), nullptr);
}

// These calls do not grow, so a change in the fill column comes from shrinking alone. The other
// two columns keep 50 and 70 throughout.
TEST(ColumnsWidths, ShowingAllColumnsShrinksTheFillColumnDownToItsMinimum) {
    HVColumnSpec spec(0, -1);
    spec.add_column(false, false, 0, 10000);
    spec.add_column(false, true, 40, 10000);
    spec.add_column(false, false, 0, 10000);
    spec.set_sizing(true, false, false, 0, 10000, false, false, 0, 10000);
    // A width of 182 less 2 leaves 180, exactly the sum of the actual widths, so nothing has to
    // shrink.
    const WidthResult small = widths_of(spec, 182, 0, false, kActual, kContents);
    EXPECT_EQ(small.widths, (Widths{50, 60, 70}));
    // Here the room is 170, so the fill column gives up 10 and goes from 60 to 50. Overflow is
    // reported although the shrunk columns add up to those 170.
    const WidthResult narrower = widths_of(spec, 172, 0, false, kActual, kContents);
    EXPECT_EQ(narrower.widths, (Widths{50, 50, 70}));
    EXPECT_TRUE(narrower.overflow);
    // Room of 98 would need a negative fill column. It stops at its minimum of 40, and the columns
    // together stay wider than the room.
    const WidthResult tight = widths_of(spec, 100, 0, false, kActual, kContents);
    EXPECT_EQ(tight.widths, (Widths{50, 40, 70}));
    EXPECT_TRUE(tight.overflow);
}

TEST(ColumnsWidths, AWidgetThatFollowsItsColumnsGetsTheComputedWidth) {
    HVColumnSpec spec(0, -1);
    // A maximum of 0 sets no upper limit: the widget's maximum becomes the columns' 180 plus the
    // extra 10 plus 2, or 192. The true result goes with a widget that follows its columns.
    spec.set_sizing(false, true, false, 100, 0, false, false, 0, 10000);
    const WidthResult unlimited = widths_of(spec, 50, 10, true, kActual, kContents);
    EXPECT_EQ(unlimited.widths, kActual);
    EXPECT_EQ(unlimited.maxWidth, 192);
    EXPECT_EQ(unlimited.minWidth, 100);
    EXPECT_TRUE(unlimited.overflow);
    EXPECT_TRUE(unlimited.result);
    // The minimum beats the computed width: 192 is raised to 300.
    spec.set_sizing(false, true, false, 300, 0, false, false, 0, 10000);
    EXPECT_EQ(widths_of(spec, 50, 10, false, kActual, kContents).maxWidth, 300);
    // When the width is forced, minimum and maximum come out equal. The needed 192 is cut to 150,
    // and that cut is what counts as overflow.
    spec.set_sizing(false, true, true, 0, 150, false, false, 0, 10000);
    const WidthResult forced = widths_of(spec, 50, 10, true, kActual, kContents);
    EXPECT_EQ(forced.minWidth, 150);
    EXPECT_EQ(forced.maxWidth, 150);
    EXPECT_TRUE(forced.overflow);
    // With the limit out of the way the forced width is the full 192. There is no overflow,
    // although the available width is still only 50.
    spec.set_sizing(false, true, true, 0, 1000, false, false, 0, 10000);
    const WidthResult roomy = widths_of(spec, 50, 10, true, kActual, kContents);
    EXPECT_EQ(roomy.minWidth, 192);
    EXPECT_EQ(roomy.maxWidth, 192);
    EXPECT_FALSE(roomy.overflow);
}

// The measurements are checked before an output is written: after the throw, widths, both limits
// and overflow still hold what the caller put in. The first case has no columns at all, the second
// has two actual widths against one contents width.
TEST(ColumnsWidths, MeasurementsThatDoNotMatchAreInternalErrors) {
    HVColumnSpec spec(0, -1);
    Widths widths{1};
    int minWidth = -7, maxWidth = -7;
    bool overflow = true;
    const char* expected[] = {"Assertion Failed: actual.size( ) > 0",
                              "Assertion Failed: actual.size( ) == contents.size( )"};
    const Widths actuals[] = {{}, {1, 2}};
    for (int i = 0; i < 2; ++i) {
        hvtest::QuietErrors quiet;
        bool result = false;
        const HVErrDetails thrown = hvtest::thrown_detail(
            [&] { result = spec.compute_widths(100, 5, true, actuals[i], Widths{1}, widths, minWidth, maxWidth, overflow); });
        EXPECT_EQ(thrown.message(0), expected[i]);
        EXPECT_EQ(thrown.severity(), 3);
        EXPECT_EQ(widths, Widths{1});
        EXPECT_EQ(minWidth, -7);
        EXPECT_EQ(maxWidth, -7);
        EXPECT_TRUE(overflow);
    }
}

// Takes every report, so a severe one returns instead of being thrown.
class ClaimAll : public HVErrHandler {
public:
    ClaimAll() : HVErrHandler(true, false, false, false) {}
    int handle(HVErrDetails&) override { return HVErrC_okHandled; }
};

// Once a handler claims the report, the failed check returns to its caller instead of throwing. A
// true result then comes without usable outputs, so widths and minWidth must still hold their
// starting values. The result starts as false so that the true can only come from the call.
TEST(ColumnsWidths, WhenTheReportReturnsTheAnswerIsTrueWithoutOutputs) {
    HVColumnSpec spec(0, -1);
    Widths widths{9};
    int minWidth = -7, maxWidth = -7;
    bool overflow = false;
    hvtest::QuietErrors quiet;
    // Declared outside the inner block, so it outlives the scoped object that is given its
    // address.
    ClaimAll claim;
    bool result = false;
    {
        HVScopedErrorHandler scoped(&claim);
        result = spec.compute_widths(100, 5, true, Widths{}, Widths{}, widths, minWidth, maxWidth, overflow);
    }
    EXPECT_TRUE(result);
    EXPECT_EQ(widths, Widths{9});
    EXPECT_EQ(minWidth, -7);
}

struct HeightResult {
    int minHeight;
    int maxHeight;
    bool overflow;
    bool result;
};

// The height limits go in as well as out, unlike the width limits: the caller passes the widget's
// own limits and gets the adjusted ones back.
HeightResult height_of(HVColumnSpec& spec, int available, int content, int extra, int minHeight, int maxHeight) {
    HeightResult out{minHeight, maxHeight, false, false};
    out.result = spec.compute_height(available, content, extra, out.minHeight, out.maxHeight, out.overflow);
    return out;
}

TEST(ColumnsHeight, AFollowingHeightIsCutToTheLimits) {
    HVColumnSpec spec(0, -1);
    spec.set_sizing(false, false, false, 0, 10000, true, false, 0, 300);
    // Content and extra make 405, cut to 300. No 2 pixels are added as for widths, and the
    // widget's own limits of 1 are overwritten by the spec's.
    const HeightResult tall = height_of(spec, 10, 400, 5, 1, 1);
    EXPECT_EQ(tall.maxHeight, 300);
    EXPECT_EQ(tall.minHeight, 0);
    EXPECT_TRUE(tall.overflow);
    EXPECT_TRUE(tall.result);
    spec.set_sizing(false, false, false, 0, 10000, true, true, 100, 300);
    // The forced height needs 55 and is raised to the minimum of 100, which leaves room to spare
    // and so no overflow.
    const HeightResult shortForced = height_of(spec, 10, 50, 5, 1, 1);
    EXPECT_EQ(shortForced.maxHeight, 100);
    EXPECT_EQ(shortForced.minHeight, 100);
    EXPECT_FALSE(shortForced.overflow);
    const HeightResult fitForced = height_of(spec, 10, 150, 5, 1, 1);
    EXPECT_EQ(fitForced.maxHeight, 155);
    EXPECT_EQ(fitForced.minHeight, 155);
    EXPECT_FALSE(fitForced.overflow);
    spec.set_sizing(false, false, false, 0, 10000, true, false, 100, 300);
    // The same 155 as above, but not forced: the minimum stays at 100, and overflow is reported
    // against the available 10.
    const HeightResult fit = height_of(spec, 10, 150, 5, 1, 1);
    EXPECT_EQ(fit.maxHeight, 155);
    EXPECT_EQ(fit.minHeight, 100);
    EXPECT_TRUE(fit.overflow);
}

// The spec keeps state between these calls, so their order matters. A positive limit is
// remembered, while zero or a negative one leaves the remembered value, or at first the default
// maximum of 10000, in place.
TEST(ColumnsHeight, OtherwiseTheSpecLearnsTheWidgetsPositiveLimits) {
    HVColumnSpec spec(0, -1);
    const HeightResult first = height_of(spec, 200, 120, 5, 120, 0);
    EXPECT_EQ(first.minHeight, 120);
    EXPECT_EQ(first.maxHeight, 10000);
    EXPECT_FALSE(first.overflow);
    EXPECT_FALSE(first.result);
    // Called for its effect on the spec alone: it teaches the maximum of 500, and its minimum of 0
    // does not displace the 120 learned before.
    height_of(spec, 200, 0, 0, 0, 500);
    const HeightResult later = height_of(spec, 100, 120, 5, 0, -1);
    EXPECT_EQ(later.minHeight, 120);
    EXPECT_EQ(later.maxHeight, 500);
    // The needed 120 + 5 = 125 is more than the available 100, while the first call had 200.
    EXPECT_TRUE(later.overflow);
}

TEST(ColumnsSpec, ResetKeepsTheModeAndDumpShowsEveryRule) {
    HVColumnSpec spec(1, 2);
    spec.add_column(true, false, 10, 200);
    // The four limits are different numbers, so two of them changing places would alter the dumped
    // text.
    spec.set_sizing(true, true, true, 5, 6, true, true, 7, 8);
    std::ostringstream configured;
    spec.dump(configured, 0);
    EXPECT_EQ(configured.str(), hvtest::read_file(HV_TEST_DATA("columns/spec.dump")));
    spec.reset();
    std::ostringstream cleared;
    spec.dump(cleared, 0);
    EXPECT_EQ(cleared.str(), hvtest::read_file(HV_TEST_DATA("columns/reset.dump")));
    EXPECT_EQ(spec.get_column(0), nullptr);
}

}  // namespace
