// The object text format: a worked example byte for byte, escapes, unread
// entries kept, line ends and errors.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvscopeguard.h"
#include "LibObject/object/hvserialisationentry.h"
#include "LibObject/tests/objecttestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using hvtest::thrown_message;

// Reads the first block of a text and hands its object to the caller, or null if there was none.
// The status tells a read from an end of file. An object may already be set when the read throws,
// so it is deleted before the exception goes on.
std::unique_ptr<HVObject> read_new(const std::string& text, int* status = nullptr) {
    HVObject* object = nullptr;
    int result;
    try {
        result = HVObject::read_new_from_text(text, &object, 0);
    } catch (...) {
        delete object;  // made before its entries failed: the caller's
        throw;
    }
    if (status) *status = result;
    return std::unique_ptr<HVObject>(object);
}

// Gives null when nothing was read or the object is of another class. Ownership passes over only
// after the cast succeeds; otherwise the first pointer still deletes the object.
template <class T>
std::unique_ptr<T> read_as(const std::string& text) {
    std::unique_ptr<HVObject> object = read_new(text);
    T* typed = dynamic_cast<T*>(object.get());
    if (typed) object.release();
    return std::unique_ptr<T>(typed);
}

// Writes at version 0, the version the reads here use too. A failing write is noted as a test
// failure, and whatever text there is comes back.
std::string text_of(const HVObject& object) {
    std::string text;
    EXPECT_EQ(object.write_to_text(text, 0), HVErrC_ok);
    return text;
}

// The condition the golden file holds, with its values as they are in memory: the path has a
// single backslash here and gets its escapes only on writing.
HVTestQueryCond worked_condition() {
    HVTestQueryCond cond;
    cond.m_object = {"Person", "Group"};
    cond.m_field = "Name";
    cond.m_qualifier.add(new std::string("C:\\Temp"), "mode");
    return cond;
}

TEST(ObjectText, WorkedExampleReadsAndWritesByteForByte) {
    const std::string golden = hvtest::read_file(HV_TEST_DATA("objtext/query_cond.txt"));
    ASSERT_FALSE(golden.empty());
    std::unique_ptr<HVTestQuery> query = read_as<HVTestQuery>(golden);
    ASSERT_TRUE(query);
    ASSERT_EQ(query->m_cond.size(), 1);
    const HVTestQueryCond& cond = *query->m_cond.at(0);
    const HVTestQueryCond expected = worked_condition();
    EXPECT_EQ(cond.m_object, expected.m_object);
    EXPECT_EQ(cond.m_field, expected.m_field);
    ASSERT_NE(cond.m_qualifier.find("mode"), nullptr);
    EXPECT_EQ(*cond.m_qualifier.find("mode"), "C:\\Temp");
    // No field takes "colour", so it is kept as an unread entry. Without it the comparison byte
    // for byte below would miss a line.
    ASSERT_EQ(cond.read_entry_count(), 1);
    EXPECT_EQ(cond.read_entry_at(0)->tag(), "colour");
    EXPECT_EQ(text_of(*query), golden);
}

// A block read over an object empties its object lists also when it holds no
// entry left to look at, from a text and from another stream.
TEST(ObjectText, ABlockWithoutEntriesEmptiesTheObjectListsItIsReadOver) {
    const std::string golden = hvtest::read_file(HV_TEST_DATA("objtext/query_cond.txt"));
    for (const char* block : {"{HVTestQuery\n}\n", "{HVTestQuery\n!other!kept\n}\n"}) {
        for (bool fromText : {true, false}) {
            // Filled anew for each case, so that the list holds one condition before the read and
            // an empty list afterwards comes from the read itself.
            std::unique_ptr<HVTestQuery> query = read_as<HVTestQuery>(golden);
            ASSERT_TRUE(query);
            ASSERT_EQ(query->m_cond.size(), 1);
            std::istringstream stream{std::string(block)};
            const int status = fromText ? query->read_from_text(block, 0) : query->read(stream, 0);
            EXPECT_FALSE(is_error(status)) << block << fromText;
            EXPECT_EQ(query->m_cond.size(), 0) << block << fromText;
        }
    }
}

// The field C:\Temp is written as C:\\Temp. The qualifier is escaped once within its mode=value
// text and again as the value of a tagged line, so its one backslash becomes four.
TEST(ObjectText, PlainStringFieldIsEscapedOnce) {
    HVTestQueryCond cond = worked_condition();
    cond.m_field = "C:\\Temp";
    const std::string text = text_of(cond);
    EXPECT_NE(text.find("!field!C:\\\\Temp\n"), std::string::npos);
    EXPECT_NE(text.find("!qualifier!mode=C:\\\\\\\\Temp\n"), std::string::npos);
}

// Values that start like another kind of line, hold or end in the escape character, break the
// line, or are empty or blank.
const char* const kAwkwardValues[] = {
    "back\\slash", "!bang", "@at", "{brace", "}close", "a!b!c", "two\nlines", "\n",
    "  leading blanks", "\\", "\\n", "}", "{", "@", "!", "", " ", "end\\",
};

