// Modes matched against argument lists: mandatory and optional values, options,
// rejections, usage blocks.
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/param/hvparamset.h"
#include "LibCore/param/hvparamvaluegroup.h"
#include "LibCore/tests/paramtestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using paramtest::fill_args;
using paramtest::take_error_message;

// Every rejected argument list is a user error of the invalid-parameter code.
int rejected() { return 100000 + HVErrC_ParamInvalid; }

// A mode with values and option groups, the store and own sets filled from it.
class ModeMatch : public ::testing::Test {
protected:
    // Call this once the mode has its values and groups, and before the first match, since both
    // sets take their declarations from the mode as it stands.
    void build(HVParamValueGroup& mode) {
        mode.add_to_set(store);
        mode.add_to_set(own);
    }
    // Matching consumes the list: what it accepts is removed from args, so each call fills the
    // list anew. The two sets are not reset, and a second match in one test starts from the values
    // the first one left.
    int match(const HVParamValueGroup& mode, const std::vector<const char*>& arguments) {
        fill_args(args, arguments);
        return mode.match(args, store, own);
    }
    // The name must be declared by the mode that was built, because find returns null for an
    // unknown one and the result is dereferenced here.
    const HVParamBase& held(const std::string& name) { return *store.find(name); }

    paramtest::QuietUserErrors quiet;
    HVParamSet store;
    HVParamSet own;
    HVPtrArray<std::string> args;
    std::string first, second;
};

// Takes a braced list so that a test can declare its options in one expression. They are added in
// the order given.
HVParamOptionGroup group_with(std::initializer_list<HVParamOption> options) {
    HVParamOptionGroup group("G", "Group");
    for (const HVParamOption& option : options) group.add_option(option);
    return group;
}

// The message names the value that found no argument.
TEST_F(ModeMatch, MissingMandatoryValue) {
    HVParamValueGroup mode("", "D", "");
    mode.add_value(HVParamValue("v", "V", &first, true));
    build(mode);
    EXPECT_EQ(rejected(), match(mode, {}));
    EXPECT_EQ("Too few parameters (missing v).", take_error_message());
}

// The optional value takes "a" and nothing is declared for "b". The match fails, but the value
// already stored stays in the store, so a failed status does not mean an untouched store.
TEST_F(ModeMatch, LeftoverArgument) {
    HVParamValueGroup mode("", "D", "");
    mode.add_value(HVParamValue("o", "O", &first, false));
    build(mode);
    EXPECT_EQ(rejected(), match(mode, {"a", "b"}));
    EXPECT_EQ("Too many parameters (starting from b).", take_error_message());
    EXPECT_EQ("a", held("o").value(0));
}

// Mandatory values have first claim. With one argument none is spare, so o is passed over although
// it is declared first and m gets "a". With two arguments one is spare, and o takes "a" while m
// takes "b".
TEST_F(ModeMatch, OptionalValueTakesAnArgumentOnlyWhenOneIsSpare) {
    HVParamValueGroup mode("", "D", "");
    mode.add_value(HVParamValue("o", "O", &first, false));
    mode.add_value(HVParamValue("m", "M", &second, true));
    build(mode);
    EXPECT_EQ(HVErrC_ok, match(mode, {"a"}));
    EXPECT_EQ(0, held("o").value_count());
    EXPECT_EQ("a", held("m").value(0));
    EXPECT_EQ(HVErrC_ok, match(mode, {"a", "b"}));
    EXPECT_EQ("a", held("o").value(0));
    EXPECT_EQ("b", held("m").value(0));
}

// An option's value need not follow it directly: --opt is still waiting when --flag is recognised,
// and then receives x. The empty list afterwards shows that everything was consumed.
TEST_F(ModeMatch, OptionValuesAndFlags) {
    HVParamValueGroup mode("", "D", "");
    mode.add_option_group(group_with({HVParamOption("opt", "O", false, true, false, ""),
                                      HVParamOption("flag", "F", false, false, false, "")}));
    build(mode);
    EXPECT_EQ(HVErrC_ok, match(mode, {"--opt", "--flag", "x"}));
    EXPECT_EQ("x", held("opt").value(0));
    EXPECT_EQ(1, held("flag").value_count());
    EXPECT_EQ(0, args.size());
    // A dash followed by a digit is not read as an option, so negative numbers can be given as
    // values.
    EXPECT_EQ(HVErrC_ok, match(mode, {"--opt", "-5"}));
    EXPECT_EQ("-5", held("opt").value(0));
}

