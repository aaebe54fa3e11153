// The record transfer part driven on its own, bound to a loaded database:
// the export into a text or a file, and the import of another database whose
// ids are taken here and whose specs are unknown here, shared, or refused.
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"

#include "LibCore/application/hvapplication.h"
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibDatabase/tests/importtestsupport.h"
#include "LibDatabase/tests/reliabletestsupport.h"
#include "LibDatabase/tests/testnodetestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using importtest::add_named;
using importtest::add_spec;
using importtest::failure_of;
using importtest::named;
using importtest::state_of;
using importtest::text_of;

const char* const kOurPersonText = "$<Name> = init(\"\");\n";

std::string newest_message() {
    const HVErrDetails* detail = HVError::instance()->current_detail();
    const std::string message = detail == nullptr ? std::string() : detail->message(0);
    HVError::instance()->clear_details();
    return message;
}

// Ours: the default specs (ids 1, 2), Person (3) and the records "top" (4)
// and "low" (5) below it; and a transfer part of its own bound to it.
class RecordTransferPart : public ::testing::Test {
protected:
    void SetUp() override {
        m_database = hvtest::loaded_database();
        if (!m_database) GTEST_SKIP() << "No loaded database: " << hvtest::load_failure();
        m_transfer.set_database(m_database.get());
        HVObjectSpec* person = add_spec(*m_database, "Person", kOurPersonText);
        ASSERT_EQ(m_database->definitions()->resolve_spec(person, nullptr), HVErrC_ok);
        HVDBObject* top = add_named(*m_database, "top", nullptr, person->id());
        add_named(*m_database, "low", top);
        ASSERT_EQ(top->id(), 4);
    }

    std::unique_ptr<HVDatabase> m_database;
    HVDBRecordTransfer m_transfer;
};

// Theirs: their own Person spec of the text given (id 1), "one" (2) of that
// spec, "two" (3) below it, and "three" (4) with links to both: every id is
// one of ours too.
std::string overlapping_text(const std::string& personText) {
    HVDatabase theirs("HarvoltTest");
    HVObjectSpec* person = add_spec(theirs, "Person", personText);
    HVDBObject* one = add_named(theirs, "one", nullptr, person->id());
    add_named(theirs, "two", one);
    add_named(theirs, "three", nullptr, -1, "!L!P:2:\n!L!Q:3:\n");
    EXPECT_EQ(person->id(), 1);
    return text_of(theirs);
}

TEST_F(RecordTransferPart, TheDumpNamesThePart) {
    std::ostringstream out;
    m_transfer.dump(out, 1);
    EXPECT_EQ(out.str(), "    HVDBRecordTransfer\n");
}

TEST_F(RecordTransferPart, TheTextExportIsTheFullWriteAndKeepsTheOwnType) {
    std::string text = "replaced";
    ASSERT_EQ(m_transfer.export_database(std::string(), &text, false, "HarvoltOther"), HVErrC_ok);
    EXPECT_EQ(text, text_of(*m_database));
    EXPECT_NE(text.find("HarvoltTest"), std::string::npos);
    EXPECT_EQ(text.find("HarvoltOther"), std::string::npos);
}

TEST_F(RecordTransferPart, TheFileExportWritesAnotherTypeAndPutsTheOwnBack) {
    const std::string path = hvtest::fresh_dir("transfer_export") + "/out.hvprayer";
    ASSERT_EQ(m_transfer.export_database(path, nullptr, true, "HarvoltOther"), HVErrC_ok) << newest_message();
    std::string expected = text_of(*m_database);
    const std::string own = "HarvoltTest";
    for (size_t at = expected.find(own); at != std::string::npos; at = expected.find(own, at))
        expected.replace(at, own.size(), "HarvoltOther");
    EXPECT_EQ(hvtest::read_file(path), expected);
    EXPECT_EQ(m_database->app_type(), own);
}

TEST_F(RecordTransferPart, AnExportIntoAFolderThatIsNotThereIsRefusedByName) {
    hvtest::QuietErrors quiet;
    const std::string path = hvtest::fresh_dir("transfer_nofolder") + "/missing/out.hvprayer";
    EXPECT_TRUE(is_error(m_transfer.export_database(path, nullptr, false, std::string())));
    EXPECT_EQ(newest_message(), "Could not create the file " + path);
    EXPECT_EQ(m_database->app_type(), "HarvoltTest");
}

