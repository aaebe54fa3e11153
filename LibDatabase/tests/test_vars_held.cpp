// A variable makes the part that holds its value and its expression values only
// when one comes: random sequences of changes, copies, assignments and reads
// give a variable made that way the same value, flags, text, dump and
// comparisons as its twin that held the part from the start, and as a plain
// model of the value and the two flags.
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/tests/dbtexttestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using dbtest::dumped;
using dbtest::written;

// A variable is its definition and one word: the held part's address with the
// two flags in its low bits.
static_assert(sizeof(HVVariable) == sizeof(HVVarSpec) + sizeof(void*), "a variable holds one word of its own");

// What a variable's value and flags should be, kept the plain way.
struct Model {
    std::string value;
    bool cached = true;
    bool initialised = false;
};

const char* const kTexts[] = {"", "a", "a text longer than any short text", "$=(1+2)", "0"};

std::string any_text(std::mt19937& random) { return kTexts[random() % (sizeof(kTexts) / sizeof(kTexts[0]))]; }

// Sources of copies, assignments and reads: with no value, a value, or a value
// and an expression evaluated.
std::vector<std::unique_ptr<HVVariable>> sources() {
    std::vector<std::unique_ptr<HVVariable>> made;
    made.emplace_back(new HVVariable("S", "", true));
    made.emplace_back(new HVVariable("S", "value", false));
    made.emplace_back(new HVVariable("S", "", false));
    made.back()->set_spec("$=(2*3)");
    std::string result;
    EXPECT_EQ(made.back()->script_cache().evaluate(result, made.back()->spec(), 1), HVErrC_ok);
    made.back()->set_value(result, true);
    return made;
}

// The twin holds its part from the start: asking for its expression values makes it.
std::unique_ptr<HVVariable> held_from_the_start(HVVariable* variable) {
    variable->script_cache();
    return std::unique_ptr<HVVariable>(variable);
}

void expect_alike(const HVVariable& lean, const HVVariable& full, const Model& model) {
    EXPECT_EQ(lean.value(), model.value);
    EXPECT_EQ(lean.is_cached(), model.cached);
    EXPECT_EQ(lean.is_initialised(), model.initialised);
    EXPECT_EQ(full.value(), model.value);
    EXPECT_EQ(full.is_cached(), model.cached);
    EXPECT_EQ(full.is_initialised(), model.initialised);
    EXPECT_TRUE(lean == full);
    EXPECT_TRUE(full == lean);
    EXPECT_EQ(lean.fingerprint(), full.fingerprint());
    EXPECT_EQ(written(lean), written(full));
    EXPECT_EQ(dumped(lean), dumped(full));
}

TEST(VarsVariableHeld, ChangesCopiesAndReadsAsWithThePartFromTheStart) {
    const std::vector<std::unique_ptr<HVVariable>> from = sources();
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::unique_ptr<HVVariable> lean(new HVVariable("V", "", false));
        std::unique_ptr<HVVariable> full = held_from_the_start(new HVVariable("V", "", false));
        Model model;
        for (int step = 0; step < 30; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const HVVariable& source = *from[random() % from.size()];
            switch (random() % 8) {
            case 0: {
                const std::string text = any_text(random);
                const bool initialised = random() % 2 == 0;
                lean->set_value(text, initialised);
                full->set_value(text, initialised);
                model = {text, true, initialised};
                break;
            }
            case 1: {
                const std::string text = any_text(random);
                const bool initialised = random() % 2 == 0;
                lean->set_value(std::string(text), initialised);
                full->set_value(std::string(text), initialised);
                model = {text, true, initialised};
                break;
            }
            case 2:
                lean->reset_to_default();
                full->reset_to_default();
                if (!model.initialised || lean->is_derived()) model = {lean->spec(), true, false};
                break;
            case 3: {
                const std::string text = any_text(random);
                const bool derived = random() % 2 == 0, prompt = random() % 2 == 0;
                for (HVVariable* variable : {lean.get(), full.get()}) {
                    variable->set_spec(text);
                    variable->set_derived(derived);
                    variable->set_prompt(prompt);
                }
                if (lean->mark_answered() != full->mark_answered()) ADD_FAILURE() << "answered apart";
                if (prompt) model.initialised = true;
                break;
            }
            case 4:
                *lean = source;
                *full = source;
                model = {source.value(), false, source.is_initialised()};
                EXPECT_TRUE(*lean == source);
                break;
            case 5:
                lean.reset(new HVVariable(source));
                full = held_from_the_start(new HVVariable(source));
                model = {source.value(), false, source.is_initialised()};
                EXPECT_TRUE(*lean == source);
                break;
            case 6: {
                const int index = static_cast<int>(random() % 3);
                std::string leanResult, fullResult;
                EXPECT_EQ(lean->script_cache().evaluate(leanResult, "$=(4+" + std::to_string(index) + ")", index),
                          full->script_cache().evaluate(fullResult, "$=(4+" + std::to_string(index) + ")", index));
                EXPECT_EQ(leanResult, fullResult);
                break;
            }
            default:
                ASSERT_EQ(lean->read_from_text(written(source), 0), HVErrC_ok);
                ASSERT_EQ(full->read_from_text(written(source), 0), HVErrC_ok);
                model.value = source.value();
                model.initialised = source.is_initialised();
                break;
            }
            expect_alike(*lean, *full, model);
            if (testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace
