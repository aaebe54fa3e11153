// Query prompts: their text form, and answers quoted so that the query language
// reads each back as one value.
#include "LibDatabase/db/spec/hvdbparser.h"
#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibDatabase/db/query/hvqueryprompt.h"
#include "LibDatabase/tests/dbtexttestsupport.h"
#include "LibDatabase/tests/querycondtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An empty value still writes its Value entry. The supplied flag has no entry at all, so a prompt
// that is read back starts as not supplied.
TEST(QueryPrompt, TextFormKeepsTitleAndValueButNotTheSuppliedFlag) {
    HVQueryPrompt prompt("Min", "5");
    EXPECT_FALSE(prompt.supplied());
    EXPECT_EQ(dbtest::written(prompt), "{HVQueryPrompt\n!Title!Min\n!Value!5\n}\n");
    prompt.set_value("");
    EXPECT_EQ(dbtest::written(prompt), "{HVQueryPrompt\n!Title!Min\n!Value!\n}\n");
    prompt.set_value("a b");
    const std::unique_ptr<HVQueryPrompt> back = querytest::read_back(prompt);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->title(), "Min");
    EXPECT_EQ(back->value(), "a b");
    EXPECT_FALSE(back->supplied());
}

// Unlike the text form, the dump does show the supplied flag, here as 0.
TEST(QueryPrompt, DumpIsExact) {
    const HVQueryPrompt prompt("Min", "5");
    EXPECT_EQ(dbtest::dumped(prompt),
              "HVQueryPrompt\n"
              " title:    Min\n"
              " value:    5\n"
              " supplied: 0\n"
              " Base Class\n"
              "    HVObject\n"
              "     Read Entries\n"
              "     Connections\n");
}

// A field is refused by an exception with the output left null, as HVQueryField::create() refuses
// a prompt.
TEST(QueryPrompt, CreateCopiesPromptsOnly) {
    const HVQueryField field("T", "p", "V", "");
    HVObject* made = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVQueryPrompt::create(&made, &field); }),
              "Dynamic cast to HVQueryPrompt failed.");
    EXPECT_EQ(made, nullptr);
    const HVQueryPrompt source("Min", "5");
    ASSERT_EQ(HVQueryPrompt::create(&made, &source), HVErrC_ok);
    std::unique_ptr<HVObject> copy(made);
    EXPECT_EQ(dynamic_cast<HVQueryPrompt&>(*copy).value(), "5");
    // A null source is allowed and gives a new prompt with an empty title. The pointer can be
    // reused here because copy already owns the first object.
    ASSERT_EQ(HVQueryPrompt::create(&made, nullptr), HVErrC_ok);
    std::unique_ptr<HVObject> fresh(made);
    EXPECT_EQ(dynamic_cast<HVQueryPrompt&>(*fresh).title(), "");
}

// A bare quote gets one backslash, and a run of backslashes inside the answer grows by one
// whatever its length: one becomes two in C:\x, and two become three between a and b. A run at the
// very end is dropped, since it would otherwise touch the closing quote. With withinQuotes set,
// the escapes are the same but no outer quotes are added.
TEST(QueryPromptQuote, QuotedForms) {
    struct Case {
        const char* answer;
        bool withinQuotes;
        const char* quoted;
    } cases[] = {
        {"5", false, "\"5\""},
        {"", false, "\"\""},
        {"a,b;c", false, "\"a,b;c\""},
        {"say \"hi\"", false, "\"say \\\"hi\\\"\""},
        {"C:\\x", false, "\"C:\\\\x\""},
        {"ends\\\\", false, "\"ends\""},
        {"a\\\\b", false, "\"a\\\\\\b\""},
        {"a\\\"b", false, "\"a\\\\\"b\""},
        {"say \"hi\"", true, "say \\\"hi\\\""},
    };
    for (const Case& c : cases) EXPECT_EQ(HVQueryPrompt::quote_answer(c.answer, c.withinQuotes), c.quoted) << c.answer;
}

// The tokens after "Text=" of a statement holding the quoted answer: its content
// comes back as one token between the quotes, and only the statement's own ';'
// follows.
std::vector<std::string> tokens_after_equals(const std::string& text) {
    HVDBParser parser;
    parser.tokenise(text);
    std::vector<std::string> tokens;
    std::string token;
    // The loop does its work in the condition and stops at the first Text, which is the
    // statement's own tag. An answer that itself contains Text= comes later and can't be taken for
    // it. The size check ends the loop if there is no such token.
    while (parser.size() > 0 && parser.pop_front(token) != "Text") {
    }
    // The equals sign has to go first, so that the opening quote becomes token 0 for the tests
    // below.
    parser.take_char('=');
    while (parser.size() > 0) tokens.push_back(parser.pop_front(token));
    return tokens;
}

// Each answer holds something that has a meaning in the language: a statement end with a whole
// Condition after it, a closing quote with a further tag, a comment sign, a newline, or
// backslashes that could disturb the escapes.
TEST(QueryPromptQuote, AnAnswerCannotEndItsValueOrAddStatements) {
    const std::string answers[] = {
        "x;\nCondition: From=q,Value=V,Text=y;",
        "a\", b=\"c",
        "# not a comment, ; ,",
        "\\\";Prompt: Title=x;",
        "tail\\",
        "two\nlines",
        "runs \\\\\\ of \\\\\" and \\x",
    };
    for (const std::string& answer : answers) {
        const std::vector<std::string> tokens =
            tokens_after_equals("Condition: From=p,Value=V,Text=" + HVQueryPrompt::quote_answer(answer, false) + ";");
        // Four tokens are the opening quote, the content, the closing quote and the semicolon. A
        // fifth would mean that part of the answer was read as language. The assertion also guards
        // the indexes below.
        ASSERT_EQ(tokens.size(), 4u) << answer;
        EXPECT_EQ(tokens[0], "\"");
        EXPECT_EQ(tokens[2], "\"");
        EXPECT_EQ(tokens[3], ";");
        EXPECT_EQ(tokens[1], answer.substr(0, answer.find_last_not_of('\\') + 1));
    }
}

// Here the query text supplies the quotes and the answer sits between other characters, so
// quote_answer() adds escapes only. The answer a";b is inserted as a\";b and the whole value reads
// back as <a";b>, closed by the author's own quote.
TEST(QueryPromptQuote, WithinTheAuthorsQuotesTheStringStillClosesThere) {
    const std::vector<std::string> tokens = tokens_after_equals(
        "Condition: From=p,Value=V,Text=\"<" + HVQueryPrompt::quote_answer("a\";b", true) + ">\";");
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[1], "<a\";b>");
    EXPECT_EQ(tokens[3], ";");
}

}  // namespace
