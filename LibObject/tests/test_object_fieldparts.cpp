// A class read in parts, each part's fields under its own prefix in a walk of
// its own (a record's part, its entry's, its own), takes from a block read
// where it stands in a text what it takes from the same block read from
// another stream, whose entries are kept as a list: the same texts for each
// field, the same entries left unread, the same failures.
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvfieldtexts.h"
#include "LibObject/object/hvobject.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using PartTake = HVObject::FieldTake;

const HVFieldTexts kOwnPartFields{
    {PartTake::Value, "t"}, {PartTake::Value, "p"}, {PartTake::List, "s"}, {PartTake::Value, "lr"},
};
const HVFieldTexts kEntryPartFields{
    {PartTake::Value, "s"}, {PartTake::Value, "t"}, {PartTake::Value, "S"}, {PartTake::TypedList, "p"},
};
const HVFieldTexts kRecordPartFields{
    {PartTake::ValueAnyPrefix, "I"}, {PartTake::Value, "P"}, {PartTake::List, "V"}, {PartTake::Value, "CT"},
};

struct FieldPart {
    const char* prefix;
    const HVFieldTexts* fields;
};

// Read in the order a record's classes read them, and in others.
const FieldPart kParts[] = {
    {"", &kOwnPartFields}, {"D", &kEntryPartFields}, {"d", &kRecordPartFields},
    {"X+D", &kEntryPartFields}, {"DB", &kRecordPartFields},
};
const int kPartCount = static_cast<int>(sizeof kParts / sizeof kParts[0]);
const int kPartFields = 4;

class HVTestPartsReader : public HVObject {
public:
    HVTestPartsReader() { register_class(); }
    HVTestPartsReader(const HVTestPartsReader& other) : HVObject(other), m_taken(other.m_taken) { register_class(); }
    HVTestPartsReader& operator=(const HVTestPartsReader& other) = default;
    void register_class() override { HVObject::register_class("HVTestPartsReader", &create); }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVTestPartsReader>(out, source, "HVTestPartsReader");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override {
        if (in == nullptr) return HVObject::serialise(in, out, prefix, version);
        for (int part : s_order) {
            const FieldPart& read = kParts[part];
            const auto note = [this, part](int field, std::string_view text) {
                m_taken[static_cast<std::size_t>(part * kPartFields + field)] += std::string(text) + ";";
                return 0;
            };
            const int status = take_fields_texts(read.prefix, *read.fields, note);
            if (status != 0) return status;
        }
        return 0;
    }

    static std::vector<int> s_order;
    // Each field's texts in the order it took them (a walk hands the fields' texts
    // in file order, a list of entries field by field).
    std::array<std::string, kPartCount * kPartFields> m_taken;
};

std::vector<int> HVTestPartsReader::s_order;

std::string parts_read_from(const std::string& block, bool fromText) {
    HVObject* made = nullptr;
    std::istringstream stream(block);
    int status;
    try {
        status = fromText ? HVObject::read_new_from_text(block, &made, 0) : HVObject::read_new(stream, &made, 0);
    } catch (...) {
        status = -1;
    }
    const std::unique_ptr<HVObject> owned(made);
    if (status != 0 || made == nullptr) return "failed " + std::to_string(status);
    std::ostringstream unread;
    made->write_unread_entries(unread);
    std::string taken;
    for (const std::string& texts : static_cast<HVTestPartsReader*>(made)->m_taken) taken += texts + "|";
    return taken + unread.str();
}

void expect_same_parts(const std::string& block) {
    EXPECT_EQ(parts_read_from(block, true), parts_read_from(block, false)) << block;
}

// Lines of every kind a block holds: fields of each part, tags near them, repeats,
// escapes, bare values, nested blocks, lines to clean and lines cut short.
const char* const kPartLines[] = {
    "!t!64",        "!p!65",         "!s!a list",     "!lr!000009100202026000000",
    "!D+s!Rain",    "!D+t!Dry.\\nAnd soon.", "!D+S!000000000009998000000", "!D+p!7",
    "!D+p!8",       "!d+I!66",       "!d+P!0",        "!d+V!x",
    "!d+V!y",       "!d+CT!0000091", "!I!3",          "!X+I!9",
    "!X+D+s!deep",  "!X+D+p!1",      "!DB+I!4",       "!DB+CT!1",
    "!D+s",         "!D+",           "!+s!no part",   "!d!bare tag",
    "!Ds!near",     "!DB+V!v",       "!D+s\\\\!x!escaped tag", "!D+t!a\\\\\\\\b",
    "bare value",   "\\}",           "",              "!t!second t",
    "!d+Z!kept",    "!q!kept too",   "@s\n{HVTestPartsReader\n!t!in\n}", "@d+V\n{HVTestPartsReader\n}",
    "@D+p\n{HVTestPartsReader\n!d+I!5\n}", "!D+s!with\rreturn", "!t!with\r",     "@X",
};

std::string random_parts_block(std::mt19937& random, bool cut) {
    std::uniform_int_distribution<std::size_t> line(0, sizeof kPartLines / sizeof kPartLines[0] - 1);
    std::uniform_int_distribution<int> count(0, 24);
    std::string block = "{HVTestPartsReader\n";
    for (int i = count(random); i > 0; --i) block += std::string(kPartLines[line(random)]) + "\n";
    if (cut) {
        // Cut short anywhere: inside a line, a nested block or before the "}".
        std::uniform_int_distribution<std::size_t> at(0, block.size());
        block.resize(at(random));
        return block;
    }
    return block + "}\n";
}

TEST(ObjectFieldParts, PartsReadInWalksOfTheirOwnTakeWhatAListOfEntriesGives) {
    const HVTestPartsReader registered;
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 3, 0, 4, 2}, {4, 2, 2, 1}, {3}};
    std::mt19937 random(20261220);
    for (int round = 0; round < 1500; ++round) {
        HVTestPartsReader::s_order = orders[static_cast<std::size_t>(round) % orders.size()];
        expect_same_parts(random_parts_block(random, round % 7 == 6));
    }
}

TEST(ObjectFieldParts, RecordLikeBlocksTakeTheSameFields) {
    const HVTestPartsReader registered;
    HVTestPartsReader::s_order = {0, 1, 2};
    const char* const blocks[] = {
        "{HVTestPartsReader\n!t!64\n!p!65\n@s\n{HVTestPartsReader\n!t!5\n}\n!lr!1\n!D+s!Rain\n!D+t!x\n!D+S!2\n"
        "!D+p!7\n!d+I!66\n!d+P!0\n!d+CT!3\n}\n",
        "{HVTestPartsReader\n!d+I!66\n!D+s!first\n!t!1\n!d+P!0\n!D+s!second\n!t!2\n!q!kept\n}\n",
        "{HVTestPartsReader\n!I!3\n!D+s!no record id under its prefix\n}\n",
        "{HVTestPartsReader\n!D+s!cut before its close\n",
        "{HVTestPartsReader\n@s\n{HVTestPartsReader\n!t!nested cut\n",
        "{HVTestPartsReader\n!D+s\\\\!x!escaped\n!D+s!plain\n!t!a\rb\n}\n",
        "{HVTestPartsReader\n}\n",
    };
    for (const char* block : blocks) expect_same_parts(block);
    expect_same_parts(std::string("{HVTestPartsReader\n!p!c\0d\n!D+t!e\0\n}\n", 36));
}

}  // namespace
