// A dialog's refresh: coalesced requests, and the three levels handed to every
// registered main window.
#include "LibGui/qt/tests/dialogtestsupport.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using hvguitest::DialogTest;
using hvguitest::RecordingDialog;
using Log = std::vector<std::string>;

namespace {

typedef DialogTest DialogRefresh;

// A database window that logs the levels it is asked for, with their force flag.
class LevelWindow : public hvguitest::UrlWindow {
public:
    // The log belongs to the caller and must outlive the window. The tests build their windows
    // after the dialog whose log they share, so the windows are destroyed first.
    LevelWindow(HVDatabase* database, const std::string& name, Log* log)
        : UrlWindow(database), m_name(name), m_log(log) {}
    int update_data_all(bool force) override { return record("data", force); }
    int update_display_all(bool force) override { return record("display", force); }
    int update_other_all(bool force) override { return record("other", force); }
    // Returned by all three levels, so a test can make a window fail by changing this value after
    // building it.
    int status = HVErrC_ok;

private:
    // Builds one entry from name, level and flag: name "a", level "display" and force true give "a
    // display forced". Without force the last word is left out.
    int record(const std::string& level, bool force) {
        m_log->push_back(m_name + " " + level + (force ? " forced" : ""));
        return status;
    }
    std::string m_name;
    // Points to the dialog's own log, so the entries of the windows and the dialog stand in one
    // list and their order can be compared.
    Log* m_log;
};

TEST_F(DialogRefresh, RequestsCloserThanTheDelayGiveOneRedrawAfterTheLast) {
    RecordingDialog dialog;
    QTimer ticker;
    // Three requests 30 ms apart have to fall within the delay of the redraw, or a "display" would
    // appear between them.
    ticker.setInterval(30);
    int requests = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        dialog.log.push_back("request");
        dialog.request_update();
        // Stops after the third request, because a ticker that went on would keep postponing the
        // redraw.
        if (++requests == 3) ticker.stop();
    });
    ticker.start();
    // Processes events while waiting, which both the ticker and the delayed redraw depend on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.count("display") > 0; }, hvtest::kEventWaitMs));
    // A second dialog asked now redraws one delay later: a repeat of the first
    // dialog's redraw would have come before it.
    RecordingDialog later;
    later.request_update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return later.count("display") > 0; }, hvtest::kEventWaitMs));
    // The single "display" stands after the third "request", so earlier requests were merged into
    // the last one.
    EXPECT_EQ(dialog.log, (Log{"request", "request", "request", "display"}));
}

// The level is a pointer to a member function, so one test body serves the display, data and other
// levels.
struct LevelCase {
    const char* name;
    int (HVDialogQt::*level)(bool);
    bool force;
    Log expected;
};

// Test names and failures show the case by its name.
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

class DialogLevels : public DialogTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(DialogLevels, EveryMainWindowRunsTheLevelAndTheDialogOnlyWhenForced) {
    HVDatabase first("HarvoltTest");
    HVDatabase second("HarvoltTest");
    // Declared before the windows because they write into its log.
    RecordingDialog dialog;
    LevelWindow a(&first, "a", &dialog.log);
    LevelWindow b(&second, "b", &dialog.log);
    // The parentheses around the member access are needed, since a call binds tighter than the .*
    // operator.
    EXPECT_EQ((dialog.*GetParam().level)(GetParam().force), HVErrC_ok);
    EXPECT_EQ(dialog.log, GetParam().expected);
}

// Windows are asked in the order they were built, a before b, and the dialog's own entry comes
// last and only with force. The flag is passed on, which is why the window entries then end in
// "forced".
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogLevels,
    ::testing::Values(LevelCase{"Display", &HVDialogQt::update_display_all, false, {"a display", "b display"}},
                      LevelCase{"DisplayForced", &HVDialogQt::update_display_all, true,
                                {"a display forced", "b display forced", "display"}},
                      // The dialog's own data level is its drawing.
                      LevelCase{"DataForced", &HVDialogQt::update_data_all, true,
                                {"a data forced", "b data forced", "display"}},
                      LevelCase{"Other", &HVDialogQt::update_other_all, false, {"a other", "b other"}},
                      LevelCase{"OtherForced", &HVDialogQt::update_other_all, true,
                                {"a other forced", "b other forced", "other"}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

TEST_F(DialogRefresh, WithoutMainWindowsTheDialogRedrawsItself) {
    RecordingDialog dialog;
    // Without force the dialog would leave the drawing to the windows. As there are none, it does
    // the work itself, so a refresh is never lost.
    EXPECT_EQ(dialog.update_display_all(false), HVErrC_ok);
    EXPECT_EQ(dialog.update_other_all(false), HVErrC_ok);
    EXPECT_EQ(dialog.log, (Log{"display", "other"}));
}

TEST_F(DialogRefresh, TheFirstFailingWindowEndsThePass) {
    hvtest::QuietErrors quiet;
    HVDatabase first("HarvoltTest");
    HVDatabase second("HarvoltTest");
    RecordingDialog dialog;
    LevelWindow a(&first, "a", &dialog.log);
    LevelWindow b(&second, "b", &dialog.log);
    // Set on the first window, so that both the second window and the forced redraw of the dialog
    // would still be to come.
    a.status = report_warning(HVErrC_Assert, HV_LOCATION, "Cannot draw");
    const int status = dialog.update_display_all(true);
    EXPECT_TRUE(is_error(status));
    // After the failure neither b nor the dialog is asked, even though force is set.
    EXPECT_EQ(dialog.log, (Log{"a display forced"}));
    ASSERT_NE(HVError::instance()->current_detail(), nullptr);
    // The dialog adds its own location to the error it passes on, so the trace names the refresh
    // as well as the place of the report.
    EXPECT_NE(HVError::instance()->current_detail()->location().find("hvdialogqtrefresh.cpp:"), std::string::npos);
}

TEST_F(DialogRefresh, AFailingTimedRedrawIsShown) {
    hvtest::QuietErrors quiet;
    hvguitest::RecordedDialogs shown;
    RecordingDialog dialog;
    dialog.displayStatus = report_warning(HVErrC_Assert, HV_LOCATION, "Cannot draw");
    // Cleared after the warning is reported above, so that only what the timed redraw shows is
    // counted.
    shown.shown().clear();
    dialog.request_update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.shown().empty(); }, hvtest::kEventWaitMs));
    // The redraw runs from a timer, with no caller to take the status, so it has to show the
    // error, and exactly once.
    ASSERT_EQ(shown.shown().size(), 1u);
    EXPECT_EQ(shown.shown().front().message(0), "Cannot draw");
}

}  // namespace
