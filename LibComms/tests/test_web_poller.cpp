// The web-service poller and its files: the interval rule, wake-ups, the
// rescan's upload decisions and the download order.
#include "LibComms/tests/fakedrivetestsupport.h"
#include "LibComms/web/hvwebfile.h"
#include "LibComms/web/hvwebservice.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/hvfile.h"
#include "LibDate/date/hvduration.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A store whose hooks only count and answer what the test says.
class RecordingService : public HVWebService {
public:
    // Counts the passes that reach the listing. An empty listAnswer means success; it has to be
    // tested first, because calling an empty std::function throws.
    int list_files() override {
        ++lists;
        return listAnswer ? listAnswer() : HVErrC_ok;
    }
    // Nothing ever finishes the transfer, so a file handed to this hook stays in WebUploading
    // until the test changes it.
    int upload_file(HVWebFile* file) override {
        uploads.push_back(file->file_name());
        file->set_uploading();
        return HVErrC_ok;
    }
    // Marks the file as downloading and passes on the status of that step; no content arrives
    // unless a test stores it.
    int download_file(HVWebFile* file) override {
        downloads.push_back(file->file_name());
        return file->set_downloading();
    }
    void set_interval(int ms) { set_poll_interval(ms); }

    int lists = 0;
    std::function<int()> listAnswer;
    std::vector<std::string> uploads;
    std::vector<std::string> downloads;
};

// All times share one day and differ only in the time of day, so that the tests can compare them
// at sight.
HVDate at(int hour, int minute, int second) {
    return HVDate::from_fields(2026, 3, 4, hour, minute, second, 0, 0);
}

class PollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the running test, so that the files of one test are not found
        // by the rescan of another.
        m_dir = hvtest::fresh_dir(std::string("poller-") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // A file of the folder with the given modification time.
    std::string put(const std::string& name, const HVDate& modified, const std::string& text = "text") {
        const std::string path = m_dir + "/" + name;
        hvtest::write_file(path, text);
        // The times are set after the text is written, since writing would move the modification
        // time to the present.
        HVFile(path).set_times(modified, modified);
        return path;
    }
    // Runs what is queued in the event loop, which is where a pass asked for by wake_up waits.
    void drain() { QCoreApplication::processEvents(); }

    std::string m_dir;
    RecordingService m_service;
    hvtest::QuietErrors m_quiet;
};

TEST_F(PollerTest, IntervalGrowsByHalfOnIdleTicksUpToTwoMinutes) {
    ASSERT_EQ(0, m_service.start());
    // The pass that start runs does not count as idle growth: the first tick still begins from ten
    // seconds.
    EXPECT_EQ(10000, m_service.poll_interval());
    // Each value is the one before plus its half, with the fraction cut off: 50625 gives 75937.5,
    // kept as 75937, and that gives 113905. The next would be 170857 and is held at 120000, where
    // it stays.
    const std::vector<int> expected = {15000, 22500, 33750, 50625, 75937, 113905, 120000, 120000, 120000, 120000};
    for (int expectedInterval : expected) {
        m_service.timer_triggred();
        EXPECT_EQ(expectedInterval, m_service.poll_interval());
    }
    EXPECT_TRUE(m_service.is_polling());
}

TEST_F(PollerTest, PassSeverityDecidesWhetherTheIntervalGrows) {
    struct Case {
        const char* what;
        std::function<int()> answer;
        int interval;
    };
    // Only the warning keeps the interval at its ten seconds. A user error counts like a success
    // here and lets it grow.
    const std::vector<Case> cases = {
        {"success", [] { return HVErrC_ok; }, 15000},
        {"not finished", [] { return HVErrC_okNotFinished; }, 15000},
        {"user error", [] { return report_user_error(HVErrC_InvalidValue, HV_LOCATION, "refused"); }, 15000},
        {"warning", [] { return report_warning(HVErrC_FileRead, HV_LOCATION, "unreadable"); }, 10000},
    };
    for (const Case& c : cases) {
        RecordingService service;
        ASSERT_EQ(0, service.start()) << c.what;
        // Set only after start, so that the pass within start succeeds and the tick alone meets
        // the answer under test.
        service.listAnswer = c.answer;
        service.timer_triggred();
        EXPECT_EQ(c.interval, service.poll_interval()) << c.what;
        // The tick leaves no error detail behind, even where the listing reported one.
        EXPECT_EQ(nullptr, HVError::instance()->current_detail()) << c.what;
    }
}

TEST_F(PollerTest, WakeUpRunsOnePassOnlyWhilePolling) {
    // Before start the call is dropped rather than remembered: the pass counted after start is the
    // one of start itself.
    m_service.wake_up();
    drain();
    EXPECT_EQ(0, m_service.lists);

    ASSERT_EQ(0, m_service.start());
    EXPECT_EQ(1, m_service.lists);
    m_service.wake_up();
    EXPECT_EQ(1, m_service.lists) << "the pass runs from the event loop, not inside wake_up";
    drain();
    EXPECT_EQ(2, m_service.lists);
    // A pass brought about by wake_up lengthens the interval just as a tick does.
    EXPECT_EQ(15000, m_service.poll_interval());

    EXPECT_EQ(0, m_service.stop());
    EXPECT_EQ(3, m_service.lists) << "stop runs a last pass";
    m_service.wake_up();
    drain();
    EXPECT_EQ(3, m_service.lists);
    // Stopping ends the polling but not the started state, so is_started alone does not tell
    // whether a wake-up will have an effect.
    EXPECT_TRUE(m_service.is_started());
}

