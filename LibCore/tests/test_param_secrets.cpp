// Secrets masked in error texts, dumps and configuration lines.
#include "LibCore/param/hvparam.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/param/hvparamset.h"
#include "LibCore/param/hvparamvaluegroup.h"
#include "LibCore/param/secretkeys.h"
#include "LibCore/tests/paramtestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using paramtest::fill_args;
using paramtest::take_error_message;

// The text as given and the form in which it may be shown.
struct MaskCase {
    const char* text;
    const char* shown;
};

// The mask starts after the separator that follows the secret word, which may be an equals sign, a
// space or a colon with its space, and it runs to the end, so PASSWD=a=b leaves no tail. It has
// eight stars whatever the length, so the length is not revealed either. Upper and lower case are
// treated alike. Where no value follows, the text is unchanged.
TEST(SecretMask, EverythingAfterTheFirstSecretWordIsMasked) {
    const MaskCase cases[] = {
        {"--password=hunter2", "--password=********"},
        {"password=hunter2", "password=********"},
        {"System=MailToken=abc", "System=MailToken=********"},
        {"GoogleToken=abc123", "GoogleToken=********"},
        {"password hunter2", "password ********"},
        {"my_secret_key: x y", "my_secret_key: ********"},
        {"PASSWD=a=b", "PASSWD=********"},
        {"--token", "--token"},
        {"password=", "password="},
        {"Colour=red", "Colour=red"},
        {"file.db", "file.db"},
        {"", ""}};
    for (const MaskCase& c : cases) EXPECT_EQ(c.shown, masked_text(c.text)) << c.text;
}

// ApiToken is itself a secret name, so its value is hidden even though "plain" contains no hint.
// System is not, so there the entry's own text decides.
TEST(SecretMask, ValueOfASecretDeclarationIsMaskedWhole) {
    EXPECT_EQ("********", shown_value("ApiToken", "plain"));
    EXPECT_EQ("Colour=red", shown_value("System", "Colour=red"));
    EXPECT_EQ("Token=********", shown_value("System", "Token=x"));
}

// The state carries over from one argument to the next: after --token the following argument is
// hidden whole. --password=pw already has its value, so "next" stays visible. After --secret-file
// even -x is hidden, since it may be the value despite its dash.
TEST(SecretMask, ArgumentAfterASecretOptionIsMaskedWhole) {
    const std::vector<std::string> arguments = {"prog", "--token", "abc", "--password=pw", "next", "-p",
                                                "visible", "--secret-file", "-x", "last"};
    const std::vector<std::string> shown = {"prog", "--token", "********", "--password=********", "next", "-p",
                                            "visible", "--secret-file", "********", "last"};
    EXPECT_EQ(shown, shown_arguments(arguments));
}

// Error texts show arguments and configuration lines with their secrets masked.
class SecretErrors : public ::testing::Test {
protected:
    // Here token is declared as a flag without a value, so an argument after it counts as
    // positional, which the tests below depend on. The sets are filled last, once the mode is
    // complete.
    SecretErrors() : mode("", "D", "") {
        HVParamOptionGroup group("G", "Group");
        group.add_option(HVParamOption("token", "T", false, false, false, ""));
        group.add_option(HVParamOption("name", "N", false, true, false, ""));
        mode.add_option_group(group);
        mode.add_value(HVParamValue("file", "F", &file, false));
        mode.add_to_set(store);
        mode.add_to_set(own);
    }
    // Expects the match to fail and returns the text the user would see, so a list that is
    // accepted fails the test here.
    std::string rejection(const std::vector<const char*>& arguments) {
        fill_args(args, arguments);
        EXPECT_TRUE(is_error(mode.match(args, store, own)));
        return take_error_message();
    }

    paramtest::QuietUserErrors quiet;
    HVParamValueGroup mode;
    HVParamSet store, own;
    HVPtrArray<std::string> args;
    std::string file;
};

// In the second and third lists a.db fills the only value, which makes the next positional
// argument the one reported. In the last list the unknown option is reported by name alone, and
// the argument after it does not appear.
TEST_F(SecretErrors, RejectedArgumentsAreMasked) {
    EXPECT_EQ("Invalid option --password=********", rejection({"--password=hunter2"}));
    EXPECT_EQ("Too many parameters (starting from password=********).", rejection({"a.db", "password=hunter2"}));
    // A flag whose name names a secret: the argument after it was meant as its value.
    EXPECT_EQ("Too many parameters (starting from ********).", rejection({"a.db", "--token", "hunter2"}));
    EXPECT_EQ("Invalid option --secret", rejection({"--secret", "hunter2"}));
}

// Three kinds of argument are covered: one hidden because of the option before it, one masked from
// its own text, and a plain one that must stay readable. Option names remain visible, so a dump
// still shows how the program was started.
TEST(SecretDump, ValueAfterASecretOptionIsMaskedInTheStoreDump) {
    const char* argv[] = {"prog", "--token", "hunter2", "--System", "MailPassword=pw2", "plain.db"};
    // The count has to match the six entries of argv. The cast is needed because the constructor
    // takes the argument type of main, while string literals are const.
    HVParam store(6, const_cast<char**>(argv), "prog", "1", "d", "V", "a", "2024", "p-1", "t");
    std::ostringstream dump;
    store.dump(dump, 0);
    EXPECT_EQ(std::string::npos, dump.str().find("hunter2"));
    EXPECT_EQ(std::string::npos, dump.str().find("pw2"));
    EXPECT_NE(std::string::npos, dump.str().find("--token"));
    EXPECT_NE(std::string::npos, dump.str().find("MailPassword=********"));
    EXPECT_NE(std::string::npos, dump.str().find("plain.db"));
}

TEST(SecretConfigLine, InvalidLineIsShownMasked) {
    paramtest::QuietUserErrors quiet;
    const std::string path = hvtest::fresh_dir("secretcfg") + "/prog.cfg";
    hvtest::write_file(path, "System=A=1\npassword hunter2\n");
    HVParamFile file(path, true);
    HVParamSet store;
    // The file's parameters must be declared in the store before it is read, or the valid first
    // line would have nowhere to go.
    file.add_to_set(store);
    EXPECT_TRUE(is_error(file.read(store)));
    EXPECT_EQ("Invalid line password ******** in " + path + ":2", take_error_message());
}

}  // namespace
