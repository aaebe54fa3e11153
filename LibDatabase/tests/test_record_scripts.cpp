// A record's scripts: the list, events without a script, and the order of the look-up.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <functional>
#include <memory>
#include <string>

namespace {

TEST(RecordScripts, OwnScriptsComeBeforeTheDatabaseRecords) {
    HVDatabase database("Test");
    HVDBObject record;
    // There is no parent here; the call only gives the record the database that the look-up falls
    // back to.
    record.attach_to_parent(nullptr, "", "", &database);
    database.add_script(new HVDBScript("on_edit", "database", ""));
    database.add_script(new HVDBScript("on_create", "database", ""));
    record.add_script(new HVDBScript("on_edit", "own", ""));
    EXPECT_EQ(record.lookup_script("on_edit")->script(), "own");
    EXPECT_EQ(record.find_script("on_create")->script(), "database");
    // Neither list holds this name, so the search runs through both and ends in null.
    EXPECT_EQ(record.lookup_script("on_startup"), nullptr);
    HVDBObject alone;
    alone.add_script(new HVDBScript("on_edit", "alone", ""));
    // This record was never attached, so the search has no database to go on to and ends with the
    // record's own list.
    EXPECT_EQ(alone.lookup_script("on_create"), nullptr);
}

TEST(RecordScripts, ListOperations) {
    hvtest::QuietErrors quiet;
    HVDBObject record;
    EXPECT_FALSE(is_error(record.add_script(new HVDBScript("a", "", ""))));
    record.add_script(new HVDBScript("b", "", ""));
    EXPECT_EQ(record.script_count(), 2);
    EXPECT_EQ(record.script_at(2), nullptr);
    EXPECT_EQ(record.script_at(-1), nullptr);
    // An index past the end is no error and removes nothing: both scripts are still there, so
    // removing index 0 next leaves "b" in first place.
    EXPECT_FALSE(is_error(record.remove_script_at(5)));
    EXPECT_FALSE(is_error(record.remove_script_at(0)));
    EXPECT_EQ(record.script_at(0)->name(), "b");
    EXPECT_FALSE(is_error(record.clear_scripts()));
    EXPECT_EQ(record.script_count(), 0);
    // A null script is refused by a thrown assertion, not by a returned error code.
    EXPECT_EQ(hvtest::thrown_message([&] { record.add_script(nullptr); }),
              "Assertion Failed: nentry != nullptr");
}

TEST(RecordScripts, EventWithoutAScriptSucceeds) {
    HVDBObject record;
    EXPECT_EQ(record.run_script_event("edit"), HVErrC_ok);
}

// However a record comes to hold a script (added, read, copied, assigned), it
// is found; however the last holder lets it go, nothing is found after.
TEST(RecordScripts, AScriptIsFoundHoweverItsRecordCameToHoldIt) {
    // The answer covers the whole program, not one record, so the test must start with no script
    // held anywhere. A record with a script kept alive elsewhere, such as in a static, would fail
    // here.
    ASSERT_FALSE(HVDBObject::any_holds_scripts());
    std::string text;
    {
        // The source lives only in this block. Its text outlasts it, and the check after the block
        // shows that its destructor gave up the hold.
        HVDBObject source;
        source.add_script(new HVDBScript("on_x", "held", ""));
        text = recordtest::written(source);
    }
    ASSERT_FALSE(HVDBObject::any_holds_scripts());
    using Make = std::function<std::unique_ptr<HVDBObject>()>;
    // Each way returns a record whose "on_x" reads "held". The records that the copied and
    // assigned ways take from are temporaries, gone before the result is used, so the script found
    // later must be the record's own.
    const struct {
        const char* way;
        Make make;
    } ways[] = {
        {"added",
         [] {
             auto record = std::make_unique<HVDBObject>();
             record->add_script(new HVDBScript("on_x", "held", ""));
             return record;
         }},
        {"read", [&] { return recordtest::read_record(text); }},
        {"copied", [&] { return std::make_unique<HVDBObject>(*recordtest::read_record(text)); }},
        {"assigned",
         [&] {
             auto record = std::make_unique<HVDBObject>();
             record->copy_from(*recordtest::read_record(text));
             return record;
         }},
    };
    using LetGo = std::function<void(std::unique_ptr<HVDBObject>&)>;
    // Each ending takes the pointer by reference, so that "deleted" can put an empty record in
    // place of the old one. The look-up after it then still has a record to ask.
    const struct {
        const char* way;
        LetGo letGo;
    } endings[] = {
        {"removed", [](std::unique_ptr<HVDBObject>& record) { record->remove_script_at(0); }},
        {"cleared", [](std::unique_ptr<HVDBObject>& record) { record->clear_scripts(); }},
        {"reset", [](std::unique_ptr<HVDBObject>& record) { record->reset(); }},
        {"assigned over", [](std::unique_ptr<HVDBObject>& record) { record->copy_from(HVDBObject()); }},
        {"deleted", [](std::unique_ptr<HVDBObject>& record) { record.reset(new HVDBObject()); }},
    };
    for (const auto& way : ways) {
        for (const auto& ending : endings) {
            // Every pair of way and ending starts from a newly made record, and that record dies
            // at the end of its round. A hold left over from one pair would therefore show as a
            // failure in the same pair, not in a later one.
            std::unique_ptr<HVDBObject> record = way.make();
            ASSERT_TRUE(record) << way.way;
            EXPECT_TRUE(HVDBObject::any_holds_scripts()) << way.way;
            ASSERT_NE(record->lookup_script("on_x"), nullptr) << way.way;
            EXPECT_EQ(record->lookup_script("on_x")->script(), "held") << way.way;
            ending.letGo(record);
            EXPECT_FALSE(HVDBObject::any_holds_scripts()) << way.way << ", " << ending.way;
            EXPECT_EQ(record->lookup_script("on_x"), nullptr) << way.way << ", " << ending.way;
        }
    }
    // Two holders: the program still holds a script when one lets go.
    HVDBObject first;
    HVDBObject second;
    first.add_script(new HVDBScript("on_x", "first", ""));
    second.add_script(new HVDBScript("on_x", "second", ""));
    // Clearing one record must not hide the other's script. A plain yes-or-no mark that any
    // clearing switched off would fail here, as the look-up on the second record would find
    // nothing.
    first.clear_scripts();
    ASSERT_NE(second.lookup_script("on_x"), nullptr);
    EXPECT_EQ(second.lookup_script("on_x")->script(), "second");
    second.clear_scripts();
    EXPECT_FALSE(HVDBObject::any_holds_scripts());
}

}  // namespace

