// The journal record: its stored form in every version, its full text, kind, copies and dump.
#include "LibVezaz/tests/entrytestsupport.h"

#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvjournaldata.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

using entrytest::kNow;
using entrytest::read_block;
using entrytest::utc;
using entrytest::written;

// Works on HVDJournal alone, without a database. read_block() turns a stored block of a given
// version into a record and written() turns it back, so most of the format tests are round trips
// or comparisons with literal text. The rest set fields directly and check what is derived from
// them: the joined text, the effect of a note, copies, the fields taken over from an event, and
// the dumps.
TEST(JournalRecord, EachVersionReadsAndWritesBackTheSameBlock) {
    // Both files hold the same record, but just the version 15 one has a separate text; from
    // version 9 it stays empty.
    struct Case {
        const char* file;
        int version;
        const char* details;
    } cases[] = {
        {"journal/journal_v9.txt", 9, ""},
        {"journal/journal_v15.txt", 15, "More to come"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = entrytest::fixture(c.file);
        std::unique_ptr<HVDJournal> journal = read_block<HVDJournal>(text, c.version);
        ASSERT_NE(journal, nullptr);
        EXPECT_EQ(journal->id(), 12);
        EXPECT_EQ(journal->member_tag(), "j");
        EXPECT_EQ(journal->summary(), "Thanks for the rain");
        EXPECT_EQ(journal->text(), c.details);
        EXPECT_EQ(journal->time(), HVDateSlot::from_date(utc(kNow)));
        // Written with the version it was read in, the record must give back the stored text byte
        // for byte, so an old block keeps its old form.
        EXPECT_EQ(written(*journal, c.version), text);
    }
}

TEST(JournalRecord, AnOldBlockWithoutADateKeepsAnOpenSlot) {
    std::unique_ptr<HVDJournal> journal =
        read_block<HVDJournal>("{HVDJournal\n!details!Text\n}\n", 9);
    ASSERT_NE(journal, nullptr);
    // In this old form the "details" key fills the summary, not the text. With no date in the
    // block, both ends of the slot stay at the end of time.
    EXPECT_EQ(journal->summary(), "Text");
    EXPECT_TRUE(journal->time().m_start.is_end_of_time());
    EXPECT_TRUE(journal->time().m_end.is_end_of_time());
}

TEST(JournalRecord, ThePrayerUpdateNameIsReadAndTheClassNameWritten) {
    // The old name in the first line is accepted on reading. Writing changes that line alone; the
    // two field lines come back as they were.
    const std::string old = "{PrayerUpdate\n!D+s!Update\n!d+I!4\n}\n";
    std::unique_ptr<HVDJournal> journal = read_block<HVDJournal>(old, 15);
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->summary(), "Update");
    EXPECT_EQ(written(*journal, 15), "{HVDJournal\n!D+s!Update\n!d+I!4\n}\n");
}

TEST(JournalRecord, TodaysFormHasNoOldKeys) {
    HVDJournal journal;
    journal.set_summary("Update");
    journal.set_time(HVDateSlot::from_date(utc(kNow)));
    const std::string text = written(journal, 15);
    // A prefix check, which also fixes the order of the keys: class name, summary, then time.
    EXPECT_EQ(text.rfind("{HVDJournal\n!D+s!Update\n!D+T!", 0), 0u) << text;
    EXPECT_EQ(text.find("details"), std::string::npos);
    EXPECT_EQ(text.find("!date!"), std::string::npos);
}

// The colon and space appear only between two non-empty parts, so a lone summary or a lone text
// comes out without a separator.
TEST(JournalRecord, FullTextJoinsWhatIsThere) {
    struct Case {
        const char* summary;
        const char* details;
        const char* text;
    } cases[] = {
        {"Rain", "came at last", "Rain: came at last"},
        {"Rain", "", "Rain"},
        {"", "came at last", "came at last"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        HVDJournal journal;
        journal.set_summary(c.summary);
        journal.set_text(c.details);
        EXPECT_EQ(journal.full_text(), c.text);
    }
}

TEST(JournalRecord, KindAndFieldsAreThoseOfAJournal) {
    HVDJournal journal;
    EXPECT_EQ(journal.kind(), 'J');
    EXPECT_EQ(journal.field_text("EntryType", ""), "Journal");
    EXPECT_EQ(journal.default_capabilities(), 8);
    HVDBNote note;
    note.set_text("one\ntwo");
    note.set_type('J');
    EXPECT_TRUE(journal.apply_note(note));
    // The note's text had no line break at its end; the journal's text gains one, so "one", "two"
    // is stored as two complete lines.
    EXPECT_EQ(journal.text(), "one\ntwo\n");
}

TEST(JournalRecord, CreateCopiesJournalsAndRefusesOtherClasses) {
    HVDJournal source;
    source.set_summary("Copied");
    HVObject* made = nullptr;
    ASSERT_EQ(HVDJournal::create(&made, &source), HVErrC_ok);
    // create() hands over a new object that the caller must free. The cast to a reference below
    // would throw if the copy were of another class.
    std::unique_ptr<HVObject> copy(made);
    EXPECT_EQ(dynamic_cast<HVDJournal&>(*copy).summary(), "Copied");

    hvtest::QuietErrors quiet;
    // HVDEntry is the base part of a journal, and even that is refused: the source must be a
    // journal itself.
    HVDEntry plain;
    const HVErrDetails refused = hvtest::thrown_detail([&] { HVDJournal::create(&made, &plain); });
    EXPECT_EQ(refused.code(), HVErrC_DynamicCast);
    EXPECT_EQ(refused.message(0), "Dynamic cast to HVDJournal failed.");
}

TEST(JournalRecord, AnEventsFieldsCarryOverButNotItsRule) {
    HVDEvent event;
    event.set_summary("Dentist");
    event.set_text("Bring the card");
    event.set_time(HVDateSlot::from_date(utc(kNow)));
    event.set_id(21, utc(kNow), true);
    HVDJournal journal;
    journal.assign(event);
    // The id moves over together with the contents, which is what lets a converted event keep its
    // identity.
    EXPECT_EQ(journal.id(), 21);
    EXPECT_EQ(journal.summary(), "Dentist");
    EXPECT_EQ(journal.text(), "Bring the card");
    EXPECT_EQ(journal.time(), HVDateSlot::from_date(utc(kNow)));
    EXPECT_FALSE(journal.repeat().is_repeating());
    // The block carries the journal's own class name, although its fields came from an event.
    EXPECT_EQ(written(journal, 15).rfind("{HVDJournal\n", 0), 0u);
}

TEST(JournalRecord, DumpsShowTheJournalAboveItsEntryPart) {
    HVDJournal journal;
    std::ostringstream out;
    journal.dump(out, 0);
    EXPECT_EQ(out.str().rfind("HVDJournal\n Base Class\n    HVDEntry\n", 0), 0u) << out.str();
    HVJournalData data;
    std::ostringstream holder;
    data.dump(holder, 0);
    EXPECT_EQ(holder.str(), "HVJournalData\n");
    // With neither an input nor an output stream there is nothing to read or write, and the call
    // still reports success.
    EXPECT_EQ(data.serialise(nullptr, nullptr, nullptr, "", 15), HVErrC_ok);
    // These tags are the names under which the containers are looked up in a vezaz, so changing
    // one breaks those look-ups.
    EXPECT_EQ(data.m_journals.tag(), "j");
    EXPECT_EQ(data.m_allJournals.tag(), "DB:j");
}
