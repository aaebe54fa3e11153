// The main road killed right after "Prayed" loses nothing: the road runs in a
// child process of its own (its own home), which kills itself; the reopened
// file holds the type, the prayer, its person and the mark.
#include "AppHarvoltPrayer/tests/mainroadtestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibVezaz/qt/tests/vezazdbtestsupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Where the child writes its database file and its home, one to a line.
const char* const kReportVariable = "HV_MAINROAD_CRASH_REPORT";
const int kChildMs = 120000;

// Sets an environment variable for its lifetime.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name) {
        const char* former = std::getenv(name);
        m_had = former != nullptr;
        if (m_had) m_former = former;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (m_had)
            setenv(m_name, m_former.c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    bool m_had = false;
    std::string m_former;
};

// The child's part, run only by the test below (hence disabled): the road on
// its fresh home up to the praying screen's "Prayed", then SIGKILL.
TEST(MainRoadCrashChild, DISABLED_RunsTheRoadUntilPrayedThenDies) {
    const char* report = std::getenv(kReportVariable);
    if (report == nullptr) GTEST_SKIP() << "run by MainRoadCrash only";
    roadtest::Program program;
    hvguitest::WindowSettings settings("mainroadchild");
    std::vector<QString> titles;
    ASSERT_TRUE(mainroad::start(program, titles));
    PrayerMainQt* window = program.window();
    ASSERT_TRUE(mainroad::add_first_type(window, titles));
    ASSERT_TRUE(mainroad::add_prayer(window));
    ASSERT_TRUE(QTest::qWaitFor([window] { return mainroad::top_dialog(window) == nullptr; }, mainroad::kWaitMs));
    ASSERT_TRUE(mainroad::pray_family(window));
    ASSERT_EQ(window->database()->undo_label(), "Prayed");
    {
        std::ofstream out(report);
        out << window->database()->file_name() << "\n" << hvtest::temp_home() << "\n";
    }
    raise(SIGKILL);
}

TEST(MainRoadCrash, AKillRightAfterPrayedLosesNothing) {
    const std::string report = hvtest::fresh_dir("mainroadcrash") + "/child.txt";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kReportVariable, QString::fromStdString(report));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=MainRoadCrashChild.*", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(kChildMs));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "child exit " << child.exitCode();

    std::ifstream in(report);
    std::string file;
    std::string childHome;
    ASSERT_TRUE(std::getline(in, file) && std::getline(in, childHome));
    {
        // The program's names and the child's data folder: the file's private
        // folder (its session and lock) is found as the child made it.
        roadtest::Program names;
        const ScopedVariable data("XDG_DATA_HOME", childHome + "/data");
        HVLockFile lock;
        PrayerDB reopened;
        vzqt::open_after_kill(reopened, lock, file);
        HVPrayerMgr& prayers = *reopened.prayer_mgr();
        ASSERT_EQ(prayers.type_count(), 1);
        EXPECT_EQ(prayers.type_at(0)->name(), "Family");
        HVDPrayer* healing = mainroad::prayer_named(prayers, "Healing");
        ASSERT_NE(healing, nullptr);
        EXPECT_TRUE(healing->prayed_today());
        const HVDPerson* person = reopened.person_mgr()->find_person(healing->person_id());
        ASSERT_NE(person, nullptr);
        EXPECT_EQ(person->full_name(), "John Smith");
        EXPECT_EQ(healing->schedule().repeat().type(), HVDateRepeat::Days);
        EXPECT_EQ(reopened.undo_label(), "Prayed");
        reopened.unload();
        lock.unlock();
    }
    QDir(QString::fromStdString(childHome)).removeRecursively();
}

}  // namespace
