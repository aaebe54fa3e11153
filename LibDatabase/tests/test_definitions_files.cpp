// Definitions files exported and imported: blocks, bad lines named by file and line, dry runs.
#include <gtest/gtest.h>

#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/definitionstestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>
#include <map>
#include <sstream>

namespace {

using hvtest::definitions_of;

using hvtest::kRule;

// The message of the newest error detail ("" when none); the details are emptied.
std::string take_message() {
    const HVErrDetails* detail = HVError::instance()->current_detail();
    // The text is copied out before the details are cleared, because the detail belongs to the
    // error object. Clearing also keeps a message from being found again by the next check in the
    // same test.
    const std::string message = detail == nullptr ? std::string() : detail->message(0);
    HVError::instance()->clear_details();
    return message;
}

// Without a line end, find gives npos and substr returns the whole text. Needed where a message
// carries further lines after the one under test.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

// A file of the text in a fresh folder; its path.
std::string definitions_file(const std::string& folder, const std::string& text) {
    const std::string path = hvtest::fresh_dir(folder) + "/schema.hvo";
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns a string.
    EXPECT_TRUE(hvtest::write_file(path, text));
    return path;
}

int add_spec(HVDatabase& database, const std::string& name, const std::string& text) {
    HVObjectSpec* spec = new HVObjectSpec(name);
    spec->set_text(text);
    // The id is read only after the table has accepted the spec; a refusal gives -1 and leaves the
    // pointer alone. Tests check for an id above 0.
    return is_error(database.specs()->add_objectspec(spec)) ? -1 : spec->id();
}

int add_query(HVDatabase& database, const std::string& name, const std::string& text) {
    // Unlike a spec, which is made with new, the query comes from the database itself. It must
    // still be handed to the table before it counts as one of the database's queries.
    HVQuery* query = database.new_query();
    query->set_name(name);
    query->set_text(text);
    return is_error(database.queries_and_notes()->add_query(query)) ? -1 : query->id();
}

HVQuery* find_query(const HVDatabase& database, const std::string& name) {
    // Walks the queries by index and gives the first of that name, or nullptr when none has it, so
    // callers check the result before they use it.
    for (int i = 0; i < database.queries_and_notes()->query_count(); ++i)
        if (database.queries_and_notes()->query_at(i)->name() == name) return database.queries_and_notes()->query_at(i);
    return nullptr;
}

// The whole database as its file would hold it, written to memory. Comparing two such texts shows
// changes that a look at names and definition texts alone would not.
std::string database_text(HVDatabase& database) {
    std::ostringstream out;
    EXPECT_EQ(database.file_format()->write_file(out, 0, false, std::string()), HVErrC_ok);
    return out.str();
}

// The loaded database's two built-in specs, one with a script whose closing
// brace stands on a line of its own and whose text has no final line end,
// and one query.
void fill_two_specs_and_a_query(HVDatabase& database) {
    // The built-in spec is changed in place, so the number of specs stays at two. The lone closing
    // brace would end the block early if the export did not escape it.
    database.specs()->find_spec_by_name("TopLevel")
        ->set_text("$[Object] = ${Default}[];\n@Script on_edit >\"\nif (a) {\n    go();\n}\n\"<;");
    // A failing ASSERT leaves only this helper; the calling test would go on without the query.
    ASSERT_GT(add_query(database, "Late", "Condition: From=p, Value=late, Text=yes;"), 0);
}

TEST(DefinitionFiles, TwoSpecsAndAQueryExportAsThreeBlocksTheQueryLast) {
    HV_LOADED_DATABASE(database);
    fill_two_specs_and_a_query(*database);
    ASSERT_EQ(database->specs()->object_spec_count(), 2);
    const std::string path = hvtest::fresh_dir("defs_export") + "/schema.hvo";
    ASSERT_EQ(database->definitions()->export_definitions(path), HVErrC_ok);
    const std::string written = hvtest::read_file(path);
    // Compared byte for byte with a stored file. The import test below reads that same file, so a
    // change of the layout has to suit both directions.
    EXPECT_EQ(written, hvtest::read_file(HV_TEST_DATA("definitions/export.def")));
    const std::vector<std::string> lines = hvtest::lines_of(written);
    std::vector<std::string> openings;
    // An opening is whatever follows a rule line. The at call throws if a rule is the last line,
    // so a rule without a block fails the test instead of reading past the end.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == kRule) openings.push_back(lines.at(i + 1));
    EXPECT_EQ(openings, (std::vector<std::string>{"{Default", "{TopLevel", "<Late"}));
}

TEST(DefinitionFiles, AnEmptyDatabaseExportsAnEmptyFile) {
    // This database is constructed but neither created nor loaded, so it lacks even the built-in
    // specs. The export still succeeds and writes a file of no bytes.
    HVDatabase database("HarvoltTest");
    const std::string path = hvtest::fresh_dir("defs_empty") + "/schema.hvo";
    ASSERT_EQ(database.definitions()->export_definitions(path), HVErrC_ok);
    EXPECT_EQ(hvtest::read_file(path), "");
}

// Texts that look like the end of a block, like the escape, or like nothing
// special come back equal, with a line end added where one was missing.
TEST(DefinitionFiles, ExportThenReadGivesBackAnEqualSet) {
    HV_LOADED_DATABASE(source);
    const char* const texts[] = {
        "}\n", ">\n", "\\}\n\\\\>\n", "  } else {\n\t>\"x\"<;\n", "# kept\n\n{Inner\n<Inner\n",
        "no line end", "\\\n", "a\r\n \r}\r\n", "ends in returns\n\r\r",
    };
    int n = 0;
    for (const char* text : texts) {
        // Each text is stored twice, as spec "S0" to "S8" and as query "QS0" to "QS8", because the
        // two kinds of block close with different markers and both must survive every text.
        const std::string name = "S" + std::to_string(n++);
        ASSERT_GT(add_spec(*source, name, text), 0);
        ASSERT_GT(add_query(*source, "Q" + name, text), 0);
    }
    const std::string path = hvtest::fresh_dir("defs_roundtrip") + "/schema.hvo";
    ASSERT_EQ(source->definitions()->export_definitions(path), HVErrC_ok);
    HV_LOADED_DATABASE(target);
    // Reads without the dry run that an import makes first. The texts are picked for their lines,
    // many are no valid spec, and only the layout is under test.
    ASSERT_EQ(target->definitions()->read_definitions(path), HVErrC_ok) << take_message();
    std::map<std::string, std::string> expected = definitions_of(*source);
    // The expected side is put into the form that reading gives: carriage returns gone and a final
    // line end added. Comparing with the source texts as they were stored would fail for "no line
    // end".
    for (auto& entry : expected) entry.second = hvtest::as_read_back(entry.second);
    EXPECT_EQ(definitions_of(*target), expected);
    // Spelled out by hand, so that one result does not rest on the helper above. The last line of
    // the text holds only two carriage returns; the reader drops them, and an empty line with its
    // line end remains.
    EXPECT_EQ(definitions_of(*target)["{S8"], "ends in returns\n\n");
}

TEST(DefinitionFiles, AnExportedFileImportsIntoAnotherDatabase) {
    HV_LOADED_DATABASE(target);
    // Noted before the import, because the file has a "Default" block as well. A block whose name
    // is known must give its text to the existing spec and not make a new one.
    const int defaultId = target->specs()->find_spec_by_name("Default")->id();
    ASSERT_EQ(target->definitions()->import_definitions(HV_TEST_DATA("definitions/export.def")), HVErrC_ok) << take_message();
    EXPECT_EQ(target->specs()->find_spec_by_name("Default")->id(), defaultId);
    // The file holds the brace line as "\}". Reading takes off that one backslash, and the text
    // gains the final line end it did not have when it was exported.
    EXPECT_EQ(target->specs()->find_spec_by_name("TopLevel")->text(),
              "$[Object] = ${Default}[];\n@Script on_edit >\"\nif (a) {\n    go();\n}\n\"<;\n");
    ASSERT_NE(find_query(*target, "Late"), nullptr);
    EXPECT_EQ(find_query(*target, "Late")->text(), "Condition: From=p, Value=late, Text=yes;\n");
}

TEST(DefinitionFiles, TheReaderRefusesBadLinesByFileAndLine) {
    struct Case {
        const char* text;
        const char* message;  // after "(file:"
        std::vector<std::string> present;
    };
    const Case cases[] = {
        {"{\n", "1): error: Empty spec name.", {}},
        {"# c\n{  \t \n}\n", "2): error: Empty spec name.", {}},
        {"<\n", "1): error: Empty query name.", {}},
        {"x y\n", "1): error: Unknown line \"x y\" outside spec definition.", {}},
        {"}\n", "1): error: Unknown line \"}\" outside spec definition.", {}},
        {"{A\n}\n{B\n  >\n}\n", "4): error: Extra \">\" tag.", {"{A"}},
        {"<Q\n} \n>\n", "2): error: Extra \"}\" tag.", {}},
        {"{A\n}\n{B\nline\n", "4): error: Unterminated spec \"B\"", {"{A"}},
        {"<Q\n>\n<R\nCondition: From=p;", "4): error: Unterminated query \"R\"", {"<Q"}},
        {"{A\nx\n", "2): error: Unterminated spec \"A\"", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        hvtest::QuietErrors quiet;
        // A new database for each case; otherwise definitions kept from an earlier case would show
        // up in the list of present ones.
        HV_LOADED_DATABASE(database);
        const std::string path = definitions_file("defs_refused" + std::to_string(n++), c.text);
        EXPECT_TRUE(is_error(database->definitions()->read_definitions(path))) << c.text;
        EXPECT_EQ(take_message(), "(" + path + ":" + c.message) << c.text;
        std::vector<std::string> present;
        // The two built-in specs exist in each loaded database and say nothing about the file, so
        // they are left out before comparing.
        for (const auto& entry : definitions_of(*database))
            if (entry.first != "{Default" && entry.first != "{TopLevel") present.push_back(entry.first);
        EXPECT_EQ(present, c.present) << c.text;
    }
}

TEST(DefinitionFiles, AMissingFileCannotBeOpened) {
    hvtest::QuietErrors quiet;
    HV_LOADED_DATABASE(database);
    const std::string path = hvtest::fresh_dir("defs_missing") + "/none.hvo";
    EXPECT_TRUE(is_error(database->definitions()->read_definitions(path)));
    EXPECT_EQ(take_message(), "Could not open the file " + path);
    EXPECT_TRUE(is_error(database->definitions()->import_definitions(path)));
    // The import adds lines of its own below the reader's message, so only the first line is
    // compared here, whereas the plain read above gives exactly one.
    EXPECT_EQ(first_line(take_message()), "Could not open the file " + path);
}

TEST(DefinitionFiles, AnExportIntoAFolderThatIsNotThereMakesNone) {
    hvtest::QuietErrors quiet;
    HV_LOADED_DATABASE(database);
    const std::string folder = hvtest::fresh_dir("defs_nofolder") + "/missing";
    const std::string path = folder + "/schema.hvo";
    EXPECT_TRUE(is_error(database->definitions()->export_definitions(path)));
    EXPECT_EQ(take_message(), "Could not create the file " + path);
    // The export must not create the folder on its own; a mistyped path is reported and leaves
    // nothing behind on disk.
    EXPECT_FALSE(directory_exists(folder));
}

// Comments and blank lines outside blocks are skipped; inside they are text.
// Markers are found after blanks and tabs, anything after a closing marker is
// ignored, and carriage returns are dropped.
TEST(DefinitionFiles, TheReaderKeepsTextLinesAsTheyStand) {
    struct Case {
        const char* text;
        const char* specText;
        const char* queryText;
    };
    // In the third case the text line "\\>" loses one backslash and is kept as "\>", while "\>" in
    // the query becomes ">". The final ">" has no line end after it and closes the block all the
    // same.
    const Case cases[] = {
        {"# top\n\n  {Person  \n# inside\n\n  $<a> = init();\t\n}  tail\n\t<Ages\nField: x;\n> tail\n",
         "# inside\n\n  $<a> = init();\t\n", "Field: x;\n"},
        {"{Person\r\n$<a> = init();\r\n}\r\n<Ages\r\nField: x;\r\n>\r\n", "$<a> = init();\n", "Field: x;\n"},
        {"{Person\n  \\}\n\\\\>\n}\n<Ages\n\\>\n>", "  }\n\\>\n", ">\n"},
        {"{Person\n}\n<Ages\n>\n", "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        HV_LOADED_DATABASE(database);
        const std::string path = definitions_file("defs_kept" + std::to_string(n++), c.text);
        ASSERT_EQ(database->definitions()->read_definitions(path), HVErrC_ok) << take_message();
        const HVObjectSpec* spec = database->specs()->find_spec_by_name("Person");
        // Checked before the pointer is used, since a spec that was not read would otherwise end
        // the whole test program and not just this case.
        ASSERT_NE(spec, nullptr) << c.text;
        EXPECT_EQ(spec->text(), c.specText);
        ASSERT_NE(find_query(*database, "Ages"), nullptr) << c.text;
        EXPECT_EQ(find_query(*database, "Ages")->text(), c.queryText);
    }
}

TEST(DefinitionFiles, AKnownDefinitionKeepsItsIdAndIsStampedChanged) {
    HV_LOADED_DATABASE(database);
    const int specId = add_spec(*database, "Person", "$<a> = init();\n");
    const int queryId = add_query(*database, "Ages", "Field: x;\n");
    ASSERT_GT(specId, 0);
    ASSERT_GT(queryId, 0);
    const int specCount = database->specs()->object_spec_count();
    // Taken after both definitions are added, so that only stamps given by the read below count as
    // later than the mark.
    const int mark = HVUpdateCounter::main_counter(true);
    const std::string path = definitions_file("defs_known", "# c\n{Person\n$<b> = init();\n}\n<Ages\nField: y;\n>\n");
    ASSERT_EQ(database->definitions()->read_definitions(path), HVErrC_ok) << take_message();
    HVObjectSpec* spec = database->specs()->find_spec_by_name("Person");
    EXPECT_EQ(spec->id(), specId);
    EXPECT_EQ(spec->text(), "$<b> = init();\n");
    EXPECT_EQ(spec->file_name(), path);
    EXPECT_EQ(spec->file_line(), 2);
    EXPECT_TRUE(spec->updated_since(mark));
    HVQuery* query = find_query(*database, "Ages");
    EXPECT_EQ(query->id(), queryId);
    EXPECT_EQ(query->text(), "Field: y;\n");
    EXPECT_TRUE(query->updated_since(mark));
    EXPECT_EQ(database->specs()->object_spec_count(), specCount);
    EXPECT_EQ(database->queries_and_notes()->query_count(), 1);
}

TEST(DefinitionFiles, AnUnchangedDefinitionIsNotStamped) {
    HV_LOADED_DATABASE(database);
    ASSERT_GT(add_spec(*database, "Person", "$<a> = init();\n"), 0);
    const int mark = HVUpdateCounter::main_counter(true);
    // The text in the block equals the stored one down to its final line end. Had the stored text
    // lacked that line end, the reader's version would differ and count as a change.
    const std::string path = definitions_file("defs_same", "{Person\n$<a> = init();\n}\n");
    ASSERT_EQ(database->definitions()->read_definitions(path), HVErrC_ok) << take_message();
    EXPECT_FALSE(database->changes()->has_changes_since(mark, false));
}

TEST(DefinitionFiles, AFailedExportNamesTheFileAndLeavesItAsItWas) {
    struct Case {
        // The step of the export that fails. The export writes a temporary file and then renames
        // it onto the target, so each of the three steps can fail on its own.
        HVIosSeam::Call call;
        const char* message;
    };
    const Case cases[] = {
        {HVIosSeam::MakeTemporary, "Could not create the file "},
        {HVIosSeam::Write, "Could not write to the file "},
        {HVIosSeam::Rename, "Could not write to the file "},
    };
    for (const Case& c : cases) {
        hvtest::QuietErrors quiet;
        HV_LOADED_DATABASE(database);
        const std::string path = definitions_file("defs_failed", "old\n");
        // Made only after the old file is in place, so the injected failure can hit nothing but
        // the calls of the export.
        HVTestIosSeam seam;
        seam.fail_kind(c.call, ENOSPC);
        const int status = database->definitions()->export_definitions(path);
        EXPECT_TRUE(is_error(status)) << c.message;
        EXPECT_EQ(status_severity(status), 1);
        const std::string message = take_message();
        EXPECT_EQ(first_line(message), c.message + path);
        // The system's reason must reach the user too: its text for ENOSPC speaks of space, and it
        // is looked for anywhere in the message because its place is not fixed here.
        EXPECT_NE(message.find("space"), std::string::npos) << message;
        // The target is touched by nothing but the rename, so a failure at or before that step
        // leaves the earlier content whole.
        EXPECT_EQ(hvtest::read_file(path), "old\n");
    }
}

// The dry run finds faults of the reader and of the build of the specs; the
// database's specs, queries and file text stay as they were.
TEST(DefinitionFiles, ARejectedDryRunLeavesTheDatabaseUnchanged) {
    struct Case {
        const char* text;
        const char* firstLine;  // after "(file:", "" when the build refuses it
    };
    // The first two cases begin with a sound change to Person, so an import that stored blocks
    // while it read would be caught. The other two read without fault and fail only when the specs
    // are built: one has an unclosed parenthesis, one inherits itself.
    const Case cases[] = {
        {"{Person\n$<b> = init();\n}\n<New\nField: x;\n>\n{Broken\n", "7): error: Unterminated spec \"Broken\""},
        {"{Person\n$<b> = init();\n}\n{New\n>\n}\n", "5): error: Extra \">\" tag."},
        {"{Person\n$<b> = init(\"x\";\n}\n", ""},
        {"{Person\ninherits Person;\n}\n", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        hvtest::QuietErrors quiet;
        HV_LOADED_DATABASE(database);
        ASSERT_GT(add_spec(*database, "Person", "$<a> = init();\n"), 0);
        ASSERT_GT(add_query(*database, "Ages", "Field: x;\n"), 0);
        // Builds the specs before the state is recorded, so that nothing this build alters can be
        // mistaken for an effect of the import.
        ASSERT_EQ(database->definitions()->resolve_all_specs(false), HVErrC_ok) << take_message();
        const std::map<std::string, std::string> before = definitions_of(*database);
        const std::string text = database_text(*database);
        // Taken last, after the database has been written to text, so that a change found later
        // can only come from the import.
        const int mark = HVUpdateCounter::main_counter(true);
        const std::string path = definitions_file("defs_dry" + std::to_string(n++), c.text);
        EXPECT_TRUE(is_error(database->definitions()->import_definitions(path))) << c.text;
        const std::string message = take_message();
        // For a fault of the build the exact words are left open; the check below only asks that
        // there is some message.
        if (*c.firstLine != '\0') {
            EXPECT_EQ(first_line(message), "(" + path + ":" + c.firstLine);
        }
        EXPECT_FALSE(message.empty()) << c.text;
        EXPECT_EQ(definitions_of(*database), before) << c.text;
        EXPECT_FALSE(database->changes()->has_changes_since(mark, false)) << c.text;
        EXPECT_EQ(database_text(*database), text) << c.text;
    }
}

TEST(DefinitionFiles, AnAcceptedImportAddsAndReplaces) {
    HV_LOADED_DATABASE(database);
    const int personId = add_spec(*database, "Person", "$<a> = init();\n");
    ASSERT_GT(personId, 0);
    const std::string path = definitions_file("defs_import",
                                              "{Person\n$<b> = init();\n}\n{Event\ninherits Person;\n}\n"
                                              "<Ages\nField: Title=a, From=p, Value=x;\n>\n");
    ASSERT_EQ(database->definitions()->import_definitions(path), HVErrC_ok) << take_message();
    EXPECT_EQ(database->specs()->find_spec_by_name("Person")->id(), personId);
    EXPECT_EQ(database->specs()->find_spec_by_name("Person")->text(), "$<b> = init();\n");
    ASSERT_NE(database->specs()->find_spec_by_name("Event"), nullptr);
    EXPECT_EQ(database->specs()->find_spec_by_name("Event")->file_line(), 4);
    ASSERT_NE(find_query(*database, "Ages"), nullptr);
}

}  // namespace
