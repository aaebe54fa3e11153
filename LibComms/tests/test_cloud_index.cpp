// The index record and the index file: layout, order, reading and merging.
#include "LibComms/cloud/hvcfile.h"
#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/tests/cloudtestsupport.h"
#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvobjectregistrar.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using cloudtest::noon;
using cloudtest::ShareFolderTest;

// A class of its own in an index file: passed over by the reader.
class HVTestOtherRecord : public HVObject {
public:
    // Inside a constructor the virtual call reaches this class's own register_class, so a class
    // derived from it would have to register itself.
    HVTestOtherRecord() { register_class(); }
    HVTestOtherRecord(const HVTestOtherRecord& other) : HVObject(other) { register_class(); }
    void register_class() override { HVObject::register_class("HVTestOtherRecord", &create); }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVTestOtherRecord>(out, source, "HVTestOtherRecord");
    }
};
// Runs before main, so the class name is known when a test reads a block that starts with it. The
// name must match the one written after the brace in that block.
const HVObjectRegistrar kRegisterOther("HVTestOtherRecord", &HVTestOtherRecord::create);

std::string compact(const HVDate& date) { return dump_text(date); }

// Gives the text of a record as it stands in the index. EXPECT is used because ASSERT does not
// compile in a function that returns a value.
std::string written(const HVCFile& record) {
    std::ostringstream out;
    EXPECT_EQ(HVErrC_ok, record.write(out, 0));
    return out.str();
}

// Builds a block by hand rather than through HVCFile, so that the layout is checked against text
// the class did not make. Extra entries in more go in front of the closing brace and bring their
// own line ends, as "!x!kept\n" does.
std::string block(const std::string& file, const std::string& host, const std::string& write,
                  const std::string& expire, const std::string& more = "") {
    return "{HVCFile\n!f!" + file + "\n!h!" + host + "\n!w!" + write + "\n!e!" + expire + "\n" + more + "}\n";
}

// Reads records from text and returns them as values, so they outlive the array that the reader
// filled. They are copied whatever the status is, which lets a test see what a failed read leaves
// behind.
std::vector<HVCFile> read_all(const std::string& text, int* status = nullptr) {
    std::istringstream in(text);
    HVPtrArray<HVCFile> records;
    const int result = HVCloudService::read_records(in, records);
    if (status) *status = result;
    std::vector<HVCFile> copies;
    for (int i = 0; i < records.size(); ++i) copies.push_back(*records.at(i));
    return copies;
}

