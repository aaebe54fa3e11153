// Time keys: every comparison made through a key gives the date library's
// own answer, for ties, other zones, open dates and fields the key cannot hold.
#include "LibDate/tests/dateexptestsupport.h"
#include "LibVezaz/tests/financetestsupport.h"
#include "LibVezaz/vezaz/finance/hvdtimekey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fintest::utc;

// The name goes into the failure messages, since a date such as one with a microsecond part out of
// range is hard to recognise when printed.
struct NamedDate {
    std::string name;
    HVDate date;
};

using datetest::in_zone;
using datetest::with_micro;

// Twelve values chosen to strain a key: equal moments, neighbours a microsecond or a second apart,
// microseconds outside 0 to 999999, a year too large for the key, and the open and extreme dates.
// A new kind of edge added here is picked up by all three tests.
std::vector<NamedDate> dates() {
    const HVDate noon = utc(2026, 12, 15, 12);
    return {{"noon", noon},
            {"noon in another zone", in_zone(noon, 72000)},
            {"a microsecond later", with_micro(noon, 1)},
            {"a second earlier", utc(2026, 12, 15, 11, 59, 59)},
            {"next year", utc(2027, 1, 1)},
            {"micro below its range", with_micro(noon, -5)},
            {"micro above its range", with_micro(noon, 2000000)},
            {"a year past the key's bits", utc(20000, 1, 1)},
            {"that year a second later", utc(20000, 1, 1, 0, 0, 1)},
            {"not set", HVDate()},
            {"end of time", HVDate::end_of_time()},
            {"beginning of time", HVDate::beginning_of_time()}};
}

// Each date is also paired with itself, where neither less nor greater may hold. The calls take
// the dates beside the keys because a key cannot hold every field, so the keys alone may not
// settle a pair.
TEST(FinTimeKeys, DateComparisonsAgreeWithTheDates) {
    for (const NamedDate& a : dates()) {
        for (const NamedDate& b : dates()) {
            const HVDTimeKey ka(a.date);
            const HVDTimeKey kb(b.date);
            const std::string pair = a.name + " / " + b.name;
            EXPECT_EQ(HVDTimeKey::less(a.date, ka, b.date, kb), a.date < b.date) << pair;
            EXPECT_EQ(HVDTimeKey::greater(a.date, ka, b.date, kb), a.date > b.date) << pair;
            EXPECT_EQ(ka.is_open(), !a.date.is_valid()) << pair;
        }
    }
}

TEST(FinTimeKeys, SlotComparisonsAgreeWithTheSlots) {
    for (const NamedDate& start : dates()) {
        for (const NamedDate& end : dates()) {
            // Start and end run over all pairs, so slots that end before they start or have an
            // unset end are covered too. Ordering against a point uses the start key alone, while
            // contains needs the keys of both ends.
            const HVDateSlot slot = HVDateSlot::from_range(start.date, end.date, false);
            const HVDTimeKey startKey(start.date);
            const HVDTimeKey::Slot slotKeys(slot);
            for (const NamedDate& point : dates()) {
                const HVDTimeKey pointKey(point.date);
                const std::string names = start.name + " to " + end.name + " / " + point.name;
                const HVDateSlot pointSlot = HVDateSlot::from_date(point.date);
                EXPECT_EQ(HVDTimeKey::slot_less(slot, startKey, point.date, pointKey), slot < pointSlot) << names;
                EXPECT_EQ(HVDTimeKey::slot_greater(slot, startKey, point.date, pointKey), slot > pointSlot) << names;
                EXPECT_EQ(slotKeys.contains(point.date, pointKey), slot.contains(point.date)) << names;
            }
        }
    }
}

// Over every sequence of three of the dates (and each rising run of the
// valid ones), a key said to have none earlier after it has none, as the
// dates tell; in a rising run of valid dates every key is said so.
TEST(FinTimeKeys, SequenceTellsOnlyOfKeysWithNoneEarlierAfter) {
    const std::vector<NamedDate> all = dates();
    // All keys are taken before the first question, because an answer is about the whole sequence.
    // For next year, noon, noon the first key must get a no, since noon follows and is earlier. A
    // no is skipped as it promises nothing; a yes is checked against each later date.
    const auto check = [](const std::vector<NamedDate>& taken) {
        HVDTimeKey::Sequence sequence;
        for (const NamedDate& d : taken) sequence.take(HVDTimeKey(d.date));
        for (size_t at = 0; at < taken.size(); ++at) {
            if (!sequence.none_earlier_after(HVDTimeKey(taken[at].date))) continue;
            std::string names;
            for (const NamedDate& d : taken) names += d.name + "; ";
            EXPECT_TRUE(taken[at].date.is_valid()) << names << at;
            for (size_t later = at + 1; later < taken.size(); ++later)
                EXPECT_FALSE(taken[later].date < taken[at].date) << names << at << " before " << later;
        }
        return sequence;
    };
    for (const NamedDate& a : all)
        for (const NamedDate& b : all)
            for (const NamedDate& c : all) check({a, b, c});
    const HVDate noon = utc(2026, 12, 15, 12);
    const std::vector<NamedDate> rising = {{"a second earlier", utc(2026, 12, 15, 11, 59, 59)},
                                           {"noon", noon},
                                           {"noon in another zone", in_zone(noon, 72000)},
                                           {"a microsecond later", with_micro(noon, 1)},
                                           {"next year", utc(2027, 1, 1)}};
    // The check above would also pass if the sequence answered no to everything. This run, ties
    // included, therefore demands a yes for each key.
    const HVDTimeKey::Sequence sequence = check(rising);
    for (const NamedDate& d : rising) EXPECT_TRUE(sequence.none_earlier_after(HVDTimeKey(d.date))) << d.name;
}

}  // namespace
