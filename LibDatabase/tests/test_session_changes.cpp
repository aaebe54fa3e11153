// A session step holds the records changed since the last step, found from
// the records' reports of their changes: after every operation of a table,
// for every mark of the change counter taken along the way, the partial write,
// the question whether anything changed and the list of changed records agree
// with a scan of every record.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/tests/sessiontestsupport.h"
#include "LibObject/object/hvserialisationentry.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using hvtest::add_node;
using sessiontest::edit_record;

// What a partial write since the mark holds, by a scan of the whole table.
std::string scanned_step(const HVDatabase& database, int mark) {
    std::ostringstream out;
    const int version = database.stored_file_version();
    for (int slot = 0; slot < database.object_slot_count(); ++slot) {
        const HVDBObject* record = database.object_at(slot);
        if (record->updated_since(mark)) HVSerialisationEntry::write_object("O:", *record, out, version);
    }
    return out.str();
}

// The ids of the table's records stamped since the mark, in table order, by
// the same scan (slot 0 is the database's own record).
std::vector<int> scanned_ids(const HVDatabase& database, int mark) {
    std::vector<int> ids;
    for (int slot = 1; slot < database.object_slot_count(); ++slot)
        if (database.object_at(slot)->updated_since(mark)) ids.push_back(database.object_at(slot)->id());
    return ids;
}

std::vector<int> logged_ids(const HVDatabase& database, int mark) {
    std::vector<int> ids;
    for (const HVDBObject* record : database.changes()->records_changed_since(mark)) ids.push_back(record->id());
    return ids;
}

std::string partial_write(HVDatabase& database, int mark) {
    std::ostringstream out;
    if (is_error(database.file_format()->write_file(out, mark, false, std::string()))) return "write failed";
    return out.str();
}

// Two top-level parents with two children each, and one top-level node without
// children; records read from a file at the top level know no database until
// they are changed through it, those below a parent are bound to it.
struct Tree {
    explicit Tree(const char* name) : folder(hvtest::fresh_dir(name)), path(folder + "/tree.hvprayer") {
        std::unique_ptr<HVDatabase> source = hvtest::loaded_database();
        if (!source) throw std::runtime_error("no loaded database: " + hvtest::load_failure());
        for (int p = 0; p < 2; ++p) {
            const int parent = add_node(*source, nullptr);
            parents.push_back(parent);
            for (int c = 0; c < 2; ++c) children.push_back(add_node(*source, source->find_object(parent)));
        }
        lone = add_node(*source, nullptr);
        std::ostringstream out;
        if (is_error(source->file_format()->write_file(out, 0, false, std::string())) || !hvtest::write_file(path, out.str()))
            throw std::runtime_error("no database file at " + path);
    }
    std::string folder;
    std::string path;
    std::vector<int> parents;
    std::vector<int> children;
    int lone = -1;
};

int set_value(HVDatabase& database, int id, const std::string& value) {
    database.find_object(id)->set_variable("v", value, false);
    return HVErrC_ok;
}

