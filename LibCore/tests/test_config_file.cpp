// The configuration file read and written: user settings, declared values,
// comments and odd lines kept.
#include "LibCore/application/hvapplication.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/tests/paramtestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using paramtest::take_error_message;

// Takes one HVParamFile through reads, changes and saves of a file on disk, and checks both the
// values that arrive in a parameter set and the bytes left in the file. read_text puts a text at
// path and reads it into store; set_tag_value then changes a setting, modified tells whether a
// save is due, and write puts the file back. The tests depend on that order, and each gets a
// fixture of its own, so no setting carries over from one to the next.
class ConfigFile : public ::testing::Test {
protected:
    // path is declared before file, so it is ready when file is built from it. The groups are
    // declared before add_to_set, and the tests later look up prayer and man in store.
    ConfigFile() : path(hvtest::fresh_dir("config") + "/prog.cfg"), file(path, true) {
        HVParamValueGroup mode("", "Specify the file", "");
        mode.add_value(HVParamValue("prayer", "The file.", &prayer, false));
        file.add_group(mode);
        file.add_group(HVParamValueGroup("man", "Manual", &manFlag, ""));
        file.add_to_set(store);
    }
    int read_text(const std::string& text) {
        hvtest::write_file(path, text);
        return file.read(store);
    }
    // The result of find is used unchecked: System must be in store although no group here
    // declares it, so it has to come from HVParamFile itself.
    const HVParamBase& system() { return *store.find("System"); }

    paramtest::QuietUserErrors quiet;
    std::string path;
    HVParamFile file;
    HVParamSet store;
    std::string prayer;
    bool manFlag = false;
};

TEST_F(ConfigFile, UserSettingsAccumulateInFileOrder) {
    // Blank lines are skipped and outer spaces dropped, while the space inside a value stays: "
    // System=K1=a b  " is split at its first equals sign and gives System the value "K1=a b".
    EXPECT_EQ(HVErrC_ok, read_text("\n\n  System=K1=a b  \n\nSystem=K2=x\n"));
    ASSERT_EQ(2, system().value_count());
    EXPECT_EQ("K1=a b", system().value(0));
    EXPECT_EQ("K2=x", system().value(1));
    EXPECT_EQ(path, system().latest_source());
}

TEST_F(ConfigFile, DeclaredValueIsRead) {
    // The carriage return of a CRLF line end must not become part of the value.
    EXPECT_EQ(HVErrC_ok, read_text("prayer=/data/mine.hvprayer\r\n"));
    EXPECT_EQ("/data/mine.hvprayer", store.find("prayer")->value(0));
}

TEST_F(ConfigFile, CommentsAndOddNamesAddNothing) {
    // None of these lines counts as invalid, since the read still returns HVErrC_ok. "System =
    // K1=x" sets nothing because of the space before its equals sign, and "System=" because
    // nothing follows it.
    EXPECT_EQ(HVErrC_ok, read_text("# note\n5=x\n;x=y\n[s]\nSystem = K1=x\nSystem=\nColour=red\n"));
    EXPECT_EQ(0, system().value_count());
    EXPECT_EQ(nullptr, store.find("Colour"));
}

// A stored setting named like a mode or a declared value gives neither a value:
// it only sets the user setting of that name.
TEST_F(ConfigFile, UserSettingOnlySetsAUserSetting) {
    EXPECT_EQ(HVErrC_ok, read_text("System=man=1\nSystem=prayer=x\nSystem=System=y\n"));
    EXPECT_EQ(0, store.find("man")->value_count());
    EXPECT_EQ(0, store.find("prayer")->value_count());
    // The file's own parameters are checked as well as the set filled by the read.
    EXPECT_EQ(0, file.params().find("prayer")->value_count());
    ASSERT_EQ(3, system().value_count());
    EXPECT_EQ("1", system().tag_value("man"));
    EXPECT_EQ("y", system().tag_value("System"));
}

