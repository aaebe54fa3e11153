// The texts of an entry's fields, as the system values of every entry kind
// take them, against the same texts made the plain way: the locale's number
// and integer patterns and the date formatter that replaces each code in turn.
// And the values handed back to an entry's fields: those its keys say it takes
// nothing of, which a fit leaves out.
#include "LibVezaz/tests/entrytestsupport.h"

#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvlocale.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdgroup.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using entrytest::kNow;
using entrytest::utc;

namespace {

const char* const kTextFieldNames[] = {
    "Id",       "Spec",     "Title",     "Details",  "Children", "EntryType", "Start_Time", "End_Time",  "Start_After",
    "Due_Date", "Duration", "Remaining", "Complete", "Priority", "TimeType",  "Bookmark",   "Preserve",  "Repeating",
};

std::string plain_date_text(const HVDate& date) {
    return date.format_each_code("");
}

std::string plain_length_text(const HVDuration& length) {
    return length.greater_than_seconds(0) ? length.to_clock_text(false) : std::string();
}

std::string plain_kind_text(char kind) {
    static const std::pair<char, const char*> kKindNames[] = {
        {'A', "Event"}, {'D', "Address"}, {'J', "Journal"}, {'L', "Place"}, {'P', "Person"}, {'T', "Task"},
    };
    for (const auto& kindName : kKindNames)
        if (kindName.first == kind) return kindName.second;
    return "Object";
}

// The text of a field by the rules of each field, each through the general way.
std::string plain_field_text(const HVDEntry& entry, const std::string& name) {
    const HVLocale& locale = *HVLocale::instance();
    const HVDEntrySeldom& rare = entry.seldom();
    const HVProgress& progress = rare.m_duration.orig;
    const HVDateSlot& slot = entry.m_time.orig;
    if (name == "Id") return locale.format_integer(entry.id(), "%d");
    if (name == "Spec") return "";
    if (name == "Title") return entry.display_name();
    if (name == "Details") return entry.text();
    if (name == "Children") return std::to_string(rare.m_children.size());
    if (name == "EntryType") return plain_kind_text(entry.kind());
    if (name == "Start_Time") return plain_date_text(slot.m_start);
    if (name == "End_Time")
        return slot.m_end.duration_since(slot.m_start) == HVDuration::s_zero ? "" : plain_date_text(slot.m_end);
    if (name == "Start_After") return plain_date_text(entry.m_start.orig);
    if (name == "Due_Date") return plain_date_text(entry.m_due.orig);
    if (name == "Duration") return plain_length_text(progress.duration());
    if (name == "Remaining") return plain_length_text(progress.remaining());
    if (name == "Complete") return locale.format_number(progress.completion(), "%g%%");
    if (name == "Priority") return locale.format_number(rare.m_priority.orig, "%0.0f");
    if (name == "TimeType") return std::to_string(rare.m_timeType.orig);
    if (name == "Bookmark") return entry.bookmark() ? "1" : "0";
    if (name == "Preserve") return entry.preserve() ? "1" : "0";
    return "";
}

const std::vector<std::function<std::unique_ptr<HVDEntry>()>>& entry_kinds() {
    static const std::vector<std::function<std::unique_ptr<HVDEntry>()>> kinds = {
        [] { return std::unique_ptr<HVDEntry>(new HVDPrayer()); },
        [] { return std::unique_ptr<HVDEntry>(new HVDPerson()); },
        [] { return std::unique_ptr<HVDEntry>(new HVDEvent()); },
        [] { return std::unique_ptr<HVDEntry>(new HVDJournal()); },
        [] { return std::unique_ptr<HVDEntry>(new HVDGroup()); },
        [] { return std::unique_ptr<HVDEntry>(new HVDEntry()); },
    };
    return kinds;
}

// Whole numbers on both sides of a thousand, halves, nought of either sign
// and numbers too large for a plain integer.
double some_number(std::mt19937& random) {
    static const double kNumbers[] = {0.0,   -0.0,  1.0,    7.0,     20.0,   99.0,  100.0,  999.0,  1000.0,
                                      1001.0, 0.5,   2.5,    3.5,     -1.0,   -7.25, 12.345, 99.999, 999.5,
                                      1e6,    1e15,  1e300,  -1000.0, 65536.0, 1e-7, 1234567.75};
    return kNumbers[random() % (sizeof kNumbers / sizeof kNumbers[0])];
}

int some_id(std::mt19937& random) {
    static const int kIds[] = {0, 1, 7, 999, 1000, 12345, 999999, 1000000, 1234567, INT_MAX, -1, -1234, INT_MIN};
    return random() % 3 == 0 ? static_cast<int>(random() % 200000) : kIds[random() % (sizeof kIds / sizeof kIds[0])];
}

void fill_entry(HVDEntry& entry, std::mt19937& random) {
    entrytest::fill_fields(entry, random);
    entry.set_id(some_id(random), utc(kNow), true);
    entry.seldom_to_change().m_priority.orig = some_number(random);
    entry.seldom_to_change().m_duration.orig.set_completion(some_number(random));
    for (int n = static_cast<int>(random() % 3); n > 0; --n) entry.seldom_to_change().m_children.add(new HVDEntry());
}

// Separators of every length, none among them.
void set_some_separators(HVLocale& locale, std::mt19937& random) {
    static const char* const kGroups[] = {",", ".", " ", "", "'", "\xc2\xa0"};
    static const char* const kDecimals[] = {".", ",", "::"};
    locale.set_group_separator(kGroups[random() % 6]);
    locale.set_decimal_point(kDecimals[random() % 3]);
    locale.set_date_style(static_cast<int>(random() % 11));
    locale.set_24_hour_clock(random() % 2 == 0);
}

class EntryFieldTexts : public ::testing::Test {
protected:
    HVFixedClock m_clock{utc(kNow)};
};

}  // namespace

