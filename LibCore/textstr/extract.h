#ifndef EXTRACT_H
#define EXTRACT_H

#include <string>
#include <vector>

// Searching, extracting, splitting, comparing and replacing 8-bit text.
// Positions are int byte offsets from 0.

int find_text(const std::string& text, const std::string& pattern, int start);
int extract_until_text(const std::string& text, std::string& output, const std::string& pattern,
                       int start);
int extract_until_char(const std::string& text, std::string& output, char character, int start);

int split_at_char(const std::string& text, char character, std::string& before, std::string& after);
std::vector<std::string> split_text(const std::string& text, char separator);
void split_text_into(const std::string& text, char separator, std::vector<std::string>& output);

bool equal_ignore_case(const std::string& a, const std::string& b);
std::string::size_type find_ignore_case(const std::string& needle, const std::string& text);
int find_in_list(const std::string& text, const std::vector<std::string>& list, bool prefix,
                 bool ignoreCase);
bool regex_match(const std::string& pattern, const std::string& text, bool wildcard,
                 bool caseSensitive);

std::string& replace_text(std::string& output, const std::string& text, const std::string& from,
                          const std::string& to, bool firstOnly);
std::string& replace_typographic_characters(std::string& output, const std::string& text);
// Replaces every occurrence of from in target, in place. Unlike replace_text the
// search starts again from the beginning after each replacement (so "aabb" with
// "ab" -> "a" gives "aa"), unless the new text holds the old one.
void replace_all(std::string& target, const std::string& from, const std::string& to);

// Removes the first n characters of the text and returns the integer value of
// the digits and minus signs among them (0 when there are none).
int take_leading_int(std::string& text, int n);

// Upper-case copy, byte-wise in the C locale.
std::string upper_case_copy(const std::string& text);

#endif
