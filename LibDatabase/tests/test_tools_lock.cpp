// The database lock file between processes: a child process holds the lock,
// alive or killed, and this one asks for it with and without force.
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hviosseam.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/store/hvlockfile.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/childprocesstestsupport.h"
#include "tests/support/crashseamtestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <functional>
#include <csignal>
#include <ctime>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child process that locks the file, says whether it got the lock, and holds
// it until told to let go (or is killed).
class LockHolderProcess {
public:
    explicit LockHolderProcess(const std::string& fileName) {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            close(release[1]);
            HVLockFile lock;
            const char got = lock.lock(fileName, false) == HVErrC_ok ? 'y' : 'n';
            if (write(ready[1], &got, 1) != 1) _exit(2);
            char ignored;
            while (read(release[0], &ignored, 1) > 0) {
            }
            lock.unlock();
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char got = 0;
        m_locked = read(ready[0], &got, 1) == 1 && got == 'y';
        close(ready[0]);
    }
    ~LockHolderProcess() { end(); }

    pid_t pid() const { return m_pid; }
    bool locked() const { return m_locked; }
    void kill_hard() {
        if (m_pid > 0) ::kill(m_pid, SIGKILL);
        end();
    }
    // Lets go of the lock and waits for the child's end.
    void end() {
        if (m_release >= 0) close(m_release);
        m_release = -1;
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    LockHolderProcess(const LockHolderProcess&) = delete;
    LockHolderProcess& operator=(const LockHolderProcess&) = delete;

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_locked = false;
};

class LockFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = hvtest::fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/Prayer.hvprayer";
    }
    // Beside the file: its folder is the test's own.
    std::string lock_path() const { return file + ".dblock"; }
    static std::string dump_of(const HVLockFile& lock) {
        std::ostringstream out;
        lock.dump(out, 0);
        return out.str();
    }

    hvtest::QuietErrors quiet;
    std::string file;
};

// How the holder is described: its process, this test program and this computer.
std::string holder_text(pid_t pid) {
    return "process " + std::to_string(pid) + " of " +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString() + " on " +
           QSysInfo::machineHostName().toStdString();
}

