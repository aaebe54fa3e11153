// Tokens in the desktop's Secret Service: a real gnome-keyring on a private
// session bus (dbus-run-session), which this test starts around a run of its
// own binary; and the memory fallback when no keyring answers.
#include "LibComms/tests/fakedrivetestsupport.h"
#include "LibComms/web/hvtokenstore.h"
#include "LibCore/error/hverror.h"
#include "tests/support/hometestsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// Checks the token store in child processes, because the session bus and the home folder have to
// be fixed before a process starts. The KeyringTest cases call run_child(), which builds such an
// environment and runs this binary again with a filter for one KeyringChild case. Those cases are
// disabled, so an ordinary run passes them by. The parent sees only an exit code and the printed
// output, and from these it tells a pass, a failure and a machine without a usable keyring apart.
const std::vector<std::string> kKeys = {"GoogleAuthToken", "GoogleRefreshToken"};
const char* const kService = "Harvolt keyring test";

// Loading finishes later, through the event loop, so values may be read only after this wait. A
// failed ASSERT leaves just this helper; the calling test goes on.
void load(HVTokenStore& store) {
    store.load();
    ASSERT_TRUE(hvtest::wait_until([&] { return store.is_loaded(); }));
}

// Needed before a store goes out of scope, or a write could still be under way when the next store
// reads.
void settle(HVTokenStore& store) {
    ASSERT_TRUE(hvtest::wait_until([&] { return !store.is_busy(); }));
}

// The child's parts run only when the parent starts them.
TEST(KeyringChild, DISABLED_TokensSurviveInTheSecretService) {
    {
        HVTokenStore store(kService, kKeys);
        load(store);
        if (store.is_memory_only()) {
            // A skipped test still exits with 0, so the parent needs this text to know that
            // nothing was checked.
            std::cout << "KEYRING-UNREACHABLE" << std::endl;
            GTEST_SKIP();
        }
        EXPECT_EQ("", store.value("GoogleAuthToken"));
        store.set_value("GoogleAuthToken", "access-in-keyring");
        store.set_value("GoogleRefreshToken", "refresh-in-keyring");
        settle(store);
        EXPECT_FALSE(store.is_memory_only());
    }
    {
        // A new store has no values in memory, so what it returns must have come from the keyring.
        HVTokenStore again(kService, kKeys);
        load(again);
        EXPECT_FALSE(again.is_memory_only());
        EXPECT_EQ("access-in-keyring", again.value("GoogleAuthToken"));
        EXPECT_EQ("refresh-in-keyring", again.value("GoogleRefreshToken"));
        // Setting an empty value clears a token; the third store below confirms that this lasted
        // too.
        again.set_value("GoogleAuthToken", "");
        again.set_value("GoogleRefreshToken", "");
        settle(again);
    }
    HVTokenStore cleared(kService, kKeys);
    load(cleared);
    EXPECT_EQ("", cleared.value("GoogleAuthToken"));
    EXPECT_EQ("", cleared.value("GoogleRefreshToken"));
    EXPECT_FALSE(cleared.is_memory_only());
}

TEST(KeyringChild, DISABLED_WithoutAKeyringTokensStayInMemoryAndTheUserIsToldOnce) {
    std::ostringstream shown;
    // HVError is shared by the whole process and now points at a local stream. The checks below
    // are EXPECTs, which do not return early, so the last line is reached and puts std::cerr back
    // before the stream is gone.
    for (int severity = 1; severity <= 4; ++severity) HVError::instance()->set_stream(&shown, severity);
    // Two stores in one process: the second also finds no keyring but must not repeat the message.
    for (int run = 0; run < 2; ++run) {
        HVTokenStore store(kService, kKeys);
        load(store);
        settle(store);
        EXPECT_TRUE(store.is_memory_only());
        store.set_value("GoogleAuthToken", "access-in-memory");
        EXPECT_EQ("access-in-memory", store.value("GoogleAuthToken"));
    }
    const std::string text = shown.str();
    const std::string message = "Aspect 0: No keyring is reachable";
    const size_t first = text.find(message);
    EXPECT_NE(std::string::npos, first) << text;
    // If the message was never found, first + 1 wraps round to 0 and the search just runs again
    // from the start.
    EXPECT_EQ(std::string::npos, text.find(message, first + 1)) << "told once: " << text;
    // Token values must not leak into messages shown to the user.
    EXPECT_EQ(std::string::npos, text.find("access-in-memory"));
    for (int severity = 1; severity <= 4; ++severity) HVError::instance()->set_stream(&std::cerr, severity);
}

