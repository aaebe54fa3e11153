// A new record fitted to a spec with every kind of definition (plain and empty
// defaults, expressions, references to its own and its parent's variables,
// prompts, auto-numbers, system values, a value the record provides itself, a
// failing expression and a reference that stays open): the dump of each of its
// variables and its written text, after the fit and after a second evaluation,
// match the text kept beside the test.
#include <gtest/gtest.h>

#include "LibCore/debug/hvdump.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvvarspec.h"
#include "LibDatabase/tests/recordtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <string>
#include <vector>

namespace {

const std::vector<recordtest::Definition> kDefinitions = {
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

TEST(RecordFreshFit, ANewRecordsVariablesMatchTheKeptText) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(recordtest::kNow);
    HVObjectSpec spec("Kind");
    recordtest::add_definitions(spec, kDefinitions);
    HVDBObject parent;
    parent.add_variable(new HVVariable("Family", "orchard", true));
    recordtest::ProvidingRecord record("Own");
    record.attach_to_parent(&parent, "C", "M", nullptr);
    ASSERT_FALSE(is_error(record.check_spec(&spec)));
    std::string got = "== fitted\n" + recordtest::described(record);
    ASSERT_FALSE(is_error(record.evaluate_variables()));
    got += "== evaluated again\n" + recordtest::described(record);
    EXPECT_EQ(got, hvtest::read_file(HV_TEST_DATA("record/fresh_fit.golden")));
}

}  // namespace
