// The parameter store: the command line over the configuration file, storing
// settings, version and man page.
#include "LibCore/application/hvapplication.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/tests/paramtestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

namespace {

using paramtest::take_error_message;

// A program path with the folder and the program name expected from it.
struct ExecutableCase {
    const char* path;
    const char* folder;
    const char* name;
};

// The folder keeps its closing separator, slash or backslash, so a file name can be appended
// directly; a path without one gives "./". Only a lower-case .exe is cut from the name, so
// Tool.EXE stays whole.
TEST(ParamStore, ProgramPathGivesFolderAndName) {
    const ExecutableCase cases[] = {{"Tool.exe", "./", "Tool"},
                                    {"C:\\Apps\\Tool.exe", "C:\\Apps\\", "Tool"},
                                    {"Tool.EXE", "./", "Tool.EXE"},
                                    {"/usr/bin/prog", "/usr/bin/", "prog"},
                                    {"", "./", ""}};
    for (const ExecutableCase& c : cases) {
        HVParam store;
        store.set_executable(c.path);
        EXPECT_EQ(c.folder, store.exe_path()) << c.path;
        EXPECT_EQ(c.name, store.program_name()) << c.path;
    }
}

TEST(ParamStore, ApplicationNameNamesTheUserFile) {
    // A writable array, because argv holds pointers to non-const characters.
    char arg0[] = "C:\\Apps\\Tool.exe";
    char* argv[] = {arg0};
    HVParam store(1, argv, "Main", "1.2", "D", "V", "A", "2-Dec-2023", "Main-1.2", "T");
    EXPECT_EQ("Main", store.program_name());
    EXPECT_EQ("C:\\Apps\\", store.exe_path());
    EXPECT_EQ(HVApplication::config_dir() + "/Main.cfg", store.user_config_path());
}

// Reading is possible before anything is set up: a missing setting gives the caller's fallback, an
// undeclared parameter an empty string.
TEST(ParamStore, DefaultStoreHasNoSettings) {
    HVParam store;
    EXPECT_EQ("fallback", store.system_value("Never", "fallback"));
    EXPECT_EQ("", store.param_value("undeclared", 0));
}

// A store set up the way the application's parameter step does it.
class ParamParse : public ::testing::Test {
protected:
    // The default mode goes to both the command line and the file, so "file" may come from either
    // and ends up in the same variable. The argument list is a member, which keeps its pointers
    // valid for as long as the store is used. An empty fileText leaves the configuration file
    // missing.
    void build(std::vector<const char*> arguments, const std::string& fileText = "") {
        argv.assign({"prog"});
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        store.reset(new HVParam(static_cast<int>(argv.size()), const_cast<char**>(argv.data()), "prog", "1.0",
                                "A program", "Maker", "Someone", "2-Dec-2023", "prog-1.0", "prog-1-0-3"));
        HVParamCmdLine cmdLine;
        cmdLine.add_help_modes();
        cmdLine.add_version_modes();
        path = hvtest::fresh_dir("store") + "/prog.cfg";
        if (!fileText.empty()) hvtest::write_file(path, fileText);
        HVParamFile file(path, true);
        HVParamValueGroup mode("", "Specify the file", "");
        mode.add_value(HVParamValue("file", "The file.", &fileValue, false));
        cmdLine.add_group(mode);
        file.add_group(mode);
        // The parser and the file are locals that end with this method, so they are handed over
        // last, when all their modes are in place.
        store->set_cmd_line(cmdLine);
        store->add_config_file(file);
    }

