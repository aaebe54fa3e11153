// The definitions part driven on its own, bound to a loaded database: spec
// builds and their pass, checks of specs and queries, defining and renaming,
// and definitions files read, checked, imported and exported.
#include "LibDatabase/db/spec/hvdbdefinitions.h"

#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/spec/hvobjectspecchild.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibDatabase/tests/definitionstestsupport.h"
#include "LibDatabase/tests/reliabletestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace {

using hvtest::definitions_of;
using hvtest::kRule;

// Every detail's message, oldest first; the details are emptied.
std::vector<std::string> take_messages() {
    std::vector<std::string> messages;
    HVError& errors = *HVError::instance();
    // The current detail is the newest, so putting each one at the front turns the order round.
    // After a failure, front is the cause that was met first and back is the outermost report.
    while (const HVErrDetails* detail = errors.current_detail()) {
        messages.insert(messages.begin(), detail->message(0));
        errors.pop_detail();
    }
    return messages;
}

std::string newest_message() {
    // Empties all details, not just the newest, so it can be asked once for each failure. Streamed
    // after an assertion it runs only when that assertion fails.
    const std::vector<std::string> messages = take_messages();
    return messages.empty() ? std::string() : messages.back();
}

// A loaded database and a definitions part of its own bound to it.
class DefinitionsPart : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the bodies may use m_database
        // without checking it.
        if (!bind_fresh_database()) GTEST_SKIP() << "No loaded database: " << hvtest::load_failure();
    }

    // Tests with several cases call this again to start each from a clean database. The assignment
    // destroys the old database, so the part must be bound anew before it is used, or it would
    // still point at the old one.
    bool bind_fresh_database() {
        m_database = hvtest::loaded_database();
        m_definitions.set_database(m_database.get());
        // Drops whatever loading has reported, so that the messages a test takes are its own.
        HVError::instance()->clear_details();
        return m_database != nullptr;
    }

    HVObjectSpec* add_spec(const std::string& name, const std::string& text) {
        HVObjectSpec* spec = new HVObjectSpec(name);
        spec->set_text(text);
        // The spec stays in the table of m_database, so the pointer is good only until the next
        // bind_fresh_database. A refusal gives nullptr.
        return is_error(m_database->specs()->add_objectspec(spec)) ? nullptr : spec;
    }

    HVQuery* add_query(const std::string& name, const std::string& text) {
        HVQuery* query = m_database->new_query();
        query->set_name(name);
        query->set_text(text);
        return is_error(m_database->queries_and_notes()->add_query(query)) ? nullptr : query;
    }

    // Looks the name up on each call and gives nullptr when there is none; tests that expect a new
    // spec check for that first.
    HVObjectSpec* spec(const std::string& name) const { return m_database->specs()->find_spec_by_name(name); }

    // A file of the text in a fresh folder of its own; its path.
    std::string file_of(const std::string& text) {
        // The counter gives each file its own folder, so a test can hold two files at once
        // although both are called schema.hvo.
        const std::string path = hvtest::fresh_dir("defs_part" + std::to_string(m_files++)) + "/schema.hvo";
        EXPECT_TRUE(hvtest::write_file(path, text));
        return path;
    }

    // The counters of the running pass are read through the dump. Comparing it with kIdleDump
    // shows that a call left no pass open.
    std::string dump() const {
        std::ostringstream out;
        m_definitions.dump(out, 0);
        return out.str();
    }

    // The specs and queries other than the two every database has.
    std::vector<std::string> added_definitions() const {
        std::vector<std::string> names;
        for (const auto& entry : definitions_of(*m_database))
            if (entry.first != "{Default" && entry.first != "{TopLevel") names.push_back(entry.first);
        return names;
    }

    std::unique_ptr<HVDatabase> m_database;
    // Declared after the database and therefore destroyed before it, so the part never outlives
    // the database it points to.
    HVDBDefinitions m_definitions;
    int m_files = 0;
};

// The dump when no build is running. All counters must be back at 0 after a call, also after a
// failed one, or the next build would start with specs marked as built or as in progress.
const char* const kIdleDump =
    "HVDBDefinitions\n"
    " built:         0\n"
    " building:      0\n"
    " cycleReported: 0\n"
    " passUsers:     0\n";

