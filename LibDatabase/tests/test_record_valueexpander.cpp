// The value expander on its own: references of every form, nested ones and
// cycles, expressions after the references and within the pass's budget,
// missing variables, marks that are not references, and the evaluation passes.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/script/hvdbscriptcache.h"
#include "LibDatabase/db/hvdbvalueexpander.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/script/hvscriptevaluator.h"
#include "LibDatabase/db/script/hvscriptvaluepass.h"
#include "LibDatabase/db/script/hvscriptwatchdog.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "LibDatabase/tests/scripttestsupport.h"

#include <QThread>

#include <memory>
#include <string>
#include <vector>

namespace valueexpandertest {

const char kEndless[] = "$=((function () { while (true) {} })())";

HVVariable* add(HVDBObject& record, const std::string& tag, const std::string& value, bool initialised) {
    return record.add_variable(new HVVariable(tag, value, initialised));
}

// A variable whose definition text is worked out at every evaluation.
HVVariable* add_derived(HVDBObject& record, const std::string& tag, const std::string& text) {
    HVVariable* variable = add(record, tag, "", false);
    variable->set_spec(text);
    variable->set_derived(true);
    return variable;
}

struct Case {
    const char* text;
    const char* result;
    int status;
};

// A record below a parent, both holding a few variables, and what their
// expander makes of a text.
class ValueExpander : public ::testing::Test {
protected:
    void SetUp() override {
        add(parent, "Name", "Parent", true);
        add(parent, "Only", "up", true);
        add(parent, "Greeting", "Hello $<Name>", true);
        add(child, "Name", "Abc", true);
        add(child, "Open", "", false);
        add(child, "Tag:home", "at home", true);
        child.attach_to_parent(&parent, "C", "M", nullptr);
    }

    std::string expanded(const std::string& text, int& status, HVDBScriptCache* cache = nullptr) {
        std::string result = text;
        status = HVDBValueExpander(child).expand_text(result, false, cache);
        return result;
    }

    void expect_cases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            int status = 0;
            EXPECT_EQ(expanded(c.text, status), c.result) << c.text;
            EXPECT_EQ(status, c.status) << c.text;
        }
    }

    HVDBObject parent;
    HVDBObject child;
};

TEST_F(ValueExpander, ReferencesOfEveryForm) {
    expect_cases({
        {"$<Name>", "Abc", HVErrC_okFinished},
        {"[$<%UName>]", "[ABC]", HVErrC_okFinished},
        {"$<%lName>", "abc", HVErrC_okFinished},
        {"$<%xName>", "Abc", HVErrC_okFinished},
        {"$<%U%LName>", "abc", HVErrC_okFinished},
        {"$<^Name>", "Parent", HVErrC_okFinished},
        {"$<%U^Name>", "PARENT", HVErrC_okFinished},
        {"$<^%UName>", "PARENT", HVErrC_okFinished},
        {"$<Only>", "up", HVErrC_okFinished},
        {"$<Tag:home>", "at home", HVErrC_okFinished},
        {"$<Name> and $<^Name>", "Abc and Parent", HVErrC_okFinished},
        {"unclosed $<Name", "unclosed Abc", HVErrC_okFinished},
    });
}

// The text a reference stands for is expanded again where it was put: its own
// references resolve from the record being expanded, not from the one holding it.
TEST_F(ValueExpander, NestedReferencesResolveFromTheExpandedRecord) {
    add(child, "Outer", "<$<Inner>>", true);
    add(child, "Inner", "$<Name>!", true);
    add(child, "Deep", "$<Outer>$<^Greeting>", true);
    expect_cases({
        {"$<Outer>", "<Abc!>", HVErrC_okFinished},
        {"$<^Greeting>", "Hello Abc", HVErrC_okFinished},
        {"$<Deep>", "<Abc!>Hello Abc", HVErrC_okFinished},
        {"$<%UInner>", "$<NAME>!", HVErrC_okNotFinished},
    });
}

