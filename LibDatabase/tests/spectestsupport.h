#ifndef SPECTESTSUPPORT_H
#define SPECTESTSUPPORT_H

#include <gtest/gtest.h>

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/spec/hvvarspec.h"

#include <string>

namespace spectest {

// Reports are neither printed nor kept from one test to the next.
class SpecTest : public ::testing::Test {
protected:
    void SetUp() override {
        HVError::instance()->clear_details();
        HVError::instance()->set_stream(nullptr, 5);
    }
    void TearDown() override { HVError::instance()->clear_details(); }

    // The technical text of the current report, "" when there is none; the
    // stack is emptied.
    static std::string take_message() {
        const HVErrDetails* detail = HVError::instance()->current_detail();
        const std::string message = detail != nullptr ? detail->message(0) : std::string();
        HVError::instance()->clear_details();
        return message;
    }
};

// The outcome of parsing one text into a spec.
struct Parsed {
    int status;
    int errorLine;
    std::string message;
};

inline Parsed parse_into(HVObjectSpec& spec, const std::string& text) {
    spec.set_text(text);
    Parsed parsed{0, 0, std::string()};
    parsed.status = spec.parse(&parsed.errorLine);
    const HVErrDetails* detail = HVError::instance()->current_detail();
    if (detail != nullptr) parsed.message = detail->message(0);
    HVError::instance()->clear_details();
    return parsed;
}

// A variable as the database's field-value hook declares it: a bare system value.
inline HVVarSpec* system_value(const std::string& tag) {
    return new HVVarSpec(tag, std::string(), false, false, true, false, false, 'n', std::string());
}

}  // namespace spectest

#endif
