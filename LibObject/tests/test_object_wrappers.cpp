// The field adapters: defaults that write no line, doubles, dates, repeat
// rules, vectors and string maps.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvprogress.h"
#include "LibObject/object/hvsrlvaluearray.h"
#include "LibObject/tests/objecttestsupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Writes one field through its adapter as a holder's field line ("" for no line).
std::string field_line(HVSrl& adapter, const std::string& tag = "v") {
    // A holder of its own per call keeps entries of one field from reaching another.
    HVObject holder;
    std::ostringstream out;
    // A null input with an output stream selects writing. EXPECT is used because ASSERT cannot
    // stand in a function that returns a value.
    EXPECT_EQ(holder.serialise_value(nullptr, &out, "", tag, adapter), HVErrC_ok);
    return out.str();
}

// Reads a field through its adapter from the given entry lines.
void read_field(HVSrl& adapter, const std::string& lines, const std::string& tag = "v") {
    HVObject holder;
    std::istringstream entries(lines);
    holder.read_entries(entries);
    // The entries already sit in the holder, so this empty stream only tells serialise_value to
    // read rather than write.
    std::istringstream none;
    holder.serialise_value(&none, nullptr, "", tag, adapter);
}

TEST(ObjectWrapper, DefaultValuesWriteNoLine) {
    int number = 0;
    // The third argument is the default: a value equal to it writes no line, and a read that finds
    // no entry puts it back.
    HVSrlValue<int> withDefault(&number, -1, 0);
    EXPECT_EQ(field_line(withDefault), "");
    number = 7;
    EXPECT_EQ(field_line(withDefault), "!v!7\n");
    read_field(withDefault, "");
    EXPECT_EQ(number, 0);

    int kept = 5;
    // Without a default there is nothing to fall back on or leave out: a missing entry keeps the
    // 5, and even a 0 is written.
    HVSrlValue<int> noDefault(&kept, -1);
    read_field(noDefault, "!other!1\n");
    EXPECT_EQ(kept, 5);
    kept = 0;
    EXPECT_EQ(field_line(noDefault), "!v!0\n");

    HVDate unset;
    HVSrlValue<HVDate> date(&unset, -1, HVDate());
    EXPECT_EQ(field_line(date), "");
    HVId id;
    HVSrlValue<HVId> idField(&id, -1, HVId());
    EXPECT_EQ(field_line(idField), "");
    // An id is written as its three numbers, each closed by a slash, with the sign of a negative
    // part kept.
    id = HVId(3, -1, 2);
    EXPECT_EQ(field_line(idField), "!v!3/-1/2/\n");
}

// A time value at its default writes no line; another value writes one that reads
// back equal.
template <class T>
void expect_default_and_round_trip(const T& other) {
    // T() must compare equal to a default-constructed T, or the first check fails. T also needs
    // assignment and ==.
    T value;
    HVSrlValue<T> field(&value, -1, T());
    EXPECT_EQ(field_line(field), "");
    value = other;
    const std::string line = field_line(field);
    EXPECT_NE(line, "");
    T back;
    HVSrlValue<T> reader(&back, -1, T());
    read_field(reader, line);
    EXPECT_TRUE(back == other) << line;
}

TEST(ObjectWrapper, TimeValuesOfTheDateLayer) {
    const HVDate date = HVDate::from_fields(2026, 12, 15, 6, 30, 5, 0, 0);
    expect_default_and_round_trip(date);
    // 90061 seconds are 1 day, 1 hour, 1 minute and 1 second (86400 + 3600 + 60 + 1), so a text
    // form that drops one of these units would not read back equal.
    expect_default_and_round_trip(HVDuration::from_seconds(90061));
    HVDateSlot slot;
    slot.set_start_duration(date, HVDuration::from_seconds(3600), true);
    expect_default_and_round_trip(slot);
    HVProgress progress;
    progress.set_duration(HVDuration::from_seconds(600));
    // The half in 42.5 would reveal a text form that keeps whole numbers only.
    progress.set_completion(42.5);
    expect_default_and_round_trip(progress);
}

TEST(ObjectWrapper, RepeatRuleThroughItsTextForm) {
    HVDateRepeat rule;
    rule.read_text("T=2@N=3;");
    // The checks compare with the text the rule writes itself, so they do not depend on it being
    // spelled like the text read above.
    const std::string text = rule.write_text();
    // The last part of the test cuts off one character and relies on it being the semicolon, so
    // the test stops here if it is not.
    ASSERT_EQ(text.back(), ';');
    HVSrlValue<HVDateRepeat> field(&rule, -1);
    HVDateRepeat back;
    HVSrlValue<HVDateRepeat> reader(&back, -1);
    read_field(reader, field_line(field));
    EXPECT_EQ(back.write_text(), text);
    HVDateRepeat unterminated;
    HVSrlValue<HVDateRepeat> third(&unterminated, -1);
    // The closing semicolon is optional on reading: the same text without it must give the same
    // rule.
    read_field(third, "!v!" + text.substr(0, text.size() - 1) + "\n");
    EXPECT_EQ(unterminated.write_text(), text);
}

