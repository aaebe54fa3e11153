#ifndef MARKUPTESTSUPPORT_H
#define MARKUPTESTSUPPORT_H

#include <fstream>
#include <sstream>
#include <string>

namespace hvtest {

// The bytes of a golden file of the markup tests.
inline std::string markup_golden(const std::string& name) {
    std::ifstream in(std::string(HV_TEST_DATA_DIR) + "/markup/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace hvtest

#endif
