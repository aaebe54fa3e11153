// How prayers, their schedules, people, events and the entry fields read their
// value fields: every one reads any text, good or bad, as the keyed operation
// with the field's typed value reads it.
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"
#include "LibObject/object/hvsrlvalue.h"
#include "LibVezaz/tests/prayertestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace prayertest;

// Named: the tests of a group are built as one unit.
namespace prayerreadpath {

// Most tests here build a block holding one field, feed it to two readers and require the same
// outcome from both. One reader is a bare field that goes through serialise_value; the other is a
// record created from the class name in the block. An outcome is the text of whatever was thrown
// plus the field's lines as written back, so values are compared in written form. The first test
// and the list test check known values instead, because comparing two readers cannot show an error
// they share. Reads and writes use the one format version below.
const int kCurrentVersion = 15;

TEST(PrayerReadPath, EveryFieldKindReadsItsValue) {
    auto prayer = read_prayer(read_fixture("every_field_v15.txt"), kCurrentVersion);
    ASSERT_TRUE(prayer);
    EXPECT_EQ(4, prayer->type_id());
    EXPECT_EQ(31, prayer->person_id());
    EXPECT_EQ((std::vector<int>{31, 40}), prayer->email_list());
    EXPECT_TRUE(prayer->manual_review());
    EXPECT_EQ(2, prayer->manual_selection());
    EXPECT_EQ(3, prayer->remaining_count());
    EXPECT_TRUE(prayer->has_contact_flag());
    EXPECT_EQ(6, prayer->prayer_group());
    EXPECT_DOUBLE_EQ(7.5, prayer->schedule().urgency());
    EXPECT_DOUBLE_EQ(-0.25, prayer->schedule().decrement());
    EXPECT_TRUE(prayer->schedule().is_event());
    EXPECT_TRUE(prayer->schedule().repeat().is_repeating());
    // The value holds an exclamation mark, a backslash and a line break, so it checks that the
    // separator character and the escapes come back as plain text.
    EXPECT_EQ("Rain! a\\b\nc", prayer->summary());
    EXPECT_EQ("That the dry season ends.\nSoon.", prayer->text());
    EXPECT_TRUE(prayer->bookmark());
    EXPECT_TRUE(prayer->preserve());
    // This must be an assertion that stops the test, because the next line takes element 0.
    ASSERT_EQ(1, prayer->old_updates().size());
    EXPECT_EQ("The first clouds came.", prayer->old_updates().at(0)->summary());
    EXPECT_EQ(21, prayer->id());
}

// One value field read through the keyed operation with its typed value, as
// the reference for the record's own reading.
template <class T>
class KeyedField : public HVObject {
public:
    // Without a fallback the adapter is built with no default at all, which the urgency field
    // needs; m_default is then value-initialised but not used.
    KeyedField(const std::string& prefix, const std::string& tag, const T& initial)
        : m_prefix(prefix), m_tag(tag), m_value(initial), m_hasDefault(false) {}
    KeyedField(const std::string& prefix, const std::string& tag, const T& initial, const T& fallback)
        : m_prefix(prefix), m_tag(tag), m_value(initial), m_default(fallback), m_hasDefault(true) {}

    // The adapter points at m_value, so a read changes the member directly. The same call serves
    // both directions: lines() passes a null input stream to write.
    int serialise(std::istream* in, std::ostream* out, const std::string&, int) override {
        HVSrlValue<T> adapter = m_hasDefault ? HVSrlValue<T>(&m_value, -1, m_default) : HVSrlValue<T>(&m_value, -1);
        return serialise_value(in, out, m_prefix, m_tag, adapter);
    }
    // Gives a changeable reference so that the repeat rule test can configure the rule after
    // reading it and before writing it.
    T& value() { return m_value; }
    // The field's lines as the keyed operation writes them.
    std::string lines() {
        std::ostringstream out;
        serialise(nullptr, &out, std::string(), kCurrentVersion);
        return out.str();
    }

private:
    std::string m_prefix;
    std::string m_tag;
    T m_value;
    T m_default{};
    bool m_hasDefault;
};

// The lines of the text that begin with the start.
std::string lines_beginning(const std::string& text, const std::string& start) {
    // A line shorter than the start fails the comparison and is left out. The line break is put
    // back on each match so that the result can be compared with the output of
    // KeyedField::lines().
    std::string found;
    for (const std::string& line : hvtest::lines_of(text))
        if (line.compare(0, start.size(), start) == 0) found += line + "\n";
    return found;
}

// What a read leaves: the technical text of a severe report ("" for none) and the
// field's written lines.
struct Outcome {
    std::string thrown;
    std::string lines;
};

// Both members are strings, so a nan that was read the same way twice compares equal, which the
// doubles themselves would not.
bool operator==(const Outcome& a, const Outcome& b) { return a.thrown == b.thrown && a.lines == b.lines; }

// Lets a failed EXPECT_EQ print both outcomes readably.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "thrown \"" << o.thrown << "\", lines \"" << o.lines << "\"";
}

