// The named logs: trimming once per window, timed entries read back, failed writes, private files.
#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/log/hvlog.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Checks HVLog, which keeps named text logs below the cache folder and adds stamped entries to
// them. The first write to a log in a time window cuts it to its last 1000 lines before the entry
// is added, and later writes in that window only append. Tests fill a log with write_lines, move
// the fixed clock, write, and then count lines or compare the file. Failure tests keep an
// HVTestIosSeam in a block of its own, so that system calls fail only there, and collect the error
// from the shared HVError with take_message.
int line_count(const std::string& path) {
    const std::string text = hvtest::read_file(path);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The lines are numbered from 1, so the first one left after a trim shows where the cut was made.
void write_lines(const std::string& path, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "old " + std::to_string(i) + "\n";
    hvtest::write_file(path, text);
}

// Nothing but the logs themselves in their folder.
bool no_temporaries(const std::string& path) {
    // The section up to -2 drops the part after the last slash and leaves the folder. Hidden files
    // are listed too, so a leftover temporary file whose name starts with a dot is found.
    const QDir folder(QString::fromStdString(path).section('/', 0, -2));
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!name.endsWith(".log")) return false;
    }
    return true;
}

// Each test gets a fresh log object on a fixed clock.
class NamedLog : public ::testing::Test {
protected:
    NamedLog() : clock(HVDate::from_fields(2024, 0, 10, 9, 0, 0, 0, 0)) {
        // Files outlive the log object, so those of an earlier test are removed. log is already
        // built when this body runs, which makes log_path usable here.
        for (const char* name : {"cloud", "other", "abc"}) QFile::remove(QString::fromStdString(log.log_path(name)));
    }
    // Declared before log, so the fixed time is in force when log is built and until after it is
    // destroyed.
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
    // With exactly 1000 lines there is nothing to cut, but this write uses up the log's trim for
    // the window. The 1200 lines put there afterwards therefore stay and become 1201. The other
    // log has not been written yet, so its first write still trims 1200 to 1000 and adds one.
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
    // 1800 seconds are exactly thirty minutes and still belong to the old window: 1100 + 1 = 1101
    // lines. One second more opens a new one, and 1101 lines are cut to 1000 before the entry is
    // added.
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
    // An entry of two lines gets one stamp, at its start, and its inner line break is kept.
    EXPECT_EQ(stamp + ": a\n" + stamp + ": b\nsecond line\n", hvtest::read_file(log.log_path("abc")));
    // The last line has no line break here, yet it is read back as a full line.
    hvtest::write_file(log.log_path("abc"), "a\nb\nc");
    EXPECT_EQ("c\nb\na\n", log.read("abc"));
}

TEST_F(NamedLog, ReadingAMissingLogCreatesNothing) {
    EXPECT_EQ("", log.read("missing"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(log.log_path("missing"))));
}

// The text of the one detail reported ("<none>", or "<more>" when there
// were several); the stack is left empty.
std::string take_message() {
    const HVErrDetails* detail = HVError::instance()->current_detail();
    // The text is copied before the pop, after which the pointer may no longer be valid.
    const std::string message = detail ? detail->message(0) : "<none>";
    HVError::instance()->pop_detail();
    const bool more = HVError::instance()->has_detail();
    HVError::instance()->clear_details();
    return more ? "<more>" : message;
}

// A log that cannot be written is one user error with the system's reason;
// the entry is not written and the next write tries the trim again.
TEST_F(NamedLog, FailedWriteIsOneUserErrorWithTheReasonAndTheTrimIsRetried) {
    const std::string path = log.log_path("cloud");
    write_lines(path, 1200);
    const std::string before = hvtest::read_file(path);
    // Without a stream the expected errors are not printed, but their details are still kept for
    // take_message.
    HVError::instance()->set_stream(nullptr, 1);
    {
        HVTestIosSeam seam;
        seam.fail_kind(HVIosSeam::Write, ENOSPC);
        EXPECT_EQ(100000 + HVErrC_FileCreate, log.write("cloud", "lost"));
        EXPECT_EQ("Could not open the log file " + path + " (No space left on device)", take_message());
    }
    EXPECT_EQ(before, hvtest::read_file(path));
    {
        HVTestIosSeam seam;
        seam.fail_kind(HVIosSeam::Open, EACCES);
        EXPECT_EQ(100000 + HVErrC_FileCreate, log.write("cloud", "lost"));
        EXPECT_EQ("Could not open the log file " + path + " (Permission denied)", take_message());
    }
    HVError::instance()->set_stream(&std::cerr, 1);
    EXPECT_EQ(before, hvtest::read_file(path));
    // The clock has not moved since the failures. Had a failed trim counted for the window, this
    // write would only append and leave 1201 lines.
    ASSERT_EQ(HVErrC_ok, log.write("cloud", "kept"));
    EXPECT_EQ(1001, line_count(path));
    EXPECT_TRUE(no_temporaries(path));
}

