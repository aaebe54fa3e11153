#ifndef HVNUMBERFORMAT_H
#define HVNUMBERFORMAT_H

#include <array>
#include <bitset>
#include <cstddef>
#include <string>

class HVLocale;

// The user's number format as a value: a worker thread reads numbers with its
// own copy while the user may change the settings on the GUI thread.
class HVNumberFormat {
public:
    explicit HVNumberFormat(const HVLocale& locale);

    // The text without currency, spaces, group separators and "%", the decimal
    // point made '.'.
    static std::string plain_number(const std::string& text, const std::string& currency,
                                    const std::string& groupSeparator, const std::string& decimalPoint);
    std::string to_plain_number(const std::string& text) const;
    // 0 when the text holds no number.
    double parse_real(const std::string& text) const;
    // What strtod reads of the text (the program reads numbers in the C
    // locale), 0 when it begins with no number; the usual decimal is read far
    // faster.
    static double read_c_number(const std::string& text);

private:
    bool is_plain(const std::string& text) const;
    // A blank, "%", the currency, a group separator or a decimal point other
    // than '.' begins at the place.
    bool part_at(const std::string& text, std::size_t at) const;
    std::string m_currency;
    std::string m_groupSep;
    std::string m_decimal;
    // The first characters of those parts.
    std::bitset<256> m_partStart;
    // What each character can be in a short decimal read without cleaning:
    // the digits, '.' and '-' are what they are unless a part begins with them.
    std::array<unsigned char, 256> m_shortClass;
};

#endif