template <class T>
Outcome keyed_outcome(KeyedField<T>& field, const std::string& block) {
    // The lines are taken even when the read threw, so the value left behind by a failed read is
    // compared too.
    Outcome outcome;
    outcome.thrown = hvtest::thrown_message([&] { field.read_from_text(block, kCurrentVersion); });
    outcome.lines = field.lines();
    return outcome;
}

// The record read from the block, and its lines of the full tag.
Outcome record_outcome(const std::string& block, const std::string& fullTag) {
    Outcome outcome;
    std::unique_ptr<HVObject> record;
    outcome.thrown = hvtest::thrown_message([&] {
        // The read may have set made before throwing, so both paths hand it to record, which then
        // owns it. The rethrow is needed for thrown_message to see the error. If no object was
        // made, the lines stay empty.
        HVObject* made = nullptr;
        try {
            HVObject::read_new_from_text(block, &made, kCurrentVersion);
        } catch (...) {
            record.reset(made);
            throw;
        }
        record.reset(made);
    });
    // The closing mark keeps one tag from matching a longer one: "!p!" does not match a line that
    // starts with "!pc!".
    if (record) outcome.lines = lines_beginning(written(*record, kCurrentVersion), "!" + fullTag + "!");
    return outcome;
}

// Texts as they stand in a file: "\\\\" there is one backslash of the value's
// own escaping.
const char* const kNumberTexts[] = {
    "4",  " 4",  "\t5", "4x", "x",  "",     "-",      "+7",          "-12",         "99999999999",
    "2147483647", "2147483648", "-2147483649", "1e3", "0x1F", "\\\\4", "\\4", "4\\\\n", "007", "- 4",
};
// 4294967297 is 2^32 + 1, which would become 1 if it were cut to 32 bits, so it shows whether both
// readers treat an oversized number alike.
const char* const kBoolTexts[] = {
    "1", "0", "2", "-1", " 1", "1x", "x", "", "01", "+1", "-0", "\\\\1", "10", "0.5", "1.0", "4294967297",
};
// 1e999 is too large for a double and 1e-400 too small, while -0 differs from 0 only in its sign.
const char* const kDoubleTexts[] = {
    "7.5", "-0.25", "1e3", "nan", "inf", "-inf", "x",  "",   "1.5.5", " 2",   "1e999",
    "0x10", "\\\\2.5", ".5", "5.", "-", "1e", "2.5e-3x", "4", "-0", "1e-400",
};

struct Field {
    const char* block;   // the class the block names
    const char* prefix;  // the field's prefix in that block
    const char* tag;
};

// For HVDPrayer, prefix "D", tag "P" and text "4" the result is "{HVDPrayer\n!D+P!4\n}\n"; with an
// empty prefix the plus sign goes too, as in "!t!4". The text is inserted as it stands, so it must
// already be escaped.
std::string block_with(const Field& field, const std::string& text) {
    const std::string prefix = field.prefix;
    const std::string fullTag = prefix.empty() ? field.tag : prefix + "+" + field.tag;
    return std::string("{") + field.block + "\n!" + fullTag + "!" + text + "\n}\n";
}

// Must join prefix and tag just as block_with does, or record_outcome would look for lines the
// record does not write.
std::string full_tag_of(const Field& field) {
    const std::string prefix = field.prefix;
    return prefix.empty() ? field.tag : prefix + "+" + field.tag;
}

