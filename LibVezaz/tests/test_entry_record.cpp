// The entry record: unset values, setters and the skip flag, the time, id remap, copies,
// creation and the dump.
#include "LibVezaz/tests/entrytestsupport.h"

#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/errorcapturetestsupport.h"

#include <functional>
#include <sstream>
#include <gtest/gtest.h>

using entrytest::kNow;
using entrytest::utc;

// Exercises a single HVDEntry through its accessors and members: what it holds when made or
// cleared, which changes stamp its modify time, and how copying, id remapping, creation and
// dumping treat it. Most values are pairs, where the plain getters and setters work on orig, and
// calc is a separate working value that the tests read directly. Tags, priority, duration and the
// like are read through seldom() and changed through seldom_to_change(). Tests that expect a stamp
// set up an HVFixedClock first, so now is kNow until the clock is advanced, and an end-of-time
// modify time means the entry was never marked.
TEST(EntryRecord, NewEntryHoldsTheUnsetValues) {
    HVDEntry entry;
    EXPECT_EQ(entry.kind(), 'O');
    EXPECT_EQ(entry.summary(), "");
    EXPECT_EQ(entry.text(), "");
    EXPECT_TRUE(entry.time().m_start.is_end_of_time());
    EXPECT_TRUE(entry.time().m_end.is_end_of_time());
    EXPECT_TRUE(entry.m_time.calc.m_start.is_end_of_time());
    EXPECT_TRUE(entry.m_start.orig.is_end_of_time());
    EXPECT_TRUE(entry.m_due.calc.is_end_of_time());
    EXPECT_EQ(entry.seldom().m_priority.orig, 0.0);
    EXPECT_EQ(entry.seldom().m_duration.orig, HVProgress());
    EXPECT_EQ(entry.person_id(), -2);
    EXPECT_EQ(entry.seldom().m_timeType.calc, -2);
    EXPECT_EQ(entry.m_person.id, -1);
    EXPECT_FALSE(entry.is_acknowledged());
    EXPECT_FALSE(entry.is_complete());
    EXPECT_FALSE(entry.bookmark());
    EXPECT_FALSE(entry.preserve());
    EXPECT_TRUE(entry.applies_child_specs());
    EXPECT_FALSE(entry.repeat().is_repeating());
    EXPECT_EQ(entry.default_capabilities(), 8);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the class line.
    EXPECT_EQ(entrytest::written(entry, 15).rfind("{HVDEntry\n", 0), 0u);
}

// A new entry holds what clearing gives an entry whose values were all changed.
TEST(EntryRecord, ANewEntryIsAClearedOne) {
    HVDEntry fresh;
    HVDEntry cleared;
    const HVDate now = HVDate::from_fields(2024, 2, 5, 10, 0, 0, 0, 0);
    // The members are changed directly, not through the setters, so no modify time is stamped.
    // Since clear(false) keeps record values such as the id, a mark made here might outlast the
    // clearing.
    cleared.m_person.set_both(5);
    cleared.seldom_to_change().m_timeType.set_both(6);
    cleared.m_time.set_both(HVDateSlot::from_range(now, now, false));
    cleared.m_start.set_both(now);
    cleared.m_due.set_both(now);
    cleared.seldom_to_change().m_priority.set_both(2.5);
    HVProgress half;
    half.set_completion(50.0);
    cleared.seldom_to_change().m_duration.set_both(half);
    cleared.seldom_to_change().m_ackTime = now;
    cleared.seldom_to_change().m_tags = {1, 2};
    cleared.seldom_to_change().m_rTags = {3};
    cleared.clear(false);
    std::ostringstream freshDump;
    std::ostringstream clearedDump;
    fresh.dump(freshDump, 0);
    cleared.dump(clearedDump, 0);
    EXPECT_EQ(clearedDump.str(), freshDump.str());
    EXPECT_EQ(entrytest::written(cleared, 15), entrytest::written(fresh, 15));
}

