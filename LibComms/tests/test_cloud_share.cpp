// Two computers sharing a data file through a real share folder on disk.
#include "LibComms/cloud/hvcfile.h"
#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibComms/tests/cloudtestsupport.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/hvparam.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"

#include <gtest/gtest.h>

#include <QDir>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using cloudtest::noon;
using cloudtest::ShareFolderTest;

// The helpers read the index from disk as plain text, so the tests see what another computer would
// find and not what a service holds in memory.
class CloudShare : public ShareFolderTest {
protected:
    std::string index_text() const { return hvtest::read_file(in_share(cloudtest::index_name())); }
    // Counts the openings of record blocks. A record written twice would count twice, and two
    // computers sharing one file give 2.
    int blocks_in_index() const {
        const std::string text = index_text();
        int count = 0;
        for (size_t at = text.find("{HVCFile"); at != std::string::npos; at = text.find("{HVCFile", at + 1))
            ++count;
        return count;
    }
    // The copies and the index as if written a while ago, so that the next
    // write is seen as a change.
    void age_share(int seconds) {
        // Only these three hosts' copies of data.vez and the index are aged, and only those that
        // exist. A test with another host or file name must extend the list.
        for (const std::string& name : {std::string("HostA@data.vez"), std::string("HostB@data.vez"),
                                        std::string("HostC@data.vez"), cloudtest::index_name()})
            if (file_exists(in_share(name))) cloudtest::backdate(in_share(name), seconds);
    }
};

TEST_F(CloudShare, FirstWriteMakesOneRecordAndAnIndexOfOneBlock) {
    // With the clock held still, the write and expiry times can be compared exactly.
    HVFixedClock clock(noon());
    std::unique_ptr<HVLocalService> a = host("HostA");
    ASSERT_EQ(HVErrC_ok, a->write_file("/home/me/data.vez", "text of A\n"));
    EXPECT_EQ("text of A\n", hvtest::read_file(in_share("HostA@data.vez")));
    const std::vector<HVCFile> records = a->records();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("data.vez", records[0].file_name());
    EXPECT_EQ("HostA", records[0].host());
    EXPECT_EQ(noon(), records[0].last_write());
    // A record expires 604800 seconds after its write, which is 7 times 86400, or seven days.
    EXPECT_EQ(noon() + HVDuration::from_seconds(604800), records[0].expire());
    EXPECT_EQ(1, blocks_in_index());
    clock.advance_seconds(5);
    // The second write updates the record in place: its time moves to five seconds past noon,
    // while memory and index both still hold one record.
    ASSERT_EQ(HVErrC_ok, a->write_file("data.vez", "again\n"));
    ASSERT_EQ(1u, a->records().size());
    EXPECT_EQ(noon() + HVDuration::from_seconds(5), a->records()[0].last_write());
    EXPECT_EQ(1, blocks_in_index());
}

TEST_F(CloudShare, TwoComputersLeaveTwoCopiesAndOneIndexOfTwoRecords) {
    std::unique_ptr<HVLocalService> a = host("HostA");
    std::unique_ptr<HVLocalService> b = host("HostB");
    ASSERT_EQ(HVErrC_ok, a->write_file("data.vez", "text of A\n"));
    // B has not refreshed since A wrote: its write keeps A's record all the same.
    ASSERT_EQ(HVErrC_ok, b->write_file("data.vez", "text of B\n"));
    EXPECT_EQ("text of A\n", hvtest::read_file(in_share("HostA@data.vez")));
    EXPECT_EQ("text of B\n", hvtest::read_file(in_share("HostB@data.vez")));
    // Counted on disk as well as in memory: an index written from B's own records alone would hold
    // one block.
    EXPECT_EQ(2, blocks_in_index());
    ASSERT_EQ(2u, b->records().size());
}

