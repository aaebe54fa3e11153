// The database object: ids, filing records, renumbering, notes, the state
// queries, the registry and the dump.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabaseworker.h"
#include "LibDatabase/db/check/hvdbchecker.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/db/hvdbknownstamps.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbobjectlink.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibObject/object/hvobjectindex.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using hvtest::add_node;
using hvtest::TestNode;
using hvtest::thrown_message;

// Drives the database and its helper objects for the tree, changes, notes, transfers, linked
// copies and the worker, and checks the ids, states and refusals that result. Tests of plain
// filing use a bare database, while tests that edit records use a loaded one, because begin_edit
// refuses a database that is not loaded. A record that was added is left to the database to
// delete; one that was refused or served as a source stays with the test. Refusals are thrown and
// compared by their text, whereas a warning is read from the shared error list. This conversion
// lets the database be compared with what find_object returns.
HVDBObject* as_record(HVDatabase& database) { return &database; }

// Callers empty the error list before the step they check, or an older report could be taken for
// the new one. An empty text means there is no report.
std::string current_message() {
    const HVErrDetails* detail = HVError::instance()->current_detail();
    return detail == nullptr ? std::string() : detail->message(0);
}

TEST(DatabaseIds, FreshDatabaseHandsOutOneTwoThree) {
    HVDatabase database("HarvoltTest");
    // The database is itself a record, with id 0 in slot 0. Three nodes therefore take the ids 1
    // to 3 and bring the slot count to 4.
    EXPECT_EQ(database.id(), 0);
    for (int expected : {1, 2, 3}) EXPECT_EQ(add_node(database, nullptr), expected);
    EXPECT_EQ(database.id(), 0);
    EXPECT_EQ(database.find_object(0), as_record(database));
    EXPECT_EQ(database.object_at(0), as_record(database));
    ASSERT_EQ(database.object_slot_count(), 4);
    for (int position : {1, 2, 3}) EXPECT_EQ(database.object_at(position)->id(), position);
}

TEST(DatabaseIds, RecordsBelowAParentAreFiledInItsContainer) {
    HVDatabase database("HarvoltTest");
    const int parentId = add_node(database, nullptr);
    TestNode* parent = dynamic_cast<TestNode*>(database.find_object(parentId));
    ASSERT_NE(parent, nullptr);
    const int childId = add_node(database, parent, "Leaf");
    // The relation must hold from both ends: the tree finds the parent by the child's id, and the
    // parent finds the child by position and by member tag.
    EXPECT_EQ(database.tree()->find_parent(childId), database.find_object(parentId));
    ASSERT_EQ(parent->children().size(), 1);
    EXPECT_EQ(parent->children().at(0)->id(), childId);
    EXPECT_EQ(parent->find_child_by_member_tag("Leaf"), database.find_object(childId));
    // Filing a child also stamps its parent, and the tree's mark of the last structure change is
    // that same stamp.
    EXPECT_EQ(database.tree()->last_structure_change(), parent->last_update());
}

// Every refusal of add_object leaves the record without an id and out of the table.
TEST(DatabaseIds, AddRefusalsNameTheirCause) {
    struct Case {
        bool withRecord;
        bool parentAdded;
        const char* containerTag;
        const char* message;
    };
    // Each row breaks one condition and keeps the others valid, so the message belongs to that
    // condition alone: no record, no container tag, a parent without an id.
    const Case cases[] = {
        {false, true, "CH", "The supplied object was nullptr."},
        {true, true, "", "The container tag must be set if a parent is assigned."},
        {true, false, "CH", "The parent object of -1 does not have a valid ID set (-1)."},
    };
    for (const Case& c : cases) {
        HVDatabase database("HarvoltTest");
        TestNode* parent = new TestNode();
        // Only an added parent has an id. One fresh from new still has -1, the number quoted in
        // the third row's message.
        if (c.parentAdded) {
            ASSERT_EQ(database.add_object(parent, nullptr, "", "", -1, "", -1), HVErrC_ok);
        }
        // The child may live on the stack because each of these calls is refused before the
        // database takes the record over.
        TestNode child;
        HVDBObject* record = c.withRecord ? &child : nullptr;
        EXPECT_EQ(thrown_message([&] { database.add_object(record, parent, c.containerTag, "", -1, "", -1); }),
                  c.message);
        EXPECT_EQ(child.id(), -1) << c.message;
        // An added parent is deleted by the database, so deleting it here too would free it twice.
        if (!c.parentAdded) delete parent;
    }
}

