// The dialog's close paths: top-level, embedded at once and animated, apply and
// close, the close box and the Cancel report.
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/window/hvswipegesture.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using hvguitest::DialogTest;
using hvguitest::ModalAnswerer;
using hvguitest::RecordingDialog;
using Log = std::vector<std::string>;

namespace {

// The alias gives these tests a suite name of their own on the shared fixture. Many of them clear
// the dialog's log and then compare it as a whole, so an extra, absent or reordered entry fails
// the test.
typedef DialogTest DialogClose;
// GoogleTest allows one fixture class per suite, so the test that needs DialogAppTest gets a
// separate suite name.
typedef hvguitest::DialogAppTest DialogCloseBox;

TEST_F(DialogClose, CancelOnATopLevelDialogEndsTheRunWithItsResultOnce) {
    // The dialog is on the heap and its delete-on-close flag is left as it starts. The QPointer
    // turns null when the dialog is deleted, so it can still be asked after the run.
    QPointer<RecordingDialog> dialog = new RecordingDialog();
    QSignalSpy finished(dialog.data(), &HVDialogQt::finished_closing);
    int result = -1;
    ModalAnswerer answers;
    answers.then([](QWidget* modal) { static_cast<HVDialogQt*>(modal)->close_dialog(HVErrC_okCancel, false); });
    EXPECT_EQ(answers.run([&] { result = HVDialogQt::run_dialog(dialog); }), 1);
    EXPECT_EQ(result, HVErrC_okCancel);
    // The literal pins the number behind HVErrC_okCancel, because the logs in other tests spell it
    // out, as in "done 7".
    EXPECT_EQ(result, 7);
    // An assertion that stops the test here, since at(0) on the next line needs a recorded signal.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), HVErrC_okCancel);
    // Deleted once the run returned.
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(DialogClose, ATopLevelCloseReportsInOrderAndNoCancel) {
    RecordingDialog dialog;
    // The dialog lives on the stack, so it must not delete itself when it closes.
    dialog.set_delete_on_close(false);
    ModalAnswerer answers;
    answers.then([&](QWidget*) {
        // Cleared inside the answer, when the dialog is already open, so that the entries of the
        // opening don't mix with those of the close.
        dialog.log.clear();
        dialog.close_dialog(HVErrC_okCancel, false);
    });
    answers.run([&] { HVDialogQt::run_dialog(&dialog); });
    // done comes first and finished_closing last. A Cancel would add a "reject_dialog" entry and
    // break the comparison.
    EXPECT_EQ(dialog.log, (Log{"done 7", "closed_dialog", "finished_closing 7"}));
}

// Ok is Qt's rejected code: without the closing mark Qt's rejected() would
// report a Cancel.
TEST_F(DialogClose, OkOnATopLevelDialogReportsNoCancel) {
    RecordingDialog dialog;
    dialog.set_delete_on_close(false);
    dialog.show_dialog();
    dialog.log.clear();
    dialog.close_dialog(HVErrC_ok, false);
    // The code 0 is both HVErrC_ok and QDialog::Rejected, so the number can't tell an Ok from a
    // Cancel. The absence of "reject_dialog" does.
    EXPECT_EQ(dialog.log, (Log{"done 0", "closed_dialog", "finished_closing 0"}));
    EXPECT_FALSE(dialog.isVisible());
}

// One way of closing an embedded dialog without an animation: the open mode in force and the
// immediate flag passed to close_dialog().
struct ImmediateCase {
    const char* name;
    int mode;
    bool immediate;
};

// Test names and failures show the case by its name.
void PrintTo(const ImmediateCase& c, std::ostream* out) { *out << c.name; }

class DialogCloseEmbeddedAtOnce : public DialogTest, public ::testing::WithParamInterface<ImmediateCase> {};

TEST_P(DialogCloseEmbeddedAtOnce, EverythingIsReportedWithinTheCall) {
    // The mode is pushed before the dialog is built and opened, so the whole life of the dialog
    // runs under it.
    HVAnimatedQt::push_open_mode(GetParam().mode);
    QWidget host;
    host.resize(800, 400);
    host.show();
    RecordingDialog* dialog = hvguitest::embedded_dialog(&host);
    // Guards the premise of the test: a dialog that were its own window would take the top-level
    // close path, which logs a different sequence.
    ASSERT_FALSE(dialog->isWindow());
    // Keeps the pointer valid for the checks that follow the close.
    dialog->set_delete_on_close(false);
    dialog->log.clear();
    // The return value tells whether closing worked, not what the dialog's result is. The 42
    // travels through done and finished_closing instead.
    EXPECT_EQ(dialog->close_dialog(42, GetParam().immediate), HVErrC_ok);
    // An embedded close logs "closed_dialog" twice, before and after done, and here
    // finished_closing comes last. The animated close below has another order, so the two lists
    // can't be shared.
    EXPECT_EQ(dialog->log, (Log{"start_closing", "closed_dialog", "done 42", "closed_dialog", "finished_closing 42"}));
    // The closing mark stays set after the close has ended.
    EXPECT_TRUE(dialog->is_closing());
    EXPECT_FALSE(dialog->isVisible());
}

// Mode 3 would slide, so the first case shows that the immediate flag overrides the animation. The
// second leaves the flag off and relies on mode 0 to close at once.
INSTANTIATE_TEST_SUITE_P(Cases, DialogCloseEmbeddedAtOnce,
                         ::testing::Values(ImmediateCase{"Immediate", 3, true}, ImmediateCase{"ModeZero", 0, false}),
                         [](const ::testing::TestParamInfo<ImmediateCase>& info) { return info.param.name; });

class DialogCloseEmbeddedAnimated : public DialogTest, public ::testing::WithParamInterface<int> {};

// Mode 3 slides out over 250 ms, mode 1 jumps out in 1 ms: either way only the
// manager hears of it at once, the rest follows when the move ends.
TEST_P(DialogCloseEmbeddedAnimated, TheResultFollowsTheMove) {
    HVAnimatedQt::push_open_mode(GetParam());
    QWidget host;
    host.resize(800, 400);
    host.show();
    RecordingDialog* dialog = hvguitest::embedded_dialog(&host);
    dialog->set_delete_on_close(false);
    dialog->log.clear();
    // The spy must exist before the close starts. It both counts the signal and runs the event
    // loop that the animation needs.
    QSignalSpy finished(dialog, &HVDialogQt::finished_closing);
    EXPECT_EQ(dialog->close_dialog(42, false), HVErrC_ok);
    // No result may have been reported yet: wait() below reacts to a signal that arrives while it
    // is waiting, so an earlier one would make it time out.
    EXPECT_EQ(dialog->log, (Log{"start_closing"}));
    EXPECT_EQ(dialog->state(), HVAnimatedQt::StateClosing);
    ASSERT_TRUE(finished.wait(hvtest::kEventWaitMs));
    // Unlike the close at once, finished_closing is sent before done here, while "closed_dialog"
    // again stands at both ends of the result.
    EXPECT_EQ(dialog->log, (Log{"start_closing", "closed_dialog", "finished_closing 42", "done 42", "closed_dialog"}));
    // The closed dialog rests where the move left it, with its left edge at 398 and its size still
    // 300 by 400, as high as the host.
    EXPECT_EQ(dialog->geometry(), QRect(398, 0, 300, 400));
    // The next move of the same animation reports no second close.
    dialog->slide_in(QRect(100, 0, 300, 400), HVAnimatedQt::DirectionLeft);
    // Waits for the slide to end before counting, because a second report would come at the end of
    // the move and not at its start.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->is_moving(); }, hvtest::kEventWaitMs));
    EXPECT_EQ(finished.count(), 1);
}

// Without a name generator GoogleTest numbers the cases by position, so a failure in /0 means mode
// 3 and one in /1 means mode 1.
INSTANTIATE_TEST_SUITE_P(Modes, DialogCloseEmbeddedAnimated, ::testing::Values(3, 1));

TEST_F(DialogClose, ApplyAndCloseAppliesOnceAndReportsOkWithoutCancel) {
    QPointer<RecordingDialog> dialog = new RecordingDialog();
    dialog->set_delete_on_close(false);
    int result = -1;
    ModalAnswerer answers;
    answers.then([&](QWidget*) {
        dialog->log.clear();
        // Called from within the modal run, so the close has to end that run and hand 0 to
        // run_dialog() as well.
        EXPECT_EQ(dialog->apply_and_close(), HVErrC_ok);
    });
    answers.run([&] { result = HVDialogQt::run_dialog(dialog); });
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_EQ(dialog->log, (Log{"apply ok", "done 0", "closed_dialog", "finished_closing 0"}));
    // With delete-on-close off the run leaves the dialog alive, so the test has to delete it.
    delete dialog.data();
}

TEST_F(DialogClose, AFailingApplyKeepsTheDialogOpen) {
    hvtest::QuietErrors quiet;
    RecordingDialog dialog;
    dialog.set_delete_on_close(false);
    // applyStatus is a callable, so the error is reported at the moment of the apply and not while
    // the test is being set up.
    dialog.applyStatus = [] { return report_user_error(HVErrC_Assert, HV_LOCATION, "Name missing"); };
    dialog.show_dialog();
    dialog.log.clear();
    EXPECT_TRUE(is_error(dialog.apply_and_close()));
    // The entry reads "apply ok" although the apply fails, so it shows that the apply was called
    // and not how it ended. No "done" follows, because the close was never started.
    EXPECT_EQ(dialog.log, (Log{"apply ok"}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.is_closing());
}

TEST_F(DialogClose, EscapeAndTheCloseBoxReportACancel) {
    RecordingDialog dialog;
    dialog.set_delete_on_close(false);
    dialog.show_dialog();
    dialog.log.clear();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Escape passes through done with Qt's rejected code 0 and then reports the Cancel. There is
    // no "finished_closing", unlike after close_dialog().
    EXPECT_EQ(dialog.log, (Log{"done 0", "reject_dialog", "closed_dialog"}));
    // The same dialog is opened a second time, which works because closing didn't delete it.
    dialog.show_dialog();
    dialog.log.clear();
    dialog.close();
    // The close box reports the Cancel without passing through done, so this list is shorter than
    // the one for Escape.
    EXPECT_EQ(dialog.log, (Log{"reject_dialog"}));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(DialogClose, TheCloseBoxOfAClosingDialogReportsNoCancel) {
    RecordingDialog dialog;
    dialog.set_delete_on_close(false);
    dialog.show_dialog();
    // Sets the mark by itself, without close_dialog(). The mark silences the Cancel report but
    // doesn't stop the window from closing.
    dialog.set_closing();
    dialog.log.clear();
    dialog.close();
    EXPECT_EQ(dialog.log, Log{});
    EXPECT_FALSE(dialog.isVisible());
}

// Keeping the geometry fails with a warning when there is no settings file:
// the dialog still closes, without the Cancel handling.
TEST_F(DialogCloseBox, ASevereGeometryFailureClosesWithoutCancel) {
    hvtest::QuietErrors quiet;
    hvguitest::RecordedDialogs shown;
    RecordingDialog dialog;
    dialog.set_delete_on_close(false);
    // Switches off the restoring on opening. Closing still tries to keep the geometry, which is
    // the failure this test needs.
    dialog.set_restore_geometry(false);
    dialog.show_dialog();
    dialog.log.clear();
    // Drops whatever the opening may have shown, so that front() below is the message of the
    // close.
    shown.shown().clear();
    dialog.close();
    EXPECT_EQ(dialog.count("reject_dialog"), 0);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_FALSE(shown.shown().empty());
    EXPECT_EQ(shown.shown().front().message(0), "No user config file set.");
}

TEST_F(DialogClose, BuildingTheFormAgainKeepsOneReportPerClose) {
    RecordingDialog dialog;
    dialog.set_delete_on_close(false);
    // Building the form twice before the opening would double "closed_dialog" if the second pass
    // added another connection beside the first.
    dialog.initialise_dialog();
    dialog.initialise_dialog();
    dialog.show_dialog();
    dialog.log.clear();
    dialog.close_dialog(HVErrC_okCancel, false);
    EXPECT_EQ(dialog.count("closed_dialog"), 1);
}

TEST_F(DialogClose, ASwipeToTheRightAppliesAndCloses) {
    RecordingDialog dialog;
    dialog.set_delete_on_close(false);
    int result = -1;
    ModalAnswerer answers;
    answers.then([&](QWidget*) {
        dialog.log.clear();
        // Emits the signal directly, without a gesture, to test the dialog's own reaction to it.
        // The log matches that of apply_and_close().
        emit dialog.swipe_right();
    });
    answers.run([&] { result = HVDialogQt::run_dialog(&dialog); });
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_EQ(dialog.log, (Log{"apply ok", "done 0", "closed_dialog", "finished_closing 0"}));
}

TEST_F(DialogClose, ASwipeToTheRightWithItsOwnReceiverDoesNotClose) {
    RecordingDialog dialog;
    dialog.set_delete_on_close(false);
    int swipes = 0;
    // Once someone else listens to swipe_right, the dialog leaves the reaction to that receiver:
    // the swipe is counted, but nothing is applied or closed.
    QObject::connect(&dialog, &HVDialogQt::swipe_right, [&] { ++swipes; });
    dialog.show_dialog();
    dialog.log.clear();
    emit dialog.swipe_right();
    EXPECT_EQ(swipes, 1);
    EXPECT_EQ(dialog.log, Log{});
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DialogClose, ASwipeWhoseApplyFailsSeverelyKeepsTheDialogOpen) {
    hvtest::QuietErrors quiet;
    hvguitest::RecordedDialogs shown;
    RecordingDialog dialog;
    dialog.set_delete_on_close(false);
    // report_warning returns its status here, so this covers a failure that comes back as a value.
    // The next test covers one that is thrown.
    dialog.applyStatus = [] { return report_warning(HVErrC_Assert, HV_LOCATION, "Cannot store"); };
    dialog.show_dialog();
    dialog.log.clear();
    emit dialog.swipe_right();
    EXPECT_EQ(dialog.log, (Log{"apply ok"}));
    EXPECT_TRUE(dialog.isVisible());
    // Exactly one message: the swipe has no caller to return the status to, so the slot shows it,
    // and must not show it twice.
    ASSERT_EQ(shown.shown().size(), 1u);
    EXPECT_EQ(shown.shown().front().message(0), "Cannot store");
}

// A severe report is thrown: the slot catches and shows it, the operation
// passes it on with its own location added.
TEST_F(DialogClose, AThrownApplyFailureIsShownBySlotsAndPassedOnByOperations) {
    hvtest::QuietErrors quiet;
    hvguitest::RecordedDialogs shown;
    RecordingDialog dialog;
    dialog.set_delete_on_close(false);
    dialog.applyStatus = [] { return report_error(HVErrC_Assert, HV_LOCATION, "Store broken"); };
    dialog.show_dialog();
    emit dialog.swipe_right();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(shown.shown().size(), 1u);
    EXPECT_EQ(shown.shown().front().message(0), "Store broken");
    // Looks for the source file name and the colon after it, without a line number, so edits in
    // that file don't break the test, but renaming it does.
    EXPECT_NE(shown.shown().front().location().find("hvdialogqtclose.cpp:"), std::string::npos);
    // The second attempt calls applyStatus again and throws afresh. This time the exception
    // reaches the caller, with the same message.
    const HVErrDetails thrown = hvtest::thrown_detail([&] { dialog.apply_and_close(); });
    EXPECT_EQ(thrown.message(0), "Store broken");
    EXPECT_NE(thrown.location().find("hvdialogqtclose.cpp:"), std::string::npos);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.is_closing());
}

struct SwipeCase {
    const char* name;
    int horizontal;
    int vertical;
    Log log;
};

// Test names and failures show the case by its name.
void PrintTo(const SwipeCase& c, std::ostream* out) { *out << c.name; }

class DialogSwipe : public DialogTest, public ::testing::WithParamInterface<SwipeCase> {};

// The first direction of the swipe, left, right, up, down in that order, is
// reported; the swipe is always taken.
TEST_P(DialogSwipe, TheFirstDirectionIsReportedAndTheSwipeTaken) {
    RecordingDialog dialog;
    const std::pair<void (HVDialogQt::*)(), const char*> directions[] = {{&HVDialogQt::swipe_left, "left"},
                                                                      {&HVDialogQt::swipe_right, "right"},
                                                                      {&HVDialogQt::swipe_up, "up"},
                                                                      {&HVDialogQt::swipe_down, "down"}};
    // signal is captured by value because the loop variable is gone when the lambda runs. Having a
    // receiver on swipe_right also keeps the dialog from applying and closing, so the log holds
    // just the direction.
    for (const auto& signal : directions)
        QObject::connect(&dialog, signal.first, [&dialog, signal] { dialog.log.push_back(signal.second); });
    // The gesture is filled in by hand, so no touch input is needed to reach swipe().
    HVSwipeGesture gesture;
    gesture.m_horizontal = GetParam().horizontal;
    gesture.m_vertical = GetParam().vertical;
    EXPECT_TRUE(dialog.swipe(&gesture));
    EXPECT_EQ(dialog.log, GetParam().log);
}

// "RightBeforeDown" sets both axes and expects "right" alone, which shows that the horizontal one
// wins. "None" expects an empty log, while swipe() still returns true.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogSwipe,
    ::testing::Values(SwipeCase{"Left", HVSwipeGesture::Left, HVSwipeGesture::None, {"left"}},
                      SwipeCase{"Right", HVSwipeGesture::Right, HVSwipeGesture::None, {"right"}},
                      SwipeCase{"Up", HVSwipeGesture::None, HVSwipeGesture::Up, {"up"}},
                      SwipeCase{"Down", HVSwipeGesture::None, HVSwipeGesture::Down, {"down"}},
                      SwipeCase{"RightBeforeDown", HVSwipeGesture::Right, HVSwipeGesture::Down, {"right"}},
                      SwipeCase{"None", HVSwipeGesture::None, HVSwipeGesture::None, {}}),
    [](const ::testing::TestParamInfo<SwipeCase>& info) { return info.param.name; });

}  // namespace
