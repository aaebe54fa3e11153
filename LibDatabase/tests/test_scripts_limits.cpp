// The time limit and the nesting cap of script runs and value evaluations.
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/script/hvdbscriptcache.h"
#include "LibDatabase/db/script/hvscriptdepthguard.h"
#include "LibDatabase/db/script/hvscriptwatchdog.h"

#include <gtest/gtest.h>

#include <QScriptEngine>

#include <memory>
#include <string>
#include <vector>

namespace {

// Well formed, so it fails by running out of time and not by a syntax error.
const char kEndlessExpression[] = "$=((function () { while (true) {} })())";

// The limit is shortened so that an endless loop ends within a few intervals.
class ScriptsLimits : public ::testing::Test {
protected:
    void SetUp() override { HVScriptWatchdog::set_time_limit_ms(1); }
    // The limit is static and outlives the test. A negative value brings back the default, so
    // later tests do not run with 1 ms.
    void TearDown() override { HVScriptWatchdog::set_time_limit_ms(-1); }
};

// Holds every level there is.
std::vector<std::unique_ptr<HVScriptDepthGuard>> all_levels() {
    std::vector<std::unique_ptr<HVScriptDepthGuard>> levels;
    // The loop reads the current depth, so it adds only the levels still free when some are
    // already held.
    while (HVScriptDepthGuard::depth() < HVScriptDepthGuard::kMaxDepth)
        levels.emplace_back(new HVScriptDepthGuard());
    return levels;
}

TEST_F(ScriptsLimits, AnEndlessLoopInAValueFailsThatValueOnly) {
    HVDBScriptCache cache;
    std::string value;
    EXPECT_EQ(cache.evaluate(value, kEndlessExpression, 0), HVErrC_okFailed);
    EXPECT_EQ(value, kEndlessExpression);

    // The stopped expression stays as its own text while the one after it still runs: "$=(1+1)"
    // becomes "2", and the status tells that not every expression got a value.
    std::string text = std::string("x ") + kEndlessExpression + " y $=(1+1)";
    HVDBScriptCache fresh;
    EXPECT_EQ(fresh.expand_expressions(text), HVErrC_okNotFinished);
    EXPECT_EQ(text, std::string("x ") + kEndlessExpression + " y 2");
}

TEST_F(ScriptsLimits, TheWatchdogEndsAnEvaluationOnTheCallingThread) {
    // The second program catches whatever is thrown inside its loop, so a stop that scripts could
    // catch would only start the next round.
    for (const char* program : {"while (true) {}", "for (;;) { try { while (true); } catch (e) {} }"}) {
        QScriptEngine engine;
        // Declared after the engine it refers to, so it is destroyed first.
        HVScriptWatchdog watchdog(engine);
        engine.evaluate(program, QString(), 1);
        EXPECT_TRUE(watchdog.timed_out()) << program;
        EXPECT_FALSE(engine.isEvaluating()) << program;
    }
    QScriptEngine engine;
    HVScriptWatchdog watchdog(engine);
    EXPECT_EQ(engine.evaluate("6 * 7", QString(), 1).toInt32(), 42);
    EXPECT_FALSE(watchdog.timed_out());
}

TEST_F(ScriptsLimits, TheLimitIsSetInOnePlace) {
    EXPECT_EQ(HVScriptWatchdog::time_limit_ms(), 1);
    HVScriptWatchdog::set_time_limit_ms(-1);
    EXPECT_EQ(HVScriptWatchdog::time_limit_ms(), HVScriptWatchdog::kDefaultTimeLimitMs);
    EXPECT_STREQ(HVScriptWatchdog::kTimeLimitMessage, "Script stopped: it ran longer than %d seconds.");
    EXPECT_EQ(HVScriptWatchdog::time_limit_message(), "Script stopped: it ran longer than 3 seconds.");
    // Seconds are rounded up: 3001 ms reads as 4, where cutting off would give 3.
    HVScriptWatchdog::set_time_limit_ms(3001);
    EXPECT_EQ(HVScriptWatchdog::time_limit_message(), "Script stopped: it ran longer than 4 seconds.");
}

TEST(ScriptsDepth, NestingIsCappedAtThirtyTwoLevels) {
    ASSERT_EQ(HVScriptDepthGuard::depth(), 0);
    {
        std::vector<std::unique_ptr<HVScriptDepthGuard>> levels = all_levels();
        EXPECT_EQ(levels.size(), 32u);
        for (const auto& level : levels) EXPECT_TRUE(level->entered());
        HVScriptDepthGuard refused;
        EXPECT_FALSE(refused.entered());
        EXPECT_EQ(HVScriptDepthGuard::depth(), 32);
        // Gives back one level. The refused guard still exists but holds none, so the next guard
        // gets in.
        levels.pop_back();
        HVScriptDepthGuard last;
        EXPECT_TRUE(last.entered());
    }
    // Exactly 0 also shows that the refused guard took nothing off the depth when it was
    // destroyed.
    EXPECT_EQ(HVScriptDepthGuard::depth(), 0);
    EXPECT_STREQ(HVScriptDepthGuard::kDepthMessage, "Script call depth exceeded.");
}

TEST(ScriptsDepth, AnEvaluationPastTheCapFailsAndIsTriedAgainLater) {
    HVDBScriptCache cache;
    std::string value;
    {
        const auto levels = all_levels();
        EXPECT_EQ(cache.evaluate(value, "$=(2*3)", 0), HVErrC_okFailed);
        EXPECT_EQ(value, "$=(2*3)");
    }
    // Same cache, position and expression as above. A syntax error would be kept in the entry, but
    // a refusal for depth must not be, or the value would stay failed after the levels are free.
    EXPECT_EQ(cache.evaluate(value, "$=(2*3)", 0), HVErrC_ok);
    EXPECT_EQ(value, "6");
}

}  // namespace
