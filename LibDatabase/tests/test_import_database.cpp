// Importing another database: fresh ids that keep every link between the
// imported records, specs shared or added under free names, the top-level
// spec joined, and the import a step of its own.
#include "LibCore/application/hvapplication.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/tests/importtestsupport.h"
#include "LibDatabase/tests/testnodetestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using importtest::add_named;
using importtest::add_plain_note;
using importtest::add_spec;
using importtest::named;
using importtest::text_of;

const char* const kPersonText = "$<Name> = init(\"\");\n";
const char* const kOtherPersonText = "$<Name> = init(\"\");\n$<Age> = init(\"0\");\n";

// Ours: the default specs (ids 1, 2), Person (3) and two records (4, 5).
std::unique_ptr<HVDatabase> our_database() {
    std::unique_ptr<HVDatabase> database = hvtest::loaded_database();
    if (!database) return nullptr;
    HVObjectSpec* person = add_spec(*database, "Person", kPersonText);
    EXPECT_EQ(database->definitions()->resolve_spec(person, nullptr), HVErrC_ok);
    HVDBObject* top = add_named(*database, "ours-top");
    add_named(*database, "ours-low", top);
    return database;
}

// Theirs, whose ids overlap ours in every way: record 1 at the top, their
// Person spec as 2 (our TopLevel's id), records that refer to each other by
// parent and link, one of them with the id of our Person spec, a note below
// the database and a tombstone.
std::string their_text(const std::string& personText) {
    HVDatabase theirs("HarvoltTest");
    HVDBObject* one = add_named(theirs, "one");
    HVObjectSpec* person = add_spec(theirs, "Person", personText);
    HVDBObject* three = add_named(theirs, "three", one, person->id());
    add_named(theirs, "four", nullptr, -1, "!L!P:1:\n!L!Q:3:\n");
    add_named(theirs, "five", three);
    add_plain_note(theirs, "their note");
    add_named(theirs, "gone", one)->set_state('D');
    EXPECT_EQ(one->id(), 1);
    EXPECT_EQ(three->id(), 3);
    return text_of(theirs);
}

struct OverlapCase {
    const char* name;
    const char* theirPersonText;
    const char* personSpecUsed;
    int specsAdded;
};

TEST(ImportDatabase, OverlappingIdsKeepEveryLink) {
    const OverlapCase cases[] = {
        {"shared specs", kPersonText, "Person", 0},
        {"added specs", kOtherPersonText, "Person0", 1},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<HVDatabase> ours = our_database();
        ASSERT_TRUE(ours) << hvtest::load_failure();
        const std::string text = their_text(c.theirPersonText);
        const int specsBefore = ours->specs()->object_spec_count();
        const int notesBefore = ours->queries_and_notes()->note_count();
        const int mark = ours->changes()->max_change_count();
        ASSERT_EQ(ours->transfer()->import_database("", &text), HVErrC_ok);

        EXPECT_EQ(ours->specs()->object_spec_count(), specsBefore + c.specsAdded);
        HVObjectSpec* person = ours->specs()->find_spec_by_name(c.personSpecUsed);
        ASSERT_NE(person, nullptr);
        HVDBObject* one = named(*ours, "one");
        HVDBObject* three = named(*ours, "three");
        HVDBObject* four = named(*ours, "four");
        HVDBObject* five = named(*ours, "five");
        HVDBObject* gone = named(*ours, "gone");
        ASSERT_TRUE(one && three && four && five && gone);
        // Record 1 did not become "none", nor "none" record 1.
        EXPECT_EQ(one->parent_id(), -1);
        EXPECT_EQ(one->spec_id(), -1);
        EXPECT_EQ(four->parent_id(), -1);
        EXPECT_EQ(three->parent_id(), one->id());
        EXPECT_EQ(three->parent(), one);
        EXPECT_EQ(five->parent_id(), three->id());
        EXPECT_EQ(five->parent(), three);
        EXPECT_EQ(gone->parent_id(), one->id());
        EXPECT_EQ(gone->state(), 'D');
        // Their record 3 and our spec 3 are told apart.
        EXPECT_EQ(three->spec_id(), person->id());
        EXPECT_EQ(four->links(), (std::vector<HVDBObjectLink>{HVDBObjectLink(HVId(one->id(), -1, -1), "P"),
                                                               HVDBObjectLink(HVId(three->id(), -1, -1), "Q")}));
        const auto* oneNode = dynamic_cast<hvtest::TestNode*>(one);
        ASSERT_EQ(oneNode->children().size(), 1);
        EXPECT_EQ(oneNode->children().at(0), three);
        // The note hangs below this database now.
        ASSERT_EQ(ours->queries_and_notes()->note_count(), notesBefore + 1);
        EXPECT_EQ(ours->queries_and_notes()->note_at(notesBefore)->text(), "their note");
        EXPECT_EQ(ours->queries_and_notes()->note_at(notesBefore)->parent_id(), 0);
        // Fresh ids above ours, each its own origin, each counted as changed.
        std::set<int> ids;
        for (HVDBObject* record : {one, three, four, five, gone, static_cast<HVDBObject*>(ours->queries_and_notes()->note_at(notesBefore))}) {
            EXPECT_GT(record->id(), 5);
            EXPECT_EQ(record->create_id(), record->id());
            EXPECT_EQ(record->database(), ours.get());
            EXPECT_TRUE(record->updated_since(mark));
            ids.insert(record->id());
        }
        EXPECT_EQ(ids.size(), 6u);
        // Their spec record did not come along beside ours.
        EXPECT_EQ(ours->object_slot_count(), 6 + 6 + c.specsAdded);
        // Ours are untouched.
        EXPECT_EQ(named(*ours, "ours-low")->parent(), named(*ours, "ours-top"));
        EXPECT_EQ(named(*ours, "ours-top")->id(), 4);
    }
}

