// Value expressions share one kept bare engine; none sees what another did.
#include "LibDatabase/db/script/hvscriptbareengine.h"
#include "LibDatabase/db/script/hvscriptevaluator.h"
#include "LibDatabase/db/script/hvscriptvaluepass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScriptsValues, NoExpressionSeesWhatAnotherDid) {
    const struct {
        const char* first;
        const char* second;
        const char* result;
    } cases[] = {
        {"$=(x = 5)", "$=(typeof x)", "undefined"},
        {"$=(function () { var y = 2; return y; })()", "$=(typeof y)", "undefined"},
        {"var z = 1; $=(z)", "$=(typeof z)", "undefined"},
        {"$=(Array.prototype.join = function () { return 'j'; }, 1)", "$=([1, 2].join('-'))", "1-2"},
        {"$=(Object.prototype.q = 1)", "$=(typeof ({}).q)", "undefined"},
        {"$=(Math.zz = 1)", "$=(typeof Math.zz)", "undefined"},
        {"$=(delete Math.max)", "$=(Math.max(1, 2))", "2"},
        {"$=(Number = String, 1)", "$=(Number('7') + 1)", "8"},
        {"$=(String.prototype.__proto__ = Array.prototype, 1)", "$=(typeof ''.push)", "undefined"},
        // However deep: a function on a prototype, a property of that function.
        {"$=(Object.prototype.toString.leak3 = 42)", "$=(typeof Object.prototype.toString.leak3)", "undefined"},
        {"$=(Math.max.leak = 2)", "$=(typeof Math.max.leak)", "undefined"},
        {"$=(Array.prototype.push.call = 7)", "$=(typeof Array.prototype.push.call)", "function"},
        {"$=(String.prototype.split.call.leak = 3)", "$=(typeof String.prototype.split.call.leak)", "undefined"},
        {"$=(JSON.stringify.leak = 4)", "$=(typeof JSON.stringify.leak)", "undefined"},
    };
    for (const auto& c : cases) {
        std::string result;
        HVScriptEvaluator::evaluate(c.first, result);
        ASSERT_TRUE(HVScriptEvaluator::evaluate(c.second, result)) << c.first;
        EXPECT_EQ(result, c.result) << c.first;
    }
}

// What an expression leaves deeper in the standard objects than the check
// after each expression looks is gone for the expressions of another file,
// and for a load: each file's expressions start in a pristine engine.
TEST(ScriptsValues, AnotherFilesExpressionsStartInAPristineEngine) {
    const struct {
        const char* left;
        const char* seen;
        const char* result;
    } cases[] = {
        {"$=(Object.prototype.toString.leak3 = 42)", "$=(typeof Object.prototype.toString.leak3)", "undefined"},
        {"$=(Math.max.leak = 2)", "$=(typeof Math.max.leak)", "undefined"},
        {"$=(Array.prototype.push.call = 7)", "$=(typeof Array.prototype.push.call)", "function"},
    };
    const int first = 0, second = 0;
    for (const void* next : {static_cast<const void*>(&second), static_cast<const void*>(nullptr)}) {
        for (const auto& c : cases) {
            std::string result;
            {
                const HVScriptValuePass file(&first);
                ASSERT_TRUE(HVScriptEvaluator::evaluate(c.left, result)) << c.left;
            }
            const HVScriptValuePass another(next);
            ASSERT_TRUE(HVScriptEvaluator::evaluate(c.seen, result)) << c.left;
            EXPECT_EQ(result, c.result) << c.left;
        }
    }
}

// Only an expression that changed the standard objects costs a new engine.
TEST(ScriptsValues, AnEngineThatWasChangedIsNotUsedAgain) {
    const struct {
        const char* expression;
        bool reusable;
    } cases[] = {
        {"$=(2*3)", true},
        {"$=(x = 5)", true},
        {"$=(1+)", true},
        {"$=(Math.zz = 1)", false},
        {"$=(Object.prototype.toString = null)", false},
        {"$=(Object.prototype.toString.leak3 = 42)", false},
        {"$=(Math.max.leak = {})", false},
        {"$=(Array.prototype.push.call.deeper = 1)", false},
    };
    for (const auto& c : cases) {
        HVScriptBareEngine engine;
        std::string result;
        engine.evaluate(c.expression, result);
        EXPECT_EQ(engine.reusable(), c.reusable) << c.expression;
    }
}

}  // namespace
