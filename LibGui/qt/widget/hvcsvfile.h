#ifndef HVCSVFILE_H
#define HVCSVFILE_H

#include <string>

// Writes an exported table file: the whole text replaces the file only once
// it is on disk. A missing folder, or a failed write or close, is reported
// to the user as "Could not write to <name>" and returned.
int save_csv_file(const std::string& fileName, const std::string& text);

#endif
