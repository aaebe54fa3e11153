// The command-line parser: choosing the mode, common groups, usage, and the
// rejection shown with it.
#include "LibCore/error/hverrhandler.h"
#include "LibCore/error/hvscopederrorhandler.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamerrhandler.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/tests/paramtestsupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using paramtest::fill_args;
using paramtest::take_error_message;

// Each test starts with a parser that holds only the help and version modes, because a default
// mode changes how an argument list without a flag is judged. Tests that need one add it
// themselves before calling parse. The chosen mode is then read back from the store, where it
// leaves a value under its own name.
class CmdLine : public ::testing::Test {
protected:
    CmdLine() {
        parser.add_help_modes();
        parser.add_version_modes();
    }
    // The empty name makes this the mode that needs no flag. Its one value is optional, so an
    // empty argument list fits it too, and it is bound to the fixture's string.
    void add_default_mode() {
        HVParamValueGroup mode("", "Specify the file", "");
        mode.add_value(HVParamValue("file", "The file.", &file, false));
        parser.add_group(mode);
    }
    // Parameters are declared in the store first, because a set ignores values for names it does
    // not know. A mode added after this call would therefore be missing from the store.
    int parse(const std::vector<const char*>& arguments) {
        parser.add_to_set(store);
        fill_args(args, arguments);
        return parser.parse(args, store);
    }

    paramtest::QuietUserErrors quiet;
    HVParamCmdLine parser;
    HVParamSet store;
    HVPtrArray<std::string> args;
    std::string file;
};

// The chosen mode counts one value under its name, here the empty one, while the help mode h stays
// at zero.
TEST_F(CmdLine, EmptyListChoosesTheDefaultMode) {
    add_default_mode();
    EXPECT_EQ(HVErrC_ok, parse({}));
    ASSERT_NE(nullptr, store.find(""));
    EXPECT_EQ(1, store.find("")->value_count());
    EXPECT_EQ(0, store.find("h")->value_count());
}

// With nothing to fall back on, the message offers all five modes, including --tag and --release,
// which the usage text hides.
TEST_F(CmdLine, EmptyListWithoutADefaultModeListsEveryMode) {
    EXPECT_TRUE(is_error(parse({})));
    EXPECT_EQ(
        "Invalid commandline - Please specify one of:\n"
        "    -h|--help\n    --man\n    -v|--version\n    --tag\n    --release\n",
        take_error_message());
}

// Alone, "file" would fit the default mode, but --help further on selects h, which takes no
// values, so "file" is left over. The choice of h stays recorded although the parse fails, and the
// file value is never set.
TEST_F(CmdLine, ALaterArgumentNamingAModeWins) {
    add_default_mode();
    EXPECT_TRUE(is_error(parse({"file", "--help"})));
    EXPECT_EQ("Too many parameters (starting from file).", take_error_message());
    EXPECT_EQ(1, store.find("h")->value_count());
    EXPECT_EQ(0, store.find("file")->value_count());
}

// Once --help has chosen the mode, --version is checked as an option of that mode and is unknown
// there.
TEST_F(CmdLine, TheFirstModeArgumentDecides) {
    EXPECT_TRUE(is_error(parse({"--help", "--version"})));
    EXPECT_EQ("Invalid option --version", take_error_message());
}

// The setting is split at the first equals sign and lands both in the caller's store and in the
// parser's own set. Its source is the empty string, which stands for the command line.
TEST_F(CmdLine, SystemValuesAreAcceptedInEveryMode) {
    add_default_mode();
    EXPECT_EQ(HVErrC_ok, parse({"--man", "--System", "key=value"}));
    EXPECT_EQ("value", store.find("System")->tag_value("key"));
    EXPECT_EQ("", store.find("System")->latest_source());
    EXPECT_EQ("value", parser.params().find("System")->tag_value("key"));
}

