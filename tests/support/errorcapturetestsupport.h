#ifndef ERRORCAPTURETESTSUPPORT_H
#define ERRORCAPTURETESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"

#include <sstream>
#include <string>
#include <vector>

namespace hvtest {

// Runs a call that ends in a severe report and answers the technical text of the
// thrown detail ("" when nothing was thrown); the detail stack is left empty.
template <class Call>
std::string thrown_message(Call call) {
    std::string message;
    try {
        call();
    } catch (const HVErrDetails& details) {
        message = details.message(0);
    }
    HVError::instance()->clear_details();
    return message;
}

// The lines of a text, without their line feeds.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace hvtest

#endif
