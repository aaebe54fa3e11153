// The text of one value of the object format, per type: doubles in their shortest
// exact form, types with a text form of their own, the rest by stream operators.
#include "LibObject/object/hvsrltext.h"

#include "LibObject/object/hvblockoutput.h"

#include "LibObject/object/hvtextinput.h"

#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <limits>
#include <string>
#include <typeinfo>

namespace {

// Numbers are printed straight into the buffer of the block being written; into
// any other stream through a buffer on the stack.
template <std::size_t Room, class Print>
void print_number(std::ostream& out, Print print) {
    if (HVBlockOutput* const block = HVBlockOutput::of(out)) {
        char* const begin = block->room(Room);
        char* const end = print(begin, begin + Room);
        if (end) block->advance(end);
        return;
    }
    char buffer[Room];
    if (char* const end = print(buffer, buffer + Room))
        out.write(buffer, static_cast<std::streamsize>(end - buffer));
}

const std::uint64_t kPowersOfTen[] = {1ull,
                                      10ull,
                                      100ull,
                                      1000ull,
                                      10000ull,
                                      100000ull,
                                      1000000ull,
                                      10000000ull,
                                      100000000ull,
                                      1000000000ull,
                                      10000000000ull,
                                      100000000000ull,
                                      1000000000000ull,
                                      10000000000000ull,
                                      100000000000000ull,
                                      1000000000000000ull,
                                      10000000000000000ull,
                                      100000000000000000ull};

// Fixed notation as to_chars writes it (the exact value rounded to the decimals,
// a tie to even), in integers: the value times ten to the decimals, when that fits
// 64 bits; null when it does not, for to_chars to do. Much cheaper than to_chars.
char* fixed_in_integers(char* out, double value, int precision) {
    if (precision < 0 || precision > 17) return nullptr;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0x7ff) return nullptr;
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    int exponent = biased == 0 ? -1074 : biased - 1075;
    if (biased != 0) mantissa |= std::uint64_t(1) << 52;
    std::uint64_t scaled;
    if (mantissa == 0) {
        scaled = 0;
    } else if (exponent >= 0) {
        if (exponent > 10) return nullptr;
        const unsigned __int128 whole = static_cast<unsigned __int128>(mantissa << exponent) * kPowersOfTen[precision];
        if (whole >> 64) return nullptr;
        scaled = static_cast<std::uint64_t>(whole);
    } else {
        if (exponent < -120) return nullptr;
        const unsigned shift = static_cast<unsigned>(-exponent);
        const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kPowersOfTen[precision];
        const unsigned __int128 quotient = product >> shift;
        if (quotient >> 64) return nullptr;
        scaled = static_cast<std::uint64_t>(quotient);
        const unsigned __int128 rest = product - (quotient << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (scaled & 1))) {
            if (scaled == std::numeric_limits<std::uint64_t>::max()) return nullptr;
            ++scaled;
        }
    }
    if (bits >> 63) *out++ = '-';
    char digits[24];
    char* const end = std::to_chars(digits, digits + sizeof digits, scaled).ptr;
    int count = static_cast<int>(end - digits);
    if (count <= precision) {  // leading zeros: "0." and zeros before the digits
        *out++ = '0';
        *out++ = '.';
        for (int i = count; i < precision; ++i) *out++ = '0';
        std::memcpy(out, digits, static_cast<std::size_t>(count));
        return out + count;
    }
    const int whole = count - precision;
    std::memcpy(out, digits, static_cast<std::size_t>(whole));
    out += whole;
    if (precision == 0) return out;
    *out++ = '.';
    std::memcpy(out, digits + whole, static_cast<std::size_t>(precision));
    return out + precision;
}

// The value into [begin, end): fixed notation with the precision, or the shortest
// form that reads back to it; null when it does not fit.
char* print_double(char* begin, char* end, double value, bool fixed, int precision) {
    if (fixed)
        if (char* const written = fixed_in_integers(begin, value, precision)) return written;
    const std::to_chars_result result =
        fixed ? std::to_chars(begin, end, value, std::chars_format::fixed, precision)
              : std::to_chars(begin, end, value);
    return result.ec == std::errc() ? result.ptr : nullptr;
}

}  // namespace

