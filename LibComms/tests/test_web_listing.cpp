// The reader of the drive's listing replies.
#include "LibComms/web/hvdrivelisting.h"

#include <QByteArray>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Feeds one reply body to parse_page and hands back the items it collected. The return flag is
// compared by EXPECT, so a mismatch is recorded with the body and the test goes on. The token of
// the next page is dropped here, which is why the paging checks call parse_page themselves.
std::vector<HVDriveItem> parsed(const std::string& body, bool expected = true) {
    std::vector<HVDriveItem> items;
    std::string next;
    EXPECT_EQ(expected, HVDriveListing::parse_page(QByteArray::fromStdString(body), items, next)) << body;
    return items;
}

// The item is pasted in as it stands, so it has to be a valid JSON value, though not necessarily
// an object.
std::string page_of(const std::string& item) {
    return "{\"items\":[" + item + "]}";
}

TEST(ListingTest, ALiveItemGivesTitleIdAndTheInstantInTheLocalZone) {
    const std::vector<HVDriveItem> items = parsed(page_of(
        R"({"id":"id-1","title":"host@prayers.hvp","modifiedDate":"2026-03-04T14:00:00.000+02:00","downloadUrl":"u"})"));
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ("id-1", items[0].id);
    EXPECT_EQ("host@prayers.hvp", items[0].title);
    // 14:00 at +02:00 is 12:00 UTC on 4 March 2026, which is second 1772625600. An offset that was
    // ignored would give a value 7200 higher.
    EXPECT_EQ(1772625600, items[0].modified.to_unix_seconds());
    EXPECT_TRUE(items[0].modified.zone_is_system_local());
}

TEST(ListingTest, ItemsThatAreNotLivePlainDatedFilesAreLeftOut) {
    // The object entries each spoil one thing in an otherwise good item; the last two are no
    // objects at all. In these raw strings the JSON escapes reach the parser: a\\b is read as one
    // backslash, and \t as a real tab character.
    const std::vector<std::string> refused = {
        R"({"id":"i","title":"a.hvp","modifiedDate":"2026-03-04T12:00:00Z","downloadUrl":"u","explicitlyTrashed":true})",
        R"({"id":"i","title":"a.hvp","modifiedDate":"2026-03-04T12:00:00Z"})",
        R"({"id":"i","title":"a.hvp","modifiedDate":"2026-03-04T12:00:00Z","downloadUrl":""})",
        R"({"title":"a.hvp","modifiedDate":"2026-03-04T12:00:00Z","downloadUrl":"u"})",
        R"({"id":"i","title":"a.hvp","downloadUrl":"u"})",
        R"({"id":"i","title":"a.hvp","modifiedDate":"soon","downloadUrl":"u"})",
        R"({"id":"i","modifiedDate":"2026-03-04T12:00:00Z","downloadUrl":"u"})",
        R"({"id":"i","title":"../up.hvp","modifiedDate":"2026-03-04T12:00:00Z","downloadUrl":"u"})",
        R"({"id":"i","title":"a/b.hvp","modifiedDate":"2026-03-04T12:00:00Z","downloadUrl":"u"})",
        R"({"id":"i","title":"a\\b.hvp","modifiedDate":"2026-03-04T12:00:00Z","downloadUrl":"u"})",
        R"({"id":"i","title":".hidden","modifiedDate":"2026-03-04T12:00:00Z","downloadUrl":"u"})",
        R"({"id":"i","title":"tab\there","modifiedDate":"2026-03-04T12:00:00Z","downloadUrl":"u"})",
        R"("a string")",
        R"([1,2])",
    };
    // parsed also expects success here: a refused item is skipped without failing the whole page.
    for (const std::string& item : refused) EXPECT_TRUE(parsed(page_of(item)).empty()) << item;
}

TEST(ListingTest, ABodyThatIsNoListingIsRefusedAndTheNextPageIsRead) {
    for (const char* body : {"", "not json", "[]", "{}", R"({"items":{}})", R"({"items":"x"})"})
        parsed(body, false);
    std::vector<HVDriveItem> items;
    std::string next;
    ASSERT_TRUE(HVDriveListing::parse_page(R"({"items":[],"nextPageToken":"page-2"})", items, next));
    EXPECT_EQ("page-2", next);
    // The variable still holds "page-2" from the call before, so this shows that a reply without a
    // token empties it.
    ASSERT_TRUE(HVDriveListing::parse_page(R"({"items":[]})", items, next));
    EXPECT_EQ("", next);
}

TEST(ListingTest, TheNewestItemOfEachTitleWinsAndTheFirstOfEqualOnes) {
    const std::vector<HVDriveItem> items = parsed(
        "{\"items\":["
        R"({"id":"a1","title":"a","modifiedDate":"2026-03-04T12:00:00Z","downloadUrl":"u"},)"
        R"({"id":"b1","title":"b","modifiedDate":"2026-03-04T12:00:00Z","downloadUrl":"u"},)"
        R"({"id":"a2","title":"a","modifiedDate":"2026-03-04T13:00:00Z","downloadUrl":"u"},)"
        R"({"id":"b2","title":"b","modifiedDate":"2026-03-04T12:00:00Z","downloadUrl":"u"},)"
        R"({"id":"a3","title":"a","modifiedDate":"2026-03-04T12:30:00Z","downloadUrl":"u"})"
        "]}");
    // Title a has 12:00, 13:00 and 12:30, so a2 wins although a3 comes later in the list. Both b
    // items say 12:00, so the earlier b1 stays.
    const std::vector<HVDriveItem> newest = HVDriveListing::newest_per_title(items);
    ASSERT_EQ(2u, newest.size());
    EXPECT_EQ("a2", newest[0].id);
    EXPECT_EQ("b1", newest[1].id);
}

TEST(ListingTest, TheSizeAndChecksumOfTheContentAreKeptWhenGiven) {
    struct Case {
        // Appended inside the item after downloadUrl, so it is either empty or starts with a
        // comma.
        const char* extra;
        long long size;
        const char* md5;
    };
    // The size arrives as a JSON string and the checksum is lowered to small letters. A size that
    // is absent, not a number or negative becomes -1, and the item is kept all the same.
    const Case cases[] = {
        {R"(,"fileSize":"4407","md5Checksum":"0CC175B9C0F1B6A831C399E269772661")", 4407,
         "0cc175b9c0f1b6a831c399e269772661"},
        {"", -1, ""},
        {R"(,"fileSize":"many")", -1, ""},
        {R"(,"fileSize":"-5")", -1, ""},
    };
    for (const Case& c : cases) {
        const std::vector<HVDriveItem> items = parsed(page_of(
            std::string(R"({"id":"i","title":"a.hvp","modifiedDate":"2026-03-04T12:00:00Z","downloadUrl":"u")") +
            c.extra + "}"));
        ASSERT_EQ(1u, items.size()) << c.extra;
        EXPECT_EQ(c.size, items[0].size) << c.extra;
        EXPECT_EQ(c.md5, items[0].md5) << c.extra;
    }
}

}  // namespace