// A common group is handed to a mode at the moment that mode is added, so the order of these calls
// decides what each mode accepts. The same -c is therefore rejected after --before and accepted
// after --after.
TEST_F(CmdLine, CommonGroupsReachOnlyModesAddedAfterThem) {
    HVParamCmdLine fresh;
    fresh.add_group(HVParamValueGroup("before", "B", ""));
    HVParamOptionGroup common("C", "Common");
    common.add_option(HVParamOption("c", "C", false, false, false, ""));
    fresh.add_option_group(common);
    fresh.add_group(HVParamValueGroup("after", "A", ""));
    HVParamSet set;
    fresh.add_to_set(set);
    fill_args(args, {"--before", "-c"});
    EXPECT_TRUE(is_error(fresh.parse(args, set)));
    EXPECT_EQ("Invalid option -c", take_error_message());
    fill_args(args, {"--after", "-c"});
    EXPECT_EQ(HVErrC_ok, fresh.parse(args, set));
}

// "help" is only the equivalent of the mode h, so a lookup by that word finds nothing.
TEST_F(CmdLine, FindDeclaredComparesNamesOnly) {
    add_default_mode();
    EXPECT_EQ(nullptr, parser.find_declared("help"));
    EXPECT_NE(nullptr, parser.find_declared("System"));
    EXPECT_NE(nullptr, parser.find_declared("file"));
}

TEST_F(CmdLine, UsageLeavesTheHiddenModesOut) {
    std::ostringstream out;
    parser.usage("prog", out);
    EXPECT_NE(std::string::npos, out.str().find("prog -h|--help"));
    EXPECT_NE(std::string::npos, out.str().find("prog --man"));
    EXPECT_EQ(std::string::npos, out.str().find("--tag"));
    EXPECT_EQ(std::string::npos, out.str().find("--release"));
}

// The dumps serve as the comparison, since they list modes and groups in full. A target that kept
// a group of its own beside the copied ones would show an index 1.
TEST_F(CmdLine, AssignmentCopiesExactlyTheModesAndGroups) {
    add_default_mode();
    HVParamCmdLine copy;
    copy = parser;
    std::ostringstream original, copied;
    parser.dump(original, 0);
    copy.dump(copied, 0);
    EXPECT_EQ(original.str(), copied.str());
    EXPECT_EQ(std::string::npos, copied.str().find("m_optionGroup[1]"));
}

// Two modes without a flag would both claim a list that names no mode. The throw also leaves an
// error detail behind, which the last line takes.
TEST_F(CmdLine, TwoDefaultModesAreAmbiguous) {
    add_default_mode();
    add_default_mode();
    EXPECT_THROW(parser.validate(), HVErrDetails);
    EXPECT_EQ("Greater than 1 un-flagged value group", take_error_message());
}

// The value goes into the parser's own set, so that is where it is read back. An undeclared name
// gives an error status, not a new parameter.
TEST_F(CmdLine, SetTagValueNeedsTheName) {
    add_default_mode();
    parser.add_to_set(store);
    EXPECT_EQ(HVErrC_ok, parser.set_tag_value("System", "k", "v"));
    EXPECT_EQ("v", parser.params().find("System")->tag_value("k"));
    EXPECT_TRUE(is_error(parser.set_tag_value("Nothing", "k", "v")));
    EXPECT_EQ("Could not get the system parameters.", take_error_message());
}

// The handler shows a rejection with the usage and claims it; the parse
// still fails, so the program does not run on a half-read command line.
TEST_F(CmdLine, HandlerShowsTheUsageAndTheParseStillFails) {
    add_default_mode();
    std::ostringstream shown;
    // The handler has to be in place before the parse, because the rejection is reported while the
    // parse runs.
    HVScopedErrorHandler handler(new HVParamErrHandler("USAGE", &shown, true, false, true, true));
    EXPECT_TRUE(is_error(parse({"--prayer", "x.hvprayer"})));
    EXPECT_EQ("Error: Invalid option --prayer\n\nUSAGE", shown.str());
    EXPECT_FALSE(HVError::instance()->has_detail());
}

// This is a user error too, but with another code than a rejected parameter. The handler prints
// nothing and the detail stays for the caller to take.
TEST_F(CmdLine, HandlerLeavesOtherDetailsAlone) {
    std::ostringstream shown;
    HVScopedErrorHandler handler(new HVParamErrHandler("USAGE", &shown, true, false, true, true));
    report_user_error(HVErrC_InvalidValue, HV_LOCATION, "other");
    EXPECT_EQ("", shown.str());
    EXPECT_EQ("other", take_error_message());
}

}  // namespace
