#ifndef ESCAPETEXT_H
#define ESCAPETEXT_H

#include <cstddef>
#include <string>

// The one-line form of a value: line feed as backslash + 'n', backslash doubled,
// carriage returns and NUL bytes dropped.
std::string& escape_text(std::string& output, const std::string& text);
// Appends escape_text of the text, applied twice when twice is set.
std::string& append_escaped(std::string& output, const std::string& text, bool twice);
std::string& append_escaped(std::string& output, const char* text, std::size_t size, bool twice);
// Writes escape_text of the text (twice when twice is set) to out, which has room
// for escaped_room(size, twice) characters; answers the end of what was written.
char* escape_into(char* out, const char* text, std::size_t size, bool twice);
// Whether escape_text would change the text.
bool needs_escaping(const char* text, std::size_t size);
inline std::size_t escaped_room(std::size_t size, bool twice) { return size * (twice ? 4 : 2); }
// Inverse of escape_text: backslash + 'n' is a line feed, backslash + any other byte
// is that byte, a backslash at the very end stays.
std::string& unescape_text(std::string& output, const std::string& text);
// Appends unescape_text of the characters [begin, end).
std::string& append_unescaped(std::string& output, const char* begin, const char* end);
// Appends unescape_text of [begin, end) up to the first unescaped character that is
// stop (not appended): answers where the rest begins, or null when stop never came
// and everything was appended.
const char* append_unescaped_until(std::string& output, const char* begin, const char* end,
                                   char stop);

// A new zero-terminated copy (empty for a null text), optionally stored in a slot
// whose old text is freed first. The caller frees the copy with delete[].
char* copy_c_string(const char* text, char** slot, bool freeOld);

#endif
