// Reading and writing the database file format: header, version, ids, cut and
// faulty blocks, sessions.
#include <gtest/gtest.h>

#include "LibCore/application/hvapplication.h"
#include "LibCore/ptrarray/hvtextrelease.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibObject/object/hvserialisationentry.h"
#include "LibObject/object/hvtextinput.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDatabase/tests/testnodetestsupport.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <random>
#include <sstream>

namespace {

using hvtest::add_node;
using hvtest::thrown_detail;
using hvtest::thrown_message;

// The write tests hold their clock at this value, so time stamps do not change between two writes
// or from one run to the next. The byte-for-byte comparisons and the tombstone ages below both
// rest on that.
const long long kNow = 1700000000;
// Ends in its line feed, so a text can be built by appending the version line directly.
// small_file() adds the line feed itself, because its first line is a parameter.
const char* const kMagic = "HVDatabase:7685\n";

// The id line comes after the caller's lines, so the block stays a header with id 0 whatever is
// passed in. Tests that need one more header line insert it in front of the first "!I!0" of the
// text.
std::string header_block(const std::string& lines) {
    return "@O:\n{HVDatabase\n" + lines + "!I!0\n}\n";
}

std::string node_block(int id, const std::string& lines = std::string()) {
    return "@O:\n{HVTestNode\n!I!" + std::to_string(id) + "\n" + lines + "}\n";
}

// A small complete file: the header and the nodes 1 and 2.
std::string small_file(const std::string& firstLine = "HVDatabase:7685") {
    return firstLine + "\n!Version!0\n" + header_block("!UnID!3\n!AppType!HarvoltTest\n") + node_block(1) + node_block(2);
}

// Reads the text through a stream. A refusal leaves as an exception, which the tests catch with
// thrown_detail or thrown_message, while other outcomes come back as the status. With session set,
// the text is read over what the database already holds.
int read_text(HVDatabase& database, const std::string& text, bool session = false) {
    std::istringstream in(text);
    return database.file_format()->read_file(in, session, false);
}

// A since of 0 writes the whole database, a mark taken earlier from HVUpdateCounter only what
// changed after it. startOfSession puts the first line and the version in front of such a partial
// write. The transaction name is left empty, so no "!Transaction!" line is written.
std::string written(HVDatabase& database, int since = 0, bool startOfSession = false) {
    std::ostringstream out;
    EXPECT_EQ(database.file_format()->write_file(out, since, startOfSession, std::string()), HVErrC_ok);
    return out.str();
}

// The index of the database holds that many applied steps, 0 on.
void add_steps(HVDatabase& database, int count) {
    // The mark is taken anew for each write, so no record counts as changed and the text is the
    // transaction line alone. The numbers run from 0 for a new database: a count of 2 gives steps
    // 0 and 1. A failing ASSERT here leaves only this helper, not the test that called it.
    for (int i = 0; i < count; ++i) {
        std::ostringstream out;
        ASSERT_EQ(database.file_format()->write_file(out, HVUpdateCounter::main_counter(true), false, "Step"), HVErrC_ok);
        ASSERT_EQ(out.str(), "!Transaction!" + std::to_string(i) + ":Step\n");
    }
}

// Ids in table order, which is the order of reading and not that of the ids. The database itself
// takes the first slot with id 0, so a database that has read nothing gives {0} and has a slot
// count of 1.
std::vector<int> table_ids(const HVDatabase& database) {
    std::vector<int> ids;
    for (int i = 0; i < database.object_slot_count(); ++i) ids.push_back(database.object_at(i)->id());
    return ids;
}

// The line is given without its line feed, which small_file() adds; the rest of the text is the
// same in each case.
struct FirstLineCase {
    const char* line;
    bool accepted;
};

class FileFirstLine : public ::testing::TestWithParam<FirstLineCase> {};

TEST_P(FileFirstLine, TrailingBlanksAndCarriageReturnsDoNotMatterLeadingBlanksDo) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    const std::string text = small_file(GetParam().line);
    if (GetParam().accepted) {
        EXPECT_EQ(read_text(database, text), HVErrC_ok);
        EXPECT_EQ(table_ids(database), (std::vector<int>{0, 1, 2}));
        return;
    }
    const HVErrDetails detail = thrown_detail([&] { read_text(database, text); });
    EXPECT_EQ(detail.message(0), "The file you are opening is not a database file.");
    EXPECT_EQ(detail.code(), HVErrC_NotADatabase);
    EXPECT_EQ(detail.severity(), 3);
    // A session with the same first line is not refused with an exception: the read returns
    // HVErrC_okDelete, and the caller has to look at the status to notice.
    HVDatabase session("HarvoltTest");
    EXPECT_EQ(read_text(session, text, true), HVErrC_okDelete);
}

// Blanks, tabs and a carriage return may follow the first line, but a single blank before it is
// refused. 7686 shows that the number has to match to its last digit. The empty case still has the
// version and the blocks after an empty first line, unlike the text of no bytes at all in the next
// test.
INSTANTIATE_TEST_SUITE_P(Cases, FileFirstLine,
                         ::testing::Values(FirstLineCase{"HVDatabase:7685", true},
                                           FirstLineCase{"HVDatabase:7685   ", true},
                                           FirstLineCase{"HVDatabase:7685\r", true},
                                           FirstLineCase{"HVDatabase:7685 \t\r", true},
                                           FirstLineCase{" HVDatabase:7685", false},
                                           FirstLineCase{"HVDatabase:7686", false},
                                           FirstLineCase{"", false}));

TEST(FileRead, EmptyTextIsNoDatabaseAndAnEmptySessionIsDeleted) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    EXPECT_EQ(thrown_message([&] { read_text(database, ""); }), "The file you are opening is not a database file.");
    EXPECT_EQ(read_text(database, "", true), HVErrC_okDelete);
}

// An empty message stands for a version that is accepted.
struct VersionCase {
    const char* value;
    const char* message;
};

class FileVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(FileVersion, OnlyVersionZeroIsRead) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    std::string text = small_file();
    // Ten is the length of "!Version!0", so the old value goes and the line feed after it stays.
    text.replace(text.find("!Version!0"), 10, std::string("!Version!") + GetParam().value);
    // The inner check on the status counts only when the read returns. When it throws, the detail
    // is compared below; when it does not, the detail's message is empty, as the accepted cases
    // expect.
    const HVErrDetails detail = thrown_detail([&] { EXPECT_EQ(read_text(database, text), HVErrC_ok); });
    EXPECT_EQ(detail.message(0), GetParam().message);
    if (*GetParam().message != '\0') {
        EXPECT_EQ(detail.code(), HVErrC_InvalidDatabaseVersion);
    }
}

// The value is read as a whole number from its start: "0.9" gives 0, and so do "x1" and the empty
// value, so these three are accepted. A number too large for an int is held at 2147483647 instead
// of wrapping round, so 99999999999 cannot turn into a small version that would pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileVersion,
    ::testing::Values(VersionCase{"1", "Does not handle database version 1 (max version handled is 0)"},
                      VersionCase{"-2", "Does not handle database version -2 (max version handled is 0)"},
                      VersionCase{"99999999999", "Does not handle database version 2147483647 (max version handled is 0)"},
                      VersionCase{"x1", ""}, VersionCase{"0.9", ""}, VersionCase{"", ""}));

