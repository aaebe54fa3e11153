// The stored query as a record: prompts, its block of a definitions file, its
// stored form (also of a text that does not parse), copies and its dump.
#include <gtest/gtest.h>

#include "LibCore/debug/hvdump.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/query/hvquerycond.h"
#include "LibDatabase/db/query/hvquerycondnum.h"
#include "LibDatabase/db/query/hvquerycondregex.h"
#include "LibDatabase/db/query/hvquerycondtext.h"
#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibDatabase/db/query/hvqueryprompt.h"
#include "LibDatabase/tests/querytestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <memory>
#include <sstream>
#include <string>

namespace {

using querytest::parse_text;

// Takes a stored query through its life: text set, parsed, prompts answered, written, read back,
// copied and dumped. The query holds its text, an expanded text with the answers put in, and the
// conditions, fields and prompts of the last parse. set_text() changes the texts and leaves the
// parsed arrays alone until parse(), apply_prompts() or a write brings them up to date. Answers
// live in the prompts, so they can be set only after a parse, and they are not part of what is
// stored.
class StoredQuery : public querytest::QueryTest {};

// Min is declared before its reference and Name after it, so the substitution cannot depend on the
// order of the statements.
const char* const kPromptText =
    "Prompt: Title=Min, Value=1;\n"
    "Condition: From=p, Value=age, GreaterThan=$<Min>;\n"
    "Condition: From=p, Value=name, Text=$<Name>;\n"
    "Prompt: Title=Name, Value=Ann;\n"
    "Field: Title=Name, From=p, Value=name;\n";

std::string written(const HVObject& object) {
    std::string text;
    object.write_to_text(text, 0);
    return text;
}

// Reading makes an object of whatever class the text names. If it is no query it is deleted here
// and the caller gets a null pointer, as it does when nothing was read; otherwise the caller owns
// the query.
std::unique_ptr<HVQuery> read_query(const std::string& text) {
    HVObject* made = nullptr;
    HVObject::read_new_from_text(text, &made, 0);
    auto* query = dynamic_cast<HVQuery*>(made);
    if (query == nullptr) delete made;
    return std::unique_ptr<HVQuery>(query);
}

TEST_F(StoredQuery, ApplyPromptsWithoutPromptsChangesNothing) {
    HVQuery query;
    ASSERT_EQ(parse_text(query, "Condition: From=p, Value=x, Text=$<Min>;").status, HVErrC_ok);
    // Replaces the text without parsing it. Had apply_prompts() parsed again, there would be one
    // field and no condition, so the counts below show that it returned early.
    query.set_text("Field: Title=a, From=p, Value=x;");
    EXPECT_EQ(query.apply_prompts(), HVErrC_ok);
    EXPECT_EQ(query.condition_count(), 1);
    EXPECT_EQ(query.field_count(), 0);
}

TEST_F(StoredQuery, ApplyPromptsPutsQuotedAnswersInPlaceOfTheReferences) {
    HVQuery query;
    ASSERT_EQ(parse_text(query, kPromptText).status, HVErrC_ok);
    // The prompt exists only since the parse above, and the answer is put into that parsed object
    // and not into the text.
    query.find_prompt("Min")->set_value("5");
    ASSERT_EQ(query.apply_prompts(), HVErrC_ok) << take_message();
    // Min gets the answer 5, and Name, left unanswered, its default Ann. The Prompt statements
    // keep their own values, so Min still reads Value=1 in the text.
    EXPECT_EQ(query.expanded_text(),
              "Prompt: Title=Min, Value=1;\n"
              "Condition: From=p, Value=age, GreaterThan=\"5\";\n"
              "Condition: From=p, Value=name, Text=\"Ann\";\n"
              "Prompt: Title=Name, Value=Ann;\n"
              "Field: Title=Name, From=p, Value=name;\n");
    EXPECT_EQ(query.prompt_count(), 2);
    // Applying the prompts parses the expanded text, which still says 1 for Min. The answer has to
    // be carried over that parse.
    EXPECT_EQ(query.find_prompt("Min")->value(), "5");
    EXPECT_EQ(query.condition_count(), 2);
    // Prompt names are matched with their case.
    EXPECT_EQ(query.find_prompt("min"), nullptr);
    query.set_text("Condition: From=p, Value=x, Text=$<Name>;");
    // A new text discards the old expansion, and the reference stands as written until the prompts
    // are applied again.
    EXPECT_EQ(query.expanded_text(), "Condition: From=p, Value=x, Text=$<Name>;");
}

TEST_F(StoredQuery, AReferenceInAnotherCaseOrInsideQuotesIsHandledAsWritten) {
    HVQuery query;
    ASSERT_EQ(parse_text(query,
                         "Prompt: Title=Min, Value=5;\n"
                         "Condition: From=p, Value=x, Text=\"at $<Min> or $<min>\";")
                  .status,
              HVErrC_ok);
    ASSERT_EQ(query.apply_prompts(), HVErrC_ok) << take_message();
    // Inside quotes the answer goes in without quotes of its own, which would end the string
    // early. No prompt is called min in lower case, so that reference stays.
    EXPECT_EQ(query.expanded_text(),
              "Prompt: Title=Min, Value=5;\n"
              "Condition: From=p, Value=x, Text=\"at 5 or $<min>\";");
}

// An answer is one value, whatever it holds: it cannot end its statement,
// start another or change the one after it.
TEST_F(StoredQuery, AnAnswerCannotAddStatements) {
    // This statement stands behind the answer to show damage: an open quote or a stray backslash
    // in the answer would swallow it.
    const std::string after = "Condition: From=p, Value=y, Text=z;";
    // Each answer holds something the query syntax gives a meaning to: a semicolon, comma, line
    // end, quote, backslash or reference.
    for (const std::string answer : {"a; Condition: From=q, Value=x, Text=b;", "a,Note=1", "line\nFields: x;",
                                     "say \"hi\"; x", "a\\", "\"", "$<A>"}) {
        HVQuery query;
        ASSERT_EQ(parse_text(query, "Prompt: Title=A;\nCondition: From=p, Value=x, Text=$<A>;\n" + after).status,
                  HVErrC_ok);
        query.find_prompt("A")->set_value(answer);
        ASSERT_EQ(query.apply_prompts(), HVErrC_ok) << answer << take_message();
        // More than two conditions would mean that the answer started a statement, fewer that it
        // swallowed the next one.
        ASSERT_EQ(query.condition_count(), 2) << answer;
        // With "a,Note=1" an unquoted comma would end the value and leave Note behind as a
        // qualifier.
        EXPECT_EQ(query.condition_at(0)->qualifier_text(), "") << answer;
        EXPECT_EQ(query.condition_at(1)->field(), "y") << answer;
        EXPECT_EQ(query.condition_at(1)->object_at(0), "p") << answer;
    }
}

TEST_F(StoredQuery, AnAnswerHoldingItsOwnReferenceIsInsertedOnce) {
    HVQuery query;
    ASSERT_EQ(parse_text(query, "Prompt: Title=A;\nCondition: From=p, Value=x, Text=$<A>;").status, HVErrC_ok);
    // The inserted answer must not be searched again, or the reference in it would be replaced by
    // itself over and over.
    query.find_prompt("A")->set_value("$<A>");
    ASSERT_EQ(query.apply_prompts(), HVErrC_ok);
    EXPECT_EQ(query.expanded_text(), "Prompt: Title=A;\nCondition: From=p, Value=x, Text=\"$<A>\";");
}

TEST_F(StoredQuery, DefinitionBlockOfQueryLate) {
    HVQuery query;
    query.set_name("Late");
    query.set_text("Condition: From=p, Value=late, Text=yes;");
    std::ostringstream out;
    EXPECT_EQ(query.write_definition(out), HVErrC_ok);
    EXPECT_EQ(out.str(), std::string(72, '#') + "\n<Late\nCondition: From=p, Value=late, Text=yes;\n>\n");
    // This text ends its own last line, so no second line end is added before the closing mark.
    query.set_text("Field: Title=a, From=p, Value=x;\n");
    std::ostringstream ended;
    query.write_definition(ended);
    EXPECT_EQ(ended.str(), std::string(72, '#') + "\n<Late\nField: Title=a, From=p, Value=x;\n>\n");
    query.set_text("");
    std::ostringstream empty;
    query.write_definition(empty);
    EXPECT_EQ(empty.str(), std::string(72, '#') + "\n<Late\n>\n");
}

TEST_F(StoredQuery, WrittenAndReadBackFromTheTextWithDefaultPromptValues) {
    HVQuery query;
    query.set_name("Ages");
    query.set_text(std::string(kPromptText) + "Condition: From=p, Value=name, Regex=a.*;\n");
    // The field is in the array but not in the text. The parse that follows rebuilds the arrays
    // from the text and drops it, which is why one field comes back.
    query.add_field(new HVQueryField("Extra", "p", "x", ""));
    ASSERT_EQ(query.parse(false, nullptr), HVErrC_ok);
    query.find_prompt("Min")->set_value("9");
    ASSERT_EQ(query.apply_prompts(), HVErrC_ok);
    const std::string text = written(query);
    // Writing parses the plain text again, so the answer 9 is lost in the query itself, not just
    // in its stored form, and the default 1 returns.
    EXPECT_EQ(query.find_prompt("Min")->value(), "1");
    std::unique_ptr<HVQuery> back = read_query(text);
    ASSERT_NE(back, nullptr) << text;
    EXPECT_EQ(back->name(), "Ages");
    EXPECT_EQ(back->text(), query.text());
    EXPECT_EQ(back->expanded_text(), query.text());
    ASSERT_EQ(back->condition_count(), 3);
    // The kind of condition follows from its qualifier: GreaterThan makes a number, Text a text
    // and Regex a pattern condition, in the order of the text.
    EXPECT_NE(dynamic_cast<HVQueryCondNum*>(back->condition_at(0)), nullptr);
    EXPECT_NE(dynamic_cast<HVQueryCondText*>(back->condition_at(1)), nullptr);
    EXPECT_NE(dynamic_cast<HVQueryCondRegex*>(back->condition_at(2)), nullptr);
    ASSERT_EQ(back->field_count(), 1);
    EXPECT_EQ(back->field_at(0)->title(), "Name");
    ASSERT_EQ(back->prompt_count(), 2);
    EXPECT_EQ(back->find_prompt("Min")->value(), "1");
    // Writing the query that was read gives the same text again, so nothing is lost or added on
    // the way.
    EXPECT_EQ(written(*back), text);
}

// One query whose text does not parse must not stop a save: its name and text
// are written, its arrays as they were, and the fault is a warning.
TEST_F(StoredQuery, AQueryWhoseTextDoesNotParseIsStillWritten) {
    HVQuery query;
    query.set_name("Broken");
    ASSERT_EQ(parse_text(query, "Condition: From=p, Value=x, Text=a;").status, HVErrC_ok);
    // Keywords are matched with their case, so the second line fails. The condition parsed before
    // is what the arrays still hold.
    query.set_text("Condition: From=p, Value=x, Text=a;\nfield: x;");
    std::string text;
    // The write reports success, and the fault is found only as a detail of severity 2 in the
    // error object.
    EXPECT_EQ(query.write_to_text(text, 0), HVErrC_ok);
    const HVErrDetails* detail = HVError::instance()->current_detail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->severity(), 2);
    EXPECT_EQ(detail->message(0),
              "The query Broken is stored as it was last parsed: its text does not parse.\n"
              "Broken:2: error  Unknown symbol \"field\"");
    // Removes the expected warning, so that it does not linger into the rest of the test.
    HVError::instance()->clear_details();
    EXPECT_EQ(query.condition_count(), 1);
    std::unique_ptr<HVQuery> back = read_query(text);
    ASSERT_NE(back, nullptr) << text;
    EXPECT_EQ(back->name(), "Broken");
    EXPECT_EQ(back->text(), query.text());
    // The stored arrays are read back as they are, so the query has its condition although its
    // text does not parse.
    EXPECT_EQ(back->condition_count(), 1);
}

