// Edit steps of a session: one open edit, empty labels, read-only files,
// deletes that give everything back.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/tests/sessiontestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <map>
#include <memory>
#include <vector>

namespace {

using hvtest::thrown_message;
using sessiontest::edit;
using sessiontest::SessionFile;

// The text of every record of the table: what a failed operation must leave alone.
std::string text_of(const HVDatabase& database) {
    // Slot 0 is left out. The texts are joined in table order, so one string comparison shows a
    // changed, added or moved record.
    std::string all;
    for (int position = 1; position < database.object_slot_count(); ++position) {
        std::string text;
        database.object_at(position)->write_to_text(text, 0);
        all += text;
    }
    return all;
}

// The refused call must not drop the lock that the first one took. The record is still locked
// after the failure, and the commit that follows has to succeed and release it.
TEST(SessionEdit, ASecondBeginEditFailsAndTheFirstStaysOpen) {
    hvtest::QuietErrors quiet;
    HV_LOADED_DATABASE(database);
    const int id = hvtest::add_node(*database, nullptr);
    ASSERT_EQ(database->begin_edit(id, false, -1), HVErrC_ok);
    EXPECT_EQ(thrown_message([&] { database->begin_edit(id, false, -1); }), "Could not lock for ID -1");
    EXPECT_TRUE(database->find_object(id)->is_locked());
    EXPECT_EQ(database->commit_edit(id, "Prayed"), HVErrC_ok);
    EXPECT_FALSE(database->find_object(id)->is_locked());
}

TEST(SessionEdit, AnEmptyLabelOrNoChangeWritesNoStep) {
    SessionFile file("editempty", 1);
    std::unique_ptr<HVDatabase> database = file.open();
    // An empty label still ends the edit with success and frees the lock, but no text reaches the
    // session.
    ASSERT_EQ(edit(*database, file, 0, "1", ""), HVErrC_ok);
    EXPECT_FALSE(database->find_object(1)->is_locked());
    EXPECT_EQ(file.session(), "");
    ASSERT_EQ(edit(*database, file, 0, "2", "Prayed"), HVErrC_ok);
    const std::string session = file.session();
    // A label alone makes no step: the edit above has already written its change, so this call has
    // nothing left to record and the session text must stay identical.
    ASSERT_EQ(database->save_changes("Prayed"), HVErrC_ok);
    EXPECT_EQ(file.session(), session) << "nothing changed since the last step";
}

TEST(SessionEdit, ACommitOnAReadOnlyDatabaseSucceedsAndSaysNothingWasWritten) {
    SessionFile file("editreadonly", 1);
    std::unique_ptr<HVDatabase> database = file.open(true);
    // The result is a success code of its own. A caller that tests is_error goes on as usual,
    // while one that compares with HVErrC_ok can tell that nothing reached the disk. The new value
    // is still there in memory.
    EXPECT_EQ(edit(*database, file, 0, "1", "Prayed"), HVErrC_okFileNotChanged);
    EXPECT_FALSE(is_error(HVErrC_okFileNotChanged));
    EXPECT_EQ(sessiontest::value(*database, file.ids[0]), "1");
    EXPECT_FALSE(file_exists(file.session_path()));
    EXPECT_EQ(database->save_changes("Prayed"), HVErrC_okFileNotChanged);
}

TEST(SessionEdit, ReadOnlyRefusesSessionWritesAndUndo) {
    hvtest::QuietErrors quiet;
    SessionFile file("editreadonlyundo", 1);
    {
        std::unique_ptr<HVDatabase> writer = file.open();
        ASSERT_EQ(edit(*writer, file, 0, "1", "Prayed"), HVErrC_ok);
        writer.reset();
    }
    std::unique_ptr<HVDatabase> database = file.open(true);
    // The step written above was read back, so there is something to undo. The refusals below
    // therefore come from the read-only open and not from an empty history.
    ASSERT_TRUE(database->can_undo());
    // Each lambda has a type of its own. The unary plus turns them into plain function pointers of
    // one type, without which the braced list could not be deduced.
    for (auto call : {+[](HVDatabase& d) { d.session()->write_session_step("A"); }, +[](HVDatabase& d) { d.session()->undo(); },
                      +[](HVDatabase& d) { d.session()->delete_session_files(""); }})
        EXPECT_EQ(thrown_message([&] { call(*database); }), "This database was opened read-only.");
    EXPECT_EQ(sessiontest::value(*database, file.ids[0]), "1");
}

// A node whose delete hook fails, for the deletes that must give everything back.
class RefusingNode : public hvtest::TestNode {
public:
    int before_delete() override {
        return report_error(HVErrC_Error, HV_LOCATION, "Node %d refuses to go.", id());
    }
};

// The lock sits two levels below the record to be deleted, so the delete has to fail for the whole
// subtree. Parent, child and sibling must end unlocked, while the grandchild keeps the lock its
// own edit holds.
TEST(SessionEdit, ADeleteWithALockedDescendantLeavesEverythingAsItWas) {
    hvtest::QuietErrors quiet;
    HV_LOADED_DATABASE(database);
    const int parent = hvtest::add_node(*database, nullptr);
    const int child = hvtest::add_node(*database, database->find_object(parent));
    const int grandchild = hvtest::add_node(*database, database->find_object(child));
    const int sibling = hvtest::add_node(*database, database->find_object(parent));
    ASSERT_EQ(database->begin_edit(grandchild, false, -1), HVErrC_ok);
    const std::string before = text_of(*database);
    EXPECT_EQ(thrown_message([&] { database->delete_object(parent, "Delete"); }), "Could not lock for ID -1");
    EXPECT_EQ(text_of(*database), before);
    for (int id : {parent, child, sibling}) EXPECT_FALSE(database->find_object(id)->is_locked()) << id;
    EXPECT_TRUE(database->find_object(grandchild)->is_locked());
    // The edit was begun with false as its second argument, so cancelling it only frees the
    // record. With true, the cancel would delete it, as
    // CancellingACreationDeletesTheRecordInAStepOfItsOwn shows.
    ASSERT_EQ(database->cancel_edit(grandchild), HVErrC_ok);
    ASSERT_EQ(database->delete_object(parent, "Delete"), HVErrC_ok);
    for (int id : {parent, child, grandchild, sibling}) {
        // A deleted record keeps its place in the table: find_object still returns it, with state
        // 'D', while find_live_object answers null.
        EXPECT_EQ(database->find_object(id)->state(), 'D') << id;
        EXPECT_EQ(nullptr, database->find_live_object(id)) << id;
    }
    EXPECT_EQ(database.get(), database->find_live_object(database->id()));
}

// Nothing is locked beforehand here; the failure comes from the hook of the deepest node. Locks
// and states of the whole chain must be as before, with 'N' for each record.
TEST(SessionEdit, ADeleteThatFailsLaterGivesBackEveryRecordItTook) {
    hvtest::QuietErrors quiet;
    HV_LOADED_DATABASE(database);
    const int parent = hvtest::add_node(*database, nullptr);
    const int child = hvtest::add_node(*database, database->find_object(parent));
    RefusingNode* refusing = new RefusingNode();
    ASSERT_EQ(database->add_object(refusing, database->find_object(child), "CH", "", -1, "", -1), HVErrC_ok);
    const std::string before = text_of(*database);
    EXPECT_EQ(thrown_message([&] { database->delete_object(parent, "Delete"); }),
              "Node " + std::to_string(refusing->id()) + " refuses to go.");
    EXPECT_EQ(text_of(*database), before);
    for (int id : {parent, child, refusing->id()}) {
        EXPECT_FALSE(database->find_object(id)->is_locked()) << id;
        EXPECT_EQ(database->find_object(id)->state(), 'N') << id;
    }
}

TEST(SessionEdit, ADeleteTurnsLiveDescendantsIntoTombstonesAndStampsTheParent) {
    HV_LOADED_DATABASE(database);
    const int top = hvtest::add_node(*database, nullptr);
    const int parent = hvtest::add_node(*database, database->find_object(top));
    int children[3];
    for (int& child : children) child = hvtest::add_node(*database, database->find_object(parent));
    const int oldTombstone = hvtest::add_node(*database, database->find_object(parent));
    ASSERT_EQ(database->delete_object(oldTombstone, ""), HVErrC_ok);
    // Read after the first delete, so that a later stamp on top can only come from deleting
    // parent.
    const int before = database->find_object(top)->last_update();
    ASSERT_EQ(database->delete_object(parent, ""), HVErrC_ok);
    // The record that was already a tombstone must neither stop the delete nor change its state.
    for (int id : {parent, children[0], children[1], children[2], oldTombstone})
        EXPECT_EQ(database->find_object(id)->state(), 'D') << id;
    EXPECT_GT(database->find_object(top)->last_update(), before);
    EXPECT_EQ(database->tree()->last_structure_change(), database->find_object(top)->last_update());
    EXPECT_EQ(database->find_object(top)->state(), 'N');
}

// A delete's copy holds each record's live children in table order, from a
// subtree small enough to be scanned for and from one large enough to be indexed.
TEST(SessionEdit, ADeleteCopiesEachRecordsLiveChildrenInTableOrder) {
    for (int descendants : {2, 5, 40}) {
        HV_LOADED_DATABASE(database);
        const int top = hvtest::add_node(*database, nullptr);
        const int outside = hvtest::add_node(*database, nullptr);
        std::map<int, std::vector<int>> children;
        std::vector<int> made{top};
        for (int k = 0; k < descendants; ++k) {
            // Children of several parents interleaved in the table.
            const int parent = made[static_cast<std::size_t>(k) / 3];
            const int id = hvtest::add_node(*database, database->find_object(parent));
            children[parent].push_back(id);
            made.push_back(id);
            // A record of another subtree follows at k = 0, 4, 8 and so on, so the children of one
            // parent do not simply lie side by side in the table.
            if (k % 4 == 0) hvtest::add_node(*database, database->find_object(outside));
        }
        // This child of top is missing from the expected map, so a copy that included tombstones
        // would fail the comparison.
        const int tombstone = hvtest::add_node(*database, database->find_object(top));
        ASSERT_EQ(database->delete_object(tombstone, ""), HVErrC_ok);
        HVDBObject* copyOut = nullptr;
        ASSERT_EQ(database->delete_object_step(top, &copyOut, true), HVErrC_ok);
        std::unique_ptr<HVDBObject> copy(copyOut);
        std::vector<std::unique_ptr<HVDBObject>> open;
        open.push_back(std::move(copy));
        int copied = 0;
        // Walks the copy with a stack. Each call of take_pending_child hands over one child until
        // it returns null, and the stack then owns that child. A record is freed at the end of its
        // round, when its children have already been taken from it.
        while (!open.empty()) {
            std::unique_ptr<HVDBObject> record = std::move(open.back());
            open.pop_back();
            ++copied;
            std::vector<int> taken;
            while (HVDBObject* child = record->take_pending_child()) {
                taken.push_back(child->id());
                open.emplace_back(child);
            }
            // For a leaf, the map's operator[] makes an empty list, so a leaf of the copy must
            // have no children.
            EXPECT_EQ(taken, children[record->id()]) << descendants << " below " << record->id();
        }
        // The extra one is top itself.
        EXPECT_EQ(copied, descendants + 1) << descendants;
        for (int id : made) EXPECT_EQ(database->find_object(id)->state(), 'D') << id;
        EXPECT_EQ(database->find_object(outside)->state(), 'N');
    }
}

// A record begun as a creation has no earlier state to return to, so the cancel leaves a
// tombstone. Adding the node wrote no step, which is why the cancel gets number 0.
TEST(SessionEdit, CancellingACreationDeletesTheRecordInAStepOfItsOwn) {
    SessionFile file("editcancel", 1);
    std::unique_ptr<HVDatabase> database = file.open();
    const int id = hvtest::add_node(*database, nullptr);
    ASSERT_EQ(database->begin_edit(id, true, -1), HVErrC_ok);
    ASSERT_EQ(database->cancel_edit(id), HVErrC_ok);
    EXPECT_EQ(database->find_object(id)->state(), 'D');
    EXPECT_EQ(database->undo_label(), "Cancel object creation");
    EXPECT_NE(file.session().find("!Transaction!0:Cancel object creation\n"), std::string::npos) << file.session();
}

TEST(SessionEdit, DeletingTheDatabaseItselfIsNotFound) {
    hvtest::QuietErrors quiet;
    HV_LOADED_DATABASE(database);
    EXPECT_EQ(thrown_message([&] { database->delete_object(0, "Delete"); }), "Could not delete - Object ID 0 not found.");
}

}  // namespace