// Sends each value through the four ways a text can be stored, all in one stream, and reads them
// back in the order they were written.
TEST(ObjectText, AwkwardValuesSurviveEveryLayer) {
    for (const char* value : kAwkwardValues) {
        HVTestQuery query;
        auto* cond = new HVTestQueryCond();
        cond->m_field = value;                                // tagged, escaped once
        cond->m_object = {value, std::string("x") + value};   // tagged list
        cond->m_qualifier.add(new std::string(value), value);  // typed, escaped twice
        query.m_cond.add(cond);                               // nested block
        std::ostringstream out;
        ASSERT_EQ(query.write(out, 0), HVErrC_ok);
        // Found again only if reading the block stops right after its closing line; a reader that
        // took more from the stream would swallow this value.
        HVSerialisationEntry::write_value(value, out);          // a bare value after the block
        const std::string text = out.str();

        std::istringstream in(text);
        HVTestQuery back;
        ASSERT_EQ(back.read(in, 0), HVErrC_ok) << value;
        ASSERT_EQ(back.m_cond.size(), 1) << value;
        const HVTestQueryCond& read = *back.m_cond.at(0);
        EXPECT_EQ(read.m_field, value);
        // cond is still valid here: the query it was added to lives until the end of the round.
        EXPECT_EQ(read.m_object, cond->m_object);
        // The value serves as the key as well: the lookup shows that the key came back whole, the
        // line after it that the stored text did.
        ASSERT_NE(read.m_qualifier.find(value), nullptr) << value;
        EXPECT_EQ(*read.m_qualifier.array().at(0), value) << value;
        HVSerialisationEntry bare;
        ASSERT_EQ(bare.read(in), HVErrC_ok) << value;
        EXPECT_EQ(bare.type(), HVSerialisationEntry::Bare);
        EXPECT_EQ(bare.value(), value);
        EXPECT_EQ(text_of(back), text_of(query)) << value;
    }
}

// Texts that escaping changes, or that look like another kind of line, as the
// tag of a tagged line (which a "!" would end) and of a nested one (a line of
// its own) and as values.
const char* const kEntryTexts[] = {
    "plain", "note\\x", "\\", "\\\\x", "end\\", "\\n", "a\\\\\\b", "@at", "{", "}", " lead",
};
const char* const kValueOnlyTexts[] = {"two\nlines", "x!y", ""};

// A tagged entry, a nested one and a bare one made by the writers.
std::string written_entries(const std::string& tag, const std::string& value) {
    // The order is what the depth test relies on: entry 0 is tagged, entry 1 nested and entry 2
    // bare. The same value stands in the first and last and inside the leaf.
    std::ostringstream out;
    HVSerialisationEntry::write_tagged(tag, value, out);
    HVTestLeaf leaf;
    leaf.m_text = value;
    HVSerialisationEntry::write_object(tag, leaf, out, 0);
    HVSerialisationEntry::write_value(value, out);
    return out.str();
}

// The entries in the innermost of depth + 1 branches, each read by its field.
std::string branch_text(const std::string& entries, int depth) {
    // Wraps from the inside out. Depth 0 is a single branch holding the entries; depth 1 puts that
    // branch under the tag "branch" of another one.
    std::string text = "{HVTestBranch\n" + entries + "}\n";
    for (int i = 0; i < depth; ++i) text = "{HVTestBranch\n@branch\n" + text + "}\n";
    return text;
}

// Takes either of the two ways in, the whole text or a stream of lines, so that a test can ask the
// same of both.
std::unique_ptr<HVTestBranch> branch_read(const std::string& text, bool fromText) {
    if (fromText) return read_as<HVTestBranch>(text);
    std::istringstream in(text);
    HVObject* object = nullptr;
    EXPECT_EQ(HVObject::read_new(in, &object, 0), HVErrC_ok);
    return std::unique_ptr<HVTestBranch>(dynamic_cast<HVTestBranch*>(object));
}

// Goes down depth levels and answers null as soon as a level does not hold exactly one branch, so
// a nested block lost or doubled shows up as a failure.
const HVTestBranch* innermost(const HVTestBranch& branch, int depth) {
    const HVTestBranch* at = &branch;
    for (int i = 0; i < depth && at != nullptr; ++i) at = at->m_branch.size() == 1 ? at->m_branch.at(0) : nullptr;
    return at;
}