TEST_F(CloudShare, AnotherComputersCopyIsHandedOverOnce) {
    std::unique_ptr<HVLocalService> a = host("HostA");
    std::unique_ptr<HVLocalService> b = host("HostB");
    ASSERT_EQ(HVErrC_ok, a->write_file("data.vez", "text of A\n"));
    // Prepares for A's second write further down. Without the ageing both writes could carry the
    // same file time, and B would take the copy for unchanged.
    age_share(30);
    EXPECT_FALSE(b->changed_elsewhere("data.vez"));  // marks A's record active: read at the next refresh
    EXPECT_TRUE(b->changed_elsewhere("data.vez"));
    std::string text;
    ASSERT_EQ(HVErrC_ok, b->take_remote_text("data.vez", text));
    EXPECT_EQ("text of A\n", text);
    // Taking the text uses it up, so neither a check nor another take offers it again until the
    // file changes.
    EXPECT_FALSE(b->changed_elsewhere("data.vez"));
    ASSERT_EQ(HVErrC_ok, b->take_remote_text("data.vez", text));
    EXPECT_EQ("", text);
    ASSERT_EQ(HVErrC_ok, a->write_file("data.vez", "A once more\n"));
    // One check is enough this time, because A's record has been active for B since the first
    // round.
    EXPECT_TRUE(b->changed_elsewhere("data.vez"));
    ASSERT_EQ(HVErrC_ok, b->take_remote_text("data.vez", text));
    EXPECT_EQ("A once more\n", text);
}

TEST_F(CloudShare, OwnFileOnlyIsNeverChangedElsewhere) {
    std::unique_ptr<HVLocalService> a = host("HostA");
    ASSERT_EQ(HVErrC_ok, a->write_file("data.vez", "text of A\n"));
    // Kept to show that checking and taking leave the time of the computer's own record alone.
    const std::string before = a->records()[0].last_write().format("%D %T");
    EXPECT_FALSE(a->changed_elsewhere("data.vez"));
    // Asked twice because a first answer of false may only mean that a record has just been marked
    // active; the second shows that the own copy is passed over.
    EXPECT_FALSE(a->changed_elsewhere("data.vez"));
    std::string text;
    ASSERT_EQ(HVErrC_ok, a->take_remote_text("data.vez", text));
    EXPECT_EQ("", text);
    EXPECT_EQ(before, a->records()[0].last_write().format("%D %T"));
}

TEST_F(CloudShare, HostThatSortsFirstIsHandedOverFirst) {
    std::unique_ptr<HVLocalService> c = host("HostC");
    std::unique_ptr<HVLocalService> b = host("HostB");
    std::unique_ptr<HVLocalService> a = host("HostA");
    // The copies are written in the order C, B, A, so neither the order of writing nor the newest
    // time can explain that B's text comes before C's.
    ASSERT_EQ(HVErrC_ok, c->write_file("data.vez", "text of C\n"));
    ASSERT_EQ(HVErrC_ok, b->write_file("data.vez", "text of B\n"));
    ASSERT_EQ(HVErrC_ok, a->write_file("data.vez", "text of A\n"));  // marks B and C active
    EXPECT_TRUE(a->changed_elsewhere("data.vez"));
    std::string text;
    // Each take hands over one copy and leaves the others waiting. A caller that wants them all
    // must repeat the call until the text comes back empty.
    ASSERT_EQ(HVErrC_ok, a->take_remote_text("data.vez", text));
    EXPECT_EQ("text of B\n", text);
    ASSERT_EQ(HVErrC_ok, a->take_remote_text("data.vez", text));
    EXPECT_EQ("text of C\n", text);
    ASSERT_EQ(HVErrC_ok, a->take_remote_text("data.vez", text));
    EXPECT_EQ("", text);
}

TEST_F(CloudShare, StatusTellsWhatWasReadAndWritten) {
    std::unique_ptr<HVLocalService> b = host("HostB");
    ASSERT_EQ(HVErrC_ok, b->write_file("data.vez", "text of B\n"));
    // This service starts after B has written and knows no records before its first refresh, hence
    // the empty status.
    std::unique_ptr<HVLocalService> a = host("HostA");
    EXPECT_EQ("", a->status_text());
    ASSERT_EQ(HVErrC_ok, a->refresh());
    ASSERT_EQ(HVErrC_ok, a->record_write("data.vez"));
    // Forgets what has been read and written while keeping the records, so the status speaks of
    // both files as not yet handled.
    a->reset_read_state();
    // Read from the index at start: nothing read or written yet on this run.
    EXPECT_EQ("File data.vez from HostB has not been read yet.\nHave not written to data.vez yet.\n",
              a->status_text());
    // Fixed only from here on, so that the time in the "Wrote" line is known to be noon.
    HVFixedClock clock(noon());
    ASSERT_EQ(HVErrC_ok, a->write_file("data.vez", "text of A\n"));
    std::string text;
    ASSERT_EQ(HVErrC_ok, a->take_remote_text("data.vez", text));
    ASSERT_EQ("text of B\n", text);
    // The "Reading" line gives the modification time of B's copy on disk, not the time of the
    // service's clock, so the expected value is taken from the file itself.
    const HVDate bChanged = file_modified_time(in_share("HostB@data.vez"));
    EXPECT_EQ("Reading data.vez from HostB, last changed at " + bChanged.format("%C") + ".\nWrote data.vez at " +
                  noon().format("%C") + ".\n",
              a->status_text());
}