TEST_F(ValueExpander, ACycleEndsUnfinishedAtTheStepLimit) {
    add(child, "Self", "$<Self>", true);
    add(child, "A", "$<B>", true);
    add(child, "B", "$<A>", true);
    add(child, "Grows", "x$<Grows>", true);
    expect_cases({
        {"$<Self>", "$<Self>", HVErrC_okNotFinished},
        {"$<A>", "$<A>", HVErrC_okNotFinished},
    });
    int status = 0;
    const std::string grown = expanded("$<Grows>", status);
    EXPECT_EQ(status, HVErrC_okNotFinished);
    EXPECT_EQ(grown, std::string(HVDBValueExpander::kMaxReferenceSteps, 'x') + "$<Grows>");
}

// A value that refers to itself grows at every step: its expansion ends once
// the work one text may take is used, long before the steps run out, while a
// large text with a few references expands whole.
TEST_F(ValueExpander, AValueThatGrowsItselfEndsWithinTheWorkOfOneText) {
    const std::string part(8192, 'x');
    add(child, "Big", part + "$<Big>", true);
    int status = 0;
    const std::string grown = expanded("$<Big>", status);
    EXPECT_EQ(status, HVErrC_okNotFinished);
    EXPECT_LE(grown.size(), HVDBValueExpander::kMaxReferenceWork + part.size() + 6);
    EXPECT_EQ(grown.compare(grown.size() - 6, 6, "$<Big>"), 0);

    const std::string page(1 << 20, 'y');
    add(child, "Page", page, true);
    EXPECT_EQ(expanded("$<Page>$<Name>$<Page>", status), page + "Abc" + page);
    EXPECT_EQ(status, HVErrC_okFinished);
}

// A copied record's typed values are worked out when first read; one that
// reaches itself while it is worked out reads as it stands, and the
// expansion ends as a cycle of settled values does.
TEST_F(ValueExpander, ACopiedValueThatReachesItselfEnds) {
    HVDBObject original;
    add(original, "Name", "Abc", true);
    add(original, "Greeting", "Hi $<Name>", true);
    add(original, "Self", "$<Self>", true);
    add(original, "A", "$<B>", true);
    add(original, "B", "$<A>", true);
    HVDBObject copy(original);
    ASSERT_FALSE(recordtest::variable(copy, "Self").is_cached());
    for (const char* text : {"$<Self>", "$<A>"}) {
        std::string result = text;
        EXPECT_EQ(HVDBValueExpander(copy).expand_text(result, false, nullptr), HVErrC_okNotFinished) << text;
        EXPECT_NE(result.find("$<"), std::string::npos) << text;
    }
    // The stored texts stay as the file holds them.
    EXPECT_EQ(recordtest::variable(copy, "Self").value(), "$<Self>");
    EXPECT_EQ(recordtest::variable(copy, "A").value(), "$<B>");
    EXPECT_EQ(recordtest::variable(copy, "B").value(), "$<A>");
    std::string greeting = "$<Greeting>";
    EXPECT_EQ(HVDBValueExpander(copy).expand_text(greeting, false, nullptr), HVErrC_okFinished);
    EXPECT_EQ(greeting, "Hi Abc");
    EXPECT_EQ(recordtest::variable(copy, "Greeting").value(), "Hi Abc");
    EXPECT_TRUE(recordtest::variable(copy, "Greeting").is_initialised());
}

