#ifndef HVDATEEXPPARSER_H
#define HVDATEEXPPARSER_H

#include <string>

class HVDateExp;

// Reads a typed or stored date expression ("Now +6Hours 23:59", "next mon",
// "3 Jun 2024"). Never fails: an empty text gives one EndOfTime term, a text
// with an unknown word or character one Invalid term.
HVDateExp parse_date_expression(const std::string& text);

// A one- or two-digit year taken into the current century, or the one before
// when that would lie more than 10 years ahead ("36" is 2036 and "37" 1937 in
// 2026).
int expand_two_digit_year(int year);

// The first character of the text lies in low..high (is low itself when
// high is 0); false for an empty text.
bool first_char_in_range(const std::string& text, char low, char high);

#endif