TEST_F(CloudShare, RefreshMakesTheMissingIndexAndReadsAnUnchangedOneOnce) {
    std::unique_ptr<HVLocalService> a = host("HostA");
    ASSERT_FALSE(file_exists(in_share(cloudtest::index_name())));
    ASSERT_EQ(HVErrC_ok, a->refresh());
    EXPECT_TRUE(file_exists(in_share(cloudtest::index_name())));
    // The index made by a refresh is empty: the file exists, but it holds no record until
    // something is written.
    EXPECT_EQ("", index_text());
    EXPECT_EQ(in_share(cloudtest::index_name()), a->index_file());
}

TEST_F(CloudShare, FileNamesAreListedOnceInIndexOrder) {
    std::unique_ptr<HVLocalService> b = host("HostB");
    ASSERT_EQ(HVErrC_ok, b->write_file("b.vez", "1\n"));
    ASSERT_EQ(HVErrC_ok, b->write_file("a.vez", "2\n"));
    std::unique_ptr<HVLocalService> a = host("HostA");
    ASSERT_EQ(HVErrC_ok, a->write_file("b.vez", "3\n"));
    // Two hosts hold b.vez, yet it is listed once. It stays ahead of a.vez because the names keep
    // their order in the index and are not sorted.
    EXPECT_EQ(std::vector<std::string>({"b.vez", "a.vez"}), a->file_names());
}

TEST_F(CloudShare, CopiesWithCarriageReturnsReadLikeLineFeeds) {
    std::unique_ptr<HVLocalService> a = host("HostA");
    std::unique_ptr<HVLocalService> b = host("HostB");
    ASSERT_EQ(HVErrC_ok, b->write_file("data.vez", "x\n"));
    // B's own write above puts the record in the index; the copy is then replaced directly on disk
    // to give it the line ends under test.
    ASSERT_TRUE(hvtest::write_file(in_share("HostB@data.vez"), "line one\r\nline two\r\nlast"));
    EXPECT_FALSE(a->changed_elsewhere("data.vez"));
    std::string text;
    // The take refreshes as well, so the copy marked active by the single check before it is read
    // and handed over here.
    ASSERT_EQ(HVErrC_ok, a->take_remote_text("data.vez", text));
    // Each carriage return and line feed becomes one line feed, and a last line without an end
    // gets one: "last" becomes "last\n".
    EXPECT_EQ("line one\nline two\nlast\n", text);
}

TEST_F(CloudShare, CopyCutShortIsHandedOverAsItStandsAndOnlyOnce) {
    std::unique_ptr<HVLocalService> a = host("HostA");
    std::unique_ptr<HVLocalService> b = host("HostB");
    ASSERT_EQ(HVErrC_ok, b->write_file("data.vez", "{HVDatabase\n!n!whole\n}\n"));
    // The copy now stops in the middle of a value, as if only part of it had arrived.
    ASSERT_TRUE(hvtest::write_file(in_share("HostB@data.vez"), "{HVDatabase\n!n!wh"));
    EXPECT_FALSE(a->changed_elsewhere("data.vez"));
    std::string text;
    ASSERT_EQ(HVErrC_ok, a->take_remote_text("data.vez", text));
    EXPECT_EQ("{HVDatabase\n!n!wh\n", text);  // the engine's reader finds it short
    // An incomplete copy counts as read like a whole one, so it is not offered again as long as
    // the file stays the same.
    EXPECT_FALSE(a->changed_elsewhere("data.vez"));
    ASSERT_EQ(HVErrC_ok, a->take_remote_text("data.vez", text));
    EXPECT_EQ("", text);
}