// Each copied value a reference reaches is worked out within the one before:
// a long chain of them, as a file may hold, is worked out only so deep, and
// the text still expands whole. The expansion runs on a thread of a small
// stack, which the whole chain would overflow in any build.
TEST(ValueExpanderDepth, ALongChainOfCopiedValuesExpandsWithinTheDepth) {
    const int count = 6000;
    HVDBObject original;
    for (int i = 0; i < count; ++i) add(original, "V" + std::to_string(i), "$<V" + std::to_string(i + 1) + ">", true);
    add(original, "V" + std::to_string(count), "end", true);
    HVDBObject copy(original);
    std::string text = "$<V0>";
    int status = 0;
    std::unique_ptr<QThread> thread(
        QThread::create([&] { status = HVDBValueExpander(copy).expand_text(text, false, nullptr); }));
    thread->setStackSize(1 << 20);
    thread->start();
    ASSERT_TRUE(thread->wait());
    EXPECT_EQ(status, HVErrC_okFinished);
    EXPECT_EQ(text, "end");
}

TEST_F(ValueExpander, MissingVariablesLeaveTheirReferences) {
    expect_cases({
        {"$<Missing>", "$<Missing>", HVErrC_okNotFinished},
        {"$<Open>", "$<Open>", HVErrC_okNotFinished},
        {"$<^Open>", "$<^Open>", HVErrC_okNotFinished},
        {"$<^^Name>", "$<^^Name>", HVErrC_okNotFinished},
        {"$<^^Name> $<Name>", "$<^^Name> Abc", HVErrC_okNotFinished},
        {"$<>", "$<>", HVErrC_okNotFinished},
        {"$<", "$<", HVErrC_okNotFinished},
        // A case pair needs a name after it: this is the name "%U".
        {"$<%U>", "$<%U>", HVErrC_okNotFinished},
        // No expression is evaluated while a reference stays open.
        {"$=(1+2) $<Missing>", "$=(1+2) $<Missing>", HVErrC_okNotFinished},
    });
    HVDBValueExpander expander(child);
    EXPECT_EQ(expander.variable_text("Missing", true, false), "$<Missing>");
    EXPECT_EQ(expander.variable_text("Only", false, false), "$<Only>");
    EXPECT_EQ(expander.variable_text("Only", true, false), "up");
}

// Nothing escapes a mark: a backslash stays as it is, and what only looks
// like a mark is plain text.
TEST_F(ValueExpander, MarksThatAreNoReferenceStayAsTheyAre) {
    expect_cases({
        {"\\$<Name>", "\\Abc", HVErrC_okFinished},
        {"$$<Name>", "$Abc", HVErrC_okFinished},
        {"$<Name>>", "Abc>", HVErrC_okFinished},
        {"$ <Name> <Name> $", "$ <Name> <Name> $", HVErrC_okFinished},
        {"100% ^up", "100% ^up", HVErrC_okFinished},
        {"$=1 $( $= (2)", "$=1 $( $= (2)", HVErrC_okFinished},
        {"a\\nb\\\\", "a\\nb\\\\", HVErrC_okFinished},
    });
}

TEST_F(ValueExpander, ExpressionsAreEvaluatedAfterTheReferences) {
    add(child, "Sum", "$=(1+2)", true);
    add(child, "Half", "$=(", true);
    expect_cases({
        {"$=(1+2) apples", "3 apples", HVErrC_okFinished},
        {"$<Sum> pears", "3 pears", HVErrC_okFinished},
        {"$=((2+3)*2)", "10", HVErrC_okFinished},
        {"$<Half>4*5)", "20", HVErrC_okFinished},
        {"$=(1+)", "$=(1+)", HVErrC_okNotFinished},
        {"$=(1+) $=(2+2)", "$=(1+) 4", HVErrC_okNotFinished},
        {"$=('$=(' + '4)')", "$=(4)", HVErrC_okFinished},
        // Unclosed, the expression runs to the end of the text.
        {"$=(6*7", "$=(6*7", HVErrC_okNotFinished},
        {"$=((6*7)", "$=((6*7)", HVErrC_okNotFinished},
    });
}