void hv_srl_write_value(std::ostream& out, double value) {
    const bool fixed = (out.flags() & std::ios::fixed) != 0;
    const int precision = static_cast<int>(out.precision());
    bool printed = true;
    // Room for fixed notation of the largest double with some decimals.
    print_number<kSrlPlainRoom>(out, [&](char* begin, char* end) -> char* {
        char* const written = print_double(begin, end, value, fixed, precision);
        printed = written != nullptr;
        return written;
    });
    if (!printed) out << value;
}

void hv_srl_write_value(std::ostream& out, int value) {
    print_number<16>(out, [value](char* begin, char*) { return hv_srl_print_value(begin, value, 0); });
}

char* hv_srl_print_value(char* out, double value, int decimals) {
    return print_double(out, out + kSrlPlainRoom, value, decimals > 0, decimals);
}

char* hv_srl_print_value(char* out, int value, int) { return std::to_chars(out, out + 16, value).ptr; }

void hv_srl_write_value(std::ostream& out, char value) { out.put(value); }

void hv_srl_write_value(std::ostream& out, bool value) { out.put(value ? '1' : '0'); }

bool hv_srl_read_value(std::istream& in, char& value) {
    const int c = in.get();
    if (c == std::char_traits<char>::eof()) return false;
    value = static_cast<char>(c);
    return true;
}

bool hv_srl_read_value(std::istream& in, bool& value) {
    bool parsed = false;
    if (!(in >> parsed)) return false;
    value = parsed;
    return true;
}

std::string hv_srl_read_rule_text(std::istream& in) {
    std::string text;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        text += static_cast<char>(c);
        if (c == ';') break;
    }
    return text;
}