// A name is refused when it is empty, starts with a dot, or holds two dots in a row, a slash, a
// backslash or a control character. So "a.b.c" passes and "a..b" does not, even though it would
// leave no folder.
TEST(CloudNames, OnlyPlainNamesAreTakenFromSharedData) {
    const std::pair<const char*, bool> cases[] = {
        {"HostA", true}, {"HostA@data.vez", true}, {"my data.vez", true}, {"a.b.c", true}, {"-x", true},
        {"", false}, {".hidden", false}, {".", false}, {"..", false}, {"a..b", false}, {"../HostA", false},
        {"a/b", false}, {"/root", false}, {"a\\b", false}, {"C:\\x", false}, {"tab\there", false},
        {"line\nend", false}, {"del\x7f", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.second, HVCloudService::is_plain_name(c.first)) << c.first;
}

TEST(CloudNames, PathsStayInsideTheirFolder) {
    EXPECT_EQ("/share/HostA@data.vez", HVCloudService::path_in("/share", "HostA@data.vez"));
    // The slash is added even when the folder ends in one; the doubled slash names the same file.
    EXPECT_EQ("/share//x", HVCloudService::path_in("/share/", "x"));
    // An empty result is the refusal, for a missing folder as for a name that is not plain, so a
    // caller has to check for it before using the path.
    EXPECT_EQ("", HVCloudService::path_in("", "x"));
    EXPECT_EQ("", HVCloudService::path_in("/share", "../x"));
    EXPECT_EQ("", HVCloudService::path_in("/share", ""));
}

TEST(CloudRecord, DefaultHasNoDatesAndIsInactive) {
    const HVCFile record;
    EXPECT_EQ("", record.file_name());
    EXPECT_EQ("", record.host());
    EXPECT_FALSE(record.last_write().is_valid());
    EXPECT_FALSE(record.last_modified().is_valid());
    EXPECT_FALSE(record.expire().is_valid());
    EXPECT_FALSE(record.is_active());
    EXPECT_FALSE(record.has_pending_text());
}

TEST(CloudRecord, FirstWriteIsNowAndExpiresAWeekLater) {
    // Holds the time at noon, so the dates the constructor sets can be compared exactly.
    HVFixedClock clock(noon());
    const HVCFile record("/home/me/data.vez", "HostA");
    EXPECT_EQ("HostA@data.vez", record.host_file());
    EXPECT_EQ(noon(), record.last_write());
    EXPECT_EQ(noon(), record.last_modified());
    // 604800 seconds are 7 days of 86400 seconds.
    EXPECT_EQ(noon() + HVDuration::from_seconds(604800), record.expire());
    EXPECT_TRUE(record.is_active());
}

// The folder part is dropped for both kinds of slash, so a path from Windows gives the same name
// on any computer. An empty host leaves the "@" in front.
TEST(CloudRecord, HostFileNameIsHostAtFileNamePart) {
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"data.vez", "HostA"}, "HostA@data.vez"},
        {{"C:\\Users\\me\\data.vez", "pc"}, "pc@data.vez"},
        {{"/a/b/data.vez", ""}, "@data.vez"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, HVCFile::host_file_name(c.first.first, c.first.second)) << c.first.first;
}

// The host decides first and the file breaks a tie. The result is 1 just when the first record
// comes after the second; equal records give 0. Bytes are compared, so "Z" comes before "a", and
// "hos" comes before "host".
TEST(CloudRecord, OrderIsByHostThenFileByteForByte) {
    struct Case {
        const char* hostA;
        const char* fileA;
        const char* hostB;
        const char* fileB;
        int greater;
    };
    const Case cases[] = {
        {"A", "z", "B", "a", 0}, {"B", "a", "A", "z", 1}, {"A", "b", "A", "a", 1},
        {"A", "a", "A", "b", 0}, {"A", "a", "A", "a", 0}, {"Z", "x", "a", "x", 0},
        {"host", "x", "hos", "x", 1}, {"h", "data", "h", "data.vez", 0},
    };
    for (const Case& c : cases) {
        // The constructor takes the file first and the host second, the other way round from the
        // case table.
        const HVCFile a(c.fileA, c.hostA);
        const HVCFile b(c.fileB, c.hostB);
        EXPECT_EQ(c.greater, HVCFile::greater(&a, &b)) << c.hostA << "/" << c.fileA << " vs " << c.hostB << "/"
                                                       << c.fileB;
    }
}

TEST(CloudRecord, TakingPendingTextActivatesAndEmpties) {
    HVCFile record;
    const std::string path = hvtest::fresh_dir("cloud-take") + "/copy";
    ASSERT_TRUE(hvtest::write_file(path, "one\ntwo"));
    ASSERT_EQ(HVErrC_ok, record.read_if_changed(path, HVCloudService::kCopyMaxBytes));
    ASSERT_TRUE(record.has_pending_text());
    // The file has no line end after "two", but the text taken has one: a missing last line end is
    // added on reading.
    EXPECT_EQ("one\ntwo\n", record.take_pending_text());
    EXPECT_TRUE(record.is_active());
    EXPECT_FALSE(record.has_pending_text());
    // Taking the text empties it, so a second take gives nothing instead of the same text again.
    EXPECT_EQ("", record.take_pending_text());
}