// A cache keeps each expression's value by its place among the text's
// expressions: the same text again runs nothing.
TEST_F(ValueExpander, AGivenCacheKeepsEachExpressionsValue) {
    HVDBScriptCache cache;
    const std::string text = "$=(String(Math.max(1, 5))) $=(String(Math.min(1, 5)))";
    int status = 0;
    EXPECT_EQ(expanded(text, status, &cache), "5 1");
    const long long runs = HVScriptEvaluator::runs();
    EXPECT_EQ(expanded(text, status, &cache), "5 1");
    EXPECT_EQ(status, HVErrC_okFinished);
    EXPECT_EQ(HVScriptEvaluator::runs(), runs);
}

TEST_F(ValueExpander, AutoNumbersAdvanceOnlyWhenAsked) {
    HVVariable* counter = add(child, "Counter", "007", true);
    counter->set_auto(true);
    std::string text = "$<Counter>/$<Counter>";
    EXPECT_EQ(HVDBValueExpander(child).expand_text(text, true, nullptr), HVErrC_okFinished);
    EXPECT_EQ(text, "007/008");
    EXPECT_EQ(counter->value(), "009");
    text = "$<Counter>";
    EXPECT_EQ(HVDBValueExpander(child).expand_text(text, false, nullptr), HVErrC_okFinished);
    EXPECT_EQ(text, "009");
    EXPECT_EQ(counter->value(), "009");
}

// A counter counts on past the numbers an int holds; one too large to count
// on at all (a file may hold any digits) is kept as it is.
TEST(ValueExpanderNumbers, AutoNumbersCountOnWhateverTheirSize) {
    const struct {
        const char* start;
        const char* next;
    } cases[] = {
        {"2147483647", "2147483648"},
        {"0099999999999", "0100000000000"},
        {"9223372036854775806", "9223372036854775807"},
        {"9223372036854775807", "9223372036854775807"},
        {"99999999999999999999", "99999999999999999999"},
    };
    for (const auto& c : cases) {
        HVDBObject record;
        HVVariable* counter = add(record, "Counter", c.start, true);
        counter->set_auto(true);
        std::string text = "$<Counter>";
        EXPECT_EQ(HVDBValueExpander(record).expand_text(text, true, nullptr), HVErrC_okFinished) << c.start;
        EXPECT_EQ(text, c.start);
        EXPECT_EQ(counter->value(), c.next);
    }
}

// A copied variable holds no usable value until it is worked out: a system
// value is asked of the record, any other is expanded first.
TEST_F(ValueExpander, AValueNotWorkedOutIsBeforeItIsRead) {
    recordtest::ProvidingRecord record("Due");
    HVVariable due("Due", "stale", true);
    due.set_sys_value(true);
    record.add_variable(new HVVariable(due));
    HVVariable label("Label", "", true);
    label.set_spec("$<Name>!");
    label.set_derived(true);
    HVVariable* copied = record.add_variable(new HVVariable(label));
    add(record, "Name", "Abc", true);
    ASSERT_FALSE(copied->is_cached());
    std::string text = "$<Due>, $<Label>";
    EXPECT_EQ(HVDBValueExpander(record).expand_text(text, false, nullptr), HVErrC_okFinished);
    EXPECT_EQ(text, "own Due, Abc!");
    EXPECT_EQ(copied->value(), "Abc!");
    EXPECT_TRUE(copied->is_initialised());
}

// The name runs to the closing mark or the end of the text; case pairs and
// parent marks come off its front in any order, the last pair counting.
TEST(ValueExpanderSyntax, AReferenceGivesItsEndNameModifierAndLevels) {
    const struct {
        const char* text;
        int start;
        int end;
        const char* name;
        char modifier;
        int levels;
    } cases[] = {
        {"$<^%l^Name>", 0, 10, "Name", 'l', 2},
        {"ab $<Tag:x> cd", 3, 10, "Tag:x", 0, 0},
        {"$<%%%UName>", 0, 10, "Name", 'U', 0},
        {"x$<a$<b>>", 1, 7, "a$<b", 0, 0},
        {"$<^", 0, 2, "", 0, 1},
        {"$<", 0, 1, "", 0, 0},
    };
    for (const auto& c : cases) {
        std::string name;
        char modifier = 0;
        int levels = 0;
        EXPECT_EQ(HVDBValueExpander::find_reference(c.text, 0), c.start) << c.text;
        EXPECT_EQ(HVDBValueExpander::parse_reference(c.text, c.start, name, modifier, levels), c.end) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(modifier, c.modifier) << c.text;
        EXPECT_EQ(levels, c.levels) << c.text;
        std::string bare;
        EXPECT_EQ(HVDBValueExpander::parse_reference_name(c.text, c.start, bare), c.end) << c.text;
        EXPECT_EQ(bare, c.name) << c.text;
    }
    EXPECT_EQ(HVDBValueExpander::find_reference("a$<b>$<c>", 2), 5);
    EXPECT_EQ(HVDBValueExpander::find_reference("a$<b>", 2), 5);
}

