// The fields nearly every entry leaves as made (tags, priority, duration,
// time type, acknowledge time, children) are kept
// apart and made on first change. An entry that never made them must behave
// in every way as one that made them at once.
#include "LibVezaz/tests/entrytestsupport.h"

#include "LibDate/date/hvfixedclock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace entryseldomtest {

using entrytest::kNow;
using entrytest::utc;
using entrytest::written;

// Applies the same change to two entries, one that makes its seldom part on first need and one
// forced to have it from the start, and requires both to show the same text. Each row of kCases is
// such a change, and the parameterised tests then copy, clear, remap or read the pair. Comparison
// goes mainly through shown(), which joins stored text, dump and fields into one string. A fixed
// clock keeps time stamps equal between the two. Equal text cannot tell whether a seldom part was
// made, so the last test compares addresses with the shared HVDEntrySeldom::made().
const int kVersion = 15;

// One change an entry is given; every one of them reaches the seldom fields,
// or leaves them as made.
struct SeldomCase {
    const char* name;
    std::function<void(HVDEntry&)> apply;
};

// The test library finds this by argument lookup, so it has to stay in the namespace of
// SeldomCase. Without it a failing case would be printed as raw bytes instead of by its name.
void PrintTo(const SeldomCase& c, std::ostream* out) {
    *out << c.name;
}

// The last row has to stay last, because full_entry() picks it by position. Some rows set a value
// that compares equal to the made one, such as -0 against a priority of 0.0, where an entry that
// skips equal values could lose the sign that another keeps.
const SeldomCase kCases[] = {
    {"nothing", [](HVDEntry&) {}},
    {"a title and a slot only",
     [](HVDEntry& e) {
         e.set_summary("Walk");
         e.set_time(HVDateSlot::from_range(utc(kNow), utc(kNow + 3600), false));
     }},
    {"tags",
     [](HVDEntry& e) {
         e.seldom_to_change().m_tags = {3, 4};
         e.seldom_to_change().m_rTags = {9};
     }},
    {"a start after", [](HVDEntry& e) { e.m_start.orig = utc(kNow - 86400); }},
    {"a working due date only", [](HVDEntry& e) { e.m_due.calc = utc(kNow); }},
    {"a priority with its id",
     [](HVDEntry& e) {
         // Three different numbers, so that a step mixing up orig, calc and id shows in the
         // comparison.
         HVCalcPair<double>& priority = e.seldom_to_change().m_priority;
         priority.orig = 2.5;
         priority.calc = 3.5;
         priority.id = 11;
     }},
    {"a priority of minus nought", [](HVDEntry& e) { e.set_field("Priority", "", "-0"); }},
    {"the made priority set", [](HVDEntry& e) { e.set_field("Priority", "", "0"); }},
    {"a duration half done",
     [](HVDEntry& e) {
         e.set_field("Duration", "", "1:30");
         e.set_field("Complete", "", "50");
     }},
    {"none done", [](HVDEntry& e) { e.set_field("Complete", "", "0"); }},
    {"completed", [](HVDEntry& e) { e.complete(utc(kNow)); }},
    {"dates as fields",
     [](HVDEntry& e) {
         e.set_field("Start_After", "", "2024-03-02");
         e.set_field("Due_Date", "", "");
     }},
    {"a time type", [](HVDEntry& e) { e.seldom_to_change().m_timeType.orig = 32; }},
    {"acknowledged", [](HVDEntry& e) { e.acknowledge(); }},
    {"a child", [](HVDEntry& e) { e.seldom_to_change().m_children.add(new HVDEntry()); }},
    {"everything",
     [](HVDEntry& e) {
         HVDEntrySeldom& rare = e.seldom_to_change();
         rare.m_tags = {1};
         // The start and due pairs belong to the entry itself and not to its seldom part, so they
         // are reached without the reference above.
         e.m_start.set_both(utc(kNow));
         e.m_due.orig = utc(kNow + 86400);
         rare.m_priority.set_both(-7.25);
         rare.m_timeType.calc = 6;
         e.set_field("Duration", "", "2:00");
         e.set_field("Complete", "", "25");
         e.acknowledge();
         e.set_bookmark(true);
     }},
};

std::string dumped(const HVDEntry& entry) {
    std::ostringstream out;
    entry.dump(out, 0);
    return out.str();
}

// Everything an entry shows of itself: its text, its dump and its fields.
std::string shown(const HVDEntry& entry) {
    static const char* const kFields[] = {"Title", "Details", "Children", "EntryType", "Start_Time", "End_Time",
                                          "Start_After", "Due_Date", "Duration", "Remaining", "Complete",
                                          "IsComplete", "IsActive", "Priority", "TimeType", "Bookmark",
                                          "Preserve"};
    std::string text = written(entry, kVersion) + dumped(entry);
    // One name and value to a line, so a failed comparison points to the field that differs.
    for (const char* field : kFields) text += std::string(field) + "=" + entry.field_text(field, "") + "\n";
    text += "complete=" + std::to_string(entry.is_complete()) +
            " acknowledged=" + std::to_string(entry.is_acknowledged()) +
            " children=" + std::to_string(entry.child_count()) + "\n";
    return text;
}