TEST(FileRead, AFileWithoutHeaderIsRefused) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    // First line and version are right here, so the refusal can only come from the header block
    // that is left out.
    const std::string text = std::string(kMagic) + "!Version!0\n" + node_block(1);
    const HVErrDetails detail = thrown_detail([&] { read_text(database, text); });
    EXPECT_EQ(detail.message(0), "Could not locate database information in DB file.");
    EXPECT_EQ(detail.code(), HVErrC_NotADatabase);
    // A session holds a header only when the database object changed.
    HVDatabase session("HarvoltTest");
    EXPECT_EQ(read_text(session, text, true), HVErrC_ok);
    EXPECT_NE(session.find_object(1), nullptr);
}

TEST(FileRead, ABlockOfAClassThatIsNoRecordIsRefused) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    // HVVariable is a class the reader can make an object of, but the object is no HVDBObject.
    // That is another refusal than the one for a class name it does not know, which is tested
    // further down.
    const std::string text = small_file() + "@O:\n{HVVariable\n}\n";
    const HVErrDetails detail = thrown_detail([&] { read_text(database, text); });
    EXPECT_EQ(detail.message(0), "Could not cast to a HVDBObject.");
    EXPECT_EQ(detail.code(), HVErrC_DynamicCast);
}

TEST(FileRead, ADatabaseBlockWithARecordIdIsRefused) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    // small_file() already holds a header with id 0, so the text is complete without this second
    // database block. The block is refused for its id and not taken for a later header.
    const std::string text = small_file() + "@O:\n{HVDatabase\n!I!6\n}\n";
    EXPECT_EQ(thrown_message([&] { read_text(database, text); }),
              "The database block at line 17 of the database text is not the header (id 6).");
    HVDatabase session("HarvoltTest");
    ASSERT_EQ(read_text(session, small_file()), HVErrC_ok);
    // As a session the same text repeats the header and the nodes 1 and 2, which a session may do.
    // What is left to refuse is the database block with id 6, and no object is entered under that
    // id.
    EXPECT_NE(thrown_message([&] { read_text(session, text, true); }), "");
    EXPECT_EQ(session.find_object(6), nullptr);
}

// A record under the database's own id 0 is no header: only a database block is.
class FileBadId : public ::testing::TestWithParam<int> {};

TEST_P(FileBadId, IdsOutsideTheRecordRangeAreRefusedWithTheirLine) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    const std::string text = small_file() + node_block(GetParam());
    EXPECT_EQ(thrown_message([&] { read_text(database, text); }),
              "Record id " + std::to_string(GetParam()) +
                  " at line 17 of the database text is not valid (ids run from 1 to " +
                  std::to_string(HVDatabase_maxRecordId) + ").");
}

// Zero is the database's own id, and the values around the upper limit show that
// HVDatabase_maxRecordId is the last one allowed; the next test reads exactly that id. New ids are
// the highest id read plus one, and after INT_MAX that sum would no longer fit an int.
INSTANTIATE_TEST_SUITE_P(Cases, FileBadId, ::testing::Values(0, -1, -7, HVDatabase_maxRecordId + 1, INT_MAX));

TEST(FileRead, TheHighestRecordIdIsAccepted) {
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(read_text(database, small_file() + node_block(HVDatabase_maxRecordId)), HVErrC_ok);
    EXPECT_NE(database.find_object(HVDatabase_maxRecordId), nullptr);
}

// Cut anywhere inside a block, a complete file is refused, with the line
// of the block that never closes, and nothing of it is read.
TEST(FileRead, ATruncatedFileIsRefusedWithTheLineItFailedAt) {
    hvtest::QuietErrors quiet;
    const std::string text = small_file();
    const std::size_t lastBlock = text.rfind("@O:");
    // The first cut leaves the four bytes of "@O:" and its line feed, so the entry has begun but
    // holds no block. The last cut takes away the closing brace with its line feed. One byte
    // further the brace would be there and the block closed, which is why the loop ends before
    // that.
    for (std::size_t cut = lastBlock + 4; cut < text.size() - 1; ++cut) {
        HVDatabase database("HarvoltTest");
        const std::string message = thrown_message([&] { read_text(database, text.substr(0, cut)); });
        EXPECT_EQ(message, "Could not find the end of the class marker.\nAt line 13 of the database text.") << cut;
        // Only the database's own slot is filled, although the header and node 1 stand complete in
        // front of the cut.
        EXPECT_EQ(database.object_slot_count(), 1) << cut;
    }
}

// A file written before complete files named their count of blocks: only a
// cut right after a block's closing line leaves a whole shorter file.
TEST(FileRead, ACutAtAnyOtherPlaceOfTheLastEntryIsRefused) {
    hvtest::QuietErrors quiet;
    const std::string text = small_file();
    // The offset 3 passes the closing brace, its line feed and the "@" of the next entry, so the
    // shortest text tried ends in a line of one character. From there the cuts run through the
    // whole last entry up to its closing brace.
    for (std::size_t cut = text.rfind("}\n@O:") + 3; cut < text.size() - 1; ++cut) {
        HVDatabase database("HarvoltTest");
        EXPECT_NE(thrown_message([&] { read_text(database, text.substr(0, cut)); }), "") << cut;
        EXPECT_EQ(database.object_slot_count(), 1) << cut;
    }
    HVDatabase database("HarvoltTest");
    EXPECT_EQ(thrown_message([&] { read_text(database, text.substr(0, text.rfind("}\n@O:") + 3)); }),
              "Line 13 of the database text is cut short.");
    HVDatabase shorter("HarvoltTest");
    // One byte less than the cut above ends the text on the line feed after node 1. Nothing in
    // this text names a number of blocks, so it reads as a complete file with one node, even
    // though the header's "!UnID!3" is unchanged.
    ASSERT_EQ(read_text(shorter, text.substr(0, text.rfind("}\n@O:") + 2)), HVErrC_ok);
    EXPECT_EQ(table_ids(shorter), (std::vector<int>{0, 1}));
}

TEST(FileRead, AnUnreadableBlockNamesItsLine) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    // The entry is well formed and closes, so the scan for its end succeeds and it is the class
    // name that fails. The line reported is that of the "@O:", not that of the name below it.
    const std::string text = small_file() + "@O:\n{HVNoSuchClass\n}\n";
    EXPECT_EQ(thrown_message([&] { read_text(database, text); }),
              "Could not identify object HVNoSuchClass\nAt line 17 of the database text.");
}

// A "}" line before a nested block's first "{" would close the block around
// it once written back: such a text is refused where its entry starts.
struct BlockFaultCase {
    // The name becomes the last part of the test's name in gtest, so it may hold only letters,
    // digits and underscores and has to differ from the others.
    const char* name;
    std::string text;
    const char* message;
};

class FileBlockFault : public ::testing::TestWithParam<BlockFaultCase> {};