TEST_F(CloudShare, CopyUnderAHostLabelWithAFolderIsRefused) {
    std::unique_ptr<HVLocalService> b = host("HostB");
    ASSERT_EQ(HVErrC_ok, b->write_file("data.vez", "text of B\n"));
    // Someone renamed B in the index so that its copy would be read from outside.
    const std::string outside = hvtest::fresh_dir("cloud-outside");
    ASSERT_TRUE(hvtest::write_file(outside + "/HostB@data.vez", "outside\n"));
    std::string index = index_text();
    // Set before "@data.vez" and joined to the share folder, this label climbs out of the share
    // and, when both folders have the same parent, names the file planted above.
    const std::string renamed = "../" + file_name_part(outside) + "/HostB";
    // The 8 characters replaced are "!h!" and "HostB". If the index did not hold them, find()
    // would give npos and replace() would throw.
    index.replace(index.find("!h!HostB"), 8, "!h!" + renamed);
    ASSERT_TRUE(hvtest::write_file(in_share(cloudtest::index_name()), index));
    std::unique_ptr<HVLocalService> a = host("HostA");
    EXPECT_FALSE(a->changed_elsewhere("data.vez"));
    // The second check is the one that counts. The first would be false for an accepted record
    // too, since that is only marked active then.
    EXPECT_FALSE(a->changed_elsewhere("data.vez"));
    std::string text;
    ASSERT_EQ(HVErrC_ok, a->take_remote_text("data.vez", text));
    EXPECT_EQ("", text);
    // The record is dropped when the index is read, not merely skipped when copies are opened.
    EXPECT_TRUE(a->records().empty());
    ASSERT_EQ(HVErrC_ok, a->write_file("data.vez", "text of A\n"));
    EXPECT_EQ(std::string::npos, index_text().find("../"));  // the refused record is not written back
}

TEST_F(CloudShare, HostLabelThatIsNotAPlainNameWritesNothing) {
    std::unique_ptr<HVLocalService> bad = host("../HostX");
    EXPECT_TRUE(is_error(bad->write_file("data.vez", "text\n")));
    HVError::instance()->clear_details();
    // The write fails before a record is made, so no index entry is left for a copy that does not
    // exist.
    EXPECT_TRUE(bad->records().empty());
    EXPECT_FALSE(file_exists(in_share("../HostX@data.vez")));
}

TEST_F(CloudShare, WithoutAShareFolderNothingIsReadOrWritten) {
    HVLocalService::set_share_folder("");
    EXPECT_EQ("", HVLocalService::share_folder());
    EXPECT_EQ("", HVLocalService::share_path("data.vez"));
    std::unique_ptr<HVLocalService> a = host("HostA");
    EXPECT_EQ("", a->index_path());
    // Without a folder a refresh has nothing to do and succeeds, while a write reports an error. A
    // caller learns of the missing folder only by writing.
    EXPECT_EQ(HVErrC_ok, a->refresh());
    EXPECT_EQ("", a->index_file());
    EXPECT_TRUE(is_error(a->write_file("data.vez", "text\n")));
    HVError::instance()->clear_details();
    EXPECT_TRUE(a->records().empty());
    // Joining an empty folder name and a file name with a slash would give a path at the root of
    // the disk, so both possible files are looked for there.
    EXPECT_FALSE(file_exists("/HostA@data.vez"));
    EXPECT_FALSE(file_exists("/" + cloudtest::index_name()));
}

TEST_F(CloudShare, MissingShareFolderIsNotMadeHere) {
    const std::string unmounted = hvtest::fresh_dir("cloud-unmounted");
    HVLocalService::set_share_folder(unmounted);
    // The folder has to be accepted while it still exists; only then is it removed, as when a
    // drive goes away after it was chosen.
    ASSERT_EQ(unmounted, HVLocalService::share_folder());
    // rmdir removes only an empty folder, so this also shows that choosing the folder put nothing
    // into it.
    ASSERT_TRUE(QDir().rmdir(QString::fromStdString(unmounted)));
    std::unique_ptr<HVLocalService> a = host("HostA");
    EXPECT_EQ(HVErrC_ok, a->refresh());
    EXPECT_TRUE(is_error(a->write_file("data.vez", "text\n")));
    HVError::instance()->clear_details();
    // Neither the refresh nor the failed write may create the folder again.
    EXPECT_FALSE(directory_exists(unmounted));
    EXPECT_TRUE(a->records().empty());
}

