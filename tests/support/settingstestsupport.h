#ifndef SETTINGSTESTSUPPORT_H
#define SETTINGSTESTSUPPORT_H

#include <string>

namespace hvtest {

// Settings kept in a configuration file of the test's own, set up as the
// program's parameter step does it. The store replaces the process-wide one
// until HVParam::release_instance; it points into this object, so the object
// must outlive it.
class OwnSettings {
public:
    // Installs the store reading and writing configPath; false, with the
    // parser's output in error, when the set-up fails.
    bool install(const std::string& configPath, std::string& error);

private:
    char m_program[5] = "prog";
    char* m_argv[1] = {m_program};
    std::string m_fileValue;
};

}  // namespace hvtest

#endif