// The file's time decides whether the copy is read, not its content: a new text under the old time
// is missed, and the same file under another time is read.
TEST(CloudRecord, CopyIsReadOnlyWhenItChanged) {
    const std::string path = hvtest::fresh_dir("cloud-changed") + "/copy";
    HVCFile record;
    EXPECT_EQ(HVErrC_ok, record.read_if_changed(path, HVCloudService::kCopyMaxBytes));  // no copy yet: nothing changes
    EXPECT_FALSE(record.last_modified().is_valid());
    ASSERT_TRUE(hvtest::write_file(path, "first\n"));
    cloudtest::backdate(path, 20);
    ASSERT_EQ(HVErrC_ok, record.read_if_changed(path, HVCloudService::kCopyMaxBytes));
    EXPECT_EQ("first\n", record.take_pending_text());
    ASSERT_TRUE(hvtest::write_file(path, "second\n"));
    cloudtest::backdate(path, 20);  // the same time as the copy read: not read again
    ASSERT_EQ(HVErrC_ok, record.read_if_changed(path, HVCloudService::kCopyMaxBytes));
    EXPECT_FALSE(record.has_pending_text());
    // Another time on the same content is enough for it to be read.
    cloudtest::backdate(path, 10);
    ASSERT_EQ(HVErrC_ok, record.read_if_changed(path, HVCloudService::kCopyMaxBytes));
    EXPECT_EQ("second\n", record.take_pending_text());
    // Forgets the time of the last read, so the file is read again although nothing about it
    // changed.
    record.reset_read_state();
    ASSERT_EQ(HVErrC_ok, record.read_if_changed(path, HVCloudService::kCopyMaxBytes));
    EXPECT_EQ("second\n", record.take_pending_text());
}

TEST(CloudRecord, CreateCopiesOrRefusesAnotherClass) {
    hvtest::QuietErrors quiet;
    const HVCFile source("data.vez", "HostA");
    HVObject* made = nullptr;
    ASSERT_EQ(HVErrC_ok, HVCFile::create(&made, &source));
    // create hands over a new object through the pointer, and the caller has to delete it.
    std::unique_ptr<HVObject> copy(made);
    const HVCFile* record = dynamic_cast<const HVCFile*>(copy.get());
    ASSERT_NE(nullptr, record);
    EXPECT_TRUE(record->same_file(source));
    EXPECT_EQ(source.last_write(), record->last_write());
    // A plain HVObject is a valid object but no HVCFile, so create throws instead of copying part
    // of it.
    const HVObject other;
    EXPECT_EQ("Dynamic cast to HVCFile failed.", hvtest::thrown_message([&] {
                  HVObject* none = nullptr;
                  HVCFile::create(&none, &other);
              }));
}

TEST(CloudRecord, DumpNamesEveryMember) {
    HVFixedClock clock(noon());
    const HVCFile record("data.vez", "HostA");
    std::ostringstream out;
    record.dump(out, 0);
    const std::string text = out.str();
    for (const char* label : {"HVCFile", "fileName", "host", "hostFile", "lastWrite", "lastRead", "lastModified",
                              "expire", "active", "Base Class", "HVObject"})
        EXPECT_NE(std::string::npos, text.find(label)) << label;
    EXPECT_NE(std::string::npos, text.find(compact(noon())));
}

// The host file name, the last read and the active flag that the dump shows are not among the
// entries.
TEST(CloudIndexFile, RecordIsWrittenAsFourEntries) {
    HVFixedClock clock(noon());
    const HVCFile record("data.vez", "HostA");
    EXPECT_EQ(block("data.vez", "HostA", compact(noon()), compact(noon() + HVDuration::from_seconds(604800))),
              written(record));
    const HVCFile empty;
    // An unset date is written as the end of time, not as an empty entry.
    const std::string never = compact(HVDate::end_of_time());
    EXPECT_EQ(block("", "", never, never), written(empty));
}

TEST(CloudIndexFile, ReadingRebuildsTheHostFileAndLeavesMissingDatesUnset) {
    HVFixedClock clock(noon());
    // Starts at a value other than ok, so the check below shows that the reader's status came
    // back.
    int status = -1;
    const std::vector<HVCFile> records = read_all("{HVCFile\n!f!data.vez\n!h!HostB\n}\n", &status);
    EXPECT_EQ(HVErrC_ok, status);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("HostB@data.vez", records[0].host_file());
    EXPECT_FALSE(records[0].last_write().is_valid());
    EXPECT_FALSE(records[0].expire().is_valid());
    EXPECT_FALSE(records[0].is_active());
}

