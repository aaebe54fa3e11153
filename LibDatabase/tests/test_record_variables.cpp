// A record's variables: references, expressions, auto-numbers, look-ups up the parents, cycles.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/script/hvdbscriptcache.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

namespace {

using recordtest::variable;

// The raw pointer goes to the record and is not deleted here; the one handed back lets a test go
// on setting spec and flags on the variable.
HVVariable* add(HVDBObject& record, const std::string& tag, const std::string& value,
                bool initialised) {
    return record.add_variable(new HVVariable(tag, value, initialised));
}

// A record below a parent, both holding a few variables.
class RecordVariables : public ::testing::Test {
protected:
    // The fixture gives each lookup case one variable: "Name" is in both records, so the child's
    // hides the parent's; "Only" can be reached just through the parent; "Open" exists but has no
    // settled value. A new fixture is built for each test, so a test may change either record.
    void SetUp() override {
        add(parent, "Name", "Parent", true);
        add(parent, "Only", "up", true);
        add(child, "Name", "Abc", true);
        add(child, "Open", "", false);
        child.attach_to_parent(&parent, "C", "M", nullptr);
    }

    // expand_text rewrites its argument in place, so the work is done on a copy and the caller's
    // text stays available for messages.
    std::string expanded(const std::string& text, int* status = nullptr) {
        std::string result = text;
        const int s = child.expand_text(result, false, nullptr);
        if (status != nullptr) *status = s;
        return result;
    }

    // Declared before the child, so that the child, which is attached to it, is destroyed first.
    HVDBObject parent;
    HVDBObject child;
};

TEST_F(RecordVariables, ReferencesResolveWithModifiersAndLevels) {
    // A modifier is one letter after '%' and stands before the carets; an unknown one changes
    // nothing, and of two the last decides: "%U%L" turns "Abc" into "abc". Each '^' starts the
    // lookup one parent higher. A reference that is never closed runs to the end of the text.
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"$<Name>", "Abc"},
        {"[$<%UName>]", "[ABC]"},
        {"$<%LName>", "abc"},
        {"$<%xName>", "Abc"},
        {"$<%U%LName>", "abc"},
        {"$<^Name>", "Parent"},
        {"$<%U^Name>", "PARENT"},
        {"$<Only>", "up"},
        {"$<Name> and $<^Name>", "Abc and Parent"},
        {"unclosed $<Name", "unclosed Abc"},
    };
    for (const auto& c : cases) {
        int status = 0;
        EXPECT_EQ(expanded(c.text, &status), c.result) << c.text;
        EXPECT_EQ(status, HVErrC_okFinished) << c.text;
    }
}

TEST_F(RecordVariables, UnresolvedReferencesStayInTheText) {
    // These fail for different reasons: two carets climb past the only parent, "Open" is found but
    // not initialised, "Missing" is nowhere, and the last two have no usable name.
    const char* const texts[] = {"$<^^Name>", "$<Open>", "$<Missing>", "$<%U>", "$<"};
    for (const char* text : texts) {
        int status = 0;
        const std::string result = expanded(text, &status);
        EXPECT_EQ(status, HVErrC_okNotFinished) << text;
        EXPECT_NE(result.find("$<"), std::string::npos) << text;
    }
    // An unresolved reference does not stop the expansion: the one after it is still replaced.
    EXPECT_EQ(expanded("$<^^Name> $<Name>"), "$<^^Name> Abc");
}

TEST_F(RecordVariables, ReferencesInsideValuesAreExpandedAgain) {
    // The first '>' closes the inner reference and the second is plain text, so the steps are
    // "<$<Inner>>", "<$<Name>!>", "<Abc!>".
    add(child, "Outer", "<$<Inner>>", true);
    add(child, "Inner", "$<Name>!", true);
    EXPECT_EQ(expanded("$<Outer>"), "<Abc!>");
}

TEST_F(RecordVariables, SelfReferenceEndsUnfinishedAtTheStepLimit) {
    add(child, "Self", "$<Self>", true);
    int status = 0;
    // Each replacement yields the same text again, so only a limit on the steps can end the
    // expansion; the reference is then still there and the status says so.
    EXPECT_EQ(expanded("$<Self>", &status), "$<Self>");
    EXPECT_EQ(status, HVErrC_okNotFinished);
}