// What the writers wrote reads back as the texts they were given, at every
// depth, from a text and from a stream, and writing it again gives the same
// bytes, save after save.
TEST(ObjectText, EntriesNobodyReadsKeepTheirTextsAtEveryDepth) {
    // 11 tags with 14 values each give 154 cases. With 4 depths and 2 ways of reading that makes
    // 1232 runs of 5 saves each.
    std::vector<std::pair<std::string, std::string>> cases;
    for (const char* tag : kEntryTexts) {
        for (const char* value : kEntryTexts) cases.emplace_back(tag, value);
        for (const char* value : kValueOnlyTexts) cases.emplace_back(tag, value);
    }
    for (const auto& c : cases)
        for (int depth = 0; depth <= 3; ++depth)
            for (bool fromText : {true, false}) {
                // Names the case in every failure below, as the loops share the same checks.
                SCOPED_TRACE("tag [" + c.first + "] value [" + c.second + "] depth " + std::to_string(depth) +
                             (fromText ? " text" : " stream"));
                const std::string written = branch_text(written_entries(c.first, c.second), depth);
                std::string text = written;
                for (int save = 0; save < 5; ++save) {
                    std::unique_ptr<HVTestBranch> branch = branch_read(text, fromText);
                    ASSERT_TRUE(branch);
                    const HVTestBranch* inner = innermost(*branch, depth);
                    ASSERT_NE(inner, nullptr);
                    // All three are left over, since the branch reads only its nested branches. A
                    // count other than 3 means an entry was split, joined or taken.
                    ASSERT_EQ(inner->read_entry_count(), 3);
                    EXPECT_EQ(inner->read_entry_at(0)->tag(), c.first);
                    EXPECT_EQ(inner->read_entry_at(0)->value(), c.second);
                    EXPECT_EQ(inner->read_entry_at(1)->tag(), c.first);
                    EXPECT_EQ(inner->read_entry_at(2)->value(), c.second);
                    // The next round reads what this one wrote, so an escape added or lost with
                    // each save would pile up. Comparing with the first text at once tells which
                    // save changed it.
                    text = text_of(*branch);
                    ASSERT_EQ(text, written) << "after save " << save + 1;
                }
            }
}

// A nested tag of an older file, escaped by the writer of its day or not, is
// written back as it stands.
TEST(ObjectText, NestedTagsOfOlderFilesAreWrittenBackAsTheyStand) {
    // Tags with one, two or more backslashes, and one that ends in a backslash. None may be
    // unescaped and escaped anew, as that could change their number.
    for (const char* tag : {"note\\x", "note\\\\x", "note\\\\\\\\\\\\\\\\x", "end\\"}) {
        const std::string text = "{HVTestBranch\n@" + std::string(tag) + "\n{HVTestLeaf\n}\n}\n";
        std::string again = text;
        // Each save reads the text of the save before; a single round could miss a change that
        // only grows with repeated saves.
        for (int save = 0; save < 5; ++save) again = text_of(*read_as<HVTestBranch>(again));
        EXPECT_EQ(again, text) << tag;
    }
}

// A tagged line of another writer may escape what needs no escape ("\\x"
// stands for "x"). Its tag and value are read the same before and after a save,
// and from the first save on the text stays as it is.
TEST(ObjectText, RedundantEscapesOfAnotherWriterKeepTheirMeaningAcrossSaves) {
    // In the first line the backslash before x goes and the tag is notex. In the last the
    // backslash is itself escaped, so the tag keeps one: n\x.
    const struct {
        const char* line;
        const char* tag;
        const char* value;
    } cases[] = {{"!note\\x!v", "notex", "v"}, {"!note!\\v\\a\\l", "note", "val"}, {"!n\\\\x!v", "n\\x", "v"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = "{HVTestBranch\n" + std::string(c.line) + "\n}\n";
        std::string firstSave;
        for (int save = 0; save < 3; ++save) {
            std::unique_ptr<HVTestBranch> branch = read_as<HVTestBranch>(text);
            ASSERT_TRUE(branch);
            ASSERT_EQ(branch->read_entry_count(), 1);
            EXPECT_EQ(branch->read_entry_at(0)->tag(), c.tag);
            EXPECT_EQ(branch->read_entry_at(0)->value(), c.value);
            text = text_of(*branch);
            // The first save may differ from the line given, having lost its needless escapes, so
            // it and not the input is what later saves are held against.
            if (save == 0) firstSave = text;
            EXPECT_EQ(text, firstSave);
        }
    }
}

TEST(ObjectText, CarriageReturnsAndNulBytesAreDropped) {
    HVTestLeaf leaf;
    // The length is given because a NUL would otherwise end the literal: a, carriage return, line
    // feed, b, NUL and c are six characters. The line feed is escaped on writing and survives; the
    // other two control characters do not.
    leaf.m_text = std::string("a\r\nb\0c", 6);
    std::unique_ptr<HVTestLeaf> back = read_as<HVTestLeaf>(text_of(leaf));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_text, "a\nbc");
}

using namespace std::string_literals;

// The object read from a stream of another kind than a text, written out.
std::string text_read_by_lines(const std::string& text) {
    // Goes through an input stream rather than the text reader, so the result can be held against
    // text_of of the same block read directly.
    std::istringstream in(text);
    HVObject* object = nullptr;
    EXPECT_EQ(HVObject::read_new(in, &object, 0), HVErrC_ok);
    const std::unique_ptr<HVObject> owned(object);
    return owned ? text_of(*owned) : "nothing read";
}

// One case: the lines as read, and one line that must then stand in the written record.
struct NulLineCase {
    std::string lines;  // in a record's block, with NUL bytes
    std::string line;   // of the record's text as then written
};

// Shown by its expected line, which is free of NUL bytes. Without this, googletest would print the
// raw bytes of the struct.
void PrintTo(const NulLineCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.line); }

