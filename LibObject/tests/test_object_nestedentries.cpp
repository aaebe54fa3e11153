// Whether a block holds a nested entry of a tag is answered alike for a block read
// from a text (its entries ranges of the text) and from another stream (its
// entries kept as a list), before and after fields take some of its entries; the
// nested blocks that fields read from it are the same ones too.
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvsrlobject.h"
#include "LibObject/object/hvsrlobjectarray.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace {

// Notes what holds_nested_entry answers for a few prefixes and tags, takes the
// entries of the tag "A" (nested ones too), and notes the answers again.
class HVTestNestedProbe : public HVObject {
public:
    HVTestNestedProbe() { HVObject::register_class("HVTestNestedProbe", &create); }
    static int create(HVObject** out, const HVObject*) {
        *out = new HVTestNestedProbe;
        return 0;
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override {
        if (in == nullptr) return HVObject::serialise(in, out, prefix, version);
        note();
        const int status = take_field_texts(FieldTake::List, "", "A", [this](std::string_view text) {
            m_noted += "took " + std::string(text.substr(0, 6)) + ";";
            return 0;
        });
        note();
        return status;
    }

    std::string m_noted;

private:
    void note() {
        const struct {
            const char* prefix;
            const char* tag;
        } probes[] = {{"", "A"}, {"", "B"}, {"", "u"}, {"D", "A"}, {"D", "B"}, {"DB", "A"}};
        for (const auto& probe : probes) m_noted += holds_nested_entry(probe.prefix, probe.tag) ? "1" : "0";
        m_noted += "|";
    }
};

// What the probe notes and leaves unread when it reads the block from a text or
// from another stream.
std::string probed(const std::string& block, bool fromText) {
    HVTestNestedProbe probe;
    std::istringstream stream(block);
    const int status = fromText ? probe.read_from_text(block, 0) : probe.read(stream, 0);
    if (status != 0) return "failed " + std::to_string(status);
    std::ostringstream unread;
    probe.write_unread_entries(unread);
    return probe.m_noted + unread.str();
}

TEST(ObjectNestedEntries, ABlockFromATextHoldsTheNestedEntriesAStreamsBlockHolds) {
    const char* const nested = "{HVTestNestedProbe\n!x!1\n}\n";
    const std::string n = nested;
    const std::string cases[] = {
        "",
        "!A!plain\n!B!plain\n",
        "@A\n" + n,
        "@B\n" + n + "!A!after\n!B!after\n",
        "!A!before\n@A\n" + n + "!C!between\n@B\n" + n + "!D+A!after\n",
        "@D+A\n" + n + "@A\n" + n + "@D+B\n" + n,
        "!A!a\n!B!b\n!C!c\n!D!d\n@u\n" + n,                   // the last entry nested
        "@A\n" + n + "@A\n" + n + "@A\n" + n,                 // all nested, all taken
        "@B\n" + n + "!A!x\n!A!y\n!A!z\n!B!w\n",              // the first entry nested
        "@DB+A\n" + n + "!DB+A!x\n@DB+B\n" + n,
        "@A\r\n{HVTestNestedProbe\r\n}\r\n!B!after\n@B\n" + n,  // lines the entry reader cleans
        "@B\n" + n + "@A\r\n{HVTestNestedProbe\r\n}\r\n!B!after\n",
        "@B\n{HVTestNestedProbe\n@A\n" + n + "}\n!A!x\n",     // nested inside nested
    };
    for (const std::string& lines : cases) {
        const std::string block = "{HVTestNestedProbe\n" + lines + "}\n";
        EXPECT_EQ(probed(block, true), probed(block, false)) << lines;
    }
}

// Reads nested blocks the ways records do, noting between the reads whether the
// block still holds nested entries of a few tags: a single object ("u"), a list
// of them ("B"), the nested blocks a list of texts takes ("A"), and a list under a
// prefix ("D+B"). Its nested blocks are readers too.
class HVTestNestedReader : public HVObject {
public:
    HVTestNestedReader() : m_list(true), m_prefixed(true) { register_class(); }
    void register_class() override { HVObject::register_class("HVTestNestedReader", &create); }
    static int create(HVObject** out, const HVObject*) {
        *out = new HVTestNestedReader;
        return 0;
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override {
        if (in == nullptr) return HVObject::serialise(in, out, prefix, version);
        note();
        m_single.reset(new HVTestNestedReader);
        HVSrlObject<HVTestNestedReader> single(m_single.get(), version);
        m_noted += std::to_string(serialise_objects(in, out, prefix, "u", single)) + ";";
        note();
        HVSrlObjectArray<HVTestNestedReader> list(&m_list, version);
        if (serialise_objects(in, out, prefix, "B", list) != 0) return 1;
        note();
        const int texts = take_field_texts(FieldTake::List, "", "A", [this](std::string_view text) {
            m_noted += "took " + std::string(text.substr(0, 8)) + ";";
            return 0;
        });
        note();
        HVSrlObjectArray<HVTestNestedReader> prefixed(&m_prefixed, version);
        if (serialise_objects(in, out, "D", "B", prefixed) != 0) return 1;
        note();
        return texts;
    }

    // What it and every reader read into it noted and left unread.
    std::string report() const {
        std::ostringstream unread;
        write_unread_entries(unread);
        std::string text = m_noted + "[" + (m_single ? m_single->report() : std::string()) + "]";
        for (int i = 0; i < m_list.size(); ++i) text += "(" + m_list.at(i)->report() + ")";
        for (int i = 0; i < m_prefixed.size(); ++i) text += "<" + m_prefixed.at(i)->report() + ">";
        return text + unread.str();
    }

private:
    void note() {
        for (const char* tag : {"u", "B", "A", "C"}) m_noted += holds_nested_entry("", tag) ? "1" : "0";
        m_noted += holds_nested_entry("D", "B") ? "1|" : "0|";
    }

    std::string m_noted;
    std::unique_ptr<HVTestNestedReader> m_single;
    HVPtrArray<HVTestNestedReader> m_list;
    HVPtrArray<HVTestNestedReader> m_prefixed;
};

std::string nested_read(const std::string& block, bool fromText) {
    HVTestNestedReader reader;
    std::istringstream stream(block);
    int status;
    try {
        status = fromText ? reader.read_from_text(block, 0) : reader.read(stream, 0);
    } catch (...) {
        status = -1;
    }
    return std::to_string(status) + ":" + reader.report();
}

// Lines of a block: values and nested blocks of the tags read and of others,
// nested blocks inside nested ones and lines the entry reader cleans.
const char* const kNestedLines[] = {
    "!A!value",
    "!B!value",
    "!u!value",
    "bare",
    "!D+B!value",
    "@u\n{HVTestNestedReader\n!A!in u\n}",
    "@B\n{HVTestNestedReader\n}",
    "@B\n{HVTestNestedReader\n@u\n{HVTestNestedReader\n!A!deep\n}\n!B!x\n}",
    "@A\n{HVTestNestedReader\n!A!in A\n}",
    "@C\n{HVTestNestedReader\n}",
    "@D+B\n{HVTestNestedReader\n@B\n{HVTestNestedReader\n}\n}",
    "@B\r\n{HVTestNestedReader\r\n!A!cleaned\r\n}\r",
    "!A!with\r",
    "@Q",
};

// A search for nested blocks in a block read from a text ends past the last of
// them, wherever it stands and whichever way its lines were read; values after it
// are still found by the searches for them.
TEST(ObjectNestedEntries, NestedBlocksAreFoundUpToTheLastOfThem) {
    const HVTestNestedReader registered;
    const std::string r = "{HVTestNestedReader\n}\n";
    std::string many;
    for (int i = 0; i < 20; ++i) many += "!A!v" + std::to_string(i) + "\n";
    const std::string cases[] = {
        many + "@B\n" + r,                                           // last, after many values
        many + "@u\n" + r + "@B\n" + r + many,                      // between values
        "@B\n" + r + many + "@B\r\n{HVTestNestedReader\r\n}\r\n",  // the last read by the entry reader
        "@B\n" + r + "!A\\!x!escaped tag\n" + many,                  // an entry reader's value after it
        "@B\n" + r + "!A\\!x!escaped tag\n@u\n" + r,
        "@u\n" + r + many + "@u\n" + r,                             // a single object's second block
        "@B\n{HVTestNestedReader\n@B\n" + r + "}\n" + many + "@D+B\n" + r,  // nested inside, prefixed last
        many + "@A\n" + r + "!A!after\n",                          // a list of texts takes it and after
        many,
    };
    for (const std::string& lines : cases) {
        const std::string block = "{HVTestNestedReader\n" + lines + "}\n";
        EXPECT_EQ(nested_read(block, true), nested_read(block, false)) << lines;
    }
}

TEST(ObjectNestedEntries, RandomBlocksFromATextReadTheirNestedEntriesAsAStreamsBlocksDo) {
    const HVTestNestedReader registered;
    std::mt19937 random(20261221);
    std::uniform_int_distribution<std::size_t> line(0, sizeof kNestedLines / sizeof kNestedLines[0] - 1);
    std::uniform_int_distribution<int> count(0, 14);
    for (int round = 0; round < 1200; ++round) {
        std::string block = "{HVTestNestedReader\n";
        for (int i = count(random); i > 0; --i) block += std::string(kNestedLines[line(random)]) + "\n";
        block += "}\n";
        EXPECT_EQ(nested_read(block, true), nested_read(block, false)) << block;
    }
}

}  // namespace
