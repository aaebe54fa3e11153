// The entry's stored form in every version, and the keys a subclass prefixes.
#include "LibVezaz/tests/entrytestsupport.h"

#include "LibCore/error/hverrorcodes.h"

#include <gtest/gtest.h>

using entrytest::read_block;
using entrytest::utc;
using entrytest::written;

namespace {

// Checks the stored text of an entry in both directions: read_block() builds an entry from a
// block, and written() gives an entry's text at a chosen version. Fixtures for versions 9, 10 and
// 15 are read and written back, and values that a block does not hold must stay unset. Other tests
// write entries made in code and look for their keys, splitting the text into lines where position
// matters. The last one calls serialise() directly to pass a key prefix.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

// One block per stored form: before entry fields (9), texts and flags only
// (10), every field (15). Each reads and writes back byte for byte.
TEST(EntryStoredForm, EachVersionReadsAndWritesBackTheSameBlock) {
    struct Case {
        const char* file;
        int version;
        const char* summary;
        bool hasPriority;
    } cases[] = {
        {"entry/entry_v9.txt", 9, "", false},
        {"entry/entry_v10.txt", 10, "Morning walk", false},
        {"entry/entry_v15.txt", 15, "Morning walk", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = entrytest::fixture(c.file);
        std::unique_ptr<HVDEntry> entry = read_block<HVDEntry>(text, c.version);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->id(), 12);
        EXPECT_EQ(entry->summary(), c.summary);
        // Only the version 15 block has a priority, 2.5. The older two must leave the unset 0.0.
        EXPECT_EQ(entry->seldom().m_priority.orig, c.hasPriority ? 2.5 : 0.0);
        // Written at the version it was read from, since another version would give a different
        // set of fields.
        EXPECT_EQ(written(*entry, c.version), text);
    }
}

TEST(EntryStoredForm, TheCurrentFormFillsEveryMember) {
    std::unique_ptr<HVDEntry> entry =
        read_block<HVDEntry>(entrytest::fixture("entry/entry_v15.txt"), 15);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "Around the lake\nthen home");
    EXPECT_EQ(entry->time().m_start, utc(entrytest::kNow));
    EXPECT_EQ(entry->time().m_end, utc(entrytest::kNow + 3600));
    EXPECT_EQ(entry->m_start.orig, utc(entrytest::kNow - 86400));
    EXPECT_EQ(entry->m_due.orig, utc(entrytest::kNow + 86400));
    EXPECT_EQ(entry->seldom().m_duration.orig.completion(), 50.0);
    EXPECT_EQ(entry->seldom().m_duration.orig.duration(), HVDuration::from_parts(0, 5400, 0));
    EXPECT_EQ(entry->person_id(), 31);
    EXPECT_EQ(entry->seldom().m_timeType.orig, 32);
    EXPECT_TRUE(entry->is_acknowledged());
    EXPECT_TRUE(entry->bookmark());
    EXPECT_TRUE(entry->preserve());
    EXPECT_EQ(entry->member_tag(), "Object");
    // Working values are never stored: they keep their unset values.
    EXPECT_TRUE(entry->m_time.calc.m_start.is_end_of_time());
    // The stored person, 31, goes to orig alone, and calc keeps the unset -2.
    EXPECT_EQ(entry->m_person.calc, -2);
}

TEST(EntryStoredForm, OlderFormsLeaveTheEntryFieldsUnset) {
    std::unique_ptr<HVDEntry> entry =
        read_block<HVDEntry>(entrytest::fixture("entry/entry_v10.txt"), 10);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "Around the lake");
    EXPECT_TRUE(entry->bookmark());
    // An unset time is the end of time, not zero, so a form without time fields must leave exactly
    // that.
    EXPECT_TRUE(entry->time().m_start.is_end_of_time());
    EXPECT_FALSE(entry->is_acknowledged());
}

TEST(EntryStoredForm, ANewEntryWritesOnlyItsRecordFields) {
    HVDEntry entry;
    const std::vector<std::string> written_lines = lines(written(entry, 15));
    // Guards front() and back() below, which may not be called on an empty list.
    ASSERT_GE(written_lines.size(), 2u);
    EXPECT_EQ(written_lines.front(), "{HVDEntry");
    EXPECT_EQ(written_lines.back(), "}");
    // Skips the opening and closing lines. With just those two the body never runs.
    for (std::size_t i = 1; i + 1 < written_lines.size(); ++i)
        EXPECT_EQ(written_lines[i].rfind("!d+", 0), 0u) << written_lines[i];
}

TEST(EntryStoredForm, DetailsWithoutSummaryWriteOnlyTheDetails) {
    HVDEntry entry;
    entry.set_text("Only details");
    const std::string text = written(entry, 15);
    // The line break before the key ties the match to the start of a line, so the same characters
    // inside a text would not count.
    EXPECT_NE(text.find("\n!t!Only details\n"), std::string::npos);
    EXPECT_EQ(text.find("\n!s!"), std::string::npos);
}

// Keys have to be matched with regard to case. Otherwise the summary and the start could take each
// other's text, or the due date and duration, which were never set, could pick up a value.
TEST(EntryStoredForm, KeysDifferInCaseOnly) {
    HVDEntry entry;
    entry.set_summary("Summary");
    entry.m_start.orig = utc(entrytest::kNow);
    const std::string text = written(entry, 15);
    std::unique_ptr<HVDEntry> back = read_block<HVDEntry>(text, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->summary(), "Summary");
    EXPECT_EQ(back->m_start.orig, utc(entrytest::kNow));
    EXPECT_TRUE(back->m_due.orig.is_end_of_time());
    EXPECT_EQ(back->seldom().m_duration.orig, HVProgress());
}

TEST(EntryStoredForm, ASubclassPrefixesItsEntryKeysButNotTheRecordFields) {
    HVDEntry entry;
    entry.set_summary("Summary");
    entry.set_id(3, utc(entrytest::kNow), true);
    std::ostringstream out;
    ASSERT_FALSE(is_error(entry.serialise(nullptr, &out, "E", 15)));
    // The prefix is joined to the entry's own key with a plus sign, so s becomes E+s. The id
    // follows under d+I, the same with or without a prefix.
    EXPECT_EQ(out.str().rfind("!E+s!Summary\n!d+I!3\n", 0), 0u) << out.str();
}
