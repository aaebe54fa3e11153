// Specs in the database: building with inheritance (cycles refused, each
// spec built once per pass), the default specs, the schema questions and
// the value lists of references.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/spec/hvobjectspecchild.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using hvtest::add_node;
using hvtest::TestNode;

// Creates the database without a file; false when the layer cannot (load_failure() says why).
bool created_in_memory(HVDatabase& database) {
    // Creation can fail by an error status or by thrown details. Both end as false here, so a test
    // can skip instead of stopping on an exception.
    try {
        return !is_error(database.create(std::string(), false));
    } catch (const HVErrDetails& details) {
        hvtest::load_failure() = details.message(0);
        // Cleared only after the message is copied out, so a later reading of the newest detail
        // does not find this failure.
        HVError::instance()->clear_details();
        return false;
    }
}

// Counts the builds of each spec: the database's hook runs once per build.
class CountingDatabase : public HVDatabase {
public:
    // The base is complete when the initialiser of loaded runs, so the creation already calls the
    // override below for the specs it builds.
    CountingDatabase() : HVDatabase("HarvoltTest"), loaded(created_in_memory(*this)) {}
    // Only counts: it adds no variables and does not call the base, so the numbers depend on the
    // builds alone.
    int add_standard_variables(HVObjectSpec* spec) override {
        ++builds[spec->name()];
        return HVErrC_ok;
    }
    // Must stay declared before loaded. Members are initialised in declaration order, and the
    // creation that sets loaded may already count into this map.
    std::map<std::string, int> builds;
    bool loaded;
};

// Files a new spec and returns it, or nullptr when the database refuses it. The text may name
// specs that are not filed yet, since names are looked up only when the spec is resolved.
HVObjectSpec* add_spec(HVDatabase& database, const std::string& name, const std::string& text) {
    HVObjectSpec* spec = new HVObjectSpec(name);
    spec->set_text(text);
    return is_error(database.specs()->add_objectspec(spec)) ? nullptr : spec;
}

// The message of the newest error detail; the details are emptied.
std::string take_message() {
    // Without a detail the result is an empty string, so a test expecting a message fails on the
    // comparison instead of on a null pointer.
    const HVErrDetails* detail = HVError::instance()->current_detail();
    const std::string message = detail == nullptr ? std::string() : detail->message(0);
    HVError::instance()->clear_details();
    return message;
}

// Filing accepts a cycle; resolving the first spec is what finds it. The message names the spec
// where resolving began and the one whose text leads back to it: for A, B, C the last step is C
// inheriting A, hence "A inherits itself through C".
TEST(DatabaseSpecs, ASpecThatInheritsItselfIsRefused) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> specs;
        const char* message;
    };
    const Case cases[] = {
        {{{"Self", "inherits Self;\n"}}, "Spec Inheritance Error: Self inherits itself through Self."},
        {{{"A", "inherits B;\n"}, {"B", "inherits A;\n"}}, "Spec Inheritance Error: A inherits itself through B."},
        {{{"A", "inherits B;\n"}, {"B", "inherits C;\n"}, {"C", "inherits A;\n"}},
         "Spec Inheritance Error: A inherits itself through C."},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh database because the names A and B come back in several cases.
        HV_LOADED_DATABASE(database);
        // Drops whatever the setup left, so the message taken below comes from this case.
        HVError::instance()->clear_details();
        for (const auto& spec : c.specs) ASSERT_NE(add_spec(*database, spec.first, spec.second), nullptr);
        const int status = database->definitions()->resolve_spec(database->specs()->find_spec_by_name(c.specs.front().first), nullptr);
        EXPECT_EQ(status_severity(status), 1) << c.message;
        EXPECT_EQ(take_message(), c.message);
    }
}