class ObjectTextNul : public ::testing::TestWithParam<NulLineCase> {};

// A NUL byte is dropped from the line it stands in, not taken for the line's end:
// the rest of the line is read, through a text and through a stream of lines alike.
TEST_P(ObjectTextNul, ALineReadsWithoutItsNulBytes) {
    // Good lines stand before and after the one under test, so a NUL that cut the reading short
    // would lose "kept" too.
    const std::string text = "{HVTestRecord\n!note!before\n" + GetParam().lines + "!kept!after\n}\n";
    std::string plain = text;
    // The yardstick is the same text with its NUL bytes erased before the read; both must be
    // written alike.
    plain.erase(std::remove(plain.begin(), plain.end(), '\0'), plain.end());
    const std::unique_ptr<HVObject> read = read_new(text);
    const std::unique_ptr<HVObject> readPlain = read_new(plain);
    ASSERT_TRUE(read && readPlain);
    const std::string written = text_of(*read);
    EXPECT_EQ(written, text_of(*readPlain));
    // Searched with the line feeds on both sides, so that a longer or shorter line holding the
    // text does not pass.
    EXPECT_NE(written.find("\n" + GetParam().line + "\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\n!note!before\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\n!kept!after\n"), std::string::npos) << written;
    EXPECT_EQ(text_read_by_lines(text), written);
}

// The s suffix keeps each literal whole past its NUL. In the count case the literal is split, as
// \02 would be read as a single octal character; the digits 1 and 2 then join to 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectTextNul,
    ::testing::Values(NulLineCase{"!name!a NUL\0 in it\n"s, "!name!a NUL in it"},
                      NulLineCase{"!name!\0starts\n"s, "!name!starts"},
                      NulLineCase{"!name!ends\0\n"s, "!name!ends"},
                      NulLineCase{"!name!two\0\0nuls\n"s, "!name!twonuls"},
                      NulLineCase{"!name!\0\n"s, "!name!"},
                      NulLineCase{"!name!x\0y\r\n"s, "!name!xy"},
                      NulLineCase{"!na\0me!in the tag\n"s, "!name!in the tag"},
                      NulLineCase{"!count!1\0" "2\n"s, "!count!12"},
                      NulLineCase{"bare\0 value\n"s, "bare value"},
                      NulLineCase{"!other!kept\0 too\n"s, "!other!kept too"},
                      NulLineCase{"@leaf\n{HVTestLeaf\n!text!in\0 a leaf\n}\n"s, "!text!in a leaf"},
                      NulLineCase{"@child\n{HVTestLeaf\n@inner\n{HVTestLeaf\n!text!deep\0er\n}\n}\n"s,
                                  "!text!deeper"}));

// Every line end is changed, and the object is then written with plain line feeds, which gives the
// golden file back.
TEST(ObjectText, CrLfInputReadsLikeLf) {
    const std::string lf = hvtest::read_file(HV_TEST_DATA("objtext/query_cond.txt"));
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::unique_ptr<HVObject> fromCrLf = read_new(crlf);
    ASSERT_TRUE(fromCrLf);
    EXPECT_EQ(text_of(*fromCrLf), lf);
}

TEST(ObjectText, CrLfInSomeBlocksReadsLikeLf) {
    // Blocks nested two deep (the inner ones kept as unread entries of the leaves),
    // with carriage returns in one part of the text at a time: before, inside and after
    // the blocks whose ends an earlier scan noted.
    const std::vector<std::string> lines = {
        "{HVTestRecord", "!name!r",        "@child",        "{HVTestLeaf", "!text!a", "@kept",
        "{HVTestLeaf",   "!text!inner a",  "}",             "}",           "@child",  "{HVTestLeaf",
        "!text!b",       "@kept",          "{HVTestLeaf",   "!text!inner b", "}",     "}",
        "@child",        "{HVTestLeaf",    "!text!c",       "}",           "}"};
    // Lines from "from" up to but not including "to" end in a carriage return and line feed. With
    // 0 and 0 no line does, which makes the plain text.
    auto text_with_returns = [&lines](std::size_t from, std::size_t to) {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i >= from && i < to ? "\r\n" : "\n");
        return text;
    };
    const std::unique_ptr<HVObject> plain = read_new(text_with_returns(0, 0));
    ASSERT_TRUE(plain);
    const std::string expected = text_of(*plain);
    // Makes sure the kept inner blocks are in the expected text at all; otherwise the comparisons
    // below could agree on a text that lost them.
    EXPECT_NE(expected.find("inner b"), std::string::npos);
    // In order: the lines before the first child block, that block, its inner block, the second
    // child block, its inner block, the third child block, the record's closing line, and the
    // whole text.
    const std::pair<std::size_t, std::size_t> parts[] = {{0, 2}, {3, 10}, {6, 9}, {11, 18}, {14, 17},
                                                         {19, 22}, {22, 23}, {0, 23}};
    for (const auto& part : parts) {
        const std::unique_ptr<HVObject> read = read_new(text_with_returns(part.first, part.second));
        ASSERT_TRUE(read) << part.first << "-" << part.second;
        EXPECT_EQ(text_of(*read), expected) << part.first << "-" << part.second;
    }
}

