// The run set-up's desktop entry: the program is the handler of its URL
// scheme, in the user's own applications folder, and a link opened by the
// desktop reaches the running program.
#include "AppHarvoltPrayer/qt/instancechannelqt.h"
#include "AppHarvoltPrayer/tests/prayerroadtestsupport.h"
#include "AppHarvoltPrayer/tests/prayerurltestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibProcess/tests/shellscripttestsupport.h"
#include "tests/support/eventwaittestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

const int kToolMs = 30000;

// A file of the checkout. The test folder's data folder need not exist: its
// path is resolved as text.
std::string in_checkout(const std::string& path) {
    return QDir::cleanPath(QString::fromStdString(HV_TEST_DATA("../../../" + path))).toStdString();
}

QString script() { return QString::fromStdString(in_checkout("scripts/desktopentry.sh")); }

// A home of the test's own for the desktop's folders.
struct DesktopHome {
    std::string root = hvtest::fresh_dir("desktophome");
    std::string entry() const { return root + "/data/applications/harvoltprayer.desktop"; }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(root));
        env.insert("XDG_DATA_HOME", QString::fromStdString(root + "/data"));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(root + "/config"));
        // In the sanitizer build the program a link starts keeps the leak check of
        // its libraries' leftovers at exit (D-Bus, the offscreen screen) to itself.
        const QString sanitizer = env.value("ASAN_OPTIONS");
        env.insert("ASAN_OPTIONS", sanitizer + (sanitizer.isEmpty() ? "" : ":") + "detect_leaks=0");
        return env;
    }
    // Runs the program with the arguments in this home; its standard output,
    // or "<failed>" when it did not end with 0.
    std::string run(const QString& program, const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        // The event loop goes on meanwhile: a running program of this process may have to answer.
        const bool ended =
            QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, kToolMs);
        if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            ADD_FAILURE() << program.toStdString() << ": " << process.readAllStandardError().toStdString();
            return "<failed>";
        }
        return process.readAllStandardOutput().toStdString();
    }
    // Writes the entry for the program.
    bool write_entry(const std::string& program) const {
        return run("bash", {script(), QString::fromStdString(program)}) == entry() + "\n";
    }
};

bool have(const char* tool) { return !QStandardPaths::findExecutable(tool).isEmpty(); }

TEST(DesktopEntry, IsWrittenIntoTheUsersFolderAndMadeTheDefault) {
    DesktopHome home;
    const std::string program = hvtest::fresh_dir("desktopprogram") + "/harvoltprayer";
    ASSERT_TRUE(hvtest::write_file(program, "#!/bin/sh\n"));
    ASSERT_TRUE(home.write_entry(program));
    EXPECT_EQ(hvtest::read_file(home.entry()),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Harvolt Prayer\n"
              "Comment=Prayer notes and reminders\n"
              "Icon=harvoltprayer\n"
              "Exec=" + program + " %u\n"
              "Terminal=false\n"
              "MimeType=x-scheme-handler/harvoltprayer;\n"
              "Categories=Utility;\n");
    // The icon the entry and the program's desktop messages name, in the user's own icon theme.
    const std::string icon = hvtest::read_file(home.root + "/data/icons/hicolor/256x256/apps/harvoltprayer.png");
    EXPECT_FALSE(icon.empty());
    EXPECT_TRUE(icon == hvtest::read_file(in_checkout("LibVezaz/images/256/HarvoltPrayer.png")));
    if (!have("desktop-file-validate") || !have("xdg-mime"))
        GTEST_SKIP() << "desktop-file-utils or xdg-utils is not installed (scripts/setup.sh installs them)";
    EXPECT_EQ(home.run("desktop-file-validate", {QString::fromStdString(home.entry())}), "");
    EXPECT_EQ(home.run("xdg-mime", {"query", "default", "x-scheme-handler/harvoltprayer"}), "harvoltprayer.desktop\n");
}