// Resolving one spec must reach its ancestors once each, however many paths lead to them, and
// resolving all specs must share the work across every starting point.
TEST(DatabaseSpecs, EachSpecIsBuiltOncePerPassThroughAChainOfDiamonds) {
    CountingDatabase database;
    if (!database.loaded) GTEST_SKIP() << "No loaded database: " << hvtest::load_failure();
    // Level i inherits both specs of level i+1; without the once-per-pass rule
    // the bottom would be built 2^10 times.
    const int levels = 10;
    // Filed from the top down, so each text names two specs of a level that does not exist yet.
    // Nothing is resolved before the bottom level is in place.
    for (int level = 0; level < levels; ++level) {
        const std::string next = std::to_string(level + 1);
        for (const char* side : {"L", "R"})
            ASSERT_NE(add_spec(database, side + std::to_string(level), "inherits L" + next + ";\ninherits R" + next + ";\n"),
                      nullptr);
    }
    // The bottom pair inherits nothing, which ends the chain.
    ASSERT_NE(add_spec(database, "L" + std::to_string(levels), ""), nullptr);
    ASSERT_NE(add_spec(database, "R" + std::to_string(levels), ""), nullptr);
    // Adding a spec runs the hook too.
    database.builds.clear();
    // From L0 the pass reaches both specs of levels 1 to 10 but not R0, which no spec inherits.
    ASSERT_EQ(database.definitions()->resolve_spec(database.specs()->find_spec_by_name("L0"), nullptr), HVErrC_ok);
    EXPECT_EQ(database.builds["L0"], 1);
    // Reading a missing key of the map inserts it with 0. The clear before the next pass removes
    // that entry, which would otherwise hide a spec that was not built.
    EXPECT_EQ(database.builds["R0"], 0);
    EXPECT_EQ(database.builds["L10"], 1);
    // The inherited specs are listed flat and without repeats: two for each of the levels 1 to 10,
    // so 20.
    EXPECT_EQ(database.specs()->find_spec_by_name("L0")->inherit_count(), 2 * levels);
    database.builds.clear();
    // Levels 0 to 10 give 22 specs, and with the two default ones the map must hold 24 names, each
    // counted once.
    ASSERT_EQ(database.definitions()->resolve_all_specs(false), HVErrC_ok);
    // The two default specs are built too.
    ASSERT_EQ(database.builds.size(), static_cast<size_t>(2 * levels + 4));
    for (const auto& built : database.builds) EXPECT_EQ(built.second, 1) << built.first;
}

// The newest detail must describe the spec that was asked for, even when the cause lies in a spec
// it inherits.
TEST(DatabaseSpecs, BuildFailuresNameTheSpecAndTheMissingName) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> specs;
        const char* message;
        int errorLine;
    };
    const Case cases[] = {
        {{{"A", "inherits X;\n"}}, "Spec Inheritance Error: A Could not find inherited spec name X.", -1},
        {{{"A", "inherits B;\n"}, {"B", "$[Kid] = ${Nope};\n"}}, "Spec Error: A Error in inherited spec B.", -1},
        {{{"P", "# kids\n$[Kid] = ${Nope};\n"}}, "Child Spec Error: P:2 Could not find child spec name Nope.", 2},
        {{{"P", "$[Kid] = ${P=Nope};\n"}}, "Child Default Spec Error: P:1 Could not find child spec name Nope.", 1},
    };
    for (const Case& c : cases) {
        HV_LOADED_DATABASE(database);
        HVError::instance()->clear_details();
        for (const auto& spec : c.specs) ASSERT_NE(add_spec(*database, spec.first, spec.second), nullptr);
        // A start value that no case expects, so a -1 afterwards proves that resolving wrote it.
        int errorLine = -5;
        HVObjectSpec* first = database->specs()->find_spec_by_name(c.specs.front().first);
        EXPECT_TRUE(is_error(database->definitions()->resolve_spec(first, &errorLine))) << c.message;
        EXPECT_EQ(take_message(), c.message);
        EXPECT_EQ(errorLine, c.errorLine) << c.message;
    }
}

// Resolving turns the names in child definitions into ids. A definition with one name uses it as
// the default spec too, while "Kid=Parent" names the default separately.
TEST(DatabaseSpecs, ChildDefinitionsAreBoundToTheirSpecIds) {
    HV_LOADED_DATABASE(loaded);
    HVDatabase& database = *loaded;
    HVObjectSpec* kid = add_spec(database, "Kid", "");
    // Parent names itself as a child's default and still resolves: a child definition is a
    // reference, not an inheritance, so it makes no cycle.
    HVObjectSpec* parent = add_spec(database, "Parent", "$[Small] = ${Kid};\n$[Big] = ${Kid=Parent}[];\n");
    ASSERT_EQ(database.definitions()->resolve_all_specs(false), HVErrC_ok);
    ASSERT_EQ(parent->child_count(), 2);
    EXPECT_EQ(parent->child_at(0)->spec_id(), kid->id());
    EXPECT_EQ(parent->child_at(0)->default_spec_id(), kid->id());
    EXPECT_EQ(parent->child_at(1)->default_spec_id(), parent->id());
}