// The initial value must be the one a new record of the class holds, since a text that does not
// parse may leave it in place. A null fallback selects the field without a default. Each text gets
// a new KeyedField, so no value carries over from the text before.
template <class T>
void expect_read_as_keyed(const Field& field, const char* const* texts, std::size_t count, const T& initial,
                          const T* fallback) {
    hvtest::QuietErrors quiet;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string block = block_with(field, texts[i]);
        KeyedField<T> keyed = fallback ? KeyedField<T>(field.prefix, field.tag, initial, *fallback)
                                       : KeyedField<T>(field.prefix, field.tag, initial);
        EXPECT_EQ(keyed_outcome(keyed, block), record_outcome(block, full_tag_of(field)))
            << field.block << " " << full_tag_of(field) << " \"" << texts[i] << "\"";
    }
}

// Takes the count from the array type and passes the fallback by address, for fields that have a
// default.
template <class T, std::size_t N>
void expect_read_as_keyed(const Field& field, const char* const (&texts)[N], const T& initial,
                          const T& fallback) {
    expect_read_as_keyed(field, texts, N, initial, &fallback);
}

TEST(PrayerReadPath, IdAndCountFieldsReadAnyTextAsTheirTypedValue) {
    const struct {
        Field field;
        int fallback;
    } cases[] = {
        {{"HVDPrayer", "", "t"}, -1}, {{"HVDPrayer", "", "p"}, -1},    {{"HVDPrayer", "", "ms"}, 0},
        {{"HVDPrayer", "", "pc"}, 0}, {{"HVDPrayer", "", "g"}, -1},    {{"HVDPrayer", "D", "P"}, -2},
        {{"HVDPrayer", "D", "Y"}, -2}, {{"HVDJournal", "D", "P"}, -2}, {{"HVDEntry", "", "Y"}, -2},
    };
    // The fallback serves as both the starting value and the default, so it must match what the
    // class itself uses: -1, 0 or -2 depending on the field.
    for (const auto& c : cases) expect_read_as_keyed(c.field, kNumberTexts, c.fallback, c.fallback);
}

TEST(PrayerReadPath, FlagFieldsReadAnyTextAsTheirTypedValue) {
    const Field cases[] = {
        {"HVDPrayer", "", "mr"},        {"HVDPrayer", "", "cn"},   {"HVDPrayer", "D", "bm"},
        {"HVDPrayer", "D", "ps"},       {"HVDJournal", "D", "bm"}, {"HVDEntry", "", "ps"},
        {"HVDPrayerSchedule", "", "e"},
    };
    for (const Field& field : cases) expect_read_as_keyed(field, kBoolTexts, false, false);
}

TEST(PrayerReadPath, NumberFieldsReadAnyTextAsTheirTypedValue) {
    expect_read_as_keyed({"HVDPrayerSchedule", "", "d"}, kDoubleTexts, 0.0, 0.0);
    expect_read_as_keyed({"HVDPrayer", "D", "p"}, kDoubleTexts, 0.0, 0.0);
    expect_read_as_keyed({"HVDEntry", "", "p"}, kDoubleTexts, 0.0, 0.0);
    // The urgency has no default: a text that does not parse keeps a new
    // schedule's.
    const double urgency = HVDPrayerSchedule().urgency();
    // The cast is needed because the template cannot deduce a pointer to T from a bare nullptr.
    // The array decays to a pointer in this overload, so its size is passed separately.
    expect_read_as_keyed({"HVDPrayerSchedule", "", "u"}, kDoubleTexts, std::size(kDoubleTexts), urgency,
                         static_cast<const double*>(nullptr));
}

TEST(PrayerReadPath, DateFieldsReadAnyTextAsTheirTypedValue) {
    const char* const texts[] = {
        "000012280102024000000", "", "x", "0000", "000012280102024000000junk", "\\\\000012280102024000000",
        " 000012280102024000000", "-1", "000000000009998000000",
    };
    const Field cases[] = {
        {"HVDPrayer", "", "ld"}, {"HVDPrayer", "", "fc"}, {"HVDPrayer", "D", "S"},
        {"HVDPerson", "", "rm"}, {"HVDPerson", "", "lc"}, {"HVDEvent", "E", "K"},
    };
    const HVDate never = HVDate::end_of_time();
    for (const Field& field : cases) expect_read_as_keyed(field, texts, never, never);
}

