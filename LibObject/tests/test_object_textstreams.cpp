// The text streams of the object format and the short cuts they allow: each must
// give exactly what the general stream path gives.
#include "LibCore/textstr/escapetext.h"
#include "LibObject/object/hvblockoutput.h"
#include "LibObject/object/hvserialisationentry.h"
#include "LibObject/object/hvsrltext.h"
#include "LibObject/object/hvtextinput.h"
#include "LibObject/object/hvtextoutput.h"
#include "LibObject/tests/objecttestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <streambuf>
#include <vector>

namespace {

// Reads one value through a text stream and through a string stream, from the same
// starting value, and expects the same answer, value, state and position.
template <class T>
void expect_same_reading(const std::string& text, T start) {
    T fromText = start;
    T fromStream = start;
    HVTextInput textIn(text);
    std::istringstream streamIn(text);
    const bool parsedText = hv_srl_read_value(textIn, fromText);
    const bool parsedStream = hv_srl_read_value(streamIn, fromStream);
    EXPECT_EQ(parsedText, parsedStream) << '"' << text << '"';
    EXPECT_EQ(std::memcmp(&fromText, &fromStream, sizeof(T)), 0)
        << '"' << text << "\": " << fromText << " / " << fromStream;
    EXPECT_EQ(textIn.fail(), streamIn.fail()) << '"' << text << '"';
    EXPECT_EQ(textIn.eof(), streamIn.eof()) << '"' << text << '"';
    textIn.clear();
    streamIn.clear();
    EXPECT_EQ(std::string(textIn.position(), textIn.text_end()),
              std::string(std::istreambuf_iterator<char>(streamIn), {}))
        << '"' << text << '"';
}

TEST(ObjectTextStreams, IntsReadAsTheStreamReadsThem) {
    const char* const texts[] = {
        "0",          "42",          "-7",          "+7",          " 12",  "\t\n5", "12abc",
        "abc",        "",            "-",           "+",           "--5",  "+-5",   "- 5",
        "2147483647", "2147483648",  "-2147483648", "-2147483649", "007",  "0x1F",  " ",
        "1.5",        "1e3",         "99999999999999999999",       "\v\f\r9",
    };
    for (const char* text : texts) expect_same_reading<int>(text, 13);
}

TEST(ObjectTextStreams, DoublesReadAsTheStreamReadsThem) {
    const char* const texts[] = {
        "0.1",     "2.5e+07", "-0",        "1e",         "1e+",          ".5",       "5.",
        ".",       "1e400",   "-1e400",    "1e-400",     "4.9e-324",     "inf",      "nan",
        "0x1p3",   "1.5E3",   "00012.5",   "+3.25",      "+-1",          "1.2.3",    "1e5e3",
        " -0.000", "",        "1,5",       "0.666667",   "e5",           "-.5e-2x",  "000",
        "-",       "+",       "  7",       "2.2250738585072011e-308",    "1.7976931348623157e308",
        "1.7976931348623159e308",          "123456789012345678901234567890", "0.1e-0",
    };
    for (const char* text : texts) expect_same_reading<double>(text, -3.5);
}

TEST(ObjectTextStreams, ShortDecimalsReadAsTheStreamReadsThem) {
    // Decimals of up to fifteen digits (read by a quotient of exact doubles) and just
    // past them, with every count of decimals, signs and leading zeros.
    std::vector<std::string> texts = {"123456789012345", "1234567890123456", "0.000000000000001",
                                      "-999999999999999", "999999999999999.9", "+0.5", "-0.0",
                                      "0000000000000001", "9007199254740993", "5.", "-.5"};
    for (int decimals = 0; decimals <= 16; ++decimals)
        for (const double value : {1.0 / 3, 2.0 / 3, 1e-5 / 7, 12345.678901234567, 0.1, 4.35, 1e6 / 7}) {
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", decimals, value);
            texts.push_back(text);
            texts.push_back(std::string("-") + text);
        }
    for (const std::string& text : texts) expect_same_reading<double>(text, -3.5);
}

// A tagged line unescaped as a whole and then split at its first two "!".
void split_whole_line(const std::string& line, std::string& tag, std::string& value) {
    std::string whole;
    unescape_text(whole, line);
    const std::string::size_type mark = whole.find('!', 1);
    tag = whole.substr(1, mark == std::string::npos ? std::string::npos : mark - 1);
    value = mark == std::string::npos ? std::string() : whole.substr(mark + 1);
}

TEST(ObjectTextStreams, TaggedLinesSplitAsTheUnescapedWholeLine) {
    const char* const lines[] = {
        "!t!v",     "!t",       "!t!",       "!!v",     "!a\\!b!c",  "!a!b!c",   "!a\\\\!b",
        "!a\\",     "!a!b\\",   "!a\\nb!c\\n", "!\\!!x", "!a\\\\\\!b!c", "!tag!x\\y",
    };
    for (const char* line : lines) {
        std::string tag, value;
        split_whole_line(line, tag, value);
        const std::string text = std::string(line) + "\n";
        HVTextInput in(text);
        HVSerialisationEntry entry;
        ASSERT_EQ(entry.read(in), HVErrC_ok) << line;
        EXPECT_EQ(entry.type(), HVSerialisationEntry::Tagged) << line;
        EXPECT_EQ(entry.tag(), tag) << line;
        EXPECT_EQ(entry.value(), value) << line;
    }
}

TEST(ObjectTextStreams, NestedBlocksNobodyReadOutliveTheirText) {
    std::unique_ptr<HVTestRecord> record(new HVTestRecord());
    {
        std::string text =
            "{HVTestRecord\n@unknown\n{HVTestLeaf\n!text!kept\n}\n@child\n{HVTestLeaf\n"
            "@inner\n{HVTestLeaf\n}\n}\n}\n";
        ASSERT_EQ(record->read_from_text(text, 0), HVErrC_ok);
        text.assign(text.size(), 'x');  // what the entries still pointed into is gone
    }
    ASSERT_EQ(record->m_children.size(), 1);
    EXPECT_EQ(record->read_entry_at(0)->value(), "{HVTestLeaf\n!text!kept\n}\n");
    const HVTestLeaf& child = *record->m_children.at(0);
    ASSERT_EQ(child.read_entry_count(), 1);
    EXPECT_EQ(child.read_entry_at(0)->value(), "{HVTestLeaf\n}\n");
    std::string written;
    ASSERT_EQ(record->write_to_text(written, 0), HVErrC_ok);
    EXPECT_NE(written.find("@child\n{HVTestLeaf\n@inner\n{HVTestLeaf\n}\n}\n"), std::string::npos);
    EXPECT_NE(written.find("@unknown\n{HVTestLeaf\n!text!kept\n}\n}\n"), std::string::npos);

    HVObject holder;
    {
        const std::string text = "@block\n{HVTestLeaf\n}\n";
        HVTextInput in(text);
        ASSERT_EQ(holder.read_entries(in), HVErrC_ok);
    }
    ASSERT_EQ(holder.read_entry_count(), 1);
    EXPECT_EQ(holder.read_entry_at(0)->value(), "{HVTestLeaf\n}\n");
}

HVTestRecord full_record() {
    HVTestRecord record;
    record.m_name = "a\\b\nc!";
    record.m_note = "}";
    record.m_count = 7;
    record.m_letter = 'z';
    record.m_flag = true;
    record.m_ratio = 2.0 / 3.0;
    record.m_money = 1.5;  // fixed decimals: the value after it keeps the shortest form
    record.m_values = {0.1, 2.5e7, -0.0};
    record.m_numbers = {1, -2};
    record.m_ids = {HVId(4, -1, -1)};
    record.m_leaf.m_text = "leaf\\";
    auto* child = new HVTestLeafPlus();
    child->m_extra = 3;
    record.m_children.add(child);
    return record;
}

TEST(ObjectTextStreams, WritingIntoATextGivesTheBytesOfAStringStream) {
    std::unique_ptr<HVObject> back;
    const HVTestRecord record = full_record();
    std::ostringstream stream;
    ASSERT_EQ(record.write(stream, 0), HVErrC_ok);
    std::string text;
    ASSERT_EQ(record.write_to_text(text, 0), HVErrC_ok);
    EXPECT_EQ(text, stream.str());
    EXPECT_NE(text.find("!values!0.1\n!values!2.5e+07\n!values!-0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("!money!1.50\n"),
              std::string::npos);
    HVTestRecord copy;
    ASSERT_EQ(copy.read_from_text(text, 0), HVErrC_ok);
    std::string again;
    ASSERT_EQ(copy.write_to_text(again, 0), HVErrC_ok);
    EXPECT_EQ(again, text);
}

// Counts the flushes that reach it, as a file would see them.
class CountingBuffer : public std::stringbuf {
public:
    int syncs = 0;

protected:
    int sync() override {
        ++syncs;
        return 0;
    }
};

TEST(ObjectTextStreams, AWriteFlushesOtherStreamsOnceAtItsEnd) {
    CountingBuffer buffer;
    std::ostream out(&buffer);
    const HVTestRecord record = full_record();
    ASSERT_EQ(record.write(out, 0), HVErrC_ok);
    std::string text;
    record.write_to_text(text, 0);
    EXPECT_EQ(buffer.str(), text);
    EXPECT_EQ(buffer.syncs, 1);
}

// Takes the first limit characters, then fails, as a full disk does.
class FailingBuffer : public std::stringbuf {
public:
    explicit FailingBuffer(std::size_t limit) : m_limit(limit) {}

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (str().size() + static_cast<std::size_t>(n) > m_limit) return 0;
        return std::stringbuf::xsputn(s, n);
    }
    int_type overflow(int_type c) override {
        if (str().size() >= m_limit) return traits_type::eof();
        return std::stringbuf::overflow(c);
    }

private:
    std::size_t m_limit;
};

// A tree whose text is several times the writer's buffer, with lines (typed values
// that need escaping among them) longer than the buffer.
HVTestRecord large_record() {
    HVTestRecord record = full_record();
    record.m_name = std::string(200000, 'n') + "\\" + std::string(70000, '\n');
    for (int i = 0; i < 3000; ++i) {
        auto* child = new HVTestLeaf();
        child->m_text = "child " + std::to_string(i) + " \\ line\nend";
        record.m_children.add(child);
    }
    for (int i = 0; i < 20000; ++i) record.m_values.push_back(i / 3.0);
    return record;
}

TEST(ObjectTextStreams, TextsLargerThanTheBufferAreWrittenWhole) {
    const HVTestRecord record = large_record();
    std::ostringstream stream;
    ASSERT_EQ(record.write(stream, 0), HVErrC_ok);
    std::string text;
    ASSERT_EQ(record.write_to_text(text, 0, 16), HVErrC_ok);
    EXPECT_EQ(text, stream.str());
    EXPECT_GT(text.size(), 8 * HVBlockOutput::kBufferSize);
    std::string name;
    escape_text(name, record.m_name);
    EXPECT_NE(text.find("\n!name!" + name + "\n"), std::string::npos);
    HVTestRecord copy;
    ASSERT_EQ(copy.read_from_text(text, 0), HVErrC_ok);
    EXPECT_EQ(copy.m_name, record.m_name);
    EXPECT_EQ(copy.m_values, record.m_values);
    ASSERT_EQ(copy.m_children.size(), record.m_children.size());
    EXPECT_EQ(copy.m_children.at(2999)->m_text, record.m_children.at(2999)->m_text);
    std::string again;
    ASSERT_EQ(copy.write_to_text(again, 0), HVErrC_ok);
    EXPECT_EQ(again, text);
}

TEST(ObjectTextStreams, AStreamThatFailsInTheMiddleIsReported) {
    const HVTestRecord record = large_record();
    FailingBuffer buffer(100000);
    std::ostream out(&buffer);
    EXPECT_EQ(hvtest::thrown_message([&] { record.write(out, 0); }), "Write operation failed.");
}

// Writes its value in hexadecimal and leaves the stream so.
class HVHexWriter : public HVSrl {
public:
    explicit HVHexWriter(int* value) : m_value(value) {}
    int write_one(std::ostream& out, int) override {
        out << std::hex << std::showbase << *m_value;
        return HVErrC_ok;
    }

private:
    int* m_value;
};

class HVHexWriting : public HVObject {
public:
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int) override {
        HVHexWriter hex(&m_number);
        HVSrlValue<int> decimal(&m_number, -1);
        serialise_value(in, out, prefix, "hex", hex);
        serialise_value(in, out, prefix, "decimal", decimal);
        return HVErrC_ok;
    }
    int m_number = 26;
};