TEST_P(FileBlockFault, ACloseBeforeTheBlockOpensIsRefusedWithItsLine) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    EXPECT_EQ(thrown_message([&] { read_text(database, GetParam().text); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileBlockFault,
    ::testing::Values(
        BlockFaultCase{"InARecord", small_file() + node_block(3, "@X\n}\n@Y\n{HVTestNode\n}\n"),
                       "Could not find the end of the class marker.\nAt line 17 of the database text."},
        BlockFaultCase{"AtTheTop", small_file() + "@O:\n}\n{HVTestNode\n!I!3\n}\n",
                       "Could not find the end of the class marker.\nAt line 17 of the database text."}),
    [](const ::testing::TestParamInfo<BlockFaultCase>& info) { return std::string(info.param.name); });

// The header holds a bare "{" line, which an outer scan counts as an open,
// and then such a nested block, whose early close makes up for it.
TEST(FileRead, AHeaderWithACloseBeforeANestedBlockOpensIsRefused) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    const std::string text = hvtest::read_file(HV_TEST_DATA("file/close_before_open.hvdb"));
    EXPECT_EQ(thrown_message([&] { read_text(database, text); }),
              "Could not find the end of the class marker.\nAt line 3 of the database text.");
}

TEST(FileRead, ARecordTwiceInACompleteFileIsRefused) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    // The second entry is a tombstone for node 1, and even that is refused: in a complete file an
    // id may occur once, whatever the state of the record. Only a session may bring a record
    // again.
    const std::string text = small_file() + node_block(1, "!S!D\n");
    EXPECT_EQ(thrown_message([&] { read_text(database, text); }),
              "Record id 1 is in the database text twice (again at line 17).");
}

TEST(FileSessionRead, ALaterEntryForAnIdIsReadOverTheRecordInItsPlace) {
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(read_text(database, small_file()), HVErrC_ok);
    // The blocks stand under no "!Transaction!" line, so the database's index of steps has no say
    // in whether they are read.
    const std::string session = std::string(kMagic) + "!Version!0\n" + node_block(1, "!S!D\n") + node_block(1, "!M!Last\n");
    ASSERT_EQ(read_text(database, session, true), HVErrC_ok);
    EXPECT_EQ(table_ids(database), (std::vector<int>{0, 1, 2}));
    // The later entry holds the record's fields: what it leaves out is unset.
    EXPECT_EQ(database.find_object(1)->state(), 'N');
    EXPECT_EQ(database.find_object(1)->member_tag(), "Last");
}

// The line is a std::string and not a plain pointer because one case is built at run time with
// eight million characters.
struct LineFaultCase {
    const char* name;
    std::string line;
    const char* message;
};

class FileLineFault : public ::testing::TestWithParam<LineFaultCase> {};

TEST_P(FileLineFault, ABadLineIsRefusedWithItsNumber) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    const std::string text = small_file() + node_block(3, "!M!" + GetParam().line + "\n");
    EXPECT_EQ(thrown_message([&] { read_text(database, text); }), GetParam().message);
    HVDatabase session("HarvoltTest");
    ASSERT_EQ(read_text(session, small_file()), HVErrC_ok);
    // A session refuses the same line too. It ends in its line feed, so it was written in full and
    // does not count as the torn end of a last step, which a session would drop without an error.
    EXPECT_EQ(thrown_message([&] { read_text(session, text, true); }), GetParam().message);
}

// Each value breaks UTF-8 in another way: a lone Latin-1 byte, early or after a run of plain text;
// a slash spelt in two bytes instead of one; the surrogate U+D800; and a three-byte character
// without its third byte. The long value is 8388608 bytes by itself, and "!M!" in front makes the
// line three bytes longer than allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileLineFault,
    ::testing::Values(LineFaultCase{"Latin1", "Caf\xe9", "Line 20 of the database text is not valid UTF-8."},
                      LineFaultCase{"Latin1AfterPlainWords", "a plain value of several words, then Caf\xe9",
                                    "Line 20 of the database text is not valid UTF-8."},
                      LineFaultCase{"Overlong", "\xc0\xaf", "Line 20 of the database text is not valid UTF-8."},
                      LineFaultCase{"Surrogate", "\xed\xa0\x80", "Line 20 of the database text is not valid UTF-8."},
                      LineFaultCase{"CutSequence", "\xe2\x82", "Line 20 of the database text is not valid UTF-8."},
                      LineFaultCase{"TooLong", std::string(8 << 20, 'x'),
                                    "Line 20 of the database text is longer than 8388608 bytes."}),
    [](const ::testing::TestParamInfo<LineFaultCase>& info) { return std::string(info.param.name); });

TEST(FileRead, ALineAsLongAsALineMayBeIsRead) {
    HVDatabase database("HarvoltTest");
    // The three bytes left out are those of "!M!": 8388605 and 3 make exactly 8388608. The limit
    // therefore counts the tag with the value but not the line feed, and a line of just that
    // length still passes.
    const std::string tag((8 << 20) - 3, 'x');
    ASSERT_EQ(read_text(database, small_file() + node_block(3, "!M!" + tag + "\n")), HVErrC_ok);
    EXPECT_EQ(database.find_object(3)->member_tag(), tag);
}

// A whole text's pages go behind its records as they are read, all but the
// last steps', and each record is read as it stood.
TEST(FileRead, AWholeTextGivesItsPagesBackBehindItsRecords) {
    // Each tag begins with the record's id and goes on with a letter that changes from one record
    // to the next, so a value taken from a neighbouring block would show.
    const auto tag = [](int id) { return std::to_string(id) + std::string(4000, char('a' + id % 26)); };
    std::string text = small_file();
    // Two thousand records of about four thousand bytes make some eight million bytes. That is
    // well above the five times 2^20 bytes that may stay unreleased, so the check below asks for a
    // real release.
    for (int id = 3; id < 2003; ++id) text += node_block(id, "!M!" + tag(id) + "\n");
    HVDatabase database("HarvoltTest");
    HVTextInput in(text);
    {
        // The release works on the text's own memory through these two pointers, and the input
        // reads from the same string. The text must therefore keep its buffer unchanged for as
        // long as both are in use.
        HVTextRelease release(text.data(), text.data() + text.size());
        ASSERT_EQ(database.file_format()->read_file(in, false, false, &release), HVErrC_ok);
        // The last block starts a line from the end: at most two steps stay.
        EXPECT_GE(release.released(), text.size() - (std::size_t{5} << 20));
    }
    // The expected tag is built again from the id and not compared with the text, whose pages have
    // been given back by now.
    for (int id = 3; id < 2003; ++id) ASSERT_EQ(database.find_object(id)->member_tag(), tag(id)) << id;
}

TEST(FileRead, ValidUtf8IsRead) {
    HVDatabase database("HarvoltTest");
    // One character each of two, three and four bytes, so the longer forms are all accepted next
    // to plain letters.
    const std::string tag = "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x8f";
    ASSERT_EQ(read_text(database, small_file() + node_block(3, "!M!" + tag + "\n")), HVErrC_ok);
    EXPECT_EQ(database.find_object(3)->member_tag(), tag);
}