TEST(DatabaseSpecs, ALoadedDatabaseHoldsTheDefaultSpecsAndGetsThemBack) {
    HV_LOADED_DATABASE(database);
    const HVObjectSpec* original = database->specs()->find_spec_by_name("Default");
    ASSERT_NE(original, nullptr);
    ASSERT_NE(database->specs()->find_spec_by_name("TopLevel"), nullptr);
    EXPECT_EQ(database->spec_id(), database->specs()->find_spec_by_name("TopLevel")->id());
    EXPECT_EQ(database->specs()->default_spec_id(), original->id());
    // An unknown name answers with the id of the default spec, not with an error value, so a
    // caller cannot tell from the id alone that the name is missing.
    EXPECT_EQ(database->specs()->spec_id_by_name("Missing"), original->id());
    // Copied before the deletion, because the spec behind the pointer must not be read afterwards.
    const int oldId = original->id();
    ASSERT_EQ(database->specs()->delete_object_spec(oldId), HVErrC_ok);
    const HVObjectSpec* again = database->specs()->find_spec_by_name("Default");
    ASSERT_NE(again, nullptr);
    // The default spec comes back as a new spec with a new id, so ids kept from before the
    // deletion do not lead to it. The count stays at two.
    EXPECT_NE(again->id(), oldId);
    EXPECT_EQ(database->specs()->object_spec_count(), 2);
}

TEST(DatabaseSpecs, WithoutADefaultSpecTheNameLookupAnswersNone) {
    // Constructed but not created, so no default specs are filed and each lookup has to answer -1.
    HVDatabase database("HarvoltTest");
    EXPECT_EQ(database.specs()->spec_id_by_name("Missing"), -1);
    EXPECT_EQ(database.specs()->default_spec_id(), -1);
    EXPECT_EQ(database.specs()->find_same_spec_text(0), -1);
}

TEST(DatabaseSpecs, ARecordBelowASpeccedParentTakesItsFirstMemberTag) {
    HV_LOADED_DATABASE(loaded);
    HVDatabase& database = *loaded;
    HVObjectSpec* folder = add_spec(database, "Folder", "$[Page] = ${Folder}[];\n");
    // Resolved before any record is added, so the definition is bound to its spec when the child
    // below is filed.
    ASSERT_EQ(database.definitions()->resolve_spec(folder, nullptr), HVErrC_ok);
    TestNode* parent = new TestNode();
    ASSERT_EQ(database.add_object(parent, nullptr, "", "", folder->id(), "", -1), HVErrC_ok);
    ASSERT_EQ(parent->spec_id(), folder->id());
    // Filed without a member tag. The parent's first definition supplies "Page", and the spec of
    // that definition, here Folder itself, becomes the child's spec.
    const int childId = add_node(database, parent);
    EXPECT_EQ(database.find_object(childId)->member_tag(), "Page");
    EXPECT_EQ(database.specs()->spec_for_object(database.find_object(childId)), folder);
    // Without a parent there is no definition to take a tag from, so the tag stays empty.
    const int plainId = add_node(database, nullptr);
    EXPECT_EQ(database.find_object(plainId)->member_tag(), "");
}

TEST(DatabaseSpecs, SpecsAndTombstonesTakeNoSpec) {
    HV_LOADED_DATABASE(database);
    HVObjectSpec* spec = database->specs()->find_spec_by_name("Default");
    // The call reports success although it changes nothing, so the status does not tell whether a
    // spec was applied; the spec id has to be read.
    EXPECT_EQ(database->apply_spec(spec, spec->id(), true), HVErrC_ok);
    EXPECT_EQ(spec->spec_id(), -1);
    const int id = add_node(*database, nullptr);
    // Deletion leaves the record findable under its id with the state 'D', which is what the next
    // step applies a spec to.
    ASSERT_EQ(database->delete_object(id, ""), HVErrC_ok);
    HVDBObject* tombstone = database->find_object(id);
    ASSERT_EQ(tombstone->state(), 'D');
    // Read after the deletion, so the comparison shows the effect of applying the spec and not
    // that of deleting.
    const int before = tombstone->spec_id();
    EXPECT_EQ(database->apply_spec(tombstone, spec->id(), true), HVErrC_ok);
    EXPECT_EQ(tombstone->spec_id(), before);
}

