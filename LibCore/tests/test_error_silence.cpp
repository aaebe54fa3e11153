// Silenced reports: no stack, handler or stream, their statuses kept, nested silences.
#include <gtest/gtest.h>

#include "LibCore/error/hverrorsilence.h"
#include "LibCore/error/hvscopederrorhandler.h"
#include "LibCore/tests/errortestsupport.h"

namespace {

using errortest::ErrorTest;
using errortest::RecordingHandler;

// Helpers that report, traced the usual way.
int failing_helper() {
    const int status = report_warning(HVErrC_FileWrite, "h:1", "Could not write x (No space left on device)");
    // Under a silence the report still returns 200000 plus its code, so is_error holds and the
    // trace branch runs. The trace then hands the same status back, and the caller's error path
    // works as usual.
    return is_error(status) ? trace_error("h:2") : status;
}

TEST_F(ErrorTest, SilencedReportsReachNoStackHandlerOrStreamYetKeepTheirStatus) {
    RecordingHandler handler(true, true, true);
    HVScopedErrorHandler scope(&handler);
    HVErrorSilence silence;
    EXPECT_EQ(200000 + HVErrC_FileWrite, failing_helper());
    // Without a silence a severity 3 report is thrown. Here it comes back as 300000 plus the code,
    // so execution carries on past the call.
    EXPECT_EQ(300000 + HVErrC_Error, report_error(HVErrC_Error, "a:1", "severe, not thrown"));
    EXPECT_EQ(300000 + HVErrC_Error, current_error_status());
    EXPECT_EQ(300000 + HVErrC_Error, report_error_now(HVErrC_Error, "a:2", "now"));
    // The silence keeps the text of its newest report, which has replaced the two before it.
    EXPECT_EQ("now", silence.latest_message());
    EXPECT_FALSE(manager()->has_detail());
    EXPECT_TRUE(handler.seen.empty());
    EXPECT_EQ("", printed.str());
}

TEST_F(ErrorTest, SilenceLeavesTheDetailBeingHandledAlone) {
    report_warning(HVErrC_FileOpen, "a:1", "outer");
    {
        HVErrorSilence silence;
        // A new silence starts at status 0 and does not look through to the outer warning. A trace
        // or user message before its first report therefore finds nothing to act on and returns 0.
        EXPECT_EQ(0, silence.latest_status());
        EXPECT_EQ(0, trace_error("b:1"));
        EXPECT_EQ(0, set_user_message("%s", "not for the outer one"));
        EXPECT_EQ(200000 + HVErrC_FileWrite, failing_helper());
    }
    ASSERT_TRUE(manager()->has_detail());
    EXPECT_EQ("outer", manager()->current_detail()->message(0));
    EXPECT_EQ("a:1", manager()->current_detail()->location());
    EXPECT_EQ("Internal program error.", current_user_message());
    EXPECT_EQ(200000 + HVErrC_FileOpen, current_error_status());
}

TEST_F(ErrorTest, SilencesNestAndEndWithTheirScope) {
    HVErrorSilence outer;
    report_warning(HVErrC_FileOpen, "a:1", "first");
    {
        HVErrorSilence inner;
        // The inner silence answers for itself, so the status is 0 although the outer one already
        // holds a report.
        EXPECT_EQ(0, current_error_status());
        report_warning(HVErrC_FileRead, "a:2", "second");
        EXPECT_EQ(&inner, HVErrorSilence::current());
    }
    EXPECT_EQ(&outer, HVErrorSilence::current());
    EXPECT_EQ("first", outer.latest_message());
    EXPECT_EQ(200000 + HVErrC_FileOpen, current_error_status());
}

TEST_F(ErrorTest, ReportsAfterTheSilenceAreReportedAgain) {
    { HVErrorSilence silence; }
    EXPECT_EQ(nullptr, HVErrorSilence::current());
    report_warning(HVErrC_FileOpen, "a:1", "heard");
    EXPECT_TRUE(manager()->has_detail());
}

}  // namespace