TEST(ObjectWrapper, DoublesInTheShortestExactForm) {
    const struct {
        double value;
        int precision;
        const char* line;
    } cases[] = {
        {25e6, -1, "!v!2.5e+07\n"},
        {0.1, -1, "!v!0.1\n"},
        {1234567.89, -1, "!v!1234567.89\n"},
        {2.0 / 3.0, -1, "!v!0.6666666666666666\n"},
        {-3, -1, "!v!-3\n"},
        {0.1, 15, "!v!0.100000000000000\n"},
        {25e6, 2, "!v!25000000.00\n"},
    };
    // Precision -1 asks for the shortest text that reads back exactly, in whichever notation is
    // shorter: 2.5e+07 has 7 characters against 8 for 25000000. A precision from 0 up asks for
    // that many decimals, zeros included.
    for (const auto& c : cases) {
        double value = c.value;
        HVSrlValue<double> field(&value, c.precision);
        EXPECT_EQ(field_line(field), c.line);
        double back = 0;
        HVSrlValue<double> reader(&back, -1);
        read_field(reader, c.line);
        // Fixed decimals may round digits away, so only the shortest form has to give the same
        // double back.
        if (c.precision < 0) {
            EXPECT_EQ(back, c.value) << c.line;
        }
    }
}

// Fixed notation is printed without to_chars where the value allows: the same bytes,
// ties rounded to even, signs of zero kept, values too large or too small left to it.
TEST(ObjectWrapper, FixedDecimalsAreThoseOfToChars) {
    // 0.125 and 0.375 are exact ties at two decimals and go to the even digit, 0.12 and 0.38.
    // 1.005 only looks like a tie, as binary cannot hold it exactly. 1.8e19 lies just below 2^64,
    // about 1.845e19, and 5e-324 is the smallest positive double.
    std::vector<double> values = {0.125, 0.375, 2.5, -2.675, 1.005, 0.005, 0.015, -0.0, 0.0,
                                   123456.785, 9007199254740993.0, 1e18, 1.8e19, 1e300, 1e-300,
                                   5e-324, -1e-7, 0.1, 25e6};
    std::uint64_t state = 88172645463325252ull;  // a fixed sequence of arbitrary doubles
    for (int i = 0; i < 2000; ++i) {
        // A xorshift step: a state that is not zero never becomes zero, so the sequence does not
        // get stuck.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Odd rounds give multiples of 1/64, which are exact and often ties: 16/64 is 0.25,
        // halfway at one decimal. Even rounds scale a 53-bit integer by a power from 2^0 down to
        // 2^-89, which spreads the magnitudes.
        values.push_back(i % 2 ? static_cast<double>(state % 100000000) / 64.0
                               : std::ldexp(static_cast<double>(state >> 11), -static_cast<int>(state % 90)));
    }
    for (double value : values) {
        for (int precision : {1, 2, 3, 6, 9, 15, 17, 20}) {
            // The longest text comes from 1e300 with 20 decimals: 301 digits, the point and 20
            // more make 322 characters, which fit.
            char expected[400];
            char* const end = std::to_chars(expected, expected + sizeof expected, value,
                                            std::chars_format::fixed, precision).ptr;
            HVSrlValue<double> field(&value, precision);
            EXPECT_EQ(field_line(field), "!v!" + std::string(expected, end) + "\n")
                << value << " with " << precision;
        }
    }
}

