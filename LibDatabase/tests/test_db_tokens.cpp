// The tokeniser of the definition languages: tokens with their lines, identifiers, dumps.
#include <gtest/gtest.h>

#include "LibDatabase/db/spec/hvdbparser.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tokens = std::vector<std::pair<std::string, int>>;

// The token list (texts and lines, blanks included) as the token set shows it.
std::string listing(const HVTokenSet& tokens) {
    std::ostringstream out;
    // The qualified call skips any override, so an HVDBParser prints just its token set, in the
    // same form as the plain HVTokenSet built from an expected list. An unqualified call would add
    // the parser's own heading and no comparison could match.
    tokens.HVTokenSet::dump(out, 0);
    return out.str();
}

// Pushes the expected pairs into a real token set and prints it through the other overload. Both
// sides of a comparison therefore share one format, and a mismatch shows the two lists in full.
std::string listing(const Tokens& expected) {
    HVTokenSet tokens;
    for (const auto& token : expected) tokens.push(token.first, token.second);
    return listing(tokens);
}

struct TokenCase {
    const char* name;
    std::string text;
    Tokens tokens;
};

// GoogleTest finds this function through the namespace of TokenCase and uses it to print a
// parameter, so the case's name appears instead of its raw bytes.
void PrintTo(const TokenCase& c, std::ostream* out) {
    *out << c.name;
}

class Tokenise : public ::testing::TestWithParam<TokenCase> {};

// A token's line is the one reached at its end. In "a\tb\nc" the blank after b swallows the line
// end and so carries 2, and a string's content with a raw line end in it carries 2 while its
// opening quote keeps 1.
TEST_P(Tokenise, GivesTheTokensWithTheirLines) {
    const TokenCase& c = GetParam();
    HVDBParser parser;
    // A token left from before must vanish. The "empty" case expects no tokens at all, so a
    // tokeniser that only appended would fail there on "stale".
    parser.push("stale", 9);
    // The result is 0 for unterminated strings and raw blocks too: the tokeniser does not report
    // them, it just ends the token list with what it has read.
    EXPECT_EQ(parser.tokenise(c.text), 0);
    EXPECT_EQ(listing(parser), listing(c.tokens));
}

// The quote is a token of its own, before and after the content of a string. Content that looks
// like an identifier can thus be told from a bare word.
const char* const Q = "\"";