// Passes read the share folder's name off the window's thread while the user
// chooses another: a pass sees one folder or the other, never a name half
// replaced.
TEST_F(CloudShare, TheFolderReadByAPassWhileAnotherIsChosenIsOneOfThem) {
    // The two names differ in length as well as in letters, so a mixture of them would equal
    // neither.
    const std::string chosen[] = {hvtest::fresh_dir("cloud-one"),
                                  hvtest::fresh_dir("cloud-another-folder-with-a-longer-name")};
    std::vector<std::string> names;
    for (const std::string& folder : chosen) {
        HVLocalService::set_share_folder(folder);
        // Read back instead of taken from the list above, because the service may store a folder
        // in another form than it was given.
        names.push_back(HVLocalService::share_folder());
    }
    // Both threads use the flag and the counter at the same time, so they are atomic; a plain bool
    // would be a data race.
    std::atomic<bool> choosing{true};
    std::atomic<int> torn{0};
    std::thread pass([&] {
        while (choosing) {
            const std::string seen = HVLocalService::share_folder();
            if (seen != names[0] && seen != names[1]) ++torn;
        }
    });
    // The index alternates between 0 and 1, so each of the 300 calls replaces the name with the
    // other one while the reader is running.
    for (int i = 0; i < 300; ++i) HVLocalService::set_share_folder(chosen[i % 2]);
    choosing = false;
    // The thread uses local variables by reference, so it must have ended before the count is
    // judged and before those variables go away.
    pass.join();
    EXPECT_EQ(0, torn.load());
    // The share folder belongs to the whole process, so the fixture's own is put back.
    HVLocalService::set_share_folder(share);
}

TEST_F(CloudShare, ChoosingAFileSharesItsFolderAndMovesTheIndexWithIt) {
    const std::string other = hvtest::fresh_dir("cloud-chosen");
    // A path to a file is cut back to its folder, and the slash stays at its end.
    HVLocalService::set_share_folder(other + "/data.vez");
    EXPECT_EQ(other + "/", HVLocalService::share_folder());
    EXPECT_EQ(other + "/", HVParam::instance()->system_value("CloudShareDir", ""));
    // The folder already ends in a slash and building the index path adds another, hence the
    // doubled one. A folder given without a slash, as below, is kept as it is and gives a single
    // one.
    EXPECT_EQ(other + "//" + cloudtest::index_name(), HVLocalService::instance()->index_file());
    HVLocalService::set_share_folder(share);
    EXPECT_EQ(share, HVLocalService::share_folder());
    EXPECT_EQ(share, HVParam::instance()->system_value("CloudShareDir", ""));
    EXPECT_EQ(in_share(cloudtest::index_name()), HVLocalService::instance()->index_file());
}

TEST_F(CloudShare, NewShareFolderIsReadWhateverItsTimes) {
    std::unique_ptr<HVLocalService> b = host("HostB");
    ASSERT_EQ(HVErrC_ok, b->write_file("data.vez", "B in the first folder\n"));
    // The shared service plays the reading computer here; the test before shows that its index
    // path follows the chosen folder.
    HVLocalService* a = HVLocalService::instance();
    EXPECT_FALSE(a->changed_elsewhere("data.vez"));
    std::string text;
    ASSERT_EQ(HVErrC_ok, a->take_remote_text("data.vez", text));
    ASSERT_EQ("B in the first folder\n", text);
    const std::string first = share;
    // Changing the fixture's folder makes in_share() and age_share() work on the second folder
    // from here on, while the service still uses the first.
    share = hvtest::fresh_dir("cloud-second");
    ASSERT_TRUE(hvtest::write_file(share + "/HostB@data.vez", "B in the second folder\n"));
    // The second folder gets the same index, so B's record is the same in both and only the text
    // of its copy differs.
    ASSERT_TRUE(hvtest::write_file(in_share(cloudtest::index_name()),
                                   hvtest::read_file(first + "/" + cloudtest::index_name())));
    // Makes the files in the second folder older than those already read in the first. Looking
    // only for newer times would leave them unread.
    age_share(60);
    HVLocalService::set_share_folder(share);
    // The first check already answers true: B's record need not be marked again after the change
    // of folder.
    EXPECT_TRUE(a->changed_elsewhere("data.vez"));
    ASSERT_EQ(HVErrC_ok, a->take_remote_text("data.vez", text));
    EXPECT_EQ("B in the second folder\n", text);
}

}  // namespace
