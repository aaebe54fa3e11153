// Debug timing: the profile report of finished frames, merging, own time and
// the dumps.
#include "LibCore/debug/hvdebug.h"
#include "LibCore/debug/hvstackframe.h"
#include "LibCore/debug/hvstackreference.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Takes what is written to the standard output while it lives.
class StdoutCapture {
public:
    // m_text is declared before m_previous, so its buffer exists when the initializer hands it to
    // std::cout. The buffer replaced is kept to be put back.
    StdoutCapture() : m_previous(std::cout.rdbuf(m_text.rdbuf())) {}
    // Without this, std::cout would go on writing into a buffer that dies with m_text.
    ~StdoutCapture() { std::cout.rdbuf(m_previous); }
    std::string text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf* m_previous;
};

// The duration is set by hand, so reports and sums do not depend on the clock.
HVStackFrame frame(const std::string& name, double duration) {
    HVStackFrame made(name);
    made.set_duration(duration);
    return made;
}

// emplace does not replace: a second call with the same name in the same map leaves the first
// entry as it was.
void add_reference(HVStackFrame::References& references, const std::string& name, int calls, double spent) {
    references.emplace(name, HVStackReference(name, calls, spent));
}

int thread_four() {
    return 4;
}

TEST(Debug, DestroyingWithoutFramesWritesNothing) {
    // The inner braces end the object's life while the capture is still in place, so anything its
    // destructor printed would be seen.
    StdoutCapture capture;
    { HVDebug debug; }
    EXPECT_EQ("", capture.text());
}

// The frames cover the cases of folding and order: two named b with 1.5 and 0.5 seconds that share
// the caller main, Beta, whose capital sorts before a in byte order, and a name too long for its
// column.
TEST(Debug, ReportFoldsFramesByNameInByteOrder) {
    auto debug = std::make_unique<HVDebug>();
    std::vector<HVStackFrame>& finished = debug->finished_frames();

    HVStackFrame first = frame("b", 1.5);
    add_reference(first.callers(), "main", 1, 0.0);
    add_reference(first.callees(), "c", 3, 0.3);
    finished.push_back(first);
    finished.push_back(frame("a", 0.25));
    HVStackFrame second = frame("b", 0.5);
    add_reference(second.callers(), "main", 1, 0.0);
    add_reference(second.callers(), "idle", 2, 0.0);
    finished.push_back(second);
    HVStackFrame capital = frame("Beta", 2.0);
    add_reference(capital.callees(), "b", 1, 0.75);
    finished.push_back(capital);
    finished.push_back(frame("zeta_operation_with_a_name_longer_than_its_column_width", 10.0));

    // The capture starts before the reset, because the report is written while the diagnostics are
    // destroyed.
    StdoutCapture capture;
    debug.reset();  // destroying the diagnostics writes the report
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("debug/report.txt")), capture.text());
}

// The clock moves during the test, so the result is held between two readings taken around the
// call. If no millisecond passes, both limits are 2.0 - 0.5 = 1.5 seconds; the 1e-9 allows for
// rounding.
TEST(Debug, OwnTimeOfARunningFrameCountsFromItsStart) {
    HVStackFrame running("open");
    const int32_t start = HVStackFrame::clock_ms() - 2000;
    running.set_start_time(start);
    add_reference(running.callees(), "inner", 1, 0.5);
    const int32_t before = HVStackFrame::clock_ms();
    const double own = running.own_time();
    const int32_t after = HVStackFrame::clock_ms();
    EXPECT_GE(own, (before - start) / 1000.0 - 0.5 - 1e-9);
    EXPECT_LE(own, (after - start) / 1000.0 - 0.5 + 1e-9);
}

// The callees' time is taken off without a floor at zero: 1.0 - (0.75 + 0.5) = -0.25.
TEST(Debug, OwnTimeCanBeNegative) {
    HVStackFrame busy = frame("busy", 1.0);
    add_reference(busy.callees(), "x", 1, 0.75);
    add_reference(busy.callees(), "y", 1, 0.5);
    EXPECT_DOUBLE_EQ(-0.25, busy.own_time());
}

// Durations add up to 3 and the runs to 2, and the start time 7 falls back to 0. The shared caller
// x gets 1 + 2 calls and 0.125 + 0.25 seconds; y and z, known only to the other frame, are taken
// over.
TEST(Debug, MergeAddsRunsAndReferences) {
    HVStackFrame into = frame("f", 1.0);
    into.set_start_time(7);
    add_reference(into.callers(), "x", 1, 0.125);
    HVStackFrame other = frame("f", 2.0);
    add_reference(other.callers(), "x", 2, 0.25);
    add_reference(other.callers(), "y", 1, 0.0);
    add_reference(other.callees(), "z", 4, 0.5);
    into.merge(other);

    std::ostringstream out;
    into.dump(out, 0);
    EXPECT_EQ("HVStackFrame\n name:      f\n startTime: 0\n duration:  3\n count:     2\n silent:    0\n", out.str());
    EXPECT_EQ(3, into.callers().at("x").calls());
    EXPECT_DOUBLE_EQ(0.375, into.callers().at("x").spent());
    EXPECT_EQ(1, into.callers().at("y").calls());
    EXPECT_EQ(4, into.callees().at("z").calls());
}

TEST(Debug, ReferenceAddReturnsTheSecondsSpent) {
    HVStackReference reference("c", 1, 0.25);
    // The value returned is the new total, 0.25 + 0.5, and not the seconds just added.
    EXPECT_DOUBLE_EQ(0.75, reference.add(HVStackReference("c", 2, 0.5)));
    EXPECT_EQ(3, reference.calls());
    std::ostringstream out;
    reference.dump(out, 1);
    EXPECT_EQ("  HVStackReference:\n   Name:  c\n   Calls: 3\n   Spent: 0.75\n", out.str());
}

TEST(Debug, DumpShowsStartThreadAndOpenFrames) {
    // The fixed clock is set up before the HVDebug, so that the start time in the dump is the same
    // on every run.
    HVFixedClock clock(1700000000);
    HVDebug debug;
    // Setting the function also gives back the number it yields.
    EXPECT_EQ(4, debug.set_thread_number_function(thread_four));
    HVStackFrame open = frame("load", 0.25);
    open.set_start_time(5);
    open.set_silent(true);
    debug.open_frames().push_back(open);
    std::ostringstream out;
    debug.dump(out, 0);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("debug/dump.txt")), out.str());
}

TEST(Debug, ResetEmptiesTheListsAndRestartsTheClock) {
    HVFixedClock clock(1600000000);
    HVDebug debug;
    // Makes the thread number 4 first, so that the 0 checked below shows that the reset cleared
    // it.
    debug.set_thread_number_function(thread_four);
    debug.open_frames().push_back(frame("open", 0.0));
    debug.finished_frames().push_back(frame("done", 1.0));
    clock.advance_seconds(60);
    debug.reset();
    // The start time is taken anew from the clock: 1600000000 + 60.
    EXPECT_EQ(1600000060, debug.start_time());
    EXPECT_EQ(0, debug.thread_number());
    EXPECT_TRUE(debug.open_frames().empty());
    EXPECT_TRUE(debug.finished_frames().empty());
}

TEST(Debug, InstanceIsMadeOnceAndOwned) {
    HVDebug* first = HVDebug::instance();
    EXPECT_EQ(first, HVDebug::instance());
    EXPECT_TRUE(HVDebug::instance_owned());
    // The shared instance has no thread function: the tests above set theirs on objects of their
    // own.
    EXPECT_EQ(0, first->thread_number());
}

}  // namespace