TEST_F(DefinitionsPart, ABuildMergesTheInheritedChainAndEndsItsPass) {
    ASSERT_NE(add_spec("C", "$<c> = init();\n"), nullptr);
    ASSERT_NE(add_spec("B", "inherits C;\n$<b> = init();\n"), nullptr);
    ASSERT_NE(add_spec("A", "inherits B;\n$<a> = init();\n"), nullptr);
    ASSERT_EQ(m_definitions.resolve_spec(spec("A"), nullptr), HVErrC_ok) << newest_message();
    // The count covers the whole chain: A names only B, but B brings C with it, which makes 2.
    EXPECT_EQ(spec("A")->inherit_count(), 2);
    EXPECT_EQ(dump(), kIdleDump);
}

// Tells each spec build to the test as it begins.
class BuildWatchingDatabase : public HVDatabase {
public:
    BuildWatchingDatabase() : HVDatabase("HarvoltTest") {}
    // Called as a spec's build begins, which makes it a place to look at the pass from inside. The
    // base version is not called, so the specs have only what their own text says.
    int add_standard_variables(HVObjectSpec* spec) override {
        // Calling an empty std::function throws, and a build may come before the test has set one,
        // so such builds pass unwatched.
        if (onBuild) onBuild(*spec);
        return HVErrC_ok;
    }
    std::function<void(const HVObjectSpec&)> onBuild;
};

// The builds of the specs a spec inherits join its pass: each is built once,
// and the pass is over when the outermost build ends.
TEST(DefinitionsPartPass, NestedBuildsShareOnePass) {
    BuildWatchingDatabase database;
    ASSERT_EQ(database.create(std::string(), false), HVErrC_ok);
    HVDBDefinitions definitions;
    definitions.set_database(&database);
    // The order of adding matters: a check goes through the specs in container order, and C before
    // B before A means that each finds what it inherits already built.
    for (const auto& spec : {std::make_pair("C", ""), std::make_pair("B", "inherits C;\n"),
                             std::make_pair("A", "inherits B;\ninherits C;\n")}) {
        HVObjectSpec* made = new HVObjectSpec(spec.first);
        made->set_text(spec.second);
        ASSERT_EQ(database.specs()->add_objectspec(made), HVErrC_ok);
    }
    std::vector<std::string> seen;
    // Runs in the middle of a build and dumps the part under test, so each entry holds a spec's
    // name and the counters at the moment its build began.
    database.onBuild = [&](const HVObjectSpec& spec) {
        std::ostringstream out;
        definitions.dump(out, 0);
        seen.push_back(spec.name() + "\n" + out.str());
    };
    // The check itself counts as one user of the pass and the build it runs as another, which is
    // why each state below has 2 users. This hold keeps the pass open from one spec to the next.
    ASSERT_EQ(definitions.check_specs(false), HVErrC_ok);
    auto state = [](const char* name, int built, int building, int users) {
        return std::string(name) + "\nHVDBDefinitions\n built:         " + std::to_string(built) +
               "\n building:      " + std::to_string(building) + "\n cycleReported: 0\n passUsers:     " +
               std::to_string(users) + "\n";
    };
    // In container order, the two default specs first: B and A find what
    // they inherit built already, and nothing is built twice.
    const std::vector<std::string> expected = {state("Default", 0, 1, 2), state("TopLevel", 1, 1, 2),
                                               state("C", 2, 1, 2), state("B", 3, 1, 2), state("A", 4, 1, 2)};
    // The built count rises by one from entry to entry: A begins with 4, for Default, TopLevel, C
    // and B. Had B built C again, a second entry for C would stand in the list.
    EXPECT_EQ(seen, expected);
    // A pass of its own: A's build builds B inside it, and C inside B's.
    seen.clear();
    ASSERT_EQ(definitions.resolve_spec(database.specs()->find_spec_by_name("A"), nullptr), HVErrC_ok);
    // The new pass forgets the earlier one and starts at 0 built. No check holds it here, so users
    // equals the depth: 1 for A, 2 for B, 3 for C. A's own "inherits C" adds no entry, since C was
    // built within B.
    EXPECT_EQ(seen, (std::vector<std::string>{state("A", 0, 1, 1), state("B", 0, 2, 2), state("C", 0, 3, 3)}));
    std::ostringstream out;
    definitions.dump(out, 0);
    EXPECT_EQ(out.str(), kIdleDump);
}

