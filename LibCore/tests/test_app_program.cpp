// The program as started: help, version and man page, rejected arguments and
// configuration, no display.
#include "tests/support/hometestsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// What one run of the program left behind. The exit code stays -1 when the program did not start,
// did not finish in time or crashed, so such a run cannot pass for a success.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The path is relative to the folder of the test binary, so moving either binary in the build tree
// breaks these tests.
std::string program_path() {
    return (QCoreApplication::applicationDirPath() + "/AppHarvoltPrayer/harvoltprayer").toStdString();
}

// The environment without any display: the program then answers its
// informational options and says why it cannot show its window, so no test
// here waits on a window.
QProcessEnvironment headless(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) {
    // QT_QPA_PLATFORM goes too, because a platform such as offscreen would let Qt start without a
    // display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    return environment;
}

Outcome run_program(const QStringList& arguments, const QProcessEnvironment& environment = headless()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(program_path()), arguments);
    Outcome outcome;
    // Also false when the program could not be started. On a timeout, the QProcess destructor
    // kills the program, so no process stays behind.
    if (!process.waitForFinished(60000)) return outcome;
    // After a crash QProcess has no valid exit code, so -1 is used instead.
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = process.readAllStandardOutput().toStdString();
    outcome.err = process.readAllStandardError().toStdString();
    return outcome;
}

// The expected output is compared whole, so a change to the usage or version text needs the
// matching data file changed too.
std::string golden(const char* name) { return hvtest::read_file(HV_TEST_DATA(std::string("app/") + name)); }

// The program inherits this variable, so both sides mean the same file. The tests delete and
// overwrite that file, so the variable must be set and lead to a folder meant for tests.
std::string user_config_path() {
    return qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/Harvolt/HarvoltPrayer/HarvoltPrayer.cfg";
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so a program that was not built is
        // reported by its path instead of by confusing output differences.
        ASSERT_TRUE(QFile::exists(QString::fromStdString(program_path()))) << program_path();
        // Bad lines left by an earlier test would add messages to the output.
        QFile::remove(QString::fromStdString(user_config_path()));
    }
};

TEST_F(Program, HelpPrintsTheUsage) {
    for (const char* option : {"--help", "-h"}) {
        const Outcome outcome = run_program({option});
        EXPECT_EQ(0, outcome.exitCode);
        EXPECT_EQ(golden("help.txt"), outcome.out);
    }
}

TEST_F(Program, VersionPrintsTheVersionText) {
    const Outcome outcome = run_program({"--version"});
    EXPECT_EQ(0, outcome.exitCode);
    EXPECT_EQ(golden("version.txt"), outcome.out);
}

TEST_F(Program, ManPageFollowsItsLayout) {
    const Outcome outcome = run_program({"--man"});
    EXPECT_EQ(0, outcome.exitCode);
    // Put together here rather than read from one data file, because the page names the
    // configuration file, whose path depends on the environment. The synopsis repeats the whole
    // help text.
    EXPECT_EQ("NAME\n        HarvoltPrayer - Prayer notes and reminders\n\nSYNOPSIS\n" + golden("help.txt") +
                  "\nDESCRIPTION\n\n\nFILES\n\n    " + user_config_path() +
                  "\n\nAUTHORS\n        Developer:\n\nThe Harvolt team\n\nCOPYRIGHT\n        Copyright (c) 2023 "
                  "Harvolt\n\nHarvoltPrayer  2.8.00 (HarvoltPrayer-2-8-00-7) 02-Dec-2023\n",
              outcome.out);
}

TEST_F(Program, TagAndRelease) {
    // These texts carry the version, as do version.txt and the last line of the man page; they
    // change together.
    EXPECT_EQ("HarvoltPrayer-2-8-00-7\n", run_program({"--tag"}).out);
    EXPECT_EQ("HarvoltPrayer-2.8.00\n", run_program({"--release"}).out);
}

// An informational option ends the run before the start: nothing is said on
// the error stream.
TEST_F(Program, InformationalOptionsEndBeforeTheStart) {
    for (const char* option : {"-h", "--help", "--man", "-v", "--version", "--tag", "--release"}) {
        const Outcome outcome = run_program({option});
        EXPECT_EQ(0, outcome.exitCode) << option;
        EXPECT_EQ("", outcome.err) << option;
        EXPECT_NE("", outcome.out) << option;
    }
}