    paramtest::QuietUserErrors quiet;
    std::vector<const char*> argv;
    std::unique_ptr<HVParam> store;
    std::string path;
    std::string fileValue;
    std::ostringstream out;
};

// Both sources name a file, and cli.db wins in the bound variable and in the store alike. System
// appears only in the file, so its setting is kept. The -extra-args argument causes neither a
// rejection nor any output.
TEST_F(ParamParse, CommandLineValueWinsOverTheFile) {
    build({"cli.db", "-extra-args"}, "file=cfg.db\nSystem=Key=x\n");
    EXPECT_EQ(HVErrC_ok, store->parse(&out));
    EXPECT_EQ("", out.str());
    EXPECT_EQ("cli.db", fileValue);
    EXPECT_EQ("cli.db", store->param_value("file", 0));
    EXPECT_EQ("x", store->system_value("Key", "none"));
}

// Settings are replaced as a list and not merged by tag. One System value on the command line
// comes from a new source and discards the file's list, so Other is gone for this run as well as
// Key=x. The file itself is not rewritten.
TEST_F(ParamParse, CommandLineSettingReplacesTheFileSettingsForTheRun) {
    build({"--System", "Key=y"}, "System=Key=x\nSystem=Other=o\n");
    EXPECT_EQ(HVErrC_ok, store->parse(&out));
    EXPECT_EQ("y", store->system_value("Key", ""));
    EXPECT_EQ("none", store->system_value("Other", "none"));
    EXPECT_EQ("System=Key=x\nSystem=Other=o\n", hvtest::read_file(path));
}

// The message comes first and the usage after it, hence the check at position 0. The error has
// been claimed by showing it, so no detail remains, but the caller must still act on the failed
// status.
TEST_F(ParamParse, RejectedCommandLineIsShownWithTheUsageAndFails) {
    build({"--prayer", "x.hvprayer"});
    const int status = store->parse(&out);
    EXPECT_TRUE(is_error(status));
    EXPECT_EQ(0u, out.str().find("Error: Invalid option --prayer\n\nprog -h|--help \n"));
    EXPECT_EQ("", fileValue);
    EXPECT_FALSE(HVError::instance()->has_detail());
}

// Unlike a rejected command line, a bad line in the file is reported and skipped: the next line is
// still read and the status is ok. One damaged line thus does not keep the program from starting.
TEST_F(ParamParse, BadConfigurationLineIsShownAndTheRunGoesOn) {
    build({}, "abc\nfile=f.db\n");
    EXPECT_EQ(HVErrC_ok, store->parse(&out));
    EXPECT_EQ(0u, out.str().find("Error: Invalid line abc in " + path + ":1\n\nprog -h|--help \n"));
    EXPECT_EQ("f.db", fileValue);
}

// The comment and the existing line survive, and the new setting is added at the end.
TEST_F(ParamParse, StoringANewSettingAppendsItsLine) {
    build({}, "# mine\nSystem=A=1\n");
    ASSERT_EQ(HVErrC_ok, store->parse(&out));
    EXPECT_EQ(HVErrC_ok, store->set_system_value("B", "2"));
    EXPECT_EQ("2", store->system_value("B", ""));
    EXPECT_EQ("# mine\nSystem=A=1\nSystem=B=2\n", hvtest::read_file(path));
    // An empty value is still a stored one, so reading it returns the empty string and not the
    // fallback.
    EXPECT_EQ(HVErrC_ok, store->set_system_value("Empty", ""));
    EXPECT_EQ("", store->system_value("Empty", "default"));
}

// Settings live as tags under System, apart from the declared parameters. Storing one called
// "file" or "h" therefore neither sets the file value nor selects the help mode.
TEST_F(ParamParse, StoredSettingNamedLikeADeclaredValueLeavesItAlone) {
    build({}, "System=A=1\n");
    ASSERT_EQ(HVErrC_ok, store->parse(&out));
    EXPECT_EQ(HVErrC_ok, store->set_system_value("file", "f.db"));
    EXPECT_EQ("", store->param_value("file", 0));
    EXPECT_EQ("f.db", store->system_value("file", ""));
    EXPECT_EQ(HVErrC_ok, store->set_system_value("h", "1"));
    EXPECT_EQ("", store->param_value("h", 0));
    EXPECT_EQ("1", store->system_value("h", ""));
}

// A setting is one line of the file: nothing may cut it or add lines.
TEST_F(ParamParse, SettingThatIsNoSingleLineIsRefused) {
    // Two values with a line break, a name with an equals sign and a name with a line break.
    // Written out, the first would add a line that sets file, and K=x with v would be read back as
    // K holding x=v.
    const std::pair<const char*, const char*> cases[] = {
        {"K", "a\nfile=evil.db"}, {"K", "a\rb"}, {"K=x", "v"}, {"K\nfile", "v"}};
    // Each case gets its own store and file, so a damaged file from one case could not hide in the
    // next.
    for (const auto& c : cases) {
        build({}, "System=K=old\n");
        ASSERT_EQ(HVErrC_ok, store->parse(&out));
        EXPECT_TRUE(is_error(store->set_system_value(c.first, c.second))) << c.first << " " << c.second;
        EXPECT_EQ("The setting " + std::string(c.first) + " cannot be stored as one line.", take_error_message());
        // A refusal changes neither the file nor the value in memory. The declared file value is
        // checked too, since that is what the injected line would set.
        EXPECT_EQ("System=K=old\n", hvtest::read_file(path));
        EXPECT_EQ("old", store->system_value("K", ""));
        EXPECT_EQ("", store->param_value("file", 0));
    }
}

// Passes off the window's thread read settings (the shared folder's time
// limit and size caps) while the window stores others: a reader never sees a
// list that a store is growing.
TEST_F(ParamParse, ASettingReadOnAnotherThreadWhileOthersAreStoredIsWhole) {
    build({}, "System=CloudReadLimitMs=3000\n");
    ASSERT_EQ(HVErrC_ok, store->parse(&out));
    // Both variables are shared between the two threads, so they are atomic. The reader only
    // counts mismatches, and the count is judged after the join.
    std::atomic<bool> storing{true};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (storing)
            if (store->system_value("CloudReadLimitMs", "") != "3000") ++wrong;
    });
    // Four hundred new tags make the list grow again and again while it is being read. EXPECT is
    // used because ASSERT would leave the test with the thread still joinable, and its destructor
    // would then end the program.
    for (int i = 0; i < 400; ++i) EXPECT_EQ(HVErrC_ok, store->set_system_value("K" + std::to_string(i), "v"));
    // This has to come before the join, or the reader's loop would never finish.
    storing = false;
    reader.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ("v", store->system_value("K399", ""));
}

