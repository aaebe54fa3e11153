// The values of a variable's expressions: evaluation, caching by position, and
// the expansion of every expression of a text.
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/script/hvdbscriptcache.h"
#include "LibDatabase/tests/dbtexttestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dbtest::dumped;

struct Evaluated {
    std::string value;
    int status;
};

Evaluated evaluated(HVDBScriptCache& cache, const std::string& expression, int index) {
    Evaluated result;
    result.status = cache.evaluate(result.value, expression, index);
    return result;
}

TEST(ScriptsCacheEvaluate, TheValueOfTheMarkedExpressionOrItsOwnText) {
    const struct {
        const char* expression;
        const char* value;
        bool good;
    } cases[] = {
        {"$=(2*3)", "6", true},
        {"$=(1+)", "$=(1+)", false},
        {"$=(1/4)", "0.25", true},
        {"$=(0.1+0.2)", "0.30000000000000004", true},
        {"$=('a' + 1)", "a1", true},
        {"$=(1 < 2)", "true", true},
        {"$=(undefined)", "undefined", true},
        {"$=(null)", "null", true},
        {"$=({})", "[object Object]", true},
        {"$=([1, 2])", "1,2", true},
        {"$=('\xc3\xbc' + '\xc3\xa9')", "\xc3\xbc\xc3\xa9", true},
        {"$=((function () { throw 'no'; })())", "$=((function () { throw 'no'; })())", false},
        {"$=(unknownName)", "$=(unknownName)", false},
        // A bare engine: none of the script natives, no record.
        {"$=(typeof HVGet + typeof HVSet)", "undefinedundefined", true},
        {"", "", true},
    };
    for (const auto& c : cases) {
        HVDBScriptCache cache;
        const Evaluated result = evaluated(cache, c.expression, 0);
        EXPECT_EQ(result.value, c.value) << c.expression;
        EXPECT_EQ(result.status, c.good ? HVErrC_ok : HVErrC_okFailed) << c.expression;
    }
}

TEST(ScriptsCacheEvaluate, EntriesUpToTheIndexAreMade) {
    HVDBScriptCache cache;
    EXPECT_EQ(evaluated(cache, "$=(2*3)", 3).value, "6");
    EXPECT_EQ(dumped(cache), "HVDBScriptCache\n"
                             " cache[0]:  = \n"
                             " cache[1]:  = \n"
                             " cache[2]:  = \n"
                             " cache[3]: $=(2*3) = 6\n");
    HVDBScriptCache empty;
    EXPECT_FALSE(cache == empty);
    cache.clear();
    EXPECT_TRUE(cache == empty);
    EXPECT_EQ(dumped(cache), "HVDBScriptCache\n");
}

// A random value shows whether an expression was evaluated again.
TEST(ScriptsCacheEvaluate, AnExpressionIsEvaluatedOncePerPosition) {
    const std::string random = "$=(Math.random())";
    HVDBScriptCache cache;
    const std::string first = evaluated(cache, random, 0).value;
    EXPECT_EQ(evaluated(cache, random, 0).value, first);
    const std::string elsewhere = evaluated(cache, random, 1).value;
    EXPECT_NE(elsewhere, first);

    EXPECT_EQ(evaluated(cache, "$=(7)", 0).value, "7");
    EXPECT_EQ(evaluated(cache, random, 1).value, elsewhere);
    EXPECT_NE(evaluated(cache, random, 0).value, first);
}

// Texts of numbers and operators have one value: in every cache and at every
// position they give what the engine gives, failures included.
TEST(ScriptsCacheEvaluate, ConstantExpressionsGiveTheEnginesValueEverywhere) {
    const struct {
        const char* expression;
        const char* value;
        int status;
    } cases[] = {
        {"$=(1/3)", "0.3333333333333333", HVErrC_ok},
        {"$=((2+3)*4 % 7)", "6", HVErrC_ok},
        {"$=(1 < 2 ? 10 : 20)", "10", HVErrC_ok},
        {"$=(0.1+0.2)", "0.30000000000000004", HVErrC_ok},
        {"$=(1/0)", "Infinity", HVErrC_ok},
        {"$=(1+)", "$=(1+)", HVErrC_okFailed},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 2; ++round) {
            HVDBScriptCache cache;
            for (int index = 0; index < 2; ++index) {
                const Evaluated result = evaluated(cache, c.expression, index);
                EXPECT_EQ(result.value, c.value) << c.expression << " round " << round << " index " << index;
                EXPECT_EQ(result.status, c.status) << c.expression;
            }
        }
    }
}