// A text may end right at the closing brace; the end of the text serves as the end of that line.
TEST(ObjectText, LastLineWithoutLineFeedIsRead) {
    std::unique_ptr<HVTestLeaf> leaf = read_as<HVTestLeaf>("{HVTestLeaf\n!text!hi\n}");
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->m_text, "hi");
}

TEST(ObjectText, ErrorTexts) {
    EXPECT_EQ(thrown_message([] { read_new("{HVNoSuchClass\n}\n"); }),
              "Could not identify object HVNoSuchClass");
    // The class name is the whole rest of the line, so a trailing blank belongs to it and the name
    // is not found.
    EXPECT_EQ(thrown_message([] { read_new("{HVTestLeaf \n}\n"); }),
              "Could not identify object HVTestLeaf ");
    // Neither the condition nor the query around it is closed. Inside an outer block this is an
    // error too, not a shorter nested entry.
    EXPECT_EQ(thrown_message([] { read_new("{HVTestQuery\n@cond\n{HVQueryCond\n!field!x\n"); }),
              "Could not find the end of the class marker.");
    // A close before the nested block opens: written back, it would close the outer block.
    EXPECT_EQ(thrown_message([] { read_new("{HVTestLeaf\n@x\n}\n{HVTestLeaf\n}\n}\n"); }),
              "Could not find the end of the class marker.");
    // A read goes either into an object the caller has or into a new one handed out through the
    // pointer. Exactly one of the two must be given, so both and neither are refused, each with
    // its own text.
    EXPECT_EQ(thrown_message([] {
                  std::istringstream in("{HVTestLeaf\n}\n");
                  HVTestLeaf leaf;
                  HVObject* out = nullptr;
                  HVObject::read_object(in, &out, &leaf, 0);
              }),
              "Both inClass and outClass were supplied.");
    EXPECT_EQ(thrown_message([] {
                  std::istringstream in("{HVTestLeaf\n}\n");
                  HVObject::read_object(in, nullptr, nullptr, 0);
              }),
              "Both inClass and outClass were nullptr.");
}

// Caught here by hand, because the error code is checked as well as the message. The code starts
// as ok, so a read that does not throw fails the last check.
TEST(ObjectText, TopLevelBlockCutOffIsAnError) {
    HVObject* made = nullptr;
    int code = HVErrC_ok;
    try {
        HVObject::read_new_from_text("{HVTestLeaf\n!text!partial\n", &made, 0);
    } catch (const HVErrDetails& details) {
        code = details.code();
        EXPECT_EQ(details.message(0).substr(0, 44), "Could not find the end of the class marker.");
    }
    // The error instance outlives the test, so its details are cleared for the tests that follow.
    HVError::instance()->clear_details();
    std::unique_ptr<HVObject> owned(made);  // made before its entries failed: ours
    EXPECT_EQ(code, HVErrC_FileTooShort);
}

// Without a block around them the entries simply end with the stream. The escaped brace is a bare
// value and not a close. Removing an entry moves the later ones down by one, and an index past the
// end answers nullptr.
TEST(ObjectText, ReadEntriesAcceptsTheEndOfTheStream) {
    HVObject holder;
    std::istringstream in("!a!1\n\\}\nbare\n");
    EXPECT_EQ(holder.read_entries(in), HVErrC_ok);
    ASSERT_EQ(holder.read_entry_count(), 3);
    EXPECT_EQ(holder.read_entry_at(1)->value(), "}");
    holder.remove_read_entry(0);
    EXPECT_EQ(holder.read_entry_count(), 2);
    EXPECT_EQ(holder.read_entry_at(0)->value(), "}");
    EXPECT_EQ(holder.read_entry_at(5), nullptr);
}

// Removing the first entry has to stay cheap: shifting all the others each time would take about
// 1.25 billion moves for 50000 entries.
TEST(ObjectText, EntriesTakenFromTheFrontOneByOne) {
    std::string text;
    const int count = 50000;
    for (int i = 0; i < count; ++i) text += "!e!" + std::to_string(i) + "\n";
    HVObject holder;
    std::istringstream in(text);
    holder.read_entries(in);
    int expected = 0;
    while (holder.read_entry_count() > 0) {
        if (expected == 11) ++expected;  // taken from the middle below
        ASSERT_EQ(holder.read_entry_at(0)->value(), std::to_string(expected++));
        holder.remove_read_entry(0);
        // Once entry 9 is gone the front is 10, so index 1 is entry 11. The loop then reads 10,
        // and when it expects 11 it steps on to 12.
        if (expected == 10) holder.remove_read_entry(1);
    }
    EXPECT_EQ(expected, count);
    // Entries already taken must not turn up again in a write.
    std::ostringstream out;
    EXPECT_EQ(holder.write_unread_entries(out), HVErrC_ok);
    EXPECT_EQ(out.str(), "");
}

