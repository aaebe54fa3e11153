// Fields read in one walk over a block's entries take what the keyed look-up of
// each field, one after the other, takes: the same texts for each field, and the
// same entries left unread.
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvfieldtexts.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvobjectregistrar.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>

namespace {

const HVFieldTexts kWalkedFields{
    {HVObject::FieldTake::ValueAnyPrefix, "I"}, {HVObject::FieldTake::Value, "C"}, {HVObject::FieldTake::List, "V"}, {HVObject::FieldTake::Value, "CT"}, {HVObject::FieldTake::Value, "CI"}, {HVObject::FieldTake::TypedList, "L"},
};

// Reads the fields above under a prefix, in one walk or field by field, and notes
// the texts each field takes (the walk hands them in file order, not field by field).
class HVTestFieldReader : public HVObject {
public:
    HVTestFieldReader() { register_class(); }
    HVTestFieldReader(const HVTestFieldReader& other) : HVObject(other), m_taken(other.m_taken) { register_class(); }
    HVTestFieldReader& operator=(const HVTestFieldReader& other) = default;
    void register_class() override { HVObject::register_class("HVTestFieldReader", &create); }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVTestFieldReader>(out, source, "HVTestFieldReader");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override {
        if (in == nullptr) return HVObject::serialise(in, out, prefix, version);
        const auto note = [this](int field, std::string_view text) {
            m_taken[static_cast<std::size_t>(field)] += std::string(text) + ";";
            return 0;
        };
        if (s_oneWalk) return take_fields_texts(s_prefix, kWalkedFields, note);
        for (int i = 0; i < kWalkedFields.size(); ++i) {
            const int status = take_field_texts(kWalkedFields.at(i).take, s_prefix, kWalkedFields.at(i).tag,
                                                [&](std::string_view text) { return note(i, text); });
            if (status != 0) return status;
        }
        return 0;
    }

