// Typed value fields read in one walk over a block's entries take the values,
// the defaults and the entries that the keyed operation of each field takes.
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvfieldtexts.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvsrlvalue.h"
#include "LibObject/object/hvsrltext.h"
#include "LibObject/object/hvsrlvaluevector.h"
#include "LibCore/textstr/escapetext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const HVFieldTexts kTypedFields{
    {HVObject::FieldTake::Value, "n"},
    {HVObject::FieldTake::Value, "x"},
    {HVObject::FieldTake::TypedList, "e"},
    {HVObject::FieldTake::Value, "s"},
};

// An int (default -1), a double (default 2.5), a list of ints and a text, read
// in one walk or by the keyed operations one after the other.
class HVTestTypedReader : public HVObject {
public:
    HVTestTypedReader() { register_class(); }
    HVTestTypedReader(const HVTestTypedReader& other) = default;
    HVTestTypedReader& operator=(const HVTestTypedReader& other) = default;
    void register_class() override { HVObject::register_class("HVTestTypedReader", &create); }
    static int create(HVObject** out, const HVObject* source) {
        return hv_create_object<HVTestTypedReader>(out, source, "HVTestTypedReader");
    }
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override {
        if (in == nullptr) return HVObject::serialise(in, out, prefix, version);
        HVSrlValue<int> number(&m_number, -1, -1);
        HVSrlValue<double> real(&m_real, -1, 2.5);
        HVSrlValueVector<int> list(&m_list);
        if (s_oneWalk) {
            HVSrl* const adapters[] = {&number, &real, &list, nullptr};
            m_text.clear();  // as the keyed text operation clears it
            return take_typed_fields(s_prefix, kTypedFields, adapters, [this](int, std::string_view text) {
                m_text.assign(text);
                return 0;
            });
        }
        for (int status : {serialise_value(in, out, s_prefix, "n", number), serialise_value(in, out, s_prefix, "x", real),
                           serialise_value(in, out, s_prefix, "e", list),
                           serialise_string(in, out, s_prefix, "s", m_text, true)})
            if (status < 0) return status;
        return 0;
    }

    static bool s_oneWalk;
    static std::string s_prefix;
    int m_number = 7;
    double m_real = 7;
    std::vector<int> m_list{7};
    std::string m_text = "before";
};

bool HVTestTypedReader::s_oneWalk = false;
std::string HVTestTypedReader::s_prefix;

std::string typed_read_from(const std::string& block, bool oneWalk) {
    HVTestTypedReader::s_oneWalk = oneWalk;
    HVObject* made = nullptr;
    const int status = HVObject::read_new_from_text(block, &made, 0);
    const std::unique_ptr<HVObject> owned(made);
    if (status != 0 || made == nullptr) return "failed " + std::to_string(status);
    const auto& read = *static_cast<HVTestTypedReader*>(made);
    std::ostringstream text;
    text << read.m_number << "|" << read.m_real << "|";
    for (const int each : read.m_list) text << each << ",";
    text << "|" << read.m_text << "|";
    read.write_unread_entries(text);
    return text.str();
}

TEST(ObjectTypedFields, OneWalkReadsWhatTheKeyedOperationsRead) {
    const HVTestTypedReader registered;
    const struct {
        const char* prefix;
        const char* lines;
    } cases[] = {
        {"", ""},
        {"", "!n!12\n!x!0.25\n!e!3\n!e!4\n!s!A text\n"},
        {"", "!s!Second first\n!e!9\n!n!5\n!n!6\n!other!kept\n"},
        {"", "!n!not a number\n!x!\n"},
        {"", "!s!Back\\\\slash\n!e!1\n"},
        {"P", "!P+n!3\n!n!4\n!P+e!8\n!e!9\n!P+s!mine\n"},
    };
    for (const auto& c : cases) {
        HVTestTypedReader::s_prefix = c.prefix;
        const std::string block = std::string("{HVTestTypedReader\n") + c.lines + "}\n";
        EXPECT_EQ(typed_read_from(block, false), typed_read_from(block, true)) << c.lines;
    }
}

// A number's text is read as its unescaped text parses, whatever shortcut plain
// digits take: near an int's limits, with signs, blanks, leading zeros, points,
// exponents, other characters and backslashes. A text that does not parse leaves
// the value.
const std::string kNumberTexts[] = {"", "0", "7", "128", "00012", "123456789", "999999999", "1000000000",
                                    "2147483647", "2147483648", "9999999999", "99999999999999999999", "-5",
                                    "-2147483648", "-2147483649", "+7", "+", "-", " 12", "12 ", "1a", "a1",
                                    "1.5", "7.", "1e3", "-0", "nan", "\\1", "1\\2", "\\", "12\\",
                                    std::string("1\0" "2", 3)};

TEST(ObjectTypedFields, IntTextReadsAsItsUnescapedTextParses) {
    for (const std::string& text : kNumberTexts) {
        std::string unescaped;
        append_unescaped(unescaped, text.data(), text.data() + text.size());
        for (const int before : {-1, 42, std::numeric_limits<int>::min()}) {
            int plain = before;
            hv_srl_parse_value(unescaped.data(), unescaped.data() + unescaped.size(), plain);
            int read = before;
            HVObject::read_typed_text(text, read);
            EXPECT_EQ(read, plain) << text;
        }
    }
}

TEST(ObjectTypedFields, DoubleTextReadsAsItsUnescapedTextParses) {
    // Compared bit for bit: a sign of zero and a value that is no number count too.
    const auto bits = [](double value) {
        std::uint64_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        return word;
    };
    for (const std::string& text : kNumberTexts) {
        std::string unescaped;
        append_unescaped(unescaped, text.data(), text.data() + text.size());
        for (const double before : {-1.0, 2.5, -0.0}) {
            double plain = before;
            hv_srl_parse_value(unescaped.data(), unescaped.data() + unescaped.size(), plain);
            double read = before;
            HVObject::read_typed_text(text, read);
            EXPECT_EQ(bits(read), bits(plain)) << text;
        }
    }
}

}  // namespace