TEST_F(PollerTest, NewFilesAreUploadedOnlyWhenNewerThanTheLastSync) {
    put("old.txt", at(9, 0, 0));
    put("new.txt", at(11, 0, 0));
    // The date is the last sync: old.txt of 9:00 lies before 10:00 and counts as in step, new.txt
    // of 11:00 lies after it and is uploaded in the same pass.
    m_service.set_folder(m_dir, at(10, 0, 0));
    ASSERT_EQ(0, m_service.run_pass());
    EXPECT_EQ(std::vector<std::string>{"new.txt"}, m_service.uploads);
    EXPECT_EQ(HVWebFile::WebInStep, m_service.find_by_name("old.txt")->state());
    EXPECT_EQ(HVWebFile::WebUploading, m_service.find_by_name("new.txt")->state());
}

TEST_F(PollerTest, BeforeAnyFolderDateNothingIsUploadedAndFromTheBeginningAllIs) {
    put("a.txt", at(9, 0, 0));
    // No file can be newer than the end of time, so this date holds back every upload.
    m_service.set_folder(m_dir, HVDate::end_of_time());
    ASSERT_EQ(0, m_service.rescan_local());
    EXPECT_EQ(HVWebFile::WebInStep, m_service.find_by_name("a.txt")->state());

    // A second service is needed because the first already knows a.txt, and the folder date
    // decides about files seen for the first time.
    RecordingService fresh;
    fresh.set_folder(m_dir, HVDate::beginning_of_time());
    ASSERT_EQ(0, fresh.rescan_local());
    // A rescan only marks the file as due; handing it to upload_file is left to the full pass.
    EXPECT_EQ(HVWebFile::WebUploadDue, fresh.find_by_name("a.txt")->state());
}

TEST_F(PollerTest, AChangeOfMoreThanOneSecondFallsDueForUpload) {
    const std::string path = put("a.txt", at(9, 0, 0));
    m_service.set_folder(m_dir, at(10, 0, 0));
    ASSERT_EQ(0, m_service.rescan_local());
    HVFile(path).set_times(at(9, 0, 1), at(9, 0, 1));
    ASSERT_EQ(0, m_service.rescan_local());
    EXPECT_EQ(HVWebFile::WebInStep, m_service.find_by_name("a.txt")->state()) << "one second is no change";
    // The recorded date must still be 9:00:00, which makes this a change of two seconds. Had the
    // rescan before taken over 9:00:01, the step would be one second and pass unnoticed, so slow
    // drift would never be uploaded. The new time is also earlier than the folder date of 10:00,
    // which plays no part for a known file.
    HVFile(path).set_times(at(9, 0, 2), at(9, 0, 2));
    ASSERT_EQ(0, m_service.rescan_local());
    EXPECT_EQ(HVWebFile::WebUploadDue, m_service.find_by_name("a.txt")->state());
}

TEST_F(PollerTest, AFileGoneFromTheFolderIsDroppedUnlessItIsInTransfer) {
    const std::string quiet = put("quiet.txt", at(9, 0, 0));
    const std::string busy = put("busy.txt", at(9, 0, 0));
    m_service.set_folder(m_dir, at(10, 0, 0));
    ASSERT_EQ(0, m_service.rescan_local());
    // Marked before both files are deleted, so that the rescan meets one idle and one busy entry.
    // The busy one keeps its entry and its state.
    m_service.find_by_name("busy.txt")->set_uploading();
    QFile::remove(QString::fromStdString(quiet));
    QFile::remove(QString::fromStdString(busy));
    ASSERT_EQ(0, m_service.rescan_local());
    EXPECT_EQ(nullptr, m_service.find_by_name("quiet.txt"));
    ASSERT_NE(nullptr, m_service.find_by_name("busy.txt"));
    EXPECT_EQ(HVWebFile::WebUploading, m_service.find_by_name("busy.txt")->state());
}

TEST_F(PollerTest, SubFoldersOfTheMirrorAreNotFiles) {
    QDir().mkpath(QString::fromStdString(m_dir + "/inner"));
    // With this date any entry taken for a file would be recorded and fall due, so a count of zero
    // shows the folder was skipped.
    m_service.set_folder(m_dir, HVDate::beginning_of_time());
    ASSERT_EQ(0, m_service.rescan_local());
    EXPECT_EQ(0, m_service.file_count());
}

