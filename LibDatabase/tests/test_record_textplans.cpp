// The fit of a record to its spec expands a value that still holds its
// definition's text by the spec's plan of that text. The general expansion of
// the same record must end alike: each variable's dump (value, settled state,
// expression cache), the parent's auto-number, the written record and every
// call the record's class sees, in order.
#include <gtest/gtest.h>

#include "LibDatabase/db/hvdbtextplan.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace recordtextplans {

using Shape = HVDBTextPlan::Shape;

// A record that notes each value handed to it.
class NotingRecord : public HVDBObject {
public:
    explicit NotingRecord(std::vector<std::string>& calls) : m_calls(calls) {}
    void on_variable_set(const std::string& tag, const std::string& value) override {
        m_calls.push_back("set " + tag + "=" + value);
        HVDBObject::on_variable_set(tag, value);
    }

private:
    std::vector<std::string>& m_calls;
};

struct Typed {
    const char* tag;
    const char* value;
};

struct Ending {
    std::string described;
    std::vector<std::string> calls;
};

// Evaluates a record holding an unsettled variable per definition (the typed
// ones settled with their values) below a parent with a value and an
// auto-number, twice, and then a copy of it: by the fit (planned) or by the
// general evaluation.
Ending evaluated(HVObjectSpec& spec, const std::vector<Typed>& typed, bool planned) {
    Ending ending;
    HVDBObject parent;
    parent.add_variable(new HVVariable("Family", "orchard", true));
    const HVVarSpec serial("Serial", "0041", false, false, false, true, false, 'n', "");
    parent.add_variable(new HVVariable(serial, true))->set_value("0041", true);
    NotingRecord record(ending.calls);
    record.attach_to_parent(&parent, "C", "M", nullptr);
    for (int i = 0; i < spec.var_spec_count(); ++i) record.add_variable(new HVVariable(*spec.var_spec_at(i), false));
    for (const Typed& t : typed) recordtest::variable(record, t.tag).set_value(t.value, true);
    for (int round = 0; round < 2; ++round) {
        ending.calls.push_back("round");
        EXPECT_FALSE(is_error(planned ? record.check_spec(&spec) : record.evaluate_variables()));
    }
    // A copy's values are not cached: a reference works the value out when it
    // reads it. The general way shares the definitions as the fit does.
    NotingRecord copied(record);
    ending.calls.push_back("copied");
    for (int i = 0; i < spec.var_spec_count() && !planned; ++i)
        copied.variable_at(i, false)->share_definition(*spec.var_spec_at(i));
    EXPECT_FALSE(is_error(planned ? copied.check_spec(&spec) : copied.evaluate_variables()));
    ending.described = recordtest::described(record) + "copied:\n" + recordtest::described(copied) + "parent:\n" +
                       recordtest::described(parent);
    return ending;
}

struct Case {
    const char* name;
    const char* text;  // of the variable "Subject", derived or not
    bool derived;
    Shape shape;
    std::vector<Typed> typed;
};

// Besides the subject the spec defines Name, Count (an auto-number), Raw and
// Late (a value settled by a later variable), in that order.
const Case kCases[] = {
    {"plain text", "apple", false, Shape::References, {}},
    {"one reference", "$<Name> label", true, Shape::References, {}},
    {"case marks", "$<%UName>-$<%lName>-$<%xName>", true, Shape::References, {}},
    {"the parent's value", "$<^Family> of $<Name>", true, Shape::References, {}},
    {"past the last parent", "$<^^Family>!", true, Shape::References, {}},
    {"a missing variable", "$<Missing> stays, $<Name> goes", false, Shape::References, {}},
    {"a variable settled later in the pass", "[$<Late>]", true, Shape::References, {}},
    {"an auto-number", "no $<Count>", false, Shape::References, {}},
    {"an auto-number read by a derived value", "no $<Count>", true, Shape::References, {}},
    {"the parent's auto-number", "#$<^Serial>", false, Shape::References, {}},
    {"a value holding marks", "$<Raw>!", true, Shape::References, {{"Raw", "keep $=(4*5) and $<Name>"}}},
    {"a value ending in a mark's first character", "$<Raw>=(1+1)", true, Shape::References, {{"Raw", "cost $"}}},
    {"a value that starts a reference", "$<Raw>Name>", true, Shape::References, {{"Raw", "$<"}}},
    {"a whole expression", "$=(2*3)", true, Shape::Expression, {}},
    {"a whole expression, not derived", "$=(2+3)", false, Shape::Expression, {}},
    {"nested brackets", "$=(1+(2*3))", true, Shape::Expression, {}},
    {"an expression that fails", "$=(nosuch())", true, Shape::Expression, {}},
    {"an expression left open", "$=(1+2", true, Shape::Expression, {}},
    {"two expressions", "$=(1) and $=(2)", true, Shape::Other, {}},
    {"text after an expression", "$=(1+2) apples", true, Shape::Other, {}},
    {"an expression and a reference", "$<Name>: $=(7*6)", true, Shape::Other, {}},
    {"a lone mark character", "costs $5 $<Name>", true, Shape::Other, {}},
    {"a mark inside a name", "$<a$<Name>>", true, Shape::Other, {}},
    {"a reference left open", "$<Name", true, Shape::Other, {}},
};