TEST_F(ValueExpander, EvaluationSettlesWhatResolvesAndLeavesTheRest) {
    HVVariable* last = add_derived(child, "Last", "$<First> two");
    HVVariable* first = add_derived(child, "First", "one");
    HVVariable* a = add_derived(child, "A", "$<B>");
    HVVariable* b = add_derived(child, "B", "$<A>");
    HVVariable* asked = add(child, "Asked", "", false);
    asked->set_spec("who?");
    asked->set_prompt(true);
    ASSERT_FALSE(is_error(HVDBValueExpander(child).evaluate_variables()));
    EXPECT_EQ(last->value(), "one two");
    EXPECT_TRUE(last->is_initialised());
    EXPECT_TRUE(first->is_initialised());
    EXPECT_FALSE(a->is_initialised());
    EXPECT_FALSE(b->is_initialised());
    EXPECT_EQ(a->value(), "$<B>");
    EXPECT_EQ(asked->value(), "who?");
    EXPECT_FALSE(asked->is_initialised());
}

// The evaluation of a record fitted just now from its spec's kinds ends as the
// general evaluation does; the bookkeeping alone leaves the values as they are.
TEST_F(ValueExpander, AFreshEvaluationEndsAsTheGeneralOne) {
    HVObjectSpec spec("Kind");
    recordtest::add_definitions(spec, {
                                          {"Plain", "apple", false, false, false, false},
                                          {"Empty", "", false, false, false, false},
                                          {"Ask", "", false, true, false, false},
                                          {"Sys", "", false, false, true, false},
                                          {"Count", "007", false, false, false, true},
                                      });
    const auto fill = [&](HVDBObject& record) {
        for (int i = 0; i < spec.var_spec_count(); ++i)
            record.add_variable(new HVVariable(*spec.var_spec_at(i), false));
    };
    HVDBObject general;
    HVDBObject fresh;
    fill(general);
    fill(fresh);
    ASSERT_TRUE(spec.fresh_plan().plain);
    ASSERT_FALSE(is_error(HVDBValueExpander(general).evaluate_variables()));
    ASSERT_FALSE(is_error(HVDBValueExpander(fresh).evaluate_fresh(spec.fresh_plan().kinds)));
    EXPECT_EQ(recordtest::described(fresh), recordtest::described(general));
    EXPECT_EQ(recordtest::variable(fresh, "Plain").value(), "apple");
    EXPECT_TRUE(recordtest::variable(fresh, "Plain").is_initialised());

    HVDBObject settled;
    fill(settled);
    ASSERT_FALSE(is_error(HVDBValueExpander(settled).evaluate_settled()));
    EXPECT_EQ(recordtest::variable(settled, "Plain").value(), "");
    EXPECT_FALSE(recordtest::variable(settled, "Plain").is_initialised());
}

// Each expression may take a millisecond; what the user is shown is recorded.
class ValueExpanderBudget : public ::testing::Test {
protected:
    void SetUp() override { HVScriptWatchdog::set_time_limit_ms(1); }
    void TearDown() override {
        HVScriptValuePass::set_budget_ms(-1);
        HVScriptWatchdog::set_time_limit_ms(-1);
    }

