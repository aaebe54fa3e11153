// The entry's members as named fields: their texts, what setting them changes, and quick
// notes applied to an entry.
#include "LibVezaz/tests/entrytestsupport.h"

#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvlocale.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using entrytest::KindEntry;
using entrytest::kNow;
using entrytest::utc;

namespace {

// Reads and writes an entry's members by field name and checks which member each name reaches,
// what text comes back and what else a change sets off. Writing by name goes through set_field, a
// set variable or a quick note; check_field and validate_value judge a text without storing it.
// KindEntry counts time changes, which shows that rewriting an equal value runs none. The
// planned() helper gives an entry 90 minutes at 50 percent, so both duration and completion have
// something to lose.
HVDEntry& planned(HVDEntry& entry) {
    entry.seldom_to_change().m_duration.orig.set_duration(HVDuration::from_parts(0, 5400, 0));
    entry.seldom_to_change().m_duration.orig.set_completion(50.0);
    return entry;
}

}  // namespace

TEST(EntryFields, TextsOfTheMembers) {
    HVDEntry entry;
    entry.set_summary("Walk");
    entry.set_text("Lake");
    entry.set_id(1234, utc(kNow), true);
    entry.set_time(HVDateSlot::from_range(utc(kNow), utc(kNow + 3600), false));
    // This is the earliest start, a member apart from the time slot. A day's difference keeps
    // Start_After from passing with the slot's start.
    entry.m_start.orig = utc(kNow - 86400);
    // The text is rounded to a whole number: 2.6 reads as 3.
    entry.seldom_to_change().m_priority.orig = 2.6;
    entry.seldom_to_change().m_timeType.orig = 17;
    entry.set_bookmark(true);
    planned(entry);
    const HVLocale& locale = *HVLocale::instance();
    // Remaining is worked out from the planned values: half of 01:30 is 00:45. A missing due date
    // still gives the text of the end of time, and the lower-case title gives nothing because
    // names are matched by case.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"Id", locale.format_integer(1234, "%d")},
        {"Spec", ""},
        {"Title", "Walk"},
        {"Details", "Lake"},
        {"Children", "0"},
        {"EntryType", "Object"},
        {"Start_Time", utc(kNow).format("")},
        {"End_Time", utc(kNow + 3600).format("")},
        {"Start_After", utc(kNow - 86400).format("")},
        {"Due_Date", HVDate::end_of_time().format("")},
        {"Duration", "01:30"},
        {"Remaining", "00:45"},
        {"Complete", "50%"},
        {"Priority", "3"},
        {"TimeType", "17"},
        {"Bookmark", "1"},
        {"Preserve", "0"},
        {"IsComplete", ""},
        {"Repeating", ""},
        {"title", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(entry.field_text(c.name, "any"), c.text) << c.name;
    // The database asks through its own operation for a combined name.
    EXPECT_EQ(entry.system_value_of("Title:assoc"), "Walk");
}

TEST(EntryFields, EntryTypeByKind) {
    // Kinds without a name of their own, here Y, N, M and R, read as Object just like O.
    const std::pair<char, const char*> cases[] = {
        {'O', "Object"}, {'A', "Event"}, {'D', "Address"}, {'J', "Journal"},
        {'L', "Place"},  {'P', "Person"}, {'T', "Task"},  {'Y', "Object"},
        {'N', "Object"}, {'M', "Object"}, {'R', "Object"},
    };
    for (const auto& c : cases) EXPECT_EQ(KindEntry(c.first).field_text("EntryType", ""), c.second) << c.first;
}

TEST(EntryFields, OneDateSlotAndNoPlannedTimeGiveEmptyTexts) {
    HVDEntry entry;
    // A slot made from one date has no separate end, so End_Time is empty instead of repeating the
    // start.
    entry.set_time(HVDateSlot::from_date(utc(kNow)));
    EXPECT_EQ(entry.field_text("End_Time", ""), "");
    EXPECT_EQ(entry.field_text("Start_Time", ""), utc(kNow).format(""));
    // Without a planned time the text is empty, not a zero duration.
    EXPECT_EQ(entry.field_text("Duration", ""), "");
    EXPECT_EQ(entry.field_text("Remaining", ""), "");
}

TEST(EntryFields, CompleteIsKeptWithinZeroToHundred) {
    // Values are clamped, not refused: 150 becomes 100 and -5 becomes 0. Text without a number
    // counts as 0.
    const std::pair<const char*, double> cases[] = {
        {"150", 100.0}, {"-5", 0.0}, {"abc", 0.0}, {"42.5", 42.5}, {"", 0.0},
    };
    for (const auto& c : cases) {
        HVDEntry entry;
        entry.set_field("Complete", "", c.first);
        EXPECT_EQ(entry.seldom().m_duration.orig.completion(), c.second) << c.first;
        // The calculated value follows at once, so a reader of either one sees the same
        // percentage.
        EXPECT_EQ(entry.seldom().m_duration.calc.completion(), c.second) << c.first;
        EXPECT_TRUE(entry.modify_time().is_end_of_time()) << "the variable's change is marked by the caller";
    }
}

TEST(EntryFields, StartTimeTakesWhatTheTextGives) {
    HVFixedClock clock(kNow);
    KindEntry entry;
    entry.set_field("Start_Time", "", "");
    // An entry has two states without a start: the default at the end of time and an explicit not
    // set. Empty text on the default keeps the default and counts as no change.
    EXPECT_TRUE(entry.time().m_start.is_end_of_time());
    EXPECT_EQ(entry.timeChanges, 0);

    entry.set_field("Start_Time", "", "not a date");
    // Unreadable text is not ignored; it replaces the start with the not set state, in the
    // calculated slot too.
    EXPECT_TRUE(entry.time().m_start.is_not_set());
    EXPECT_TRUE(entry.m_time.calc.m_start.is_not_set());
    EXPECT_EQ(entry.timeChanges, 1);
    // A start that is not set differs from the stored default, so it is written.
    EXPECT_NE(entrytest::written(entry, 15).find("\n!T!"), std::string::npos);

    entry.set_time(HVDateSlot::from_date(utc(kNow)));
    entry.set_field("Start_Time", "", "");
    // Clearing does not bring back the end-of-time default, so code testing for a missing start
    // has to check both states.
    EXPECT_TRUE(entry.time().m_start.is_not_set()) << "clearing a set start leaves it not set";
}

TEST(EntryFields, EndTimeFallsBackToTheStart) {
    KindEntry entry;
    entry.set_time(HVDateSlot::from_range(utc(kNow), utc(kNow + 3600), false));
    entry.set_field("End_Time", "", "not a date");
    // An unreadable end collapses the slot onto its start, so the end can't be left unset behind a
    // valid start.
    EXPECT_EQ(entry.time().m_end, utc(kNow));
    EXPECT_EQ(entry.m_time.calc.m_end, utc(kNow));
    EXPECT_EQ(entry.timeChanges, 1);
    // The end already equals the start, so the fallback yields the same slot and the count stays
    // at 1.
    entry.set_field("End_Time", "", "still not a date");
    EXPECT_EQ(entry.timeChanges, 1) << "an unchanged slot runs no time change";
}

TEST(EntryFields, DurationChangesBothValuesAndKeepsThePercentage) {
    KindEntry entry;
    planned(entry);
    entry.set_field("Duration", "", "3h");
    // 3h is 10800 seconds. The planned 50 percent must survive because duration and completion
    // share one progress object.
    EXPECT_EQ(entry.seldom().m_duration.orig.duration(), HVDuration::from_parts(0, 10800, 0));
    EXPECT_EQ(entry.seldom().m_duration.calc.duration(), HVDuration::from_parts(0, 10800, 0));
    EXPECT_EQ(entry.seldom().m_duration.orig.completion(), 50.0);
    EXPECT_EQ(entry.timeChanges, 1);
    // Another spelling of the same 10800 seconds: the comparison is made on the value, not on the
    // text.
    entry.set_field("Duration", "", "3:00");
    EXPECT_EQ(entry.timeChanges, 1);
}

TEST(EntryFields, OtherSettableFields) {
    HVFixedClock clock(kNow);
    HVDEntry entry;
    entry.set_field("Priority", "", "3.5");
    EXPECT_EQ(entry.seldom().m_priority.orig, 3.5);
    // Unlike Complete and Duration, setting the priority leaves the calculated value alone.
    EXPECT_EQ(entry.seldom().m_priority.calc, 0.0);
    entry.set_field("Due_Date", "", "nonsense");
    EXPECT_TRUE(entry.m_due.orig.is_not_set());
    // Has to be checked before the title is set, since that is the step here that stamps the
    // modification time.
    EXPECT_TRUE(entry.modify_time().is_end_of_time());
    // A flag is not limited to 1; 2 switches it on as well.
    entry.set_field("Bookmark", "", "2");
    EXPECT_TRUE(entry.bookmark());
    entry.set_field("Preserve", "", "1");
    EXPECT_TRUE(entry.preserve());
    entry.set_field("Title", "", "Named");
    EXPECT_EQ(entry.summary(), "Named");
    EXPECT_EQ(entry.modify_time(), utc(kNow));
}

TEST(EntryFields, ReadOnlyAndUnknownNamesChangeNothing) {
    HVDEntry entry;
    entry.set_text("Kept");
    planned(entry);
    for (const char* name : {"Details", "Remaining", "Id", "EntryType", "Children", "IsActive", "Spent"})
        entry.set_field(name, "", "00:10");
    EXPECT_EQ(entry.text(), "Kept");
    EXPECT_EQ(entry.seldom().m_duration.orig.duration(), HVDuration::from_parts(0, 5400, 0));
    EXPECT_EQ(entry.seldom().m_duration.orig.completion(), 50.0);
}

namespace {

std::string date_key(const HVDate& date) {
    // Keeps the two states without a date apart. Otherwise a change from the default end of time
    // to not set, which unreadable text causes, would look like no change.
    if (date.is_not_set()) return "unset";
    return date.is_end_of_time() ? "never" : std::to_string(date.to_unix_seconds());
}

// The members a field may set, each as a text.
std::vector<std::pair<std::string, std::string>> members(const HVDEntry& entry) {
    const HVProgress& progress = entry.seldom().m_duration.orig;
    // Snapshots are compared by position, so the order and number of pairs has to be the same for
    // every entry. A new settable member needs a pair here, or a stray write to it goes unseen.
    return {{"summary", entry.summary()},
            {"text", entry.text()},
            {"time", date_key(entry.time().m_start) + " " + date_key(entry.time().m_end)},
            {"start", date_key(entry.m_start.orig)},
            {"due", date_key(entry.m_due.orig)},
            {"priority", std::to_string(entry.seldom().m_priority.orig)},
            {"complete", std::to_string(progress.completion())},
            {"duration", progress.duration().to_clock_text(false)},
            {"timetype", std::to_string(entry.seldom().m_timeType.orig)},
            {"bookmark", std::to_string(entry.bookmark())},
            {"preserve", std::to_string(entry.preserve())}};
}

}  // namespace

// Every name the vezaz gives its specs, and others: each settable one reaches
// its own member and no other, every other name reaches none.
TEST(EntryFields, EachNameSetsItsOwnMemberOnly) {
    HVFixedClock clock(kNow);
    struct Case {
        const char* name;
        const char* value;
        // The name of the pair expected to change, as given in members(); empty when the field
        // must change nothing.
        const char* member;
    } cases[] = {
        {"Id", "7", ""},           {"Spec", "Other", ""},       {"Title", "Named", "summary"},
        {"Details", "Text", ""},   {"Children", "3", ""},       {"EntryType", "Task", ""},
        {"Start_Time", "not a date", "time"}, {"End_Time", "not a date", "time"},
        {"Start_After", "not a date", "start"}, {"Due_Date", "not a date", "due"},
        {"Repeating", "1", ""},    {"Repeat_Start", "1", ""},   {"Repeat_Due", "1", ""},
        {"Begin_Repeating", "not a date", ""}, {"Finish_Repeating", "not a date", ""},
        {"Exclude_Repeating", "1", ""}, {"Duration", "3h", "duration"}, {"TotalDuration", "3h", ""},
        {"Remaining", "3h", ""},   {"TotalRemaining", "3h", ""}, {"Spent", "3h", ""},
        {"Complete", "42", "complete"}, {"IsComplete", "1", ""}, {"IsActive", "1", ""},
        {"AutoProgress", "1", ""}, {"Priority", "3.5", "priority"}, {"Depend_Title", "x", ""},
        {"Prevent_Other_Depend", "1", ""}, {"Prevent_Depend", "1", ""}, {"Resource", "x", ""},
        {"TimeType", "4", ""},     {"Baseline_Duration", "3h", ""}, {"Baseline_Start", "not a date", ""},
        {"Baseline_End", "not a date", ""}, {"Baseline_Progress", "1", ""}, {"Bookmark", "1", "bookmark"},
        {"Preserve", "1", "preserve"}, {"Report", "1", ""}, {"Command", "x", ""}, {"ExecCommand", "x", ""},
        {"title", "Named", ""},    {"Title:assoc", "Named", ""}, {"", "Named", ""},
    };
    for (const Case& c : cases) {
        KindEntry entry;
        // The end lies an hour after the start, so an End_Time that falls back to the start is a
        // visible change.
        entry.set_time(HVDateSlot::from_range(utc(kNow), utc(kNow + 3600), false));
        const auto before = members(entry);
        entry.set_field(c.name, "", c.value);
        const auto after = members(entry);
        std::string changed;
        // The names of all changed members are joined, so a field that also touches a second one
        // gives something like timedue and fails the comparison.
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i] != after[i]) changed += before[i].first;
        EXPECT_EQ(changed, c.member) << c.name;
    }
}