TEST(CloudIndexFile, BlocksOfOtherClassesArePassedOver) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(noon());
    const std::string w = compact(noon());
    // The foreign block stands between two records, so the reader must find its end to reach the
    // second one.
    const std::string text = block("a.vez", "HostB", w, w) + "{HVTestOtherRecord\n!f!other\n}\n" + block("b.vez", "HostB", w, w);
    const std::vector<HVCFile> records = read_all(text);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("a.vez", records[0].file_name());
    EXPECT_EQ("b.vez", records[1].file_name());
}

TEST(CloudIndexFile, EmptyTextHasNoRecords) {
    int status = -1;
    EXPECT_TRUE(read_all("", &status).empty());
    EXPECT_EQ(HVErrC_ok, status);
}

TEST(CloudIndexFile, CarriageReturnLineEndsReadLikeLineFeeds) {
    HVFixedClock clock(noon());
    const std::string w = compact(noon());
    std::string text = block("data.vez", "HostB", w, w);
    std::string crlf;
    // Turns each line feed into a carriage return and a line feed. Were the carriage return kept,
    // the names and the date compared below would not match.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::vector<HVCFile> records = read_all(crlf);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("data.vez", records[0].file_name());
    EXPECT_EQ("HostB", records[0].host());
    EXPECT_EQ(noon(), records[0].last_write());
}

TEST(CloudIndexFile, BlockCutShortIsAnErrorAndGivesNoRecords) {
    hvtest::QuietErrors quiet;
    HVFixedClock clock(noon());
    const std::string w = compact(noon());
    const std::string whole = block("a.vez", "HostB", w, w) + block("b.vez", "HostB", w, w);
    int status = HVErrC_ok;
    // Cutting 8 bytes takes the closing brace and the end of the expire entry from the second
    // block. The first block is whole, yet it is not returned either: a failed read gives nothing.
    EXPECT_TRUE(read_all(whole.substr(0, whole.size() - 8), &status).empty());
    EXPECT_TRUE(is_error(status));
}

class CloudIndexMerge : public ShareFolderTest {
protected:
    // Writes straight into the share folder, past the service, as another computer would.
    void write_index(const std::string& text) { ASSERT_TRUE(hvtest::write_file(in_share(cloudtest::index_name()), text)); }
};

// Both blocks name data.vez on HostB, so they become one record, and the later block replaces both
// dates of the first.
TEST_F(CloudIndexMerge, SecondBlockOfTheSameFileAndHostWins) {
    HVFixedClock clock(noon());
    const HVDate later = noon() + HVDuration::from_seconds(60);
    write_index(block("data.vez", "HostB", compact(noon()), compact(noon())) +
                block("data.vez", "HostB", compact(later), compact(later)));
    std::unique_ptr<HVLocalService> service = host("HostA");
    ASSERT_EQ(HVErrC_ok, service->refresh());
    const std::vector<HVCFile> records = service->records();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(later, records[0].last_write());
    EXPECT_EQ(later, records[0].expire());
}

TEST_F(CloudIndexMerge, IndexIsKeptInOrderAndUnknownEntriesTravelWithNewRecords) {
    HVFixedClock clock(noon());
    const std::string w = compact(noon());
    // The host comes first in the order, so z.vez of HostB stays before a.vez of HostC, and the
    // new record of HostA goes in front of both.
    write_index(block("z.vez", "HostB", w, w, "!x!kept\n") + block("a.vez", "HostC", w, w));
    std::unique_ptr<HVLocalService> service = host("HostA");
    ASSERT_EQ(HVErrC_ok, service->record_write("m.vez"));
    const std::vector<HVCFile> records = service->records();
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ("HostA", records[0].host());
    EXPECT_EQ("HostB", records[1].host());
    EXPECT_EQ("HostC", records[2].host());
    const std::string index = hvtest::read_file(in_share(cloudtest::index_name()));
    // Compares the whole file: the entry "!x!kept", which HVCFile does not know, comes back
    // unchanged at the end of its own block.
    EXPECT_EQ(written(records[0]) + block("z.vez", "HostB", w, w, "!x!kept\n") + block("a.vez", "HostC", w, w),
              index);
}