// A read that stops with an error must never cut the log to the lines read
// so far: the trim fails, the log stays whole and the entry is not written.
TEST_F(NamedLog, TrimOnlyAfterACleanCompleteRead) {
    const std::string path = log.log_path("cloud");
    write_lines(path, 1500);
    const std::string before = hvtest::read_file(path);
    HVError::instance()->set_stream(nullptr, 1);
    for (int error : {EIO, EMFILE}) {
        HVTestIosSeam seam;
        // EIO strikes while the log is read and EMFILE when it is opened, so a broken read and a
        // refused open are both covered.
        seam.fail_kind(error == EIO ? HVIosSeam::Read : HVIosSeam::Open, error, 1);
        EXPECT_TRUE(is_error(log.write("cloud", "entry")));
        EXPECT_EQ("Could not open the log file " + path + " (" + std::strerror(error) + ")", take_message());
        EXPECT_EQ(before, hvtest::read_file(path));
    }
    HVError::instance()->set_stream(&std::cerr, 1);
}

TEST_F(NamedLog, LogLargerThanTheCapIsNotReadWhole) {
    const std::string path = log.log_path("cloud");
    // One byte above the cap is enough to refuse the file. The write fails because its trim cannot
    // read the log, and read gives empty text.
    const std::string big(HVLog::kMostLogBytes + 1, 'x');
    hvtest::write_file(path, big);
    HVError::instance()->set_stream(nullptr, 1);
    EXPECT_TRUE(is_error(log.write("cloud", "entry")));
    EXPECT_EQ("Could not open the log file " + path + " (the file is larger than 16777216 bytes)", take_message());
    EXPECT_EQ("", log.read("cloud"));
    HVError::instance()->clear_details();
    HVError::instance()->set_stream(&std::cerr, 1);
    EXPECT_EQ(big.size(), hvtest::read_file(path).size());
}

TEST_F(NamedLog, ShortOrMissingLogIsLeftAsItIs) {
    EXPECT_EQ(HVErrC_ok, log.trim("cloud"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(log.log_path("cloud"))));
    // Rewriting the lines could change the "\r\n", so the same bytes afterwards show that a log
    // below the limit is not rewritten. read does drop the '\r'.
    hvtest::write_file(log.log_path("cloud"), "a\r\nb\n");
    EXPECT_EQ(HVErrC_ok, log.trim("cloud"));
    EXPECT_EQ("a\r\nb\n", hvtest::read_file(log.log_path("cloud")));
    EXPECT_EQ("b\na\n", log.read("cloud"));
}

TEST_F(NamedLog, LogsAreTheUsersOnly) {
    log.write("cloud", "x");
    struct stat status;
    ASSERT_EQ(0, ::stat(log.log_path("cloud").c_str(), &status));
    // The mask leaves the permission bits and removes the file type that st_mode also holds.
    EXPECT_EQ(0600u, status.st_mode & 0777u);
    write_lines(log.log_path("other"), 1100);
    // The log starts out readable by everybody. Its 1100 lines make the next write trim it, and
    // the result must be 0600 whatever the mode was before.
    ASSERT_EQ(0, ::chmod(log.log_path("other").c_str(), 0644));
    log.write("other", "x");
    ASSERT_EQ(0, ::stat(log.log_path("other").c_str(), &status));
    EXPECT_EQ(0600u, status.st_mode & 0777u);
    ASSERT_EQ(0, ::stat((HVApplication::cache_dir() + "/logs").c_str(), &status));
    EXPECT_EQ(0700u, status.st_mode & 0777u);
    EXPECT_EQ(HVApplication::cache_dir() + "/logs/cloud.log", log.log_path("cloud"));
}

}  // namespace
