// The query language: statements, Tag=Value lists and every message, byte for byte.
#include <gtest/gtest.h>

#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/query/hvquerycond.h"
#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibDatabase/db/query/hvqueryparser.h"
#include "LibDatabase/db/query/hvqueryprompt.h"
#include "LibDatabase/tests/querytestsupport.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

using querytest::Parsed;
using querytest::parse_text;

class QueryLanguage : public querytest::QueryTest {};

// The ending shared by the syntax messages, with the statement's name in it twice. Messages about
// an absent Title, From or Value don't carry it.
std::string usage(const std::string& statement) {
    return statement + " should be defined as " + statement + ": Tag=Value,Tag=\"Value\";";
}

// One faulty text with the line and the full message expected for it. Lines count from 1 within
// the text.
struct MessageCase {
    const char* text;
    int errorLine;
    std::string message;
};

// Query "Q", not from a file: the location is the query's name and the text line.
const std::vector<MessageCase>& message_cases() {
    static const std::vector<MessageCase> cases = {
        {"field: Title=a, From=p, Value=x;", 1, "Q:1: error  Unknown symbol \"field\""},
        {"\n\n  ;", 3, "Q:3: error  Unknown symbol \";\""},
        {"Field Title=a;", 1, "Q:1: error  Missing ':' - " + usage("Field")},
        {"Condition From=p;", 1, "Q:1: error  Missing ':' - " + usage("Condition")},
        {"Prompt;", 1, "Q:1: error  Missing ':' - " + usage("Prompt")},
        {"Field: Title1=a;", 1, "Q:1: error  Unknown 'Title1' - Should be a new tag - " + usage("Field")},
        {"Field: Range_Type=a;", 1, "Q:1: error  Unknown 'Range_Type' - Should be a new tag - " + usage("Field")},
        {"Field: Title=a,", 1, "Q:1: error  Unknown '' - Should be a new tag - " + usage("Field")},
        {"Field: Title a;", 1, "Q:1: error  Unknown 'a' - Should be '=' sign - " + usage("Field")},
        {"Field: Title=a, From=p, Value=x", 1, "Q:1: error  Unknown '' - Should be ';' or ',' - " + usage("Field")},
        {"Field: Title=\"a\" b;", 1, "Q:1: error  Unknown 'b' - Should be ';' or ',' - " + usage("Field")},
        {"Field: Title=\"abc, From=p;\n", 1,
         "Q:1: error  Missing quote after 'abc, From=p;\n' - " + usage("Field")},
        {"Field: From=p, Value=x;", 1, "Q:1: error  Missing Title for Field"},
        {"Field: Title=t, Value=x;", 1, "Q:1: error  Missing From for Field"},
        {"Field: Title=t, From=p;", 1, "Q:1: error  Missing Value for Field"},
        {"Condition: Value=x, Text=a;", 1, "Q:1: error  Missing From for Field"},
        {"Condition: From=p;", 1, "Q:1: error  Missing Value for Field"},
        {"Condition: From=p, Value=x, Note=1;", 1, "Q:1: error  Unknown condition type"},
        {"Prompt: Value=3;", 1, "Q:1: error  Missing Title for Prompt"},
    };
    return cases;
}

TEST_F(QueryLanguage, EveryMessageNamesTheStatementExactly) {
    for (const MessageCase& c : message_cases()) {
        // A new query for each case keeps anything built before one failure from reaching the
        // next.
        HVQuery query;
        query.set_name("Q");
        const Parsed parsed = parse_text(query, c.text);
        EXPECT_EQ(status_severity(parsed.status), 1) << c.text;
        // The status holds more than the error code, so the code is taken as the remainder by
        // 100000 and the severity is checked on its own.
        EXPECT_EQ(parsed.status % 100000, HVErrC_FileLineInvalid) << c.text;
        EXPECT_EQ(parsed.errorLine, c.errorLine) << c.text;
        EXPECT_EQ(parsed.message, c.message) << c.text;
    }
}

// Without a source the location is the query's name and the line in its text, and comment lines
// count. "Fields" also shows that a statement name is compared as a whole word, not by its
// beginning.
TEST_F(QueryLanguage, TheLocationNamesTheQueryOrTheDefinitionsFile) {
    HVQuery weekly;
    weekly.set_name("Weekly");
    EXPECT_EQ(parse_text(weekly, "# two lines\nField: Title=a, From=p, Value=x;\nFields: x;").message,
              "Weekly:3: error  Unknown symbol \"Fields\"");
    HVQuery filed;
    filed.set_name("Weekly");
    filed.set_source("defs.txt", 10);
    const Parsed parsed = parse_text(filed, "\nField x;");
    EXPECT_EQ(parsed.message, "defs.txt:12: error  Missing ':' - " + usage("Field"));
    EXPECT_EQ(parsed.errorLine, 2);
}

