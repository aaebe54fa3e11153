// Variable values: text form, copies, comparison, reset and answered prompts.
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/tests/dbtexttestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using dbtest::dumped;
using dbtest::written;

// A derived variable whose expression has been evaluated once.
HVVariable evaluated_total() {
    // The steps build on each other: the text must be set before it is evaluated, evaluating fills
    // the expression cache, and set_value then stores the result "12" and marks the variable
    // initialised.
    HVVariable total("Total", "", false);
    total.set_spec("$=(3*4)");
    total.set_derived(true);
    total.set_constraint('i');
    total.set_constraint_param("%d");
    std::string value;
    EXPECT_EQ(total.script_cache().evaluate(value, total.spec(), 0), HVErrC_ok);
    total.set_value(value, true);
    return total;
}

// A variable of the given kind holding the value typed, with "default" as its text.
HVVariable kind_with_value(bool derived, bool prompt, bool initialised) {
    // Setting the text afterwards leaves the value alone, so "typed" and "default" stay distinct
    // and a test can tell whether a reset took place.
    HVVariable variable("V", "typed", initialised);
    variable.set_spec("default");
    variable.set_derived(derived);
    variable.set_prompt(prompt);
    return variable;
}

// The value holds a line break here, so the stored text also fixes how a value of more than one
// line is written.
TEST(VarsVariableText, ValueAndFlagThenTheDefinitionBehindItsPrefix) {
    HVObject* made = nullptr;
    ASSERT_EQ(HVVariable::create(&made, nullptr), HVErrC_ok);
    std::unique_ptr<HVObject> fresh(made);
    EXPECT_EQ(written(*fresh), hvtest::read_file(HV_TEST_DATA("vars/variable_default.txt")));

    HVVariable total = evaluated_total();
    total.set_value("12\nunits", true);
    EXPECT_EQ(written(total), hvtest::read_file(HV_TEST_DATA("vars/variable_total.txt")));
}

// The cached expression values are not part of the text, so the variable read back differs from
// its source until the source's cache is cleared too.
TEST(VarsVariableText, ReadsBackEqualWithoutItsCache) {
    HVVariable total = evaluated_total();
    HVVariable read;
    ASSERT_EQ(read.read_from_text(written(total), 0), HVErrC_ok);
    EXPECT_FALSE(read == total);
    total.script_cache().clear();
    EXPECT_TRUE(read == total);
    EXPECT_TRUE(read.is_derived());
    EXPECT_EQ(read.constraint(), 'i');
}

// The block holds just the value and the flag. Leaving out the definition is no error: the tag and
// text stay empty and the constraint stays 'n'.
TEST(VarsVariableText, ABlockWithoutItsDefinitionKeepsTheDefaults) {
    HVVariable read;
    ASSERT_EQ(read.read_from_text("{HVVariable\n!v!abc\n!i!1\n}\n", 0), HVErrC_ok);
    EXPECT_EQ(read.value(), "abc");
    EXPECT_TRUE(read.is_initialised());
    EXPECT_TRUE(read == HVVariable("", "abc", true));
    EXPECT_EQ(read.constraint(), 'n');
    EXPECT_FALSE(read.is_private());
}

TEST(VarsVariableText, DumpShowsValueCacheAndDefinition) {
    EXPECT_EQ(dumped(evaluated_total()), hvtest::read_file(HV_TEST_DATA("vars/variable_dump.txt")));
}

// The copy takes over the value, the initialised flag and the expression cache, but starts with
// the cached flag off. It still equals its source because comparison leaves that flag out.
TEST(VarsVariableCopy, ACopyIsNotCachedAndHasItsOwnDefinition) {
    HVVariable source = evaluated_total();
    ASSERT_TRUE(source.is_cached());
    HVVariable copy(source);
    EXPECT_FALSE(copy.is_cached());
    EXPECT_TRUE(copy.is_initialised());
    EXPECT_EQ(copy.value(), "12");
    EXPECT_TRUE(copy == source);
    copy.set_spec("$=(5)");
    EXPECT_EQ(source.spec(), "$=(3*4)");

    // Assignment to an existing variable keeps the same rule as copying: the cached flag ends up
    // off.
    HVVariable assigned;
    assigned = source;
    EXPECT_FALSE(assigned.is_cached());
    EXPECT_TRUE(assigned == source);
}

// Each of the three copies is changed in one compared part: the value, the initialised flag or the
// expression cache. Clearing a copy's cache does not touch the base, since each variable has its
// own.
TEST(VarsVariableCompare, ValueFlagAndCacheTakePartButNotCaching) {
    const HVVariable base = evaluated_total();
    HVVariable value = base;
    value.set_value("13", true);
    HVVariable initialised = base;
    initialised.set_value("12", false);
    HVVariable cache = base;
    cache.script_cache().clear();
    for (const HVVariable* other : {&value, &initialised, &cache})
        EXPECT_FALSE(*other == base) << dumped(*other);
    // An untouched copy differs from the base in the cached flag alone, which isolates that flag
    // as the one left out of the comparison.
    HVVariable uncached(base);
    EXPECT_NE(uncached.is_cached(), base.is_cached());
    EXPECT_TRUE(uncached == base);
}