TEST_F(EntryFieldTexts, EveryFieldOfEveryKindAsThePlainWay) {
    HVLocale& locale = *HVLocale::instance();
    const std::string group = locale.group_separator();
    const std::string decimal = locale.decimal_point();
    int compared = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        set_some_separators(locale, random);
        for (const auto& make : entry_kinds()) {
            std::unique_ptr<HVDEntry> entry = make();
            fill_entry(*entry, random);
            for (const char* name : kTextFieldNames) {
                const std::string expected = plain_field_text(*entry, name);
                ASSERT_EQ(entry->field_text_at(HVDEntry::field_key(name)), expected)
                    << name << " of kind " << entry->kind() << ", seed " << seed;
                ASSERT_EQ(entry->field_text(name, ""), expected) << name;
                ++compared;
            }
        }
    }
    locale.set_group_separator(group);
    locale.set_decimal_point(decimal);
    locale.set_date_style(0);
    locale.set_24_hour_clock(true);
    EXPECT_EQ(compared, 60 * 6 * 18);
}

TEST_F(EntryFieldTexts, NumbersAndIdsAtTheirEdges) {
    HVDEntry entry;
    const struct {
        int id;
        const char* idText;
        double priority;
        const char* priorityText;
        double percent;
        const char* percentText;
    } cases[] = {
        {0, "0", 0.0, "0", 0.0, "0%"},
        {999, "999", 999.0, "999", 99.0, "99%"},
        {1000, "1,000", 1000.0, "1,000", 100.0, "100%"},
        {-1234, "-1,234", -0.0, "-0", 33.25, "33.25%"},
        {INT_MIN, "-2,147,483,648", 2.5, "2", 12.5, "12.5%"},
        {INT_MAX, "2,147,483,647", 3.5, "4", 100.0, "100%"},
        {1234567, "1,234,567", 999.5, "1,000", 0.5, "0.5%"},
    };
    HVLocale& locale = *HVLocale::instance();
    const std::string group = locale.group_separator();
    const std::string decimal = locale.decimal_point();
    locale.set_group_separator(",");
    locale.set_decimal_point(".");
    for (const auto& c : cases) {
        entry.set_id(c.id, utc(kNow), true);
        entry.seldom_to_change().m_priority.orig = c.priority;
        entry.seldom_to_change().m_duration.orig.set_completion(c.percent);
        EXPECT_EQ(entry.field_text("Id", ""), c.idText);
        EXPECT_EQ(entry.field_text("Priority", ""), c.priorityText) << c.priority;
        EXPECT_EQ(entry.field_text("Complete", ""), c.percentText) << c.percent;
    }
    locale.set_group_separator(group);
    locale.set_decimal_point(decimal);
}