TEST(DatabaseIds, MissingParentContainerLeavesTheRecordOutOfTheTable) {
    HVDatabase database("HarvoltTest");
    const int parentId = add_node(database, nullptr);
    TestNode child;
    EXPECT_EQ(thrown_message([&] {
                  database.add_object(&child, database.find_object(parentId), "XY", "", -1, "", -1);
              }),
              "The parent container tag XY could not be located.");
    // This refusal comes later than those above: the parent id is already set when the lookup of
    // XY fails, but the record has not entered the table.
    EXPECT_EQ(child.parent_id(), parentId);
    EXPECT_EQ(database.find_object(child.id()), nullptr);
}

TEST(DatabaseIds, RenumberingRewritesEveryLinkParentAndSpecReference) {
    HV_LOADED_DATABASE(database);
    while (database->object_slot_count() < 5) add_node(*database, nullptr);
    // The loop above has filled the slots 0 to 4, so the spec gets id 5, the number the records
    // below refer to.
    HVObjectSpec* spec = new HVObjectSpec("Five");
    ASSERT_EQ(database->specs()->add_objectspec(spec), HVErrC_ok);
    ASSERT_EQ(spec->id(), 5);
    const int childId = add_node(*database, nullptr);
    HVDBObject* child = database->find_object(childId);
    // Three records now refer to the spec in three ways: this one as its parent, the next by its
    // spec id, and the last by a link in its text.
    child->attach_to_parent(spec, "CH", "", database.get());
    TestNode* described = new TestNode();
    ASSERT_EQ(database->add_object(described, nullptr, "", "", 5, "", -1), HVErrC_ok);
    ASSERT_EQ(described->spec_id(), 5);
    TestNode* linking = new TestNode();
    // Each !L! line gives one link as tag and id, here P to 5 and Q to 4. The link to 4 is the
    // control: renumbering 5 must leave it alone.
    ASSERT_EQ(linking->read_from_text("{HVTestNode\n!L!P:5:\n!L!Q:4:\n}\n", 0), HVErrC_ok);
    ASSERT_EQ(database->add_object(linking, nullptr, "", "", -1, "", -1), HVErrC_ok);

    // The ids 5 to 8 are in use by now, so 9 is free and becomes the highest.
    ASSERT_EQ(database->change_id(spec, 9), HVErrC_ok);
    EXPECT_EQ(database->find_object(5), nullptr);
    EXPECT_EQ(database->find_object(9), spec);
    // The spec does not stay in its old slot but moves to the end of the table, where the highest
    // id belongs.
    EXPECT_EQ(database->object_at(database->object_slot_count() - 1), spec);
    // The id given at creation survives the renumbering, so the record can still be traced back to
    // 5.
    EXPECT_EQ(spec->create_id(), 5);
    EXPECT_EQ(child->parent_id(), 9);
    EXPECT_EQ(described->spec_id(), 9);
    ASSERT_EQ(linking->links().size(), 2u);
    EXPECT_EQ(linking->links()[0], HVDBObjectLink(HVId(9, -1, -1), "P"));
    EXPECT_EQ(linking->links()[1], HVDBObjectLink(HVId(4, -1, -1), "Q"));
    // The new id is taken: the next record gets the one after it.
    EXPECT_EQ(add_node(*database, nullptr), 10);
}