TEST(DatabaseSpecs, FamiliesReferencesRenamesAndSameTexts) {
    HV_LOADED_DATABASE(loaded);
    HVDatabase& database = *loaded;
    HVObjectSpec* base = add_spec(database, "Base", "baseOnly;\n");
    add_spec(database, "Kid", "inherits Base;\n");
    add_spec(database, "Old", "inherits Base;\ndefunct;\n");
    add_spec(database, "Holder", "$[Item] = ${Base}[];\n");
    add_spec(database, "Twin", "$[Item] = ${Base}[];\n");
    ASSERT_EQ(database.definitions()->resolve_all_specs(false), HVErrC_ok);
    // With both flags off, the family leaves out the base itself and Old, whose text says defunct.
    // With both on, the two are included.
    EXPECT_EQ(database.specs()->spec_family_names(base, false, false), (std::vector<std::string>{"Kid"}));
    EXPECT_EQ(database.specs()->spec_family_names(base, true, true), (std::vector<std::string>{"Base", "Kid", "Old"}));
    std::string names;
    EXPECT_TRUE(database.definitions()->specs_referring_to("Base", names));
    // Inheriting and naming in a child definition both count as referring. The names come in
    // filing order, joined by a comma and a space.
    EXPECT_EQ(names, "Kid, Old, Holder, Twin");
    EXPECT_EQ(database.specs()->find_same_spec_text(database.specs()->find_spec_by_name("Holder")->id()),
              database.specs()->find_spec_by_name("Twin")->id());
    // Rewrites the name inside the texts of the referring specs, in inherits lines and child
    // definitions alike. No spec named Root has been filed at this point.
    ASSERT_EQ(database.definitions()->rename_spec_references("Base", "Root"), HVErrC_ok);
    EXPECT_EQ(database.specs()->find_spec_by_name("Kid")->text(), "inherits Root;\n");
    EXPECT_EQ(database.specs()->find_spec_by_name("Holder")->text(), "$[Item] = ${Root}[];\n");
}

TEST(DatabaseSpecs, DefiningASpecTextAddsOrExtendsIt) {
    HV_LOADED_DATABASE(database);
    // The first definition of a name files a new spec. Later ones change that same object, so the
    // pointer fetched next stays good for the whole test.
    ASSERT_EQ(database->define_spec_text("Extra", "# one\n", false), HVErrC_ok);
    HVObjectSpec* spec = database->specs()->find_spec_by_name("Extra");
    ASSERT_NE(spec, nullptr);
    // Text the spec already holds is not added again, so repeating a definition has no effect.
    ASSERT_EQ(database->define_spec_text("Extra", "# one\n", false), HVErrC_ok);
    EXPECT_EQ(spec->text(), "# one\n");
    // New text is appended after a blank line: "# one\n", then "\n", then "# two\n". With the last
    // argument true, as below, the whole text is replaced.
    ASSERT_EQ(database->define_spec_text("Extra", "# two\n", false), HVErrC_ok);
    EXPECT_EQ(spec->text(), "# one\n\n# two\n");
    ASSERT_EQ(database->define_spec_text("Extra", "# three\n", true), HVErrC_ok);
    EXPECT_EQ(spec->text(), "# three\n");
}

// The first spec of the name in filing order, as a scan finds it.
const HVObjectSpec* scanned_spec(const HVDatabase& database, const std::string& name) {
    // Reads the names directly from the filed specs, which makes it the yardstick for the lookup
    // by name after each change.
    for (int i = 0; i < database.specs()->object_spec_count(); ++i)
        if (database.specs()->object_spec_at(i)->name() == name) return database.specs()->object_spec_at(i);
    return nullptr;
}

