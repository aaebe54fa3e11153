#ifndef CSVENTRY_H
#define CSVENTRY_H

#include <string>

// Appends one field of a table file to the line: the text in double quotes
// (inner quotes doubled) and a comma. A text that a spreadsheet would run as
// a formula (it starts with "=", "+", "-", "@", a tab or a carriage return
// and is not a plain number) gets an apostrophe in front.
std::string& write_csv_entry(std::string& line, const std::string& text);

#endif