// A spec of a class made from the spec class is still a spec; a record of
// any other class, the database record and an unknown id are none.
TEST(DatabaseIds, FindingASpecByIdAnswersOnlySpecs) {
    // Adds no behaviour of its own: it is there so that a lookup comparing exact classes, and not
    // derivation, would miss it.
    class KindOfSpec : public HVObjectSpec {
    public:
        KindOfSpec() : HVObjectSpec("Derived") {}
    };
    HV_LOADED_DATABASE(database);
    HVObjectSpec* plain = new HVObjectSpec("Plain");
    ASSERT_EQ(database->specs()->add_objectspec(plain), HVErrC_ok);
    KindOfSpec* derived = new KindOfSpec();
    ASSERT_EQ(database->specs()->add_objectspec(derived), HVErrC_ok);
    const int recordId = add_node(*database, nullptr);
    EXPECT_EQ(database->find_object_spec(plain->id()), plain);
    EXPECT_EQ(database->find_object_spec(derived->id()), derived);
    // Id 0 does exist in the table, as the database record, so it must be turned down for its
    // class and not for being unknown.
    for (int id : {recordId, database->id(), -1, recordId + 100})
        EXPECT_EQ(database->find_object_spec(id), nullptr) << id;
}

TEST(DatabaseIds, IdsFromAnotherCopyOutsideTheirRangeAreRefused) {
    HVDatabase database("HarvoltTest");
    // Covers both ends of the range: 0 is the database record's own id, -7 stands for the negative
    // ones, and the last value is the first id above the limit.
    for (int id : {0, -7, INT_MAX, HVDatabase_maxRecordId + 1}) {
        TestNode source;
        source.set_id(id, HVDate::now(), true);
        EXPECT_EQ(thrown_message([&] { database.transfer()->insert_copy(source, -1); }),
                  "Record id " + std::to_string(id) + " from another copy is not valid (ids run from 1 to " +
                      std::to_string(HVDatabase_maxRecordId) + ").");
    }
    // Only slot 0 is left and the next node still gets 1, so a refused id neither enters the table
    // nor moves the id counter.
    EXPECT_EQ(database.object_slot_count(), 1);
    EXPECT_EQ(add_node(database, nullptr), 1);
}

TEST(DatabaseIds, TheLastIdIsHandedOutOnceAndNeverWraps) {
    HVDatabase database("HarvoltTest");
    TestNode source;
    source.set_id(HVDatabase_maxRecordId, HVDate::now(), true);
    // New ids follow the highest one in use and do not fill gaps. A single copy under the last id
    // therefore uses up the range, although nearly all lower ids are free.
    ASSERT_EQ(database.transfer()->insert_copy(source, -1), HVErrC_ok);
    EXPECT_NE(database.find_object(HVDatabase_maxRecordId), nullptr);
    EXPECT_EQ(thrown_message([&] { add_node(database, nullptr); }),
              "No record ids are left (the last is " + std::to_string(HVDatabase_maxRecordId) + ").");
}

TEST(DatabaseIds, CopyUnderATakenIdMovesTheHolderToAFreeId) {
    HVDatabase database("HarvoltTest");
    while (database.object_slot_count() <= 12) add_node(database, nullptr);
    // The loop stops at 13 slots, so 12 is the last id handed out and 13 is the next free one.
    HVDBObject* holder = database.find_object(12);
    TestNode source;
    // The !O! line gives the source spec id 4, by which the inserted copy is recognised below.
    ASSERT_EQ(source.read_from_text("{HVTestNode\n!O!4\n}\n", 0), HVErrC_ok);
    source.set_id(12, HVDate::now(), true);
    ASSERT_EQ(database.transfer()->insert_copy(source, -1), HVErrC_ok);
    // The copy keeps the id it came with and the record already here gives way. It remains the
    // same object, only under id 13, and so the next node gets 14.
    EXPECT_EQ(holder->id(), 13);
    EXPECT_EQ(database.find_object(13), holder);
    HVDBObject* copy = database.find_object(12);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, holder);
    EXPECT_EQ(copy->database(), &database);
    EXPECT_EQ(copy->spec_id(), 4);
    EXPECT_EQ(add_node(database, nullptr), 14);
}