TEST(EntryFields, ASetVariableOfAFieldNameReachesTheMember) {
    HVDEntry entry;
    // Goes in through the variable interface; a name that is also a field must end up in the
    // member.
    entry.set_variable("Title", "From variable", false);
    EXPECT_EQ(entry.summary(), "From variable");
}

TEST(EntryFields, DateChecksRefuseTextsThatGiveNoDate) {
    HVFixedClock clock(kNow);
    HVDEntry entry;
    std::string error;
    // A relative date needs the fixed clock above; it is accepted and leaves the error text empty.
    EXPECT_TRUE(entry.check_field("Due_Date", "", "+1 Days", error));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(entry.check_field("Due_Date", "", "soonish", error));
    EXPECT_EQ(error, "Due_Date: Invalid date value: soonish");
    // Empty text is refused by the check, although set_field accepts it as a way to clear a start.
    // A caller that checks first can't clear a date this way.
    EXPECT_FALSE(entry.validate_value("Start_Time", "x", "", error));
    EXPECT_EQ(error, "Start_Time: Invalid date value: ");
    // Emptied so that the last expectation shows that the priority check wrote nothing, not that
    // an old message was left behind.
    error.clear();
    // Only date fields are checked for a date, so the same word passes for a priority.
    EXPECT_TRUE(entry.check_field("Priority", "", "soonish", error));
    EXPECT_EQ(error, "");
}