// The names the added specs get: a taken name takes the first free number,
// and the references of the other specs follow the new name.
TEST(ImportDatabase, AddedSpecsTakeFreeNames) {
    struct Spec {
        const char* name;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<Spec> ours;
        std::vector<Spec> theirs;
        std::vector<Spec> added;
    };
    const Case cases[] = {
        {"same specs are shared", {{"Person", "# a\n"}}, {{"Person", "# a\n"}}, {}},
        {"a changed text", {{"Person", "# a\n"}}, {{"Person", "# b\n"}}, {{"Person0", "# b\n"}}},
        {"the next number", {{"Person", "# a\n"}, {"Person0", "# a\n"}}, {{"Person", "# b\n"}}, {{"Person1", "# b\n"}}},
        {"inheritance follows",
         {{"Person", "# a\n"}},
         {{"Person", "# b\n"}, {"Friend", "inherits Person;\n"}},
         {{"Person0", "# b\n"}, {"Friend", "inherits Person0;\n"}}},
        {"one missing name adds all",
         {{"Person", "# a\n"}},
         {{"Person", "# a\n"}, {"Place", "# p\n"}},
         {{"Person0", "# a\n"}, {"Place", "# p\n"}}},
        {"a free name is not one of theirs",
         {{"Person", "# a\n"}},
         {{"Person", "# b\n"}, {"Person0", "inherits Person;\n"}},
         {{"Person1", "# b\n"}, {"Person0", "inherits Person1;\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HV_LOADED_DATABASE(ours);
        for (const Spec& spec : c.ours) ASSERT_NE(add_spec(*ours, spec.name, spec.text), nullptr);
        HVDatabase theirs("HarvoltTest");
        for (const Spec& spec : c.theirs) ASSERT_NE(add_spec(theirs, spec.name, spec.text), nullptr);
        add_named(theirs, "member", nullptr, theirs.specs()->find_spec_by_name("Person")->id());
        const std::string text = text_of(theirs);
        const int before = ours->specs()->object_spec_count();
        ASSERT_EQ(ours->transfer()->import_database("", &text), HVErrC_ok);
        ASSERT_EQ(ours->specs()->object_spec_count(), before + static_cast<int>(c.added.size()));
        for (size_t i = 0; i < c.added.size(); ++i) {
            const HVObjectSpec* spec = ours->specs()->object_spec_at(before + static_cast<int>(i));
            EXPECT_EQ(spec->name(), c.added[i].name);
            EXPECT_EQ(spec->text(), c.added[i].text);
        }
        const char* personName = c.added.empty() ? "Person" : c.added.front().name;
        EXPECT_EQ(named(*ours, "member")->spec_id(), ours->specs()->find_spec_by_name(personName)->id());
    }
}

// From a file: loading gives the other database the default specs too; with
// one spec changed all come in numbered, and our "TopLevel" takes theirs.
TEST(ImportDatabase, AFileWithAChangedSpecJoinsTheTopLevelSpec) {
    HV_LOADED_DATABASE(ours);
    ASSERT_NE(add_spec(*ours, "Person", kPersonText), nullptr);
    const std::string ourTopLevel = ours->specs()->find_spec_by_name("TopLevel")->text();
    std::unique_ptr<HVDatabase> theirs = hvtest::loaded_database();
    ASSERT_TRUE(theirs);
    ASSERT_NE(add_spec(*theirs, "Person", kOtherPersonText), nullptr);
    add_named(*theirs, "top", nullptr, theirs->specs()->find_spec_by_name("Default")->id());
    const std::string file = hvtest::fresh_dir("import_file") + "/theirs" + HVApplication::instance()->extension();
    ASSERT_TRUE(hvtest::write_file(file, text_of(*theirs)));

    ASSERT_EQ(ours->transfer()->import_database(file, nullptr), HVErrC_ok);
    std::vector<std::string> names;
    for (int i = 0; i < ours->specs()->object_spec_count(); ++i) names.push_back(ours->specs()->object_spec_at(i)->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Default", "TopLevel", "Person", "Default0", "TopLevel0", "Person0"}));
    const std::string theirTopLevel = ours->specs()->find_spec_by_name("TopLevel0")->text();
    EXPECT_EQ(theirTopLevel, "# Allow Default objects at the top level of the database\n$[Object] = ${Default0}[];\n");
    EXPECT_EQ(ours->specs()->find_spec_by_name("TopLevel")->text(), ourTopLevel + "\n\n" + theirTopLevel);
    EXPECT_EQ(named(*ours, "top")->spec_id(), ours->specs()->find_spec_by_name("Default0")->id());
}

TEST(ImportDatabase, NothingToImportOnlyRelinks) {
    std::unique_ptr<HVDatabase> ours = our_database();
    ASSERT_TRUE(ours) << hvtest::load_failure();
    const std::string before = importtest::state_of(*ours);
    EXPECT_EQ(ours->transfer()->import_database("", nullptr), HVErrC_ok);
    EXPECT_EQ(importtest::state_of(*ours), before);
}

// An import is a step of its own, "Import" and the file's name, on disk when
// the call returns: a program that ends right after it keeps every imported
// record with its links. Changes made before it are a step of their own, so
// one undo takes back exactly the import.
struct ImportStepCase {
    const char* name;
    bool fromFile;
    const char* label;
};

const ImportStepCase kImportSteps[] = {
    {"FromAFile", true, "Import theirs"},
    {"FromText", false, "Import"},
};

class ImportStep : public ::testing::TestWithParam<ImportStepCase> {};

TEST_P(ImportStep, IsOnDiskWhenItReturnsAndItsUndoTakesBackExactlyTheImport) {
    const ImportStepCase& c = GetParam();
    const std::string extension = HVApplication::instance()->extension();
    const std::string folder = hvtest::fresh_dir(std::string("import_step") + c.name);
    const std::string file = folder + "/ours" + extension;
    const std::string theirs = folder + "/theirs" + extension;
    const std::string text = their_text(kPersonText);
    ASSERT_TRUE(hvtest::write_file(theirs, text));
    const std::string label = c.label + std::string(c.fromFile ? extension : "");
    {
        HVDatabase ours("HarvoltTest");
        ASSERT_EQ(ours.create(file, false), HVErrC_ok);
        add_named(ours, "pending");
        ASSERT_EQ(c.fromFile ? ours.transfer()->import_database(theirs, nullptr) : ours.transfer()->import_database("", &text), HVErrC_ok);
        EXPECT_EQ(ours.undo_label(), label);
        // The program ends here: nothing is saved or unloaded.
    }
    HVDatabase again("HarvoltTest");
    ASSERT_EQ(again.open(file, false, std::string(), true, true, false), HVErrC_ok);
    HVDBObject* one = named(again, "one");
    HVDBObject* three = named(again, "three");
    HVDBObject* four = named(again, "four");
    ASSERT_TRUE(one && three && four && named(again, "five") && named(again, "pending"));
    EXPECT_EQ(three->parent_id(), one->id());
    EXPECT_EQ(named(again, "five")->parent_id(), three->id());
    EXPECT_EQ(four->links().at(1).m_id.m_id, three->id());
    EXPECT_EQ(again.undo_label(), label);
    ASSERT_EQ(again.session()->undo(), HVErrC_ok);
    for (const char* name : {"one", "three", "four", "five"}) EXPECT_EQ(named(again, name), nullptr) << name;
    EXPECT_EQ(again.specs()->find_spec_by_name("Person"), nullptr);
    EXPECT_NE(named(again, "pending"), nullptr);
    EXPECT_EQ(again.redo_label(), label);
}

INSTANTIATE_TEST_SUITE_P(Import, ImportStep, ::testing::ValuesIn(kImportSteps),
                         [](const ::testing::TestParamInfo<ImportStepCase>& info) { return info.param.name; });

}  // namespace