namespace {

// The blanks that the stream extraction skips (those of the "C" locale).
bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

HVTextInput* text_input(std::istream& in) {
    return typeid(in) == typeid(HVTextInput) ? static_cast<HVTextInput*>(&in) : nullptr;
}

// Leaves the text stream after what was read, with the state the extraction sets.
// The stream was good when the value was begun.
bool finish(HVTextInput& text, const char* p, bool parsed) {
    text.move_to(p);
    std::ios::iostate state = parsed ? std::ios::goodbit : std::ios::failbit;
    if (p == text.text_end()) state |= std::ios::eofbit;
    if (state != std::ios::goodbit) text.setstate(state);
    return parsed;
}

const char* skip_blanks(const char* p, const char* end) {
    while (p != end && is_blank(*p)) ++p;
    return p;
}

// Where a parse stopped, and whether it gave a value.
struct Parsed {
    const char* end;
    bool parsed;
};

// An int: a sign, then digits, within the range of an int. Every digit is taken,
// as the extraction takes them, even past the range.
Parsed parse_number(const char* p, const char* end, int& value) {
    p = skip_blanks(p, end);
    if (p == end) return {p, false};
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const char* const digits = p;
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                     : std::numeric_limits<int>::max();
    long long magnitude = 0;
    for (; p != end && is_digit(*p); ++p)
        if (magnitude <= limit) magnitude = magnitude * 10 + (*p - '0');
    if (p == digits || magnitude > limit) return {p, false};
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return {p, true};
}

locale_t c_numeric_locale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The characters that the extraction gathers for a double (a sign, digits with one
// decimal point, an exponent after a digit), from p; answers the end of them. They
// are kept in number only when asked for: mostly they are converted where they stand.
const char* scan_double(const char* p, const char* end, std::string* number, bool& any) {
    auto keep = [number, &any](char c) {
        any = true;
        if (number) *number += c;
    };
    if (p != end && (*p == '+' || *p == '-')) keep(*p++);
    bool mantissa = false;
    for (; p != end && *p == '0'; ++p) {  // leading zeros count as one
        if (!mantissa) keep('0');
        mantissa = true;
    }
    bool point = false;
    bool exponent = false;
    while (p != end) {
        const char c = *p;
        if (is_digit(c)) {
            keep(c);
            mantissa = true;
        } else if (c == '.' && !point && !exponent) {
            keep('.');
            point = true;
        } else if ((c == 'e' || c == 'E') && !exponent && mantissa) {
            keep('e');
            exponent = true;
            if (++p == end) break;
            if (*p == '+' || *p == '-') keep(*p);
            else continue;
        } else {
            break;
        }
        ++p;
    }
    return p;
}

// A number as scan_double gathers it from p, for the usual number without an
// exponent (a sign, digits, one decimal point and digits) in one tight loop that
// also adds up its digits; a number with an exponent takes the full scan.
struct GatheredDouble {
    const char* end;
    std::uint64_t digits = 0;  // wraps past nineteen digits: then unused
    int count = 0;             // of digits
    int decimals = 0;
    bool exponent = false;
};

GatheredDouble gather_double(const char* p, const char* end) {
    GatheredDouble number;
    const char* q = p != end && (*p == '+' || *p == '-') ? p + 1 : p;
    const char* const digits = q;
    for (; q != end && is_digit(*q); ++q)
        number.digits = number.digits * 10 + static_cast<std::uint64_t>(*q - '0');
    if (q != end && *q == '.') {
        const char* const point = q;
        for (++q; q != end && is_digit(*q); ++q)
            number.digits = number.digits * 10 + static_cast<std::uint64_t>(*q - '0');
        number.decimals = static_cast<int>(q - point - 1);
        number.count = static_cast<int>(q - digits - 1);
    } else {
        number.count = static_cast<int>(q - digits);
    }
    number.end = q;
    if (q != end && (*q == 'e' || *q == 'E')) {
        bool any = false;
        number.end = scan_double(p, end, nullptr, any);
        number.exponent = true;
    }
    return number;
}

// A double converted as the extraction converts it: all the characters gathered
// must form the number, and an overflow fails.
Parsed parse_number(const char* const begin, const char* const end, double& value) {
    const char* const first = skip_blanks(begin, end);
    const GatheredDouble gathered = gather_double(first, end);
    const char* const p = gathered.end;
    if (p == first) return {p, false};  // nothing gathered
    // Up to fifteen digits and their power of ten are exact doubles: the one rounding
    // of their quotient gives the nearest double, as from_chars does.
    static const double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (!gathered.exponent && gathered.count > 0 && gathered.count <= 15) {
        const double quotient = static_cast<double>(gathered.digits) / kPowers[gathered.decimals];
        value = *first == '-' ? -quotient : quotient;
        return {p, true};
    }
    const char* const digits = *first == '+' ? first + 1 : first;
    double quick = 0;
    const std::from_chars_result result = std::from_chars(digits, p, quick);
    if (result.ec == std::errc() && result.ptr == p) {
        value = quick;
        return {p, true};
    }
    std::string number;
    bool any = false;
    scan_double(first, end, &number, any);
    char* stop = nullptr;
    const double parsed = strtod_l(number.c_str(), &stop, c_numeric_locale());
    if (stop == number.c_str() || *stop != '\0' ||
        parsed == std::numeric_limits<double>::infinity() ||
        parsed == -std::numeric_limits<double>::infinity())
        return {p, false};
    value = parsed;
    return {p, true};
}

// The value from the text stream where it stands, the stream left after it.
template <class T>
bool read_plain(HVTextInput& text, T& value) {
    const Parsed read = parse_number(text.position(), text.text_end(), value);
    return finish(text, read.end, read.parsed);
}

template <class T>
bool extract(std::istream& in, T& value) {
    T parsed(value);
    if (!(in >> parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace

bool hv_srl_read_value(std::istream& in, int& value) {
    HVTextInput* const text = text_input(in);
    if (text && text->good() && text->plain_numbers()) return read_plain(*text, value);
    return extract(in, value);
}

bool hv_srl_read_value(std::istream& in, double& value) {
    HVTextInput* const text = text_input(in);
    if (text && text->good() && text->plain_numbers()) return read_plain(*text, value);
    return extract(in, value);
}

bool hv_srl_parse_value(const char* begin, const char* end, int& value) {
    return parse_number(begin, end, value).parsed;
}

bool hv_srl_parse_value(const char* begin, const char* end, double& value) {
    return parse_number(begin, end, value).parsed;
}

bool hv_srl_parse_value(const char* begin, const char* end, bool& value) {
    int number = 0;
    if (!parse_number(begin, end, number).parsed || (number != 0 && number != 1)) return false;
    value = number == 1;
    return true;
}