// The blocks before a bad line count their lines alike, plain ASCII or not.
TEST(FileRead, ABadLineAfterOtherBlocksIsRefusedWithItsNumber) {
    hvtest::QuietErrors quiet;
    for (const std::string& before : {std::string("!M!plain words\n"), std::string("!M!Caf\xc3\xa9 \xe2\x82\xac\n")}) {
        const std::string text = small_file() + node_block(3, before) + node_block(4, "!M!Caf\xe9\n");
        const auto bad = text.begin() + static_cast<std::ptrdiff_t>(text.find("Caf\xe9"));
        const int line = 1 + static_cast<int>(std::count(text.begin(), bad, '\n'));
        HVDatabase database("HarvoltTest");
        EXPECT_EQ(thrown_message([&] { read_text(database, text); }),
                  "Line " + std::to_string(line) + " of the database text is not valid UTF-8.")
            << before;
    }
}

// Plain blocks of every length before a bad line or a repeated record, their
// line feeds at every place of the bytes looked at together, count their lines
// as a count of the text's line feeds does.
TEST(FileRead, LinesOfPlainBlocksOfAnyLengthAreCounted) {
    hvtest::QuietErrors quiet;
    std::vector<std::size_t> sizes;
    for (std::size_t size = 0; size < 40; ++size) sizes.push_back(size);
    // Runs of line feeds long enough that each place of the bytes looked at
    // together holds hundreds of them.
    for (std::size_t size : {4079, 4080, 4081, 4096, 8192, 20000}) sizes.push_back(size);
    // The size drives three things at once: the number of lines in block 3 (size % 40), the number
    // of empty lines in block 4, and the blanks in the repeated record further down (size % 7).
    // The blocks in front of the error so end at many different offsets.
    for (std::size_t size : sizes) {
        std::string before;
        for (std::size_t i = 0; i < size % 40; ++i)
            before += "!M!" + std::string(i % 19, 'a' + static_cast<char>(i % 26)) + "\n";
        const std::string start = small_file() + node_block(3, before) + node_block(4, std::string(size, '\n'));
        // The line of a position is one more than the line feeds before it. This plain count over
        // the whole text is what the reader's own count is held against.
        const auto line_of = [](const std::string& text, std::size_t at) {
            return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        };
        const std::string bad = start + node_block(5, "!M!Caf\xe9\n");
        HVDatabase database("HarvoltTest");
        EXPECT_EQ(thrown_message([&] { read_text(database, bad); }),
                  "Line " + std::to_string(line_of(bad, bad.find("Caf\xe9"))) + " of the database text is not valid UTF-8.")
            << size;
        // Node 1 is already in small_file(), so this block is a duplicate. The position used for
        // its line is one past its "@", which is still on the "@O:" line, and that is the line the
        // refusal names.
        const std::string twice = start + node_block(1, std::string(size % 7, ' ') + "\n");
        HVDatabase again("HarvoltTest");
        EXPECT_EQ(thrown_message([&] { read_text(again, twice); }),
                  "Record id 1 is in the database text twice (again at line " +
                      std::to_string(line_of(twice, start.size() + 1)) + ").")
            << size;
    }
}

// The database reader takes a record's block where it stands, without looking
// at its lines again for carriage returns and NUL bytes when the block was found
// free of them: blocks with and without such lines and escapes read as the same
// block read on its own.
TEST(FileRead, ARecordBlockReadsAsTheSameBlockReadAlone) {
    const std::string lines[] = {
        "!M!plain\n",           "!M!an \\\\ escape\n", "!M\\!tag!escaped tag\n", "!M!line\r\n!C!ends\r\n",
        "!M!one\n!M!two\n", "\\bare\n!Other!kept\n",
    };
    for (const std::string& line : lines) {
        const std::string block = node_block(3, line);
        HVDatabase database("HarvoltTest");
        ASSERT_EQ(read_text(database, small_file() + block + node_block(4)), HVErrC_ok) << line;
        HVObject* alone = nullptr;
        // The object reader starts at the opening brace, so the "@O:" line in front of it is cut
        // off; that line belongs to the database text and not to the object.
        ASSERT_EQ(HVObject::read_new_from_text(block.substr(block.find('{')), &alone, 0), HVErrC_ok) << line;
        // The object read on its own belongs to the test and is in no database, so it is held here
        // and freed also when a later ASSERT leaves the test.
        const std::unique_ptr<HVObject> owned(alone);
        std::string fromFile;
        std::string fromBlock;
        ASSERT_EQ(database.find_object(3)->write_to_text(fromFile, 0), HVErrC_ok);
        ASSERT_EQ(alone->write_to_text(fromBlock, 0), HVErrC_ok);
        // Both records are compared as written text, which takes in the entries kept for lines the
        // class does not know, not just its fields.
        EXPECT_EQ(fromFile, fromBlock) << line;
    }
}

// The text of a database's record, as the object writer gives it.
std::string record_text(HVDatabase& database, int id) {
    std::string text;
    const HVDBObject* const record = database.find_object(id);
    // A record that is not there gives a text naming its id, so a comparison fails with a readable
    // difference instead of a crash on a null pointer. Id 0 finds the database itself and gives
    // the text of its header.
    if (record == nullptr || record->write_to_text(text, 0) != HVErrC_ok) return "no record " + std::to_string(id);
    return text;
}

struct NulCase {
    const char* name;
    std::string lines;  // of record 3's block, with NUL bytes
    std::string value;  // of its entry, as read
};

// gtest finds this function through the namespace of NulCase and uses it to print the parameter.
// Without it the struct would be printed as raw bytes.
void PrintTo(const NulCase& c, std::ostream* out) { *out << c.name; }

using namespace std::string_literals;

class FileNulBytes : public ::testing::TestWithParam<NulCase> {};

// A value line holding NUL bytes reads without them; the rest of its line, the
// other entries of its block and the blocks around it are read as they stand.
TEST_P(FileNulBytes, AValueReadsWithoutItsNulBytes) {
    // The same tag stands before and after the tested lines, and nodes 5 and 4 enclose the block.
    // A NUL byte that swallowed a neighbouring entry or moved the end of the block would change
    // the lists compared below.
    const std::string block = node_block(3, "!Note!before\n" + GetParam().lines + "\\bare\n!Note!after\n");
    const std::string text = small_file() + node_block(5, "!Note!first\n") + block + node_block(4, "!Note!last\n");
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(read_text(database, text), HVErrC_ok);
    EXPECT_EQ(table_ids(database), (std::vector<int>{0, 1, 2, 5, 3, 4}));
    const HVObject* const record = database.find_object(3);
    ASSERT_NE(record, nullptr);
    std::vector<std::string> entries;
    for (int i = 0; i < record->read_entry_count(); ++i)
        entries.push_back(record->read_entry_at(i)->tag() + "=" + record->read_entry_at(i)->value());
    // A line that starts with a backslash is kept as an entry with an empty tag, so "\bare" shows
    // up as "=bare". The id line is not in this list.
    EXPECT_EQ(entries, (std::vector<std::string>{"Note=before", "Note=" + GetParam().value, "=bare", "Note=after"}));
    std::string plain = block;
    // NUL bytes are taken out of this block alone, because the rest of the text holds none. The
    // two databases must then agree in every record, the header with id 0 included.
    plain.erase(std::remove(plain.begin(), plain.end(), '\0'), plain.end());
    HVDatabase without("HarvoltTest");
    ASSERT_EQ(read_text(without, small_file() + node_block(5, "!Note!first\n") + plain + node_block(4, "!Note!last\n")),
              HVErrC_ok);
    for (int id : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(record_text(database, id), record_text(without, id)) << id;
}

// The s suffix gives the string its full length; a plain literal turned into a std::string would
// end at the first NUL byte. A new case must not put a digit from 0 to 7 right after "\0", since
// the compiler would read it as part of the same octal escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileNulBytes,
    ::testing::Values(NulCase{"Inside", "!Note!a NUL\0 in it\n"s, "a NUL in it"},
                      NulCase{"AtTheStart", "!Note!\0starts\n"s, "starts"},
                      NulCase{"AtTheEnd", "!Note!ends\0\n"s, "ends"},
                      NulCase{"TwoInARow", "!Note!two\0\0nuls\n"s, "twonuls"},
                      NulCase{"WithALineEndOfCarriageReturn", "!Note!a\0b\r\n"s, "ab"},
                      NulCase{"AloneInTheValue", "!Note!\0\n"s, ""}),
    [](const ::testing::TestParamInfo<NulCase>& info) { return std::string(info.param.name); });