// The fields the entry stores, as texts.
std::string fields_shown(const HVDEntry& entry) {
    // Narrower than the list in shown(): Details, Children, EntryType, IsComplete and IsActive are
    // left out.
    static const char* const kFields[] = {"Title", "Start_Time", "End_Time", "Start_After", "Due_Date", "Duration",
                                          "Remaining", "Complete", "Priority", "TimeType", "Bookmark", "Preserve"};
    std::string text;
    for (const char* field : kFields) text += std::string(field) + "=" + entry.field_text(field, "") + "\n";
    return text + "complete=" + std::to_string(entry.is_complete()) +
           " acknowledged=" + std::to_string(entry.is_acknowledged()) + "\n";
}

// The entry's own part of what it shows, apart from the record's part and
// the children.
std::string entry_shown(const HVDEntry& entry) {
    const std::string dump = dumped(entry);
    // Cuts the dump where the base class begins. If that marker were not found, the whole dump
    // would be kept and record values would enter the comparison.
    return dump.substr(0, dump.find(" Base Class")) + fields_shown(entry);
}

// What a read gives: the stored values (the working ones stay as they were).
std::string stored_shown(const HVDEntry& entry) {
    // The dump is left out because an entry filled beforehand keeps working values, such as a time
    // type calc of 6, that a new entry lacks.
    return written(entry, kVersion) + fields_shown(entry);
}

// A new entry whose value pairs have the ids of another's: clearing keeps them.
std::unique_ptr<HVDEntry> new_with_ids_of(const HVDEntry& source) {
    auto entry = std::make_unique<HVDEntry>();
    entry->m_time.id = source.m_time.id;
    entry->m_start.id = source.m_start.id;
    entry->m_due.id = source.m_due.id;
    entry->m_person.id = source.m_person.id;
    const HVDEntrySeldom& rare = source.seldom();
    // The id is tested first because seldom_to_change() makes the part. A source with the made id
    // of -1 must not cause the new entry to get one.
    if (rare.m_priority.id != -1) entry->seldom_to_change().m_priority.id = rare.m_priority.id;
    if (rare.m_duration.id != -1) entry->seldom_to_change().m_duration.id = rare.m_duration.id;
    if (rare.m_timeType.id != -1) entry->seldom_to_change().m_timeType.id = rare.m_timeType.id;
    return entry;
}

// An entry that made its seldom part when it was made, as every entry once did.
std::unique_ptr<HVDEntry> made_whole() {
    auto entry = std::make_unique<HVDEntry>();
    // Called for its effect alone: asking for a changeable part makes it, even though nothing is
    // then changed.
    entry->seldom_to_change();
    return entry;
}

std::unique_ptr<HVDEntry> made_lazy() {
    return std::make_unique<HVDEntry>();
}

// An entry holding a little of every seldom field, for copies and reads to overwrite.
std::unique_ptr<HVDEntry> full_entry() {
    auto entry = made_lazy();
    // The index is the length less one, the row that sets everything. That row has no child, so
    // one is added next.
    kCases[sizeof(kCases) / sizeof(kCases[0]) - 1].apply(*entry);
    entry->seldom_to_change().m_children.add(new HVDEntry());
    return entry;
}

class EntrySeldomFields : public ::testing::TestWithParam<SeldomCase> {
protected:
    void SetUp() override {
        m_lazy = made_lazy();
        m_whole = made_whole();
        GetParam().apply(*m_lazy);
        GetParam().apply(*m_whole);
    }

    void expect_alike(const HVDEntry& lazy, const HVDEntry& whole, const std::string& step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(shown(lazy), shown(whole));
    }

    // Set up with the fixture, before SetUp() applies the change. On a running clock the two
    // acknowledge times could differ and fail the comparison for no good reason.
    HVFixedClock m_clock{kNow};
    std::unique_ptr<HVDEntry> m_lazy;
    std::unique_ptr<HVDEntry> m_whole;
};

TEST_P(EntrySeldomFields, ShowsAsAnEntryMadeWhole) {
    expect_alike(*m_lazy, *m_whole, "as changed");
}

