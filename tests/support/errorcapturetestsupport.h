#ifndef ERRORCAPTURETESTSUPPORT_H
#define ERRORCAPTURETESTSUPPORT_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace hvtest {

// While it exists reports are not printed; at its end the detail stack is emptied
// and printing goes back to the error stream.
class QuietErrors {
public:
    QuietErrors() { HVError::instance()->set_stream(nullptr, 5); }
    ~QuietErrors() {
        HVError::instance()->clear_details();
        for (int severity = 1; severity <= 4; ++severity) HVError::instance()->set_stream(&std::cerr, severity);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;
};

// Runs a call that ends in a severe report and answers the thrown detail (a reset
// one, code and severity 0, when nothing was thrown); the detail stack is left empty.
template <class Call>
HVErrDetails thrown_detail(Call call) {
    HVErrDetails thrown;
    try {
        call();
    } catch (const HVErrDetails& details) {
        thrown = details;
    }
    HVError::instance()->clear_details();
    return thrown;
}

// The technical text of the thrown detail ("" when nothing was thrown).
template <class Call>
std::string thrown_message(Call call) {
    return thrown_detail(call).message(0);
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
