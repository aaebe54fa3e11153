// Parameter declarations: options and their names, groups, values, tagged
// values, the set and their dumps.
#include "LibCore/param/hvparambase.h"
#include "LibCore/param/hvparamoption.h"
#include "LibCore/param/hvparamoptiongroup.h"
#include "LibCore/param/hvparamset.h"
#include "LibCore/param/hvparamvalue.h"
#include "LibCore/tests/paramtestsupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// An expected name that is empty means the argument is positional, not an option.
struct OptionNameCase {
    const char* argument;
    const char* name;
};

// One dash goes with one letter and two dashes with a longer word. An argument that breaks this,
// such as --h or -help, comes back with its dashes and so cannot equal a declared name. A digit
// after a single dash makes it a value, so -5 and -5x can be passed as data. Nothing is split at
// an equals sign: --opt=x yields the name opt=x.
TEST(ParamOptionName, TellsOptionsFromPositionalArguments) {
    const OptionNameCase cases[] = {
        {"--help", "help"}, {"--h", "--h"}, {"-h", "h"},    {"-help", "-help"}, {"-5", ""},
        {"-5x", ""},        {"--", ""},     {"-", ""},       {"--5", "--5"},     {"file.txt", ""},
        {"", ""},           {"--opt=x", "opt=x"}};
    for (const OptionNameCase& c : cases) {
        EXPECT_EQ(c.name, HVParamOption::option_name(c.argument)) << c.argument;
    }
}

// The length of each name fixes its dashes: x answers to -x only and extra to --extra only. Case
// counts as well.
TEST(ParamOption, MatchesItsNameAndEquivalentWithTheirDashes) {
    HVParamOption option("x", "E", false, true, true, "extra");
    EXPECT_TRUE(option.matches("-x"));
    EXPECT_TRUE(option.matches("--extra"));
    EXPECT_FALSE(option.matches("--x"));
    EXPECT_FALSE(option.matches("-extra"));
    EXPECT_FALSE(option.matches("-X"));
    // Without a main name the equivalent is not enough: the option matches nothing and its spec
    // stays empty, even when the trailing space is asked for.
    HVParamOption unnamed("", "D", false, false, false, "alias");
    EXPECT_FALSE(unnamed.matches("--alias"));
    EXPECT_EQ("", unnamed.option_spec(true));
}

// The flag passed to option_spec adds one trailing space, so that specs can be strung together. In
// the usage line the spec is right-aligned to column 25, indent included: 3 of indent, 8 of fill
// and 14 of spec.
TEST(ParamOption, SpecAndUsageLine) {
    HVParamOption option("x", "E", false, true, true, "extra");
    EXPECT_EQ("-x|--extra ARG", option.option_spec(false));
    EXPECT_EQ("-x|--extra ARG ", option.option_spec(true));
    EXPECT_EQ("           -x|--extra ARG  E (required)", option.usage_line("   ", 25, "  "));
    HVParamOption wide("a-very-long-option-name", "W", false, false, true, "");
    // A spec that reaches the width gets no fill, and a mandatory flag no mark.
    EXPECT_EQ("   --a-very-long-option-name  W", wide.usage_line("   ", 25, "  "));
}

// Brackets mark a value that may be left out. The width again includes the indent: 4 of indent, 17
// of fill and 4 for "file" make 25, which is why 21 spaces are expected.
TEST(ParamValue, SynopsisAndUsageLine) {
    std::string target;
    HVParamValue optional("file", "F", &target, false);
    HVParamValue required("db", "D", &target, true);
    EXPECT_EQ("[file]", optional.synopsis());
    EXPECT_EQ("db", required.synopsis());
    EXPECT_EQ(std::string(21, ' ') + "file  F", optional.usage_line("    ", 25, "  "));
}

// Hiding affects the usage text only. The group's heading is still printed, and find_option still
// returns the stored option, so a hidden option can be matched like others.
TEST(ParamOptionGroup, UsageLeavesHiddenOptionsOut) {
    HVParamOptionGroup group("G", "Group");
    HVParamOption hidden("q", "Q", false, false, false, "");
    hidden.set_hidden(true);
    group.add_option(hidden);
    std::ostringstream out;
    group.usage(out);
    EXPECT_EQ("  G options:\n\n\n", out.str());
    EXPECT_EQ(group.option(0), group.find_option("q"));
    EXPECT_EQ(nullptr, group.find_option("Q"));
}

// An index below zero or past the last value gives an empty string, so callers may ask without
// checking the count first.
TEST(ParamBase, ValueOutsideTheListIsEmpty) {
    HVParamBase param("p", "", false, false);
    EXPECT_EQ(0, param.value_count());
    EXPECT_EQ("", param.value(-1));
    param.set_value("a", "");
    EXPECT_EQ("", param.value(1));
}

// A single-valued parameter replaces its value on each set. Writing the value it already holds
// does not count as a change, which lets callers skip work when nothing differs.
TEST(ParamBase, SourceRuleOfSingleValues) {
    HVParamBase param("p", "", false, false);
    param.set_value("a", "");
    param.set_value("b", "");
    EXPECT_EQ(1, param.value_count());
    EXPECT_EQ("b", param.value(0));
    // The stamp is drawn after the set-up writes, so that only the writes below it can count as
    // changes.
    const int stamp = HVParamBase::next_stamp();
    param.set_value("b", "");
    EXPECT_FALSE(param.changed_since(stamp));
    param.set_value("c", "");
    EXPECT_TRUE(param.changed_since(stamp));
}