// What reading a complete text gives: every record's text in table order, or the
// refusal.
std::string file_outcome(const std::string& text) {
    HVDatabase database("HarvoltTest");
    std::string records;
    const std::string refusal = thrown_message([&] {
        // A status other than ok that comes without an exception gives an empty result, which
        // differs both from a list of records and from a refusal.
        if (read_text(database, text) != HVErrC_ok) return;
        for (int id : table_ids(database)) records += record_text(database, id);
    });
    // A refusal leaves its details in the one shared HVError instance. They are dropped here
    // because the callers run this function many times over, and one text's error must not reach
    // the next.
    HVError::instance()->clear_details();
    return refusal.empty() ? records : "refused: " + refusal;
}

// Record blocks of random lines: values of every length around sixteen and
// sixty-four bytes, plain or not, with escapes, carriage returns and blocks kept.
std::string random_records(std::mt19937& random) {
    // Gives 0 to limit - 1, so the limit must be at least 1. The generator is captured by
    // reference, so each draw moves it on for the caller too. The standard fixes the numbers of
    // mt19937 but not how the distribution uses them, so another standard library may build other
    // texts from the same seed.
    const auto below = [&random](int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random); };
    // The letter is listed three times to make it the most frequent piece. The two-byte character
    // has to stay last: drawing from the first five pieces is what makes a block plain ASCII.
    const std::string pieces[] = {"a", "a", "a", "\\\\", "!", "\xc3\xa9"};
    std::string text;
    const int records = 1 + below(3);
    for (int id = 3; id < 3 + records; ++id) {
        // Every other block is plain ASCII.
        const int kinds = below(2) == 0 ? 5 : 6;
        std::string lines;
        for (int n = below(5); n > 0; --n) {
            lines += below(4) == 0 ? "\\" : "!Note!";
            for (int k = below(140); k > 0; --k) lines += pieces[below(kinds)];
            lines += below(5) == 0 ? "\r\n" : "\n";
            // The nested block brings its own opening and closing brace, so the record around it
            // still ends where it should. It may follow a line in the middle of the record as well
            // as the last one.
            if (below(5) == 0) lines += "@Kept\n{HVTestNode\n!Note!" + std::string(static_cast<std::size_t>(below(70)), 'k') + "\n}\n";
        }
        text += node_block(id, lines);
    }
    return text;
}