HVObjectSpec* spec_for(const Case& c) {
    auto* spec = new HVObjectSpec("Kind");
    recordtest::add_definitions(*spec, {{"Name", "Item", false, false, false, false},
                                        {"Count", "0099", false, false, false, true},
                                        {"Subject", c.text, c.derived, false, false, false},
                                        {"Raw", "", false, false, false, false},
                                        {"Late", "$<Name>-late", true, false, false, false}});
    return spec;
}

TEST(RecordTextPlans, EachShapeIsKnownAtItsDefinitionsPlace) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<HVObjectSpec> spec(spec_for(c));
        const auto plans = spec->text_plans();
        ASSERT_EQ(plans->size(), 5u);
        EXPECT_EQ((*plans)[2].shape(), c.shape);
        EXPECT_TRUE((*plans)[2].shape() == Shape::Other || (*plans)[2].fits(c.text));
        EXPECT_FALSE((*plans)[2].fits(std::string(c.text) + " "));
        EXPECT_EQ((*plans)[3].shape(), Shape::Other);  // an empty text
    }
}

TEST(RecordTextPlans, ThePlannedFitEndsAsTheGeneralEvaluation) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<HVObjectSpec> spec(spec_for(c));
        const Ending planned = evaluated(*spec, c.typed, true);
        const Ending general = evaluated(*spec, c.typed, false);
        EXPECT_EQ(planned.described, general.described);
        EXPECT_EQ(planned.calls, general.calls);
    }
}

// A system value that settles is handed to the record the same way.
TEST(RecordTextPlans, ASettledSystemValueIsHandedOverAlike) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    HVObjectSpec spec("Kind");
    recordtest::add_definitions(spec, {{"Name", "Item", false, false, false, false},
                                       {"Shown", "$<Name> shown", false, false, true, false},
                                       {"Open", "$<Nothing>", false, false, true, false}});
    const Ending planned = evaluated(spec, {}, true);
    EXPECT_EQ(planned.described, evaluated(spec, {}, false).described);
    EXPECT_EQ(planned.calls, evaluated(spec, {}, false).calls);
    EXPECT_NE(std::find(planned.calls.begin(), planned.calls.end(), "set Shown=Item shown"), planned.calls.end());
}

// The plans are made again once a definition's text changes.
TEST(RecordTextPlans, AChangedTextIsPlannedAgain) {
    HVObjectSpec spec("Kind");
    recordtest::add_definitions(spec, {{"Name", "$=(1)", true, false, false, false}});
    const auto before = spec.text_plans();
    EXPECT_EQ((*before)[0].shape(), Shape::Expression);
    spec.var_spec_at(0)->set_spec("$<Other> now");
    const auto after = spec.text_plans();
    EXPECT_EQ((*after)[0].shape(), Shape::References);
    EXPECT_TRUE((*after)[0].fits("$<Other> now"));
    // The fit that held the old plans still reads them.
    EXPECT_TRUE((*before)[0].fits("$=(1)"));
}

}  // namespace recordtextplans
