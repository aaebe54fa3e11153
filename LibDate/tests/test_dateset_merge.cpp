// Date sets: ordering, merging, membership, storage and the create function.
#include "LibCore/error/hverrdetails.h"
#include "LibDate/dateset/hvdateset.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <vector>

using datetest::at;

namespace {

HVDateSlot range(const HVDate& start, const HVDate& end) {
    return HVDateSlot::from_range(start, end, false);
}

// The set's ranges as (start, end, id) for comparison.
struct Range {
    HVDate start;
    HVDate end;
    int id;
    // The id counts as well, so two ranges over the same time with different ids are not equal.
    bool operator==(const Range& o) const { return start == o.start && end == o.end && id == o.id; }
};

// GoogleTest prints the ranges with this when a comparison fails. It has to stay in the namespace
// of Range to be found.
std::ostream& operator<<(std::ostream& out, const Range& r) {
    return out << r.start << "=" << r.end << "=" << r.id;
}

// Copies the ranges in the set's own order, so comparing the result with a list checks sorting as
// well as merging.
std::vector<Range> ranges_of(const HVDateSet& set) {
    std::vector<Range> out;
    for (int i = 0; i < set.size(); ++i)
        out.push_back({set.at(i)->m_date.m_start, set.at(i)->m_date.m_end, set.at(i)->m_id});
    return out;
}

class DateSetTest : public datetest::DateTest {};

// The added ranges are listed in the order of the add calls, the expected ones in the order the
// set must hold them.
struct MergeCase {
    const char* name;
    std::vector<Range> added;
    std::vector<Range> expected;
};

// No case calls normalise, so sorting and merging must show after add alone.
TEST_F(DateSetTest, AddKeepsOrderAndMergesSameIds) {
    const HVDate d10 = at(2024, 1, 1, 10), d11 = at(2024, 1, 1, 11), d12 = at(2024, 1, 1, 12),
                 d13 = at(2024, 1, 1, 13), d14 = at(2024, 1, 1, 14);
    // A whole day ends at 23:59:59, a second before the next one starts. The two days therefore do
    // not touch and stay separate, unlike 10-12 and 12-13, which share an end and become 10-13.
    const HVDate day1 = at(2024, 1, 1), day1End = at(2024, 1, 1, 23, 59, 59), day2 = at(2024, 1, 2),
                 day2End = at(2024, 1, 2, 23, 59, 59);
    // In the bridged case the id 0 ranges 10-11 and 11-14 touch and become 10-14, although 11-12
    // with id 1 lies among them. Equal ranges sort by id. A zero-length range is kept when it is
    // alone and dropped when a longer one is present, whatever its id.
    const MergeCase cases[] = {
        {"overlap, same id", {{d10, d12, 0}, {d11, d14, 0}}, {{d10, d14, 0}}},
        {"overlap, other ids", {{d11, d14, 1}, {d10, d12, 0}}, {{d10, d12, 0}, {d11, d14, 1}}},
        {"touching ends", {{d10, d12, 0}, {d12, d13, 0}}, {{d10, d13, 0}}},
        {"whole days", {{day2, day2End, 0}, {day1, day1End, 0}}, {{day1, day1End, 0}, {day2, day2End, 0}}},
        {"inside", {{d10, d14, 0}, {d11, d12, 0}}, {{d10, d14, 0}}},
        {"bridged over another id", {{d10, d11, 0}, {d11, d12, 1}, {d11, d14, 0}}, {{d10, d14, 0}, {d11, d12, 1}}},
        {"equal ranges by id", {{d10, d12, 2}, {d10, d12, 1}}, {{d10, d12, 1}, {d10, d12, 2}}},
        {"one zero-length range stays", {{d10, d10, 0}}, {{d10, d10, 0}}},
        {"zero-length ranges go with company", {{d10, d10, 0}, {d12, d13, 1}, {d14, d14, 2}}, {{d12, d13, 1}}},
    };
    for (const MergeCase& c : cases) {
        HVDateSet set;
        for (const Range& r : c.added) set.add(range(r.start, r.end), r.id);
        EXPECT_EQ(c.expected, ranges_of(set)) << c.name;
    }
}

TEST_F(DateSetTest, OpenEndsMergeAndEnd) {
    HVDateSet set;
    set.add(range(at(2024, 1, 5), HVDate::end_of_time()), 0);
    // Ends on 6 January, inside the open range that starts on the 5th, so the joined range starts
    // on the 1st.
    set.add(range(at(2024, 1, 1), at(2024, 1, 6)), 0);
    set.add(range(at(2024, 1, 7), HVDate()), 0);
    set.normalise(true);
    ASSERT_GE(set.size(), 1);
    EXPECT_TRUE(set.contains(at(2030, 1, 1)));
    EXPECT_FALSE(set.contains(at(2023, 12, 31)));
}

// Ranges without an end take in every later range of their id, whatever order they come in.
TEST_F(DateSetTest, OpenEndedRangesFoldIntoOne) {
    // An open end is given in two ways here, as end_of_time() and as an empty HVDate(). The March
    // range lies within either of them and must vanish into the result.
    const std::vector<Range> added = {{at(2024, 1, 5), HVDate::end_of_time(), 0},
                                      {at(2024, 1, 1), at(2024, 1, 6), 0},
                                      {at(2024, 1, 7), HVDate(), 0},
                                      {at(2024, 3, 1), at(2024, 3, 2), 0}};
    // Rotates the list so that each range comes first once: with first = 2 the order is 2, 3, 0,
    // 1.
    for (int first = 0; first < 4; ++first) {
        HVDateSet set;
        for (int i = 0; i < 4; ++i) {
            const Range& r = added[(first + i) % 4];
            set.add(range(r.start, r.end), r.id);
        }
        set.normalise(true);
        ASSERT_EQ(1, set.size()) << first;
        EXPECT_EQ(at(2024, 1, 1), set.at(0)->m_date.m_start) << first;
        // The merged end is not a valid date, so code that reads a merged set must check
        // is_valid() before using m_end as a time.
        EXPECT_FALSE(set.at(0)->m_date.m_end.is_valid()) << first;
    }
}

TEST_F(DateSetTest, ContainsIsInclusiveAndStopsAtLaterStarts) {
    HVDateSet set;
    set.add(range(at(2024, 1, 1, 10), at(2024, 1, 1, 12)), 0);
    set.add(range(at(2024, 1, 3), at(2024, 1, 4)), 1);
    EXPECT_TRUE(set.contains(at(2024, 1, 1, 10)));
    EXPECT_TRUE(set.contains(at(2024, 1, 1, 12)));
    EXPECT_TRUE(set.contains(at(2024, 1, 3, 12)));
    EXPECT_FALSE(set.contains(at(2024, 1, 1, 9)));
    // Midnight on the 2nd falls in the gap between noon on the 1st and the start of the 3rd.
    EXPECT_FALSE(set.contains(at(2024, 1, 2)));
    EXPECT_FALSE(set.contains(at(2024, 1, 5)));
    EXPECT_FALSE(HVDateSet().contains(at(2024, 1, 1)));
}

TEST_F(DateSetTest, RemoveAtIgnoresBadIndices) {
    HVDateSet set;
    set.add(range(at(2024, 1, 1), at(2024, 1, 2)), 0);
    set.add(range(at(2024, 1, 5), at(2024, 1, 6)), 0);
    // A bad index returns ok too, so the return value does not tell a caller whether an entry was
    // removed.
    EXPECT_EQ(HVErrC_ok, set.remove_at(-1));
    EXPECT_EQ(HVErrC_ok, set.remove_at(2));
    EXPECT_EQ(2, set.size());
    EXPECT_EQ(HVErrC_ok, set.remove_at(0));
    ASSERT_EQ(1, set.size());
    EXPECT_EQ(at(2024, 1, 5), set.at(0)->m_date.m_start);
    set.clear();
    EXPECT_EQ(0, set.size());
}

TEST_F(DateSetTest, EqualityCopyAndAssignment) {
    HVDateSet a;
    a.add(range(at(2024, 1, 1), at(2024, 1, 2)), 0);
    a.add(range(at(2024, 2, 1), at(2024, 2, 2)), 0);
    HVDateSet b(a);
    EXPECT_EQ(a, b);
    HVDateSet c;
    c.add(range(at(2024, 1, 1), at(2024, 1, 2)), 0);
    // Only the second id differs from the first set, which is enough to make the sets unequal.
    c.add(range(at(2024, 2, 1), at(2024, 2, 2)), 1);
    EXPECT_NE(a, c);
    c = a;
    EXPECT_EQ(a, c);
    // Assigning a set to itself must not empty it before the copy.
    c = c;
    EXPECT_EQ(a, c);
    // Clearing the copy must leave the source alone, so the two may not share their entries.
    b.clear();
    EXPECT_EQ(2, a.size());
}

TEST_F(DateSetTest, EntryTextForm) {
    HVDateSetEntry entry = HVDateSetEntry::from_slot(HVDateSlot::from_date(at(2024, 3, 5, 14, 7, 9, 72000)), 0);
    std::ostringstream out;
    out << entry;
    // A slot made from one date has & where a range has its second date, and the id follows the
    // last = sign.
    EXPECT_EQ("090704040202024072000&=0", out.str());

    HVDateSetEntry back;
    std::istringstream in(out.str());
    EXPECT_TRUE(static_cast<bool>(in >> back));
    EXPECT_EQ(entry, back);

    HVDateSetEntry noId;
    std::istringstream slotOnly("090704040202024072000=090705040202024072000");
    // Without an id the stream fails, but the slot read so far is kept and the id is -1. The two
    // dates in the text differ only in 04 against 05, the hour from 14:07 to 15:07.
    EXPECT_FALSE(static_cast<bool>(slotOnly >> noId));
    EXPECT_EQ(at(2024, 3, 5, 15, 7, 9, 72000), noId.m_date.m_end);
    EXPECT_EQ(-1, noId.m_id);

    HVDateSetEntry negative;
    std::istringstream minus("090704040202024072000&=-7");
    minus >> negative;
    // Negative ids are read as they stand, so a stored -1 looks the same as a missing id.
    EXPECT_EQ(-7, negative.m_id);
}

std::string stored_text(const HVDateSet& set) {
    std::string text;
    // EXPECT and not ASSERT, because the fatal macros return without a value and only work in void
    // functions.
    EXPECT_EQ(HVErrC_ok, set.write_to_text(text, 0));
    return text;
}

// Reads a set from its stored text and hands it to the caller, who owns it. The result is null
// when the text yields no HVDateSet, so callers assert on it before use.
std::unique_ptr<HVDateSet> read_set(const std::string& text) {
    HVObject* object = nullptr;
    EXPECT_FALSE(is_error(HVObject::read_new_from_text(text, &object, 0)));
    HVDateSet* set = dynamic_cast<HVDateSet*>(object);
    EXPECT_NE(nullptr, set);
    // An object of another class would not be owned by the returned pointer, so it is deleted
    // here; deleting null does nothing.
    if (!set) delete object;
    return std::unique_ptr<HVDateSet>(set);
}

TEST_F(DateSetTest, StoredFormMatchesGoldenAndReadsBack) {
    HVDateSet set;
    set.add(range(at(2024, 1, 1), at(2024, 1, 1, 23, 59, 59)), 0);
    set.add(range(at(2024, 3, 5, 14, 7, 9, 72000), at(2024, 3, 5, 15, 7, 9, 72000)), 3);
    const std::string text = stored_text(set);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("dateset/stored.txt")), text);
    std::unique_ptr<HVDateSet> back = read_set(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(set, *back);
}