// The database text's fast looks (plain blocks checked and their lines counted
// many bytes at a time, line ends found sixteen at once) read a text with a NUL
// byte anywhere after its first line (but inside a character) as the same text
// without it, lines and all.
TEST(FileRead, ANulByteAtAnyPlaceReadsAsTheTextWithoutIt) {
    hvtest::QuietErrors quiet;
    std::mt19937 random(6217);
    // Id 20 is clear of the ids 1 to 5 used before it, so this block is refused for its Latin-1
    // byte and not as a duplicate.
    const std::string bad = node_block(20, "!Note!Caf\xe9\n");
    for (int round = 0; round < 6; ++round) {
        const std::string text = small_file() + random_records(random);
        const std::string plain = file_outcome(text);
        // The second outcome carries the number of the bad line. It shows that a NUL byte changes
        // neither the records read nor the count of lines in front of an error.
        const std::string plainBad = file_outcome(text + bad);
        // rfind with position 0 asks whether the text starts with these words. The text without
        // NUL bytes has to be accepted first, otherwise the loop would only compare one refusal
        // with another.
        ASSERT_NE(plain.rfind("refused: ", 0), 0u) << plain;
        // The places begin after the first line feed, so the first line is left as it is, and they
        // include the end of the text, where the NUL byte is appended.
        for (std::size_t at = text.find('\n') + 1; at <= text.size(); ++at) {
            // A byte put inside a character leaves no UTF-8 text.
            if (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
            // One NUL byte is put in at most places and two in a row at each seventh, so both a
            // single one and a pair are tried.
            const std::string nul = text.substr(0, at) + std::string(at % 7 == 0 ? 2 : 1, '\0') + text.substr(at);
            ASSERT_EQ(file_outcome(nul), plain) << "round " << round << " at " << at;
            ASSERT_EQ(file_outcome(nul + bad), plainBad) << "round " << round << " at " << at;
        }
    }
}

// Plain blocks' lines are counted eight bytes at a time: blocks that end at every
// place within a word, with line feeds at every place too, count them all.
TEST(FileRead, PlainBlocksOfEveryLengthCountTheirLines) {
    hvtest::QuietErrors quiet;
    const std::string lines[] = {"", "!M!x\n", "!M!\n!C!ab\n", "!M!abcdefg\n", "!M!abcdefgh\n!C!\n\n"};
    for (const std::string& before : lines) {
        // Sixteen lengths cover two words of eight bytes, so together with the different lines in
        // front the block ends at each offset within a word, and the line feeds move along with
        // it.
        for (std::size_t pad = 0; pad < 16; ++pad) {
            const std::string text = small_file() + node_block(3, before + "!Note!" + std::string(pad, 'y') + "\n") +
                                     node_block(4, "!M!Caf\xe9\n");
            const auto bad = text.begin() + static_cast<std::ptrdiff_t>(text.find("Caf\xe9"));
            const int line = 1 + static_cast<int>(std::count(text.begin(), bad, '\n'));
            HVDatabase database("HarvoltTest");
            EXPECT_EQ(thrown_message([&] { read_text(database, text); }),
                      "Line " + std::to_string(line) + " of the database text is not valid UTF-8.")
                << before << pad;
        }
    }
}

// The refusal of a text whose first bad line holds "Caf" and a Latin-1 byte,
// with that line's number as a count of the line feeds before it gives it.
std::string latin1_refusal(const std::string& text) {
    const auto bad = text.begin() + static_cast<std::ptrdiff_t>(text.find("Caf\xe9"));
    return "Line " + std::to_string(1 + std::count(text.begin(), bad, '\n')) +
           " of the database text is not valid UTF-8.";
}

// Blocks of random lines (plain words, characters of two to four bytes, runs of
// line feeds of every length) before a bad line count their lines as a count of
// the text's line feeds does.
TEST(FileRead, LinesOfRandomBlocksAreCounted) {
    hvtest::QuietErrors quiet;
    std::mt19937 random(3571);
    const auto below = [&random](int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random); };
    // None of the pieces holds a brace, so the random lines cannot open or close a block. A line
    // feed among them only ends the value early, and what follows it becomes a line of its own.
    const std::string pieces[] = {"a", "plain words ", "\n", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x99\x8f"};
    for (int round = 0; round < 150; ++round) {
        std::string text = small_file();
        for (int block = below(4); block > 0; --block) {
            std::string lines;
            for (int n = below(12); n > 0; --n) {
                lines += "!M!";
                for (int k = below(8); k > 0; --k)
                    lines += below(10) == 0 ? std::string(static_cast<std::size_t>(below(600)), '\n') : pieces[below(6)];
                lines += "\n";
            }
            // The block counter runs down from at most 3 to 1, which gives the ids 5 to 3. They
            // differ from one another, from the nodes 1 and 2 and from the 10 of the bad block, so
            // no text is refused as holding a record twice.
            text += node_block(2 + block, lines);
        }
        // Up to 69 plain characters in front shift the bad byte, so it is met at changing
        // distances from the start of its block.
        text += node_block(10, "!M!" + std::string(static_cast<std::size_t>(below(70)), 'z') + "Caf\xe9\n");
        HVDatabase database("HarvoltTest");
        ASSERT_EQ(thrown_message([&] { read_text(database, text); }), latin1_refusal(text)) << round;
    }
}

TEST(FileSessionRead, ALastLineCutInsideACharacterIsATornStep) {
    const std::string steps = std::string(kMagic) + "!Version!0\n!Transaction!0:First\n" + node_block(3);
    // Neither tail ends in a line feed, and both stop after the first byte of a two-byte
    // character. The first begins step 1, so only that step is torn. The second still belongs to
    // step 0 and takes that step down with it, node 3 included.
    for (const std::string& tail : {std::string("!Transaction!1:Pri\xc3"), std::string("!Other!Pri\xc3")}) {
        HVDatabase database("HarvoltTest");
        ASSERT_EQ(read_text(database, small_file()), HVErrC_ok);
        // The index holds both steps as applied, so whatever is left out below is left out for the
        // cut and not for an unknown step.
        add_steps(database, 2);
        ASSERT_EQ(read_text(database, steps + tail, true), HVErrC_ok) << tail;
        const std::vector<int> kept = tail[1] == 'T' ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{0, 1, 2};
        EXPECT_EQ(table_ids(database), kept) << tail;
    }
}

TEST(FileRead, OnlyTheLastHeaderOfASessionIsRead) {
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(read_text(database, small_file()), HVErrC_ok);
    // Node 3 stands between the two headers and is read all the same: the later header replaces
    // the earlier one, not the records before it.
    const std::string session = std::string(kMagic) + "!Version!0\n" + header_block("!AppType!First\n") +
                                node_block(3) + header_block("!AppType!Second\n");
    ASSERT_EQ(read_text(database, session, true), HVErrC_ok);
    EXPECT_EQ(database.app_type(), "Second");
    EXPECT_NE(database.find_object(3), nullptr);
}

// The last step of a session cut short was never committed: the steps
// before it are read, the cut one is not, and the read succeeds.
TEST(FileSessionRead, ACutLastStepIsDroppedWithItsTransaction) {
    hvtest::QuietErrors quiet;
    const std::string session = std::string(kMagic) + "!Version!0\n!Transaction!0:First\n" + node_block(3) +
                                "!Transaction!1:Second\n" + node_block(4) + node_block(5);
    // The cuts start right behind the opening brace of node 5 and stop before its closing brace,
    // so node 4 is always complete. It is dropped as well, because both belong to step 1 and a
    // step is read whole or not at all.
    for (std::size_t cut = session.find("{HVTestNode\n!I!5") + 1; cut < session.size() - 1; ++cut) {
        HVDatabase database("HarvoltTest");
        ASSERT_EQ(read_text(database, small_file()), HVErrC_ok);
        add_steps(database, 2);
        EXPECT_EQ(read_text(database, session.substr(0, cut), true), HVErrC_ok) << cut;
        EXPECT_EQ(table_ids(database), (std::vector<int>{0, 1, 2, 3})) << cut;
        // The dropped step is no error to the caller: the status is ok and no detail is left
        // behind in the shared HVError instance.
        EXPECT_FALSE(HVError::instance()->has_detail()) << cut;
    }
}

// Steps whose index entry never reached the disk were never committed.
TEST(FileSessionRead, AStepTheIndexDoesNotHoldAsAppliedIsLeftOut) {
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(read_text(database, small_file()), HVErrC_ok);
    add_steps(database, 2);
    // Step 7 is not in the index, so node 4 is left out, yet reading goes on and step 1 still
    // brings node 5. The last transaction line has no number, and the block under it is read.
    const std::string session = std::string(kMagic) + "!Version!0\n!Transaction!0:First\n" + node_block(3) +
                                "!Transaction!7:Unknown\n" + node_block(4) + "!Transaction!1:Second\n" +
                                node_block(5) + "!Transaction!x\n" + node_block(6);
    ASSERT_EQ(read_text(database, session, true), HVErrC_ok);
    EXPECT_EQ(table_ids(database), (std::vector<int>{0, 1, 2, 3, 5, 6}));
}

TEST(FileRead, ACompleteReadIgnoresTransactions) {
    HVDatabase database("HarvoltTest");
    std::string text = small_file();
    // The line goes in front of the first block, and the new database holds no step 9. If a
    // complete read looked at the index, the header and both nodes would be left out.
    text.insert(text.find("@O:"), "!Transaction!9:Never\n");
    ASSERT_EQ(read_text(database, text), HVErrC_ok);
    EXPECT_EQ(table_ids(database), (std::vector<int>{0, 1, 2}));
}

TEST(FileSessionRead, ACutSessionWithoutTransactionsReadsNothing) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(read_text(database, small_file()), HVErrC_ok);
    // Without transaction lines the whole text stands or falls together: node 3 is complete, but
    // node 4 never closes, and neither is read. The status is still ok.
    const std::string session = std::string(kMagic) + "!Version!0\n" + node_block(3) + "@O:\n{HVTestNode\n!I!4\n";
    EXPECT_EQ(read_text(database, session, true), HVErrC_ok);
    EXPECT_EQ(table_ids(database), (std::vector<int>{0, 1, 2}));
}

TEST(FileRead, NewIdsFollowTheHighestIdReadWhateverTheHeaderSays) {
    HVDatabase database("HarvoltTest");
    // Node 40 comes before node 7 and the header names 2, so 41 can come only from the highest id,
    // not from the last one read or from the header.
    const std::string text = std::string(kMagic) + "!Version!0\n" + header_block("!UnID!2\n") + node_block(40) +
                             node_block(7);
    ASSERT_EQ(read_text(database, text), HVErrC_ok);
    EXPECT_EQ(database.next_id(), 41);
}