TEST(ObjectTextStreams, EveryTypedValueIsPrintedWithFreshFormatting) {
    HVHexWriting object;
    std::ostringstream out;
    out << std::oct;
    ASSERT_EQ(object.serialise(nullptr, &out, "", 0), HVErrC_ok);
    EXPECT_EQ(out.str(), "!hex!0x1a\n!decimal!26\n");
    EXPECT_TRUE(out.flags() & std::ios::oct);
}

TEST(ObjectTextStreams, TextOutputStartsAgainFresh) {
    HVTextOutput out;
    out << std::fixed;
    out.precision(2);
    out << 1.0 << "x";
    out.setstate(std::ios::failbit);
    out.restart();
    EXPECT_EQ(out.size(), 0u);
    EXPECT_TRUE(out.good());
    out << 0.5;
    EXPECT_EQ(std::string(out.data(), out.size()), "0.5");
    std::string taken;
    out.take_text(taken);
    EXPECT_EQ(taken, "0.5");
    EXPECT_EQ(out.size(), 0u);
}

}  // namespace

namespace {

TEST(ObjectTextStreams, NumbersFollowTheStreamsFormatting) {
    const std::string text = "1f";
    HVTextInput in(text);
    in >> std::hex;
    int value = 0;
    EXPECT_TRUE(hv_srl_read_value(in, value));
    EXPECT_EQ(value, 0x1f);
    const std::string blank = " 5";
    HVTextInput noSkip(blank);
    noSkip >> std::noskipws;
    value = 3;
    EXPECT_FALSE(hv_srl_read_value(noSkip, value));
    EXPECT_EQ(value, 3);
}

TEST(ObjectTextStreams, EscapingIntoABufferMatchesEscapeText) {
    const std::string texts[] = {"", "plain", "a\nb", "back\\slash", std::string("n\0ul\r\n", 6),
                                 "\\\\n\n\n", std::string(40, '\\') + "end\n"};
    for (const std::string& text : texts) {
        std::string once, twice;
        escape_text(once, text);
        escape_text(twice, once);
        for (bool doubled : {false, true}) {
            std::string buffer(escaped_room(text.size(), doubled), '?');
            char* const end = escape_into(&buffer[0], text.data(), text.size(), doubled);
            EXPECT_EQ(std::string(&buffer[0], end), doubled ? twice : once);
            std::string appended = "x";
            append_escaped(appended, text, doubled);
            EXPECT_EQ(appended, "x" + (doubled ? twice : once));
        }
    }
}

}  // namespace