// The build goes from A to B to C and there meets A again, which is still being built. The message
// names the spec that closes the ring and the one through which it does so.
TEST_F(DefinitionsPart, ACycleIsRefusedByNameAndThePassEndsAfterIt) {
    ASSERT_NE(add_spec("A", "inherits B;\n"), nullptr);
    ASSERT_NE(add_spec("B", "inherits C;\n"), nullptr);
    ASSERT_NE(add_spec("C", "inherits A;\n"), nullptr);
    EXPECT_TRUE(is_error(m_definitions.resolve_spec(spec("A"), nullptr)));
    // The first message is the cause; the builds of the specs further out may add their own
    // reports after it.
    EXPECT_EQ(take_messages().front(), "Spec Inheritance Error: A inherits itself through C.");
    EXPECT_EQ(dump(), kIdleDump);
    // A later build of a sound spec is not taken for a cycle.
    ASSERT_NE(add_spec("D", "inherits E;\n"), nullptr);
    // E fails for a reason of its own, a child spec that does not exist. The error must come up
    // through D as a fault of an inherited spec; a mark left from the refused cycle would give the
    // wrong message.
    ASSERT_NE(add_spec("E", "$[Kid] = ${Nope};\n"), nullptr);
    EXPECT_TRUE(is_error(m_definitions.resolve_spec(spec("D"), nullptr)));
    EXPECT_EQ(newest_message(), "Spec Error: D Error in inherited spec E.");
}

TEST_F(DefinitionsPart, AMissingChildSpecGivesItsLineAndUnbindsTheChild) {
    HVObjectSpec* parent = add_spec("Parent", "# kids\n\n$[Kid] = ${Gone};\n");
    ASSERT_NE(parent, nullptr);
    int errorLine = -1;
    EXPECT_TRUE(is_error(m_definitions.resolve_spec(parent, &errorLine)));
    EXPECT_EQ(newest_message(), "Child Spec Error: Parent:3 Could not find child spec name Gone.");
    EXPECT_EQ(errorLine, 3);
    ASSERT_EQ(parent->child_count(), 1);
    // The child itself stays in the parent after the failure, but with -1 as its spec id, so code
    // that walks the children must expect unbound ones.
    EXPECT_EQ(parent->child_at(0)->spec_id(), -1);
}

// Two faulty specs between sound ones: the check stops at the first unless
// it keeps going; the resolving form then answers success.
TEST_F(DefinitionsPart, ChecksOfSpecsStopOrGoOnAsAsked) {
    ASSERT_NE(add_spec("Bad1", "inherits Nowhere;\n"), nullptr);
    ASSERT_NE(add_spec("Good", "$<g> = init();\n"), nullptr);
    ASSERT_NE(add_spec("Bad2", "inherits Elsewhere;\n"), nullptr);
    struct Case {
        bool keepGoing;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {false, {"Spec Inheritance Error: Bad1 Could not find inherited spec name Nowhere."}},
        {true,
         {"Spec Inheritance Error: Bad1 Could not find inherited spec name Nowhere.",
          "Spec Inheritance Error: Bad2 Could not find inherited spec name Elsewhere."}},
    };
    for (const Case& c : cases) {
        hvtest::QuietErrors quiet;
        // Going on does not hide the faults: the check returns an error in both cases and differs
        // only in how many messages it leaves. Both cases use the same specs, so checking them
        // once must not make the faults disappear.
        EXPECT_TRUE(is_error(m_definitions.check_specs(c.keepGoing)));
        EXPECT_EQ(take_messages(), c.found) << c.keepGoing;
    }
    EXPECT_TRUE(is_error(m_definitions.resolve_all_specs(false)));
    HVError::instance()->clear_details();
    // The same faulty specs are still there, so success from this form does not mean that each
    // spec was built. A caller who needs to know that must use check_specs.
    EXPECT_EQ(m_definitions.resolve_all_specs(true), HVErrC_ok);
    EXPECT_EQ(dump(), kIdleDump);
}