TEST(PrayerReadPath, SlotAndProgressFieldsReadAnyTextAsTheirTypedValue) {
    const char* const slotTexts[] = {
        "000012000202024000000=000013000202024000000", "000010100102024000000&", "", "x", "000012000202024000000",
        "000012000202024000000=", "\\\\000010100102024000000&", "000012000202024000000&junk",
    };
    // Both ends are set explicitly to the end of time, and this slot is the starting value and the
    // default for both classes.
    HVDateSlot open;
    open.m_start = HVDate::end_of_time();
    open.m_end = HVDate::end_of_time();
    for (const Field& field : {Field{"HVDPrayer", "D", "T"}, Field{"HVDJournal", "D", "T"}})
        expect_read_as_keyed(field, slotTexts, open, open);
    // Besides a complete value, the texts leave out the second part, leave out the first, or put a
    // letter where the second number belongs.
    const char* const progressTexts[] = {
        "0000000000005400@50.000000000000@", "", "x", "0000000000005400@", "@50@", "0000000000005400@x@",
        "\\\\0000000000005400@50.000000000000@",
    };
    for (const Field& field : {Field{"HVDPrayer", "D", "d"}, Field{"HVDEntry", "", "d"}})
        expect_read_as_keyed(field, progressTexts, HVProgress(), HVProgress());
}

TEST(PrayerReadPath, PersonFieldsReadAnyTextAsTheirTypedValue) {
    // Unlike the other flags tested here, this one starts as true and defaults to true.
    expect_read_as_keyed({"HVDPerson", "", "cn"}, kBoolTexts, true, true);
    // A list takes every line of its tag, those that do not parse as 0.
    HVDPerson person;
    // The five g lines give 4, 0, 7, 9, 0: "x" and the empty text become 0, while the leading
    // space and the escaped backslash are passed over. The name line in between does not interrupt
    // the list, and the order of the lines is kept.
    const std::string block = "{HVDPerson\n!g!4\n!g!x\n!n!Ann\n!g! 7\n!g!\\\\9\n!g!\n}\n";
    ASSERT_EQ(HVErrC_ok, person.read_from_text(block, kCurrentVersion));
    EXPECT_EQ((std::vector<int>{4, 0, 7, 9, 0}), person.groups());
    EXPECT_EQ("Ann", person.first_name());
}

// The caller owns the record that make returns. The fallback is kept per class because the three
// classes do not share one default rule.
struct RuleField {
    Field field;
    std::function<HVObject*()> make;  // a record of the block's class
    HVDateRepeat fallback;
};

// A rule read by the keyed operation is configured as the record configures its
// own before the two are compared.
TEST(PrayerReadPath, RepeatRulesReadAnyTextAsTheirTypedValue) {
    const char* const texts[] = {
        "T=2@N=3;", "T=2@N=3", "T=2@N=3;T=1@N=9;", "", "T=3@N=1@D=1,4;", "\\\\T=2@N=3;", "T=2@N=3\\\\;x",
        "T=3@N=1@D=2@A=36000@O=3610;", "nonsense;", "T=9;",
    };
    const RuleField cases[] = {
        {{"HVDPrayerSchedule", "", "r"}, [] { return new HVDPrayerSchedule(); }, HVDateRepeat::s_default},
        {{"HVDPerson", "", "en"}, [] { return new HVDPerson(); }, hvvezaz_empty_repeat()},
        {{"HVDEvent", "", "rp"}, [] { return new HVDEvent(); }, HVDateRepeat()},
    };
    hvtest::QuietErrors quiet;
    for (const RuleField& c : cases) {
        for (const char* text : texts) {
            const std::string block = block_with(c.field, text);
            KeyedField<HVDateRepeat> keyed(c.field.prefix, c.field.tag, c.fallback, c.fallback);
            Outcome expected;
            // keyed_outcome cannot be used here, because the rule has to be configured between the
            // read and the write. Both steps run inside the capture, so an error from either is
            // recorded, and a read that throws skips the configuring.
            expected.thrown = hvtest::thrown_message([&] {
                keyed.read_from_text(block, kCurrentVersion);
                std::unique_ptr<HVObject> config(c.make());
                keyed.value().configure(dynamic_cast<HVRepeatConfig*>(config.get()));
            });
            expected.lines = keyed.lines();
            EXPECT_EQ(expected, record_outcome(block, full_tag_of(c.field))) << c.field.block << " " << text;
        }
    }
}

}  // namespace prayerreadpath
