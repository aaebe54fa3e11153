// The step guard and HV_CHECK: a throwing step caught and shown once, a failing status traced.
#include <gtest/gtest.h>

#include <string>

#include "LibCore/error/hvstepguard.h"
#include "LibCore/tests/errortestsupport.h"

namespace {

using errortest::ErrorTest;

int fail_at(const char* location) { return report_user_error(HVErrC_InvalidValue, location, "bad"); }

// Two checked calls: the first failing one ends the function.
int checked_pair(bool firstFails, bool secondFails, int* reached) {
    HV_CHECK(firstFails ? fail_at("a:1") : HVErrC_ok);
    ++*reached;
    HV_CHECK(secondFails ? fail_at("b:2") : HVErrC_ok);
    ++*reached;
    return HVErrC_ok;
}

// A slot whose step throws an error detail: it is caught, traced once at the
// slot, shown once, and the slot goes on to its end.
TEST_F(ErrorTest, AStepThatThrowsIsCaughtTracedAndShownOnce) {
    bool returned = false;
    const auto slot = [&returned] {
        const int severity = show_step([]() -> int {
            report_error(HVErrC_Error, "a:1", "deep");
            ADD_FAILURE() << "the report did not throw";
            return HVErrC_ok;
        }, "slot:7");
        returned = true;
        return severity;
    };
    EXPECT_EQ(slot(), 3);
    EXPECT_TRUE(returned);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].detail.location(), "a:1, slot:7");
    EXPECT_EQ(shown()[0].detail.message(0), "deep");
    EXPECT_FALSE(manager()->has_detail());
}

// A failing status is traced at the step's place; success and the statuses
// that are no error pass through untouched and untraced.
TEST_F(ErrorTest, AGuardedStepTracesOnlyAFailingStatus) {
    const int status = guarded_step([] { return fail_at("a:1"); }, "step:2");
    EXPECT_TRUE(is_error(status));
    EXPECT_EQ(manager()->current_detail()->location(), "a:1, step:2");
    manager()->clear_details();
    for (int plain : {int(HVErrC_ok), int(HVErrC_okCancel)}) {
        EXPECT_EQ(guarded_step([plain] { return plain; }, "step:3"), plain);
        EXPECT_FALSE(manager()->has_detail());
    }
    EXPECT_EQ(show_step([] { return HVErrC_ok; }, "step:4"), 0);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ErrorTest, ACheckReturnsTheTracedStatusOfTheFirstFailingCall) {
    struct Case {
        bool firstFails;
        bool secondFails;
        int reached;
    };
    for (const Case& c : {Case{false, false, 2}, Case{false, true, 1}, Case{true, false, 0}}) {
        manager()->clear_details();
        int reached = 0;
        const int status = checked_pair(c.firstFails, c.secondFails, &reached);
        EXPECT_EQ(reached, c.reached);
        EXPECT_EQ(is_error(status), c.firstFails || c.secondFails);
        if (is_error(status)) {
            const std::string& trail = manager()->current_detail()->location();
            EXPECT_EQ(trail.rfind(c.firstFails ? "a:1, " : "b:2, ", 0), 0u) << trail;
            EXPECT_NE(trail.find("test_error_stepguard.cpp:"), std::string::npos) << trail;
        }
    }
}

}  // namespace