TEST_F(RecordVariables, ExpressionsAreEvaluatedAfterTheReferences) {
    // The value is itself an expression. It enters the text through "$<Sum>" and can only become 3
    // if expressions are worked out after the references are replaced.
    add(child, "Sum", "$=(1+2)", true);
    // One open reference holds back the whole text: in "$=(1+2) $<Open>" even the sum, which needs
    // no variable, stays as written. A malformed expression also stays and leaves the status
    // unfinished.
    const struct {
        const char* text;
        const char* result;
        int status;
    } cases[] = {
        {"$=(1+2) apples", "3 apples", HVErrC_okFinished},
        {"$<Sum> pears", "3 pears", HVErrC_okFinished},
        {"$=((2+3)*2)", "10", HVErrC_okFinished},
        {"$=(1+2) $<Open>", "$=(1+2) $<Open>", HVErrC_okNotFinished},
        {"$=(1+)", "$=(1+)", HVErrC_okNotFinished},
        // The result of an expression is not evaluated again.
        {"$=('$=(' + '4)')", "$=(4)", HVErrC_okFinished},
    };
    for (const auto& c : cases) {
        int status = 0;
        EXPECT_EQ(expanded(c.text, &status), c.result) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
    }
}

TEST_F(RecordVariables, FailedExpressionLeavesTheVariableOpen) {
    HVVariable* broken = add(child, "Broken", "", false);
    broken->set_spec("$=(1+)");
    broken->set_derived(true);
    // An expression that cannot be evaluated is not an error of the call. Callers learn of it from
    // the variable, which stays uninitialised and shows its unevaluated text.
    ASSERT_FALSE(is_error(child.evaluate_variables()));
    EXPECT_FALSE(broken->is_initialised());
    EXPECT_EQ(broken->value(), "$=(1+)");
}

TEST_F(RecordVariables, EvaluationSettlesChainsInAnyOrder) {
    // "Last" is added before the "First" it refers to, so a single pass in the order of adding
    // would meet "First" while it is still open.
    HVVariable* last = add(child, "Last", "", false);
    last->set_spec("$<First> two");
    last->set_derived(true);
    HVVariable* first = add(child, "First", "", false);
    first->set_spec("one");
    first->set_derived(true);
    ASSERT_FALSE(is_error(child.evaluate_variables()));
    EXPECT_EQ(last->value(), "one two");
    EXPECT_TRUE(last->is_initialised());
}

TEST_F(RecordVariables, VariablesReferringToEachOtherStayOpen) {
    HVVariable* a = add(child, "A", "", false);
    a->set_spec("$<B>");
    HVVariable* b = add(child, "B", "", false);
    b->set_spec("$<A>");
    // Neither variable ever gets a settled value for the other to take, so the evaluation has to
    // give up by itself; it returns without an error and "A" still reads as its own reference.
    ASSERT_FALSE(is_error(child.evaluate_variables()));
    EXPECT_FALSE(a->is_initialised());
    EXPECT_FALSE(b->is_initialised());
    EXPECT_EQ(a->value(), "$<B>");
}

TEST_F(RecordVariables, AutoNumbersHandOutAndAdvance) {
    // Leading zeros keep the width while the number fits, as "0099" becomes "0100"; "99" has no
    // room left and grows to "100".
    const struct {
        const char* start;
        const char* handedOut;
        const char* next;
    } cases[] = {{"007", "007", "008"}, {"99", "99", "100"}, {"0099", "0099", "0100"}};
    for (const auto& c : cases) {
        HVDBObject record;
        HVVariable* counter = add(record, "Counter", c.start, true);
        counter->set_auto(true);
        HVVariable* ticket = add(record, "Ticket", "", false);
        ticket->set_spec("No. $<Counter>");
        // One call does both halves: the ticket takes the counter's present value, and the counter
        // then moves on for the next user.
        ASSERT_FALSE(is_error(record.evaluate_variables())) << c.start;
        EXPECT_EQ(ticket->value(), std::string("No. ") + c.handedOut) << c.start;
        EXPECT_EQ(counter->value(), c.next) << c.start;
    }
}

