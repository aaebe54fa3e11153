// Rearranging records: a record replaced under its id (the old one goes only
// once the new one is in), a record moved below another parent (never below
// itself), and references rewritten from one id to another.
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/tests/importtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using hvtest::TestNode;
using importtest::add_named;
using importtest::failure_of;
using importtest::state_of;

// Counts the nodes of this class that were deleted.
class WatchedNode : public TestNode {
public:
    // Counting in the destructor catches a delete whoever makes it, so a node that goes down with
    // its database counts as well.
    ~WatchedNode() override { ++deleted(); }
    // The count lives in a function static and runs on through the whole test process. A test has
    // to read it first and compare the difference, not an absolute number.
    static int& deleted() {
        static int count = 0;
        return count;
    }
};

// Refuses to be added once it is in the table.
class RefusingNode : public TestNode {
public:
    // The failure comes back as a status from a hook that runs after the table has taken the
    // record. This is the late kind of failure, where the add has to be undone.
    int after_add() override {
        return report_user_error(HVErrC_InvalidValue, HV_LOCATION, "The record refused to be added.");
    }
};

// A parent with the target and a sibling below it; below the target a child
// and a tombstone; elsewhere a record that links to the target.
struct Tree {
    // The order matters: a parent must exist before what goes below it, the link text needs the id
    // the target got when it was added, and resolve() comes last so that it files the finished
    // tree.
    explicit Tree(HVDatabase& database) {
        parent = add_named(database, "parent");
        // Made by hand instead of through add_named, so that the target is the one node in the
        // tree whose deletion is counted.
        WatchedNode* made = new WatchedNode();
        EXPECT_EQ(database.add_object(made, parent, "CH", "Item", -1, "", -1), HVErrC_ok);
        target = made;
        sibling = add_named(database, "sibling", parent);
        child = add_named(database, "child", target);
        tombstone = add_named(database, "tombstone", target);
        // The state is set after the add, so the tombstone has a parent like any other record and
        // loses only its place in the container.
        tombstone->set_state('D');
        // The text carries one link, tagged P, to the id of the target. It holds the bare number,
        // not a pointer, so it stays right as long as some record has that id.
        linking = add_named(database, "linking", nullptr, -1, "!L!P:" + std::to_string(target->id()) + ":\n");
        // Filed as after a load: the tombstone in no container.
        EXPECT_EQ(database.tree()->resolve(), HVErrC_ok);
    }
    // These pointers are borrowed: the struct deletes nothing, and they are good only while the
    // database holds the records.
    HVDBObject* parent;
    // Dangles once a replacement has succeeded, because the old record is deleted then.
    HVDBObject* target;
    HVDBObject* sibling;
    HVDBObject* child;
    HVDBObject* tombstone;
    HVDBObject* linking;
};

TEST(MaintenanceReplace, TheNewRecordTakesTheIdAndTheOldOneGoes) {
    HV_LOADED_DATABASE(database);
    Tree tree(*database);
    // Read before the call, since the target may not be touched after it.
    const int id = tree.target->id();
    const int deletedBefore = WatchedNode::deleted();
    // A raw pointer is enough here: on success the database takes the new record over. The failing
    // cases below keep theirs in a unique_ptr.
    TestNode* replacement = new TestNode();
    ASSERT_EQ(database->tree()->replace_object(id, replacement, "CH", "Item", -1, ""), HVErrC_ok);
    // Exactly one more: the old record is deleted within the call, not left for the end of the
    // database.
    EXPECT_EQ(WatchedNode::deleted(), deletedBefore + 1);
    EXPECT_EQ(database->find_object(id), replacement);
    EXPECT_EQ(replacement->id(), id);
    EXPECT_EQ(replacement->parent(), tree.parent);
    EXPECT_EQ(replacement->member_tag(), "Item");
    // Both records below the old one are hung onto the new one, the tombstone too, although no
    // container lists it.
    EXPECT_EQ(tree.child->parent(), replacement);
    EXPECT_EQ(tree.tombstone->parent(), replacement);
    // The link needs no rewriting, since the id it names has only changed its owner.
    EXPECT_EQ(tree.linking->links().at(0).m_id.m_id, id);
    // The target was added before its sibling, yet the replacement stands after it: the new record
    // is filed at the end and does not inherit the old position.
    const auto& siblings = dynamic_cast<TestNode*>(tree.parent)->children();
    ASSERT_EQ(siblings.size(), 2);
    EXPECT_EQ(siblings.at(0), tree.sibling);
    EXPECT_EQ(siblings.at(1), replacement);
    // Only the live child is listed. The tombstone points to its new parent but stays out of the
    // container.
    ASSERT_EQ(replacement->children().size(), 1);
    EXPECT_EQ(replacement->children().at(0), tree.child);
}

