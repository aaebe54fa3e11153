// A share folder whose other participants plant links, pipes, devices and
// huge files: the program neither writes through them nor waits on them nor
// reads them as a computer's copy, and tells the user once what it skipped.
#include "LibComms/cloud/hvcfile.h"
#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibComms/tests/cloudtestsupport.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverrorhooks.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/hvparam.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using cloudtest::ShareFolderTest;

// The presenter is a plain function pointer and can capture nothing, so its messages land in this
// function-local static, which the tests read and fresh_share empties.
std::vector<std::string>& shown() {
    static std::vector<std::string> messages;
    return messages;
}

void record_shown(const HVErrDetails& detail, int) { shown().push_back(detail.message(0)); }

// Gives the link's own target text, without following it. readlink adds no terminating zero, so
// the string is built from the length returned; a path that is missing or is no link gives an
// empty string.
std::string link_target(const std::string& path) {
    char buffer[4096];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    return length < 0 ? std::string() : std::string(buffer, static_cast<size_t>(length));
}

// lstat looks at the entry itself, so a link that points to nothing still counts as existing.
bool exists(const std::string& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

class CloudHostile : public ShareFolderTest {
protected:
    void SetUp() override {
        ShareFolderTest::SetUp();
        // The presenter in place before is kept, so that TearDown can put it back for the tests
        // that follow.
        m_presenter = set_error_presenter(&record_shown);
        fresh_share();
    }
    void TearDown() override {
        set_error_presenter(m_presenter);
        no_caps();
    }
    // A new share folder and a file of the user's outside it, for each case.
    void fresh_share() {
        no_caps();
        // Messages of the case before would otherwise be counted by times_told in this one.
        shown().clear();
        // The counter goes up here alone, so the share folder and the outside folder of one case
        // carry the same number.
        share = hvtest::fresh_dir("hostile-share-" + std::to_string(++m_folders));
        HVLocalService::set_share_folder(share);
        outside = hvtest::fresh_dir("hostile-outside-" + std::to_string(m_folders));
        victim = outside + "/.bashrc";
        // A failed ASSERT leaves just this function, not the test that called it: the test is
        // marked as failed but runs on.
        ASSERT_TRUE(hvtest::write_file(victim, "the user's own\n"));
    }
    // The caps sit in the process-wide HVParam, so one left set would reach the next case or the
    // next test.
    void no_caps() {
        HVParam::instance()->set_system_value("CloudCopyMaxBytes", "");
        HVParam::instance()->set_system_value("CloudIndexMaxBytes", "");
        HVParam::instance()->set_system_value("CloudIndexMaxRecords", "");
    }
    std::string index_path() const { return in_share(cloudtest::index_name()); }
    // The user heard of the path this many times.
    int times_told(const std::string& path) const {
        // Counts messages, not mentions: a message that holds the path twice adds one. The match
        // is by substring, so a longer path that begins with this one would count as well.
        int count = 0;
        for (const std::string& message : shown())
            if (message.find(path) != std::string::npos) ++count;
        return count;
    }

    std::string outside;
    // A file inside the outside folder that links in the share point at; the tests check that its
    // text stays as fresh_share wrote it.
    std::string victim;

private:
    HVErrorPresenter m_presenter = nullptr;
    int m_folders = 0;
};

// What another participant plants at this computer's own copy name.
struct PlantedCopy {
    const char* name;
    enum { kLink, kRelativeLink, kDanglingLink } entry;
};

// The link is in place before HostA first writes. Both writes return ok although the copy is
// skipped, and the second one shows that the user is not told again. No record may appear, since
// no copy was made.
TEST_F(CloudHostile, LinkPlantedAtTheOwnCopyNameIsNotWrittenThrough) {
    const PlantedCopy cases[] = {
        {"link to a file of the user's", PlantedCopy::kLink},
        {"relative link out of the folder", PlantedCopy::kRelativeLink},
        {"link to nothing yet", PlantedCopy::kDanglingLink},
    };
    for (const PlantedCopy& c : cases) {
        fresh_share();
        const std::string own = in_share("HostA@Prayer.hvprayer");
        const std::string missing = outside + "/made-by-the-program";
        // A relative target is resolved from the folder that holds the link, so this goes up out
        // of the share and down into the outside folder. It needs both folders to have the same
        // parent.
        const std::string relative = "../" + file_name_part(outside) + "/.bashrc";
        const std::string target =
            c.entry == PlantedCopy::kLink ? victim : c.entry == PlantedCopy::kRelativeLink ? relative : missing;
        ASSERT_EQ(0, ::symlink(target.c_str(), own.c_str()));
        std::unique_ptr<HVLocalService> a = host("HostA");
        EXPECT_EQ(HVErrC_ok, a->write_file("Prayer.hvprayer", "the whole database\n")) << c.name;
        EXPECT_EQ(HVErrC_ok, a->write_file("Prayer.hvprayer", "the whole database again\n")) << c.name;
        EXPECT_EQ("the user's own\n", hvtest::read_file(victim)) << c.name;
        // Matters for the dangling link: opening it to create a file would make the target appear
        // outside the share.
        EXPECT_FALSE(exists(missing)) << c.name;
        // The link must also stay as planted, neither removed nor replaced by a plain file.
        EXPECT_EQ(target, link_target(own)) << c.name;
        EXPECT_EQ(1, times_told(own)) << c.name;
        EXPECT_TRUE(a->records().empty()) << c.name;
    }
}

TEST_F(CloudHostile, IndexSwappedForALinkIsNeitherReadNorWritten) {
    // This label holds shell text but no slash, and the single record expected below shows that it
    // is taken as an ordinary host name.
    std::unique_ptr<HVLocalService> b = host("$(cd;echo pwned>PWNED)");
    ASSERT_EQ(HVErrC_ok, b->write_file("Prayer.hvprayer", "text of B\n"));
    std::unique_ptr<HVLocalService> a = host("HostA");
    // HostA reads the good index first, so the swap happens under a service that already knows a
    // record.
    ASSERT_EQ(HVErrC_ok, a->refresh());
    ASSERT_EQ(1u, a->records().size());
    // symlink fails when the name exists, so the real index has to go first.
    ASSERT_EQ(0, ::unlink(index_path().c_str()));
    ASSERT_EQ(0, ::symlink(victim.c_str(), index_path().c_str()));
    EXPECT_FALSE(a->changed_elsewhere("Prayer.hvprayer"));
    EXPECT_EQ(HVErrC_ok, a->write_file("Prayer.hvprayer", "text of A\n"));
    EXPECT_EQ(HVErrC_ok, a->write_file("Prayer.hvprayer", "text of A again\n"));
    EXPECT_EQ("the user's own\n", hvtest::read_file(victim));
    EXPECT_EQ(victim, link_target(index_path()));
    EXPECT_EQ(1, times_told(index_path()));
    // Skipping the index does not stop the save: this computer's own copy still gets the latest
    // text.
    EXPECT_EQ("text of A again\n", hvtest::read_file(in_share("HostA@Prayer.hvprayer")));
}

// The label climbs out of the folder with "../". The call still returns ok and an index file is
// made, but the label's text must not be in it.
TEST_F(CloudHostile, HostLabelThatIsNoBareNameNeverReachesTheIndex) {
    std::unique_ptr<HVLocalService> bad = host("../$(echo PWNED)");
    EXPECT_EQ(HVErrC_ok, bad->record_write("Prayer.hvprayer"));
    EXPECT_TRUE(file_exists(index_path()));
    EXPECT_EQ(std::string::npos, hvtest::read_file(index_path()).find("PWNED"));
}

// What another participant leaves as its own copy.
struct HostileCopy {
    const char* name;
    enum { kPipe, kLinkToZero, kLinkToALocalFile, kDanglingLink, kOversized } entry;
};

// HostB writes a real copy first, so that the index names it and HostA has a reason to look; the
// copy is then replaced by the hostile entry. A service that waited or read without end would hang
// the test here.
TEST_F(CloudHostile, CopyThatIsNoPlainFileIsSkippedWithoutWaiting) {
    const HostileCopy cases[] = {
        {"named pipe", HostileCopy::kPipe},
        {"link to a device", HostileCopy::kLinkToZero},
        {"link to a local file", HostileCopy::kLinkToALocalFile},
        {"dangling link", HostileCopy::kDanglingLink},
        {"copy over the size cap", HostileCopy::kOversized},
    };
    for (const HostileCopy& c : cases) {
        fresh_share();
        HVParam::instance()->set_system_value("CloudCopyMaxBytes", "1000");
        std::unique_ptr<HVLocalService> b = host("HostB");
        ASSERT_EQ(HVErrC_ok, b->write_file("Prayer.hvprayer", "text of B\n"));
        const std::string copy = in_share("HostB@Prayer.hvprayer");
        ASSERT_EQ(0, ::unlink(copy.c_str()));
        if (c.entry == HostileCopy::kPipe) {
            // Opening a pipe for reading normally blocks until a writer opens it, and none ever
            // does here.
            ASSERT_EQ(0, ::mkfifo(copy.c_str(), 0600));
        }
        if (c.entry == HostileCopy::kLinkToZero) {
            // Reading this device never reaches an end, so a reader that followed the link would
            // not finish.
            ASSERT_EQ(0, ::symlink("/dev/zero", copy.c_str()));
        }
        if (c.entry == HostileCopy::kLinkToALocalFile) {
            ASSERT_EQ(0, ::symlink(victim.c_str(), copy.c_str()));
        }
        if (c.entry == HostileCopy::kDanglingLink) {
            ASSERT_EQ(0, ::symlink("/nowhere/at/all", copy.c_str()));
        }
        if (c.entry == HostileCopy::kOversized) {
            // One byte over the cap of 1000 set above.
            ASSERT_TRUE(hvtest::write_file(copy, std::string(1001, 'x')));
        }
        std::unique_ptr<HVLocalService> a = host("HostA");
        EXPECT_FALSE(a->changed_elsewhere("Prayer.hvprayer")) << c.name;
        // Asked twice because a first question may do no more than ask for the file; the copy is
        // read in a later pass. The two questions and the take below together may tell the user
        // once.
        EXPECT_FALSE(a->changed_elsewhere("Prayer.hvprayer")) << c.name;
        std::string text;
        EXPECT_EQ(HVErrC_ok, a->take_remote_text("Prayer.hvprayer", text)) << c.name;
        EXPECT_EQ("", text) << c.name;
        EXPECT_EQ(1, times_told(copy)) << c.name;
        EXPECT_EQ("the user's own\n", hvtest::read_file(victim)) << c.name;
    }
}

TEST_F(CloudHostile, IndexOverTheSizeCapIsSkipped) {
    std::unique_ptr<HVLocalService> b = host("HostB");
    ASSERT_EQ(HVErrC_ok, b->write_file("Prayer.hvprayer", "text of B\n"));
    ASSERT_EQ(HVErrC_ok, b->write_file("Other.hvprayer", "more of B\n"));
    // Set after HostB has written, so the cap meets HostA alone. Tags, names and line ends of the
    // two records already come to 93 bytes before any date, so the index passes 100.
    HVParam::instance()->set_system_value("CloudIndexMaxBytes", "100");
    std::unique_ptr<HVLocalService> a = host("HostA");
    EXPECT_FALSE(a->changed_elsewhere("Prayer.hvprayer"));
    EXPECT_FALSE(a->changed_elsewhere("Prayer.hvprayer"));
    EXPECT_TRUE(a->records().empty());
    EXPECT_EQ(1, times_told(index_path()));
}

TEST_F(CloudHostile, PlainCopyUnderTheCapIsStillRead) {
    HVParam::instance()->set_system_value("CloudCopyMaxBytes", "1000");
    std::unique_ptr<HVLocalService> b = host("HostB");
    // 999 letters and a line end make 1000 bytes, exactly the cap, which is still accepted; 1001
    // bytes are refused in the test above.
    ASSERT_EQ(HVErrC_ok, b->write_file("Prayer.hvprayer", std::string(999, 'y') + "\n"));
    std::unique_ptr<HVLocalService> a = host("HostA");
    EXPECT_FALSE(a->changed_elsewhere("Prayer.hvprayer"));
    std::string text;
    ASSERT_EQ(HVErrC_ok, a->take_remote_text("Prayer.hvprayer", text));
    EXPECT_EQ(std::string(999, 'y') + "\n", text);
    EXPECT_TRUE(shown().empty());
}

// An index of plain records, one for each of count hosts.
std::string index_of(int count) {
    std::string text;
    // A starting size, not a limit: a record takes 38 bytes and the digits of its number, so Host7
    // needs 39 and Host499999 needs 44, and the string grows when it must.
    text.reserve(static_cast<size_t>(count) * 40);
    for (int i = 0; i < count; ++i) text += "{HVCFile\n!f!Prayer.hvprayer\n!h!Host" + std::to_string(i) + "\n}\n";
    return text;
}

// One index size with the caps in force. A kept of 0 means that the whole index is skipped, not
// cut down to the cap: 1001 records against a cap of 1000 leave none.
struct ManyRecords {
    const char* name;
    int records;
    const char* maxRecords;
    const char* maxBytes;
    size_t kept;
};

// An index of more records or bytes than any real one holds is not merged:
// the user is told once, by the index's path, and the folder's other files
// still work. The caps end the reading of half a million records long before
// the merge, so those cases take no longer than a real index does
// (bench_cloudindex times the merge).
TEST_F(CloudHostile, AnIndexOverTheRecordOrByteCapIsSkipped) {
    // The last case lifts the byte cap to 1000000000, far above the 22 million or so bytes of its
    // text, so that the record cap has to stop it.
    const ManyRecords cases[] = {
        {"over a cap set", 1001, "1000", "", 0},
        {"at a cap set", 1000, "1000", "", 1000},
        {"over the default cap", 10001, "", "", 0},
        {"half a million, by its size", 500000, "", "", 0},
        {"half a million, by its records", 500000, "", "1000000000", 0},
    };
    for (const ManyRecords& c : cases) {
        fresh_share();
        ASSERT_TRUE(hvtest::write_file(index_path(), index_of(c.records))) << c.name;
        // The caps come after fresh_share, which clears them, and before HostA asks its first
        // question.
        HVParam::instance()->set_system_value("CloudIndexMaxRecords", c.maxRecords);
        HVParam::instance()->set_system_value("CloudIndexMaxBytes", c.maxBytes);
        std::unique_ptr<HVLocalService> a = host("HostA");
        EXPECT_FALSE(a->changed_elsewhere("Prayer.hvprayer")) << c.name;
        EXPECT_FALSE(a->changed_elsewhere("Prayer.hvprayer")) << c.name;
        EXPECT_EQ(c.kept, a->records().size()) << c.name;
        EXPECT_EQ(c.kept == 0 ? 1 : 0, times_told(index_path())) << c.name;
        // An index that was kept ends its case here; the write below is for indexes that were
        // skipped.
        if (c.kept != 0) continue;
        ASSERT_EQ(HVErrC_ok, a->write_file("Prayer.hvprayer", "text of A\n")) << c.name;
        EXPECT_EQ(1u, a->records().size()) << c.name << ": the index is written from this computer's records";
    }
}

}  // namespace