// Characters the desktop's command line treats specially stay part of the path.
TEST(DesktopEntry, AnOddProgramPathIsQuoted) {
    DesktopHome home;
    const std::string folder = hvtest::fresh_dir("desktop odd $folder");
    const std::string program = folder + "/harvolt\"prayer%";
    ASSERT_TRUE(hvtest::write_file(program, "#!/bin/sh\n"));
    ASSERT_TRUE(home.write_entry(program));
    std::string quoted = folder + "/harvolt\\\\\"prayer%%";
    quoted.replace(quoted.find('$'), 1, "\\\\$");
    EXPECT_NE(hvtest::read_file(home.entry()).find("Exec=\"" + quoted + "\" %u\n"), std::string::npos)
        << hvtest::read_file(home.entry());
    if (!have("desktop-file-validate")) GTEST_SKIP() << "desktop-file-utils is not installed";
    EXPECT_EQ(home.run("desktop-file-validate", {QString::fromStdString(home.entry())}), "");
}

// A backslash, blanks, quotes and a dollar sign in the program's path: the
// entry is valid, and the desktop's launcher starts that very program with the link.
TEST(DesktopEntry, AProgramPathWithABackslashValidatesAndLaunches) {
    DesktopHome home;
    const std::string folder = hvtest::fresh_dir("desktop back\\slash 'it' \"q\" $HOME");
    const std::string received = folder + "/received";
    // It finds its folder through its own name, which no quoting of ours can spoil.
    const std::string program = hvtest::write_script(folder + "/harvolt\\prayer `x`",
                                                     "here=$(dirname \"$0\")\n"
                                                     "printf '%s\\n' \"$@\" > \"$here/received.tmp\"\n"
                                                     "mv \"$here/received.tmp\" \"$here/received\"\n");
    ASSERT_TRUE(home.write_entry(program));
    if (!have("desktop-file-validate")) GTEST_SKIP() << "desktop-file-utils is not installed";
    EXPECT_EQ(home.run("desktop-file-validate", {QString::fromStdString(home.entry())}), "");
    if (!have("gio")) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
    EXPECT_NE(home.run("gio", {"launch", QString::fromStdString(home.entry()), "harvoltprayer://PrayDue/"}),
              "<failed>");
    const QString receivedPath = QString::fromStdString(received);
    EXPECT_TRUE(QTest::qWaitFor([&receivedPath] { return QFile::exists(receivedPath); }, kToolMs));
    EXPECT_EQ(hvtest::read_file(received), "harvoltprayer://PrayDue/\n");
}

// As a desktop opens a link: xdg-open on a virtual X server starts the built
// program for the URL, which hands it to the running program, whose praying
// screen opens.
TEST(DesktopEntry, XdgOpenReachesTheRunningProgram) {
    const QString built = QCoreApplication::applicationDirPath() + "/harvoltprayer";
    if (!QFileInfo(built).isExecutable()) GTEST_SKIP() << "the program is not built beside the tests";
    if (!have("xdg-open") || !have("xvfb-run")) GTEST_SKIP() << "xdg-utils or xvfb is not installed";
    roadtest::Program program;
    hvguitest::WindowSettings settings("desktopopen");
    const std::string file = roadtest::make_prayer_file(hvtest::fresh_dir("desktopopen"), {"Healing"});
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(program.app().add_recent_file(file, 0), HVErrC_ok);
    std::vector<QString> modals;
    ASSERT_TRUE(program.start(modals));
    ASSERT_NE(program.app().channel(), nullptr);
    ASSERT_TRUE(program.app().channel()->is_listening());
    // The type's reminder at midnight: by now it is due.
    program.prayers().type_at(0)->set_reminder(HVDuration::from_seconds(0));
    ASSERT_TRUE(program.prayers().type_reminder_due(program.prayers().type_at(0)->id()));
    DesktopHome home;
    ASSERT_TRUE(home.write_entry(built.toStdString()));
    EXPECT_NE(home.run("xvfb-run", {"-a", "xdg-open", "harvoltprayer://PrayDue/"}), "<failed>");
    PrayerMainQt* window = program.window();
    EXPECT_TRUE(QTest::qWaitFor([window] { return urltest::top_screen(window) != nullptr; }, hvtest::kEventWaitMs));
    window->ui().centralwidget->close_all();
}

}  // namespace