TEST(ScriptsCacheEvaluate, AFailureIsKeptLikeAValue) {
    HVDBScriptCache cache;
    EXPECT_EQ(evaluated(cache, "$=(1+)", 0).status, HVErrC_okFailed);
    const Evaluated again = evaluated(cache, "$=(1+)", 0);
    EXPECT_EQ(again.status, HVErrC_okFailed);
    EXPECT_EQ(again.value, "$=(1+)");
    EXPECT_EQ(dumped(cache), "HVDBScriptCache\n cache[0]: $=(1+) = $=(1+)\n");
    EXPECT_EQ(evaluated(cache, "$=(1+)", -1).status, HVErrC_okFailed);
}

TEST(ScriptsCacheEvaluate, CopiesCompareEntryByEntry) {
    HVDBScriptCache cache;
    evaluated(cache, "$=(1+1)", 0);
    evaluated(cache, "$=(1+)", 1);
    HVDBScriptCache copy(cache);
    EXPECT_TRUE(copy == cache);
    HVDBScriptCache assigned;
    assigned = cache;
    EXPECT_TRUE(assigned == cache);
    EXPECT_EQ(dumped(assigned), dumped(cache));
    evaluated(copy, "$=(1+2)", 0);
    EXPECT_FALSE(copy == cache);
}

// A cache never used, one cleared after use and one holding entries, copied
// and assigned onto each other: the result holds the source's entries and is
// its own (a later evaluation in it leaves the source as it was).
TEST(ScriptsCacheEvaluate, CopiesAndAssignmentsBetweenUsedAndUnusedCaches) {
    enum State { Unused, Cleared, Holding };
    const auto made = [](State state, HVDBScriptCache& cache) {
        if (state == Unused) return;
        evaluated(cache, "$=(4+4)", 1);
        if (state == Cleared) cache.clear();
    };
    for (State from : {Unused, Cleared, Holding}) {
        HVDBScriptCache source;
        made(from, source);
        const std::string sourceDump = dumped(source);
        HVDBScriptCache copy(source);
        EXPECT_TRUE(copy == source) << from;
        EXPECT_EQ(dumped(copy), sourceDump) << from;
        evaluated(copy, "$=(1+2)", 0);
        EXPECT_EQ(dumped(source), sourceDump) << from;
        for (State onto : {Unused, Cleared, Holding}) {
            HVDBScriptCache assigned;
            made(onto, assigned);
            assigned = source;
            EXPECT_TRUE(assigned == source) << from << " onto " << onto;
            EXPECT_EQ(dumped(assigned), sourceDump) << from << " onto " << onto;
            evaluated(assigned, "$=(5+5)", 2);
            EXPECT_EQ(dumped(source), sourceDump) << from << " onto " << onto;
            EXPECT_FALSE(assigned == source) << from << " onto " << onto;
        }
    }
}

TEST(ScriptsCacheExpand, EachExpressionIsReplacedByItsValueOnce) {
    const struct {
        const char* text;
        const char* expanded;
        bool finished;
    } cases[] = {
        {"$=(1+2) apples", "3 apples", true},
        {"a $=(1+) b $=(2*3)", "a $=(1+) b 6", false},
        {"$=((1+2)*(3))x", "9x", true},
        {"($=(1)) and ($=(2))", "(1) and (2)", true},
        // A value that holds the marker is not evaluated in turn.
        {"$=('$=(' + '4)') $=(5)", "$=(4) 5", true},
        {"$=(1+2", "$=(1+2", false},
        {"$=((1)", "$=((1)", false},
        {"no expressions (here)", "no expressions (here)", true},
        {"$=", "$=", true},
        {"", "", true},
    };
    for (const auto& c : cases) {
        HVDBScriptCache cache;
        std::string text = c.text;
        EXPECT_EQ(cache.expand_expressions(text), c.finished ? HVErrC_okFinished : HVErrC_okNotFinished)
            << c.text;
        EXPECT_EQ(text, c.expanded) << c.text;
    }
}