TEST_F(QueryLanguage, AFailureKeepsWhatTheEarlierStatementsBuilt) {
    HVQuery query;
    const Parsed parsed = parse_text(query,
                                     "Field: Title=a, From=p, Value=x;\n"
                                     "Condition: From=p, Value=x, Text=y;\n"
                                     "\n  Field: Title=b;\n");
    EXPECT_TRUE(is_error(parsed.status));
    EXPECT_EQ(parsed.errorLine, 4);
    EXPECT_EQ(query.field_count(), 1);
    EXPECT_EQ(query.condition_count(), 1);
}

// The last text is a lone comment sign with no newline after it, so a comment may also be ended by
// the end of the text.
TEST_F(QueryLanguage, BlanksAndCommentsOnlyGiveEmptyLists) {
    for (const char* text : {"", "  \n\t", "# a comment\n  # another\n", "#"}) {
        HVQuery query;
        const Parsed parsed = parse_text(query, text);
        EXPECT_EQ(parsed.status, HVErrC_ok) << text;
        EXPECT_EQ(query.condition_count(), 0);
        EXPECT_EQ(query.field_count(), 0);
        EXPECT_EQ(query.prompt_count(), 0);
    }
}

TEST_F(QueryLanguage, ErrorLineIsTheLastStatementAfterSuccess) {
    HVQuery query;
    const Parsed parsed = parse_text(query, "Field: Title=a, From=p, Value=x;\n\n# end\n");
    EXPECT_EQ(parsed.status, HVErrC_ok);
    EXPECT_EQ(parsed.errorLine, 3);
    EXPECT_EQ(parse_text(query, "").errorLine, -1);
}

struct TitleCase {
    const char* text;
    std::string title;
};

// How a value is read: plain values fold their white space, quoted ones stay.
TEST_F(QueryLanguage, PlainAndQuotedValues) {
    // A run of white space in a plain value becomes one blank, newlines and tabs included, and a
    // blank before the comma stays: "My  Title ," gives "My Title ". Quoted parts that follow each
    // other are joined without the white space between them, so "a" and "b" give ab. After a '#'
    // within a value, the comma and the semicolon on that line don't end anything; the value goes
    // on to the next line and ends at its comma.
    const std::vector<TitleCase> cases = {
        {"Field: Title=My  Title , From=p, Value=x;", "My Title "},
        {"Field: Title=My\n\tTitle, From=p, Value=x;", "My Title"},
        {"Field: Title=\"My  Title \", From=p, Value=x;", "My  Title "},
        {"Field: Title=\" \", From=p, Value=x;", " "},
        {"Field: Title=\"a\"\n \"b\", From=p, Value=x;", "ab"},
        // A '#' inside a value is part of it, with the rest of its line.
        {"Field: Title=a # b, c;\n d, From=p, Value=x;", "a # b, c; d"},
    };
    for (const TitleCase& c : cases) {
        HVQuery query;
        const Parsed parsed = parse_text(query, c.text);
        // Stops at the first failure, because the title is read from field 0, which exists only
        // after a successful parse.
        ASSERT_EQ(parsed.status, HVErrC_ok) << c.text << parsed.message;
        ASSERT_EQ(query.field_count(), 1);
        EXPECT_EQ(query.field_at(0)->title(), c.title) << c.text;
    }
}

// The blank is the whole content of this comment. If skipping it ran past the newline, the Field
// on the next line would be lost, so both counts are checked and not just the status.
TEST_F(QueryLanguage, ACommentOfOneBlankIsSkippedAndTheNextStatementReadWhole) {
    HVQuery query;
    const Parsed parsed = parse_text(query, "# \nField: Title=a, From=p, Value=x;\nPrompt: Title=t;");
    EXPECT_EQ(parsed.status, HVErrC_ok) << parsed.message;
    EXPECT_EQ(query.field_count(), 1);
    EXPECT_EQ(query.prompt_count(), 1);
}

// An empty part between two plus signs is kept as an object type of its own: a++b gives "a", ""
// and "b". Code that walks the object types must expect empty ones. Lowering the case applies to
// conditions as well as fields.
TEST_F(QueryLanguage, ObjectTypesSplitAtPlusAndGoLowerCase) {
    HVQuery query;
    ASSERT_EQ(parse_text(query,
                         "Field: Title=a, From=Prayer+Person, Value=x;\n"
                         "Field: Title=b, From=a++b, Value=x;\n"
                         "Condition: From=DB, Value=x, Text=y;")
                  .status,
              HVErrC_ok);
    const HVQueryField& first = *query.field_at(0);
    ASSERT_EQ(first.object_count(), 2);
    EXPECT_EQ(first.object_at(0), "prayer");
    EXPECT_EQ(first.object_at(1), "person");
    const HVQueryField& second = *query.field_at(1);
    ASSERT_EQ(second.object_count(), 3);
    EXPECT_EQ(second.object_at(0), "a");
    EXPECT_EQ(second.object_at(1), "");
    EXPECT_EQ(second.object_at(2), "b");
    EXPECT_EQ(query.condition_at(0)->object_at(0), "db");
}