TEST_F(LockFileTest, AFreeFileIsLockedBesideItReadableByTheUserOnly) {
    HVLockFile lock;
    EXPECT_EQ(dump_of(lock), "HVLockFile\n fileName:     \n lockFileName: \n");
    ASSERT_EQ(lock.lock(file, false), HVErrC_ok);
    EXPECT_EQ(lock.file_name(), file);
    EXPECT_EQ(lock.lock_file_name(), lock_path());
    struct stat info;
    ASSERT_EQ(lstat(lock_path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(dump_of(lock), "HVLockFile\n fileName:     " + file + "\n lockFileName: " + lock_path() + "\n");
    EXPECT_EQ(lock.holder(), holder_text(getpid()));
}

TEST_F(LockFileTest, LockingTwiceOnOneObjectSucceedsBothTimes) {
    HVLockFile lock;
    ASSERT_EQ(lock.lock(file, false), HVErrC_ok);
    EXPECT_EQ(lock.lock(file, false), HVErrC_ok);
}

TEST_F(LockFileTest, UnlockFreesTheFileAndForgetsTheNames) {
    HVLockFile never;
    EXPECT_EQ(never.unlock(), HVErrC_ok);
    HVLockFile lock;
    ASSERT_EQ(lock.lock(file, false), HVErrC_ok);
    EXPECT_EQ(lock.unlock(), HVErrC_ok);
    EXPECT_FALSE(file_exists(lock_path()));
    EXPECT_EQ(lock.file_name(), "");
    EXPECT_EQ(lock.lock_file_name(), "");
    EXPECT_EQ(lock.unlock(), HVErrC_ok);
    LockHolderProcess other(file);
    EXPECT_TRUE(other.locked());
}

TEST_F(LockFileTest, ALiveHolderIsRespectedWithAndWithoutForce) {
    LockHolderProcess holder(file);
    ASSERT_TRUE(holder.locked());
    HVLockFile lock;
    EXPECT_EQ(lock.lock(file, false), HVErrC_FileOpen);
    EXPECT_FALSE(HVError::instance()->has_detail());
    EXPECT_EQ(lock.holder(), holder_text(holder.pid()));
    const int forced = lock.lock(file, true);
    EXPECT_EQ(status_severity(forced), 2);
    ASSERT_NE(HVError::instance()->current_detail(), nullptr);
    EXPECT_EQ(HVError::instance()->current_detail()->message(0), "Could not lock " + lock_path());
    EXPECT_EQ(HVError::instance()->current_detail()->code(), HVErrC_FileOpen);
    HVError::instance()->clear_details();
    // The refusal keeps the new names and leaves the holder's lock alone.
    EXPECT_EQ(lock.file_name(), file);
    EXPECT_EQ(lock.lock_file_name(), lock_path());
    EXPECT_EQ(lock.holder(), holder_text(holder.pid()));
    holder.end();
    EXPECT_EQ(lock.lock(file, false), HVErrC_ok);
}

TEST_F(LockFileTest, AKilledHoldersLockIsTakenOverOnlyWithForce) {
    LockHolderProcess holder(file);
    ASSERT_TRUE(holder.locked());
    holder.kill_hard();
    ASSERT_TRUE(file_exists(lock_path()));
    HVLockFile lock;
    EXPECT_EQ(lock.lock(file, false), HVErrC_FileOpen);
    EXPECT_FALSE(HVError::instance()->has_detail());
    EXPECT_EQ(lock.lock(file, true), HVErrC_ok);
    EXPECT_EQ(lock.holder(), holder_text(getpid()));
    LockHolderProcess later(file);
    EXPECT_FALSE(later.locked());
}

// Takes the lock for a second program the moment the first, which found the
// same holder gone, is about to remove that holder's lock.
class TakenOverFirst : public HVIosSeam {
public:
    TakenOverFirst(HVLockFile& second, const std::string& file, const std::string& lockPath)
        : m_second(second), m_file(file), m_lockPath(lockPath), m_previous(HVIosSeam::install(this)) {}
    ~TakenOverFirst() override { HVIosSeam::install(m_previous); }
    int intercept(Call call, const char* path) override {
        if ((call == Unlink || call == Rename) && !m_taken && path != nullptr && m_lockPath == path) {
            m_taken = true;
            m_status = m_second.lock(m_file, true);
        }
        return HVIosSeam::intercept(call, path);
    }
    TakenOverFirst(const TakenOverFirst&) = delete;
    TakenOverFirst& operator=(const TakenOverFirst&) = delete;

    bool m_taken = false;
    int m_status = -1;

private:
    HVLockFile& m_second;
    const std::string m_file;
    const std::string m_lockPath;
    HVIosSeam* m_previous;
};

// Two programs take over a killed holder's lock at once: the one that put
// its lock in place first keeps it, the other is refused.
TEST_F(LockFileTest, TwoTakingOverAKilledHoldersLockAtOnceLeaveItToOne) {
    LockHolderProcess holder(file);
    ASSERT_TRUE(holder.locked());
    holder.kill_hard();
    HVLockFile first;
    HVLockFile second;
    int status = HVErrC_ok;
    {
        TakenOverFirst race(second, file, lock_path());
        status = first.lock(file, true);
        ASSERT_TRUE(race.m_taken);
        EXPECT_EQ(HVErrC_ok, race.m_status);
    }
    EXPECT_NE(HVErrC_ok, status);
    EXPECT_EQ(holder_text(getpid()), second.holder());
    EXPECT_TRUE(file_exists(lock_path()));
    EXPECT_EQ(0u, hvtest::read_file(lock_path()).find(std::to_string(getpid()) + "\n"));
    const QStringList aside = QDir(QString::fromStdString(directory_part(file)))
                                  .entryList({"*.stale-*"}, QDir::System | QDir::Files | QDir::Hidden);
    EXPECT_TRUE(aside.isEmpty()) << aside.join(" ").toStdString();
}

TEST_F(LockFileTest, ALinkToTheFileMeetsTheSameLock) {
    ASSERT_TRUE(hvtest::write_file(file, "HVDatabase:7685\n"));
    const std::string link = directory_part(file) + "Link.hvprayer";
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    LockHolderProcess holder(file);
    ASSERT_TRUE(holder.locked());
    HVLockFile lock;
    EXPECT_EQ(lock.lock(link, false), HVErrC_FileOpen);
    EXPECT_EQ(lock.lock_file_name(), lock_path());
}

// A file whose folder is not there (yet) is locked in the companion folder;
// one that cannot be made is refused with the system's reason, as a full disk
// or a read-only folder is: no fault of the program's.
TEST_F(LockFileTest, AFolderThatCannotBeMadeIsRefused) {
    file = directory_part(file) + "missing/Prayer.hvprayer";
    const std::string companionLock = companion_file_path(file) + ".dblock";
    const std::string folder = directory_part(companionLock);
    ASSERT_EQ(make_directory(directory_part(folder.substr(0, folder.size() - 1)), true), HVErrC_ok);
    ASSERT_TRUE(hvtest::write_file(folder.substr(0, folder.size() - 1), "in the way"));
    HVLockFile lock;
    const int status = lock.lock(file, false);
    EXPECT_EQ(status_severity(status), 2);
    EXPECT_EQ(HVError::instance()->current_code(), HVErrC_FileCreate);
    EXPECT_EQ(HVError::instance()->current_message(0),
              "Could not create " + folder.substr(0, folder.size() - 1) + " (Not a directory)");
    EXPECT_EQ(HVError::instance()->current_extra(kSystemReasonExtra), "Not a directory");
    EXPECT_EQ(lock.file_name(), file);
    EXPECT_EQ(lock.lock_file_name(), companionLock);
}

// Another user, or this one on another computer, opens the file with a
// home of its own: the lock beside the file is the one both meet.
TEST_F(LockFileTest, AHolderWithAnotherHomeIsSeen) {
    const std::string otherHome = hvtest::fresh_dir("LockOtherHome");
    const hvtest::ChildEnd end = hvtest::run_in_child([&](hvtest::ChildChannel& channel) -> int {
        setenv("XDG_DATA_HOME", otherHome.c_str(), 1);
        HVLockFile lock;
        channel.send(lock.lock(file, false) == HVErrC_ok ? "locked " + lock.lock_file_name() : "refused");
        // Held until the end of the child: the lock file stays behind it, as a holder's.
        _exit(0);
    });
    ASSERT_EQ(end.lines, std::vector<std::string>{"locked " + lock_path()}) << end.describe();
    ASSERT_TRUE(file_exists(lock_path()));
    HVLockFile lock;
    EXPECT_EQ(lock.lock(file, false), HVErrC_FileOpen);
    EXPECT_EQ(lock.lock_file_name(), lock_path());
}

// A link or another kind of entry that someone put where the lock goes is
// never followed: it names no holder, and Open Anyway replaces the entry
// itself, leaving what it points at as it was.
TEST_F(LockFileTest, AnEntryPlantedWhereTheLockGoesIsNeverFollowed) {
    const std::string target = hvtest::fresh_dir("LockPlantedTarget") + "/kept";
    const std::string live = std::to_string(getpid()) + "\nharvoltprayer\nnot-" +
                             QSysInfo::machineHostName().toStdString() + "\n";
    const struct {
        const char* name;
        std::function<bool()> plant;
    } cases[] = {
        {"LinkToAFile", [&] { return symlink(target.c_str(), lock_path().c_str()) == 0; }},
        {"LinkToNothing", [&] { return symlink((target + ".none").c_str(), lock_path().c_str()) == 0; }},
        {"Folder", [&] { return mkdir(lock_path().c_str(), 0700) == 0; }},
        {"Fifo", [&] { return mkfifo(lock_path().c_str(), 0600) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(hvtest::write_file(target, live));
        ASSERT_TRUE(c.plant());
        HVLockFile lock;
        EXPECT_EQ(lock.lock(file, false), HVErrC_FileOpen);
        EXPECT_EQ(lock.holder(), "");
        EXPECT_TRUE(lock.holder_is_gone());
        EXPECT_EQ(lock.lock(file, true), HVErrC_ok);
        struct stat info;
        ASSERT_EQ(lstat(lock_path().c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(lock.holder(), holder_text(getpid()));
        EXPECT_EQ(hvtest::read_file(target), live);
        EXPECT_EQ(lock.unlock(), HVErrC_ok);
    }
}

// Where the user cannot write the file's folder, the lock is the private one.
TEST_F(LockFileTest, AFileInAFolderTheUserCannotWriteIsLockedInTheCompanionFolder) {
    hvtest::UnprivilegedFolder data;
    if (!data.make("hvlockdata")) GTEST_SKIP() << data.skip_reason();
    const std::string folder = hvtest::fresh_dir("LockReadOnlyFolder");
    const std::string readOnlyFile = folder + "/Prayer.hvprayer";
    ASSERT_TRUE(hvtest::write_file(readOnlyFile, "HVDatabase:7685\n"));
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const hvtest::ChildEnd end = data.run([&](hvtest::ChildChannel& channel) {
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        HVLockFile lock;
        const int status = lock.lock(readOnlyFile, false);
        channel.send(std::to_string(status) + " " + lock.lock_file_name());
        channel.send(companion_file_path(readOnlyFile) + ".dblock");
        return 0;
    });
    chmod(folder.c_str(), 0755);
    ASSERT_EQ(end.lines.size(), 2u) << end.describe();
    EXPECT_EQ(end.lines[0], "0 " + end.lines[1]);
    EXPECT_FALSE(file_exists(readOnlyFile + ".dblock"));
}

}  // namespace

namespace toolslock {

// A process number that no process has any more: a child that has ended.
pid_t ended_pid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

class LockFileContent : public LockFileTest {
protected:
    // A lock file with this content, as another program left it; its time.
    long long leave_lock(const std::string& content) {
        EXPECT_EQ(make_directory(directory_part(lock_path()), true), HVErrC_ok);
        EXPECT_TRUE(hvtest::write_file(lock_path(), content));
        struct stat info;
        EXPECT_EQ(stat(lock_path().c_str(), &info), 0);
        return static_cast<long long>(info.st_mtime);
    }
};

// A program killed between making its lock file and writing it leaves an
// empty or cut one: it names no holder, so it is nobody's for long.
TEST_F(LockFileContent, AnUnreadableLockIsStaleAfterAShortGraceAndOpenAnywayTakesIt) {
    const struct {
        const char* name;
        const char* content;
    } cases[] = {{"Empty", ""}, {"Garbage", "\x01\x02 not a lock\n"}, {"Cut", "4242\nharvolt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long long made = leave_lock(c.content);
        HVFixedClock clock(made + 2);
        HVLockFile lock;
        EXPECT_EQ(lock.lock(file, false), HVErrC_FileOpen);
        EXPECT_FALSE(HVError::instance()->has_detail());
        EXPECT_EQ(lock.holder(), "");
        EXPECT_FALSE(lock.holder_is_gone()) << "a lock still being written is somebody's";
        clock.set_unix_seconds(made + HVLockFile::kUnreadableGraceSeconds);
        EXPECT_TRUE(lock.holder_is_gone());
        clock.set_unix_seconds(made + 2);
        EXPECT_EQ(lock.lock(file, true), HVErrC_ok);
        EXPECT_EQ(lock.holder(), holder_text(getpid()));
        EXPECT_EQ(lock.unlock(), HVErrC_ok);
    }
}

// The process number of a lock written on another computer says nothing of
// this one's processes: that holder is never taken for gone.
TEST_F(LockFileContent, ALockHeldOnAnotherComputerIsNotStaleByItsProcessNumber) {
    const pid_t gone = ended_pid();
    const std::string elsewhere = "not-" + QSysInfo::machineHostName().toStdString();
    leave_lock(std::to_string(gone) + "\nharvoltprayer\n" + elsewhere + "\n");
    HVLockFile lock;
    EXPECT_EQ(lock.lock(file, false), HVErrC_FileOpen);
    EXPECT_EQ(lock.holder(), "process " + std::to_string(gone) + " of harvoltprayer on " + elsewhere);
    EXPECT_FALSE(lock.holder_is_gone());
    EXPECT_EQ(status_severity(lock.lock(file, true)), 2);
    HVError::instance()->clear_details();
    EXPECT_TRUE(file_exists(lock_path()));
    // The same holder on this computer is gone.
    leave_lock(std::to_string(gone) + "\nharvoltprayer\n" + QSysInfo::machineHostName().toStdString() + "\n");
    EXPECT_EQ(lock.lock(file, false), HVErrC_FileOpen);
    EXPECT_TRUE(lock.holder_is_gone());
}

// A crash at every disk call of the lock's making, with the power loss given.
class LockCreationCrash : public LockFileTest {
protected:
    // The calls of one whole making.
    int disk_calls() {
        const hvtest::ChildEnd whole = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
            HVCrashSeam seam(HVCrashPoint{0, HVCrashPoint::Before, HVPowerLoss::None}, folders());
            HVLockFile lock;
            const int status = lock.lock(file, false);
            channel.send("points " + std::to_string(seam.points()));
            return status == HVErrC_ok ? 0 : 1;
        });
        EXPECT_EQ(whole.exitCode, 0) << whole.describe();
        return whole.lines.empty() ? 0 : std::stoi(whole.lines.back().substr(7));
    }
    // After each crash the file opens as the window opens it: at once, or,
    // when the lock is there, once it is found gone (after a power loss the
    // program starts again later).
    // With otherHome, the crashing program has a home of its own (another
    // user, or this one on another computer): the lock it leaves beside the
    // file is the one this program meets.
    void crash_everywhere(HVPowerLoss loss, bool otherHome = false) {
        const std::string home = hvtest::fresh_dir("LockCrashOtherHome");
        ASSERT_EQ(make_directory(folders()[0], true), HVErrC_ok);
        const int points = disk_calls();
        ASSERT_GT(points, 0) << "the lock is made through the I/O seam";
        for (int number = 1; number <= points; ++number)
            for (HVCrashPoint::Moment moment : {HVCrashPoint::Before, HVCrashPoint::After}) {
                ASSERT_EQ(unlink(lock_path().c_str()) == 0 || errno == ENOENT, true);
                const hvtest::ChildEnd end = hvtest::run_in_child([&](hvtest::ChildChannel&) {
                    if (otherHome) setenv("XDG_DATA_HOME", home.c_str(), 1);
                    HVCrashSeam seam(HVCrashPoint{number, moment, loss}, folders());
                    HVLockFile lock;
                    lock.lock(file, false);
                    return 0;
                });
                SCOPED_TRACE(std::string(moment == HVCrashPoint::Before ? "before" : "after") + " disk call " +
                             std::to_string(number) + ": " + end.describe());
                HVFixedClock later(std::time(nullptr) + (loss == HVPowerLoss::None ? 0 : HVLockFile::kUnreadableGraceSeconds));
                HVLockFile lock;
                int status = lock.lock(file, false);
                if (loss == HVPowerLoss::None && number == points && moment == HVCrashPoint::After) {
                    EXPECT_EQ(status, HVErrC_FileOpen) << "the whole lock is met";
                }
                if (status == HVErrC_FileOpen) {
                    if (loss == HVPowerLoss::None) {
                        EXPECT_NE(lock.holder(), "") << "the lock names its holder";
                    }
                    EXPECT_TRUE(lock.holder_is_gone());
                    status = lock.lock(file, true);
                }
                EXPECT_EQ(status, HVErrC_ok);
                EXPECT_EQ(lock.holder(), holder_text(getpid()));
            }
    }
    std::vector<std::string> folders() const { return {directory_part(lock_path())}; }
};

// A kill leaves no lock, or a whole one naming the killed holder, which is
// then gone: the file opens at once.
TEST_F(LockCreationCrash, AKillWhileTheLockIsMadeNeverLeavesALockThatBlocks) { crash_everywhere(HVPowerLoss::None); }

// A power loss may leave the lock's name without its text: once the
// program runs again, that lock is stale.
TEST_F(LockCreationCrash, AKillOfAProgramWithAnotherHomeNeverLeavesALockThatBlocks) {
    crash_everywhere(HVPowerLoss::None, true);
}

TEST_F(LockCreationCrash, APowerLossWhileTheLockIsMadeNeverLeavesALockThatBlocks) {
    crash_everywhere(HVPowerLoss::DropUnsynced);
    crash_everywhere(HVPowerLoss::KeepNamesDropData);
}

// An I/O error at each disk call of the lock's making, in a program with a
// home of its own (another user, or this one on another computer): it is told,
// and it leaves no lock that keeps this program out of the file.
TEST_F(LockFileTest, AnIOErrorAtAnyCallOfAnotherHomesLockMakingLeavesNoLockThatBlocks) {
    const std::string home = hvtest::fresh_dir("LockFaultOtherHome");
    const auto make_lock = [&](int failing) {
        return hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
            setenv("XDG_DATA_HOME", home.c_str(), 1);
            HVTestIosSeam seam;
            if (failing > 0) seam.fail_call(failing, EIO);
            HVLockFile lock;
            const int status = lock.lock(file, false);
            channel.send("calls " + std::to_string(seam.total()));
            // Held as a killed holder holds it: the process ends without its unlock.
            _exit(status == HVErrC_ok ? 0 : 1);
            return 0;
        });
    };
    const hvtest::ChildEnd whole = make_lock(0);
    ASSERT_EQ(whole.exitCode, 0) << whole.describe();
    ASSERT_FALSE(whole.lines.empty());
    const int calls = std::stoi(whole.lines.back().substr(6));
    ASSERT_GT(calls, 0) << "the lock is made through the I/O seam";
    for (int failing = 1; failing <= calls; ++failing) {
        ASSERT_EQ(unlink(lock_path().c_str()) == 0 || errno == ENOENT, true);
        const hvtest::ChildEnd end = make_lock(failing);
        SCOPED_TRACE("disk call " + std::to_string(failing) + " failed: " + end.describe());
        if (end.exitCode != 0) {
            EXPECT_FALSE(file_exists(lock_path())) << "a lock that was refused leaves none of its own";
        }
        HVLockFile lock;
        int status = lock.lock(file, false);
        if (status == HVErrC_FileOpen) {
            EXPECT_TRUE(lock.holder_is_gone()) << "a lock left behind names a holder that is gone";
            status = lock.lock(file, true);
        }
        EXPECT_EQ(status, HVErrC_ok);
        EXPECT_EQ(lock.holder(), holder_text(getpid()));
    }
}

}  // namespace toolslock
