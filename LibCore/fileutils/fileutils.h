#ifndef FILEUTILS_H
#define FILEUTILS_H

#include <string>

class HVDate;

// Path texts: both '/' and '\' separate folders (paths written on Windows
// still split); paths this system makes use '/', the platform's separator.

// The path up to and including its last separator; "./" for a bare name, and
// "." or ".." with the separator appended.
std::string directory_part(const std::string& path);
// The text after the last separator; the whole path when there is none.
std::string file_name_part(const std::string& path);
// From the last '.' after the last separator, the dot included; "" when none.
std::string file_extension(const std::string& path);
// The text before the last '.' after the last separator; the path when none.
std::string remove_extension(const std::string& path);
// Begins with a separator, or with a letter and ':'.
bool is_absolute_path(const std::string& path);
// "." and ".." parts resolved, redundant separators removed, every separator
// made the platform's one (on this platform the flag changes nothing).
std::string clean_path(const std::string& path, bool backSlashes);
// The clean path of a file named relative to the working folder (a name typed
// on the command line), so that it still names that file from elsewhere.
std::string absolute_clean_path(const std::string& path);

// Tests on the file system's status: a folder is not a file.
bool file_exists(const std::string& path);
bool directory_exists(const std::string& path);
// The last modification time as local time; end of time when there is no file.
HVDate file_modified_time(const std::string& path);

// Makes the folder and its missing parents (readable by the user only). A
// folder the system will not make (a full disk, a read-only parent) is
// refused with the system's reason.
int make_directory(const std::string& path, bool existingAllowed);
// A missing file is an error only when it must exist. A file the system
// will not delete (a read-only folder or disk) is refused with its reason.
int delete_file(const std::string& path, bool mustExist);
// An overwritten target is replaced in one step (a temporary file beside it is
// renamed over it), so a failure leaves the old target whole; a success is on
// disk, with each folder makeFolder made for it. Failures are warnings.
int copy_file(const std::string& source, const std::string& target, bool overwrite, bool makeFolder);
// As copy_file, but the file is renamed; failures are errors, except a
// missing target folder, which is a warning.
int move_file(const std::string& source, const std::string& target, bool overwrite, bool makeFolder);

// Platform hooks that keep access to a file the user chose; nothing to do here.
int platform_file_register(const std::string& key, const std::string& path);
int platform_file_unregister(const std::string& key);

#endif
