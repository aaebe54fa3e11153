// The sizes an entry and a prayer take in memory, pinned so that a member or
// a table of virtual operations added to a value class shows here.
#include "LibVezaz/vezaz/hvcalcpair.h"
#include "LibVezaz/vezaz/hvdentry.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include <gtest/gtest.h>

static_assert(sizeof(HVCalcPair<int>) == 3 * sizeof(int), "a pair is its two values and its id");
static_assert(sizeof(HVCalcPair<HVDate>) == 2 * sizeof(HVDate) + sizeof(int),
              "a pair of dates is its two dates and its id");
static_assert(sizeof(HVCalcPair<HVDateSlot>) == 2 * sizeof(HVDateSlot) + sizeof(int),
              "a pair of slots is its two slots and its id");
static_assert(sizeof(void*) != 8 || sizeof(HVDEntry) <= 328, "the entry grew");
static_assert(sizeof(void*) != 8 || sizeof(HVDPrayer) <= 488, "the prayer grew");

TEST(EntryLayout, PairsCopyBothValuesAndTheId) {
    HVCalcPair<HVDateSlot> pair(HVDateSlot::from_range(HVDate::beginning_of_time(), HVDate::end_of_time(), true));
    pair.calc.m_end = HVDate::from_fields(2026, 12, 20, 9, 0, 0, 0, 0);
    pair.id = 7;
    const HVCalcPair<HVDateSlot> copy = pair;
    EXPECT_EQ(copy.orig, pair.orig);
    EXPECT_EQ(copy.calc, pair.calc);
    EXPECT_EQ(copy.id, 7);
}