// Values from one source are appended in the order they are set. The first value from another
// source discards the whole list, so a and b from the empty source give way to c alone.
TEST(ParamBase, SourceRuleOfMultipleValues) {
    HVParamBase param("p", "", true, false);
    param.set_value("a", "");
    param.set_value("b", "");
    ASSERT_EQ(2, param.value_count());
    EXPECT_EQ("a", param.value(0));
    EXPECT_EQ("b", param.value(1));
    param.set_value("c", "/cfg/p.cfg");
    ASSERT_EQ(1, param.value_count());
    EXPECT_EQ("c", param.value(0));
    EXPECT_EQ("/cfg/p.cfg", param.latest_source());
}

// Clearing drops the values and the source but is invisible to changed_since. Code that watches
// stamps will not notice it.
TEST(ParamBase, ClearValuesKeepsTheStamp) {
    HVParamBase param("p", "", true, false);
    param.set_value("a", "src");
    const int stamp = HVParamBase::next_stamp();
    param.clear_values();
    EXPECT_FALSE(param.changed_since(stamp));
    EXPECT_EQ("", param.latest_source());
    EXPECT_EQ(0, param.value_count());
}

// An entry is split at its first equals sign, so A=b=c has the tag A and the value b=c. The value
// ends at a line break, and an entry without an equals sign is found under the empty tag.
TEST(ParamBase, TaggedValues) {
    HVParamBase param("System", "", true, false);
    param.set_value("LastFile=x", "f");
    param.set_value("A=b=c", "f");
    param.set_value("k=v\nmore", "f");
    param.set_value("plain", "f");
    EXPECT_EQ("b=c", param.tag_value("A"));
    EXPECT_EQ("v", param.tag_value("k"));
    EXPECT_EQ("plain", param.tag_value(""));
    EXPECT_EQ("", param.tag_value("missing"));
}

// Entries that share a tag are rewritten in place and none is dropped. A tag not yet present is
// appended, here at index 2, and the list keeps its source f.
TEST(ParamBase, SetTagValueRewritesEverySharedTag) {
    HVParamBase param("System", "", true, false);
    param.set_value("K=1", "f");
    param.set_value("K=2", "f");
    EXPECT_EQ(HVErrC_ok, param.set_tag_value("K", "3"));
    EXPECT_EQ("K=3", param.value(0));
    EXPECT_EQ("K=3", param.value(1));
    const int stamp = HVParamBase::next_stamp();
    // Both entries already read K=3, so this write changes nothing and the stamp stays.
    param.set_tag_value("K", "3");
    EXPECT_FALSE(param.changed_since(stamp));
    param.set_tag_value("New", "x");
    EXPECT_TRUE(param.changed_since(stamp));
    EXPECT_EQ("New=x", param.value(2));
    EXPECT_EQ("f", param.latest_source());
}

// Tags need a list to live in, so a parameter that holds one value throws and stores nothing. The
// message names the tag but leaves the value out, because error texts may be shown or logged.
TEST(ParamBase, SetTagValueOnASingleValueIsRefused) {
    HVParamBase param("single", "", false, false);
    EXPECT_THROW(param.set_tag_value("Token", "s3cr3t"), HVErrDetails);
    const std::string message = paramtest::take_error_message();
    EXPECT_EQ(0, param.value_count());
    EXPECT_NE(std::string::npos, message.find("Attempting to set tag Token, value "));
    EXPECT_EQ(std::string::npos, message.find("s3cr3t"));
}

// A bound variable keeps what it held until its parameter has a value, so defaults can be set in
// the variable itself. Apply writes through the bound pointers and may be called repeatedly, which
// means the variables must still exist at each call.
TEST(ParamBase, ApplyWritesBoundVariablesOnlyWhenValued) {
    bool flag = true;
    HVParamOption option("f", "", &flag, "");
    HVParamSet set;
    set.add(option);
    set.apply();
    EXPECT_TRUE(flag);
    std::string target = "default";
    HVParamValue value("v", "", &target, false);
    set.add(value);
    set.apply();
    EXPECT_EQ("default", target);
    set.set_value("v", "given", "");
    set.apply();
    EXPECT_EQ("given", target);
}

// A repeated declaration is dropped without an error, so the order of the add calls decides which
// description survives. Setting an unknown name is ignored as well and does not declare it.
TEST(ParamSet, KeepsTheFirstDeclarationOfAName) {
    HVParamSet set;
    set.add(HVParamBase("p", "first", false, false));
    set.add(HVParamBase("p", "second", false, false));
    ASSERT_EQ(1, set.param_count());
    EXPECT_EQ("first", set.find("p")->description());
    set.set_value("unknown", "x", "");
    EXPECT_EQ(nullptr, set.find("unknown"));
}

// The comparison is strict. If the write took stamp n, the next one drawn is n + 1, so stamp holds
// n: not changed since n, but changed since n - 1. This relies on no other stamp being drawn
// between the two calls.
TEST(ParamBase, StampComparison) {
    HVParamBase param("p", "", false, false);
    param.set_value("a", "");
    const int stamp = HVParamBase::next_stamp() - 1;
    EXPECT_FALSE(param.changed_since(stamp));
    EXPECT_TRUE(param.changed_since(stamp - 1));
}

// The tag decides, not the parameter: System is an ordinary name, yet its GoogleToken entry is
// masked while Colour stays readable.
TEST(ParamBase, DumpMasksSecretSettings) {
    HVParamBase param("System", "S", true, false);
    param.set_value("GoogleToken=abc123", "f");
    param.set_value("Colour=red", "f");
    std::ostringstream out;
    param.dump(out, 0);
    EXPECT_EQ(std::string::npos, out.str().find("abc123"));
    EXPECT_NE(std::string::npos, out.str().find("Colour=red"));
    EXPECT_NE(std::string::npos, out.str().find("GoogleToken=********"));
}

}  // namespace