// Every id of theirs is taken here: their records come in under fresh ids
// and keep their parents and links to each other; none lands on ours.
TEST_F(RecordTransferPart, TakenIdsAreRenumberedAndTheirLinksFollow) {
    const std::string text = overlapping_text(kOurPersonText);
    ASSERT_EQ(m_transfer.import_database(std::string(), &text), HVErrC_ok) << newest_message();
    HVDBObject* one = named(*m_database, "one");
    HVDBObject* two = named(*m_database, "two");
    HVDBObject* three = named(*m_database, "three");
    ASSERT_TRUE(one && two && three);
    std::set<int> ids{one->id(), two->id(), three->id()};
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_GT(*ids.begin(), 5);
    EXPECT_EQ(two->parent(), one);
    EXPECT_EQ(three->links(), (std::vector<HVDBObjectLink>{HVDBObjectLink(HVId(one->id(), -1, -1), "P"),
                                                            HVDBObjectLink(HVId(two->id(), -1, -1), "Q")}));
    // Their equal Person is ours: no spec was added.
    EXPECT_EQ(one->spec_id(), m_database->specs()->find_spec_by_name("Person")->id());
    EXPECT_EQ(m_database->specs()->object_spec_count(), 3);
    EXPECT_EQ(named(*m_database, "low")->parent(), named(*m_database, "top"));
}

// Their Person differs from ours, and their "Pet" is unknown here: both come
// in as specs of ours, the taken name numbered, and their records use them.
TEST_F(RecordTransferPart, UnknownSpecsAreAddedUnderFreeNames) {
    HVDatabase theirs("HarvoltTest");
    HVObjectSpec* person = add_spec(theirs, "Person", "$<Name> = init(\"x\");\n");
    HVObjectSpec* pet = add_spec(theirs, "Pet", "inherits Person;\n");
    add_named(theirs, "rex", nullptr, pet->id());
    add_named(theirs, "ann", nullptr, person->id());
    const std::string text = text_of(theirs);
    ASSERT_EQ(m_transfer.import_database(std::string(), &text), HVErrC_ok) << newest_message();
    HVObjectSpec* addedPerson = m_database->specs()->find_spec_by_name("Person0");
    HVObjectSpec* addedPet = m_database->specs()->find_spec_by_name("Pet");
    ASSERT_TRUE(addedPerson && addedPet);
    EXPECT_EQ(addedPet->text(), "inherits Person0;\n");
    EXPECT_EQ(m_database->specs()->find_spec_by_name("Person")->text(), kOurPersonText);
    EXPECT_EQ(named(*m_database, "rex")->spec_id(), addedPet->id());
    EXPECT_EQ(named(*m_database, "ann")->spec_id(), addedPerson->id());
}

// A file may name records it no longer holds (a tombstone is dropped after
// a week): such a name is not taken for the record of ours with that id.
TEST_F(RecordTransferPart, ARecordTheFileDoesNotHoldIsNoneOfOurs) {
    ASSERT_EQ(add_named(*m_database, "six")->id(), 6);
    ASSERT_EQ(add_named(*m_database, "seven")->id(), 7);
    HVDatabase theirs("HarvoltTest");
    HVDBObject* gone = add_named(theirs, "gone");
    add_named(theirs, "kid", gone);
    add_named(theirs, "linker", nullptr, -1, "!L!P:1:\n");
    HVObjectSpec* old = add_spec(theirs, "Old", "");
    add_named(theirs, "typed", nullptr, old->id());
    // The file holds ids 1 to 5; it names 6 and 7, two records of ours.
    ASSERT_EQ(theirs.tree()->replace_id_everywhere(gone->id(), 6), HVErrC_ok);
    ASSERT_EQ(theirs.tree()->replace_id_everywhere(old->id(), 7), HVErrC_ok);
    const std::string text = text_of(theirs);
    ASSERT_EQ(m_transfer.import_database(std::string(), &text), HVErrC_ok) << newest_message();
    HVDBObject* kid = named(*m_database, "kid");
    HVDBObject* linker = named(*m_database, "linker");
    HVDBObject* typed = named(*m_database, "typed");
    ASSERT_TRUE(kid && linker && typed);
    const std::set<int> ours{6, 7};
    EXPECT_EQ(ours.count(kid->parent_id()), 0u) << kid->parent_id();
    ASSERT_EQ(linker->links().size(), 1u);
    const int linked = linker->links().front().m_id.m_id;
    EXPECT_EQ(ours.count(linked), 0u) << linked;
    EXPECT_EQ(m_database->find_object(linked), nullptr);
    EXPECT_EQ(ours.count(typed->spec_id()), 0u) << typed->spec_id();
    EXPECT_EQ(m_database->find_object(typed->spec_id()), nullptr);
    EXPECT_EQ(named(*m_database, "six")->id(), 6);
}