TEST(DatabaseSpecs, FindingBySpecNameFollowsRenamesCancelledEditsRepeatsAndDeletes) {
    HV_LOADED_DATABASE(loaded);
    HVDatabase& database = *loaded;
    HVObjectSpec* alpha = add_spec(database, "Alpha", "");
    HVObjectSpec* beta = add_spec(database, "Beta", "");
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(beta, nullptr);
    // Filled in by one step and deleted by a later one. The steps build on each other, so their
    // order matters.
    HVObjectSpec* twin = nullptr;
    struct Step {
        const char* what;
        // Returns void because the ASSERT macros leave the function they stand in with a plain
        // return. A failure inside a step ends that step, not the loop.
        std::function<void()> act;
    };
    const Step steps[] = {
        {"filed", [] {}},
        {"renamed", [&] { alpha->set_name("Gamma"); }},
        {"renamed in an edit",
         [&] {
             ASSERT_EQ(database.begin_edit(alpha->id(), false, -1), HVErrC_ok);
             alpha->set_name("Delta");
             // Looks the spec up while the edit is open, so the cancellation has to undo a name
             // that has already been found once.
             ASSERT_EQ(database.specs()->find_spec_by_name("Delta"), alpha);
         }},
        {"edit cancelled", [&] { ASSERT_EQ(database.cancel_edit(alpha->id()), HVErrC_ok); }},
        {"a second spec of a name", [&] { twin = add_spec(database, "Beta", ""); }},
        {"the first of the name renamed", [&] { beta->set_name("Other"); }},
        {"the first of the name back", [&] { beta->set_name("Beta"); }},
        {"deleted", [&] { ASSERT_EQ(database.specs()->delete_object_spec(twin->id()), HVErrC_ok); }},
    };
    // All names are checked after each step, including those that should no longer be found. While
    // beta is called Other, for instance, "Beta" must lead to twin, and back to beta once its name
    // returns.
    for (const Step& step : steps) {
        step.act();
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Other", "Default", "Missing"})
            EXPECT_EQ(database.specs()->find_spec_by_name(name), scanned_spec(database, name)) << step.what << ": " << name;
    }
    // The cancelled edit falls back to Gamma, the name alpha had when the edit began, not to its
    // first name.
    EXPECT_EQ(database.specs()->find_spec_by_name("Gamma"), alpha);
    EXPECT_EQ(database.specs()->find_spec_by_name("Alpha"), nullptr);
    EXPECT_EQ(database.specs()->find_spec_by_name("Beta"), beta);
}

