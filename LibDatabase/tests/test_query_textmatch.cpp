// Regular expressions compiled once per query: a pattern that is a plain text
// with ".*" at either end is searched for as that text, and every answer must
// be the one the general regular-expression match gives, on random patterns,
// random values and random records.
#include <gtest/gtest.h>

#include "LibCore/textstr/extract.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/query/hvquerycondregex.h"
#include "LibDatabase/db/query/hvqueryid.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibDatabase/db/query/hvquerytextmatcher.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/querytestsupport.h"

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Pieces of patterns and values: letters of both cases, blanks and line ends,
// every special character of the syntax, a zero byte, and UTF-8 whose lower
// case is ASCII (the Kelvin sign, the dotted capital I), accented letters and
// a byte that is no UTF-8.
const std::vector<std::string> kPieces = {
    "a", "A", "h", "H", "e", "ing", "ING", "heal", "HeAl", "k", "i", "s", " ", "-", "_", ",", ":", "'", "\"", "!",
    "/", "@", "#", "%", "&", "=", "~", "<", ">", "0", "7", "\n", "\t", "\r", std::string(1, '\0'),
    "\xe2\x84\xaa", "\xc4\xb0", "\xc5\xbf", "\xc3\xa9", "\xc3\x89", "\xc3\x9f", "\xff",
    ".", "*", "+", "?", "^", "$", "(", ")", "[", "]", "{", "}", "|", "\\", ".*", "\\.", "\\d", "[a-z]", "(a|h)",
};

