#ifndef PRIVATELOG_H
#define PRIVATELOG_H

#include <cstddef>
#include <string>
#include <vector>

// The lines of a log's text, a line end written on Windows read as one; a
// last line without a line end counts.
std::vector<std::string> log_lines(const std::string& text);

// Cuts a log of the user's to its last keptLines lines (a line end written on
// Windows is read as one), replacing it in one step, readable by the user
// only. Only a log read cleanly to its end is cut, and only when it holds
// more lines: a failed read, or a log larger than maxBytes, is reported and
// leaves it as it is. A log that does not exist is no failure.
int trim_private_log(const std::string& path, size_t keptLines, size_t maxBytes);

#endif
