#ifndef PRIVATEFILE_H
#define PRIVATEFILE_H

#include <string>

// Files that hold the user's data are readable by the user only (0600).

// Writes the text as the whole content of the file, creating it 0600 (an
// existing file is made 0600 too), and syncs it to disk. False when any step
// failed; nothing is reported.
bool write_private_file(const std::string& path, const std::string& text);

// Appends the text to the file, creating it 0600 when missing. False when the
// file cannot be opened or written; nothing is reported.
bool append_private_file(const std::string& path, const std::string& text);

#endif