// Each setter compares first; the four value setters clear the one-shot skip
// flag whatever happened, the two flag setters leave it alone.
TEST(EntryRecord, SettersMarkOnlyChangesAndHandleTheSkipFlag) {
    // Built once and captured by value, so that repeated calls of the time case pass an equal
    // slot.
    HVDateSlot slot = HVDateSlot::from_range(utc(kNow), utc(kNow + 3600), false);
    struct Case {
        const char* name;
        std::function<void(HVDEntry&)> set;
        bool clearsSkip;
    } cases[] = {
        {"summary", [](HVDEntry& e) { e.set_summary("Call"); }, true},
        {"text", [](HVDEntry& e) { e.set_text("Line one\nLine two"); }, true},
        {"person", [](HVDEntry& e) { e.set_person_id(12); }, true},
        {"time", [slot](HVDEntry& e) { e.set_time(slot); }, true},
        {"bookmark", [](HVDEntry& e) { e.set_bookmark(true); }, false},
        {"preserve", [](HVDEntry& e) { e.set_preserve(true); }, false},
    };
    // Each case calls its setter three times with one value. The first call changes an unset entry
    // and stamps kNow, the second comes 60 seconds later and must leave that stamp, and the third
    // shows what an equal value does to the skip flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HVFixedClock clock(kNow);
        HVDEntry entry;
        c.set(entry);
        EXPECT_EQ(entry.modify_time(), utc(kNow));
        // Without this step a wrong second stamp would equal the first and go unnoticed.
        clock.advance_seconds(60);
        c.set(entry);
        EXPECT_EQ(entry.modify_time(), utc(kNow)) << "an equal value marks nothing";
        entry.set_skip_next_mark(true);
        c.set(entry);
        EXPECT_EQ(entry.skips_next_mark(), !c.clearsSkip);
    }
}

// The flag silences one setter and is used up by it: "Quiet" is stored with no stamp, and the next
// change, "Loud", is marked as usual.
TEST(EntryRecord, AChangeUnderTheSkipFlagIsStoredButNotMarked) {
    HVFixedClock clock(kNow);
    HVDEntry entry;
    entry.set_skip_next_mark(true);
    entry.set_summary("Quiet");
    EXPECT_EQ(entry.summary(), "Quiet");
    EXPECT_TRUE(entry.modify_time().is_end_of_time());
    EXPECT_FALSE(entry.skips_next_mark());
    entry.set_summary("Loud");
    EXPECT_EQ(entry.modify_time(), utc(kNow));
}

TEST(EntryRecord, TimeSetterSeesZoneCodesAndLeavesTheWorkingSlot) {
    HVFixedClock clock(kNow);
    HVDEntry entry;
    HVDateSlot slot = HVDateSlot::from_date(utc(kNow));
    entry.set_time(slot);
    clock.advance_seconds(60);
    HVDateSlot zoned = slot;
    // Only the zone code changes here. Slots that differ in nothing else must still compare
    // unequal, or the setter would take the new slot for the old one, drop the zone and leave the
    // stamp at kNow.
    zoned.m_start.set_zone(5);
    ASSERT_NE(zoned, slot);
    entry.set_time(zoned);
    EXPECT_EQ(entry.time(), zoned);
    EXPECT_EQ(entry.modify_time(), utc(kNow + 60));
    // The setter writes orig alone, so the working slot still has its unset value after two calls.
    EXPECT_TRUE(entry.m_time.calc.m_start.is_end_of_time());
}

// The halves of a pair are matched one by one. Person and time type start as 5/6 and 8/5, and
// remapping 5 to 7 gives 7/6 and 8/7.
TEST(EntryRecord, RemapChangesEachValueThatHeldTheOldId) {
    HVDEntry entry;
    entry.m_person.orig = 5;
    entry.m_person.calc = 6;
    entry.seldom_to_change().m_timeType.orig = 8;
    entry.seldom_to_change().m_timeType.calc = 5;
    entry.remap_id(5, 7);
    EXPECT_EQ(entry.m_person.orig, 7);
    EXPECT_EQ(entry.m_person.calc, 6);
    EXPECT_EQ(entry.seldom().m_timeType.orig, 8);
    EXPECT_EQ(entry.seldom().m_timeType.calc, 7);
    // The database's replace-id call reaches the same step.
    entry.replace_id(7, -1);
    EXPECT_EQ(entry.person_id(), -1);
}

TEST(EntryRecord, CompleteMeansOneHundredPercent) {
    HVDEntry entry;
    // Just below the limit, to show that completion is not rounded up: 99.9 is still incomplete.
    entry.seldom_to_change().m_duration.orig.set_completion(99.9);
    EXPECT_FALSE(entry.is_complete());
    EXPECT_EQ(entry.complete(utc(kNow)), HVErrC_ok);
    EXPECT_TRUE(entry.is_complete());
    EXPECT_TRUE(entry.modify_time().is_end_of_time()) << "completing marks nothing";
}

TEST(EntryRecord, AcknowledgingTakesNowWithoutMarking) {
    HVFixedClock clock(kNow);
    HVDEntry entry;
    entry.acknowledge();
    EXPECT_TRUE(entry.is_acknowledged());
    EXPECT_EQ(entry.ack_time(), utc(kNow));
    EXPECT_TRUE(entry.modify_time().is_end_of_time());
}