// The first refresh makes the record known. The second one then meets the same file and host and
// updates that record, without taking over the entry it does not know; the index that record_write
// makes therefore lacks it.
TEST_F(CloudIndexMerge, UnknownEntriesOfAKnownRecordAreDropped) {
    HVFixedClock clock(noon());
    const std::string w = compact(noon());
    write_index(block("z.vez", "HostB", w, w));
    std::unique_ptr<HVLocalService> service = host("HostA");
    ASSERT_EQ(HVErrC_ok, service->refresh());
    write_index(block("z.vez", "HostB", w, w, "!x!new\n"));
    // A negative age moves the file's time ahead. The two writes could otherwise carry the same
    // time, and the second would not be read.
    cloudtest::backdate(in_share(cloudtest::index_name()), -30);  // changed after the first read
    ASSERT_EQ(HVErrC_ok, service->refresh());
    // Makes the service write the index again, so that the file shows what it held in memory.
    ASSERT_EQ(HVErrC_ok, service->record_write("z.vez"));
    EXPECT_EQ(std::string::npos, hvtest::read_file(in_share(cloudtest::index_name())).find("!x!new"));
}

TEST_F(CloudIndexMerge, RecordsWithNamesThatLeaveTheShareAreRefused) {
    HVFixedClock clock(noon());
    const std::string w = compact(noon());
    // Five of the six blocks are refused, for the host or for the file name: a path upwards in
    // either, a bare "..", a leading dot and a tab. The good block comes last, so a refused one
    // must not end the reading.
    write_index(block("data.vez", "../HostB", w, w) + block("../data.vez", "HostC", w, w) +
                block("data.vez", "..", w, w) + block(".hidden", "HostD", w, w) +
                block("data.vez", "Host\tE", w, w) + block("data.vez", "HostF", w, w));
    std::unique_ptr<HVLocalService> service = host("HostA");
    // Refused records are left out without making the refresh fail.
    ASSERT_EQ(HVErrC_ok, service->refresh());
    const std::vector<HVCFile> records = service->records();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("HostF", records[0].host());
}

TEST_F(CloudIndexMerge, CorruptIndexChangesNothingAndIsReplacedByTheNextWrite) {
    HVFixedClock clock(noon());
    const std::string w = compact(noon());
    write_index(block("a.vez", "HostB", w, w));
    std::unique_ptr<HVLocalService> service = host("HostA");
    ASSERT_EQ(HVErrC_ok, service->refresh());
    const std::string corrupt = block("b.vez", "HostC", w, w);
    // Cuts the closing brace and the line ends on both sides of it, so the block never ends.
    write_index(corrupt.substr(0, corrupt.size() - 3));
    cloudtest::backdate(in_share(cloudtest::index_name()), -30);
    EXPECT_TRUE(is_error(service->refresh()));
    // The errors are kept in one object for the whole process, so the expected one is cleared
    // before the checks go on.
    HVError::instance()->clear_details();
    // The record of HostB from the good index is still there, and HostC from the corrupt one has
    // not come in.
    ASSERT_EQ(1u, service->records().size());
    EXPECT_EQ(HVErrC_ok, service->refresh());  // reported once: the same file is not read again
    ASSERT_EQ(HVErrC_ok, service->record_write("a.vez"));
    const std::vector<HVCFile> records = service->records();
    ASSERT_EQ(2u, records.size());
    // The new index holds HostA's new record and HostB's old one and nothing of the corrupt text.
    EXPECT_EQ(written(records[0]) + written(records[1]), hvtest::read_file(in_share(cloudtest::index_name())));
}

}  // namespace
