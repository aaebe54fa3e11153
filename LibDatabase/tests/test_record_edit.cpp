// Editing a record: the lock and backup, cancel, stamps, ids, parents and containers.
#include <gtest/gtest.h>

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/hvdbobjectlink.h"
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "LibDate/date/hvduration.h"
#include "tests/support/errorcapturetestsupport.h"

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using recordtest::read_record;
using recordtest::variable;
using recordtest::written;

// The text carries nothing but the id, so the parent, spec and links keep their defaults and a
// case starts from a record with a number and little else.
std::unique_ptr<HVDBObject> record_with_id(int id) {
    return read_record("{HVDBObject\n!I!" + std::to_string(id) + "\n}\n");
}

TEST(RecordEdit, SecondBeginFailsWhateverTheOwner) {
    hvtest::QuietErrors quiet;
    // Owner 7 already holds the lock and owner 9 does not, and both are refused: the lock is not
    // re-entrant for its own holder. The message names the owner of the refused call, so the
    // second round expects "ID 9" although 7 holds the lock.
    for (int owner : {7, 9}) {
        std::unique_ptr<HVDBObject> record = record_with_id(5);
        ASSERT_FALSE(is_error(record->begin_edit(7, false)));
        EXPECT_EQ(hvtest::thrown_message([&] { record->begin_edit(owner, true); }),
                  "Could not lock for ID " + std::to_string(owner));
        // The first call passed false for creating and the refused one passed true, yet the record
        // now answers true. The flag is therefore taken over even when the lock fails, while the
        // first edit's lock and backup stay usable, as the end_edit below shows.
        EXPECT_TRUE(record->is_creating());
        EXPECT_TRUE(record->is_locked());
        ASSERT_FALSE(is_error(record->end_edit()));
    }
}

TEST(RecordEdit, EndAndCancelNeedTheLockAndTheBackup) {
    hvtest::QuietErrors quiet;
    struct Case {
        const char* name;
        // When true, the record is locked by lock() alone, which makes no backup. That gets past
        // the check of the lock and reaches the check of the backup. A record with neither gives
        // the message about the lock, so the lock is checked first.
        bool lockOnly;
        std::function<int(HVDBObject&)> call;
        const char* message;
    };
    const Case cases[] = {
        {"end unlocked", false, [](HVDBObject& r) { return r.end_edit(); },
         "The object 5 was not locked."},
        {"cancel unlocked", false, [](HVDBObject& r) { return r.cancel_edit(); },
         "The object 5 was not locked."},
        {"end without backup", true, [](HVDBObject& r) { return r.end_edit(); },
         "The object 5 was not backed up."},
        {"cancel without backup", true, [](HVDBObject& r) { return r.cancel_edit(); },
         "The object 5 was not backed up."},
    };
    for (const Case& c : cases) {
        std::unique_ptr<HVDBObject> record = record_with_id(5);
        if (c.lockOnly) record->lock(1);
        EXPECT_EQ(hvtest::thrown_message([&] { c.call(*record); }), c.message) << c.name;
        // A refused end or cancel leaves the lock as it was: still held if only the backup was
        // absent, still free if it was never taken.
        EXPECT_EQ(record->is_locked(), c.lockOnly) << c.name;
    }
}

TEST(RecordEdit, EndReleasesStampsAndClearsCreating) {
    HVFixedClock clock(recordtest::kNow);
    std::unique_ptr<HVDBObject> record = record_with_id(5);
    ASSERT_FALSE(is_error(record->begin_edit(1, true)));
    // Moving the clock between begin and end makes the two moments differ, so the modify time
    // below can only match if end_edit takes a new stamp rather than keeping one from the start of
    // the edit.
    clock.advance_seconds(60);
    const int before = HVUpdateCounter::main_counter(false);
    ASSERT_FALSE(is_error(record->end_edit()));
    EXPECT_FALSE(record->is_locked());
    EXPECT_FALSE(record->is_creating());
    EXPECT_EQ(record->modify_time(), HVDate::now());
    EXPECT_EQ(record->last_update(), before + 1);
    std::ostringstream dump;
    record->dump(dump, 0);
    // The dump gives the class, then the id, then the backup, so index 2 is the backup's line.
    // NULL there shows that end_edit has dropped the copy begin_edit made.
    EXPECT_EQ(hvtest::lines_of(dump.str()).at(2), " backup:            NULL");
}

