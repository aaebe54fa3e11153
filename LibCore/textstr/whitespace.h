#ifndef WHITESPACE_H
#define WHITESPACE_H

#include <string>

// Typographic quotes made plain, UTF-8 characters intact (lone Windows-1252
// quote bytes count too); nothing else changes.
std::string& make_quotes_plain(std::string& output, const std::string& text);
// Hard-wrapped text to paragraphs: typographic quotes made plain (as UTF-8
// characters, or lone Windows-1252 bytes), each line followed by one space, a
// run of empty lines gives one paragraph break.
std::string& join_wrapped_lines(std::string& output, const std::string& text);
// Trims and replaces (never removes or collapses) tabs and line breaks.
std::string& normalise_whitespace(std::string& output, const std::string& text, bool tabsToSpaces,
                                  bool newlinesToSpaces, bool trimStart, bool trimEnd);
// whitespace_edit on a copy, stored back.
void tidy_whitespace(std::string& text, bool tabsToSpaces, bool removeNewlines, bool trimStart,
                     bool trimEnd);
// In place on a C text: tabs to spaces, line breaks removed, then trimming.
void whitespace_edit(char* strng, bool tabsToSpaces, bool removeNewlines, bool trimStart,
                     bool trimEnd);

#endif
