// Colours as percentages with their hexadecimal form and text colour, and the
// range handler that colours numeric cells and records their extremes.
#include <gtest/gtest.h>

#include "LibGui/base/data/hvcolour.h"
#include "LibGui/base/data/hvdatahandlerrange.h"
#include "LibGui/base/data/hvtableentry.h"
#include "LibCore/tests/localetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <sstream>
#include <string>

namespace {

// Checks HVColour, the clearing of an HVTableEntry, and HVDataHandlerRange. Colour components and
// opacity run from 0 to 100 and are turned into hexadecimal text or a contrasting text colour. The
// range handler reads an entry's text as a number, recolours the entry by where the number lies,
// and keeps the smallest and largest number it has met. Because those extremes build up inside the
// handler, the tests make a new one wherever earlier entries must not count.
struct HexCase {
    double red, green, blue;
    const char* hex;
};

TEST(TableColour, HexTextTruncatesEachComponentAndLeavesOutTheOpacity) {
    const HexCase cases[] = {
        {100, 50, 0, "#FF7F00"}, {100, 100, 100, "#FFFFFF"}, {0, 0, 0, "#000000"}, {10, 99.9, 4, "#19FE0A"}};
    for (const HexCase& c : cases) {
        EXPECT_EQ(HVColour(c.red, c.green, c.blue, 30).to_hex(), c.hex) << c.red << "," << c.green << "," << c.blue;
    }
}

struct ContrastCase {
    double red, green, blue;
    bool white;
};

// The cases sit close to where the answer changes. At red 50 and green 50, blue 40 gets white text
// and blue 50 black; for pure green, 75 gets white and 80 black.
TEST(TableColour, TextOnABackgroundIsWhiteOnlyOnDarkBackgroundsWithoutBrightGreen) {
    const ContrastCase cases[] = {
        {50, 50, 40, true}, {80, 60, 20, false}, {0, 80, 0, false}, {0, 75, 0, true}, {50, 50, 50, false}};
    for (const ContrastCase& c : cases) {
        const HVColour text = HVColour::contrasting(HVColour(c.red, c.green, c.blue, 10));
        // The text is fully opaque although the background has an opacity of 10.
        const HVColour expected = c.white ? HVColour(100, 100, 100, 100) : HVColour(0, 0, 0, 100);
        EXPECT_EQ(text, expected) << c.red << "," << c.green << "," << c.blue;
    }
}

TEST(TableColour, SetReplacesAllFourAndResetGivesOpaqueBlack) {
    HVColour colour(1, 2, 3, 4);
    colour.set(10, 20, 30, 40);
    EXPECT_EQ(colour, HVColour(10, 20, 30, 40));
    colour.reset();
    EXPECT_EQ(colour, HVColour(0, 0, 0, 100));
}

TEST(TableColour, AClearedEntryIsEmptyBlackAndWithoutObjectOrUnit) {
    HVTableEntry entry("x", HVId(1, 2, 3), HVColour(5, 5, 5, 5), 4);
    entry.clear();
    EXPECT_EQ(entry.m_text, "");
    EXPECT_EQ(entry.m_id, HVId(-1, -1, -1));
    EXPECT_EQ(entry.m_colour, HVColour(0, 0, 0, 100));
    EXPECT_EQ(entry.unit(), -1);
}

// Reading numbers depends on the locale: "1,500" must come out above 20, with the comma grouping
// digits instead of ending the number.
class RangeHandler : public PinnedLocale {};

// Differs from the three range colours, so an entry the handler passed over can be told from one
// it coloured.
const HVColour kUntouched(1, 2, 3, 4);
const HVColour kBelow(80, 80, 100, 100);
const HVColour kWithin(80, 100, 80, 100);
const HVColour kAbove(100, 80, 80, 100);

struct RangeCase {
    const char* text;
    bool handled;
    HVColour colour;
};

// The first character decides: a digit or a minus sign is handled, while a plus, point, space or
// letter is not, even before a digit. A lone "-" is handled too and lands below 10. Both limits
// belong to the range, so 10 and 20 are within.
TEST_F(RangeHandler, ColoursNumbersByTheRangeAndLeavesOtherTextsAlone) {
    const RangeCase cases[] = {
        {"9.5", true, kBelow},      {"10", true, kWithin},      {"20", true, kWithin},
        {"20.5", true, kAbove},     {"+5", false, kUntouched},  {".5", false, kUntouched},
        {" 5", false, kUntouched},  {"a5", false, kUntouched},  {"", false, kUntouched},
        {"-", true, kBelow},        {"-3", true, kBelow},       {"1,500", true, kAbove},
    };
    for (const RangeCase& c : cases) {
        HVDataHandlerRange handler(10, 20);
        HVTableEntry entry(c.text, HVId(), kUntouched, -1);
        handler.handle_entry(entry);
        EXPECT_EQ(entry.m_colour, c.colour) << '"' << c.text << '"';
        EXPECT_EQ(entry.m_text, c.text);
        // -1e11 is what a new handler holds, so any other maximum shows that this one entry was
        // recorded. This works because each case has its own handler.
        EXPECT_EQ(handler.m_recordedMax != -1e11, c.handled) << '"' << c.text << '"';
    }
}

TEST_F(RangeHandler, RecordsTheExtremesOfTheValuesItHandled) {
    HVDataHandlerRange handler(HVDataHandlerRange::kNoLimit, HVDataHandlerRange::kNoLimit);
    EXPECT_EQ(handler.m_recordedMin, 1e11);
    EXPECT_EQ(handler.m_recordedMax, -1e11);
    // "x9" is passed over; if its 9 were read, the maximum would be 9 instead of 8.
    for (const char* text : {"5", "3", "8", "x9"}) {
        HVTableEntry entry(text, HVId(), kUntouched, -1);
        handler.handle_entry(entry);
        if (text[0] != 'x') {
            EXPECT_EQ(entry.m_colour, kWithin) << text;
        }
    }
    EXPECT_EQ(handler.m_recordedMin, 3);
    EXPECT_EQ(handler.m_recordedMax, 8);
}

// One missing limit leaves the other in force: -500 is within, while 21 is still above 20.
TEST_F(RangeHandler, AMissingLowerLimitLetsEverySmallValueThrough) {
    HVDataHandlerRange handler(HVDataHandlerRange::kNoLimit, 20);
    HVTableEntry low("-500", HVId(), kUntouched, -1);
    HVTableEntry high("21", HVId(), kUntouched, -1);
    handler.handle_entry(low);
    handler.handle_entry(high);
    EXPECT_EQ(low.m_colour, kWithin);
    EXPECT_EQ(high.m_colour, kAbove);
}

TEST_F(RangeHandler, DumpShowsTheLimitsTheExtremesAndTheBase) {
    HVDataHandlerRange handler(10, 20);
    HVTableEntry entry("15", HVId(), kUntouched, -1);
    handler.handle_entry(entry);
    std::ostringstream out;
    handler.dump(out, 0);
    EXPECT_EQ(out.str(), hvtest::read_file(HV_TEST_DATA("table/range_handler.dump")));
}

}  // namespace
