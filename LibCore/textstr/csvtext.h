#ifndef CSVTEXT_H
#define CSVTEXT_H

#include <iosfwd>
#include <string>
#include <vector>

// Comma-separated lists and CSV records.
std::string& append_with_comma(std::string& list, const std::string& item);
std::string& csv_quote(std::string& output, const std::string& text);
// One record from the stream; a quoted field may span lines. Empty at the end of the stream.
std::vector<std::string>& read_csv_record(std::vector<std::string>& output, std::istream& input);

#endif