namespace {

// Reads its value as hexadecimal, leaving its stream switched to hexadecimal.
class HVHexAdapter : public HVSrl {
public:
    explicit HVHexAdapter(int* value) : m_value(value) {}
    int read_one(std::istream& in) override {
        in >> std::hex >> *m_value;
        return HVErrC_ok;
    }

private:
    int* m_value;
};

class HVHexThenDecimal : public HVObject {
public:
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int) override {
        HVHexAdapter hex(&m_hex);
        HVSrlValue<int> decimal(&m_decimal, -1);
        serialise_value(in, out, prefix, "hex", hex);
        serialise_value(in, out, prefix, "decimal", decimal);
        return HVErrC_ok;
    }
    int m_hex = 0;
    int m_decimal = 0;
};

TEST(ObjectTextStreams, EveryTypedValueIsReadFromAFreshStream) {
    HVHexThenDecimal object;
    std::istringstream in("!hex!10\n!decimal!10\n}\n");
    ASSERT_EQ(object.read_entries(in), HVErrC_ok);
    object.serialise(&in, nullptr, "", 0);
    EXPECT_EQ(object.m_hex, 16);
    EXPECT_EQ(object.m_decimal, 10);
}

// Reads another object from the text of one of its fields while it is being read
// from a text itself.
class HVTextInText : public HVObject {
public:
    HVTextInText() { register_class(); }
    void register_class() override { HVObject::register_class("HVTextInText", &create); }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVTextInText>(out, source, "HVTextInText");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override {
        serialise_string(in, out, prefix, "inner", m_inner, true);
        if (in != nullptr) {
            HVObject* made = nullptr;
            m_innerStatus = read_new_from_text(m_inner, &made, version);
            m_innerObject.reset(made);
        }
        serialise_string(in, out, prefix, "after", m_after, true);
        return HVErrC_ok;
    }
    std::string m_inner;
    std::string m_after;
    int m_innerStatus = -1;
    std::shared_ptr<HVObject> m_innerObject;
};