// A rejected command line is shown with the usage and ends the program.
TEST_F(Program, RejectedArgumentsEndTheStartUp) {
    // The first option is accepted and the second is the one named as invalid, so the two cannot
    // be combined. The message and the usage go to standard output.
    const Outcome both = run_program({"--tag", "--release"});
    EXPECT_NE(0, both.exitCode);
    EXPECT_EQ("Error: Invalid option --release\n\n" + golden("help.txt"), both.out);
    const Outcome named = run_program({"--prayer", "x.hvprayer"});
    EXPECT_NE(0, named.exitCode);
    EXPECT_EQ("Error: Invalid option --prayer\n\n" + golden("help.txt"), named.out);
    EXPECT_EQ(std::string::npos, named.err.find("main window"));
}

TEST_F(Program, StartWithoutADisplaySaysSo) {
    const Outcome outcome = run_program({"some.hvprayer"});
    EXPECT_EQ(1, outcome.exitCode);
    EXPECT_EQ("", outcome.out);
    EXPECT_NE(std::string::npos, outcome.err.find("there is no display to show the window on"));
}

TEST_F(Program, StoredSettingNamedLikeAModeIsNoOption) {
    // The section drops the last part of the path, the file name, and leaves its folder. That
    // folder may not exist yet, and writing the file does not depend on an earlier test having
    // made it.
    QDir().mkpath(QString::fromStdString(user_config_path()).section('/', 0, -2));
    // Both settings share their names with options. If stored settings counted as options, the
    // program would print the man page or the usage and end; instead it must get as far as looking
    // for a display.
    hvtest::write_file(user_config_path(), "System=man=1\nSystem=help=1\n");
    const Outcome outcome = run_program({});
    EXPECT_EQ(std::string::npos, outcome.out.find("NAME"));
    EXPECT_NE(std::string::npos, outcome.err.find("there is no display to show the window on"));
}

// A configuration folder that cannot be made: the informational options are
// served all the same; otherwise the user is told which folder and why, on a
// line of its own.
TEST_F(Program, ConfigurationFolderThatCannotBeMadeIsNamedWithItsReason) {
    // A plain file where a folder is needed makes creation fail with "Not a directory" for each
    // user, root included, which permission bits would not do.
    const std::string blocker = hvtest::fresh_dir("blockedconfig") + "/not-a-folder";
    ASSERT_TRUE(hvtest::write_file(blocker, "a file where the folders should be"));
    QProcessEnvironment environment = headless();
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(blocker));
    const Outcome help = run_program({"--help"}, environment);
    EXPECT_EQ(0, help.exitCode);
    EXPECT_EQ(golden("help.txt"), help.out);
    const Outcome version = run_program({"--version"}, environment);
    EXPECT_EQ(0, version.exitCode);
    EXPECT_EQ(golden("version.txt"), version.out);
    const Outcome start = run_program({"some.hvprayer"}, environment);
    EXPECT_EQ(1, start.exitCode);
    // Unlike the missing display, this reason goes to standard output, and the program ends before
    // it tries to show a window.
    EXPECT_EQ("Could not create the configuration folder " + blocker + "/Harvolt/HarvoltPrayer (Not a directory)\n",
              start.out);
    EXPECT_EQ(std::string::npos, start.err.find("main window"));
}

// However many bad lines the file holds, they are told once.
TEST_F(Program, ManyBadConfigurationLinesAreToldOnce) {
    QDir().mkpath(QString::fromStdString(user_config_path()).section('/', 0, -2));
    std::string lines;
    for (int i = 0; i < 100000; ++i) lines += "bad line\n";
    hvtest::write_file(user_config_path(), lines);
    const Outcome outcome = run_program({"--version"});
    EXPECT_EQ(0, outcome.exitCode);
    // Beyond 100 bad lines the message gives neither a line nor a total. The bad file does not
    // stop the option: the usage follows the message, then the version, and the exit code is 0.
    EXPECT_EQ("Error: More than 100 invalid lines in " + user_config_path() + "; the file is left as it is.\n\n" +
                  golden("help.txt") + golden("version.txt"),
              outcome.out);
    hvtest::write_file(user_config_path(), "System=A=1\nbad\nworse\n");
    EXPECT_EQ("Error: Invalid line bad in " + user_config_path() + ":2 (2 invalid lines in all)\n\n" +
                  golden("help.txt") + golden("version.txt"),
              run_program({"--version"}).out);
}

// An argument that names a secret is never shown whole.
TEST_F(Program, RejectedSecretArgumentsAreMasked) {
    // The mask has eight marks while the value has seven characters, so it does not give away the
    // length.
    EXPECT_EQ("Error: Invalid option --password=********\n\n" + golden("help.txt"),
              run_program({"--password=hunter2"}).out);
    // Without dashes the text counts as a second file argument, so it is rejected by another
    // message, which must mask the value as well.
    EXPECT_EQ("Error: Too many parameters (starting from password=********).\n\n" + golden("help.txt"),
              run_program({"a.hvprayer", "password=hunter2"}).out);
}

}  // namespace