// A faulty query before a sound one: only a check that keeps going parses
// the sound one.
TEST_F(DefinitionsPart, ChecksOfQueriesStopOrGoOnAsAsked) {
    hvtest::QuietErrors quiet;
    ASSERT_NE(add_query("Broken", "Condition: From=p;\n"), nullptr);
    HVQuery* fine = add_query("Fine", "Field: Title=a, From=p, Value=x;\n");
    ASSERT_NE(fine, nullptr);
    // Adding a query does not parse it, so the number of fields tells whether a later check has
    // reached this one.
    ASSERT_EQ(fine->field_count(), 0);
    EXPECT_TRUE(is_error(m_definitions.check_queries(false)));
    EXPECT_EQ(fine->field_count(), 0);
    EXPECT_TRUE(is_error(m_definitions.check_queries(true)));
    EXPECT_EQ(fine->field_count(), 1);
    EXPECT_TRUE(is_error(m_definitions.parse_all_queries(false)));
    // As with the specs, the form that goes on answers success although the first query still
    // cannot be parsed.
    EXPECT_EQ(m_definitions.parse_all_queries(true), HVErrC_ok);
}

TEST_F(DefinitionsPart, DefiningATextAddsReplacesOrExtendsAndBuildsAgain) {
    struct Step {
        const char* text;
        bool replace;
        const char* after;
    };
    // All steps act on one spec, so each result is the start of the next. A text equal to the
    // whole stored text changes nothing; any other is added after an empty line. That is why "#
    // more" is added a second time in step four: it equals only the end of the text.
    const Step steps[] = {
        {"$[Kid] = ${Kid};\n", false, "$[Kid] = ${Kid};\n"},
        {"$[Kid] = ${Kid};\n", false, "$[Kid] = ${Kid};\n"},
        {"# more\n", false, "$[Kid] = ${Kid};\n\n# more\n"},
        {"# more\n", false, "$[Kid] = ${Kid};\n\n# more\n\n# more\n"},
        {"# only\n", true, "# only\n"},
    };
    // Defining a text builds the spec at once, so the child spec it names has to exist before the
    // first step.
    HVObjectSpec* kid = add_spec("Kid", "");
    ASSERT_NE(kid, nullptr);
    const int count = m_database->specs()->object_spec_count();
    for (const Step& step : steps) {
        ASSERT_EQ(m_definitions.define_spec_text("Holder", step.text, step.replace), HVErrC_ok) << step.text;
        ASSERT_NE(spec("Holder"), nullptr);
        EXPECT_EQ(spec("Holder")->text(), step.after) << step.text;
        // Only the first step adds a spec; the later ones must find Holder by its name and change
        // it.
        EXPECT_EQ(m_database->specs()->object_spec_count(), count + 1) << step.text;
    }
    // The first text was built at once: its child was bound.
    ASSERT_EQ(m_definitions.define_spec_text("Other", "$[Kid] = ${Kid};\n", false), HVErrC_ok);
    ASSERT_EQ(spec("Other")->child_count(), 1);
    EXPECT_EQ(spec("Other")->child_at(0)->spec_id(), kid->id());
}

TEST_F(DefinitionsPart, RenamingRewritesInheritanceAndChildReferencesOnly) {
    ASSERT_NE(add_spec("Base", "$<b> = init();\n"), nullptr);
    ASSERT_NE(add_spec("Kid", "inherits Base;\n# Base stays in a comment\n"), nullptr);
    ASSERT_NE(add_spec("Holder", "$[Item] = ${Base}[];\n"), nullptr);
    // A name that begins with "Base". It shows that references are matched as whole names: plain
    // text replacement would turn "BaseLine" into "RootLine".
    ASSERT_NE(add_spec("BaseLine", ""), nullptr);
    ASSERT_NE(add_spec("Near", "inherits BaseLine;\n"), nullptr);
    // What a spec refers to is known once it is built.
    ASSERT_EQ(m_definitions.resolve_all_specs(false), HVErrC_ok) << newest_message();
    std::string names;
    EXPECT_TRUE(m_definitions.specs_referring_to("Base", names));
    // The names come in the order in which the specs were added. Near is absent because it refers
    // to BaseLine, and the comment in Kid is no reference.
    EXPECT_EQ(names, "Kid, Holder");
    names.clear();
    EXPECT_FALSE(m_definitions.specs_referring_to("Holder", names));
    // Rewrites only the specs that refer to the name. The spec called Base keeps its name and its
    // text, so giving it the new name is left to the caller.
    ASSERT_EQ(m_definitions.rename_spec_references("Base", "Root"), HVErrC_ok);
    EXPECT_EQ(spec("Kid")->text(), "inherits Root;\n# Base stays in a comment\n");
    EXPECT_EQ(spec("Holder")->text(), "$[Item] = ${Root}[];\n");
    EXPECT_EQ(spec("Near")->text(), "inherits BaseLine;\n");
    EXPECT_EQ(spec("Base")->text(), "$<b> = init();\n");
}

