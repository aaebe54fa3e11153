#ifndef ESCAPETEXT_H
#define ESCAPETEXT_H

#include <string>

// The one-line form of a value: line feed as backslash + 'n', backslash doubled,
// carriage returns and NUL bytes dropped.
std::string& escape_text(std::string& output, const std::string& text);
// Appends escape_text of the text, applied twice when twice is set.
std::string& append_escaped(std::string& output, const std::string& text, bool twice);
// Inverse of escape_text: backslash + 'n' is a line feed, backslash + any other byte
// is that byte, a backslash at the very end stays.
std::string& unescape_text(std::string& output, const std::string& text);

// A new zero-terminated copy (empty for a null text), optionally stored in a slot
// whose old text is freed first. The caller frees the copy with delete[].
char* copy_c_string(const char* text, char** slot, bool freeOld);

#endif
