// The standard folders below the user's, made by no question, and the manual beside the program.
#include "LibCore/application/hvapplication.h"
#include "LibCore/fileutils/standardfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

std::string env(const char* name) { return qEnvironmentVariable(name).toStdString(); }

// The folders follow the maker and the program's short name that the
// application object gives to Qt, inside the user's (here: the test's) home.
TEST(StandardFolders, AreTheProgramsOwnBelowTheUsersFolders) {
    HVApplication app(0, nullptr, "FolderTest", "", "", "1.0", "", "", "", "Harvolt", "", "", "", "", "", "", "");
    EXPECT_EQ(env("XDG_CONFIG_HOME") + "/Harvolt/FolderTest", HVApplication::config_dir());
    EXPECT_EQ(env("XDG_CACHE_HOME") + "/Harvolt/FolderTest", HVApplication::cache_dir());
    EXPECT_EQ(env("XDG_DATA_HOME") + "/Harvolt/FolderTest", HVApplication::app_data_dir());
    EXPECT_EQ(HVApplication::app_data_dir() + "/scratch", HVApplication::scratch_dir());
    EXPECT_EQ(env("HOME") + "/Documents", HVApplication::documents_dir());
    EXPECT_EQ(HVApplication::cache_dir() + "/FolderTest_error.log", app.error_log_path());
    // The layers below the application ask the file helpers for the same folders.
    EXPECT_EQ(HVApplication::config_dir(), standard_config_dir());
    EXPECT_EQ(HVApplication::cache_dir(), standard_cache_dir());
    EXPECT_EQ(HVApplication::app_data_dir(), standard_app_data_dir());
    EXPECT_EQ(HVApplication::documents_dir(), standard_documents_dir());
    EXPECT_EQ(HVApplication::scratch_dir(), standard_scratch_dir());
}

// Asking for a folder never makes it.
TEST(StandardFolders, AskingCreatesNothing) {
    HVApplication app(0, nullptr, "FolderUnmade", "", "", "1.0", "", "", "", "Harvolt", "", "", "", "", "", "", "");
    for (const std::string& folder : {HVApplication::config_dir(), HVApplication::cache_dir(),
                                      HVApplication::app_data_dir(), HVApplication::scratch_dir()}) {
        EXPECT_FALSE(QDir(QString::fromStdString(folder)).exists()) << folder;
    }
}

TEST(StandardFolders, HelpFolderStandsBesideTheExecutable) {
    char arg0[] = "/opt/harvolt/bin/harvoltprayer";
    char* argv[] = {arg0};
    HVApplication app(1, argv, "FolderTest", "", "", "", "", "", "", "Harvolt", "", "", "", "", "", "", "");
    EXPECT_EQ("/opt/harvolt/bin", app.executable_dir());
    EXPECT_EQ("/opt/harvolt/bin/Doc/", app.help_dir());
}

// Started by name through the search path: the folder is the running program's.
TEST(StandardFolders, AProgramStartedByNameFindsItsHelpBesideItself) {
    char arg0[] = "harvoltprayer";
    char* argv[] = {arg0};
    HVApplication app(1, argv, "FolderTest", "", "", "", "", "", "", "Harvolt", "", "", "", "", "", "", "");
    const QString own = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    EXPECT_EQ(own.toStdString(), app.executable_dir());
    EXPECT_EQ(own.toStdString() + "/Doc/", app.help_dir());
}

}  // namespace