// Stored ranges come back sorted, merged and without empty ranges; a value
// without its id keeps the slot with id -1.
TEST_F(DateSetTest, ReadingNormalisesAndKeepsPartialValues) {
    std::unique_ptr<HVDateSet> set = read_set(hvtest::read_file(HV_TEST_DATA("dateset/unsorted.txt")));
    ASSERT_TRUE(set);
    const std::vector<Range> expected = {{at(2024, 1, 1, 10), at(2024, 1, 1, 14), 0},
                                         {at(2024, 2, 1), at(2024, 2, 2), -1}};
    EXPECT_EQ(expected, ranges_of(*set));
}

TEST_F(DateSetTest, CreateMakesDefaultsAndCopiesAndRefusesOtherClasses) {
    HVObject* made = nullptr;
    ASSERT_EQ(HVErrC_ok, HVDateSet::create(&made, nullptr));
    std::unique_ptr<HVObject> fresh(made);
    ASSERT_NE(nullptr, dynamic_cast<HVDateSet*>(fresh.get()));

    HVDateSet source;
    source.add(range(at(2024, 1, 1), at(2024, 1, 2)), 4);
    ASSERT_EQ(HVErrC_ok, HVDateSet::create(&made, &source));
    std::unique_ptr<HVObject> copy(made);
    EXPECT_EQ(source, *dynamic_cast<HVDateSet*>(copy.get()));

    HVObject other;
    // Still points to the copy owned above; without the reset the last check could not show that a
    // refused create leaves the pointer null.
    made = nullptr;
    try {
        HVDateSet::create(&made, &other);
        // Reached only if create returns instead of throwing.
        ADD_FAILURE() << "no error reported";
    } catch (const HVErrDetails&) {
        EXPECT_EQ("Dynamic cast to HVDateSet failed.", HVError::instance()->current_message(0));
    }
    EXPECT_EQ(nullptr, made);
}

TEST_F(DateSetTest, DumpMatchesGolden) {
    HVDateSet set;
    set.add(range(at(2024, 1, 1, 10), at(2024, 1, 1, 12)), 0);
    std::ostringstream out;
    set.dump(out, 0);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("dateset/dump.txt")), out.str());
}

}  // namespace
