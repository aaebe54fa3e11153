// Whether a block holds a nested entry of a tag is answered alike for a block read
// from a text (its entries ranges of the text) and from another stream (its
// entries kept as a list), before and after fields take some of its entries.
#include "LibObject/object/hvobject.h"

#include <gtest/gtest.h>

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

}  // namespace