TEST(RecordEdit, EndMarksPromptAnswersSettled) {
    HVDBObject record;
    // The pointer is used again after the edit has ended, so begin and end must leave the live
    // variable object in place and not swap it for the one in the backup. The record takes over
    // the new variable; nothing here deletes it.
    HVVariable* prompt = record.add_variable(new HVVariable("Ask", "", false));
    prompt->set_prompt(true);
    ASSERT_FALSE(is_error(record.begin_edit(1, false)));
    ASSERT_FALSE(is_error(record.end_edit()));
    EXPECT_TRUE(prompt->is_initialised());
}

// What an edit may change, each field going from its default to a value; the
// cancel brings every one back.
struct CancelCase {
    const char* name;
    // The second argument is a parent ready for use. Only the member tag case needs it; the others
    // leave it unnamed.
    std::function<void(HVDBObject&, HVDBObject&)> change;
};

TEST(RecordEdit, CancelRestoresEveryFieldSetDuringTheEdit) {
    // Empty and Open both hold an empty text and differ only in the digit after the #. A cancel
    // that restored the texts but lost that digit would still pass a check of the values, which is
    // why the written record is compared as well.
    const std::string before =
        "{HVDBObject\n!I!5\n!V!Typed#1 old\n!V!Empty#1 \n!V!Open#0 \n!CT!000012000202024000000\n}\n";
    const CancelCase cases[] = {
        {"member tag", [](HVDBObject& r, HVDBObject& p) { r.attach_to_parent(&p, "C", "M", nullptr); }},
        {"state", [](HVDBObject& r, HVDBObject&) { r.set_state('D'); }},
        {"link and spec", [](HVDBObject& r, HVDBObject&) {
             // Reading text into the record in the middle of an edit gives it a link and a spec id
             // that it did not have, so the cancel has to take both away again, not just put older
             // values back.
             r.read_from_text("{HVDBObject\n!I!5\n!L!P:2:\n!O!4\n}\n", 0);
         }},
        {"typed value", [](HVDBObject& r, HVDBObject&) { r.set_variable("Typed", "new", false); }},
        {"value typed into a settled empty variable",
         [](HVDBObject& r, HVDBObject&) { r.set_variable("Empty", "typed", false); }},
        {"value typed into an open variable",
         [](HVDBObject& r, HVDBObject&) { r.set_variable("Open", "typed", false); }},
        {"variable added", [](HVDBObject& r, HVDBObject&) { r.set_variable("Added", "x", false); }},
        {"script", [](HVDBObject& r, HVDBObject&) { r.add_script(new HVDBScript("on_edit", "1;", "")); }},
        {"pending child", [](HVDBObject& r, HVDBObject&) { r.add_pending_child(new HVDBNote()); }},
        {"modify time", [](HVDBObject& r, HVDBObject&) { r.mark_modified("x.cpp:1", true); }},
    };
    HVFixedClock clock(recordtest::kNow + 3600);
    HVDBObject parent;
    for (const CancelCase& c : cases) {
        std::unique_ptr<HVDBObject> record = read_record(before);
        // The comparison uses the record as written after reading, not the literal above, so a
        // difference in form between the two cannot be mistaken for a failed cancel.
        const std::string original = written(*record);
        const int variables = record->variable_count(false);
        ASSERT_FALSE(is_error(record->begin_edit(1, true))) << c.name;
        c.change(*record, parent);
        // This guards the case itself: if the change did not show in the written text, the
        // equality after the cancel would hold without anything having been restored.
        ASSERT_NE(written(*record), original) << c.name;
        ASSERT_FALSE(is_error(record->cancel_edit())) << c.name;
        EXPECT_EQ(written(*record), original) << c.name;
        EXPECT_EQ(record->variable_count(false), variables) << c.name;
        EXPECT_EQ(variable(*record, "Empty").value(), "") << c.name;
        EXPECT_EQ(variable(*record, "Open").value(), "") << c.name;
        EXPECT_EQ(record->id(), 5) << c.name;
        EXPECT_FALSE(record->is_locked()) << c.name;
        // Unlike end_edit, which clears the creating flag, cancel_edit leaves it set, so a caller
        // can still tell after a cancel that the record was being created.
        EXPECT_TRUE(record->is_creating()) << c.name;
    }
}

