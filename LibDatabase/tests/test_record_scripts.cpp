#include <gtest/gtest.h>

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/hvdbscript.h"
#include "tests/support/errorcapturetestsupport.h"

namespace {

TEST(RecordScripts, OwnScriptsComeBeforeTheDatabaseRecords) {
    HVDatabase database("Test");
    HVDBObject record;
    record.attach_to_parent(nullptr, "", "", &database);
    database.add_script(new HVDBScript("on_edit", "database", ""));
    database.add_script(new HVDBScript("on_create", "database", ""));
    record.add_script(new HVDBScript("on_edit", "own", ""));
    EXPECT_EQ(record.lookup_script("on_edit")->script(), "own");
    EXPECT_EQ(record.find_script("on_create")->script(), "database");
    EXPECT_EQ(record.lookup_script("on_startup"), nullptr);
    HVDBObject alone;
    alone.add_script(new HVDBScript("on_edit", "alone", ""));
    EXPECT_EQ(alone.lookup_script("on_create"), nullptr);
}

TEST(RecordScripts, ListOperations) {
    HVDBObject record;
    EXPECT_FALSE(is_error(record.add_script(new HVDBScript("a", "", ""))));
    record.add_script(new HVDBScript("b", "", ""));
    EXPECT_EQ(record.script_count(), 2);
    EXPECT_EQ(record.script_at(2), nullptr);
    EXPECT_EQ(record.script_at(-1), nullptr);
    EXPECT_FALSE(is_error(record.remove_script_at(5)));
    EXPECT_FALSE(is_error(record.remove_script_at(0)));
    EXPECT_EQ(record.script_at(0)->name(), "b");
    EXPECT_FALSE(is_error(record.clear_scripts()));
    EXPECT_EQ(record.script_count(), 0);
    EXPECT_EQ(hvtest::thrown_message([&] { record.add_script(nullptr); }),
              "Assertion Failed: nentry != nullptr");
}

TEST(RecordScripts, EventWithoutAScriptSucceeds) {
    HVDBObject record;
    EXPECT_EQ(record.run_script_event("edit"), HVErrC_ok);
}

}  // namespace
