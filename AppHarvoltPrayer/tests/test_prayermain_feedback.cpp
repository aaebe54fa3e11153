// The feedback prompt, checked once a second after a redraw with nothing to do.
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibCore/param/hvparam.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/eventwaittestsupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// The prompt's first check stores when the prompt is next due.
const char* const kFeedbackKey = "FeedbackDate";

bool feedback_checked() { return !HVParam::instance()->system_value(kFeedbackKey, "").empty(); }

// True once a marker timer of that many milliseconds has fired, so that what
// was due before it has run.
bool wait_past(int ms) {
    QTimer marker;
    marker.setSingleShot(true);
    QSignalSpy fired(&marker, &QTimer::timeout);
    marker.start(ms);
    return fired.wait(ms + hvtest::kEventWaitMs);
}

// The prompt is scheduled once per process, so the steps run in a process of
// their own; the exit code tells which step failed.
int feedback_steps() {
    prayertest::PrayerStore data;
    HVDPrayerType* type = data.add_type("Family");
    if (type == nullptr) return 2;
    HVDPrayer* prayer = data.add_prayer(type, "Healing", -1);
    if (prayer == nullptr) return 2;
    prayertest::TestMain window(data.db());
    // A redraw with something to pray schedules nothing.
    if (window.update_display() != HVErrC_ok) return 3;
    if (!wait_past(1500) || feedback_checked()) return 4;
    // Nothing left to review or pray while a prayer exists: the check comes a
    // moment after the redraw, not during it.
    data.prayers().set_prayer_selection(2, prayer);
    if (window.update_display() != HVErrC_ok) return 3;
    if (feedback_checked()) return 5;
    if (!QTest::qWaitFor([] { return feedback_checked(); }, hvtest::kEventWaitMs)) return 6;
    // Never again in this run, whatever the later redraws find.
    HVParam::instance()->set_system_value(kFeedbackKey, "");
    if (window.update_display() != HVErrC_ok) return 3;
    prayertest::TestMain second(data.db());
    if (second.update_display() != HVErrC_ok) return 3;
    if (!wait_past(2500) || feedback_checked()) return 7;
    return 0;
}

TEST(PrayerMainFeedback, PromptIsCheckedOnceASecondAfterANothingToDoRedraw) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit: the child's exit code is the step's alone, not the leak check's over
    // what the desktop libraries keep until the process ends.
    EXPECT_EXIT(std::_Exit(feedback_steps()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