TEST(FileRead, OtherTopLevelLinesAreIgnored) {
    HVDatabase database("HarvoltTest");
    std::string text = small_file();
    // The lines go between the version and the header. The block under "@X:" is skipped as a
    // whole: only "@O:" entries become records, so id 9 does not appear.
    text.insert(text.find("@O:"), "!Other!1\nbare line\n@X:\n{HVTestNode\n!I!9\n}\n");
    ASSERT_EQ(read_text(database, text), HVErrC_ok);
    EXPECT_EQ(table_ids(database), (std::vector<int>{0, 1, 2}));
}

TEST(FileRead, ATextAfterATopLevelClosingLineIsNotRead) {
    HVDatabase database("HarvoltTest");
    // A closing brace outside a block ends the reading without an error. Node 5 behind it is well
    // formed but is not looked at, and the status is ok.
    ASSERT_EQ(read_text(database, small_file() + "}\n" + node_block(5)), HVErrC_ok);
    EXPECT_EQ(database.find_object(5), nullptr);
}

TEST(FileRead, TheRecordsAreResolvedBelowTheirParents) {
    HVDatabase database("HarvoltTest");
    // "!P!" names the id of the parent and "!C!" the tag of the container the record is filed
    // under. After the read the link holds both ways: node 1 lists node 3, and node 3 points back
    // to it.
    const std::string text = small_file() + node_block(3, "!P!1\n!C!CH\n");
    ASSERT_EQ(read_text(database, text), HVErrC_ok);
    const auto* parent = dynamic_cast<hvtest::TestNode*>(database.find_object(1));
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(parent->children().size(), 1);
    EXPECT_EQ(parent->children().at(0)->id(), 3);
    EXPECT_EQ(database.find_object(3)->parent(), parent);
}

// Records are filed in the containers of their own parent and tag, also when
// the records before them had another parent or tag.
TEST(FileRead, RecordsOfMixedParentsAndTagsAreFiledInTheirOwnContainers) {
    struct Placed {
        int id;
        int parent;
        const char* tag;
    };
    // Runs of the same parent and tag alternate with changes of the tag, of the parent and of
    // both. Records 3 and 4 share a container, 5 has another tag, 6 goes back to the first, and 7
    // has the tag of 6 but another parent. A container remembered from the record before would
    // show up as a wrong list.
    const Placed records[] = {{3, 1, "CH"}, {4, 1, "CH"}, {5, 1, "XX"},  {6, 1, "CH"},  {7, 2, "CH"},
                              {8, 2, "XX"}, {9, 1, "CH"}, {10, 2, "CH"}, {11, 2, "XX"}, {12, 2, "CH"}};
    std::string text = small_file();
    for (const Placed& record : records)
        text += node_block(record.id, "!P!" + std::to_string(record.parent) + "\n!C!" + record.tag + "\n");
    // Declared before the database, so it is destroyed after it; the database is given a pointer
    // to this container and must not outlive it.
    HVDBContainer<HVDBObject> allChildren("DB:CH");
    HVDatabase database("HarvoltTest");
    database.add_container(&allChildren);
    ASSERT_EQ(read_text(database, text), HVErrC_ok);
    const auto ids_in = [](const HVDBContainer<HVDBObject>& container) {
        std::vector<int> ids;
        for (int i = 0; i < container.size(); ++i) ids.push_back(container.at(i)->id());
        return ids;
    };
    // From the table above, parent 1 must hold 3, 4, 6 and 9, and parent 2 must hold 7, 10 and 12,
    // in the order of the text.
    for (int parentId : {1, 2}) {
        std::vector<int> expected;
        for (const Placed& record : records)
            if (record.parent == parentId && std::string(record.tag) == "CH") expected.push_back(record.id);
        const auto* parent = dynamic_cast<hvtest::TestNode*>(database.find_object(parentId));
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(ids_in(parent->children()), expected) << parentId;
    }
    // The container registered at the database takes the records tagged "CH" of both parents. The
    // three records tagged "XX" are in neither kind of list.
    EXPECT_EQ(ids_in(allChildren), (std::vector<int>{3, 4, 6, 7, 9, 10, 12}));
    for (const Placed& record : records)
        EXPECT_EQ(database.find_object(record.id)->parent(), database.find_object(record.parent)) << record.id;
}

TEST(FileRead, AFileOfANewerApplicationVersionIsRefused) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    std::string text = small_file();
    // The version line goes into the header in front of its id. The test needs an application
    // whose own version is below 1, since the file is refused for being newer than that.
    text.insert(text.find("!I!0"), "!AFV!1\n");
    const HVErrDetails detail = thrown_detail([&] { read_text(database, text); });
    EXPECT_EQ(detail.message(0), "This file was written by a newer version of " +
                                     HVApplication::instance()->application_name() + " - Cannot load.");
    EXPECT_EQ(detail.code(), HVErrC_NewerAppVersion);
}

TEST(FileWrite, TheHeaderHoldsAppTypeTwiceAndLeavesOutZeroVersionAndFeatureCount) {
    HVFixedClock clock(kNow);
    HVDatabase database("HarvoltTest");
    const std::vector<std::string> lines = hvtest::lines_of(written(database));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "!AppType!HarvoltTest"), 2);
    for (const std::string& line : lines) {
        EXPECT_NE(line.rfind("!AFV!", 0), 0u) << line;
        EXPECT_NE(line.rfind("!FC!", 0), 0u) << line;
    }
    // The database starts with another type, so "HarvoltTest" can only have come from the text.
    // The version line that was left out reads back as 0, so leaving it out loses nothing.
    HVDatabase again("Other");
    ASSERT_EQ(read_text(again, written(database)), HVErrC_ok);
    EXPECT_EQ(again.app_type(), "HarvoltTest");
    EXPECT_EQ(again.stored_file_version(), 0);
}

TEST(FileRead, OneAppTypeLineReadsTheSame) {
    HVDatabase database("Other");
    ASSERT_EQ(read_text(database, small_file()), HVErrC_ok);
    EXPECT_EQ(database.app_type(), "HarvoltTest");
}

TEST(FileRead, AnOldBackupCountIsReadAndNotWrittenAgain) {
    HVDatabase database("HarvoltTest");
    std::string text = small_file();
    text.insert(text.find("!I!0"), "!BackupCount!9\n");
    ASSERT_EQ(read_text(database, text), HVErrC_ok);
    EXPECT_EQ(database.files()->backup_count(), 9);
    EXPECT_EQ(written(database).find("BackupCount"), std::string::npos);
}

// A small database written in full, byte for byte.
TEST(FileWrite, AFullWriteMatchesTheGoldenFile) {
    HVFixedClock clock(kNow);
    HVDatabase database("HarvoltTest");
    const int parent = add_node(database, nullptr);
    add_node(database, database.find_object(parent), "Child");
    // The stored file pins the whole format down: order of the lines, ids and time stamps. A
    // change to what is written has to come with a new stored file.
    EXPECT_EQ(written(database), hvtest::read_file(HV_TEST_DATA("file/small.hvdb")));
}

