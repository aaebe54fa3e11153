#ifndef HOMETESTSUPPORT_H
#define HOMETESTSUPPORT_H

#include <string>

// Every test run gets its own home: the user's real files are never touched.
namespace hvtest {

// Folder of this run's temporary home (HOME and the XDG folders point inside it).
const std::string& temp_home();

// Points HOME and the XDG folders into the temporary home and pins the system
// locale, which feeds date and number defaults, to the same on every machine;
// called by the test entries before the Qt application object is made.
void use_temp_home_and_c_locale();
// The locale a child run of a test binary is pinned to instead, when set.
const char* const kTestLocaleVariable = "HV_TEST_LOCALE";

// A fresh empty folder inside the temporary home, for one test's files.
std::string fresh_dir(const std::string& name);

// Whole content of a file, or "" when it cannot be read.
std::string read_file(const std::string& path);

// Writes text to a file, replacing it; true on success.
bool write_file(const std::string& path, const std::string& text);

// Path of a fixture below the suite's tests/data folder.
std::string data_path(const char* data_dir, const std::string& name);

}  // namespace hvtest

#define HV_TEST_DATA(name) hvtest::data_path(HV_TEST_DATA_DIR, name)

#endif