// An id's digits are grouped by separators of any width, as the locale's
// integer text groups them.
TEST_F(EntryFieldTexts, IdsGroupedBySeparatorsOfEveryWidth) {
    HVLocale& locale = *HVLocale::instance();
    const std::string group = locale.group_separator();
    const int kIds[] = {0, 7, 999, 1000, -1000, 65536, 1234567, INT_MAX, INT_MIN};
    for (const std::size_t width : {0, 1, 2, 15, 16, 17, 40}) {
        locale.set_group_separator(std::string(width, '_'));
        for (const int id : kIds) {
            HVDEntry entry;
            entry.set_id(id, utc(kNow), true);
            EXPECT_EQ(entry.field_text("Id", ""), locale.format_integer(id, "%d")) << id << ", width " << width;
        }
    }
    locale.set_group_separator(group);
}

// A fit gathers the texts of a record's fields one after another in one text:
// each is put after what the text holds, short or long, as its own text.
TEST_F(EntryFieldTexts, AppendedAfterATextAsTheirOwnTexts) {
    const std::string before[] = {"", "x", "fifteen letters", std::string(40, 'w') + "\n"};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        for (const auto& make : entry_kinds()) {
            std::unique_ptr<HVDEntry> entry = make();
            fill_entry(*entry, random);
            const HVDBObject& record = *entry;
            for (const char* name : kTextFieldNames) {
                const int key = HVDEntry::field_key(name);
                const std::string& start = before[random() % 4];
                std::string text = start;
                record.append_system_value_at(key, name, "", text);
                ASSERT_EQ(text, start + record.system_value_at(key, name, ""))
                    << name << " of kind " << entry->kind() << ", seed " << seed;
            }
        }
    }
}

// A fit gathers a record's values in one walk over the resolved tags of its
// spec: each text, and where it ends, as the record gives them one by one.
TEST_F(EntryFieldTexts, GatheredInOneWalkAsEachInTurn) {
    const std::string before[] = {"", "x", std::string(40, 'w') + "\n"};
    std::mt19937 random(11);
    for (unsigned round = 1; round <= 240; ++round) {
        const std::unique_ptr<HVDEntry> entry = entry_kinds()[round % entry_kinds().size()]();
        fill_entry(*entry, random);
        const HVDBObject& record = *entry;
        const HVSystemKeys& keys = *record.system_keys();
        std::vector<HVSystemKeys::Resolved> resolved;
        for (int n = static_cast<int>(random() % 24); n > 0; --n) {
            const std::string name = kTextFieldNames[random() % (sizeof kTextFieldNames / sizeof kTextFieldNames[0])];
            resolved.push_back(keys.resolve(random() % 5 == 0 ? name + ":with" : name));
        }
        std::vector<const HVSystemKeys::Resolved*> tags;
        for (const HVSystemKeys::Resolved& tag : resolved) tags.push_back(&tag);
        const std::string& start = before[random() % 3];
        std::string inTurn = start;
        std::vector<std::uint32_t> endsInTurn = {7};
        for (const HVSystemKeys::Resolved* tag : tags) {
            record.append_system_value_at(tag->key, tag->name, tag->assoc, inTurn);
            endsInTurn.push_back(static_cast<std::uint32_t>(inTurn.size()));
        }
        std::string gathered = start;
        std::vector<std::uint32_t> ends = {7};
        keys.append_texts(record, tags.data(), tags.size(), gathered, ends);
        ASSERT_EQ(gathered, inTurn) << "kind " << entry->kind() << ", round " << round;
        ASSERT_EQ(ends, endsInTurn) << "kind " << entry->kind() << ", round " << round;
        // The keys' general walk gives the same.
        std::string general = start;
        std::vector<std::uint32_t> generalEnds = {7};
        keys.HVSystemKeys::append_texts(record, tags.data(), tags.size(), general, generalEnds);
        ASSERT_EQ(general, inTurn);
        ASSERT_EQ(generalEnds, endsInTurn);
    }
}