TEST(DatabaseNotes, ClosingNotesClosesOnlyTheFirstOpenNote) {
    HV_LOADED_DATABASE(database);
    for (const char* text : {"closed", "kept", "used once"}) ASSERT_EQ(database->queries_and_notes()->add_note(text), HVErrC_ok);
    ASSERT_EQ(database->queries_and_notes()->note_count(), 3);
    HVDBNote* used = database->queries_and_notes()->note_at(2);
    // The two notes are open in different ways: closing turns a 1 into 2, while a note at 0 is
    // deleted when its turn comes. One call of close_notes handles one open note, so the first
    // call reaches note 1 and leaves this one at 0.
    database->queries_and_notes()->note_at(1)->set_active(1);
    used->set_active(0);
    ASSERT_EQ(database->queries_and_notes()->close_notes(), HVErrC_ok);
    EXPECT_EQ(database->queries_and_notes()->note_at(0)->active(), 2);
    EXPECT_EQ(database->queries_and_notes()->note_at(1)->active(), 2);
    EXPECT_EQ(used->active(), 0);
    EXPECT_EQ(used->state(), 'N');
    // The next close deletes the note that was to be used once.
    const int usedId = used->id();
    ASSERT_EQ(database->queries_and_notes()->close_notes(), HVErrC_ok);
    // The deleted note can still be found by its id, now with state D; note_count leaves it out,
    // which takes the count from 3 to 2.
    EXPECT_EQ(database->queries_and_notes()->find_note(usedId)->state(), 'D');
    EXPECT_EQ(database->queries_and_notes()->note_count(), 2);
}

TEST(DatabaseNotes, ActivatingANoteOpensItForItsKindOnly) {
    HV_LOADED_DATABASE(database);
    ASSERT_EQ(database->queries_and_notes()->add_note("first"), HVErrC_ok);
    ASSERT_EQ(database->queries_and_notes()->add_note("second"), HVErrC_ok);
    EXPECT_FALSE(database->queries_and_notes()->has_open_notes(-1));
    // The note is opened for kind Y. In has_open_notes, -1 asks about notes of whatever kind, so
    // it agrees with the question for Y, while J does not.
    database->queries_and_notes()->activate_note(database->queries_and_notes()->note_at(1)->id(), 1, 'Y');
    EXPECT_TRUE(database->queries_and_notes()->has_open_notes('Y'));
    EXPECT_TRUE(database->queries_and_notes()->has_open_notes(-1));
    EXPECT_FALSE(database->queries_and_notes()->has_open_notes('J'));
    // An id of -1 selects no note and closes the one that was open.
    database->queries_and_notes()->activate_note(-1, 1, 'Y');
    EXPECT_FALSE(database->queries_and_notes()->has_open_notes(-1));
}

TEST(DatabaseNotes, CommittingAnEditClosesTheKeptNote) {
    HV_LOADED_DATABASE(database);
    ASSERT_EQ(database->queries_and_notes()->add_note("kept"), HVErrC_ok);
    HVDBNote* note = database->queries_and_notes()->note_at(0);
    const int id = add_node(*database, nullptr);
    // Opened with 1, so closing must set it to 2 and keep it, not delete it.
    database->queries_and_notes()->activate_note(note->id(), 1, -1);
    // The edited record has no tie to the note: a commit closes the open note whichever record it
    // was for.
    ASSERT_EQ(database->begin_edit(id, false, -1), HVErrC_ok);
    ASSERT_EQ(database->commit_edit(id, ""), HVErrC_ok);
    EXPECT_EQ(note->active(), 2);
    EXPECT_EQ(note->state(), 'N');
}