class Random {
public:
    explicit Random(unsigned seed) : m_engine(seed) {}
    int below(int n) { return static_cast<int>(m_engine() % static_cast<unsigned>(n)); }
    std::string pieces(int most) {
        std::string text;
        for (int n = below(most + 1); n > 0; --n) text += kPieces[static_cast<size_t>(below(static_cast<int>(kPieces.size())))];
        return text;
    }
    // Half the time a case-flipped copy of the word inside other pieces, so
    // that searches find something.
    std::string value_around(const std::string& word) {
        if (below(2) == 0) return pieces(6);
        std::string copy = word;
        for (char& c : copy)
            if (below(2) == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return pieces(3) + copy + pieces(3);
    }

private:
    std::mt19937 m_engine;
};

// A pattern of one of the forms a search is made for, with a random middle,
// or random pieces of the full syntax.
std::string random_pattern(Random& random, std::string& middle) {
    middle = random.pieces(3);
    switch (random.below(6)) {
        case 0: return ".*" + middle + ".*";
        case 1: return middle + ".*";
        case 2: return ".*" + middle;
        case 3: return middle;
        case 4: return ".*" + random.pieces(2) + ".*" + middle;
        default: return random.pieces(5);
    }
}

TEST(QueryTextMatcher, AnswersAsTheGeneralMatchOnRandomPatternsAndValues) {
    Random random(20261219u);
    int plain = 0;
    int found = 0;
    for (int p = 0; p < 3000; ++p) {
        std::string middle;
        const std::string pattern = random_pattern(random, middle);
        const HVQueryTextMatcher matcher(pattern);
        if (matcher.is_plain_search()) ++plain;
        for (int v = 0; v < 12; ++v) {
            const std::string value = v == 0 ? std::string() : random.value_around(middle);
            const bool expected = regex_match(pattern, value, false, false);
            if (expected) ++found;
            ASSERT_EQ(matcher.matches(value), expected) << "pattern '" << pattern << "' on '" << value << "'";
        }
    }
    // Both paths were taken, and both answers were given.
    EXPECT_GT(plain, 1000);
    EXPECT_LT(plain, 3000);
    EXPECT_GT(found, 3000);
}

// Long values with the word, or a near miss of it, at every place: before,
// across and after each run of eight letters, among letters that differ from
// the word's first only in the letter-case bit.
TEST(QueryTextMatcher, FindsTheWordAtEveryPlaceOfALongValue) {
    const char* const kWords[] = {"healing", "h", "@x", "1a", "hh"};
    const char* const kFills[] = {"a", "H", "(", "`", "@", "0", "h"};
    const char* const kInserts[] = {"healing", "HEALING", "hEaLinG", "healin", "@x", "`x", "1a", "" "a", "hh"};
    for (const char* word : kWords)
        for (const std::string& form : {".*" + std::string(word) + ".*", std::string(word) + ".*", ".*" + std::string(word)}) {
            const HVQueryTextMatcher matcher(form);
            ASSERT_TRUE(matcher.is_plain_search()) << form;
            for (const char* fill : kFills)
                for (const char* insert : kInserts)
                    for (std::size_t length = 0; length <= 26; ++length)
                        for (std::size_t at = 0; at <= length; ++at) {
                            std::string value(length, fill[0]);
                            value.insert(at, insert);
                            ASSERT_EQ(matcher.matches(value), regex_match(form, value, false, false))
                                << "pattern '" << form << "' on '" << value << "'";
                        }
        }
}

TEST(QueryTextMatcher, SearchesOnlyForPlainTexts) {
    const struct {
        const char* pattern;
        bool plain;
    } cases[] = {
        {".*healing.*", true}, {"healing.*", true},  {".*healing", true},    {"healing", true},
        {"", true},            {".*", true},         {".*.*", true},        {".*heal.ing.*", false},
        {"^healing", false},   {"healing$", false},  {"heal(ing)", false},   {"[h]ealing", false},
        {"heal\\.ing", false}, {"a|b", false},       {"ab+", false},         {"ab?", false},
        {"a{2}", false},       {"caf\xc3\xa9", false}, {"a\tb", false},      {"a*", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HVQueryTextMatcher(c.pattern).is_plain_search(), c.plain) << c.pattern;
}

TEST(QueryTextMatcher, ValuesBeyondASCIIGoTheGeneralWay) {
    const HVQueryTextMatcher matcher(".*k.*");
    EXPECT_EQ(matcher.matches("\xe2\x84\xaa"), regex_match(".*k.*", "\xe2\x84\xaa", false, false));
    EXPECT_EQ(HVQueryTextMatcher("i").matches("\xc4\xb0"), regex_match("i", "\xc4\xb0", false, false));
    EXPECT_TRUE(matcher.matches("A K"));
    EXPECT_FALSE(matcher.matches(std::string("a\0k", 3)));
}

TEST(QueryCondRegex, FollowsItsPatternAfterAnAssignment) {
    HVQueryCondRegex condition("p", "V", ".*heal.*", "");
    EXPECT_TRUE(condition.match("Healing", nullptr));
    condition = HVQueryCondRegex("p", "V", "work", "");
    EXPECT_FALSE(condition.match("Healing", nullptr));
    EXPECT_TRUE(condition.match("WORK", nullptr));
}

class QueryTextMatchRun : public querytest::QueryTest {};

// Random records of one type; a query with a regular expression, a text and
// a number condition finds exactly the records each test picks by itself.
TEST_F(QueryTextMatchRun, ARunFindsTheRecordsTheGeneralMatchPicks) {
    HV_LOADED_DATABASE(db);
    Random random(94u);
    std::vector<int> ids;
    std::vector<std::vector<std::string>> values;
    for (int r = 0; r < 300; ++r) {
        const std::string title = random.value_around("heal");
        const std::string kind = random.below(3) == 0 ? "daily" : "weekly";
        const std::string urgency = std::to_string(random.below(5));
        ids.push_back(querytest::add_record(*db, "pr", {{"Title", title}, {"kind", kind}, {"urgency", urgency}}));
        values.push_back({title, kind, urgency});
    }
    for (const char* pattern : {".*heal.*", "heal.*", ".*HEAL", ".*he.l.*", "(.*)heal(.*)"}) {
        HVQuery query;
        query.set_text(std::string("Condition: From=pr, Value=Title, Regex=\"") + pattern +
                       "\";\nCondition: From=pr, Value=kind, Text=weekly;\n"
                       "Condition: From=pr, Value=urgency, Equal=2;\n"
                       "Field: Title=Title, From=pr, Value=Title;\n");
        HVQueryResult result;
        ASSERT_EQ(query.run(db.get(), result), HVErrC_ok) << take_message();
        std::vector<int> expected;
        for (size_t r = 0; r < ids.size(); ++r)
            if (regex_match(pattern, values[r][0], false, false) && values[r][1] == "weekly" &&
                std::atof(values[r][2].c_str()) == 2)
                expected.push_back(ids[r]);
        std::vector<int> found;
        for (int row = 0; row < result.row_id_count(); ++row) found.push_back(result.row_ids(row)->id_at(0).m_id);
        EXPECT_EQ(found, expected) << pattern;
    }
}

}  // namespace