TEST(RecordEdit, CancelKeepsTheVariablesOnTheirSharedDefinitions) {
    // The definition is declared before the record and so is destroyed after it. The record's
    // variable refers to it and does not own it, so this order matters.
    HVVariable definition("Typed", "", false);
    definition.set_spec("the spec's text");
    std::unique_ptr<HVDBObject> record = read_record("{HVDBObject\n!V!Typed#1 old\n}\n");
    variable(*record, "Typed").share_definition(definition);
    ASSERT_FALSE(is_error(record->begin_edit(1, false)));
    record->set_variable("Typed", "new", false);
    ASSERT_FALSE(is_error(record->cancel_edit()));
    EXPECT_EQ(variable(*record, "Typed").value(), "old");
    // The definition is changed only after the cancel. Seeing the new text through the variable
    // proves that the restored variable still refers to the shared definition; a private copy made
    // for the backup would go on answering "the spec's text".
    definition.set_spec("changed later");
    EXPECT_EQ(variable(*record, "Typed").spec(), "changed later");
}

TEST(RecordEdit, SlowStampAdvancesOneMicrosecondAndCounts) {
    HVFixedClock clock(recordtest::kNow);
    std::unique_ptr<HVDBObject> record = record_with_id(2);
    record->mark_modified("a.cpp:1", true);
    const HVDate first = record->modify_time();
    const int before = HVUpdateCounter::main_counter(false);
    // The clock has not moved since the first stamp, so the extra microsecond comes from the
    // record's own earlier modify time. Two changes at one clock reading therefore still get
    // different times in the right order. The location and the update count follow on this path
    // too.
    record->mark_modified("a.cpp:2", false);
    EXPECT_EQ(record->modify_time(), first + HVDuration::from_parts(0, 0, 1));
    EXPECT_EQ(record->modify_location(), "a.cpp:2");
    EXPECT_EQ(record->last_update(), before + 1);
}

TEST(RecordEdit, RecordsOutsideADatabaseAreNotCounted) {
    // This record has never been given an id, and its update count stays at -1. Records elsewhere
    // in these cases that were read with an id are counted although no database is attached to
    // them.
    HVDBObject record;
    record.mark_modified("a.cpp:1", true);
    EXPECT_EQ(record.last_update(), -1);
}

TEST(RecordEdit, SetIdRemembersTheFirstIdOnce) {
    HVFixedClock clock(recordtest::kNow);
    HVDBObject record;
    const HVDate created = HVDate::now();
    record.set_id(3, created, true);
    clock.advance_seconds(10);
    // The later date is passed with a false last argument. Had the call overwritten the creation
    // data, the create time would now be ten seconds past the first one.
    record.set_id(3, HVDate::now(), false);
    EXPECT_EQ(record.create_time(), created);
    EXPECT_EQ(record.create_id(), 3);
    record.set_id(8, created, false);
    record.set_id(9, created, false);
    EXPECT_EQ(record.id(), 9);
    EXPECT_EQ(record.create_id(), 3);
    // A true last argument replaces the remembered id even though one is already there. With
    // false, the calls for 8 and 9 moved only the current id and left the create id at 3.
    record.set_id(10, created, true);
    EXPECT_EQ(record.create_id(), 10);
}

TEST(RecordEdit, ReplaceIdRewritesParentSpecAndLinksWithOneStamp) {
    std::unique_ptr<HVDBObject> record =
        read_record("{HVDBObject\n!I!1\n!P!5\n!L!A:5:\n!L!B:6:\n!L!C:5:\n!O!5\n}\n");
    // Four places hold the 5: the parent, links A and C, and the spec. They are rewritten together
    // and the count goes up by one, not by four. Link B points to 6 and must come through
    // unchanged, in its old position.
    const int before = HVUpdateCounter::main_counter(false);
    ASSERT_FALSE(is_error(record->replace_id(5, 9)));
    const std::vector<HVDBObjectLink> expected = {HVDBObjectLink(HVId(9, -1, -1), "A"),
                                                  HVDBObjectLink(HVId(6, -1, -1), "B"),
                                                  HVDBObjectLink(HVId(9, -1, -1), "C")};
    EXPECT_EQ(record->links(), expected);
    EXPECT_EQ(record->parent_id(), 9);
    EXPECT_EQ(record->spec_id(), 9);
    EXPECT_EQ(record->last_update(), before + 1);
    // No reference to 5 is left by now, so the call succeeds without changing anything, and a call
    // that changes nothing must not stamp the record.
    ASSERT_FALSE(is_error(record->replace_id(5, 9)));
    EXPECT_EQ(record->last_update(), before + 1);
}