TEST(EntryRecord, CopiesTakeEveryPairWholeAndTheRecordPart) {
    HVDEntry source;
    source.set_summary("Title");
    source.set_text("Details");
    source.seldom_to_change().m_tags = {3, 4};
    source.seldom_to_change().m_rTags = {9};
    // The two values and the id all differ, so a copy that took one value for both, or left out
    // the id, would fail below.
    source.seldom_to_change().m_priority.orig = 2.5;
    source.seldom_to_change().m_priority.calc = 3.5;
    source.seldom_to_change().m_priority.id = 11;
    source.m_due.calc = utc(kNow);
    source.set_bookmark(true);
    source.set_preserve(true);
    source.seldom_to_change().m_ackTime = utc(kNow);
    source.set_id(40, utc(kNow), true);

    // Copy construction and assign() are separate ways to the same result, so both targets go
    // through the same expectations.
    HVDEntry copy(source);
    HVDEntry assigned;
    assigned.assign(source);
    for (const HVDEntry* entry : {&copy, &assigned}) {
        EXPECT_EQ(entry->id(), 40);
        EXPECT_EQ(entry->summary(), "Title");
        EXPECT_EQ(entry->text(), "Details");
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(entry->seldom().m_tags, (std::vector<int>{3, 4}));
        EXPECT_EQ(entry->seldom().m_rTags, (std::vector<int>{9}));
        EXPECT_EQ(entry->seldom().m_priority.orig, 2.5);
        EXPECT_EQ(entry->seldom().m_priority.calc, 3.5);
        EXPECT_EQ(entry->seldom().m_priority.id, 11);
        EXPECT_EQ(entry->m_due.calc, utc(kNow));
        EXPECT_TRUE(entry->bookmark());
        EXPECT_TRUE(entry->preserve());
        EXPECT_EQ(entry->ack_time(), utc(kNow));
        EXPECT_EQ(entry->child_count(), 0);
    }
}

// clear(false) empties the values but keeps id 40 and the priority pair's id 4. Only clear(true)
// puts the record's id back to -1.
TEST(EntryRecord, ClearAllAlsoResetsTheRecordPart) {
    HVDEntry entry;
    entry.set_summary("Title");
    entry.seldom_to_change().m_priority.id = 4;
    entry.set_id(40, utc(kNow), true);
    entry.clear(false);
    EXPECT_EQ(entry.summary(), "");
    EXPECT_EQ(entry.id(), 40);
    EXPECT_EQ(entry.seldom().m_priority.id, 4) << "pair ids survive clearing";
    entry.clear(true);
    EXPECT_EQ(entry.id(), -1);
}

TEST(EntryRecord, CreateMakesDefaultsCopiesAndRefusesOtherClasses) {
    HVObject* made = nullptr;
    ASSERT_EQ(HVDEntry::create(&made, nullptr), HVErrC_ok);
    // The new object comes back as a raw pointer, so it is wrapped at once, before made is used
    // for the next call.
    std::unique_ptr<HVObject> fresh(made);
    ASSERT_NE(dynamic_cast<HVDEntry*>(fresh.get()), nullptr);

    HVDEntry source;
    source.set_summary("Copied");
    ASSERT_EQ(HVDEntry::create(&made, &source), HVErrC_ok);
    std::unique_ptr<HVObject> copy(made);
    EXPECT_EQ(dynamic_cast<HVDEntry&>(*copy).summary(), "Copied");

    hvtest::QuietErrors quiet;
    HVDBNote note;
    // Until here made still points at the copy. Emptying it lets the last check show that a
    // refused create leaves the caller's pointer alone.
    made = nullptr;
    // The refusal arrives as a thrown error and not as a returned code, so its details are taken
    // from the exception.
    const HVErrDetails refused = hvtest::thrown_detail([&] { HVDEntry::create(&made, &note); });
    EXPECT_EQ(refused.code(), HVErrC_DynamicCast);
    EXPECT_EQ(refused.message(0), "Dynamic cast to HVDEntry failed.");
    EXPECT_EQ(made, nullptr);
}

TEST(EntryRecord, DumpListsTheMembersInOrder) {
    HVDEntry entry;
    entry.set_summary("Walk");
    entry.seldom_to_change().m_tags = {7};
    std::ostringstream out;
    entry.dump(out, 0);
    const std::string dump = out.str();
    const std::string golden = entrytest::fixture("entry/dump_head.txt");
    // The fixture holds only the head of the dump, so just that many characters are compared. The
    // 15 characters after it must be the indented HVDBObject line with its line end, which shows
    // that the entry's own members stop there.
    EXPECT_EQ(dump.substr(0, golden.size()), golden);
    EXPECT_EQ(dump.substr(golden.size(), 15), "    HVDBObject\n");
}