// Compares two collectors: one limited to a spec and those inheriting it, the other covering the
// records whatever their spec.
TEST(DatabaseReferences, ValuesOfOneVariableOverTheRecordsOfASpec) {
    HV_LOADED_DATABASE(loaded);
    HVDatabase& database = *loaded;
    HVObjectSpec* person = add_spec(database, "Person", "");
    HVObjectSpec* friendly = add_spec(database, "Friend", "inherits Person;\n");
    ASSERT_EQ(database.definitions()->resolve_all_specs(false), HVErrC_ok);
    const std::pair<HVObjectSpec*, const char*> people[] = {
        {person, " Bob"}, {person, "Ann"}, {person, "Bob"}, {friendly, "Cy"}};
    for (const auto& entry : people) {
        TestNode* record = new TestNode();
        ASSERT_EQ(database.add_object(record, nullptr, "", "", entry.first->id(), "", -1), HVErrC_ok);
        record->set_variable("Name", entry.second, false);
    }
    // A record given neither spec, so Zed may appear only in the second list.
    database.find_object(add_node(database, nullptr))->set_variable("Name", "Zed", false);
    std::vector<std::string> out;
    ASSERT_EQ(database.collect_reference("${Person} $<Name>", out), HVErrC_ok);
    // The values are trimmed, freed of repeats and sorted: " Bob" and "Bob" become one entry, and
    // Ann moves ahead of it. Cy belongs to a Friend and counts because Friend inherits Person.
    EXPECT_EQ(out, (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    // Here the values keep the order in which the records were filed. The list passed in still
    // holds the earlier result, which is replaced and not extended.
    ASSERT_EQ(database.collect_variable_values("Name", out), HVErrC_ok);
    EXPECT_EQ(out, (std::vector<std::string>{"Bob", "Ann", "Cy", "Zed"}));
    const std::pair<const char*, std::vector<std::string>> oddTexts[] = {
        {"$<Name>", {"ERROR: REFERENCE should be followed by \"${SPEC} $<VARIABLE>\""}},
        {"${Nobody} $<Name>", {"Cannot find spec Nobody"}},
        {"${SYSTEM} $<Anything>", {}},
    };
    // A text that cannot be used still returns success, with the explanation as the only value in
    // the list. For SYSTEM the list is emptied, although it held the previous message.
    for (const auto& odd : oddTexts) {
        ASSERT_EQ(database.collect_reference(odd.first, out), HVErrC_ok);
        EXPECT_EQ(out, odd.second) << odd.first;
    }
}

}  // namespace

// A database that files a child below the holder while it fits the first
// child of the member tag given, as a fit on the way may.
class FilingWhileFittingDatabase : public HVDatabase {
public:
    // loaded is declared last, so the fields read by the override have their start values before
    // the creation runs.
    FilingWhileFittingDatabase() : HVDatabase("HarvoltTest"), loaded(created_in_memory(*this)) {}
    int apply_spec(HVDBObject* record, int specId, bool createOptional) override {
        // holder stays null until a test sets it, so fits during the setup pass straight through
        // to the base.
        if (holder != nullptr && record->parent() == holder && record->member_tag() == fileWhileFitting) {
            // Cleared before the child is filed. If filing leads back into this override, the tag
            // "B" could match again and file child after child.
            fileWhileFitting.clear();
            filedId = add_node(*this, holder, "B");
        }
        // The record's own fit goes on after the new child is in place, so the holder's list of
        // children has grown in the middle of its fit.
        return HVDatabase::apply_spec(record, specId, createOptional);
    }
    HVDBObject* holder = nullptr;
    std::string fileWhileFitting;
    int filedId = -1;
    bool loaded;
};

struct ChildFitCase {
    const char* name;
    std::vector<std::string> memberTags;  // of the holder's children, in filing order
    const char* fileWhileFitting;         // the member tag whose fit files a "B" child; "" none
};

// The definitions are taken in turn: a child of "A" is fitted by the first and
// then by the third, whose spec inherits the first's.
TEST(DatabaseSpecs, EveryChildIsFittedByEachDefinitionOfItsMemberTagInTurn) {
    const ChildFitCase cases[] = {
        {"tags mixed", {"A", "B", "C", "A", "B", "", "A"}, ""},
        {"one tag", {"B", "B"}, ""},
        {"none of the definitions", {"C", ""}, ""},
        {"no children", {}, ""},
        {"a child filed by an earlier definition's fit", {"A", "C"}, "A"},
        {"a child filed by a later definition's fit", {"B", "A"}, "B"},
    };
    for (const ChildFitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case, because the same spec names are filed every time.
        FilingWhileFittingDatabase database;
        if (!database.loaded) GTEST_SKIP() << "No loaded database: " << hvtest::load_failure();
        ASSERT_NE(add_spec(database, "KidA", ""), nullptr);
        HVObjectSpec* kidB = add_spec(database, "KidB", "");
        HVObjectSpec* kidOfA = add_spec(database, "KidOfA", "inherits KidA;\n");
        HVObjectSpec* holderSpec = add_spec(database, "Holder", "$[A] = ${KidA}[];\n$[B] = ${KidB}[];\n$[A] = ${KidOfA}[];\n");
        ASSERT_EQ(database.definitions()->resolve_all_specs(false), HVErrC_ok);
        TestNode* holder = new TestNode();
        // The holder starts without a spec, so its children gain none from it while they are
        // filed. The fit under test happens in one call further down.
        ASSERT_EQ(database.add_object(holder, nullptr, "", "", -1, "", -1), HVErrC_ok);
        // A child of a spec inheriting its definition's keeps it, before
        // children of the same tag that must be fitted and after them.
        const auto add_inheriting = [&] {
            const int id = add_node(database, holder, "A");
            EXPECT_EQ(database.apply_spec(database.find_object(id), kidOfA->id(), false), HVErrC_ok);
            return id;
        };
        const int leadingId = add_inheriting();
        std::vector<int> ids;
        // Keeps the ids in step with the member tags, so the same index gives a child and its
        // expected tag.
        for (const std::string& tag : c.memberTags) ids.push_back(add_node(database, holder, tag));
        const int inheritingId = add_inheriting();
        // Set only now that all children are filed, so the extra child can appear only during the
        // holder's fit.
        database.holder = holder;
        database.fileWhileFitting = c.fileWhileFitting;
        ASSERT_EQ(database.apply_spec(holder, holderSpec->id(), false), HVErrC_ok);
        // A child of "A" first gets KidA and then KidOfA from the third definition, so the last
        // one shows. "C" and the empty tag match no definition and stay at -1.
        const auto expected = [&](const std::string& tag) {
            return tag == "A" ? kidOfA->id() : tag == "B" ? kidB->id() : -1;
        };
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(database.find_object(ids[i])->spec_id(), expected(c.memberTags[i])) << "child " << i;
        for (const int id : {leadingId, inheritingId}) EXPECT_EQ(database.find_object(id)->spec_id(), kidOfA->id());
        if (*c.fileWhileFitting != '\0') {
            // Proves that the override filed the extra child; otherwise the check below would have
            // no record to look at.
            ASSERT_GE(database.filedId, 0);
            // Filed after the "B" children were fitted, it is fitted only when
            // its definition comes after the one whose fit filed it.
            const bool fittedAfter = std::string(c.fileWhileFitting) == "A";
            // Filed during the fit of an "A" child, it is still caught by the "B" definition that
            // follows. Filed during the fit of a "B" child, it misses the children already
            // gathered and keeps -1.
            EXPECT_EQ(database.find_object(database.filedId)->spec_id(), fittedAfter ? kidB->id() : -1);
        }
    }
}

// A child's fit of its own children runs inside its parent's fit: the parent's
// definitions and gathered children stand through it, children of other
// specs in between and children with fewer definitions or none.
TEST(DatabaseSpecs, AChildsFitOfItsChildrenLeavesItsParentsFitAsItWas) {
    HVDatabase database("HarvoltTest");
    if (!created_in_memory(database)) GTEST_SKIP() << "No loaded database: " << hvtest::load_failure();
    HVObjectSpec* kidX = add_spec(database, "KidX", "");
    HVObjectSpec* kidY = add_spec(database, "KidY", "");
    HVObjectSpec* kidB = add_spec(database, "KidB", "");
    HVObjectSpec* middle = add_spec(database, "Middle", "$[X] = ${KidX}[];\n$[Y] = ${KidY}[];\n");
    // Uses the tag X as Middle does but binds it to KidY. If the definitions of one fit leaked
    // into another, the X children would end with the wrong spec.
    HVObjectSpec* small = add_spec(database, "Small", "$[X] = ${KidY}[];\n");
    HVObjectSpec* outer = add_spec(database, "Outer", "$[A] = ${Middle}[];\n$[S] = ${Small}[];\n$[B] = ${KidB}[];\n");
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(database.definitions()->resolve_all_specs(false), HVErrC_ok);
    TestNode* holder = new TestNode();
    ASSERT_EQ(database.add_object(holder, nullptr, "", "", -1, "", -1), HVErrC_ok);
    // Each child of the holder, and the member tags of its own children.
    const std::pair<const char*, std::vector<std::string>> layout[] = {
        {"A", {"X", "Y", "X"}}, {"S", {"X"}}, {"A", {"Y"}}, {"B", {}}, {"S", {}}, {"A", {"X", "X"}}, {"B", {}},
    };
    std::vector<std::pair<int, int>> expected;  // record id, spec id
    // An empty parent tag means a child of the holder itself. Otherwise X below an "A" child gives
    // KidX, while Y below "A" and X below "S" both give KidY.
    const auto spec_of = [&](const std::string& tag, const std::string& parentTag) {
        if (parentTag.empty()) return tag == "A" ? middle->id() : tag == "S" ? small->id() : kidB->id();
        return parentTag == "A" && tag == "X" ? kidX->id() : kidY->id();
    };
    // Builds both levels while the holder has no spec. The "A" children have three, one and two
    // children of their own, with "S" and "B" children between them, so the inner fits shrink and
    // grow during the outer one.
    for (const auto& child : layout) {
        const int childId = add_node(database, holder, child.first);
        ASSERT_GE(childId, 0);
        expected.emplace_back(childId, spec_of(child.first, ""));
        for (const std::string& tag : child.second) {
            const int grandchildId = add_node(database, database.find_object(childId), tag);
            ASSERT_GE(grandchildId, 0);
            expected.emplace_back(grandchildId, spec_of(tag, child.first));
        }
    }
    // This one call has to fit both levels: the seven children of the holder and the seven records
    // below them.
    ASSERT_EQ(database.apply_spec(holder, outer->id(), false), HVErrC_ok);
    for (const auto& each : expected)
        EXPECT_EQ(database.find_object(each.first)->spec_id(), each.second) << "record " << each.first;
}
