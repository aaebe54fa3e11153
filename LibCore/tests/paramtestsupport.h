#ifndef PARAMTESTSUPPORT_H
#define PARAMTESTSUPPORT_H

// Helpers shared by the parameter and application tests.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"

#include <iostream>
#include <string>
#include <vector>

namespace paramtest {

// The technical text of the current error detail, and the stack emptied.
inline std::string take_error_message() {
    const HVErrDetails* detail = HVError::instance()->current_detail();
    const std::string message = detail ? detail->message(0) : std::string();
    HVError::instance()->clear_details();
    return message;
}

inline void fill_args(HVPtrArray<std::string>& args, const std::vector<const char*>& texts) {
    args.clear();
    for (const char* text : texts) args.add(new std::string(text));
}

// Keeps user errors off the console for the length of a test.
class QuietUserErrors {
public:
    QuietUserErrors() { HVError::instance()->set_stream(nullptr, 1); }
    ~QuietUserErrors() {
        HVError::instance()->clear_details();
        HVError::instance()->set_stream(&std::cerr, 1);
    }
};

}  // namespace paramtest

#endif