// Most entries of a file never make their seldom part: gathered in one walk,
// their texts of that part are still those the plain way gives, whatever
// the locale's separators and date style.
TEST_F(EntryFieldTexts, GatheredWithoutASeldomPartAsThePlainWay) {
    HVLocale& locale = *HVLocale::instance();
    const std::string group = locale.group_separator();
    const std::string decimal = locale.decimal_point();
    std::vector<HVSystemKeys::Resolved> resolved;
    for (const char* name : kTextFieldNames) resolved.push_back(HVDEntry().system_keys()->resolve(name));
    std::vector<const HVSystemKeys::Resolved*> tags;
    for (const HVSystemKeys::Resolved& tag : resolved) tags.push_back(&tag);
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 random(seed);
        set_some_separators(locale, random);
        for (const auto& make : entry_kinds()) {
            std::unique_ptr<HVDEntry> entry = make();
            entry->set_id(some_id(random), utc(kNow), true);
            entry->set_summary(random() % 2 == 0 ? "Walk" : "");
            entry->m_start.orig = entrytest::some_date(random);
            entry->m_due.orig = entrytest::some_date(random);
            entry->set_bookmark(random() % 2 == 0);
            ASSERT_FALSE(entry->has_seldom_part());
            std::string gathered = "x";
            std::vector<std::uint32_t> ends;
            entry->system_keys()->append_texts(*entry, tags.data(), tags.size(), gathered, ends);
            ASSERT_EQ(ends.size(), tags.size());
            std::size_t from = 1;
            for (std::size_t i = 0; i < tags.size(); ++i) {
                ASSERT_EQ(gathered.substr(from, ends[i] - from), plain_field_text(*entry, kTextFieldNames[i]))
                    << kTextFieldNames[i] << " of kind " << entry->kind() << ", seed " << seed;
                from = ends[i];
            }
            ASSERT_FALSE(entry->has_seldom_part());
        }
    }
    locale.set_group_separator(group);
    locale.set_decimal_point(decimal);
    locale.set_date_style(0);
    locale.set_24_hour_clock(true);
}

// A record's texts are gathered through room of their own: texts of every
// length about that room's, one after another and after a long text, are
// each the plain way's text, their ends where they end.
TEST_F(EntryFieldTexts, LongTextsGatheredAsThePlainWay) {
    const std::size_t kLengths[] = {0, 1, 15, 16, 100, 200, 254, 255, 256, 257, 300, 511, 512, 513, 1000};
    const char* const kNames[] = {"Title", "Details", "Id", "Title", "Details", "Complete", "Details", "Title"};
    std::vector<HVSystemKeys::Resolved> resolved;
    for (const char* name : kNames) resolved.push_back(HVDEntry().system_keys()->resolve(name));
    std::vector<const HVSystemKeys::Resolved*> tags;
    for (const HVSystemKeys::Resolved& tag : resolved) tags.push_back(&tag);
    std::mt19937 random(5);
    for (const std::size_t title : kLengths) {
        for (const std::size_t details : kLengths) {
            HVDEntry entry;
            entry.set_id(static_cast<int>(random() % 2000000), utc(kNow), true);
            entry.set_summary(std::string(title, 't'));
            entry.set_text(std::string(details, 'd'));
            const std::string start = random() % 2 == 0 ? std::string() : std::string(random() % 600, 's');
            std::string gathered = start;
            std::vector<std::uint32_t> ends;
            entry.system_keys()->append_texts(entry, tags.data(), tags.size(), gathered, ends);
            ASSERT_EQ(ends.size(), tags.size());
            std::string expected = start;
            for (std::size_t i = 0; i < tags.size(); ++i) {
                expected += plain_field_text(entry, kNames[i]);
                ASSERT_EQ(ends[i], expected.size()) << kNames[i] << ", title " << title << ", details " << details;
            }
            ASSERT_EQ(gathered, expected) << "title " << title << ", details " << details;
        }
    }
}