// The spec id is kept apart from the rest of the record's fields: every way it
// is written must leave the record answering the same id as its text.
TEST(RecordEdit, SpecIdFollowsTheTextCopiesRenumberingAndCancel) {
    std::unique_ptr<HVDBObject> record = read_record("{HVDBObject\n!I!3\n!O!5\n}\n");
    ASSERT_EQ(record->spec_id(), 5);
    const std::unique_ptr<HVObject> copy(record->clone());
    EXPECT_EQ(dynamic_cast<HVDBObject&>(*copy).spec_id(), 5);
    EXPECT_EQ(written(*record), "{HVDBObject\n!I!3\n!O!5\n}\n");

    HVObjectSpec spec("Kind");
    spec.set_id(7, HVDate::now(), true);
    // Each change gives the record a spec id other than 5 by a different route: renumbering turns
    // 5 into 9, and checking against the spec takes over that spec's own id, 7.
    const std::function<void(HVDBObject&)> changes[] = {
        [](HVDBObject& r) { ASSERT_FALSE(is_error(r.replace_id(5, 9))); },
        [&spec](HVDBObject& r) { ASSERT_FALSE(is_error(r.check_spec(&spec))); },
    };
    // Both changes run on the same record. The second needs to start from 5 again, which holds
    // only because the cancel at the end of the first round restored it.
    for (const auto& change : changes) {
        ASSERT_FALSE(is_error(record->begin_edit(1, false)));
        change(*record);
        EXPECT_NE(record->spec_id(), 5);
        // The line end belongs to the searched text, so the whole number has to match: "!O!9"
        // followed by more digits would not count.
        EXPECT_NE(written(*record).find("!O!" + std::to_string(record->spec_id()) + "\n"), std::string::npos);
        ASSERT_FALSE(is_error(record->cancel_edit()));
        EXPECT_EQ(record->spec_id(), 5);
    }
    record->reset();
    EXPECT_EQ(record->spec_id(), -1);
}

TEST(RecordEdit, AttachStampsOnlyWhenThePlaceChanges) {
    HVDatabase first("Test");
    HVDatabase second("Test");
    std::unique_ptr<HVDBObject> parent = record_with_id(1);
    std::unique_ptr<HVDBObject> record = record_with_id(2);
    // Setting the state stamps the record once, which gives the old count that the values after
    // the attachment are measured against.
    record->set_state('D');
    const int old = record->last_update();
    record->attach_to_parent(parent.get(), "CT", "MT", &first);
    const int stamp = record->last_update();
    // After the move the tree holds the count from before the attachment, while the record has
    // gone on to a higher one. Anything comparing the two therefore sees the moved record as newer
    // than the tree's mark.
    EXPECT_EQ(first.tree()->last_structure_change(), old);
    EXPECT_GT(stamp, old);
    EXPECT_EQ(record->parent_id(), 1);
    EXPECT_EQ(record->parent(), parent.get());
    // Parent and tags are the same as before and only the database differs. The record switches to
    // the second database without a new stamp, and that database's tree is not told of a structure
    // change.
    record->attach_to_parent(parent.get(), "CT", "MT", &second);
    EXPECT_EQ(record->last_update(), stamp);
    EXPECT_EQ(record->database(), &second);
    EXPECT_EQ(second.tree()->last_structure_change(), 0);
    // Without a parent the tags passed along are ignored: both come out empty although "CT" and
    // "MT" are given again, and since this does change the place, the record is stamped.
    record->attach_to_parent(nullptr, "CT", "MT", &second);
    EXPECT_EQ(record->parent_id(), -1);
    EXPECT_EQ(record->container_tag(), "");
    EXPECT_EQ(record->member_tag(), "");
    EXPECT_GT(record->last_update(), stamp);
}