TEST_F(RecordVariables, AdvanceNumbersCountsMarkersOn) {
    // A '#' directly before digits marks a number to count on. The mark is dropped and the width
    // kept, so "#010" with step 5 gives "015"; a '#' without digits stays as it is.
    const struct {
        const char* value;
        int step;
        const char* result;
    } cases[] = {
        {"Week #09 of #52", 1, "Week 10 of 53"},
        {"#5x#6", 1, "6x7"},
        {"ends in #", 1, "ends in #"},
        {"#99", 1, "100"},
        {"no markers", 1, "no markers"},
        {"#010 and #1", 5, "015 and 6"},
    };
    for (const auto& c : cases) {
        HVDBObject record;
        add(record, "Title", c.value, true);
        record.advance_numbers(c.step);
        EXPECT_EQ(variable(record, "Title").value(), c.result) << c.value;
    }
}

TEST_F(RecordVariables, DerivedValuesDoNotAdvance) {
    HVDBObject record;
    HVVariable* derived = add(record, "Title", "", false);
    derived->set_spec("#5");
    derived->set_derived(true);
    // The variable was created with an empty value, so the "#5" read back comes from its spec;
    // being derived, it keeps the mark and the number.
    record.advance_numbers(1);
    EXPECT_EQ(derived->value(), "#5");
}

TEST_F(RecordVariables, LookupsWalkUpTheParents) {
    EXPECT_EQ(child.find_variable("Only", false), nullptr);
    // The same object is expected, not a copy, so a change made through the child's lookup reaches
    // the parent's variable.
    EXPECT_EQ(child.find_variable("Only", true), parent.find_variable("Only", false));
    EXPECT_EQ(child.variable_count(false), 2);
    // Hidden variables count too: the child's "Name" and "Open" take indexes 0 and 1, the parent's
    // "Name" and "Only" 2 and 3.
    EXPECT_EQ(child.variable_count(true), 4);
    EXPECT_EQ(child.variable_at(1, true)->tag(), "Open");
    EXPECT_EQ(child.variable_at(3, true)->tag(), "Only");
    EXPECT_EQ(child.variable_at(4, true), nullptr);
    EXPECT_EQ(child.variable_at(-1, true), nullptr);
    // Index 2 is valid when the parents are included, but past the end for the child's own two
    // variables.
    EXPECT_EQ(child.variable_at(2, false), nullptr);
}

TEST_F(RecordVariables, SetVariableChangesTheFoundOneOrAddsItsOwn) {
    // The child has no "Only" of its own, so the value lands in the parent's variable.
    child.set_variable("Only", "changed", true);
    EXPECT_EQ(variable(parent, "Only").value(), "changed");
    child.set_variable("New", "v", false);
    EXPECT_TRUE(variable(child, "New").is_initialised());
    // Giving a value to an open variable also settles it.
    child.set_variable("Open", "typed", false);
    EXPECT_TRUE(variable(child, "Open").is_initialised());
}

TEST_F(RecordVariables, CopyVariablesKeepsSettledValuesUnlessOverwriting) {
    HVDBObject source;
    add(source, "Name", "FromSource", true);
    add(source, "Open", "filled", true);
    add(source, "Extra", "x", true);
    // "Name" is settled and stays, "Open" has no value yet and is filled, "Extra" is missing and
    // is added. The second call differs only in its last argument, which lets settled values be
    // replaced.
    ASSERT_FALSE(is_error(child.copy_variables_from(source, false, false, false)));
    EXPECT_EQ(variable(child, "Name").value(), "Abc");
    EXPECT_EQ(variable(child, "Open").value(), "filled");
    EXPECT_EQ(variable(child, "Extra").value(), "x");
    ASSERT_FALSE(is_error(child.copy_variables_from(source, false, false, true)));
    EXPECT_EQ(variable(child, "Name").value(), "FromSource");
}