TEST(DatabaseState, AnEmptyDatabaseHasNoLinkedCopiesAndNothingLoaded) {
    HVDatabase database("HarvoltTest");
    EXPECT_FALSE(database.is_loaded());
    EXPECT_EQ(database.linked()->copies().size(), 0);
    EXPECT_EQ(database.linked()->at(0), nullptr);
    EXPECT_EQ(database.external_sync_state(), 4);
    // Without linked copies there is nothing to wait for, so the answer is true for 60 as well as
    // for 0.
    EXPECT_TRUE(database.linked()->linked_copies_settled(60));
    EXPECT_TRUE(database.linked()->linked_copies_settled(0));
    EXPECT_FALSE(database.linked()->changed_elsewhere());
    EXPECT_FALSE(database.linked()->busy());
    EXPECT_FALSE(database.linked()->linked_copies_behind());
    EXPECT_EQ(database.linked()->find(110), nullptr);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // first line and leaves the rest of the report open.
    EXPECT_EQ(database.linked()->report().rfind("--------------\n", 0), 0u);
    EXPECT_EQ(database.files()->backup_count(), 5);
    EXPECT_TRUE(database.files()->auto_save());
    EXPECT_FALSE(database.can_undo());
    EXPECT_EQ(database.undo_label(), "");
}

TEST(DatabaseState, ChangesLocksAndLoadedState) {
    HV_LOADED_DATABASE(database);
    EXPECT_TRUE(database->is_loaded());
    // The mark must be taken before the node is added, since only stamps newer than the mark count
    // as changes.
    const int mark = database->changes()->max_change_count();
    EXPECT_FALSE(database->changes()->has_changes_since(mark, false));
    const int id = add_node(*database, nullptr);
    EXPECT_TRUE(database->changes()->has_changes_since(mark, false));
    EXPECT_TRUE(database->changes()->changed_since_full_write());
    EXPECT_FALSE(database->any_object_locked());
    ASSERT_EQ(database->begin_edit(id, false, -1), HVErrC_ok);
    EXPECT_TRUE(database->any_object_locked());
    // The lock does not nest: a second begin_edit on the same record is refused even from the same
    // caller. The first lock survives the refusal, as the commit below succeeds.
    EXPECT_EQ(thrown_message([&] { database->begin_edit(id, false, -1); }), "Could not lock for ID -1");
    ASSERT_EQ(database->commit_edit(id, ""), HVErrC_ok);
    EXPECT_FALSE(database->any_object_locked());
    EXPECT_EQ(thrown_message([&] { database->begin_edit(77, false, -1); }),
              "Could not edit - Object ID 77 not found.");
}

// Stamps handed in as (record, stamp) pairs, in the order given.
class ListedStamps : public HVDBKnownStamps {
public:
    explicit ListedStamps(std::vector<std::pair<const HVDBObject*, int>> listed) : m_listed(std::move(listed)) {}
    int count() const override { return static_cast<int>(m_listed.size()); }
    // The index is not checked here, so callers must stay between 0 and count() - 1.
    const HVDBObject* record(int index) const override { return m_listed[static_cast<size_t>(index)].first; }
    int stamp(int index) const override { return m_listed[static_cast<size_t>(index)].second; }

private:
    std::vector<std::pair<const HVDBObject*, int>> m_listed;
};

