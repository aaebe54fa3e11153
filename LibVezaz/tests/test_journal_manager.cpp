// The journal manager: new entries filed, look-ups, and an event turned into a journal entry.
#include "LibVezaz/tests/entrytestsupport.h"

#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/hvdbcontainerbase.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

using entrytest::kNow;
using entrytest::utc;

namespace {

// Files journal entries through HVJournalMgr in a freshly created vezaz and checks the result from
// outside, by the containers that hold them and by find_journal(). The failing calls matter as
// much: a refused entry must leave the caller's pointer null, and other kinds of record or deleted
// ones must not be found. The event test follows one record from the event manager to the journal
// manager under an unchanged id.
class JournalManager : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a vezaz that
    // was not created.
    void SetUp() override { ASSERT_EQ(m_vezaz.create(std::string(), false), HVErrC_ok); }
    HVJournalMgr& mgr() { return *m_vezaz.journal_mgr(); }

    // Gives null both when nothing was made and when the new object is no journal entry, so
    // callers check the result before using it.
    HVDJournal* add_journal(HVDBObject* parent) {
        HVDBObject* made = nullptr;
        EXPECT_EQ(mgr().new_journal(parent, &made), HVErrC_ok);
        return dynamic_cast<HVDJournal*>(made);
    }

    // Declared before the vezaz, this and the clock are built first and destroyed last, so both
    // are in place for its whole life.
    hvtest::QuietErrors m_quiet;
    HVFixedClock m_clock{kNow};
    HVVezaz m_vezaz{"HarvoltVezaz"};
};

}  // namespace

TEST_F(JournalManager, ANewEntryIsFiledUnderItsParentAndInTheIndex) {
    // The spec has to be defined before the entry is made, because the new entry is expected to
    // carry its id from the start.
    ASSERT_EQ(m_vezaz.define_spec_text("DefaultJournal", "", false), HVErrC_ok);
    HVDJournal* journal = add_journal(&m_vezaz);
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->parent(), &m_vezaz);
    EXPECT_EQ(journal->member_tag(), "j");
    // The same entry is counted once under its parent's tag and once in the index, so filing it in
    // just one of the two would fail.
    EXPECT_EQ(m_vezaz.find_container("j")->count_by_member_tag("j"), 1);
    EXPECT_EQ(m_vezaz.find_container("DB:j")->count_by_member_tag("j"), 1);
    EXPECT_EQ(journal->spec_id(), m_vezaz.specs()->spec_id_by_name("DefaultJournal"));
    EXPECT_EQ(journal->field_text("Spec", ""), "DefaultJournal");
    EXPECT_EQ(mgr().find_journal(journal->id()), journal);
}

TEST_F(JournalManager, AnEntryThatCannotBeAddedIsNotHandedBack) {
    HVDJournal orphan;
    // A non-null start value that is never dereferenced; it shows that the call itself resets the
    // pointer when it refuses.
    HVDBObject* made = reinterpret_cast<HVDBObject*>(&made);
    const HVErrDetails refused = hvtest::thrown_detail([&] { mgr().new_journal(&orphan, &made); });
    EXPECT_EQ(refused.code(), HVErrC_NullPointer);
    EXPECT_EQ(made, nullptr);
    // A parent without a container of journal entries cannot take one either.
    HVDJournal* holder = add_journal(&m_vezaz);
    ASSERT_NE(holder, nullptr);
    made = reinterpret_cast<HVDBObject*>(&made);
    // Just the pointer is checked here; which error is thrown is left open.
    hvtest::thrown_detail([&] { mgr().new_journal(holder, &made); });
    EXPECT_EQ(made, nullptr);
}

TEST_F(JournalManager, FindAnswersOnlyJournalEntries) {
    // A valid id of another class, so that the null below comes from the kind of record and not
    // from a missing one.
    HVDBObject* event = nullptr;
    ASSERT_EQ(m_vezaz.event_mgr()->new_event(&m_vezaz, &event), HVErrC_ok);
    EXPECT_EQ(mgr().find_journal(event->id()), nullptr);
    EXPECT_EQ(mgr().find_journal(9999), nullptr);
}

TEST_F(JournalManager, ADeletedEntryIsNotFound) {
    HVDJournal* journal = add_journal(&m_vezaz);
    ASSERT_NE(journal, nullptr);
    const int id = journal->id();
    ASSERT_EQ(m_vezaz.delete_object(id, std::string()), HVErrC_ok);
    ASSERT_NE(m_vezaz.find_object(id), nullptr) << "kept as a tombstone";
    // Since find_object() still returns the deleted record, find_journal() has to filter it out
    // itself.
    EXPECT_EQ(mgr().find_journal(id), nullptr);
}

TEST_F(JournalManager, AnEventBecomesAJournalEntryWithItsIdAndPlace) {
    HVDBObject* made = nullptr;
    ASSERT_EQ(m_vezaz.event_mgr()->new_event(&m_vezaz, &made), HVErrC_ok);
    auto* event = dynamic_cast<HVDEvent*>(made);
    ASSERT_NE(event, nullptr);
    event->set_summary("Visit");
    event->set_time(HVDateSlot::from_date(utc(kNow)));
    // Read before the conversion, after which the event is no longer found and its pointer is not
    // used again.
    const int id = event->id();

    ASSERT_EQ(mgr().event_to_journal(id), HVErrC_ok);
    EXPECT_EQ(m_vezaz.event_mgr()->find_event(id), nullptr);
    HVDJournal* journal = mgr().find_journal(id);
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->parent(), &m_vezaz);
    EXPECT_EQ(journal->member_tag(), "j");
    EXPECT_EQ(journal->summary(), "Visit");
    EXPECT_EQ(journal->time(), HVDateSlot::from_date(utc(kNow)));
}

TEST_F(JournalManager, OnlyAnEventCanBeTurnedIntoAJournalEntry) {
    HVDJournal* journal = add_journal(&m_vezaz);
    ASSERT_NE(journal, nullptr);
    const int status = mgr().event_to_journal(journal->id());
    EXPECT_EQ(status_severity(status), 2);
    // The status packs severity and code into one number, so severity 2 gives 200000 plus the code
    // and the remainder is the code alone.
    EXPECT_EQ(status % 100000, HVErrC_Assert);
    EXPECT_EQ(mgr().find_journal(journal->id()), journal);
}

TEST_F(JournalManager, DumpsNameTheManagerAndTheHolder) {
    std::ostringstream out;
    mgr().dump(out, 0);
    // rfind() with position 0 tests for a prefix, so just the head of the dump is fixed and what
    // follows may change.
    EXPECT_EQ(out.str().rfind("HVJournalMgr\n Base Class\n", 0), 0u) << out.str();
}