// Stored data may make two records each other's parent: every walk up ends.
TEST_F(RecordVariables, ParentCycleEndsEveryWalk) {
    hvtest::QuietErrors quiet;
    HVDBObject a;
    HVDBObject b;
    add(a, "Here", "a", true);
    a.attach_to_parent(&b, "C", "", nullptr);
    b.attach_to_parent(&a, "C", "", nullptr);
    EXPECT_EQ(a.find_variable("Missing", true), nullptr);
    // The walk goes a, b, a, b and so on up to the depth limit. Only a holds a variable, so half
    // of the records visited add one to the count.
    EXPECT_EQ(a.variable_count(true), HVDBObject::kMaxParentDepth / 2);
    EXPECT_EQ(a.variable_at(HVDBObject::kMaxParentDepth, true), nullptr);
    std::string text = "$<Missing>";
    EXPECT_EQ(a.expand_text(text, false, nullptr), HVErrC_okNotFinished);
    EXPECT_EQ(HVError::instance()->current_message(0),
              "The parents of record -1 form a cycle; the walk stops after 10000 records.");
    // Four carets lead from a to b, a, b and back to a, where "Here" is found: a cycle does no
    // harm to a reference that ends before the limit.
    text = "$<^^^^Here>";
    EXPECT_EQ(a.expand_text(text, false, nullptr), HVErrC_okFinished);
    EXPECT_EQ(text, "a");
}

TEST_F(RecordVariables, ReferenceParsingGivesNameModifierAndLevels) {
    std::string name;
    char modifier = 0;
    int levels = 0;
    const std::string text = "x $<%u^^Tag:home> y";
    EXPECT_EQ(HVDBObject::find_reference(text, 0), 2);
    // No further reference is reported as the text's length, not as -1, so a caller can use the
    // result directly as the end of the plain text.
    EXPECT_EQ(HVDBObject::find_reference(text, 3), static_cast<int>(text.size()));
    // The result is the index of the reference's last character, here the '>' at 16. The name
    // keeps its ":home" ending, and the modifier keeps its case.
    EXPECT_EQ(HVDBObject::parse_reference(text, 2, name, modifier, levels), 16);
    EXPECT_EQ(name, "Tag:home");
    EXPECT_EQ(modifier, 'u');
    EXPECT_EQ(levels, 2);
    // Without a '>' the last character of the text ends the reference, here index 3, and a "%U"
    // with nothing behind it is handed back as the name.
    EXPECT_EQ(HVDBObject::parse_reference_name("$<%U", 0, name), 3);
    EXPECT_EQ(name, "%U");
}

// The search stops where the library's search of the text would, at every
// start: marks at both ends, a lone '$', a '$' doubled, an empty text.
TEST_F(RecordVariables, ReferenceSearchMatchesTheTextSearch) {
    const char* const texts[] = {"", "$", "<", "$<", "x$", "$$<a>", "a$<b>$<c>", "$ <x> $<", "no mark at all"};
    for (const std::string text : texts) {
        // The starts run to one past the text's length, where std::string::find still has a
        // defined answer, npos; find_reference must then give the length. In "a$<b>$<c>" a start
        // at 2 finds the mark at 5.
        for (std::size_t pos = 0; pos <= text.size() + 1; ++pos) {
            const std::size_t found = text.find("$<", pos);
            const int expected = static_cast<int>(found == std::string::npos ? text.size() : found);
            EXPECT_EQ(HVDBObject::find_reference(text, static_cast<int>(pos)), expected) << text << " from " << pos;
        }
    }
}

TEST_F(RecordVariables, SystemValuesComeFromTheRecord) {
    recordtest::ProvidingRecord record("Due");
    HVVariable* due = add(record, "Due", "", false);
    // This flag makes the evaluation ask the record for the value instead of using a spec.
    due->set_sys_value(true);
    ASSERT_FALSE(is_error(record.evaluate_variables()));
    EXPECT_EQ(due->value(), "own Due");
    EXPECT_EQ(record.system_value_of("Due:home"), "own Due");
    // A plain HVDBObject has no value of its own to offer and answers with a reference to the tag,
    // without the part from the colon on.
    EXPECT_EQ(HVDBObject().system_value_of("Due:home"), "$<Due>");
}

TEST_F(RecordVariables, ValidationAsksTheRecordClass) {
    std::string error;
    // A plain record raises no objection, even though its "Open" has no value.
    EXPECT_TRUE(child.validate_variable("Name:home", "x", error));
    EXPECT_TRUE(child.validate_variables(error));
}

}  // namespace

#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/spec/hvvarspec.h"

