// Links between records: their text form, equality, and the stored list read back.
#include <gtest/gtest.h>

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbobjectlink.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvaluevector.h"
#include "tests/support/errorcapturetestsupport.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// A record's link list as the record stores it: one entry per link under L.
class HVTestLinkHolder : public HVObject {
public:
    HVTestLinkHolder() { register_class(); }
    HVTestLinkHolder(const HVTestLinkHolder& other) : HVObject(other), m_link(other.m_link) { register_class(); }
    void register_class() override { HVObject::register_class("HVTestLinkHolder", &create); }
    // The class name given here, in register_class and to the registrar must be the same; it also
    // heads the block in the written text.
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVTestLinkHolder>(out, source, "HVTestLinkHolder");
    }
    // One path serves reading and writing. The adapter works on m_link itself, so a read fills the
    // member directly, and the holder's own values come before those of the base class.
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override {
        HVSrlValueVector<HVDBObjectLink> links(&m_link);
        serialise_value(in, out, prefix, "L", links);
        return HVObject::serialise(in, out, "HVObject", version);
    }

    std::vector<HVDBObjectLink> m_link;
};

const HVObjectRegistrar kRegisterHolder("HVTestLinkHolder", &HVTestLinkHolder::create);

std::string text_of(const HVDBObjectLink& link) {
    std::ostringstream out;
    out << link;
    return out.str();
}

TEST(ObjectLink, TextFormIsTagIdAndTwoColons) {
    EXPECT_EQ(text_of(HVDBObjectLink(HVId(12), "P")), "P:12:");
    EXPECT_EQ(text_of(HVDBObjectLink(HVId(12, 3, 4), "P")), "P:12:");
    // A default link has an empty tag and record id -1, and still writes both colons.
    EXPECT_EQ(text_of(HVDBObjectLink()), ":-1:");
}

struct ReadCase {
    const char* text;
    const char* tag;
    int id;
    const char* left;  // what the reader leaves in the stream
};

class ObjectLinkRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ObjectLinkRead, TakesTagAndRecordId) {
    const ReadCase& c = GetParam();
    std::istringstream in(c.text);
    // Starts with a tag and all three id numbers set, so anything the reader fails to overwrite
    // shows up in the checks below.
    HVDBObjectLink link(HVId(5, 6, 7), "old");
    in >> link;
    // Holds for every case, the empty text included: a missing part is no stream failure.
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(link.m_tag, c.tag);
    EXPECT_EQ(link.m_id, HVId(c.id, -1, -1));
    std::string left;
    // With a NUL as delimiter, getline takes all that remains, line ends included.
    std::getline(in, left, '\0');
    EXPECT_EQ(left, c.left);
}

// A newline ends the link just as the second colon does: "P:1\nQ:2:" leaves "Q:2:" for the next
// read, and "P\n:2:" gives tag P without an id. A missing id reads as -1, a non-numeric one such
// as x7 as 0, and blanks around the number are ignored.
INSTANTIATE_TEST_SUITE_P(
    Texts, ObjectLinkRead,
    ::testing::Values(ReadCase{"P:12:", "P", 12, ""}, ReadCase{"P:12", "P", 12, ""}, ReadCase{"P", "P", -1, ""},
                      ReadCase{"", "", -1, ""}, ReadCase{"Spouse:3:x", "Spouse", 3, "x"},
                      ReadCase{"P:1\nQ:2:", "P", 1, "Q:2:"}, ReadCase{"P\n:2:", "P", -1, ":2:"},
                      ReadCase{"P::", "P", -1, ""}, ReadCase{"P:x7:", "P", 0, ""}, ReadCase{"P: 8 :", "P", 8, ""}));

TEST(ObjectLink, EqualOnlyWithTheSameTagAndAllThreeIdNumbers) {
    const HVDBObjectLink link(HVId(12), "P");
    // Sequence and group default to -1, so these two are the same id, whereas 0 on the next line
    // is a different number.
    EXPECT_EQ(link, HVDBObjectLink(HVId(12, -1, -1), "P"));
    EXPECT_NE(link, HVDBObjectLink(HVId(12, 0, -1), "P"));
    EXPECT_NE(link, HVDBObjectLink(HVId(12), "Q"));
    EXPECT_NE(link, HVDBObjectLink(HVId(13), "P"));
}

// Only the record id is stored: a link with a sequence or group number reads
// back as another link.
TEST(ObjectLink, RoundTripKeepsOnlyLinksWithoutSequenceAndGroup) {
    for (const HVDBObjectLink& link : {HVDBObjectLink(HVId(12), "P"), HVDBObjectLink(HVId(12, 2, -1), "P")}) {
        std::istringstream in(text_of(link));
        HVDBObjectLink read;
        in >> read;
        // The second link is written as "P:12:" and comes back as 12/-1/-1, so it differs from the
        // original 12/2/-1.
        EXPECT_EQ(read == link, link.m_id.m_seq == -1) << text_of(link);
    }
}

TEST(ObjectLink, DumpShowsIdTextAndTag) {
    std::ostringstream out;
    HVDBObjectLink(HVId(12), "P").dump(out, 0);
    EXPECT_EQ(out.str(), "HVDBObjectLink\n id:  12/-1/-1/\n tag: P\n");
}

TEST(ObjectLink, ListIsWrittenOneLinePerLinkInOrderAndReadBack) {
    HVTestLinkHolder holder;
    holder.m_link = {HVDBObjectLink(HVId(3), "A"), HVDBObjectLink(HVId(7), "B")};
    std::string text;
    ASSERT_EQ(holder.write_to_text(text, 0), HVErrC_ok);
    EXPECT_EQ(text, "{HVTestLinkHolder\n!L!A:3:\n!L!B:7:\n}\n");
    HVTestLinkHolder read;
    // The old entry must be gone afterwards, which shows that reading replaces the list and does
    // not append to it.
    read.m_link = {HVDBObjectLink(HVId(1), "old")};
    ASSERT_EQ(read.read_from_text(text, 0), HVErrC_ok);
    EXPECT_EQ(read.m_link, holder.m_link);
}

TEST(ObjectLink, AdapterRefusesAnIndexOutsideTheList) {
    hvtest::QuietErrors quiet;
    std::vector<HVDBObjectLink> links{HVDBObjectLink(HVId(3), "A")};
    HVSrlValueVector<HVDBObjectLink> adapter(&links);
    EXPECT_TRUE(adapter.is_array());
    EXPECT_FALSE(adapter.is_default());
    EXPECT_EQ(adapter.count(), 1);
    // With one entry only index 0 is valid; -1 lies just below the range and 1, equal to the
    // count, just above it.
    for (int index : {-1, 1}) {
        std::ostringstream out;
        const HVErrDetails refused = hvtest::thrown_detail([&] { adapter.write_one(out, index); });
        EXPECT_EQ(refused.message(0), "Index " + std::to_string(index) + " out of range 1");
        EXPECT_EQ(refused.code(), HVErrC_ArrayBounds);
        // The index is checked before anything is written, so a refusal leaves no partial output.
        EXPECT_EQ(out.str(), "");
    }
}

}  // namespace