std::string leaf_text(const HVObject* object) {
    const auto* leaf = dynamic_cast<const HVTestLeaf*>(object);
    return leaf != nullptr ? leaf->m_text : "(no leaf)";
}

TEST(ObjectTextStreams, ATextReadWhileAnotherIsBeingReadLeavesTheOuterReadWhole) {
    HVTextInText outer;
    const std::string text = "{HVTextInText\n!inner!{HVTestLeaf\\n!text!inside\\n}\\n\n!after!outside\n}\n";
    ASSERT_EQ(outer.read_from_text(text, 0), HVErrC_ok);
    EXPECT_EQ(outer.m_after, "outside");
    EXPECT_EQ(outer.m_innerStatus, HVErrC_ok);
    EXPECT_EQ(leaf_text(outer.m_innerObject.get()), "inside");
    // A text read after them reads as it would first.
    HVObject* next = nullptr;
    ASSERT_EQ(HVObject::read_new_from_text(std::string("{HVTestLeaf\n!text!next\n}\n"), &next, 0), HVErrC_ok);
    const std::unique_ptr<HVObject> owned(next);
    EXPECT_EQ(leaf_text(next), "next");
}

// An object that, while it is read, has an object of its own (not being read)
// read from the same stream before it takes its own fields.
class HVSideReader : public HVObject {
public:
    HVSideReader() { register_class(); }
    void register_class() override { HVObject::register_class("HVSideReader", &create); }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVSideReader>(out, source, "HVSideReader");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override {
        if (in != nullptr) m_sideStatus = m_side.serialise(in, nullptr, prefix, version);
        serialise_string(in, out, prefix, "text", m_text, true);
        return HVErrC_ok;
    }
    HVTestLeaf m_side;
    int m_sideStatus = -1;
    std::string m_text;
};