namespace {

HVVarSpec* definition(const std::string& tag, bool derived) {
    return new HVVarSpec(tag, derived ? "1" : "", derived, false, false, false, false, 'n', "");
}

TEST(RecordSpecs, CheckSpecFitsTheVariablesToTheSpec) {
    // Declared before the record, whose variables share the spec's definitions, so that it is
    // destroyed after them.
    HVObjectSpec spec("Kind");
    spec.add_var_spec(definition("Shared", false));
    spec.add_var_spec(definition("NewTyped", false));
    spec.add_var_spec(definition("NewDerived", true));
    std::unique_ptr<HVDBObject> record = recordtest::read_record(
        "{HVDBObject\n!V!Kept#1 value\n!V!Dropped#0 \n!V!Shared#1 \n}\n");
    // Neither "Kept" nor "Dropped" is in the spec: the one marked #1 with a value stays, the one
    // marked #0 and empty goes. New variables follow those already there, in the spec's order.
    ASSERT_FALSE(is_error(record->check_spec(&spec)));
    std::vector<std::string> tags;
    for (int i = 0; i < record->variable_count(false); ++i)
        tags.push_back(record->variable_at(i, false)->tag());
    EXPECT_EQ(tags, (std::vector<std::string>{"Kept", "Shared", "NewTyped", "NewDerived"}));
    // Read from a file: a newly defined empty value counts as answered.
    EXPECT_TRUE(variable(*record, "NewTyped").is_initialised());
    EXPECT_EQ(variable(*record, "NewDerived").value(), "1");
    EXPECT_EQ(record->spec_id(), spec.id());
    // Changed after the check on purpose: the record's variable sees the new text only if it
    // refers to the definition itself and not to a copy.
    spec.find_var_spec("Shared")->set_spec("seen through the record");
    EXPECT_EQ(variable(*record, "Shared").spec(), "seen through the record");
}

std::string definition_block(const std::string& tag, const std::string& text) {
    return "@varSpec\n{HVVarSpec\n!t!" + tag + "\n!s!" + text + "\n}\n";
}

// A stored spec can hold a tag twice: the record gets one variable for it, at
// the first place, sharing the later definition; tags alike in length and ends
// stay apart.
TEST(RecordSpecs, ANewRecordGetsOneVariableATagInTheSpecsOrder) {
    std::unique_ptr<HVObject> read = recordtest::read_record(
        "{HVObjectSpec\n!name!Kind\n" + definition_block("a", "1") + definition_block("abc", "") +
        definition_block("a", "2") + definition_block("axc", "3") + definition_block("a", "4") + "}\n");
    // Only a typed view of the object; the unique_ptr above still owns it and must stay alive
    // while the spec is used.
    HVObjectSpec* spec = dynamic_cast<HVObjectSpec*>(read.get());
    ASSERT_NE(spec, nullptr);
    // The spec itself keeps all the repeated tags; they are folded into one variable only when a
    // record is checked against it.
    ASSERT_EQ(spec->var_spec_count(), 5);
    HVDBObject fresh;
    HVDBObject holding;
    // A variable the record already holds keeps its place and value, so "axc" comes first with
    // "typed" and the definition's "3" is not used.
    add(holding, "axc", "typed", true);
    for (HVDBObject* record : {&fresh, &holding}) {
        ASSERT_FALSE(is_error(record->check_spec(spec)));
        std::vector<std::string> values;
        for (int i = 0; i < record->variable_count(false); ++i) {
            const HVVariable* each = record->variable_at(i, false);
            values.push_back(each->tag() + "=" + each->value());
        }
        const std::vector<std::string> expected =
            record == &fresh ? std::vector<std::string>{"a=4", "abc=", "axc=3"}
                             : std::vector<std::string>{"axc=typed", "a=4", "abc="};
        EXPECT_EQ(values, expected);
        // Index 4 is the last definition of "a", so seeing its change through the record shows
        // which of the three is shared.
        spec->var_spec_at(4)->set_spec("seen");
        EXPECT_EQ(variable(*record, "a").spec(), "seen");
        // Both records use the same spec, so the text is put back; otherwise the second would not
        // get "a=4".
        spec->var_spec_at(4)->set_spec("4");
    }
}

TEST(RecordSpecs, ClassesWithoutSpecsRefuseThem) {
    hvtest::QuietErrors quiet;
    HVObjectSpec spec("Kind");
    HVObjectSpec other("Other");
    // The refusal comes as an exception, not as a returned status, so the call has to run inside a
    // helper that catches it and gives its message.
    EXPECT_EQ(hvtest::thrown_message([&] { other.check_spec(&spec); }),
              "This object does not use object specs.");
}

}  // namespace