struct ChildRun {
    // Stays -1 when the child could not start or did not end in time, so the parent's check for 0
    // fails.
    int exitCode = -1;
    std::string output;
};

// The test binary again, on a session bus of its own with an unlocked
// keyring (or, without one, with no bus at all), running one child test. The
// daemon makes the default "login" keyring in the temporary home only when it
// is given a password, so it gets a throwaway one.
ChildRun run_child(const std::string& test, bool withKeyring) {
    ChildRun run;
    // Takes 12 characters after the first underscore, so "DISABLED_TokensSurvive..." gives
    // "keyring-TokensSurviv". The two children differ within those characters and get separate
    // homes.
    const std::string home = hvtest::fresh_dir("keyring-" + test.substr(test.find('_') + 1, 12));
    QDir().mkpath(QString::fromStdString(home + "/runtime"));
    QFile::setPermissions(QString::fromStdString(home + "/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString h = QString::fromStdString(home);
    // With all of these under the temporary home, the child neither reads nor changes the keyring
    // of the user running the tests.
    env.insert("HOME", h);
    env.insert("XDG_DATA_HOME", h + "/data");
    env.insert("XDG_CONFIG_HOME", h + "/config");
    env.insert("XDG_CACHE_HOME", h + "/cache");
    env.insert("XDG_RUNTIME_DIR", h + "/runtime");
    const QStringList childArguments = {"--gtest_also_run_disabled_tests",
                                        QString::fromStdString("--gtest_filter=KeyringChild." + test)};
    QProcess child;
    if (withKeyring) {
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        child.setProgram("dbus-run-session");
        // The shell passes a password to the daemon, leaves with 77 if that fails, and otherwise
        // replaces itself with the test binary, which arrives as $0 with its arguments in $@.
        // Because of exec, any other exit code is the test's own.
        child.setArguments(QStringList{"--", "sh", "-c",
                                       "printf throwaway | gnome-keyring-daemon --unlock --components=secrets "
                                       ">/dev/null 2>&1 || exit 77; exec \"$0\" \"$@\"",
                                       QCoreApplication::applicationFilePath()} +
                           childArguments);
    } else {
        // Names a socket that is never created, so connecting fails. With the variable merely
        // removed, a client could still look for a bus by itself.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + h + "/no-bus");
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments(childArguments);
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start();
    if (!child.waitForFinished(120000)) {
        child.kill();
        // Lets the killed process end before its last output is read and the QProcess is
        // destroyed.
        child.waitForFinished(5000);
        run.output = "the child did not end: " + child.readAll().toStdString();
        return run;
    }
    run.exitCode = child.exitCode();
    run.output = child.readAll().toStdString();
    return run;
}

bool has_program(const char* name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

TEST(KeyringTest, TokensSurviveInARealGnomeKeyring) {
    if (!has_program("dbus-run-session") || !has_program("gnome-keyring-daemon"))
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed: no keyring to test against";
    const ChildRun run = run_child("DISABLED_TokensSurviveInTheSecretService", true);
    if (run.exitCode == 77) GTEST_SKIP() << "gnome-keyring-daemon could not start here: " << run.output;
    // Must come before the checks below, which would count a skipped child as a failure.
    if (run.output.find("KEYRING-UNREACHABLE") != std::string::npos)
        GTEST_SKIP() << "the keyring started but did not answer on the session bus: " << run.output;
    EXPECT_EQ(0, run.exitCode) << run.output;
    // A filter that matches nothing can also exit with 0, for example after a child test is
    // renamed; asking for one passed test catches that.
    EXPECT_NE(std::string::npos, run.output.find("[  PASSED  ] 1 test")) << run.output;
}

TEST(KeyringTest, WithoutAKeyringTokensStayInMemory) {
    const ChildRun run = run_child("DISABLED_WithoutAKeyringTokensStayInMemoryAndTheUserIsToldOnce", false);
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("[  PASSED  ] 1 test")) << run.output;
}

}  // namespace