TEST(RecordEdit, SetParentResolvesOnlyStoredParents) {
    std::unique_ptr<HVDBObject> parent = record_with_id(1);
    std::unique_ptr<HVDBObject> top = record_with_id(2);
    // This record has no parent id stored, so the offered parent is not taken. The child below was
    // read with parent id 1, which matches, and is linked.
    top->set_parent(parent.get(), nullptr);
    EXPECT_EQ(top->parent(), nullptr);
    std::unique_ptr<HVDBObject> child = read_record("{HVDBObject\n!I!3\n!P!1\n}\n");
    child->set_parent(parent.get(), nullptr);
    EXPECT_EQ(child->parent(), parent.get());
    // Passing null does more than drop the pointer: it also clears the stored parent id to -1.
    child->set_parent(nullptr, nullptr);
    EXPECT_EQ(child->parent_id(), -1);
}

TEST(RecordEdit, ChildrenAreFoundThroughTheContainers) {
    hvtest::QuietErrors quiet;
    HVDBObject parent;
    EXPECT_EQ(parent.find_child_by_member_tag("a"), nullptr);
    EXPECT_EQ(parent.count_children_by_member_tag("a"), 0);
    HVDBContainer<HVDBNote> notes("NO");
    HVDBContainer<HVDBObject> others("OT");
    parent.add_container(&notes);
    parent.add_container(&others);
    EXPECT_EQ(parent.find_container("OT"), &others);
    EXPECT_EQ(parent.find_container("XX"), nullptr);
    HVDBNote a;
    HVDBNote b;
    HVDBObject c;
    // The member tags are crossed on purpose with the variable names, note a carrying "b" and note
    // b carrying "a", so a lookup that just returned the first child would be caught.
    a.attach_to_parent(&parent, "NO", "b", nullptr);
    b.attach_to_parent(&parent, "NO", "a", nullptr);
    c.attach_to_parent(&parent, "OT", "a", nullptr);
    notes.add(&a);
    notes.add(&b);
    others.add(&c);
    // Both b and c carry the tag. The notes' container was added first, so its child is the one
    // returned; the count and the collection below go through both containers in the order they
    // were added.
    EXPECT_EQ(parent.find_child_by_member_tag("a"), &b);
    EXPECT_EQ(parent.count_children_by_member_tag("a"), 2);
    HVPtrArray<HVDBObject> found(true);
    parent.collect_children_by_member_tag("a", found);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0), &b);
    EXPECT_EQ(found.at(1), &c);
    HVPtrArray<HVDBObject> filled(false);
    // One entry is enough for the array to be refused, even though the tag asked for has matches.
    // Collecting never appends to earlier results.
    filled.add(&a);
    EXPECT_EQ(hvtest::thrown_message([&] { parent.collect_children_by_member_tag("a", filled); }),
              "The array already contains values.");
    ASSERT_FALSE(is_error(parent.clear_containers()));
    EXPECT_EQ(parent.count_children_by_member_tag("a"), 0);
}

// The tags of the containers as the record's dump lists them, in its order.
std::vector<std::string> dumped_container_tags(const HVDBObject& record) {
    std::ostringstream dump;
    record.dump(dump, 0);
    std::vector<std::string> tags;
    for (const std::string& line : hvtest::lines_of(dump.str())) {
        // A line counts only if "tag: " is the first thing on it after blanks, which keeps out
        // longer labels that merely end in those words. For "  tag: ab" the match is at 2 and the
        // tag starts five characters on, giving "ab".
        const std::size_t at = line.find("tag: ");
        if (at != std::string::npos && line.find_first_not_of(' ') == at) tags.push_back(line.substr(at + 5));
    }
    return tags;
}

