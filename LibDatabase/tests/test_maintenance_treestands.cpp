// Fitting every record to its spec again files, moves and deletes none: a
// tree that stood before it stands after it, and the next commit rebuilds
// nothing. A tree that a change left unfiled is still rebuilt, and either
// way the containers are those a plain rebuild gives.
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/tests/importtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using importtest::add_named;
using importtest::state_of;

// Tells whether the tree was rebuilt.
class RebuildWatchingDatabase : public HVDatabase {
public:
    RebuildWatchingDatabase() : HVDatabase("HarvoltTest") {}
    int after_resolve() override {
        rebuilt = true;
        return HVErrC_ok;
    }
    bool rebuilt = false;
};

struct TreeCase {
    const char* name;
    // What happens to the standing tree before the specs are fitted again.
    std::function<void(HVDatabase&, HVDBObject* parent, HVDBObject* child)> before;
    bool rebuilt;
};

TEST(MaintenanceTreeStands, TheCommitAfterTheSpecsAreFittedRebuildsOnlyAnUnfiledTree) {
    const TreeCase cases[] = {
        {"nothing", [](HVDatabase&, HVDBObject*, HVDBObject*) {}, false},
        {"a value changed",
         [](HVDatabase&, HVDBObject*, HVDBObject* child) { child->set_variable("Name", "renamed", false); }, false},
        {"a record added", [](HVDatabase& database, HVDBObject* parent,
                              HVDBObject*) { ASSERT_NE(add_named(database, "late", parent), nullptr); },
         true},
        // The containers still list the record under its old id.
        {"a record renumbered",
         [](HVDatabase& database, HVDBObject*, HVDBObject* child) {
             ASSERT_EQ(database.change_id(child, 900), HVErrC_ok);
         },
         true},
        {"the specs fitted twice",
         [](HVDatabase& database, HVDBObject*, HVDBObject*) { ASSERT_EQ(database.reapply_specs(), HVErrC_ok); },
         false},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        RebuildWatchingDatabase database;
        hvtest::QuietErrors quiet;
        ASSERT_EQ(database.create(std::string(), false), HVErrC_ok);
        HVDBObject* parent = add_named(database, "parent");
        HVDBObject* child = add_named(database, "child", parent);
        ASSERT_NE(add_named(database, "second", parent), nullptr);
        ASSERT_EQ(database.tree()->resolve(), HVErrC_ok);
        // The database's own record changed since, as a load's fitting changes it.
        database.queries_and_notes()->set_note_url("https://example.org/notes");
        c.before(database, parent, child);
        ASSERT_EQ(database.reapply_specs(), HVErrC_ok);
        database.rebuilt = false;
        ASSERT_EQ(database.queries_and_notes()->close_notes(), HVErrC_ok);
        EXPECT_EQ(database.rebuilt, c.rebuilt);
        const std::string kept = state_of(database);
        ASSERT_EQ(database.tree()->resolve(), HVErrC_ok);
        EXPECT_EQ(kept, state_of(database));
    }
}

}  // namespace