TEST_F(StoredQuery, ACopyKeepsEveryConditionKind) {
    HVQuery query;
    query.set_name("Q");
    ASSERT_EQ(parse_text(query,
                         "Condition: From=p, Value=a, Text=x;\nCondition: From=p, Value=b, Equal=2;\n"
                         "Condition: From=p, Value=c, Regex=x.*;\nPrompt: Title=T;\nField: Title=t, From=p, Value=a;")
                  .status,
              HVErrC_ok);
    HVQuery copy(query);
    ASSERT_EQ(copy.condition_count(), 3);
    for (int i = 0; i < 3; ++i) {
        // A condition must be copied as its own class. Copied as the common base it would lose the
        // text, number or pattern it tests.
        EXPECT_EQ(copy.condition_at(i)->class_id(), query.condition_at(i)->class_id()) << i;
        EXPECT_NE(copy.condition_at(i), query.condition_at(i));
        EXPECT_EQ(dump_of(*copy.condition_at(i)), dump_of(*query.condition_at(i)));
    }
    EXPECT_EQ(copy.field_count(), 1);
    EXPECT_EQ(copy.prompt_count(), 1);
    EXPECT_EQ(copy.name(), "Q");
    // Copying a query onto itself must not empty the arrays it is about to read.
    copy.copy_from(copy);
    EXPECT_EQ(copy.condition_count(), 3);
}