// A text that is one expression from end to end expands without a search, as
// the search would expand it: the same text, status and entry, also when the
// entry is kept from before.
TEST(ScriptsCacheExpand, AWholeExpressionExpandsAsTheSearchDoes) {
    const struct {
        const char* text;
        bool whole;
    } cases[] = {
        {"$=(1+2)", true}, {"$=(1+)", true}, {"$=((1+2)*(3))", true}, {"$=('$=(' + '4)')", true},
        // Left open, it runs to the end of the text.
        {"$=(1+2", true}, {"$=((1)", true}, {"$=(", true},
        {"$=(1) x", false}, {"x $=(1)", false}, {"$=(1)$=(2)", false}, {"$=", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HVDBScriptCache::is_one_expression(c.text), c.whole);
        if (!c.whole) continue;
        HVDBScriptCache searched;
        HVDBScriptCache whole;
        for (int round = 0; round < 2; ++round) {
            std::string bySearch = c.text;
            int status = HVErrC_ok;
            const std::string byWhole = whole.expand_one(c.text, status);
            EXPECT_EQ(status, searched.expand_expressions(bySearch));
            EXPECT_EQ(byWhole, bySearch);
            EXPECT_EQ(dumped(whole), dumped(searched));
        }
    }
}

// A caller's kept value of a whole expression gives what the values of constant
// expressions give: kept only for a constant expression, taken again once those
// values changed, never used for another expression.
TEST(ScriptsCacheExpand, AKeptValueGivesWhatTheKeptValuesGive) {
    const char* const texts[] = {"$=(6*7)", "$=(1/)", "$=(Math.max(1, 2))", "$=(6*8)"};
    HVDBScriptCache::KnownValue known;
    int fresh = 0;
    for (const char* text : texts) {
        // Twice as it stands (the second use takes the kept value), then once
        // after a new constant changed the kept values.
        for (int use = 0; use < 3; ++use) {
            SCOPED_TRACE(std::string(text) + ", use " + std::to_string(use));
            if (use == 2) {
                HVDBScriptCache other;
                evaluated(other, "$=(" + std::to_string(++fresh) + "+0.25)", 0);
            }
            HVDBScriptCache withKnown;
            HVDBScriptCache without;
            int statusWith = HVErrC_ok;
            int statusWithout = HVErrC_ok;
            EXPECT_EQ(withKnown.expand_one(text, statusWith, &known), without.expand_one(text, statusWithout));
            EXPECT_EQ(statusWith, statusWithout);
            EXPECT_EQ(dumped(withKnown), dumped(without));
            const bool constant = std::string(text).find("Math") == std::string::npos;
            EXPECT_EQ(known.expression == text, constant);
        }
    }
}

// Caches of one entry, of several and empty ones, copied and assigned over each
// other, keep their entries apart.
TEST(ScriptsCacheEvaluate, CachesOfOneAndOfSeveralEntriesCopyApart) {
    std::vector<HVDBScriptCache> caches(4);
    evaluated(caches[1], "$=(1+1)", 0);
    evaluated(caches[2], "$=(2+2)", 0);
    evaluated(caches[2], "$=(3+3)", 2);
    evaluated(caches[3], "$=(4+4)", 0);
    const std::vector<HVDBScriptCache> kept = caches;
    for (std::size_t to = 0; to < caches.size(); ++to)
        for (std::size_t from = 0; from < caches.size(); ++from) {
            HVDBScriptCache target = kept[to];
            target = kept[from];
            EXPECT_EQ(dumped(target), dumped(kept[from]));
            evaluated(target, "$=(9)", 0);
            EXPECT_EQ(dumped(caches[from]), dumped(kept[from]));
        }
    EXPECT_EQ(dumped(kept[1]), "HVDBScriptCache\n cache[0]: $=(1+1) = 2\n");
}

TEST(ScriptsCacheExpand, TheIthExpressionKeepsTheIthEntry) {
    HVDBScriptCache cache;
    std::string text = "a $=(1+) b $=(2*3)";
    cache.expand_expressions(text);
    EXPECT_EQ(dumped(cache), "HVDBScriptCache\n"
                             " cache[0]: $=(1+) = $=(1+)\n"
                             " cache[1]: $=(2*3) = 6\n");
    text = "a $=(1+) b $=(2*3)";
    EXPECT_EQ(cache.expand_expressions(text), HVErrC_okNotFinished);
    EXPECT_EQ(text, "a $=(1+) b 6");
}

TEST(ScriptsCacheExpand, AtMostAHundredExpressionsOfOneText) {
    std::string text;
    for (int i = 0; i < HVDBScriptCache::kMaxExpressions + 1; ++i) text += "$=(1)";
    HVDBScriptCache cache;
    EXPECT_EQ(cache.expand_expressions(text), HVErrC_okFinished);
    EXPECT_EQ(text, std::string(HVDBScriptCache::kMaxExpressions, '1') + "$=(1)");
}

}  // namespace