TEST_F(PollerTest, DownloadsStartOneAtATimeAndResetTheInterval) {
    put("a.txt", at(9, 0, 0));
    put("b.txt", at(9, 0, 0));
    m_service.set_folder(m_dir, at(10, 0, 0));
    ASSERT_EQ(0, m_service.start());
    // The tick moves the interval off its starting value, without which the later reset to 10000
    // could not be seen.
    m_service.timer_triggred();
    ASSERT_EQ(15000, m_service.poll_interval());
    ASSERT_EQ(0, m_service.start_next_download());
    EXPECT_EQ(15000, m_service.poll_interval()) << "nothing due, nothing changes";

    // The store's 12:00 is later than the local 9:00, which makes both files due for download.
    m_service.find_by_name("a.txt")->note_remote("id-a", at(12, 0, 0));
    m_service.find_by_name("b.txt")->note_remote("id-b", at(12, 0, 0));
    ASSERT_EQ(0, m_service.start_next_download());
    EXPECT_EQ(std::vector<std::string>{"a.txt"}, m_service.downloads);
    EXPECT_EQ(10000, m_service.poll_interval());
    // The file a.txt is still downloading and no longer due, so this call takes b.txt. The limit
    // is one start for each call, not one running download.
    ASSERT_EQ(0, m_service.start_next_download());
    EXPECT_EQ((std::vector<std::string>{"a.txt", "b.txt"}), m_service.downloads);
    EXPECT_EQ(HVWebFile::WebDownloading, m_service.find_by_id("id-b")->state());
}

TEST_F(PollerTest, TheStoreCopyIsDownloadedOnlyWhenNewer) {
    const std::string path = put("a.txt", at(9, 0, 0));
    HVWebFile file{HVFile(path)};
    // The identifier is kept even when the date leads to no download.
    ASSERT_EQ(0, file.note_remote("id-1", at(8, 0, 0)));
    EXPECT_EQ(HVWebFile::WebInStep, file.state()) << "older than the local copy";
    EXPECT_EQ("id-1", file.id());
    ASSERT_EQ(0, file.note_remote("id-1", at(10, 0, 0)));
    EXPECT_EQ(HVWebFile::WebDownloadDue, file.state());
    // The local file still dates from 9:00, so only the recorded store date of 10:00 can keep the
    // same listing from making it due again.
    file.set_in_step();
    ASSERT_EQ(0, file.note_remote("id-1", at(10, 0, 0)));
    EXPECT_EQ(HVWebFile::WebInStep, file.state()) << "a date not after the recorded one";

    HVWebFile missing{HVFile(m_dir + "/none.txt")};
    ASSERT_EQ(0, missing.note_remote("id-2", at(8, 0, 0)));
    EXPECT_EQ(HVWebFile::WebDownloadDue, missing.state()) << "no local copy";
}

TEST_F(PollerTest, AStoredDownloadCarriesTheStoreDate) {
    HVWebFile file{HVFile(m_dir + "/copy.txt")};
    ASSERT_EQ(0, file.note_remote("id-1", at(12, 30, 0)));
    // The order matters: note_remote records the date that store_download later gives to the file,
    // and the download is marked as running before its content is stored.
    ASSERT_EQ(0, file.set_downloading());
    ASSERT_EQ(0, file.store_download(QByteArray("downloaded\n")));
    EXPECT_EQ(HVWebFile::WebInStep, file.state());
    EXPECT_EQ("downloaded\n", hvtest::read_file(m_dir + "/copy.txt"));
    EXPECT_EQ(at(12, 30, 0).to_unix_seconds(), HVFile(m_dir + "/copy.txt").modified_time().to_unix_seconds());
    ASSERT_EQ(0, file.note_remote("id-1", at(12, 30, 0)));
    EXPECT_EQ(HVWebFile::WebInStep, file.state()) << "the next listing finds nothing newer";
}

TEST_F(PollerTest, ADownloadThatCannotBeWrittenIsNotInStep) {
    HVWebFile file{HVFile(m_dir + "/no-such-folder/copy.txt")};
    // A plain file takes the folder's name, so the write fails even if missing folders would be
    // created.
    hvtest::write_file(m_dir + "/no-such-folder", "a file where the folder would be");
    ASSERT_EQ(0, file.note_remote("id-1", at(12, 30, 0)));
    ASSERT_EQ(0, file.set_downloading());
    EXPECT_TRUE(is_error(file.store_download(QByteArray("downloaded\n"))));
    // The failure leaves the state as it was; the file must not pass for in step while its content
    // is absent.
    EXPECT_EQ(HVWebFile::WebDownloading, file.state());
}

TEST_F(PollerTest, DumpsListFilesAndFolder) {
    put("a.txt", at(9, 0, 0));
    m_service.set_folder(m_dir, at(10, 0, 0));
    ASSERT_EQ(0, m_service.rescan_local());
    m_service.find_by_name("a.txt")->set_id("id-7");
    std::ostringstream out;
    m_service.dump(out, 0);
    const std::vector<std::string> lines = hvtest::lines_of(out.str());
    // Stops the test before lines[0] is read from an empty list.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("HVWebService", lines[0]);
    EXPECT_NE(std::string::npos, out.str().find("HVWebFile"));
    EXPECT_NE(std::string::npos, out.str().find("id-7"));
    EXPECT_NE(std::string::npos, out.str().find("dir"));
}

}  // namespace