    const std::vector<std::string>& shown() const { return m_shown.texts(); }

    scripttest::ShownWarnings m_shown;
};

// An expression that runs out of time is stopped, runs no second time in the
// pass, and the record is named to the user; a value without one settles.
TEST_F(ValueExpanderBudget, AnExpressionThatRunsOutRunsOnceAndItsRecordIsNamed) {
    recordtest::TaggedRecord record(7, "M");
    HVVariable* loop = add_derived(record, "Loop", kEndless);
    HVVariable* again = add_derived(record, "Again", kEndless);
    HVVariable* plain = add_derived(record, "Plain", "no expression");
    const long long before = HVScriptEvaluator::runs();
    ASSERT_FALSE(is_error(HVDBValueExpander(record).evaluate_variables()));
    EXPECT_EQ(HVScriptEvaluator::runs() - before, 1);
    EXPECT_EQ(loop->value(), kEndless);
    EXPECT_FALSE(loop->is_initialised());
    EXPECT_EQ(again->value(), kEndless);
    EXPECT_FALSE(again->is_initialised());
    EXPECT_TRUE(plain->is_initialised());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0],
              "The values of 1 records were not computed: an expression took longer than allowed. Records: 7.");
}

// Once the pass has used its budget no expression runs; the next pass, with
// time to run it, computes what this one did not.
TEST_F(ValueExpanderBudget, NoExpressionRunsOnceThePassHasUsedItsBudget) {
    recordtest::TaggedRecord record(8, "M");
    HVVariable* sum = add_derived(record, "Sum", "$=(String(Math.max(5, 6)))");
    HVScriptValuePass::set_budget_ms(0);
    const long long before = HVScriptEvaluator::runs();
    ASSERT_FALSE(is_error(HVDBValueExpander(record).evaluate_variables()));
    EXPECT_EQ(HVScriptEvaluator::runs(), before);
    EXPECT_EQ(sum->value(), "$=(String(Math.max(5, 6)))");
    EXPECT_FALSE(sum->is_initialised());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0],
              "The values of 1 records were not computed: an expression took longer than allowed. Records: 8.");
    HVScriptValuePass::set_budget_ms(-1);
    HVScriptWatchdog::set_time_limit_ms(-1);
    ASSERT_FALSE(is_error(HVDBValueExpander(record).evaluate_variables()));
    EXPECT_EQ(sum->value(), "6");
    EXPECT_TRUE(sum->is_initialised());
    EXPECT_EQ(shown().size(), 1u);
}

// Each marker is used up as it counts on; a value counts at most a hundred.
TEST(ValueExpanderNumbers, MarkersCountOnInValuesThatAreNotDerived) {
    std::string many;
    std::string counted;
    for (int i = 0; i < HVDBValueExpander::kMaxNumberMarkers; ++i) {
        many += "#1 ";
        counted += "2 ";
    }
    const struct {
        std::string value;
        int step;
        std::string result;
    } cases[] = {
        {"##5", 1, "#6"},
        {"#07", 0, "07"},
        {"#10", -1, "09"},
        {"#9#9", 1, "1010"},
        {"#2147483647", 1, "2147483648"},
        {"#9223372036854775806", 1, "9223372036854775807"},
        {"#9223372036854775807", 1, "9223372036854775807"},
        {"#99999999999999999999 #1", 1, "99999999999999999999 2"},
        {many + "#1 ", 1, counted + "#1 "},
    };
    for (const auto& c : cases) {
        HVDBObject record;
        add(record, "Title", c.value, true);
        HVVariable* derived = add_derived(record, "Derived", "#5");
        HVDBValueExpander(record).advance_numbers(c.step);
        EXPECT_EQ(recordtest::variable(record, "Title").value(), c.result) << c.value;
        EXPECT_EQ(derived->value(), "#5") << c.value;
    }
}

}  // namespace valueexpandertest