// A database of a few records in a tree, written whole.
std::string complete_text() {
    // Gives a header and three nodes, so the text names 4 blocks. The clock is held because
    // callers take a position from one call and use it on the text of another, which works only
    // when both calls give the same bytes.
    HVFixedClock clock(kNow);
    HVDatabase database("HarvoltTest");
    const int parent = add_node(database, nullptr);
    add_node(database, database.find_object(parent), "Child");
    add_node(database, nullptr, "Other");
    return written(database);
}

// Cut at any byte, a file written whole is refused or reads whole: a cut
// right after a block's closing line no longer leaves a shorter file that
// reads as complete.
TEST(FileRead, ACompleteFileCutAtAnyByteIsRefusedOrReadWhole) {
    hvtest::QuietErrors quiet;
    const std::string text = complete_text();
    HVDatabase whole("HarvoltTest");
    ASSERT_EQ(read_text(whole, text), HVErrC_ok);
    int refused = 0;
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        HVDatabase database("HarvoltTest");
        int status = HVErrC_ok;
        const std::string message = thrown_message([&] { status = read_text(database, text.substr(0, cut)); });
        HVError::instance()->clear_details();
        // A cut may be refused by an exception or by an error status, and both count. A cut that
        // is accepted must give the same table as the whole text.
        if (!message.empty() || is_error(status)) {
            ++refused;
            continue;
        }
        EXPECT_EQ(table_ids(database), table_ids(whole)) << "cut at " << cut;
    }
    // There are as many cuts as bytes, so at most one of them may be accepted. A text that lacks
    // only its last line feed still holds each of its lines.
    EXPECT_GE(refused, static_cast<int>(text.size()) - 1);
}

struct CountCase {
    const char* name;
    std::string text;
    const char* message;
};

class FileBlockCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(FileBlockCount, ACountThatDisagreesWithTheBlocksIsRefused) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    EXPECT_EQ(thrown_message([&] { read_text(database, GetParam().text); }), GetParam().message);
}

// The text names 4 blocks, the header and three nodes. Without the last one 3 are left, which is
// reported as a cut, while an extra node gives 5 and another message. "many" is no number and
// counts as 0, which does not switch the check off: the header and node 1 make 2 blocks.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileBlockCount,
    ::testing::Values(
        CountCase{"CutAfterABlock", complete_text().substr(0, complete_text().rfind("@O:")),
                  "The database text is cut short: it holds 3 of the 4 blocks its start names."},
        CountCase{"OneBlockMore", complete_text() + node_block(9),
                  "The database text holds 5 blocks, not the 4 its start names."},
        CountCase{"NoNumber", std::string(kMagic) + "!Version!0\n!Blocks!many\n" + header_block("") + node_block(1),
                  "The database text holds 2 blocks, not the 0 its start names."}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// A session's steps and a file written before the count was: no count, no check.
TEST(FileRead, TextsWithoutACountAreReadAsBefore) {
    HVDatabase database("HarvoltTest");
    ASSERT_EQ(read_text(database, small_file()), HVErrC_ok);
    EXPECT_EQ(table_ids(database), (std::vector<int>{0, 1, 2}));
    add_steps(database, 1);
    // The mark is taken before the node is added, so the partial write below has a record to hold
    // and is not empty for want of a change.
    const int mark = HVUpdateCounter::main_counter(true);
    add_node(database, nullptr);
    EXPECT_EQ(written(database, mark, true).find("!Blocks!"), std::string::npos);
}

TEST(FileWrite, AWrittenFileReadsBackToTheSameText) {
    HVFixedClock clock(kNow);
    HVDatabase database("HarvoltTest");
    const int parent = add_node(database, nullptr);
    add_node(database, database.find_object(parent), "Child");
    // The second database starts empty and gets its content from the text alone. What the reader
    // dropped or the writer added would make the two texts differ.
    HVDatabase again("HarvoltTest");
    ASSERT_EQ(read_text(again, written(database)), HVErrC_ok);
    EXPECT_EQ(written(again), written(database));
}

// The age is counted in days back from the fixed clock, and the flag says whether a full write
// still holds the record.
struct TombstoneCase {
    int daysOld;
    bool inFullWrite;
};

class FileTombstone : public ::testing::TestWithParam<TombstoneCase> {};

TEST_P(FileTombstone, AFullWriteLeavesOutTombstonesOlderThanAWeek) {
    HVFixedClock clock(kNow);
    HVDatabase database("HarvoltTest");
    // Taken before the node is added, so the record counts as changed since this mark and belongs
    // in the partial write.
    const int mark = HVUpdateCounter::main_counter(true);
    const int id = add_node(database, nullptr);
    HVDBObject* record = database.find_object(id);
    record->set_state('D');
    // The record is made under the held clock, so it would always be new. Its time is moved back
    // by hand instead, which gives the age exactly and leaves the clock alone.
    record->modify_time() = HVDate::now() - HVDuration::from_parts(GetParam().daysOld, 0, 0);
    // The line feed after the id is part of what is searched for, so id 1 does not match id 10.
    // The search relies on the id being the first line of a written block.
    const std::string block = "{HVTestNode\n!I!" + std::to_string(id) + "\n";
    EXPECT_EQ(written(database).find(block) != std::string::npos, GetParam().inFullWrite);
    // A partial write keeps every changed record, old tombstones too.
    EXPECT_NE(written(database, mark).find(block), std::string::npos);
}

// Eight and six days lie on either side of the week, and a tombstone made just now is kept.
INSTANTIATE_TEST_SUITE_P(Cases, FileTombstone,
                         ::testing::Values(TombstoneCase{8, false}, TombstoneCase{6, true}, TombstoneCase{0, true}));

TEST(FileWrite, APartialWriteHoldsWhatChangedSinceTheMark) {
    HVFixedClock clock(kNow);
    HVDatabase database("HarvoltTest");
    const int first = add_node(database, nullptr);
    const int mark = HVUpdateCounter::main_counter(true);
    const int second = add_node(database, nullptr);
    const std::string text = written(database, mark);
    // A partial write does not begin with the first line of a file unless it is asked to start a
    // session; it is meant to be added to a text that already has one.
    EXPECT_EQ(text.rfind(kMagic, 0), std::string::npos);
    EXPECT_EQ(text.find("{HVTestNode\n!I!" + std::to_string(first) + "\n"), std::string::npos);
    EXPECT_NE(text.find("{HVTestNode\n!I!" + std::to_string(second) + "\n"), std::string::npos);
    // The new id moved the database's counter: its header is written too.
    EXPECT_NE(text.find("{HVDatabase\n"), std::string::npos);
    EXPECT_EQ(written(database, mark, true).rfind(std::string(kMagic) + "!Version!0\n", 0), 0u);
    // With a mark taken after the last change there is nothing to write, not even a header.
    EXPECT_EQ(written(database, HVUpdateCounter::main_counter(true)), "");
}

TEST(FileWrite, AFailingStreamIsReported) {
    hvtest::QuietErrors quiet;
    HVDatabase database("HarvoltTest");
    std::ostringstream out;
    // The stream is broken before the first byte. A string stream does not throw by itself, so the
    // error seen here comes from write_file looking at the state of the stream.
    out.setstate(std::ios::badbit);
    EXPECT_EQ(thrown_message([&] { database.file_format()->write_file(out, 0, false, std::string()); }), "Write operation failed.");
}

}  // namespace
