// The database window's timers, its application-wide input filter with the
// quick-note key, what it does when the application changes state, and the
// steps after a load.
#include "LibCore/param/hvparam.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/qt/hvdbclipboardqt.h"
#include "LibDatabase/qt/tests/dbwindowtestsupport.h"
#include "LibGui/qt/notify/hvnotifybarqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using dbwintest::DBWindowTest;
using dbwintest::TestDBWindow;

// Checks how the window's four timers work together with input and application state to start
// passes. The periodic and interaction timers only mark a pass as due; the frequent timer picks
// the mark up, runs the pass and starts itself again, unless the pass failed. Most tests call the
// timer handlers directly and look at m_updateDue, at the kinds of update recorded or at the
// timers themselves. Others send key events through the application's event filter, change the
// application state or run the steps after a load, some of which finish only in the event loop.
class TimerTest : public DBWindowTest {
protected:
    TimerTest() : DBWindowTest("dbwintimer") {}
    void SetUp() override {
        window = open_window();
        window->use_program_intervals();
        window->db()->files()->set_auto_save(true);
    }
    std::unique_ptr<TestDBWindow> window;
};

TEST_F(TimerTest, TheFrequentTimerRunsAPassOnlyWhenOneIsDue) {
    window->db()->kinds.clear();
    // With nothing due the handler runs no update but still starts the timer again; if it did not,
    // the timed passes would end after the first idle tick.
    window->frequent_timer_expired();
    EXPECT_TRUE(window->db()->kinds.empty());
    EXPECT_TRUE(window->frequent_timer().isActive());
    // The periodic handler only sets the flag. The update comes with the next frequent tick, which
    // also clears the flag.
    window->periodic_timer_expired();
    EXPECT_TRUE(window->m_updateDue);
    window->frequent_timer_expired();
    EXPECT_EQ(window->db()->kinds.size(), 1u);
    EXPECT_FALSE(window->m_updateDue);
    EXPECT_TRUE(window->frequent_timer().isActive());
}

TEST_F(TimerTest, APassThatFailsWithAWarningStopsTheTimedPasses) {
    hvguitest::RecordedDialogs dialogs;
    // The window's recalculate() is made to return this prepared warning, so the handler sees a
    // failing pass without any faulty data.
    window->recalculateStatus = report_warning(HVErrC_InvalidValue, HV_LOCATION, "The sums do not add up.");
    window->m_updateDue = true;
    window->frequent_timer_expired();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message(0), "The sums do not add up.");
    // The timer stays off after the warning has been shown, or the same box would come back with
    // every tick.
    EXPECT_FALSE(window->frequent_timer().isActive());
}

TEST_F(TimerTest, TheInteractionTimerEndingMakesAPassDue) {
    window->interact_timer_expired();
    EXPECT_TRUE(window->m_updateDue);
    // The periodic timer is started afresh as well, so its next full minute counts from the end of
    // the interaction.
    EXPECT_TRUE(window->periodic_timer().isActive());
    EXPECT_EQ(window->periodic_timer().interval(), 60000);
}

TEST_F(TimerTest, TheTimersAreQueuedAndOfTheirKinds) {
    // Set before the interaction is noted, as that starts the timer with this interval.
    window->m_interactMs = 1;
    window->note_interaction();
    QSignalSpy ended(&window->interact_timer(), &QTimer::timeout);
    ASSERT_TRUE(ended.wait(hvtest::kEventWaitMs));
    // The slot runs from the event loop, after the timer's own signal.
    EXPECT_FALSE(window->m_updateDue);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->m_updateDue);
    EXPECT_TRUE(window->interact_timer().isSingleShot());
    EXPECT_TRUE(window->frequent_timer().isSingleShot());
    EXPECT_TRUE(window->quiet_timer().isSingleShot());
    // The periodic timer repeats by itself; the other three run once and have to be started again
    // by the code that needs them.
    EXPECT_FALSE(window->periodic_timer().isSingleShot());
    EXPECT_EQ(window->periodic_timer().timerType(), Qt::CoarseTimer);
}

TEST_F(TimerTest, InputInAnyWindowRestartsEveryWindowsInteractionTimer) {
    TestDBWindow other;
    // A value of its own, so that the check below shows each window using its own interval and not
    // that of the window typed into.
    other.m_interactMs = 15000;
    window->show();
    QLineEdit* field = new QLineEdit(window.get());
    field->show();
    // The key goes to a field inside one window, yet both interaction timers start, because the
    // filters listen to the whole application.
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_TRUE(window->interact_timer().isActive());
    EXPECT_TRUE(other.interact_timer().isActive());
    EXPECT_EQ(other.interact_timer().interval(), 15000);
    EXPECT_EQ(window->m_lastInteraction.format("%H:%M:%S"), HVDate::now().format("%H:%M:%S"));
}