// Lines outside a block are passed over, even one that looks like a tagged entry. Finding no block
// is a status and not an error, so nothing is thrown.
TEST(ObjectText, NoBlockLeftIsEndOfFile) {
    int status = -1;
    EXPECT_FALSE(read_new("", &status));
    EXPECT_EQ(status, HVErrC_okEndOfFile);
    EXPECT_FALSE(read_new("just text\n!a!b\n", &status));
    EXPECT_EQ(status, HVErrC_okEndOfFile);
}

// Each read stops after its own closing line, leaving the next block for the next call. The junk
// before the first is skipped, and at the end the pointer stays null.
TEST(ObjectText, SeveralBlocksReadOneAfterAnother) {
    std::istringstream in("junk\n{HVTestLeaf\n!text!one\n}\n{Leaf\n!text!two\n}\n");
    HVObject* first = nullptr;
    HVObject* second = nullptr;
    HVObject* third = nullptr;
    EXPECT_EQ(HVObject::read_new(in, &first, 0), HVErrC_ok);
    EXPECT_EQ(HVObject::read_new(in, &second, 0), HVErrC_ok);
    EXPECT_EQ(HVObject::read_new(in, &third, 0), HVErrC_okEndOfFile);
    std::unique_ptr<HVObject> a(first), b(second);
    EXPECT_EQ(dynamic_cast<HVTestLeaf*>(a.get())->m_text, "one");
    EXPECT_EQ(dynamic_cast<HVTestLeaf*>(b.get())->m_text, "two");
    EXPECT_EQ(third, nullptr);
}

// The field takes only the first "text" line; the second is kept like the unknown entries. On
// writing, the fields come first and the kept entries follow in the order they were read, the
// leading blank of " bare" included.
TEST(ObjectText, UnknownEntriesAreWrittenAfterTheFields) {
    const std::string text =
        "{HVTestLeaf\n!later!1\n@block\n{HVTestLeaf\n}\n bare\n!text!t\n!text!second\n}\n";
    std::unique_ptr<HVTestLeaf> leaf = read_as<HVTestLeaf>(text);
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->m_text, "t");
    const std::string expected =
        "{HVTestLeaf\n!text!t\n!later!1\n@block\n{HVTestLeaf\n}\n bare\n!text!second\n}\n";
    EXPECT_EQ(text_of(*leaf), expected);
    EXPECT_EQ(text_of(*leaf), expected);  // writing does not consume them

    // Copying takes the kept entries along with the fields.
    HVTestLeaf copy;
    EXPECT_EQ(copy.copy_from(*leaf, 0), HVErrC_ok);
    EXPECT_EQ(text_of(copy), expected);
}

// A kept entry that a field left out as default would take on the next read is
// left out of the write, so the written text reads back as the object it was.
TEST(ObjectText, KeptEntriesAFieldWouldTakeBackAreNotWritten) {
    // The first "extra" line sets 0, the default, so the field is not written. Were the kept
    // "!extra!5" written, the next read would take it and turn 0 into 5. The empty text and its
    // "late" line behave the same.
    std::unique_ptr<HVTestLeafPlus> leaf = read_as<HVTestLeafPlus>(
        "{HVTestLeafPlus\n!extra!0\n!extra!5\n!HVTestLeaf+text!\n!HVTestLeaf+text!late\n!other!x\n}\n");
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->m_extra, 0);
    EXPECT_EQ(leaf->m_text, "");
    const std::string written = text_of(*leaf);
    EXPECT_EQ(written, "{HVTestLeafPlus\n!other!x\n}\n");
    std::unique_ptr<HVTestLeafPlus> again = read_as<HVTestLeafPlus>(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->m_extra, 0);
    EXPECT_EQ(again->m_text, "");
}

// The switch is shared by all objects, so a guard sets it for one scope only. It leaves entries
// out of writes and copies but does not remove them from the leaf, which writes "old" again
// afterwards.
TEST(ObjectText, DropSwitchHoldsOnlyForItsGuardedWrite) {
    std::unique_ptr<HVTestLeaf> leaf = read_as<HVTestLeaf>("{HVTestLeaf\n!old!x\n!text!t\n}\n");
    ASSERT_TRUE(leaf);
    {
        HVScopeGuard dropping(HVObject::drop_unread_entries_flag());
        EXPECT_EQ(text_of(*leaf), "{HVTestLeaf\n!text!t\n}\n");
        HVTestLeaf copy;
        copy.copy_from(*leaf, 0);
        EXPECT_EQ(copy.read_entry_count(), 0);
    }
    EXPECT_EQ(text_of(*leaf), "{HVTestLeaf\n!text!t\n!old!x\n}\n");
    // Leaves the scope by an exception: the guard must reset the switch then too, or later writes
    // would lose their entries.
    try {
        HVScopeGuard dropping(HVObject::drop_unread_entries_flag());
        throw 1;
    } catch (int) {
    }
    EXPECT_FALSE(*HVObject::drop_unread_entries_flag());
}