TEST_F(DefinitionsPart, TheExportWritesARuleNameTextAndCloseForEachDefinition) {
    spec("Default")->set_text("");
    spec("TopLevel")->set_text("$[Object] = ${Default}[];");
    ASSERT_NE(add_query("Late", "Condition: From=p, Value=late, Text=yes;\n"), nullptr);
    // The target already exists with other content, so the comparison also shows that an export
    // replaces a file as a whole.
    const std::string path = file_of("old content\n");
    ASSERT_EQ(m_definitions.export_definitions(path), HVErrC_ok) << newest_message();
    // An empty text stands as no line at all, so that it reads back empty.
    EXPECT_EQ(hvtest::read_file(path), kRule + "\n{Default\n}\n" + kRule + "\n{TopLevel\n$[Object] = ${Default}[];\n}\n" +
                                           kRule + "\n<Late\nCondition: From=p, Value=late, Text=yes;\n>\n");
}

TEST_F(DefinitionsPart, TheReaderRefusesBadTextWithItsFileAndLine) {
    struct Case {
        const char* text;
        const char* message;  // after "(file:"
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"# head\n\n{One\n}\n  stray words\n", "5): error: Unknown line \"stray words\" outside spec definition.",
         {"{One"}},
        {"\t{\t\n}\n", "1): error: Empty spec name.", {}},
        {"{One\r\n}\r\n<Q\r\n}\r\n>\r\n", "4): error: Extra \"}\" tag.", {"{One"}},
        {"<Q\n>\n{Two\n# inside\n", "4): error: Unterminated spec \"Two\"", {"<Q"}},
    };
    for (const Case& c : cases) {
        hvtest::QuietErrors quiet;
        // Each case needs its own database, because blocks closed before the fault stay stored and
        // would count as kept in the next case.
        ASSERT_TRUE(bind_fresh_database());
        const std::string path = file_of(c.text);
        EXPECT_TRUE(is_error(m_definitions.read_definitions(path))) << c.text;
        EXPECT_EQ(newest_message(), "(" + path + ":" + c.message) << c.text;
        EXPECT_EQ(added_definitions(), c.kept) << c.text;
    }
}

// A name the database or the file already holds: the definition takes the
// later text and its source line, and keeps its id.
TEST_F(DefinitionsPart, ANameAlreadyTakenTakesTheTextInsteadOfASecondDefinition) {
    HVObjectSpec* person = add_spec("Person", "$<old> = init();\n");
    HVQuery* ages = add_query("Ages", "Field: x;\n");
    ASSERT_NE(person, nullptr);
    ASSERT_NE(ages, nullptr);
    const int specs = m_database->specs()->object_spec_count();
    const std::string path =
        file_of("{Person\n$<a> = init();\n}\n{Person\n$<b> = init();\n}\n<Ages\nField: y;\n>\n<Ages\nField: z;\n>\n");
    ASSERT_EQ(m_definitions.read_definitions(path), HVErrC_ok) << newest_message();
    // The very same object must remain, not just one of the same name, so pointers to the spec
    // taken before the read stay good.
    EXPECT_EQ(spec("Person"), person);
    EXPECT_EQ(person->text(), "$<b> = init();\n");
    EXPECT_EQ(person->file_line(), 4);
    EXPECT_EQ(m_database->specs()->object_spec_count(), specs);
    ASSERT_EQ(m_database->queries_and_notes()->query_count(), 1);
    EXPECT_EQ(m_database->queries_and_notes()->query_at(0), ages);
    EXPECT_EQ(ages->text(), "Field: z;\n");
}