TEST_F(RecordTransferPart, ARefusedImportChangesNothing) {
    HVDatabase other("HarvoltOther");
    add_named(other, "stranger");
    // Loading refuses another program's file; its text is only read.
    const std::string otherProgram = hvtest::fresh_dir("transfer_other") + "/theirs.otherkind";
    ASSERT_TRUE(hvtest::write_file(otherProgram, text_of(other)));
    const std::string notADatabase = "just some words\n";
    const std::string missing = hvtest::fresh_dir("transfer_missing") + "/none.hvprayer";
    struct Case {
        const char* name;
        std::string fileName;
        const std::string* text;
        std::string message;
    };
    const Case cases[] = {
        {"another program's", otherProgram, nullptr,
         otherProgram + " is not a HarvoltTest data file (it is a HarvoltOther data file)."},
        {"not a database", std::string(), &notADatabase, "The file you are opening is not a database file."},
        {"a missing file", missing, nullptr, "The file " + missing + " does not exist."},
    };
    const std::string before = state_of(*m_database);
    for (const Case& c : cases) {
        hvtest::QuietErrors quiet;
        EXPECT_EQ(failure_of([&] { return m_transfer.import_database(c.fileName, c.text); }), c.message);
        EXPECT_EQ(state_of(*m_database), before) << c.name;
    }
}

TEST_F(RecordTransferPart, NothingToImportOnlyRelinks) {
    const std::string before = state_of(*m_database);
    ASSERT_EQ(m_transfer.import_database(std::string(), nullptr), HVErrC_ok);
    EXPECT_EQ(state_of(*m_database), before);
}

// What an import brought in, exported and imported into a fresh database,
// arrives the same way.
TEST_F(RecordTransferPart, AnImportedDatabaseExportsAndImportsAgain) {
    const std::string text = overlapping_text(kOurPersonText);
    ASSERT_EQ(m_transfer.import_database(std::string(), &text), HVErrC_ok) << newest_message();
    std::string exported;
    ASSERT_EQ(m_transfer.export_database(std::string(), &exported, false, std::string()), HVErrC_ok);
    std::unique_ptr<HVDatabase> fresh = hvtest::loaded_database();
    ASSERT_TRUE(fresh);
    HVDBRecordTransfer freshTransfer;
    freshTransfer.set_database(fresh.get());
    ASSERT_EQ(freshTransfer.import_database(std::string(), &exported), HVErrC_ok) << newest_message();
    for (const char* name : {"top", "low", "one", "two", "three"}) EXPECT_NE(named(*fresh, name), nullptr) << name;
    EXPECT_EQ(named(*fresh, "two")->parent(), named(*fresh, "one"));
    EXPECT_EQ(named(*fresh, "low")->parent(), named(*fresh, "top"));
}

}  // namespace

namespace {

class TransferReadOnly : public savetest::DatabaseSaveTest {};

TEST_F(TransferReadOnly, AReadOnlyDatabaseIsRefusedAndKeepsItsRecords) {
    create();
    reopen_read_only();
    HVDBRecordTransfer transfer;
    transfer.set_database(m_database.get());
    const std::string text = overlapping_text(kOurPersonText);
    const std::string before = state_of(*m_database);
    hvtest::QuietErrors quiet;
    const reltest::Attempt refused = reltest::attempt([&] { return transfer.import_database(std::string(), &text); });
    EXPECT_TRUE(refused.failed());
    EXPECT_EQ(refused.message, "This database was opened read-only.");
    EXPECT_EQ(state_of(*m_database), before);
}

}  // namespace
