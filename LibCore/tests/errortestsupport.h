/*
 * Shared support for tests of the error manager. The fixture empties the manager's detail stack,
 * sends its print streams to a string and installs a presenter that records instead of showing;
 * TearDown undoes this because the manager outlives each test. RecordingHandler stands in for a
 * real handler, so a test can see which details reached it and when it was destroyed.
 */
#ifndef ERRORTESTSUPPORT_H
#define ERRORTESTSUPPORT_H

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverrhandler.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorhooks.h"

namespace errortest {

// Every print stream goes to one captured stream; the stack starts empty and
// the presenter records what it is shown.
class ErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager()->clear_details();
        manager()->set_stream(&printed, 5);
        shown().clear();
        m_previousPresenter = set_error_presenter(&record_shown);
    }
    void TearDown() override {
        manager()->clear_details();
        manager()->set_stream(nullptr, 0);
        // The manager outlives the fixture, so it must not keep the address of printed, which is
        // destroyed with it.
        for (int severity = 1; severity <= 4; ++severity) manager()->set_stream(&std::cerr, severity);
        set_error_presenter(m_previousPresenter);
    }

    static HVError* manager() { return HVError::instance(); }

    struct Shown {
        HVErrDetails detail;
        int quitSeverity;
    };
    // A local static, so that the static presenter callback can reach the list without a fixture
    // object.
    static std::vector<Shown>& shown() {
        static std::vector<Shown> list;
        return list;
    }
    static void record_shown(const HVErrDetails& detail, int quitSeverity) {
        shown().push_back(Shown{detail, quitSeverity});
    }

    std::ostringstream printed;

private:
    HVErrorPresenter m_previousPresenter = nullptr;
};

// A handler that records each call and answers with a set result (0: leave).
class RecordingHandler : public HVErrHandler {
public:
    RecordingHandler(bool immediate, bool intermediate, bool delayed, bool claims = false,
                     bool manageDeletion = false)
        : HVErrHandler(immediate, intermediate, delayed, manageDeletion), m_claims(claims) {}
    ~RecordingHandler() override { ++destroyed(); }
    int handle(HVErrDetails& detail) override {
        seen.push_back(detail.message(0));
        return m_claims ? HVErrC_okHandled : detail.status();
    }
    // Outlives the handlers it counts and is not reset here, so a test compares it with the value
    // read beforehand.
    static int& destroyed() {
        static int count = 0;
        return count;
    }
    std::vector<std::string> seen;

private:
    bool m_claims;
};

}  // namespace errortest

#endif