// A container is found by the tag it had when it was added, the last added
// under a tag winning, as a map from tags that every addition sets finds it:
// tags added twice, a container added twice, one whose tag changed after it
// was added, the empty tag, tags that begin alike, containers added one by
// one or as a list. The dump lists every addition in its order.
TEST(RecordEdit, ContainersAreFoundByTheTagTheyWereAddedUnder) {
    struct Row {
        const char* name;
        std::vector<int> added;  // places in the pool
        bool asList;  // the two added as one list
        int renamed;  // the place of a container that takes the tag "z" afterwards, or -1
    };
    const char* const kPoolTags[] = {"a", "ab", "", "a", "b"};
    // Here "z" is the tag a container takes only after it was added, "x" is held by none, and "A"
    // differs from a held tag in case alone. All three must find nothing.
    const std::string kAsked[] = {"a", "ab", "", "b", "z", "x", "A"};
    const Row rows[] = {
        {"each once", {0, 1, 2, 4}, false, -1},
        {"a tag twice", {0, 1, 3}, false, -1},
        {"a tag twice as a list", {3, 0}, true, -1},
        {"a container twice", {1, 0, 1, 4}, false, -1},
        {"a tag changed after", {0, 1, 3}, false, 3},
        {"a tag changed after, as a list", {4, 0}, true, 0},
        {"none", {}, false, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The pool owns the containers and is declared before the record, so they outlive the
        // plain pointers the record keeps to them.
        std::vector<std::unique_ptr<HVDBContainer<HVDBObject>>> pool;
        for (const char* tag : kPoolTags) pool.push_back(std::make_unique<HVDBContainer<HVDBObject>>(tag));
        HVDBObject record;
        std::map<std::string, HVDBContainerBase*> byTag;
        std::vector<HVDBContainerBase*> order;
        for (int place : row.added) {
            HVDBContainerBase* container = pool[static_cast<std::size_t>(place)].get();
            // The map is filled while the tags are still those of the moment of adding, and a
            // later addition overwrites an earlier one. For places 0, 1, 3 the tag "a" ends up at
            // place 3.
            byTag[container->tag()] = container;
            order.push_back(container);
            if (!row.asList) record.add_container(container);
        }
        if (row.asList) {
            ASSERT_EQ(order.size(), 2u);
            record.add_container_list({order[0], order[1]});
        }
        // Assigning into the object changes its tag but keeps its address. The record must go on
        // finding it under the old tag, so the tag has to be remembered at the time of adding
        // rather than read from the container at lookup.
        if (row.renamed >= 0) *pool[static_cast<std::size_t>(row.renamed)] = HVDBContainer<HVDBObject>("z");
        for (const std::string& tag : kAsked) {
            const auto expected = byTag.find(tag);
            EXPECT_EQ(record.find_container(tag), expected == byTag.end() ? nullptr : expected->second) << tag;
        }
        std::vector<std::string> tags;
        // These tags are read after the renaming, because the dump shows what a container is
        // called now: places 0, 1, 3 with 3 renamed are listed as "a", "ab", "z".
        for (const HVDBContainerBase* container : order) tags.push_back(container->tag());
        EXPECT_EQ(dumped_container_tags(record), tags);
    }
}

// Gathered for many tags in one walk, the children of each tag are those the
// walk for that tag alone finds, in its order: children in runs of one tag,
// tags of one length that differ, a tag asked twice or never held.
TEST(RecordEdit, ChildrenOfManyTagsAreCollectedAsByEachTag) {
    const std::string kHeld[] = {"a", "b", "ab", "ba", "", "Prayer", "Person"};
    const std::string kAsked[] = {"a", "ab", "Person", "", "a", "none", "ba", "Prayer", "b"};
    std::mt19937 random(3);
    for (int round = 0; round < 40; ++round) {
        HVDBObject parent;
        HVDBContainer<HVDBNote> notes("NO");
        HVDBContainer<HVDBObject> others("OT");
        parent.add_container(&notes);
        parent.add_container(&others);
        std::vector<std::unique_ptr<HVDBNote>> noteChildren;
        std::vector<std::unique_ptr<HVDBObject>> otherChildren;
        // The loop has no step of its own; the inner loop counts n down, once for each child made.
        // With n at 5 and a first run of 4, one child remains and the next run stops after it,
        // whatever its drawn length.
        for (int n = static_cast<int>(random() % 30); n > 0;) {
            const std::string& tag = kHeld[random() % 7];
            for (int run = 1 + static_cast<int>(random() % 4); run > 0 && n > 0; --run, --n) {
                // The container is drawn anew for each child, so a run of one tag can be split
                // between the two containers. Expected order is then that of the containers, not
                // that of creation.
                if (random() % 3 != 0) {
                    noteChildren.push_back(std::make_unique<HVDBNote>());
                    noteChildren.back()->attach_to_parent(&parent, "NO", tag, nullptr);
                    notes.add(noteChildren.back().get());
                } else {
                    otherChildren.push_back(std::make_unique<HVDBObject>());
                    otherChildren.back()->attach_to_parent(&parent, "OT", tag, nullptr);
                    others.add(otherChildren.back().get());
                }
            }
        }
        std::vector<const std::string*> tags;
        // Counting down to and including zero gives one to six tags, never an empty list. Each is
        // drawn independently, so a tag can be asked twice. The list holds pointers into kAsked,
        // which outlives it.
        for (int n = static_cast<int>(random() % 6); n >= 0; --n) tags.push_back(&kAsked[random() % 9]);
        std::vector<std::vector<HVDBObject*>> gathered;
        parent.collect_children_by_member_tags(tags, gathered);
        // There is one list for each tag asked, at the same position, with repeats included:
        // asking "a", "b", "a" gives three lists, the first and third alike.
        ASSERT_EQ(gathered.size(), tags.size());
        for (std::size_t t = 0; t < tags.size(); ++t) {
            HVPtrArray<HVDBObject> alone(false);
            parent.collect_children_by_member_tag(*tags[t], alone);
            const std::vector<HVDBObject*> expected(alone.data(), alone.data() + alone.size());
            ASSERT_EQ(gathered[t], expected) << "tag \"" << *tags[t] << "\", round " << round;
        }
        // The children and containers are declared after the parent and so are destroyed before
        // it. Clearing here happens while they all still exist.
        ASSERT_FALSE(is_error(parent.clear_containers()));
    }
}

TEST(RecordEdit, PendingChildrenComeOutInReverseOrder) {
    hvtest::QuietErrors quiet;
    HVDBObject record;
    EXPECT_EQ(record.take_pending_child(), nullptr);
    auto* first = new HVDBNote();
    auto* second = new HVDBNote();
    record.add_pending_child(first);
    record.add_pending_child(second);
    // The unique_ptr takes ownership of what is handed out, so a child taken from the record is
    // the caller's to delete. The last one added comes out first, and an empty record gives null,
    // as checked above.
    std::unique_ptr<HVDBObject> out(record.take_pending_child());
    EXPECT_EQ(out.get(), second);
    out.reset(record.take_pending_child());
    EXPECT_EQ(out.get(), first);
    EXPECT_EQ(hvtest::thrown_message([&] { record.add_pending_child(nullptr); }),
              "Assertion Failed: nentry != nullptr");
}

TEST(RecordEdit, StateChangesStampOnce) {
    std::unique_ptr<HVDBObject> record = record_with_id(4);
    const int before = HVUpdateCounter::main_counter(false);
    record->set_state('D');
    // The record is already in this state, so the repeated call must leave the update count where
    // the first one put it.
    record->set_state('D');
    EXPECT_EQ(record->state(), 'D');
    EXPECT_EQ(record->last_update(), before + 1);
}

}  // namespace

