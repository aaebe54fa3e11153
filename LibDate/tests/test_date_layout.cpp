// The value classes a record holds many of: no table of virtual operations,
// no padding, and still copied, compared and dumped as values.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvprogress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <type_traits>

// A prayer holds over a dozen dates, durations and slots; each is its fields.
static_assert(sizeof(HVDate) == 5 * sizeof(int), "a date is its five fields");
static_assert(sizeof(HVDuration) == 3 * sizeof(int), "a duration is its three fields");
static_assert(sizeof(HVDateSlot) == 2 * sizeof(HVDate), "a slot is its two dates");
static_assert(sizeof(HVProgress) <= 2 * sizeof(HVDuration) + sizeof(double) + sizeof(double),
              "a progress is its durations, completion and count");
static_assert(std::is_trivially_copyable<HVDate>::value, "dates copy as plain bytes");
static_assert(std::is_trivially_copyable<HVDuration>::value, "durations copy as plain bytes");

namespace {
std::string dump_of(const HVDate& date) {
    std::ostringstream out;
    date.dump(out, 1);
    return out.str();
}
}  // namespace

TEST(DateLayout, CopiesCompareAndDumpAsTheOriginal) {
    const HVDate dates[] = {HVDate(), HVDate::end_of_time(), HVDate::beginning_of_time(),
                            HVDate::from_fields(2026, 12, 20, 9, 30, 15, 250, 0)};
    for (const HVDate& date : dates) {
        HVDate copy = date;
        EXPECT_EQ(copy, date);
        EXPECT_EQ(dump_of(copy), dump_of(date));
        HVDateSlot slot;
        slot.m_start = date;
        slot.m_end = date;
        const HVDateSlot slotCopy = slot;
        EXPECT_EQ(slotCopy.m_start, date);
        EXPECT_EQ(slotCopy.m_end, date);
    }
}