    static bool s_oneWalk;
    static std::string s_prefix;
    std::array<std::string, 6> m_taken;
};

bool HVTestFieldReader::s_oneWalk = false;
std::string HVTestFieldReader::s_prefix;

// What a read of the block takes, and what it leaves unread, from a text or
// from another stream (whose entries are kept as a list).
std::string fields_read_from(const std::string& block, bool oneWalk, bool fromText) {
    HVTestFieldReader::s_oneWalk = oneWalk;
    HVObject* made = nullptr;
    std::istringstream stream(block);
    const int status = fromText ? HVObject::read_new_from_text(block, &made, 0) : HVObject::read_new(stream, &made, 0);
    const std::unique_ptr<HVObject> owned(made);
    if (status != 0 || made == nullptr) return "failed " + std::to_string(status);
    std::ostringstream unread;
    made->write_unread_entries(unread);
    std::string taken;
    for (const std::string& texts : static_cast<HVTestFieldReader*>(made)->m_taken) taken += texts + "|";
    return taken + unread.str();
}

struct FieldTextsCase {
    const char* prefix;
    const char* lines;
};

TEST(ObjectFieldTexts, OneWalkTakesWhatEachFieldsLookUpTakes) {
    const HVTestFieldReader registered;
    const FieldTextsCase cases[] = {
        {"", ""},
        {"", "!I!4\n!C!IT\n!V!a#1 x\n!V!b#0 \n!CT!1\n"},
        {"", "!CT!1\n!V!a#1 x\n!C!IT\n!I!4\n!CI!2\n"},              // out of order
        {"", "!C!first\n!C!second\n!V!one\n!V!two\n!CT!x\n!CT!y\n"},  // repeated
        {"", "@C:\n{HVTestFieldReader\n}\n!C!after a block\n@V:\n{HVTestFieldReader\n}\n"},  // nested
        {"", "!X+I!9\n!I!4\n"},                                       // the id under its own tag first
        {"", "!X+I!9\n!Y+I!8\n!C!IT\n"},                              // no id but under prefixes
        {"", "!X+C!9\n!CTX!1\n!C\\\\!x!escaped tag\n!CI!a\\\\\\\\b\n"},    // near tags, escapes
        {"", "\\\\bare\n!Other!kept\n!C!kept too?\n"},
        {"DB", "!DB+I!4\n!I!3\n!DB+C!IT\n!C!plain\n!DB+V!v\n!V!w\n!DB+CT!1\n"},
        {"DB", "!I!3\n!DBX+C!no\n!DB+!empty\n!D+C!no\n!DB+CI!2\n"},   // the id without the prefix
        {"DB", "!X+DB+I!5\n!DB+C!IT\n"},
        {"", "!L!a\n@L\n{HVTestFieldReader\n}\n!L!b\\\\c\n!V!v\n@V\n{HVTestFieldReader\n}\n!L!\n"},  // typed lists
        {"DB", "!DB+L!x\n!L!y\n@DB+L\n{HVTestFieldReader\n}\n!DB+L!z\n"},
        // A prefix of one letter, beside tags of other letters and of that letter alone.
        {"D", "!D+I!4\n!d+C!no\n!DB+C!no\n!E+V!no\n!D+C!IT\n!D+V!v\n!D!bare\n!D+!empty\n!D+CT!1\n"},
        {"D", "!I!3\n!X+D+I!5\n!d+I!6\n!D+CI!2\n!E+L!x\n!D+L!y\n"},
    };
    for (const FieldTextsCase& c : cases) {
        HVTestFieldReader::s_prefix = c.prefix;
        const std::string block = std::string("{HVTestFieldReader\n") + c.lines + "}\n";
        for (bool fromText : {true, false}) {
            const std::string byField = fields_read_from(block, false, fromText);
            EXPECT_EQ(fields_read_from(block, true, fromText), byField) << c.prefix << ": " << c.lines << fromText;
        }
    }
}

TEST(ObjectFieldTexts, AssignedTextIsTheTextWhateverTheFieldHeld) {
    const std::string longer(300, 'x');
    const std::string held[] = {"", "short", "a text longer than the room of a short one", longer};
    const std::string texts[] = {"", "s", "fifteen chars..", "sixteen chars...", "a text longer than the room of a short one",
                                 std::string("with\0nul", 8), longer + "y"};
    for (const std::string& before : held)
        for (const std::string& text : texts) {
            std::string field = before;
            HVObject::assign_text(field, text);
            EXPECT_EQ(field, text) << before;
            // Read again into the same field, as a record read twice is.
            HVObject::assign_text(field, before);
            EXPECT_EQ(field, before) << text;
        }
}

// A field is the one whose tag is the text, as a comparison with every field's tag
// finds it: among tags that share their first character, differ only in size or
// in a NUL byte, and those too long for a key of their own.
TEST(ObjectFieldTexts, FoundFieldIsTheOneWhoseTagIsTheText) {
    using Take = HVObject::FieldTake;
    const std::string nul("l\0", 2);
    const HVFieldTexts fields{
        {Take::Value, "l"},   {Take::Value, "ld"},  {Take::Value, "lr"},   {Take::Value, nul},
        {Take::Value, "lpr"}, {Take::Value, "lxr"}, {Take::Value, "abcd"}, {Take::Value, "abce"},
        {Take::Value, "r"},   {Take::List, "\xff"}, {Take::Value, "\xff\x01"},
    };
    const std::string tags[] = {"l",    "ld",   "lr",   nul,    "lp",  "lpr",  "lxr", "lyr",      "abcd",
                                "abce", "abcf", "abc",  "abcde", "r",  "rl",   "ll",  "\xff",     "\xff\x01",
                                "\xff\x02", "\xfe", "x", "dl", std::string("r\0", 2), std::string("\0", 1)};
    for (const std::string& tag : tags) {
        int plain = -1;
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).tag == tag) plain = i;
        EXPECT_EQ(fields.find(tag.data(), tag.size()), plain) << tag;
        // Only the size given is the tag, whatever follows it.
        const std::string longer = tag + "d";
        EXPECT_EQ(fields.find(longer.data(), tag.size()), plain) << tag;
    }
}

}  // namespace
