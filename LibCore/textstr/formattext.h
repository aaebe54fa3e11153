#ifndef FORMATTEXT_H
#define FORMATTEXT_H

#include <cstdarg>
#include <string>

// printf-style formatting into an 8-bit string of any length. On an encoding
// error of the formatter the output is left empty.
std::string& format_text(std::string& out, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The same with an argument list; the list itself is not consumed.
std::string& format_text_v(std::string& out, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

#endif