TEST_F(StoredQuery, CreateRefusesAnotherClass) {
    HVQueryPrompt prompt("a", "b");
    HVObject* made = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVQuery::create(&made, &prompt); }),
              "Dynamic cast to HVQuery failed.");
    // The failed cast throws before the output pointer is set, so there is nothing to free.
    EXPECT_EQ(made, nullptr);
    // Without a source, create() makes a new query, which belongs to the caller and is deleted
    // below.
    ASSERT_EQ(HVQuery::create(&made, nullptr), HVErrC_ok);
    EXPECT_NE(dynamic_cast<HVQuery*>(made), nullptr);
    delete made;
}

TEST_F(StoredQuery, NullConditionsAndFieldsAreRefused) {
    HVQuery query;
    EXPECT_EQ(hvtest::thrown_message([&] { query.add_condition(nullptr); }), "Assertion Failed: nentry != nullptr");
    EXPECT_EQ(hvtest::thrown_message([&] { query.add_field(nullptr); }), "Assertion Failed: nentry != nullptr");
    // Both calls throw before storing, so no null entry is left for later loops over the arrays to
    // meet.
    EXPECT_EQ(query.condition_count(), 0);
    EXPECT_EQ(query.field_count(), 0);
}

TEST_F(StoredQuery, DumpListsTheMembersThenTheRecord) {
    HVQuery query;
    query.set_name("Q");
    ASSERT_EQ(parse_text(query, "Field: Title=t, From=p, Value=a;").status, HVErrC_ok);
    std::ostringstream out;
    query.dump(out, 0);
    const std::string text = out.str();
    // Searching backwards from position 0 can match only at the very start, so the class name has
    // to be the first line of the dump.
    EXPECT_EQ(text.rfind("HVQuery\n", 0), 0u) << text;
    for (const char* label : {"name", "text", "expanded", "field[0]", "fileLine", "Base Class", "HVDBObject"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
}

}  // namespace