TEST_F(ConfigFile, InvalidLineIsReportedAndTheRestStillRead) {
    // Blank lines and comments count towards the reported number: abc is the fourth line of the
    // text.
    EXPECT_TRUE(is_error(read_text("System=A=1\n\n# c\nabc\nSystem=B=2\n")));
    EXPECT_EQ("Invalid line abc in " + path + ":4", take_error_message());
    EXPECT_EQ("1", system().tag_value("A"));
    EXPECT_EQ("2", system().tag_value("B"));
    // An invalid line alone does not make the file due for a save.
    EXPECT_FALSE(file.modified());
}

TEST_F(ConfigFile, MissingFileIsTheEndOfFileQuietly) {
    // A file that is not there gives an ok code of its own and no report, yet counts as modified
    // although nothing was set.
    EXPECT_EQ(HVErrC_okEndOfFile, file.read(store));
    EXPECT_FALSE(HVError::instance()->has_detail());
    EXPECT_TRUE(file.modified());
}

TEST_F(ConfigFile, TakesOverTheFileOfTheApplicationDataFolder) {
    // Nothing is written at path itself, so the value Old can come only from this second place.
    // The read then leaves the text at path and no file here.
    const std::string fallback = HVApplication::app_data_dir() + "/prog.cfg";
    QDir().mkpath(QString::fromStdString(HVApplication::app_data_dir()));
    hvtest::write_file(fallback, "System=Old=yes\n");
    EXPECT_EQ(HVErrC_ok, file.read(store));
    EXPECT_EQ("yes", system().tag_value("Old"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(fallback)));
    EXPECT_EQ("System=Old=yes\n", hvtest::read_file(path));
}

TEST_F(ConfigFile, RewriteKeepsCommentsOddLinesAndUndeclaredNames) {
    // Lines that set nothing known keep their order and come first, then the System settings, then
    // prayer. "System = K=old" is the one line that is dropped, and K keeps the value 1.
    read_text("# note\nColour=red\nSystem=K=1\nabc\nSystem = K=old\n5=x\nprayer=p.hvprayer\n");
    // Collects the report on the line abc, which is invalid and is still kept by the save.
    take_error_message();
    file.set_tag_value("System", "New", "v");
    ASSERT_TRUE(file.modified());
    EXPECT_EQ(HVErrC_ok, file.write());
    EXPECT_EQ("# note\nColour=red\nabc\n5=x\nSystem=K=1\nSystem=New=v\nprayer=p.hvprayer\n",
              hvtest::read_file(path));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".tmp")));
    struct stat status;
    ASSERT_EQ(0, ::stat(path.c_str(), &status));
    // The saved file is readable and writable by its owner alone.
    EXPECT_EQ(0600u, status.st_mode & 0777u);
}

TEST_F(ConfigFile, WrittenFileReadsBackTheSame) {
    read_text("# head\nSystem=K=1\n");
    file.set_tag_value("System", "K", "2");
    ASSERT_EQ(HVErrC_ok, file.write());
    // A second set is used so that the value 2 has to arrive through the read and not from the set
    // filled earlier.
    HVParamSet again;
    file.add_to_set(again);
    EXPECT_EQ(HVErrC_ok, file.read(again));
    EXPECT_EQ("2", again.find("System")->tag_value("K"));
    EXPECT_EQ("# head\nSystem=K=2\n", hvtest::read_file(path));
}

TEST_F(ConfigFile, WritingWithoutAPresentFileWritesOnlyTheSettings) {
    // Nothing is at path yet, so there are no old lines to carry over and the saved text is the
    // one setting.
    file.read(store);
    file.set_tag_value("System", "K", "v");
    EXPECT_EQ(HVErrC_ok, file.write());
    EXPECT_EQ("System=K=v\n", hvtest::read_file(path));
}

TEST_F(ConfigFile, UnchangedValueIsNoModification) {
    read_text("System=K=v\n");
    // Setting the value already held changes nothing; only the step from v to w makes a save due.
    file.set_tag_value("System", "K", "v");
    EXPECT_FALSE(file.modified());
    file.set_tag_value("System", "K", "w");
    EXPECT_TRUE(file.modified());
}

}  // namespace
