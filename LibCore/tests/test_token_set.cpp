// The token set: reading words, identifiers, integers and space, and taking tokens from the front.
#include "LibCore/textstr/hvtokenset.h"

#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Tests the token set from three sides: the readers that append one token and return the position
// after it, the operations that take tokens from the front or the back, and the dump. Sets are
// built by pushing text and line pairs, or by scan, which drives the readers over a whole text. A
// recurring rule is that many operations pass over space tokens, and some of them remove those
// tokens even when the call only asks a question or fails.
HVTokenSet make_set(const std::vector<std::pair<std::string, int>>& tokens) {
    HVTokenSet set;
    // The second half of the pair is the token's line number, which front_line reports.
    for (const auto& t : tokens) set.push(t.first, t.second);
    return set;
}

std::string pop(HVTokenSet& set) {
    std::string out;
    // Returned by value, so the text outlives the local string that pop_front is given to fill.
    return set.pop_front(out);
}

std::string dump_of(const HVTokenSet& set) {
    std::ostringstream out;
    set.dump(out, 0);
    return out.str();
}

std::string front_of(const HVTokenSet& set) {
    std::string out;
    return set.front(out);
}

// Shared by the three reader suites: where to start, whether to convert to upper case, and the
// position and front token expected after the call.
struct ReaderCase {
    const char* name;
    const char* text;
    int pos;
    bool upper;
    int expectedPos;
    const char* expectedToken;
};

class ReadWord : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReadWord, AppendsCollectedToken) {
    const ReaderCase& c = GetParam();
    HVTokenSet set;
    EXPECT_EQ(c.expectedPos, set.read_word(c.text, c.pos, c.upper, 1));
    // One token is appended even when nothing was read, as at a digit or past the end, where an
    // empty token is expected.
    ASSERT_EQ(1, set.size());
    EXPECT_EQ(c.expectedToken, front_of(set));
}