// The side object has no entries of its own to take, from a text as from a
// stream; the reader keeps its own and writes back what it read.
TEST(ObjectTextStreams, AnObjectNotBeingReadTakesNoneOfTheReadersEntries) {
    const std::string text = "{HVSideReader\n!text!mine\n!HVObject+kept!k\n@block\n{HVTestLeaf\n!text!in\n}\n}\n";
    for (const bool fromText : {true, false}) {
        HVSideReader reader;
        if (fromText) {
            ASSERT_EQ(reader.read_from_text(text, 0), HVErrC_ok);
        } else {
            std::istringstream in(text);
            ASSERT_EQ(reader.read(in, 0), HVErrC_ok);
        }
        EXPECT_EQ(reader.m_sideStatus, HVErrC_ok) << fromText;
        EXPECT_EQ(reader.m_side.m_text, "") << fromText;
        EXPECT_EQ(reader.m_text, "mine") << fromText;
        std::string written;
        reader.write_to_text(written, 0);
        EXPECT_EQ(written, text) << fromText;
        std::string sideWritten;
        reader.m_side.write_to_text(sideWritten, 0);
        EXPECT_EQ(sideWritten, "{HVTestLeaf\n}\n") << fromText;
    }
}

}  // namespace

namespace {

// Reads the text into a record through the stream type given, and answers the
// error text and what the record writes back.
template <class Stream>
std::string read_and_written(const std::string& text) {
    HVTestRecord record;
    Stream in(text);
    std::string outcome = hvtest::thrown_message([&] { record.read(in, 0); }) + "\n";
    std::string written;
    record.write_to_text(written, 0);
    return outcome + written;
}

TEST(ObjectTextStreams, TextsAndStreamsReadAlike) {
    const std::string texts[] = {
        "{HVTestRecord\n!count!3\n!a\\\\!b!c\\\\\n@unknown\n{HVTestLeaf\n}\n!x\\!y!z\n@cut\n",
        "{HVTestRecord\r\n!name!a\\nb\r\n\\}\r\n\r\n!!empty\r\n!HVTestRecordBase+base!7\r\n}\r\n",
        "{HVTestRecord\n!note!x\n@child\n{HVTestLeaf\n!text!t\n}",
        "{HVTestRecord\n!ids!1/2/3/\n!ids!4\\\\/5/6/\n!kept\n@\n!\n}\n",
        // Typed values whose lines the entry reader takes (carriage returns, an
        // escape in the tag), with a backslash left after the line's unescaping.
        "{HVTestRecord\r\n!ids!4\\\\/5/6/\r\n!count!\\\\7\r\n!ratio!\\\\2.5\r\n}\r\n",
        "{HVTestRecord\n!\\count!\\\\8\n}\n",
        // Blocks in blocks in blocks, read by fields and kept unread, whose ends the
        // first scan notes for the reads of the inner blocks.
        "{HVTestRecord\n@child\n{HVTestLeaf\n!text!a\n@x\n{HVTestLeaf\n@y\n{HVTestLeaf\n}\n!text!b\n}\n}\n"
        "@leaf\n{HVTestLeaf\n!text!c\n}\n@child\n{HVTestLeaf\n}\n!name!n\n}\n",
        // Lines that make a block's end by its "{" and "}" lines differ from where its
        // object closes: a bare "{" line, lines before the first "{", a "}" first.
        "{HVTestRecord\n@child\n{HVTestLeaf\n{junk\n}\n!text!after\n}\n!name!n\n}\n",
        "{HVTestRecord\n@child\n!text!x\n{HVTestLeaf\n!text!y\n}\n!name!n\n}\n",
        "{HVTestRecord\n@child\n}\n{HVTestLeaf\n}\n!name!n\n}\n",
        "{HVTestRecord\n@child\n{HVTestLeaf\n@x\n{HVTestLeaf\n{\n}\n}\n}\n@child\n{HVTestLeaf\n}\n}\n",
        "{HVTestRecord\n@leaf\n{HVTestLeaf\n@x\n}\n{HVTestLeaf\n}\n}\n!name!n\n}\n",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(read_and_written<HVTextInput>(text), read_and_written<std::istringstream>(text))
            << text;
}

// Branches nested depth levels deep, two at each level, each with an entry no
// field reads.
std::string branches(int depth, int level = 0) {
    std::string text = "{HVTestBranch\n!k!" + std::to_string(level) + "\n";
    if (level < depth)
        for (int i = 0; i < 2; ++i) text += "@branch\n" + branches(depth, level + 1);
    return text + "!after!" + std::to_string(level) + "\n}\n";
}

// Reads the text into a branch and answers the error text and what it writes.
std::string branch_read_and_written(const std::string& text, bool fromText) {
    HVTestBranch branch;
    std::string outcome = hvtest::thrown_message([&] {
        if (fromText) {
            branch.read_from_text(text, 0);
        } else {
            std::istringstream in(text);
            branch.read(in, 0);
        }
    });
    std::string written;
    branch.write_to_text(written, 0);
    return outcome + "\n" + written;
}

// Objects read from texts while others are read take streams kept for each level
// of nesting, and streams of their own below those: at every depth, whole, cut
// off or with carriage returns, they read as from one stream.
TEST(ObjectTextStreams, BlocksNestedAtAnyDepthReadAsFromOneStream) {
    for (int depth = 0; depth <= 12; ++depth) {
        const std::string text = branches(depth);
        const std::string cut = text.substr(0, text.size() - 2 * static_cast<std::size_t>(depth) - 8);
        std::string returns;
        for (const char c : text) returns += c == '\n' ? std::string("\r\n") : std::string(1, c);
        for (const std::string& input : {text, cut, returns})
            EXPECT_EQ(branch_read_and_written(input, true), branch_read_and_written(input, false)) << input;
    }
}

// A nested block's end is found sixteen bytes at a time: lines of every length put
// its "{" and "}" lines at every place of such a step, braces inside lines do not
// count, and a block that the text cuts off is found to be cut off.
TEST(ObjectTextStreams, BlockEndsAreFoundWhereverTheirLinesFall) {
    for (int pad = 0; pad < 34; ++pad) {
        const std::string filler(static_cast<std::size_t>(pad), 'x');
        const std::string text = "{HVTestRecord\n!name!" + filler + "\n@child\n{HVTestLeaf\n!text!" + filler +
                                 "{}\n\\}\n@x\n{HVTestLeaf\n!text!}" + filler + "\n}\n}\n!note!" + filler +
                                 "\n}\n";
        const std::string cut = text.substr(0, text.find("}\n}\n!note!"));
        for (const std::string& input : {text, cut})
            EXPECT_EQ(read_and_written<HVTextInput>(input), read_and_written<std::istringstream>(input)) << input;
    }
}

}  // namespace