// Counts the J key presses that reach a widget.
class KeyCounter : public QObject {
public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // The type is tested before the cast, as only key events may be treated as QKeyEvent.
        // Returning false lets the event go on to the field.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_J) ++count;
        return false;
    }
    int count = 0;
};

TEST_F(TimerTest, CtrlJInTheWindowOrItsDialogIsTakenForAQuickNote) {
    window->show();
    QDialog dialog(window.get());
    QLineEdit* field = new QLineEdit(&dialog);
    dialog.show();
    KeyCounter counter;
    // Qt asks filters on the application before those on the object, so a key the window takes
    // never reaches this counter.
    field->installEventFilter(&counter);
    // Makes the dialog the active window without relying on a window system to do it.
    QApplication::setActiveWindow(&dialog);
    const struct {
        Qt::KeyboardModifiers modifiers;
        // How many J presses get through: 0 for Ctrl+J, which is taken, and 1 for Ctrl+Shift+J and
        // plain J, so the modifiers must match exactly.
        int reached;
    } cases[] = {{Qt::ControlModifier, 0}, {Qt::ControlModifier | Qt::ShiftModifier, 1}, {Qt::NoModifier, 1}};
    for (const auto& c : cases) {
        counter.count = 0;
        QTest::keyPress(field, Qt::Key_J, c.modifiers);
        EXPECT_EQ(counter.count, c.reached) << c.modifiers;
    }
}

TEST_F(TimerTest, CtrlJInAnotherMainWindowIsNotThisWindows) {
    // Has no parent, unlike the dialog in the test before, so it does not belong to the tested
    // window and its Ctrl+J must pass through.
    QMainWindow stranger;
    QLineEdit* field = new QLineEdit(&stranger);
    stranger.show();
    KeyCounter counter;
    field->installEventFilter(&counter);
    QApplication::setActiveWindow(&stranger);
    QTest::keyPress(field, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(counter.count, 1);
}

TEST_F(TimerTest, BecomingActiveAfterALongIdleTimeRefreshesTheLayout) {
    const struct {
        int idleSeconds;
        int refreshes;
    } cases[] = {{11 * 60, 1}, {5 * 60, 0}};
    for (const auto& c : cases) {
        window->log.refreshLayouts = 0;
        // Restarts the idle time for each case, so the seconds of the case before are not added.
        window->note_interaction();
        window->quiet_timer().start(300000);
        m_clock.advance(c.idleSeconds);
        window->app_state_changed(Qt::ApplicationActive);
        EXPECT_EQ(window->log.refreshLayouts, c.refreshes) << c.idleSeconds;
        // With the quiet timer stopped, a return to the application does not have to sit out the
        // rest of the five minutes before a full update.
        EXPECT_FALSE(window->quiet_timer().isActive());
        EXPECT_EQ(window->m_lastPass.format("%H:%M:%S"), HVDate::now().format("%H:%M:%S"));
        EXPECT_TRUE(window->interact_timer().isActive());
    }
}

TEST_F(TimerTest, GoingToTheBackgroundSavesTheChanges) {
    const struct {
        Qt::ApplicationState state;
        bool autoSave;
        bool saved;
        bool fullPending;
        // Suspending saves even with auto-save off, while hiding leaves the changes unsaved in
        // that case. Only going inactive also asks for a full update.
        bool suspended;
    } cases[] = {{Qt::ApplicationHidden, true, true, false, false},
                 {Qt::ApplicationHidden, false, false, false, false},
                 {Qt::ApplicationInactive, true, true, true, false},
                 {Qt::ApplicationSuspended, false, true, false, true}};
    for (const auto& c : cases) {
        // Brings the window back from the state of the case before; the pending flag and auto-save
        // are then set by hand, so the cases do not depend on each other.
        window->app_state_changed(Qt::ApplicationActive);
        window->m_fullUpdatePending = false;
        window->db()->files()->set_auto_save(c.autoSave);
        // Gives each case something to save; otherwise the check could pass without any save.
        dbwintest::commit_new_record(*window->db());
        window->app_state_changed(c.state);
        EXPECT_EQ(!window->db()->changes()->changed_since_full_write(), c.saved) << c.state;
        EXPECT_EQ(window->m_fullUpdatePending, c.fullPending) << c.state;
        EXPECT_EQ(window->is_suspended(), c.suspended) << c.state;
    }
}

TEST_F(TimerTest, ALoadSetsAutoSaveOnAndStartsTheTimers) {
    window->show();
    window->m_periodicMs = 60000;
    // Starts from off, so that finding it on afterwards is the work of the load.
    window->db()->files()->set_auto_save(false);
    HVParam::instance()->set_system_value("AutoSave", "");
    window->db_loaded(window->db()->file_name());
    EXPECT_TRUE(window->db()->files()->auto_save());
    EXPECT_EQ(HVParam::instance()->system_value("AutoSave", ""), "1");
    ASSERT_FALSE(HVApplication::instance()->recent_files().empty());
    EXPECT_EQ(HVApplication::instance()->recent_files().front(), window->db()->file_name());
    EXPECT_TRUE(window->periodic_timer().isActive());
    EXPECT_EQ(window->periodic_timer().interval(), 60000);
    EXPECT_TRUE(window->frequent_timer().isActive());
    // The frequent timer ticks once a second, so a pass that becomes due starts within about that
    // time.
    EXPECT_EQ(window->frequent_timer().interval(), 1000);
    EXPECT_TRUE(window->m_started);
    EXPECT_FALSE(window->db()->kinds.empty());
    // The layout is refreshed later from the event loop, so this check has to wait while the
    // others do not.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->log.refreshLayouts == 1; }, hvtest::kEventWaitMs));
}

// The window settles as soon as the event loop reaches it after the load has
// shown it: only posted events are delivered here, no timer can fire.
TEST_F(TimerTest, ALoadSettlesTheWindowOnceItsPostedEventsAreDelivered) {
    // With no periodic interval a load starts neither the periodic nor the frequent timer, which
    // keeps timed passes out of this test.
    window->m_periodicMs = 0;
    window->show();
    window->db_loaded(window->db()->file_name());
    EXPECT_EQ(window->log.refreshLayouts, 0) << "settled later, from the event loop";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window->log.refreshLayouts, 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window->log.refreshLayouts, 1) << "once per load";
}