// A known record's stamp is taken as given when it comes in the table's
// order; one out of that order, or not in the table, is read instead.
TEST(DatabaseState, TheChangeMarkTakesTheStampsKnownInTableOrder) {
    HVDatabase database("HarvoltTest");
    const HVDBObject* a = database.find_object(add_node(database, nullptr));
    const HVDBObject* b = database.find_object(add_node(database, nullptr));
    const HVDBObject* c = database.find_object(add_node(database, nullptr));
    TestNode outside;
    // The highest stamp when nothing is handed in. The made-up stamps below lie above it, so the
    // result tells whether a stamp was taken as given or read from the record.
    const int top = database.changes()->max_change_count();
    ASSERT_EQ(database.object_at(1), a);
    ASSERT_GE(top, c->last_update());
    // In the row with b before a, b's top + 5 is taken; a stands earlier in the table, so its top
    // + 9 is ignored and its real stamp read, which leaves top + 5. In the last row the outside
    // record matches no slot, so the entry for a behind it is not used either and the mark stays
    // at top.
    const struct {
        const char* label;
        std::vector<std::pair<const HVDBObject*, int>> known;
        int mark;
    } cases[] = {
        {"none known", {}, top},
        {"all known as they are", {{a, a->last_update()}, {b, b->last_update()}, {c, c->last_update()}}, top},
        {"the first taken as given", {{a, top + 5}}, top + 5},
        {"one between taken as given", {{a, a->last_update()}, {b, top + 7}, {c, c->last_update()}}, top + 7},
        {"one out of order read", {{b, top + 5}, {a, top + 9}}, top + 5},
        {"one not in the table and those after it read", {{&outside, top + 9}, {a, top + 3}}, top},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(database.changes()->max_change_count(ListedStamps(entry.known)), entry.mark) << entry.label;
}

TEST(DatabaseState, EditsRefuseADatabaseThatIsNotLoaded) {
    HVDatabase database("HarvoltTest");
    const int id = add_node(database, nullptr);
    // Adding a node works without loading, but editing does not. The two blanks in the message
    // enclose the file name, which is empty as no file was opened.
    EXPECT_EQ(thrown_message([&] { database.begin_edit(id, false, -1); }), "Database file  not loaded.");
}

TEST(DatabaseState, DescendantsFollowTheParentChain) {
    HVDatabase database("HarvoltTest");
    const int top = add_node(database, nullptr);
    const int middle = add_node(database, database.find_object(top));
    const int low = add_node(database, database.find_object(middle));
    EXPECT_TRUE(database.tree()->is_descendant_of(low, top));
    EXPECT_TRUE(database.tree()->is_descendant_of(middle, top));
    EXPECT_FALSE(database.tree()->is_descendant_of(top, low));
    // The walk starts at the parent, so a record does not count as its own descendant.
    EXPECT_FALSE(database.tree()->is_descendant_of(top, top));
    // An unknown id has no parents to follow and is answered with false, not refused.
    EXPECT_FALSE(database.tree()->is_descendant_of(99, top));
}

TEST(DatabaseState, AParentCycleEndsTheWalkWithAWarning) {
    HVDatabase database("HarvoltTest");
    const int first = add_node(database, nullptr);
    const int second = add_node(database, database.find_object(first));
    // Record 2 is already below record 1; hanging 1 below 2 closes the loop. The id 99 searched
    // for below is on neither, so without cycle detection the walk would not end.
    database.find_object(first)->attach_to_parent(database.find_object(second), "CH", "", &database);
    HVError::instance()->clear_details();
    EXPECT_FALSE(database.tree()->is_descendant_of(first, 99));
    EXPECT_EQ(current_message(), "The parents of record 1 form a cycle.");
    // The error list is shared by the whole program, so the warning is removed before another test
    // can read it.
    HVError::instance()->clear_details();
}

TEST(DatabaseState, CancellingTheHeaderEditRestoresItsFields) {
    HV_LOADED_DATABASE(database);
    // Id 0 edits the database's own record, which carries the header fields such as the note
    // address.
    ASSERT_EQ(database->begin_edit(0, false, -1), HVErrC_ok);
    database->queries_and_notes()->set_note_url("https://example.org/notes/$<ID>");
    // Proves that the change had taken effect, so the empty address further down is the work of
    // cancel_edit.
    ASSERT_EQ(database->queries_and_notes()->note_urls().size(), 1u);
    ASSERT_EQ(database->cancel_edit(0), HVErrC_ok);
    EXPECT_EQ(database->queries_and_notes()->note_url(), "");
    EXPECT_FALSE(database->is_locked());
    EXPECT_EQ(database->id(), 0);
}

TEST(DatabaseRegistry, EveryClassNameOfTheLayerResolves) {
    HVObjectIndex* index = HVObjectIndex::instance();
    for (const char* name : {"HVDatabase", "HVDBObject", "HVDBNote", "HVObjectSpec", "HVObjectSpecChild", "HVVarSpec",
                             "HVVariable", "HVDBScript"}) {
        const HVObjectIndexEntry* entry = index->entry_by_name(name);
        ASSERT_NE(entry, nullptr) << name;
        HVObject* made = nullptr;
        // The object comes back through the first argument; the null second argument means there
        // is no source to copy from.
        ASSERT_EQ(entry->create_function()(&made, nullptr), HVErrC_ok) << name;
        // Takes ownership at once, so the object is freed even when an assertion below ends the
        // test.
        std::unique_ptr<HVObject> object(made);
        ASSERT_TRUE(object) << name;
        // Closes the circle from name to entry, to object, to class id and back to the entry. If
        // two classes shared an id, at least one of them would fail here.
        EXPECT_EQ(index->entry_by_id(object->class_id()), entry) << name;
    }
}

TEST(DatabaseRegistry, ACopyTakesTheHeaderButNoRecords) {
    HVDatabase database("HarvoltTest");
    add_node(database, nullptr);
    // The comma separates two addresses, which the copy must return as a list of two.
    database.queries_and_notes()->set_note_url("a,b");
    std::unique_ptr<HVObject> made(database.clone());
    HVDatabase* copy = dynamic_cast<HVDatabase*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->app_type(), "HarvoltTest");
    EXPECT_EQ(copy->queries_and_notes()->note_urls(), (std::vector<std::string>{"a", "b"}));
    // The one slot is the copy's own record under id 0; the node added to the source has not come
    // along.
    EXPECT_EQ(copy->object_slot_count(), 1);
    // The checker must belong to the copy; one still tied to the source would examine the wrong
    // database.
    EXPECT_EQ(copy->checker().database(), copy);
    HVDBNote note;
    // Starts as null so that the last check can show that a source of the wrong class leaves the
    // output untouched.
    HVObject* none = nullptr;
    EXPECT_EQ(thrown_message([&] { HVDatabase::create_instance(&none, &note); }),
              "Dynamic cast to HVDatabase failed.");
    EXPECT_EQ(none, nullptr);
}