class EntryNotes : public ::testing::Test {
protected:
    // With the default type of -1 the note fits an entry of any kind tried here; a letter binds it
    // to that kind.
    HVDBNote note(const std::string& text, int type = -1) {
        HVDBNote made;
        made.set_text(text);
        made.set_type(type);
        return made;
    }
};

TEST_F(EntryNotes, PlainLinesGoToTheDetails) {
    // Details without a closing line break get one before the note is added, and each note line
    // ends with one. An empty note adds nothing, not even the break. Lines that look like
    // assignments stay text when the variable is unknown, the name is empty or the equals sign is
    // missing.
    struct Case {
        const char* details;
        const char* note;
        const char* result;
    } cases[] = {
        {"", "one\ntwo", "one\ntwo\n"},
        {"Before", "one\ntwo\n", "Before\none\ntwo\n"},
        {"Before", "single", "Before\nsingle\n"},
        {"Before", "", "Before"},
        {"Before", "$<Unknown>=5", "Before\n$<Unknown>=5\n"},
        {"", "$<>=5\n$<Colour>\n", "$<>=5\n$<Colour>\n"},
    };
    for (const Case& c : cases) {
        HVDEntry entry;
        entry.set_text(c.details);
        // Gives the entry a real Colour variable, so that $<Colour> stays text for lack of an
        // equals sign and not for lack of a variable.
        entry.add_variable(new HVVariable("Colour", "red", true));
        HVDBNote n = note(c.note);
        EXPECT_TRUE(entry.apply_note(n)) << c.note;
        EXPECT_EQ(entry.text(), c.result) << c.note;
    }
}