// The value is kept in one case only: initialised and not derived, where "typed" stays and the
// cached flag is not touched. Otherwise the text "default" becomes the value, cached goes on and
// initialised goes off, even for a derived variable that was initialised.
TEST(VarsVariableState, ResetGoesBackToTheTextUnlessSettledAndNotDerived) {
    const struct {
        bool derived, initialised;
        const char* value;
        bool cached, nowInitialised;
    } cases[] = {{false, false, "default", true, false},
                 {false, true, "typed", false, true},
                 {true, true, "default", true, false},
                 {true, false, "default", true, false}};
    for (const auto& c : cases) {
        // A copy is not cached, so a reset shows by caching it.
        const HVVariable source = kind_with_value(c.derived, false, c.initialised);
        HVVariable variable(source);
        variable.reset_to_default();
        EXPECT_EQ(variable.value(), c.value) << c.derived << c.initialised;
        EXPECT_EQ(variable.is_cached(), c.cached) << c.derived << c.initialised;
        EXPECT_EQ(variable.is_initialised(), c.nowInitialised) << c.derived << c.initialised;
    }
}

// The return value tells whether the variable counted as a prompt, and only then does the
// initialised flag go on. In the other cases the call changes nothing in that flag.
TEST(VarsVariableState, OnlyAPromptThatIsNotDerivedIsAnswered) {
    const struct {
        bool derived, prompt, answered;
    } cases[] = {{false, true, true}, {false, false, false}, {true, false, false}};
    for (const auto& c : cases) {
        HVVariable variable = kind_with_value(c.derived, c.prompt, false);
        EXPECT_EQ(variable.mark_answered(), c.answered) << c.derived << c.prompt;
        EXPECT_EQ(variable.is_initialised(), c.answered) << c.derived << c.prompt;
    }
    // Turning derived on clears the prompt flag, so a variable that started as a prompt can no
    // longer be answered.
    HVVariable turned = kind_with_value(false, true, false);
    turned.set_derived(true);
    EXPECT_FALSE(turned.mark_answered());
    EXPECT_FALSE(turned.is_initialised());
}

TEST(VarsVariableState, SetValueCachesAndSettles) {
    const HVVariable source = kind_with_value(false, false, false);
    // Working on a copy gives a variable whose cached flag is off, so the check after set_value
    // shows that the call turned it on.
    HVVariable variable(source);
    ASSERT_FALSE(variable.is_cached());
    variable.set_value("new", true);
    EXPECT_EQ(variable.value(), "new");
    EXPECT_TRUE(variable.is_cached());
    EXPECT_TRUE(variable.is_initialised());
    // The second argument replaces the flag rather than adding to it, so passing false takes an
    // initialised variable back.
    variable.set_value("again", false);
    EXPECT_FALSE(variable.is_initialised());
}

// The object made must be a full variable, checked by the cast, and must match the source in
// value, flag and expression cache.
TEST(VarsVariableCreate, ASourceIsCopied) {
    HVObject* made = nullptr;
    const HVVariable source = evaluated_total();
    ASSERT_EQ(HVVariable::create(&made, &source), HVErrC_ok);
    std::unique_ptr<HVObject> copy(made);
    ASSERT_NE(dynamic_cast<HVVariable*>(made), nullptr);
    EXPECT_TRUE(*static_cast<HVVariable*>(made) == source);
}

// Variables made in blocks taken in runs, one run and more than one, all of
// them used or not: each variable has a block of its own and keeps what it was
// made with; the blocks not used go back when the run's holder ends.
TEST(VarsVariableBlocks, EachVariableHasABlockOfItsOwn) {
    const HVVarSpec definition("Shared", "text", false, false, false, false, false, 'n', "");
    const struct {
        std::size_t wanted;
        std::size_t made;
    } cases[] = {{3, 3}, {5, 2}, {64, 64}, {130, 130}, {130, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wanted) + " " + std::to_string(c.made));
        // The variables are declared outside the scope of the block holder, so they outlive it.
        // Each one is later deleted singly through its own pointer.
        std::vector<std::unique_ptr<HVVariable>> variables;
        {
            // The holder ends with this scope, before the values are read below. With 130 wanted
            // and 70 made, 60 blocks are left over, and giving them back must not disturb the 70
            // in use.
            HVVariable::Blocks blocks(c.wanted);
            for (std::size_t i = 0; i < c.made; ++i)
                variables.emplace_back(new (blocks) HVVariable(definition, std::to_string(i), i % 2 == 0));
        }
        // The set keeps equal addresses once, so if two variables had been given the same block
        // its size would fall short of the number made.
        std::set<const HVVariable*> distinct;
        for (std::size_t i = 0; i < c.made; ++i) {
            distinct.insert(variables[i].get());
            EXPECT_EQ(variables[i]->value(), std::to_string(i));
            EXPECT_EQ(variables[i]->is_initialised(), i % 2 == 0);
            EXPECT_EQ(variables[i]->tag(), "Shared");
        }
        EXPECT_EQ(distinct.size(), c.made);
    }
}

}  // namespace