// The database's own part of the dump, up to its base class.
TEST(DatabaseDump, AnEmptyDatabaseDumpsItsFieldsIndexCheckerAndBase) {
    HVDatabase database("HarvoltTest");
    std::ostringstream out;
    database.dump(out, 0);
    const std::string text = out.str();
    // The leading line break ties the match to the start of a line. The dump is cut right behind
    // this line, and the part before the cut must equal the stored text.
    const std::string baseLine = "\n Base Class\n";
    const size_t base = text.find(baseLine);
    ASSERT_NE(base, std::string::npos);
    EXPECT_EQ(text.substr(0, base + baseLine.size()), hvtest::read_file(HV_TEST_DATA("db_empty_dump.txt")))
        << text;
    // 15 is the length of the expected line: four blanks, ten letters and the line break. What
    // follows it in the base's dump is not checked.
    EXPECT_EQ(text.compare(base + baseLine.size(), 15, "    HVDBObject\n"), 0);
}

// The background thread: nobody in this program starts it, but a started one
// must end when asked and with its database.
TEST(DatabaseWorker, AStartedLoopEndsWhenStopped) {
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(database.worker()->start(0), HVErrC_ok);
    EXPECT_TRUE(database.worker()->is_running());
    EXPECT_EQ(database.worker()->stop(), HVErrC_ok);
    EXPECT_FALSE(database.worker()->is_running());
    // Stopping a worker that has already ended answers ok again, so a caller need not ask
    // is_running first.
    EXPECT_EQ(database.worker()->stop(), HVErrC_ok);
}

TEST(DatabaseWorker, DestroyingTheDatabaseWaitsForItsRunningLoop) {
    // Held by a plain pointer so that the delete happens at a chosen moment, while the loop is
    // still running.
    auto* database = new HVDatabase("HarvoltTest");
    ASSERT_EQ(database->worker()->start(0), HVErrC_ok);
    // A thread destroyed while it runs aborts the program.
    delete database;
    // Reaching this line is the actual check, since a failure would abort or hang the program
    // before it.
    SUCCEED();
}

}  // namespace