TEST(ObjectWrapper, NanIsNeverTheDefault) {
    double value = std::numeric_limits<double>::quiet_NaN();
    // NaN equals nothing, not even itself, so value and default do not match although both are
    // NaN.
    HVSrlValue<double> field(&value, -1, std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(field.is_default());
}

TEST(ObjectWrapper, BoolAndChar) {
    bool flag = true;
    HVSrlValue<bool> boolField(&flag, -1, false);
    EXPECT_EQ(field_line(boolField), "!v!1\n");
    flag = false;
    // The flag becomes true here so that the next read shows the default replacing it, not an old
    // false left standing.
    read_field(boolField, "!v!1\n");
    EXPECT_TRUE(flag);
    read_field(boolField, "!v!yes\n");
    EXPECT_FALSE(flag);  // does not parse: the default

    char letter = ' ';
    HVSrlValue<char> charField(&letter, -1, 'a');
    // A blank is a value like any other and is not trimmed, on writing or on reading.
    EXPECT_EQ(field_line(charField), "!v! \n");
    letter = 'z';
    read_field(charField, "!v! \n");
    EXPECT_EQ(letter, ' ');
    // An empty text holds no character, so the default replaces the blank read before.
    read_field(charField, "!v!\n");
    EXPECT_EQ(letter, 'a');
}

TEST(ObjectWrapper, ValueThatDoesNotParseLeavesTheDefault) {
    int number = 9;
    HVSrlValue<int> field(&number, -1, 4);
    read_field(field, "!v!abc\n");
    EXPECT_EQ(number, 4);
    // Leading digits are enough: 12abc gives 12, while abc has none and falls back to 4.
    read_field(field, "!v!12abc\n");
    EXPECT_EQ(number, 12);
}

TEST(ObjectWrapper, VectorsWriteOneLinePerElement) {
    std::vector<int> numbers{3, -1, 3};
    HVSrlValueVector<int> field(&numbers);
    EXPECT_EQ(field_line(field), "!v!3\n!v!-1\n!v!3\n");
    // Reading replaces the content instead of adding to it, so no entries means an empty vector.
    read_field(field, "");
    EXPECT_TRUE(numbers.empty());
    // An entry with another tag in between is passed over, and the order of the matching ones is
    // kept.
    read_field(field, "!v!5\n!w!1\n!v!6\n");
    EXPECT_EQ(numbers, (std::vector<int>{5, 6}));

    std::vector<HVId> ids;
    HVSrlValueVector<HVId> idField(&ids);
    // An empty entry still counts as an element, holding a default id.
    read_field(idField, "!v!1/2/3/\n!v!\n");
    EXPECT_EQ(ids, (std::vector<HVId>{HVId(1, 2, 3), HVId()}));
    // Two ids were read, so index 2 is the first one out of range.
    EXPECT_THROW(idField.write_one(std::cout, 2), HVErrDetails);
    // The shared HVError instance is emptied so that this expected failure does not carry over
    // into later tests.
    HVError::instance()->clear_details();
}

TEST(ObjectWrapper, ValueArrayOfRecords) {
    HVPtrArray<HVId> array(true);
    HVSrlValueArray<HVId> field(&array);
    read_field(field, "!v!1/1/1/\n!v!2/2/2/\n");
    ASSERT_EQ(array.size(), 2);
    EXPECT_EQ(*array.at(1), HVId(2, 2, 2));
    EXPECT_EQ(field_line(field), "!v!1/1/1/\n!v!2/2/2/\n");
    std::string message;
    // The message is checked as well as the throw. If nothing is thrown, it stays empty and the
    // comparison below fails.
    try {
        field.write_one(std::cout, 5);
    } catch (const HVErrDetails& details) {
        message = details.message(0);
    }
    HVError::instance()->clear_details();
    EXPECT_EQ(message, "Index 5 out of range 2");
}

TEST(ObjectWrapper, StringMapUniqueAndRepeatedKeys) {
    HVStringMap map(true);
    HVSrlStringMapArray unique(&map, true);
    // With unique keys the second a replaces the first and moves to the end: b=x comes first, then
    // a=2.
    read_field(unique, "!v!a=1\n!v!b=x\n!v!a=2\n");
    ASSERT_EQ(map.array().size(), 2);
    EXPECT_EQ(*map.array().at(1), "2");
    EXPECT_EQ(*map.find("a"), "2");

    HVSrlStringMapArray repeated(&map, false);
    // Repeated keys are all kept, and find answers the later one. A line without an equals sign
    // goes under the empty key with its whole text as value.
    read_field(repeated, "!v!a=1\n!v!a=2\n!v!novalue\n");
    ASSERT_EQ(map.array().size(), 3);
    EXPECT_EQ(*map.find("a"), "2");
    EXPECT_EQ(*map.find(""), "novalue");
}

TEST(ObjectWrapper, StringMapValueKeepsAllItsLines) {
    HVStringMap map(true);
    map.add(new std::string("first\nsecond=x\n"), "k");
    HVSrlStringMapArray field(&map, false);
    const std::string line = field_line(field);
    // Each line break of the value stands as two backslashes and an n, so the entry stays on one
    // line. Only the first equals sign parts key from value, so the one in second=x survives.
    EXPECT_EQ(line, "!v!k=first\\\\nsecond=x\\\\n\n");
    HVStringMap back(true);
    HVSrlStringMapArray reader(&back, false);
    read_field(reader, line);
    ASSERT_NE(back.find("k"), nullptr);
    EXPECT_EQ(*back.find("k"), "first\nsecond=x\n");
}

TEST(ObjectWrapper, SingleNestedObjectWithoutItsTagStaysAsItWas) {
    HVTestLeaf leaf;
    leaf.m_text = "kept";
    HVSrlObject<HVTestLeaf> field(&leaf, 0);
    HVObject holder;
    std::istringstream none;
    // A missing tag is no error but answers HVErrC_okEndOfFile, and the nested object is not
    // reset.
    EXPECT_EQ(holder.serialise_objects(&none, nullptr, "", "leaf", field), HVErrC_okEndOfFile);
    EXPECT_EQ(leaf.m_text, "kept");
}

TEST(ObjectWrapper, Dumps) {
    HVPtrArray<HVTestLeaf> leaves(true);
    HVSrlObjectArray<HVTestLeaf> objects(&leaves, 0);
    std::ostringstream out;
    objects.dump(out, 0);
    EXPECT_EQ(out.str(), "HVSrlObjectArray\n Base Class\n    HVSrl\n");
    HVStringMap map(true);
    HVSrlStringMapArray strings(&map, true);
    std::ostringstream mapOut;
    strings.dump(mapOut, 0);
    EXPECT_EQ(mapOut.str(), "HVSrlObjectArray\n forceUnique: 1\n Base Class\n    HVSrl\n");
}

}  // namespace