// A word is made of letters and underscores, so "ab_c1" stops at 4, before the digit. A start
// outside the text, 9 or -1, comes back unchanged, and the byte 0xE9 does not count as a letter,
// so it ends the word.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadWord,
    ::testing::Values(ReaderCase{"plain", "ab_c1", 0, false, 4, "ab_c"},
                      ReaderCase{"upper", "ab_c1", 0, true, 4, "AB_C"},
                      ReaderCase{"atDigit", "1ab", 0, false, 0, ""},
                      ReaderCase{"midText", "1ab", 1, false, 3, "ab"},
                      ReaderCase{"atEnd", "ab", 2, false, 2, ""},
                      ReaderCase{"pastEnd", "ab", 9, false, 9, ""},
                      ReaderCase{"negative", "ab", -1, false, -1, ""},
                      ReaderCase{"highByte", "a\xe9z", 0, false, 1, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

class ReadIdentifier : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReadIdentifier, AppendsCollectedToken) {
    const ReaderCase& c = GetParam();
    HVTokenSet set;
    EXPECT_EQ(c.expectedPos, set.read_identifier(c.text, c.pos, c.upper, 1));
    EXPECT_EQ(c.expectedToken, front_of(set));
}

// Digits count here, even as the first character, so "9y" is read whole where read_word would stop
// at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadIdentifier,
    ::testing::Values(ReaderCase{"plain", "ab_c1 x", 0, false, 5, "ab_c1"},
                      ReaderCase{"upper", "x9y-", 0, true, 3, "X9Y"},
                      ReaderCase{"leadingDigit", "9y", 0, false, 2, "9y"},
                      ReaderCase{"atPunctuation", "-x", 0, false, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

class ReadInteger : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReadInteger, AppendsCollectedToken) {
    const ReaderCase& c = GetParam();
    HVTokenSet set;
    // The reader takes no upper case flag, so that field of the case has no effect in this suite.
    EXPECT_EQ(c.expectedPos, set.read_integer(c.text, c.pos, 1));
    EXPECT_EQ(c.expectedToken, front_of(set));
}

// A minus is taken only as the first character. "--1" therefore gives a lone "-" and position 1,
// and "1-2" gives "1" and leaves the rest for the next call.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadInteger,
    ::testing::Values(ReaderCase{"negative", "-12x", 0, false, 3, "-12"},
                      ReaderCase{"doubleMinus", "--1", 0, false, 1, "-"},
                      ReaderCase{"innerMinus", "1-2", 0, false, 1, "1"},
                      ReaderCase{"letter", "x", 0, false, 0, ""},
                      ReaderCase{"loneMinusAtEnd", "-", 0, false, 1, "-"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TokenSet, ReadSpaceCountsLineFeedsInOneToken) {
    HVTokenSet set;
    EXPECT_EQ(4, set.read_space(" \n\t\nx", 0));
    // Four characters became one token holding a single blank. Its line entry is the number of
    // line feeds, 2, and not a line of the text, because read_space is told no line.
    EXPECT_EQ("HVTokenSet\n token[0]:  \x20\n lineNo[0]: 2\n", dump_of(set));
}

TEST(TokenSet, ReadSpaceStopsAtCarriageReturn) {
    HVTokenSet set;
    // A carriage return is not space to this reader. Nothing is appended in that case, unlike
    // read_word, which leaves an empty token.
    EXPECT_EQ(0, set.read_space("\r\n", 0));
    EXPECT_EQ(0, set.size());
    EXPECT_EQ(5, set.read_space("abc", 5));
    EXPECT_EQ(0, set.size());
}

TEST(TokenSet, ReadSpaceCountingAdvancesCallersLine) {
    HVTokenSet set;
    int line = 5;
    EXPECT_EQ(3, set.read_space_counting("\n \nz", 0, line));
    // The caller's 5 goes up by the two line feeds that were read.
    EXPECT_EQ(7, line);

    int unchanged = 3;
    EXPECT_EQ(0, set.read_space_counting("z", 0, unchanged));
    EXPECT_EQ(3, unchanged);
    // The space token carries the line reached after its line feeds, 7, and the second call added
    // no token.
    EXPECT_EQ("HVTokenSet\n token[0]:  \x20\n lineNo[0]: 7\n", dump_of(set));
}

// A scanner in the pattern of the languages built on the token set.
HVTokenSet scan(const std::string& text) {
    HVTokenSet set;
    int line = 1;
    int pos = 0;
    // Ends only because each branch moves pos forward: the character tested is one the chosen
    // reader accepts, and push_char takes exactly one. A branch sent to a reader that refuses its
    // first character would loop for good.
    while (pos < static_cast<int>(text.size())) {
        const char c = text[pos];
        if (c == ' ' || c == '\t' || c == '\n')
            pos = set.read_space_counting(text, pos, line);
        else if (isalpha(static_cast<unsigned char>(c)))
            pos = set.read_identifier(text, pos, false, line);
        else if (isdigit(static_cast<unsigned char>(c)) || c == '-')
            pos = set.read_integer(text, pos, line);
        else
            set.push_char(text[pos++], line);
    }
    return set;
}

TEST(TokenSet, ScannedTextIsConsumedWithLinesAndKeywords) {
    HVTokenSet set = scan("Select x\n  where n <= -4;\n");
    EXPECT_TRUE(set.take_text("Select"));
    // Drops the space in front before it answers, so the line belongs to "x".
    EXPECT_EQ(1, set.front_line());
    EXPECT_EQ("x", pop(set));
    EXPECT_EQ(2, set.front_line());
    EXPECT_TRUE(set.front_is_alpha());
    // The beginning of a token is no match, and the failed attempt leaves the token for the next
    // line.
    EXPECT_FALSE(set.take_text("wher"));
    EXPECT_TRUE(set.take_text("where"));
    EXPECT_EQ("n", pop(set));
    // The scanner stored "<" and "=" as separate tokens. This attempt matches the first, fails on
    // the second, and must put nothing out of place for the "<=" that follows.
    EXPECT_FALSE(set.take_text("<>"));
    EXPECT_TRUE(set.take_text("<="));
    EXPECT_EQ(" ", front_of(set));
    // The classifying calls look at the very first token and do not skip space, so the blank has
    // to be taken before "-4" is seen as an integer.
    EXPECT_FALSE(set.front_is_integer());
    std::string space;
    EXPECT_EQ(" ", set.take_leading_space(space));
    EXPECT_TRUE(set.front_is_integer());
    EXPECT_EQ("-4", pop(set));
    EXPECT_TRUE(set.take_char(';'));
    // Only the space of the final line feed is left. Popping skips it, finds no token to return
    // and leaves the set empty.
    EXPECT_EQ("", pop(set));
    EXPECT_EQ(0, set.size());
}

TEST(TokenSet, PopFrontSkipsSpaceTokens) {
    HVTokenSet set = make_set({{"a", 1}, {" ", 0}, {"b", 1}});
    EXPECT_EQ("a", pop(set));
    EXPECT_EQ("b", pop(set));
    EXPECT_EQ(0, set.size());
    EXPECT_EQ("", pop(set));
}

TEST(TokenSet, TakeTextJoinsSplitPunctuation) {
    HVTokenSet set = make_set({{" ", 0}, {"<", 1}, {"=", 1}});
    EXPECT_FALSE(set.take_text("<>"));
    // The failed attempt still removed the space in front, so 2 of the 3 tokens remain.
    EXPECT_EQ(2, set.size());
    EXPECT_EQ("<", front_of(set));
    EXPECT_TRUE(set.take_text("<="));
    EXPECT_EQ(0, set.size());
    EXPECT_FALSE(set.take_text("<="));
}

TEST(TokenSet, TakeTextNeverMatchesLongerFirstToken) {
    HVTokenSet set = make_set({{"<=", 1}});
    // A token is not split to satisfy a shorter text, so "<" does not match the front of "<=".
    EXPECT_FALSE(set.take_text("<"));
    EXPECT_EQ(1, set.size());
}

TEST(TokenSet, TakeTextStopsWhenTokensRunOut) {
    // The empty token in the middle adds nothing to the joined text: "a", "" and "b" match "ab"
    // and all three are consumed. "abc" asks for more than the tokens hold and removes none.
    HVTokenSet set = make_set({{"a", 1}, {"", 1}, {"b", 1}});
    EXPECT_FALSE(set.take_text("abc"));
    EXPECT_EQ(3, set.size());
    EXPECT_TRUE(set.take_text("ab"));
    EXPECT_EQ(0, set.size());
}

TEST(TokenSet, TakeCharNeedsWholeToken) {
    HVTokenSet set = make_set({{"((", 1}});
    EXPECT_FALSE(set.take_char('('));
    EXPECT_EQ(1, set.size());
}

TEST(TokenSet, BackOperationsSkipTrailingSpace) {
    HVTokenSet set = make_set({{"x", 1}, {" ", 0}});
    std::string out;
    EXPECT_EQ("x", set.last_word(out));
    // Asking for the last word looks past the space at the end without removing it; pop_back below
    // removes both tokens.
    EXPECT_EQ(2, set.size());
    EXPECT_EQ("x", set.pop_back(out));
    EXPECT_EQ(0, set.size());
    EXPECT_EQ("", set.pop_back(out));
    EXPECT_EQ("", set.last_word(out));
}

TEST(TokenSet, TakeTrailingSpaceRemovesOnlyTheSpaceTokensAtTheEnd) {
    HVTokenSet set = make_set({{" ", 1}, {"x", 1}, {" ", 2}, {" ", 3}});
    std::string out;
    // The two space tokens at the end are joined into one text. The one at the front stays,
    // because "x" stands between, and becomes a trailing one after "x" is taken.
    EXPECT_EQ("  ", set.take_trailing_space(out));
    EXPECT_EQ(2, set.size());
    EXPECT_EQ("", set.take_trailing_space(out));
    EXPECT_EQ("x", set.pop_back(out));
    EXPECT_EQ(" ", set.take_trailing_space(out));
    EXPECT_EQ(0, set.size());
}

TEST(TokenSet, FrontLineDropsLeadingSpace) {
    HVTokenSet empty;
    EXPECT_EQ(0, empty.front_line());

    HVTokenSet set = make_set({{" ", 1}, {"k", 3}});
    EXPECT_EQ(3, set.front_line());
    // The question itself changed the set: the leading space is gone.
    EXPECT_EQ(1, set.size());
}

struct FrontTestCase {
    const char* name;
    std::vector<std::string> tokens;
    bool alpha;
    bool integer;
};

class FrontTests : public ::testing::TestWithParam<FrontTestCase> {};

TEST_P(FrontTests, ClassifyFirstToken) {
    HVTokenSet set;
    for (const auto& t : GetParam().tokens) set.push(t, 1);
    EXPECT_EQ(GetParam().alpha, set.front_is_alpha());
    EXPECT_EQ(GetParam().integer, set.front_is_integer());
}

// Both checks ask whether all characters qualify, so an empty token passes both, while an empty
// set passes neither. A lone "-" counts as an integer, as read_integer can produce it. An
// underscore fails the letter check although read_word accepts it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrontTests,
    ::testing::Values(FrontTestCase{"emptyList", {}, false, false},
                      FrontTestCase{"emptyToken", {""}, true, true},
                      FrontTestCase{"loneMinus", {"-"}, false, true},
                      FrontTestCase{"innerMinus", {"1-2"}, false, false},
                      FrontTestCase{"negative", {"-42"}, false, true},
                      FrontTestCase{"word", {"Abc"}, true, false},
                      FrontTestCase{"spaceFirst", {" ", "abc"}, false, false},
                      FrontTestCase{"underscore", {"a_b"}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TokenSet, ClearEmptiesBothLists) {
    HVTokenSet set = make_set({{"a", 4}, {"b", 5}});
    set.clear();
    EXPECT_EQ(0, set.size());
    EXPECT_EQ(0, set.front_line());
}

TEST(TokenSet, DumpListsTokensThenLines) {
    HVTokenSet set = make_set({{"let", 1}, {" ", 0}, {"x", 2}});
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("token/dump.txt")), dump_of(set));
}

}  // namespace