#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/recordtestsupport.h"

namespace {

// Adds a spec with one script to the database's table and returns the same pointer, which callers
// go on using to add scripts and to ask for the id. The check is an EXPECT because googletest's
// ASSERT macros cannot be used in a function that returns a value.
HVObjectSpec* spec_with_script(HVDatabase& database, const std::string& name,
                               const std::string& script, const std::string& text) {
    auto* spec = new HVObjectSpec(name);
    spec->add_script(new HVDBScript(script, text, ""));
    EXPECT_EQ(database.specs()->add_objectspec(spec), HVErrC_ok);
    return spec;
}

// The record's own scripts, its spec's, the database record's, its spec's.
TEST(RecordScripts, LookupOrderRunsFromTheRecordToTheDatabaseSpec) {
    std::unique_ptr<HVDatabase> database = hvtest::loaded_database();
    ASSERT_TRUE(database);
    HVObjectSpec* own = spec_with_script(*database, "Own", "on_a", "record spec");
    HVObjectSpec* top = spec_with_script(*database, "Top", "on_b", "database spec");
    own->add_script(new HVDBScript("on_c", "record spec", ""));
    top->add_script(new HVDBScript("on_d", "database spec", ""));
    // This ties the database record itself to its spec; being listed in the table does not make
    // "Top" the spec of the database.
    ASSERT_FALSE(is_error(database->check_spec(top)));
    database->add_script(new HVDBScript("on_b", "database", ""));
    database->add_script(new HVDBScript("on_c", "database", ""));
    // The record gets its spec through the id on its "!O!" line, so the spec is created and added
    // before this text is built.
    std::unique_ptr<HVDBObject> record = recordtest::read_record(
        "{HVDBObject\n!O!" + std::to_string(own->id()) + "\n}\n");
    record->attach_to_parent(nullptr, "", "", database.get());
    record->add_script(new HVDBScript("on_a", "own", ""));
    // Each of the first three names is held by two neighbouring sources, and the earlier one must
    // win: "on_a" by the record and its spec, "on_c" by that spec and the database, "on_b" by the
    // database and its spec. Together the three pairs fix the whole order. "on_d" is held by the
    // last source alone, which shows that the search gets that far.
    const struct {
        const char* name;
        const char* found;
    } cases[] = {{"on_a", "own"}, {"on_c", "record spec"}, {"on_b", "database"},
                 {"on_d", "database spec"}};
    for (const auto& c : cases) {
        ASSERT_NE(record->lookup_script(c.name), nullptr) << c.name;
        EXPECT_EQ(record->lookup_script(c.name)->script(), c.found) << c.name;
    }
    EXPECT_EQ(record->lookup_script("on_e"), nullptr);
}

}  // namespace
