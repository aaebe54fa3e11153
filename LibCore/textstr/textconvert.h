#ifndef TEXTCONVERT_H
#define TEXTCONVERT_H

#include <string>

// Conversions between numbers and text. Number to text writes through a checked
// pattern (numberpattern.h: anything but one number conversion gives the plain
// form) into at most 99 characters; text to number reads a leading number and
// gives 0 when there is none (a number beyond the type gives the type's nearest
// limit).

std::string& int_to_text(std::string& output, int value, const std::string& format);
std::string& long_to_text(std::string& output, long value, const std::string& format);
std::string& format_double_unless(std::string& output, double value, const std::string& format,
                                  double blankValue);
std::string& bool_to_text(std::string& output, bool value);

int text_to_int(const std::string& text, int defaultValue);
long text_to_long(const std::string& text, long defaultValue);
double text_to_double(const std::string& text, double defaultValue);
bool text_to_bool(const std::string& text, bool defaultValue);

#endif