// Pairs no reader takes become the qualifier text, in written order; a
// recognised tag given twice is used once and its second goes there too.
TEST_F(QueryLanguage, SurplusTagsFormTheQualifier) {
    HVQuery query;
    // The third condition has Spec in place of Value and is accepted. The last two fields differ
    // in the capital of Date and in the extra Start, which shows that the range type is matched by
    // case.
    ASSERT_EQ(parse_text(query,
                         "Condition: From=p, Value=x, Text=a, Note=1, k=a=b, Text=b;\n"
                         "Condition: From=p, Value=x, Text=a, Note=1, Note=2;\n"
                         "Condition: From=p, Spec=Person, Text=x;\n"
                         "Field: Title=t, From=p, Value=x, Format=\"a,b\", RangeStart=Now;\n"
                         "Field: Title=t, From=p, Value=x, RangeType=date, RangeDiv=1Month;\n"
                         "Field: Title=t, From=p, Value=x, RangeType=Date, RangeDiv=1Month, Start=Now;")
                  .status,
              HVErrC_ok);
    const HVQueryCond& text = *query.condition_at(0);
    // In k=a=b the first equals sign separates key and value, so the value is a=b. The second Text
    // lands here because the first was already used.
    EXPECT_EQ(text.qualifier_text(), "Note=1,k=a=b,Text=b");
    EXPECT_EQ(text.qualifier_value("k"), "a=b");
    // A key given twice keeps its last value.
    EXPECT_EQ(query.condition_at(1)->qualifier_value("Note"), "2");
    // Spec was used by the condition's reader, so nothing is left over for the qualifier.
    EXPECT_EQ(query.condition_at(2)->qualifier_text(), "");
    // A comma inside a quoted value cuts it when the qualifier text is split.
    EXPECT_EQ(query.field_at(0)->qualifier_value("Format"), "a");
    // A RangeStart alone doesn't make a divided field; that takes a RangeDiv.
    EXPECT_EQ(query.field_at(0)->has_division(), false);
    // Written in lower case, "date" gives type 0 without an error, and the division is kept all
    // the same.
    EXPECT_EQ(query.field_at(1)->field_type(), 0);
    EXPECT_TRUE(query.field_at(1)->has_division());
    EXPECT_EQ(query.field_at(2)->field_type(), 2);
    // For a field, Start is an ordinary surplus tag and not another name for RangeStart.
    EXPECT_EQ(query.field_at(2)->qualifier_text(), "Start=Now");
}

// A surplus tag such as Colour doesn't make a Prompt statement fail, and a prompt without a Value
// gets an empty one.
TEST_F(QueryLanguage, PromptsAreReadUnlessKept) {
    HVQuery query;
    ASSERT_EQ(parse_text(query, "Prompt: Title=Min, Value=5, Colour=red;\nPrompt: Title=Max;").status, HVErrC_ok);
    ASSERT_EQ(query.prompt_count(), 2);
    EXPECT_EQ(query.prompt_at(0)->title(), "Min");
    EXPECT_EQ(query.prompt_at(0)->value(), "5");
    EXPECT_EQ(query.prompt_at(1)->value(), "");
    // Kept prompts stay; a Prompt statement then only needs its form.
    const Parsed kept = parse_text(query, "Prompt: Value=3;", true);
    EXPECT_EQ(kept.status, HVErrC_ok) << kept.message;
    EXPECT_EQ(query.prompt_count(), 2);
    // Keeping the prompts doesn't relax the syntax, so a statement without its semicolon still
    // fails.
    EXPECT_TRUE(is_error(parse_text(query, "Prompt: Value=3", true).status));
}

// The pair found is removed from the list, and that is how whatever no reader takes is left over
// for the qualifier. Tags are matched by case. A tag that isn't there gives an empty text and
// leaves the list as it was, so the result alone can't tell it from a tag with an empty value.
TEST_F(QueryLanguage, TakeTagValueTakesTheFirstPairOnly) {
    HVQueryTags tags = {{"Title", "A"}, {"Value", "B"}, {"Title", "C"}};
    EXPECT_EQ(take_tag_value(tags, "Title"), "A");
    EXPECT_EQ(tags, (HVQueryTags{{"Value", "B"}, {"Title", "C"}}));
    EXPECT_EQ(take_tag_value(tags, "title"), "");
    EXPECT_EQ(tags.size(), 2u);
}

TEST_F(QueryLanguage, ParserDumpNamesItsBase) {
    HVQueryParser parser;
    std::ostringstream out;
    parser.dump(out, 0);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the dump begins with the class name.
    EXPECT_EQ(out.str().rfind("HVQueryParser\n", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
}

}  // namespace