// Each field's name has a key of its own; a name a letter away from one, in
// case, length or place, is no field's.
TEST_F(EntryFieldTexts, EachFieldNameHasItsOwnKeyAndNearNamesNone) {
    const int none = HVDEntry::field_key("Repeating");
    std::vector<int> keys;
    for (const char* name : kTextFieldNames) {
        const int key = HVDEntry::field_key(name);
        if (std::string(name) == "Repeating") continue;
        EXPECT_NE(key, none) << name;
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << name;
        keys.push_back(key);
        const std::string whole = name;
        const std::vector<std::string> near = {
            whole.substr(1), whole.substr(0, whole.size() - 1), whole + "s", " " + whole, whole + ":x",
            std::string(1, static_cast<char>(whole[0] ^ 0x20)) + whole.substr(1),
            whole.substr(0, whole.size() - 1) + static_cast<char>(whole.back() + 1)};
        for (const std::string& other : near) EXPECT_EQ(HVDEntry::field_key(other), none) << other;
    }
    EXPECT_EQ(HVDEntry::field_key(""), none);
}

// A fit leaves out the hand-over of a value for a tag the entry's keys say it
// takes nothing of: every such value, handed, leaves every kind of entry as it
// was, and a field the keys say it takes is changed by some value.
TEST_F(EntryFieldTexts, AValueForATagTakenNothingOfChangesNothing) {
    const std::string kValues[] = {"", "0", "1", "7", "50%", "Hello", "2026-03-10 09:30", "1:30", "$<Title>"};
    std::vector<std::string> tags(std::begin(kTextFieldNames), std::end(kTextFieldNames));
    tags.insert(tags.end(), {"Other", "Title:Person", "EntryType:", "IsComplete"});
    std::mt19937 random(29);
    for (const auto& make : entry_kinds()) {
        for (const std::string& tag : tags) {
            const std::unique_ptr<HVDEntry> probe = make();
            const bool takesNothing = probe->system_keys()->resolve(tag).takesNothing;
            bool changed = false;
            for (const std::string& value : kValues) {
                std::unique_ptr<HVDEntry> entry = make();
                fill_entry(*entry, random);
                std::ostringstream before;
                entry->dump(before, 0);
                entry->on_variable_set(tag, value);
                std::ostringstream after;
                entry->dump(after, 0);
                changed = changed || after.str() != before.str();
                if (takesNothing) ASSERT_EQ(after.str(), before.str()) << tag << " = " << value;
            }
            if (!takesNothing && HVDEntry::field_key(tag) != HVDEntry::field_key("Other"))
                EXPECT_TRUE(changed) << tag;
        }
    }
}

namespace {

// An entry like the given one, read from its text and fitted to a spec
// deriving the value for every field's system variable and another's, its
// variables made at the fit or left for the first look: the entry, then its
// variables.
std::string fitted_read_entry(const HVDEntry& written, HVDEntry& entry, const std::string& value, bool later) {
    HVDBObject::set_makes_loaded_variables_later(later);
    HVObjectSpec spec("Kind");
    std::vector<std::string> tags(std::begin(kTextFieldNames), std::end(kTextFieldNames));
    tags.insert(tags.end(), {"Other", "Title:Person"});
    for (const std::string& tag : tags) spec.add_var_spec(new HVVarSpec(tag, value, true, false, true, false, false, 0, ""));
    std::string text;
    written.write_to_text(text, 0);
    EXPECT_FALSE(is_error(entry.read_from_text(text, 0)));
    EXPECT_FALSE(is_error(entry.check_spec(&spec)));
    std::ostringstream out;
    entry.dump(out, 0);
    for (int i = 0; i < entry.variable_count(false); ++i) entry.variable_at(i, false)->dump(out, 0);
    HVDBObject::set_makes_loaded_variables_later(true);
    return out.str();
}

}  // namespace

// The fit of an entry read from a file hands over the derived values of the
// system variables the entry takes, and leaves out the others: it must end as
// the fit that makes the variables and hands every value over.
TEST_F(EntryFieldTexts, AReadEntryFittedEndsAsWhenEveryValueIsHanded) {
    const std::string kValues[] = {"", "1", "Fixed title", "2026-03-10 09:30", "50%", "1:30"};
    std::mt19937 random(31);
    for (const auto& make : entry_kinds()) {
        for (const std::string& value : kValues) {
            const std::unique_ptr<HVDEntry> written = make();
            fill_entry(*written, random);
            const std::unique_ptr<HVDEntry> handed = make();
            const std::unique_ptr<HVDEntry> later = make();
            const std::string expected = fitted_read_entry(*written, *handed, value, false);
            EXPECT_EQ(fitted_read_entry(*written, *later, value, true), expected) << value;
        }
    }
}