TEST_F(DefinitionsPart, TheDryRunKnowsTheDatabaseSpecsAndChangesNothing) {
    ASSERT_NE(add_spec("Person", "$<a> = init();\n"), nullptr);
    // The file's spec inherits one that only the database holds.
    const std::string sound = file_of("{Event\ninherits Person;\n}\n");
    const std::string unsound = file_of("{Event\ninherits Nobody;\n}\n");
    const int mark = HVUpdateCounter::main_counter(true);
    const auto before = definitions_of(*m_database);
    // The file alone would not build, since Person is not in it. The dry run has to look at the
    // database's specs as well, and must not leave Event behind.
    EXPECT_EQ(m_definitions.check_definition_text(sound), HVErrC_ok) << newest_message();
    {
        hvtest::QuietErrors quiet;
        EXPECT_TRUE(is_error(m_definitions.check_definition_text(unsound)));
        EXPECT_EQ(take_messages().front(), "Spec Inheritance Error: Event Could not find inherited spec name Nobody.");
    }
    EXPECT_EQ(definitions_of(*m_database), before);
    EXPECT_FALSE(m_database->changes()->has_changes_since(mark, false));
    {
        hvtest::QuietErrors quiet;
        // An import makes the same dry run first, so the refusal comes before anything is stored.
        // A plain read would have taken Event, because the block itself has no fault.
        EXPECT_TRUE(is_error(m_definitions.import_definitions(unsound)));
    }
    EXPECT_EQ(definitions_of(*m_database), before);
    ASSERT_EQ(m_definitions.import_definitions(sound), HVErrC_ok) << newest_message();
    ASSERT_NE(spec("Event"), nullptr);
    EXPECT_EQ(spec("Event")->text(), "inherits Person;\n");
}

TEST_F(DefinitionsPart, AnEmptyFileReadsAsNothingAndAnUnreadableOneChangesNothing) {
    ASSERT_EQ(m_definitions.read_definitions(file_of("")), HVErrC_ok);
    EXPECT_TRUE(added_definitions().empty());
    hvtest::QuietErrors quiet;
    const std::string missing = hvtest::fresh_dir("defs_part_missing") + "/none.hvo";
    EXPECT_TRUE(is_error(m_definitions.import_definitions(missing)));
    // The oldest message is taken, because the import may put its own report on top of the
    // reader's.
    EXPECT_EQ(take_messages().front(), "Could not open the file " + missing);
    EXPECT_TRUE(added_definitions().empty());
}

}  // namespace

namespace {

// Takes the creating and reopening of a database on disk from the base fixture, which also holds
// m_database and the test's folder.
class DefinitionsReadOnly : public savetest::DatabaseSaveTest {};

TEST_F(DefinitionsReadOnly, AReadOnlyDatabaseIsRefusedAndKeepsItsDefinitions) {
    create();
    reopen_read_only();
    // A part of its own, bound only after the reopening, so it works on the database object that
    // was opened read-only.
    HVDBDefinitions definitions;
    definitions.set_database(m_database.get());
    const std::string file = path("schema.hvo");
    // One block would replace the text of a built-in spec and the other would add a new one, so a
    // write of either kind would show in the comparison below.
    ASSERT_TRUE(hvtest::write_file(file, "{Default\n# changed\n}\n{Fresh\n}\n"));
    const std::map<std::string, std::string> before = definitions_of(*m_database);
    hvtest::QuietErrors quiet;
    // Both ways in are tried, since reading can be called without an import and must refuse by
    // itself.
    const std::function<int()> calls[] = {[&] { return definitions.import_definitions(file); },
                                          [&] { return definitions.read_definitions(file); }};
    for (const auto& call : calls) {
        const reltest::Attempt refused = reltest::attempt(call);
        EXPECT_TRUE(refused.failed());
        EXPECT_EQ(refused.message, "This database was opened read-only.");
        EXPECT_EQ(definitions_of(*m_database), before);
    }
}

}  // namespace
