#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/log/hvlog.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/hometestsupport.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

int line_count(const std::string& path) {
    const std::string text = hvtest::read_file(path);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

void write_lines(const std::string& path, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "old " + std::to_string(i) + "\n";
    hvtest::write_file(path, text);
}

// Each test gets a fresh log object on a fixed clock.
class NamedLog : public ::testing::Test {
protected:
    NamedLog() : clock(HVDate::from_fields(2024, 0, 10, 9, 0, 0, 0, 0)) {
        for (const char* name : {"cloud", "other", "abc"}) QFile::remove(QString::fromStdString(log.log_path(name)));
    }
    HVFixedClock clock;
    HVLog log;
};

TEST_F(NamedLog, FirstWriteTrimsToTheLastThousandLines) {
    write_lines(log.log_path("cloud"), 1500);
    ASSERT_EQ(HVErrC_ok, log.write("cloud", "entry"));
    EXPECT_EQ(1001, line_count(log.log_path("cloud")));
    EXPECT_EQ(0u, hvtest::read_file(log.log_path("cloud")).find("old 501\n"));
}

TEST_F(NamedLog, EachLogIsTrimmedOncePerWindow) {
    write_lines(log.log_path("cloud"), 1000);
    log.write("cloud", "first");
    write_lines(log.log_path("other"), 1200);
    clock.advance_seconds(60);
    write_lines(log.log_path("cloud"), 1200);
    log.write("cloud", "second");
    EXPECT_EQ(1201, line_count(log.log_path("cloud")));
    log.write("other", "first");
    EXPECT_EQ(1001, line_count(log.log_path("other")));
}

TEST_F(NamedLog, NewWindowStartsStrictlyAfterThirtyMinutes) {
    log.write("cloud", "start");
    write_lines(log.log_path("cloud"), 1100);
    clock.advance_seconds(1800);
    log.write("cloud", "at thirty minutes");
    EXPECT_EQ(1101, line_count(log.log_path("cloud")));
    clock.advance_seconds(1);
    log.write("cloud", "one second later");
    EXPECT_EQ(1001, line_count(log.log_path("cloud")));
}

TEST_F(NamedLog, EntriesCarryTheTimeAndReadBackNewestFirst) {
    log.write("abc", "a");
    log.write("abc", "b\nsecond line");
    const std::string stamp = HVDate::now().format("%D %T");
    EXPECT_EQ(stamp + ": a\n" + stamp + ": b\nsecond line\n", hvtest::read_file(log.log_path("abc")));
    hvtest::write_file(log.log_path("abc"), "a\nb\nc");
    EXPECT_EQ("c\nb\na\n", log.read("abc"));
}

TEST_F(NamedLog, ReadingAMissingLogCreatesNothing) {
    EXPECT_EQ("", log.read("missing"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(log.log_path("missing"))));
}

// A log that cannot be rewritten is a user error and the entry is not
// written; the next write tries the trim again.
TEST_F(NamedLog, LogThatCannotBeOpenedIsAUserErrorAndTheTrimIsRetried) {
    const std::string path = log.log_path("cloud");
    const QString blocker = QString::fromStdString(path + ".tmp");
    ASSERT_TRUE(QDir().mkpath(blocker));
    write_lines(path, 1200);
    HVError::instance()->set_stream(nullptr, 1);
    EXPECT_EQ(100000 + HVErrC_FileCreate, log.write("cloud", "lost"));
    const HVErrDetails* detail = HVError::instance()->current_detail();
    ASSERT_NE(nullptr, detail);
    EXPECT_EQ("Could not open the log file " + path, detail->message(0));
    HVError::instance()->clear_details();
    HVError::instance()->set_stream(&std::cerr, 1);
    EXPECT_EQ(1200, line_count(path));
    ASSERT_TRUE(QDir().rmdir(blocker));
    ASSERT_EQ(HVErrC_ok, log.write("cloud", "kept"));
    EXPECT_EQ(1001, line_count(path));
}

TEST_F(NamedLog, LogsAreTheUsersOnly) {
    log.write("cloud", "x");
    struct stat status;
    ASSERT_EQ(0, ::stat(log.log_path("cloud").c_str(), &status));
    EXPECT_EQ(0600u, status.st_mode & 0777u);
    ASSERT_EQ(0, ::stat((HVApplication::cache_dir() + "/logs").c_str(), &status));
    EXPECT_EQ(0700u, status.st_mode & 0777u);
    EXPECT_EQ(HVApplication::cache_dir() + "/logs/cloud.log", log.log_path("cloud"));
}

}  // namespace