TEST(MaintenanceReplace, AnIdThatNamesNoRecordChangesNothing) {
    HV_LOADED_DATABASE(database);
    Tree tree(*database);
    const std::string before = state_of(*database);
    for (int id : {999, 0, -1}) {
        // A refused call takes nothing over, so the test still owns the node and must delete it.
        std::unique_ptr<TestNode> replacement(new TestNode());
        // Cleared first, so that the message read below can only come from this call.
        HVError::instance()->clear_details();
        const int status = database->tree()->replace_object(id, replacement.get(), "CH", "", -1, "");
        // The missing record is reported as a returned status, not thrown, so the call needs no
        // catch here.
        EXPECT_EQ(status_severity(status), 2) << id;
        EXPECT_EQ(HVError::instance()->current_detail()->message(0), "Assertion Failed: obj != nullptr");
        HVError::instance()->clear_details();
        EXPECT_EQ(state_of(*database), before) << id;
    }
}

// A failed add, thrown before the record is in the table or returned after
// it, leaves the old record where it stood; the caller keeps the new one.
TEST(MaintenanceReplace, AFailedAddKeepsTheOldRecord) {
    struct Case {
        const char* name;
        // A function and not a node, because each case needs a fresh record that the test can own
        // and delete.
        std::function<TestNode*()> make;
        const char* containerTag;
        const char* message;
    };
    // The empty container tag stops the first record before it is added. The second has a valid
    // tag, so it gets as far as after_add() and fails there.
    const Case cases[] = {
        {"refused before the add", [] { return new TestNode(); }, "",
         "The container tag must be set if a parent is assigned."},
        {"failed after the add", [] { return new RefusingNode(); }, "CH", "The record refused to be added."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hvtest::QuietErrors quiet;
        // Each case gets its own database, so a half-undone add in one case cannot colour the
        // next.
        HV_LOADED_DATABASE(database);
        Tree tree(*database);
        const std::string before = state_of(*database);
        const int deletedBefore = WatchedNode::deleted();
        // Declared after the database and therefore destroyed before it. If the failed add left
        // the record in the table, the table would be holding a deleted node.
        std::unique_ptr<TestNode> replacement(c.make());
        // One helper serves both cases, since it yields the message of a thrown failure as well as
        // of a returned one.
        EXPECT_EQ(failure_of([&] {
                      return database->tree()->replace_object(tree.target->id(), replacement.get(), c.containerTag, "", -1,
                                                      "");
                  }),
                  c.message);
        EXPECT_EQ(WatchedNode::deleted(), deletedBefore);
        EXPECT_EQ(database->find_object(tree.target->id()), tree.target);
        EXPECT_EQ(state_of(*database), before);
        // The children must not have been handed to the new record before the add was known to
        // work.
        EXPECT_EQ(tree.child->parent(), tree.target);
    }
}

TEST(MaintenanceMove, ARecordNeverGoesBelowItselfOrItsDescendants) {
    HV_LOADED_DATABASE(database);
    Tree tree(*database);
    HVDBObject* grandchild = add_named(*database, "grandchild", tree.child);
    const std::string before = state_of(*database);
    // The record itself, one level below and two levels below: the check has to follow the parents
    // all the way up, not just compare the direct parent.
    for (HVDBObject* below : {tree.target, tree.child, grandchild}) {
        SCOPED_TRACE(below->id());
        EXPECT_EQ(failure_of([&] { return database->tree()->move_object(tree.target, below, ""); }),
                  "Record " + std::to_string(tree.target->id()) + " cannot be moved below record " +
                      std::to_string(below->id()) + ": that is the record itself or one of the records below it.");
        EXPECT_EQ(state_of(*database), before);
    }
}

TEST(MaintenanceMove, AMovedRecordKeepsItsTagsUnlessGivenOne) {
    HV_LOADED_DATABASE(database);
    Tree tree(*database);
    // The order of the cases counts. The empty tag must come first, because after the second case
    // the record carries "Other" and "Item" is gone.
    const struct {
        const char* memberTag;
        const char* expected;
    } cases[] = {{"", "Item"}, {"Other", "Other"}};
    for (const auto& c : cases) {
        ASSERT_EQ(database->tree()->move_object(tree.target, tree.sibling, c.memberTag), HVErrC_ok);
        EXPECT_EQ(tree.target->parent(), tree.sibling);
        EXPECT_EQ(tree.target->container_tag(), "CH");
        EXPECT_EQ(tree.target->member_tag(), c.expected);
        const auto& below = dynamic_cast<TestNode*>(tree.sibling)->children();
        ASSERT_EQ(below.size(), 1);
        EXPECT_EQ(below.at(0), tree.target);
        // Only the sibling is left, so the move took the target out of its old container as well
        // as putting it in the new one.
        EXPECT_EQ(dynamic_cast<TestNode*>(tree.parent)->children().size(), 1);
        // Moved back so that the next case starts from the same place. The empty tag leaves the
        // member tag as the case set it.
        ASSERT_EQ(database->tree()->move_object(tree.target, tree.parent, ""), HVErrC_ok);
    }
}

// Every record's parent, spec and links follow; the database's own record
// is left out.
TEST(MaintenanceIds, ReplacingAnIdEverywhereRewritesEveryRecordButTheDatabase) {
    HV_LOADED_DATABASE(database);
    const int topLevel = database->specs()->find_spec_by_name("TopLevel")->id();
    // The database record must use this spec itself, or the check below that it was left out would
    // prove nothing.
    ASSERT_EQ(database->spec_id(), topLevel);
    // Given the same spec as the database record, so that one record changes where the other must
    // not.
    HVDBObject* parent = add_named(*database, "parent", nullptr, topLevel);
    HVDBObject* child = add_named(*database, "child", parent);
    // One link to the parent and one to the spec, so each of the two calls below has one link to
    // rewrite and one to leave alone.
    const std::string links = "!L!A:" + std::to_string(parent->id()) + ":\n!L!B:" + std::to_string(topLevel) + ":\n";
    HVDBObject* linking = add_named(*database, "linking", nullptr, -1, links);
    const int parentId = parent->id();
    // Only references are rewritten. The parent keeps its own id, so afterwards the child names
    // 700 while the parent is still found under the old number.
    ASSERT_EQ(database->tree()->replace_id_everywhere(parentId, 700), HVErrC_ok);
    ASSERT_EQ(database->tree()->replace_id_everywhere(topLevel, 701), HVErrC_ok);
    EXPECT_EQ(child->parent_id(), 700);
    EXPECT_EQ(parent->spec_id(), 701);
    EXPECT_EQ(linking->links(), (std::vector<HVDBObjectLink>{HVDBObjectLink(HVId(700, -1, -1), "A"),
                                                             HVDBObjectLink(HVId(701, -1, -1), "B")}));
    EXPECT_EQ(database->spec_id(), topLevel);
    EXPECT_EQ(parent->id(), parentId);
}

// A record merged in from another copy keeps its place below its parent.
TEST(MaintenanceIds, AnInsertedCopyKeepsItsParent) {
    HV_LOADED_DATABASE(database);
    HVDBObject* parent = add_named(*database, "parent");
    HV_LOADED_DATABASE(other);
    HVDBObject* otherParent = add_named(*other, "parent");
    HVDBObject* source = add_named(*other, "child", otherParent);
    // The copy names its parent by number, so it can only land below the right record if both
    // databases gave their parent the same id.
    ASSERT_EQ(otherParent->id(), parent->id());
    ASSERT_EQ(database->transfer()->insert_copy(*source, -1), HVErrC_ok);
    HVDBObject* copy = database->find_object(source->id());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent_id(), parent->id());
    // The pointer must lead to the record of the receiving database, not to the parent in the
    // other one.
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->database(), database.get());
    // Read without a call to resolve() in between: the insert itself files the copy in the
    // container.
    const auto& children = dynamic_cast<TestNode*>(parent)->children();
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children.at(0), copy);
}

}  // namespace