// The file is edited after the parse, so a write based on what the store had read would lose the
// added comment. Its survival shows that an unchanged value does not touch the file.
TEST_F(ParamParse, StoringTheSameValueWritesNothing) {
    build({}, "System=A=1\n");
    ASSERT_EQ(HVErrC_ok, store->parse(&out));
    hvtest::write_file(path, "System=A=1\n# touched by hand\n");
    EXPECT_EQ(HVErrC_ok, store->set_system_value("A", "1"));
    EXPECT_EQ("System=A=1\n# touched by hand\n", hvtest::read_file(path));
    EXPECT_EQ("1", store->system_value("A", ""));
}

// Parsing accepts a missing file, and the file comes into being with the first setting stored.
TEST_F(ParamParse, FirstStoreCreatesAMissingFile) {
    build({});
    ASSERT_EQ(HVErrC_ok, store->parse(&out));
    EXPECT_EQ(HVErrC_ok, store->set_system_value("K", "v"));
    EXPECT_EQ("System=K=v\n", hvtest::read_file(path));
}

// A store that was given no configuration file has nowhere to keep the setting and reports that
// instead of dropping it silently.
TEST_F(ParamParse, StoringWithoutAUserFileIsAWarning) {
    HVParam bare;
    EXPECT_TRUE(is_error(bare.set_system_value("K", "v")));
    EXPECT_EQ("No user config file set.", take_error_message());
}

TEST_F(ParamParse, VersionAndManPageTexts) {
    build({});
    std::ostringstream version, man;
    store->write_version(version);
    EXPECT_EQ(
        "prog 1.0\n\n  Build Tag:  prog-1-0-3\n  Build Date: 2-Dec-2023\n\nCopyright (c) 2023 Maker\n\n"
        "Written by Someone\n",
        version.str());
    store->write_man_page(man);
    EXPECT_EQ(0u, man.str().find("NAME\n        prog - A program\n\nSYNOPSIS\nprog -h|--help \n"));
    const std::string tail = "\nDESCRIPTION\n\n\nFILES\n\n    " + path +
                             "\n\nAUTHORS\n        Someone\n\nCOPYRIGHT\n        Copyright (c) 2023 Maker\n\n"
                             "prog  1.0 (prog-1-0-3) 2-Dec-2023\n";
    // The last occurrence of the tail must start exactly its own length before the end, which
    // means the page ends with it.
    EXPECT_EQ(man.str().size() - tail.size(), man.str().rfind(tail));
}

// Secrets are given through both sources, and neither value may appear in the dump. The masked
// entry must still be there, so that a reader can see the setting exists.
TEST_F(ParamParse, DumpHidesSecretSettings) {
    build({"--System", "GoogleToken=abc123"}, "System=MailPassword=hunter2\n");
    ASSERT_EQ(HVErrC_ok, store->parse(&out));
    std::ostringstream dump;
    store->dump(dump, 0);
    EXPECT_EQ(std::string::npos, dump.str().find("abc123"));
    EXPECT_EQ(std::string::npos, dump.str().find("hunter2"));
    EXPECT_NE(std::string::npos, dump.str().find("GoogleToken=********"));
}

// "abc" is too short to hold a year, so the year is left empty and two spaces stand before the
// holder's name. An argument count of zero with a null list is accepted as well.
TEST(ParamStoreYear, ShortBuildDateGivesNoYear) {
    HVParam store(0, nullptr, "p", "1", "d", "V", "a", "abc", "p-1", "t");
    std::ostringstream version;
    store.write_version(version);
    EXPECT_NE(std::string::npos, version.str().find("\nCopyright (c)  V\n"));
}

}  // namespace