TEST_F(TimerTest, ALoadWithoutAPeriodicIntervalStartsNoTimer) {
    window->m_periodicMs = 0;
    window->db_loaded(window->db()->file_name());
    EXPECT_FALSE(window->periodic_timer().isActive());
    EXPECT_FALSE(window->frequent_timer().isActive());
    // The end of an interaction normally starts the periodic timer; with an interval of 0 it must
    // leave it off too.
    window->interact_timer_expired();
    EXPECT_FALSE(window->periodic_timer().isActive());
}

TEST_F(TimerTest, ASingleWindowReopensNoOtherFileOfTheSession) {
    HVApplication::instance()->add_recent_file(m_folder + "/other.hvprayer", 0);
    window->db_loaded(window->db()->file_name());
    EXPECT_TRUE(window->log.newWindows.empty());
    window->multiple = true;
    // The session is saved with the other file among the recent ones, so the second load has
    // something to reopen.
    HVApplication::instance()->save_session(2, true);
    window->db_loaded(window->db()->file_name());
    // The loaded file is itself a recent file by now but gets no second window.
    EXPECT_EQ(window->log.newWindows, std::vector<std::string>{m_folder + "/other.hvprayer"});
}

TEST_F(TimerTest, TheDumpsNameTheirClasses) {
    std::ostringstream window_dump;
    window->dump(window_dump, 0);
    EXPECT_EQ(window_dump.str(), "HVDBManagerQt\n id: -1\n Base Class\n    HVMainWindowQt\n");
    HVDBClipboardQt clipboard(window->db());
    std::ostringstream clipboard_dump;
    clipboard.dump(clipboard_dump, 0);
    // Only the beginning is compared, as rfind() with position 0 matches nowhere else; the rest of
    // the dump may change freely. The class names itself without the Qt ending.
    EXPECT_EQ(clipboard_dump.str().rfind("HVDBClipboard\n Base Class\n    HVDBClipboard\n", 0), 0u)
        << clipboard_dump.str();
}

// The bar's list shows the pass's notifications in the database error scheme.
TEST_F(TimerTest, AnAttachedBarShowsThePassesNotifications) {
    HVNotifyBarQt bar(window.get());
    // Attaching also sets up the schemes 1000 and 1001 checked below, so it has to come before
    // anything uses them.
    ASSERT_EQ(window->attach_notify_bar(&bar, std::string(), std::string()), HVErrC_ok);
    ASSERT_NE(window->notify_list()->find_scheme(1000), nullptr);
    EXPECT_EQ(window->notify_list()->find_scheme(1000)->name(), "Database error");
    EXPECT_EQ(window->notify_list()->find_scheme(1001)->name(), "Notes");
    EXPECT_EQ(window->notify_list()->find_scheme(1001)->response(), 40);
    window->collect = [](HVNotifyList& list) {
        // Scheme 1001 is the one called "Notes" above, and the end of time keeps the item from
        // running out.
        list.add_item(HVNotifyItem("Pray for Anna", HVId(7, -1, -1), 1001, 5.0, HVDate::end_of_time()));
    };
    window->note_interaction();
    ASSERT_EQ(window->recalculate(), HVErrC_ok);
    // The pass itself must bring the item into the bar's widget; nothing here refreshes the bar.
    ASSERT_EQ(bar.notify_list()->topLevelItemCount(), 1);
    EXPECT_EQ(bar.notify_list()->topLevelItem(0)->text(0).toStdString(), "Pray for Anna");
}

}  // namespace
