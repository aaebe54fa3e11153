#ifndef HVSRLTEXT_H
#define HVSRLTEXT_H

#include <istream>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

// The text of one value of the object format, per type. Types with a text form
// of their own (read_text and write_text, as repeat rules have) are written with it
// and read from the characters up to and including the first ";"; every other type
// goes through its stream operators. A read answers whether the value parsed; a
// value of a stream-read type is changed only then.

template <class T, class = void>
struct hv_has_text_form : std::false_type {};

template <class T>
struct hv_has_text_form<T, std::void_t<decltype(std::declval<T&>().read_text(std::string())),
                                       decltype(std::declval<T&>().write_text())>>
    : std::true_type {};

// Doubles in the shortest form that reads back to the same value, or with the
// stream's precision when it was switched to fixed notation; ints in decimal;
// chars as the byte itself; bools as 1 or 0.
void hv_srl_write_value(std::ostream& out, double value);
void hv_srl_write_value(std::ostream& out, int value);
void hv_srl_write_value(std::ostream& out, char value);
void hv_srl_write_value(std::ostream& out, bool value);
bool hv_srl_read_value(std::istream& in, char& value);
bool hv_srl_read_value(std::istream& in, bool& value);
// As the stream extraction reads them (blanks skipped, then the longest number),
// straight from the characters of a text stream.
bool hv_srl_read_value(std::istream& in, int& value);
bool hv_srl_read_value(std::istream& in, double& value);
// The characters up to and including the first ";", or to the end.
std::string hv_srl_read_rule_text(std::istream& in);

// Ints and doubles are read and printed without a stream, from and into the
// characters themselves: the same texts and values as through a fresh stream.
template <class T>
struct hv_srl_plain : std::integral_constant<bool, std::is_same<T, int>::value ||
                                                       std::is_same<T, double>::value> {};
// Room that a plain print may take.
const int kSrlPlainRoom = 400;
// As the stream extraction reads [begin, end); the value changes only when it parsed.
bool hv_srl_parse_value(const char* begin, const char* end, int& value);
bool hv_srl_parse_value(const char* begin, const char* end, double& value);
// A bool as the stream extraction reads it in numeric form: a number that is 0 or 1.
bool hv_srl_parse_value(const char* begin, const char* end, bool& value);
// Prints as hv_srl_write_value into a fresh stream, for a double switched to fixed
// notation with decimals when decimals > 0; answers the end, or null when it did not
// fit kSrlPlainRoom.
char* hv_srl_print_value(char* out, int value, int decimals);
char* hv_srl_print_value(char* out, double value, int decimals);

template <class T>
void hv_srl_write_value(std::ostream& out, const T& value) {
    if constexpr (hv_has_text_form<T>::value)
        out << const_cast<T&>(value).write_text();
    else
        out << value;
}

template <class T>
bool hv_srl_read_value(std::istream& in, T& value) {
    if constexpr (hv_has_text_form<T>::value) {
        // In place: the rule keeps what its text does not name, and its reader
        // reports a text it rejects itself.
        value.read_text(hv_srl_read_rule_text(in));
        return true;
    } else {
        T parsed(value);
        if (!(in >> parsed)) return false;
        value = parsed;
        return true;
    }
}

#endif