// A single-valued option keeps its first occurrence, and a multiple one lists the last occurrence
// first. Both results are the same as setting the values from the end of the line backwards: b is
// written first, then a replaces it or is appended after it.
TEST_F(ModeMatch, RepeatedOptions) {
    HVParamValueGroup mode("", "D", "");
    mode.add_option_group(group_with({HVParamOption("one", "O", false, true, false, ""),
                                      HVParamOption("many", "M", true, true, false, "")}));
    build(mode);
    EXPECT_EQ(HVErrC_ok, match(mode, {"--one", "a", "--one", "b", "--many", "a", "--many", "b"}));
    EXPECT_EQ("a", held("one").value(0));
    ASSERT_EQ(2, held("many").value_count());
    EXPECT_EQ("b", held("many").value(0));
    EXPECT_EQ("a", held("many").value(1));
}

// One argument list with the exact message its rejection must leave.
struct RejectedCase {
    std::vector<const char*> arguments;
    const char* message;
};

TEST_F(ModeMatch, RejectedOptions) {
    HVParamValueGroup mode("", "D", "");
    mode.add_option_group(group_with({HVParamOption("opt", "O", false, true, false, ""),
                                      HVParamOption("x", "X", false, false, false, "")}));
    build(mode);
    // In turn: no argument is left for the value; -q looks like an option, so it is not taken as
    // the value; an equals sign does not attach a value, so the whole word is an unknown name; and
    // x is a single letter, which needs one dash.
    const RejectedCase cases[] = {{{"--opt"}, "Option --opt requires a value"},
                                  {{"--opt", "-q"}, "Invalid option -q"},
                                  {{"--opt=x"}, "Invalid option --opt=x"},
                                  {{"--x"}, "Invalid option --x"}};
    // The cases share one mode and store. Each message is taken before the next match, so that no
    // case reads the text of the one before it.
    for (const RejectedCase& c : cases) {
        const int status = match(mode, c.arguments);
        EXPECT_EQ(rejected(), status);
        // The severity is the hundred-thousands part of the status: 100000 plus the code gives 1.
        EXPECT_EQ(1, status_severity(status));
        EXPECT_EQ(c.message, take_error_message());
    }
}

// What counts is that the store holds a value, not where it came from. An empty command line fails
// at first and passes once a value with a file as its source is present, so configuration has to
// be in the store before the match.
TEST_F(ModeMatch, RequiredOptionNeedsAValueFromSomewhere) {
    HVParamValueGroup mode("", "D", "");
    mode.add_option_group(group_with({HVParamOption("opt", "O", false, true, true, "")}));
    build(mode);
    EXPECT_EQ(rejected(), match(mode, {}));
    EXPECT_EQ("The opt option must have a value supplied", take_error_message());
    store.set_value("opt", "from-file", "/cfg/prog.cfg");
    EXPECT_EQ(HVErrC_ok, match(mode, {}));
}

// A mode that declares no values has no place for a positional argument, so even one is too many.
TEST_F(ModeMatch, ModeWithoutValuesRejectsAFile) {
    HVParamValueGroup help("h", "Help", "help");
    build(help);
    EXPECT_EQ(rejected(), match(help, {"file.db"}));
    EXPECT_EQ("Too many parameters (starting from file.db).", take_error_message());
}

// The expected block is kept in a data file because spacing and blank lines count. A change to the
// usage layout has to be made there too.
TEST(ParamModeUsage, TenLineBlock) {
    std::string file;
    HVParamValueGroup mode("", "D", "");
    mode.add_value(HVParamValue("file", "F", &file, false));
    HVParamOptionGroup group("G", "Group");
    group.add_option(HVParamOption("x", "E", false, true, true, "extra"));
    mode.add_option_group(group);
    std::ostringstream out;
    mode.usage("prog", out);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("param/mode_usage.txt")), out.str());
}

// A hidden group leaves neither a heading nor a hint in the synopsis. The space before the first
// line break belongs to the expected text.
TEST(ParamModeUsage, NamedModeWithHiddenGroups) {
    HVParamValueGroup mode("h", "Display this help page.", "help");
    HVParamOptionGroup hidden("S", "System");
    hidden.set_hidden(true);
    mode.add_option_group(hidden);
    std::ostringstream out;
    mode.usage("prog", out);
    EXPECT_EQ("prog -h|--help \n\n    Display this help page.\n\n", out.str());
}

// With a single argument there would be no telling whether a or b should take it, so such a mode
// is refused before any matching. This is a mistake in the declaration, not in the user's input,
// and it carries severity 3 where a rejected argument carries 1.
TEST(ParamModeValidate, TwoOptionalValuesAreAmbiguous) {
    std::string a, b;
    HVParamValueGroup mode("", "D", "");
    mode.add_value(HVParamValue("a", "A", &a, false));
    mode.add_value(HVParamValue("b", "B", &b, false));
    EXPECT_THROW(mode.validate(), HVErrDetails);
    EXPECT_EQ(HVErrC_ParamAmbiguous, HVError::instance()->current_code());
    EXPECT_EQ(3, HVError::instance()->current_detail()->severity());
    EXPECT_EQ("Greater than 1 optional values.", take_error_message());
}

}  // namespace