// The texts are also the seeds of the tokeniser's fuzz target (fuzz/corpus/dbtokens).
INSTANTIATE_TEST_SUITE_P(
    Texts, Tokenise,
    ::testing::Values(
        TokenCase{"empty", "", {}},
        TokenCase{"blanksOnly", " \t\n \n", {}},
        TokenCase{"runOfSpacesIsOneBlank", "a  b", {{"a", 1}, {" ", 1}, {"b", 1}}},
        TokenCase{"blankCarriesTheLineAfterIt", "a\tb\nc", {{"a", 1}, {" ", 1}, {"b", 1}, {" ", 2}, {"c", 2}}},
        TokenCase{"leadingBlanksGoTrailingStay", "  \n x \n", {{"x", 2}, {" ", 3}}},
        TokenCase{"commentTakesItsLineEnd", "# note\nx", {{"#", 1}, {" note", 1}, {"x", 2}}},
        TokenCase{"commentLinesCount", "#a\n#b\nc", {{"#", 1}, {"a", 1}, {"#", 2}, {"b", 2}, {"c", 3}}},
        TokenCase{"hashAtTheEnd", "x #", {{"x", 1}, {" ", 1}, {"#", 1}, {"", 1}}},
        TokenCase{"escapedLineEnd", "\"a\\nb\" x", {{Q, 1}, {"a\nb", 1}, {Q, 1}, {" ", 1}, {"x", 1}}},
        TokenCase{"rawLineEndInAString", "\"a\nb\" x", {{Q, 1}, {"a\nb", 2}, {Q, 2}, {" ", 2}, {"x", 2}}},
        TokenCase{"escapesLookAtTheRawPredecessorOnly", "\"\\\\n|\\\\\"|\\q|\\\"\"",
                  {{Q, 1}, {"\n|\\\"|q|\"", 1}, {Q, 1}}},
        TokenCase{"hashInsideAString", "\"a#b\"", {{Q, 1}, {"a#b", 1}, {Q, 1}}},
        TokenCase{"emptyString", "\"\";", {{Q, 1}, {"", 1}, {Q, 1}, {";", 1}}},
        TokenCase{"stringsJoinAcrossBlanks", "\"x\" \"y\"", {{Q, 1}, {"xy", 1}, {Q, 1}}},
        TokenCase{"threeStringsJoin", "\"x\"\n\"y\"\"z\";", {{Q, 1}, {"xyz", 2}, {Q, 2}, {";", 2}}},
        TokenCase{"oneSpaceStringJoins", "\" \" \"y\"", {{Q, 1}, {" y", 1}, {Q, 1}}},
        TokenCase{"unterminatedString", "x \"abc", {{"x", 1}, {" ", 1}, {Q, 1}, {"abc", 1}}},
        TokenCase{"rawBlockOverLines", ">\"\nfirst();\nsecond();\"<;",
                  {{Q, 1}, {"first();\nsecond();", 3}, {Q, 3}, {";", 3}}},
        TokenCase{"rawBlockKeepsBackslashes", ">\"a\\n\\\"<b\"<", {{Q, 1}, {"a\\n\\\"<b", 1}, {Q, 1}}},
        TokenCase{"unterminatedRawBlock", ">\"ab", {{Q, 1}, {"ab", 1}, {Q, 1}}},
        TokenCase{"rawBlockOpensAfterAnything", "x>\"y\"<", {{"x", 1}, {Q, 1}, {"y", 1}, {Q, 1}}},
        TokenCase{"stringJoinsARawBlock", ">\"a\"< \"b\"", {{Q, 1}, {"ab", 1}, {Q, 1}}},
        TokenCase{"rawBlockJoinsNothing", "\"a\" >\"b\"<",
                  {{Q, 1}, {"a", 1}, {Q, 1}, {" ", 1}, {Q, 1}, {"b", 1}, {Q, 1}}},
        TokenCase{"commentEndingInAQuoteJoinsNothing", "#\"\n\"a\"", {{"#", 1}, {Q, 1}, {Q, 2}, {"a", 2}, {Q, 2}}},
        TokenCase{"reference", "$<name:assoc>",
                  {{"$", 1}, {"<", 1}, {"name", 1}, {":", 1}, {"assoc", 1}, {">", 1}}},
        TokenCase{"numbersAreIdentifiers", "12.5 -3", {{"12", 1}, {".", 1}, {"5", 1}, {" ", 1}, {"-", 1}, {"3", 1}}},
        TokenCase{"carriageReturnIsACharacter", "a\r\nb", {{"a", 1}, {"\r", 1}, {" ", 2}, {"b", 2}}},
        TokenCase{"highBytesOneByOne", "\xc3\xa9_1", {{"\xc3", 1}, {"\xa9", 1}, {"_1", 1}}},
        TokenCase{"childDefinition", "$[Object] = ${Default}[];\n",
                  {{"$", 1}, {"[", 1}, {"Object", 1}, {"]", 1}, {" ", 1}, {"=", 1}, {" ", 1}, {"$", 1},
                   {"{", 1}, {"Default", 1}, {"}", 1}, {"[", 1}, {"]", 1}, {";", 1}, {" ", 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DBParser, ReplacesItsTokensOnEachRun) {
    HVDBParser parser;
    parser.tokenise("a b");
    parser.tokenise("c");
    EXPECT_EQ(listing(parser), listing(Tokens{{"c", 1}}));
}

// The query is not free of side effects: it removes blank tokens from the front until something
// else stands there. From a blank and "Abc_9" it answers true and leaves 1 token; from two blanks
// it answers false and leaves 0.
TEST(DBParser, FrontIsIdentifierDropsLeadingBlanksAndKeepsTheToken) {
    struct Case {
        // An empty token at the front is refused here, although is_identifier accepts an empty
        // text. The two checks are not interchangeable.
        Tokens tokens;
        bool identifier;
        int left;
    };
    const Case cases[] = {{{}, false, 0},
                          {{{" ", 1}, {"Abc_9", 1}}, true, 1},
                          {{{"9lives", 1}}, true, 1},
                          {{{" ", 1}, {" ", 1}}, false, 0},
                          {{{"", 1}}, false, 1},
                          {{{"$", 1}, {"x", 1}}, false, 2},
                          {{{"a-b", 1}}, false, 1},
                          {{{"\xc3", 1}}, false, 1}};
    for (const Case& c : cases) {
        HVDBParser parser;
        for (const auto& token : c.tokens) parser.push(token.first, token.second);
        EXPECT_EQ(parser.front_is_identifier(), c.identifier) << listing(c.tokens);
        // Read after the call above, since that call is what drops the blanks; "left" counts the
        // token it looked at as still present.
        EXPECT_EQ(parser.size(), c.left) << listing(c.tokens);
    }
}

TEST(DBParser, IsIdentifierAcceptsAsciiLettersDigitsAndUnderscoreOnly) {
    // The test is on characters alone, so the empty text passes for having no wrong one, and a
    // leading digit is allowed, as in "123".
    for (const char* text : {"", "a", "Z9_", "_", "123"}) EXPECT_TRUE(HVDBParser::is_identifier(text)) << text;
    for (const char* text : {" ", "a b", "a-b", "a.b", "\xc3\xa9", "a\n"})
        EXPECT_FALSE(HVDBParser::is_identifier(text)) << text;
}

TEST(DBParser, DumpNestsTheTokenListBelowItsHeading) {
    HVDBParser parser;
    parser.tokenise("x");
    std::ostringstream out;
    // Here the parser's own dump runs, unlike in listing. It prints its class name at the given
    // level and the token set deeper, below "Base Class".
    parser.dump(out, 1);
    EXPECT_EQ(out.str(),
              "    HVDBParser\n"
              "     Base Class\n"
              "        HVTokenSet\n"
              "         token[0]:  x\n"
              "         lineNo[0]: 1\n");
}

}  // namespace
