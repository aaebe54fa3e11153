// A new record fitted to a spec with every kind of definition (plain and empty
// defaults, expressions, references to its own and its parent's variables,
// prompts, auto-numbers, system values, a value the record provides itself, a
// failing expression and a reference that stays open): the dump of each of its
// variables and its written text, after the fit and after a second evaluation,
// match the text kept beside the test.
#include <gtest/gtest.h>

#include "LibCore/debug/hvdump.h"
#include "LibDatabase/db/hvobjectspec.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/hvvarspec.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <sstream>
#include <string>

namespace {

struct Definition {
    const char* tag;
    const char* text;
    bool derived;
    bool prompt;
    bool sysValue;
    bool autoNumber;
};

const Definition kDefinitions[] = {
    {"Plain", "apple", false, false, false, false},
    {"Empty", "", false, false, false, false},
    {"Sum", "$=(1+2)", true, false, false, false},
    {"Pie", "$<Plain> pie", true, false, false, false},
    {"Early", "$<Late>!", false, false, false, false},
    {"Late", "$<Pie> and $=(2*3)", false, false, false, false},
    {"Upper", "$<^Family>/$<~UPlain>", true, false, false, false},
    {"Ask", "who?", false, true, false, false},
    {"Count", "007", false, false, false, true},
    {"Numbered", "no $<Count>", false, false, false, false},
    {"Sys", "", false, false, true, false},
    {"SysText", "kept $<Plain>", false, false, true, false},
    {"Own", "never read", false, false, false, false},
    {"Broken", "$=(nosuch())", false, false, false, false},
    {"Open", "$<Missing> stays", false, false, false, false},
};

std::string described(const HVDBObject& record) {
    std::ostringstream out;
    for (int i = 0; i < record.variable_count(false); ++i) {
        record.variable_at(i, false)->dump(out, 0);
        out << '\n';
    }
    out << recordtest::written(record);
    return out.str();
}

TEST(RecordFreshFit, ANewRecordsVariablesMatchTheKeptText) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    HVObjectSpec spec("Kind");
    for (const Definition& d : kDefinitions)
        spec.add_var_spec(new HVVarSpec(d.tag, d.text, d.derived, d.prompt, d.sysValue, d.autoNumber, false, 'n', ""));
    HVDBObject parent;
    parent.add_variable(new HVVariable("Family", "orchard", true));
    recordtest::ProvidingRecord record("Own");
    record.attach_to_parent(&parent, "C", "M", nullptr);
    ASSERT_FALSE(is_error(record.check_spec(&spec)));
    std::string got = "== fitted\n" + described(record);
    ASSERT_FALSE(is_error(record.evaluate_variables()));
    got += "== evaluated again\n" + described(record);
    EXPECT_EQ(got, hvtest::read_file(HV_TEST_DATA("record/fresh_fit.golden")));
}

}  // namespace