namespace {

TEST(RecordEdit, ReferencesCarryTheDatabaseLoadId) {
    HVDatabase database("Test");
    std::unique_ptr<HVDBObject> record = record_with_id(6);
    EXPECT_EQ(record->make_id(2), HVId(6, 2, -1));
    // The attachment has no parent and empty tags; naming the database is enough for references
    // made afterwards to carry its load id in place of -1.
    record->attach_to_parent(nullptr, "", "", &database);
    EXPECT_EQ(record->make_id(2), HVId(6, 2, database.load_id()));
}

TEST(RecordEdit, DumpShowsTheBackupOneLevelDeeper) {
    std::unique_ptr<HVDBObject> record = record_with_id(6);
    ASSERT_FALSE(is_error(record->begin_edit(1, false)));
    std::ostringstream out;
    record->dump(out, 0);
    const std::vector<std::string> lines = hvtest::lines_of(out.str());
    // The size is checked first because indexing a vector past its end is undefined and would not
    // fail cleanly.
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[1], " id: 6");
    EXPECT_EQ(lines[2], " backup");
    // The backup is itself a record and is dumped in the same form, starting with its class name,
    // indented by four blanks.
    EXPECT_EQ(lines[3], "    HVDBObject");
    ASSERT_FALSE(is_error(record->end_edit()));
}

}  // namespace