TEST_F(EntryNotes, AssignmentsSetTheEntrysOwnVariables) {
    HVFixedClock clock(kNow);
    HVDEntry entry;
    entry.add_variable(new HVVariable("Colour", "red", true));
    // Set beforehand to show that applying a note also clears this mark.
    entry.set_skip_next_mark(true);
    HVDBNote n = note("$<Colour> = blue sky\nremember");
    // Despite its name this call applies the note: the variable, the details and the mark have
    // changed afterwards.
    EXPECT_TRUE(entry.matches_note(&n));
    // Everything after the equals sign is the value, so its leading blank is kept, while the blank
    // before the sign does not spoil the name.
    EXPECT_EQ(entry.find_variable("Colour", false)->value(), " blue sky");
    EXPECT_EQ(entry.text(), "remember\n");
    EXPECT_FALSE(entry.skips_next_mark());
}

TEST_F(EntryNotes, ANoteForAnotherKindIsRefused) {
    KindEntry prayer('Y');
    HVDBNote forJournal = note("text", 'J');
    EXPECT_FALSE(prayer.apply_note(forJournal));
    // A refused note must leave the details as they were, not partly filled.
    EXPECT_EQ(prayer.text(), "");
    KindEntry journal('J');
    EXPECT_TRUE(journal.apply_note(forJournal));
    EXPECT_EQ(journal.text(), "text\n");
    // A null note is answered with false and never read.
    EXPECT_FALSE(prayer.matches_note(nullptr));
}