// Files with either name stay readable, but a save turns the older name into the current one.
TEST(ObjectText, TwoNamesReadFromBothAndWriteTheLast) {
    std::unique_ptr<HVObject> old = read_new("{Leaf\n!text!x\n}\n");
    std::unique_ptr<HVObject> current = read_new("{HVTestLeaf\n!text!x\n}\n");
    ASSERT_TRUE(old && current);
    EXPECT_NE(dynamic_cast<HVTestLeaf*>(old.get()), nullptr);
    EXPECT_EQ(text_of(*old), "{HVTestLeaf\n!text!x\n}\n");
    EXPECT_EQ(text_of(*current), text_of(*old));
}

// Reading into a given object does not compare the block's class name with its class. Entries are
// matched by tag alone, so "text" fills the leaf and "field" is kept.
TEST(ObjectText, ReadingIntoAnObjectOfAnotherClassFillsByTag) {
    HVTestLeaf leaf;
    std::istringstream in("{HVQueryCond\n!text!from cond\n!field!f\n}\n");
    EXPECT_EQ(leaf.read(in, 0), HVErrC_ok);
    EXPECT_EQ(leaf.m_text, "from cond");
    EXPECT_EQ(leaf.read_entry_count(), 1);
}

// 300 levels, well past the limit of 200. The text is otherwise well formed, so only the depth can
// be what refuses it.
TEST(ObjectText, NestingDeeperThanTheLimitIsAnError) {
    std::string text;
    const int depth = 300;
    for (int i = 0; i < depth; ++i) text += "{HVTestRecord\n@child\n";
    text += "{HVTestLeaf\n}\n";
    for (int i = 0; i < depth; ++i) text += "}\n";
    HVError::instance()->set_stream(nullptr, 5);  // hundreds of trace steps
    const std::string message = thrown_message([&text] { read_new(text); });
    // The streams are put back only after the message was taken, as other tests share the error
    // instance.
    HVError::instance()->set_stream(&std::cerr, 1);
    HVError::instance()->set_stream(&std::cerr, 2);
    HVError::instance()->set_stream(&std::cerr, 3);
    HVError::instance()->set_stream(&std::cerr, 4);
    // Compares just the first 41 characters, the length of the expected words; anything the
    // message adds after them is left open.
    EXPECT_EQ(message.substr(0, 41), "Objects are nested deeper than 200 levels");
}

// Each nested block names its own class, so a list of leaves gets the subclass back with its own
// field and the inherited one.
TEST(ObjectText, NestedObjectListsReadAllAndSubclasses) {
    HVTestRecord record;
    auto* plain = new HVTestLeaf();
    plain->m_text = "p";
    auto* plus = new HVTestLeafPlus();
    plus->m_text = "q";
    plus->m_extra = 4;
    record.m_children.add(plain);
    record.m_children.add(plus);
    std::unique_ptr<HVTestRecord> back = read_as<HVTestRecord>(text_of(record));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->m_children.size(), 2);
    auto* readPlus = dynamic_cast<HVTestLeafPlus*>(back->m_children.at(1));
    ASSERT_NE(readPlus, nullptr);
    EXPECT_EQ(readPlus->m_extra, 4);
    EXPECT_EQ(readPlus->m_text, "q");
    EXPECT_EQ(text_of(*back), text_of(record));
}

// HVQueryCond is a registered class, so the name itself is found; the read fails because the
// object cannot stand in a list of leaves.
TEST(ObjectText, ObjectOfAnUnrelatedClassInAListFails) {
    EXPECT_EQ(thrown_message([] { read_new("{HVTestRecord\n@child\n{HVQueryCond\n}\n}\n"); }),
              "Object read failed.");
}

// The value is unescaped twice: the line holds 4\\2, the entry's value is 4\2, and the number read
// is 42.
TEST(ObjectText, AnyPrefixFindsAFieldWrittenUnderAnotherPrefix) {
    std::unique_ptr<HVTestRecord> record =
        read_as<HVTestRecord>("{HVTestRecord\n!HVDBObject+base!4\\\\2\n}\n");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_base, 42);
    EXPECT_EQ(record->read_entry_count(), 0);
    // The field's own prefix wins over another one, even when the other stands first in the file.
    // The entry not chosen is kept.
    std::unique_ptr<HVTestRecord> exact =
        read_as<HVTestRecord>("{HVTestRecord\n!Other+base!1\n!HVTestRecordBase+base!2\n}\n");
    EXPECT_EQ(exact->m_base, 2);
    EXPECT_EQ(exact->read_entry_count(), 1);
}

// Fields find their entries wherever they stand, while the two ids keep their order from the file.
// Writing follows the order of the fields, and also gives the ratio and the leaf, which the input
// did not hold.
TEST(ObjectText, EntriesInAnyOrderReadTheSame) {
    std::unique_ptr<HVTestRecord> back = read_as<HVTestRecord>(
        "{HVTestRecord\n!ids!4/-1/-1/\n!HVTestRecordBase+base!8\n!count!3\n!ids!1/2/3/\n"
        "!name!n\n}\n");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_count, 3);
    EXPECT_EQ(back->m_name, "n");
    EXPECT_EQ(back->m_base, 8);
    EXPECT_EQ(back->m_ids, (std::vector<HVId>{HVId(4, -1, -1), HVId(1, 2, 3)}));
    EXPECT_EQ(text_of(*back),
              "{HVTestRecord\n!name!n\n!count!3\n!ratio!1\n!ids!4/-1/-1/\n!ids!1/2/3/\n"
              "@leaf\n{HVTestLeaf\n}\n!HVTestRecordBase+base!8\n}\n");
}