TEST_P(EntrySeldomFields, CopiesAsAnEntryMadeWhole) {
    expect_alike(HVDEntry(*m_lazy), HVDEntry(*m_whole), "copy made");
    for (const bool wholeTarget : {false, true}) {
        std::unique_ptr<HVDEntry> fromLazy = wholeTarget ? made_whole() : made_lazy();
        std::unique_ptr<HVDEntry> fromWhole = made_whole();
        fromLazy->assign(*m_lazy);
        fromWhole->assign(*m_whole);
        expect_alike(*fromLazy, *fromWhole, wholeTarget ? "assigned to a whole entry" : "assigned to a new entry");
    }
    // The targets already hold tags, a priority and more. A source that never made its seldom part
    // must still replace these with the made values, or the old ones would survive the assignment.
    std::unique_ptr<HVDEntry> fullFromLazy = full_entry();
    std::unique_ptr<HVDEntry> fullFromWhole = full_entry();
    fullFromLazy->assign(*m_lazy);
    fullFromWhole->assign(*m_whole);
    expect_alike(*fullFromLazy, *fullFromWhole, "assigned over every field");
}

TEST_P(EntrySeldomFields, ClearsAsAnEntryMadeWhole) {
    for (const bool all : {false, true}) {
        // Clearing destroys what it tests, so each pass builds and changes its own pair instead of
        // using the fixture's.
        std::unique_ptr<HVDEntry> lazy = made_lazy();
        std::unique_ptr<HVDEntry> whole = made_whole();
        GetParam().apply(*lazy);
        GetParam().apply(*whole);
        lazy->clear(all);
        whole->clear(all);
        expect_alike(*lazy, *whole, all ? "cleared whole" : "cleared");
        // A plain new entry would not do as the model, since clear(false) keeps pair ids: the row
        // with priority id 11 still has 11 afterwards. The record's part is cut off as well,
        // because that clearing keeps it too.
        EXPECT_EQ(entry_shown(*lazy), entry_shown(*new_with_ids_of(*lazy))) << "cleared to the made values";
    }
}

TEST_P(EntrySeldomFields, RemapsIdsAsAnEntryMadeWhole) {
    // -2 is the unset value, so remapping it must change even an entry without a seldom part of
    // its own: its time type has to become 77. 32 and 6 are the time types set by two of the rows,
    // one in orig and one in calc.
    for (const int oldId : {-2, 32, 6}) {
        std::unique_ptr<HVDEntry> lazy = made_lazy();
        std::unique_ptr<HVDEntry> whole = made_whole();
        GetParam().apply(*lazy);
        GetParam().apply(*whole);
        lazy->remap_id(oldId, 77);
        whole->remap_id(oldId, 77);
        expect_alike(*lazy, *whole, "remapped from " + std::to_string(oldId));
    }
}

TEST_P(EntrySeldomFields, ReadsBackAsAnEntryMadeWhole) {
    // Both entries read the text of the whole one, so a difference can come only from the reading.
    const std::string text = written(*m_whole, kVersion);
    std::unique_ptr<HVDEntry> lazy = made_lazy();
    std::unique_ptr<HVDEntry> whole = made_whole();
    ASSERT_EQ(lazy->read_from_text(text, kVersion), 0);
    ASSERT_EQ(whole->read_from_text(text, kVersion), 0);
    expect_alike(*lazy, *whole, "read into a new entry");
    std::unique_ptr<HVDEntry> fullLazy = full_entry();
    std::unique_ptr<HVDEntry> fullWhole = full_entry();
    fullWhole->seldom_to_change();
    ASSERT_EQ(fullLazy->read_from_text(text, kVersion), 0);
    ASSERT_EQ(fullWhole->read_from_text(text, kVersion), 0);
    expect_alike(*fullLazy, *fullWhole, "read over every field");
    // Values the text does not name must be reset. For the row that changes nothing, the text has
    // no priority, yet the target held -7.25 and has to end at 0.
    EXPECT_EQ(stored_shown(*fullLazy), stored_shown(*lazy)) << "read over every field as into a new entry";
    std::unique_ptr<HVDEntry> registered = entrytest::read_block<HVDEntry>(text, kVersion);
    ASSERT_TRUE(registered);
    expect_alike(*registered, *whole, "made by the class registry");
}

// Each row runs through each TEST_P above, so a new row needs no further code.
INSTANTIATE_TEST_SUITE_P(Cases, EntrySeldomFields, ::testing::ValuesIn(kCases));

TEST(EntrySeldomPart, NewAndReadEntriesWithoutSeldomFieldsMakeNone) {
    HVFixedClock clock(kNow);
    HVDEntry entry;
    entry.set_summary("Walk");
    // Comparing addresses is the point: a private part holding the same values would show the same
    // text but lie elsewhere. Reading and copying, below, must not make one either.
    EXPECT_EQ(&entry.seldom(), &HVDEntrySeldom::made());
    std::unique_ptr<HVDEntry> read = entrytest::read_block<HVDEntry>(written(entry, kVersion), kVersion);
    ASSERT_TRUE(read);
    EXPECT_EQ(&read->seldom(), &HVDEntrySeldom::made());
    HVDEntry copy(entry);
    EXPECT_EQ(&copy.seldom(), &HVDEntrySeldom::made());
}

}  // namespace entryseldomtest