TEST(SessionChanges, EveryStepHoldsWhatAScanOfAllRecordsFinds) {
    Tree tree("sessionchanges");
    std::unique_ptr<HVDatabase> database(new HVDatabase(sessiontest::kAppType));
    ASSERT_EQ(database->open(tree.path, false, std::string(), true, true, false), HVErrC_ok);
    HVDatabase& db = *database;
    std::vector<int> added;
    int renumbered = tree.children[3];

    const struct {
        const char* what;
        std::function<int()> run;
    } steps[] = {
        {"a child edited", [&] { return edit_record(db, tree.children[0], "1", "Prayed"); }},
        {"a top-level record edited", [&] { return edit_record(db, tree.lone, "2", "Prayed"); }},
        {"a parent edited", [&] { return edit_record(db, tree.parents[1], "3", "Prayed"); }},
        {"a change left for the next step", [&] { return set_value(db, tree.children[2], "4"); }},
        {"the step that takes it", [&] { return edit_record(db, tree.children[1], "5", "Prayed"); }},
        {"a child added", [&] {
             added.push_back(add_node(db, db.find_object(tree.parents[0])));
             return edit_record(db, added.back(), "6", "Added");
         }},
        {"a top-level record added", [&] {
             added.push_back(add_node(db, nullptr));
             return edit_record(db, added.back(), "7", "Added");
         }},
        {"a child moved", [&] {
             return db.tree()->move_object(db.find_object(tree.children[0]), db.find_object(tree.parents[1]), std::string());
         }},
        {"a child deleted", [&] { return db.delete_object(tree.children[1], "Deleted"); }},
        {"a record renumbered", [&] {
             const int to = db.next_id();
             const int status = db.change_id(db.find_object(renumbered), to);
             renumbered = to;
             return status;
         }},
        {"the renumbered record edited", [&] { return edit_record(db, renumbered, "8", "Prayed"); }},
        {"undone", [&] { return db.session()->undo(); }},
        {"redone", [&] { return db.session()->redo(); }},
        {"an edit after the redo", [&] { return edit_record(db, tree.lone, "9", "Prayed"); }},
        {"a full save", [&] { return db.save(true, false, false); }},
        {"an edit after the save", [&] { return edit_record(db, tree.parents[0], "10", "Prayed"); }},
        {"a record replaced", [&] {
             hvtest::TestNode* node = new hvtest::TestNode();
             const int status = db.tree()->replace_object(tree.children[2], node, "CH", std::string(), -1, std::string());
             if (is_error(status)) delete node;
             return is_error(status) ? status : edit_record(db, tree.children[2], "11", "Replaced");
         }},
        {"a copy inserted", [&] {
             std::unique_ptr<HVDatabase> other = hvtest::loaded_database();
             if (!other) return static_cast<int>(HVErrC_NullPointer);
             const int id = add_node(*other, nullptr);
             other->find_object(id)->set_variable("v", "copied", false);
             const int status = db.transfer()->insert_copy(*other->find_object(id), -1);
             added.push_back(id);
             return is_error(status) ? status : db.save_changes("Copied");
         }},
    };

    std::vector<int> marks = {-1, 1};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        marks.push_back(HVUpdateCounter::main_counter(false));
        ASSERT_FALSE(is_error(step.run()));
        for (const int mark : marks) {
            SCOPED_TRACE("since " + std::to_string(mark));
            const std::string scanned = scanned_step(db, mark);
            EXPECT_EQ(partial_write(db, mark), scanned);
            EXPECT_EQ(db.changes()->has_changes_since(mark, false), !scanned.empty());
            EXPECT_EQ(logged_ids(db, mark), scanned_ids(db, mark));
        }
    }
    // Nothing changed after the last mark that the scan does not see either.
    const int now = HVUpdateCounter::main_counter(false);
    EXPECT_FALSE(db.changes()->has_changes_since(now, false));
    EXPECT_TRUE(db.changes()->records_changed_since(now).empty());
    EXPECT_EQ(partial_write(db, now), "");

    // The steps read back as what the database held.
    std::vector<std::string> held;
    const std::vector<int> ids = {tree.lone, tree.parents[0], tree.parents[1], tree.children[0], renumbered,
                                  tree.children[2], added[0], added[1], added[2]};
    for (const int id : ids) held.push_back(sessiontest::value(db, id));
    database.reset();
    HVDatabase reopened(sessiontest::kAppType);
    ASSERT_EQ(reopened.open(tree.path, false, std::string(), true, true, false), HVErrC_ok);
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(sessiontest::value(reopened, ids[i]), held[i]) << ids[i];
    EXPECT_EQ(reopened.find_object(tree.children[1])->state(), 'D');
}

// Thousands of changes in a row, past the change log's compactions: records
// filed one after another, records changed in turns or one alone again and
// again, and records filed after those; marks taken all along still find what
// a scan finds.
TEST(SessionChanges, LongRunsOfChangesAgreeWithAScan) {
    Tree tree("sessionchangeruns");
    std::unique_ptr<HVDatabase> database(new HVDatabase(sessiontest::kAppType));
    ASSERT_EQ(database->open(tree.path, false, std::string(), true, true, false), HVErrC_ok);
    HVDatabase& db = *database;
    std::vector<int> filed;
    const auto file_one = [&](int) {
        filed.push_back(add_node(db, nullptr));
        return filed.back() > 0 ? HVErrC_ok : static_cast<int>(HVErrC_Error);
    };
    const int kRun = 5000;
    const struct {
        const char* what;
        std::function<int(int)> each;
    } runs[] = {
        {"records filed one after another", file_one},
        {"two records changed in turns",
         [&](int i) { return set_value(db, i % 2 == 0 ? tree.lone : tree.children[0], std::to_string(i)); }},
        {"one record changed again and again", [&](int i) { return set_value(db, tree.parents[0], std::to_string(i)); }},
        {"records filed after those", file_one},
        {"a filed record and an old one in turns",
         [&](int i) { return set_value(db, i % 2 == 0 ? filed.front() : tree.children[3], std::to_string(i)); }},
    };
    std::vector<int> marks = {-1};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        for (int i = 0; i < kRun; ++i) {
            if (i % 250 == 0) marks.push_back(HVUpdateCounter::main_counter(false));
            ASSERT_FALSE(is_error(run.each(i)));
        }
        for (const int mark : marks) EXPECT_EQ(logged_ids(db, mark), scanned_ids(db, mark)) << "since " << mark;
    }
}

}  // namespace