// Numbers and foreign entries alternate, so each value is taken from between entries that stay.
// The last number shows the order, and the count shows that just the 20000 others are left.
TEST(ObjectText, ManyEntriesOfOneListAreReadInFileOrder) {
    std::string text = "{HVTestRecord\n";
    for (int i = 0; i < 20000; ++i) text += "!numbers!" + std::to_string(i) + "\n!other!x\n";
    text += "}\n";
    std::unique_ptr<HVTestRecord> record = read_as<HVTestRecord>(text);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->m_numbers.size(), 20000u);
    EXPECT_EQ(record->m_numbers[19999], 19999);
    EXPECT_EQ(record->read_entry_count(), 20000);
}

TEST(ObjectTextEntry, WritersAndReader) {
    std::ostringstream out;
    HVSerialisationEntry::write_tagged("t", "v!w\n", out);
    HVSerialisationEntry::write_value("", out);
    HVSerialisationEntry::write_value("\\x", out);
    HVSerialisationEntry::write_tagged_format("n", out, "%d-%s", 5, "five");
    HVTestLeaf leaf;
    leaf.m_text = "in";
    HVSerialisationEntry::write_object("obj", leaf, out, 0);
    // A "!" in a value needs no escape, since only the tag ends at one. The line feed becomes \n,
    // the empty bare value an empty line, and the bare value \x is written with three backslashes.
    EXPECT_EQ(out.str(), "!t!v!w\\n\n\n\\\\\\x\n!n!5-five\n@obj\n{HVTestLeaf\n!text!in\n}\n");

    // Adds lines the writers did not make: "!" and "@" alone are bare values, and a tag without a
    // second "!" has an empty value. The brace at the end closes the record.
    std::istringstream in(out.str() + "!\n@\n!only\n}\n");
    const struct {
        int type;
        const char* tag;
        const char* value;
    } expected[] = {
        {0, "t", "v!w\n"}, {2, "", ""}, {2, "", "\\x"}, {0, "n", "5-five"},
        {1, "obj", "{HVTestLeaf\n!text!in\n}\n"}, {2, "", "!"}, {2, "", "@"}, {0, "only", ""},
    };
    // Type 0 is a tagged entry, 1 a nested one and 2 a bare one. The value of a nested entry is
    // its whole block, from the opening line to the closing one.
    for (const auto& e : expected) {
        HVSerialisationEntry entry;
        ASSERT_EQ(entry.read(in), HVErrC_ok) << e.value;
        EXPECT_EQ(entry.type(), e.type);
        EXPECT_EQ(entry.tag(), e.tag);
        EXPECT_EQ(entry.value(), e.value);
        std::ostringstream again;
        entry.write(again);
    }
    // The closing line ends the record and sets closed. With the stream then used up, another read
    // answers the same status, so the status alone does not tell a close from the end of the
    // stream.
    HVSerialisationEntry end;
    bool closed = false;
    EXPECT_EQ(end.read(in, &closed), HVErrC_okEndOfRecord);
    EXPECT_TRUE(closed);
    EXPECT_EQ(end.read(in, &closed), HVErrC_okEndOfRecord);
}

// The formatted text must come out at its full length, whatever room the formatting starts with.
TEST(ObjectTextEntry, LongFormattedValuesAreNotCut) {
    std::ostringstream out;
    const std::string longText(2000, 'z');
    HVSerialisationEntry::write_tagged_format("long", out, "%s", longText.c_str());
    EXPECT_EQ(out.str(), "!long!" + longText + "\n");
}

// The stream is broken before the first byte. Both the writer of a single entry and the write of a
// whole object throw instead of returning as if the text had been stored.
TEST(ObjectTextEntry, FailedStreamIsReported) {
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(thrown_message([&out] { HVSerialisationEntry::write_tagged("a", "b", out); }),
              "Write operation failed.");
    HVTestLeaf leaf;
    EXPECT_EQ(thrown_message([&] { leaf.write(out, 0); }), "Write operation failed.");
}

// Two entries not yet read are equal, and the dump shows what they hold: type 2, a bare entry,
// with an empty tag and value. A tagged and a bare entry differ.
TEST(ObjectTextEntry, EqualityAndDump) {
    HVSerialisationEntry a, b;
    EXPECT_TRUE(a == b);
    std::istringstream tagged("!x!y\n"), bare("x\n");
    a.read(tagged);
    b.read(bare);
    EXPECT_FALSE(a == b);
    std::ostringstream out;
    HVSerialisationEntry().dump(out, 0);
    EXPECT_EQ(out.str(), "HVSerialisationEntry\n entryType: 2\n tag:       \n value:     \n");
}

}  // namespace
