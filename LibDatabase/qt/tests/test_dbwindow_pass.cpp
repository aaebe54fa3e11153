// The update pass of the database window: the kind of update it chooses with
// the prayer program's intervals, when it saves, what it skips, and the
// notifications it collects.
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/check/hvdbchecker.h"
#include "LibDatabase/db/check/hvdbcheckitem.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/qt/tests/dbwindowtestsupport.h"
#include "LibDatabase/tests/cloudplacetestsupport.h"
#include "tests/support/eventwaittestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using dbwintest::DBWindowTest;
using dbwintest::TestDBWindow;

// Drives the database window's recalculate() by hand and reads back which kind of update each pass
// ran: 0 for nothing, 1 for changes only, 2 for a full update. A test puts the window into a
// working or an idle state, runs a pass, then looks at the kind, the unsaved changes, the timers
// and the notifications. State carries over from one pass to the next, as a full update starts the
// quiet timer and a pass uses up the changes it saw, so the order of calls inside a test matters.
// Long waits are replaced by moving the test clock or stopping a timer.
class PassTest : public DBWindowTest {
protected:
    PassTest() : DBWindowTest("dbwinpass") {}
    // Auto-save is switched on here, so a pass that leaves changes unsaved does so because of its
    // kind and not because saving is off.
    void SetUp() override {
        window = open_window();
        window->use_program_intervals();
        window->db()->files()->set_auto_save(true);
    }
    // The user typed something a moment ago.
    void input() { window->note_interaction(); }
    // The user has been idle for the interaction interval.
    void idle() {
        // The handler is called directly instead of waiting. The timer is stopped first because a
        // single-shot timer is no longer active once it has really ended, and the window must not
        // still look as if input had just come.
        window->interact_timer().stop();
        window->interact_timer_expired();
    }
    // Gives the kind of the last update this pass ran, or -1 when it ran none. The list is emptied
    // first so that an older pass cannot answer for this one. A skipped pass must still return
    // HVErrC_ok, which is checked here for every caller.
    int pass() {
        window->db()->kinds.clear();
        EXPECT_EQ(window->recalculate(), HVErrC_ok);
        return window->db()->kinds.empty() ? -1 : window->db()->kinds.back();
    }
    bool unsaved() const { return window->db()->changes()->changed_since_full_write(); }

    std::unique_ptr<TestDBWindow> window;
};

// The first pass is of kind 1 although the test has changed nothing yet, the second finds nothing
// left. A new record brings one more pass of kind 1, and the record stays unsaved even with
// auto-save on. The quiet timer never starts, as no full update ran.
TEST_F(PassTest, AWorkingUserGetsChangesOnlyAndNoSave) {
    input();
    EXPECT_EQ(pass(), 1);
    EXPECT_EQ(pass(), 0);
    dbwintest::commit_new_record(*window->db());
    ASSERT_TRUE(unsaved());
    EXPECT_EQ(pass(), 1);
    EXPECT_TRUE(unsaved());
    EXPECT_EQ(pass(), 0);
    EXPECT_FALSE(window->quiet_timer().isActive());
}

TEST_F(PassTest, AnIdleUserGetsAFullUpdateThatSavesWhatChanged) {
    input();
    dbwintest::commit_new_record(*window->db());
    EXPECT_EQ(pass(), 1);
    // The pass of kind 1 has already seen the new record but not saved it, so the full update has
    // to save on the strength of the unsaved state, not of fresh changes.
    idle();
    EXPECT_EQ(pass(), 2);
    EXPECT_FALSE(unsaved());
    EXPECT_TRUE(window->quiet_timer().isActive());
    // 300000 ms are five minutes, the least time between two full updates when nothing changes.
    EXPECT_EQ(window->quiet_timer().interval(), 300000);
}

TEST_F(PassTest, TheNextFullUpdateWaitsForTheQuietIntervalUnlessChangesCame) {
    idle();
    EXPECT_EQ(pass(), 2);
    // Idle again, nothing new: the quiet timer holds the next full update back.
    EXPECT_EQ(pass(), 0);
    input();
    // Only a full update is ruled out here; whether the working user gets kind 0 or 1 is left
    // open.
    EXPECT_NE(pass(), 2);
    idle();
    // Being idle a second time is not enough: the quiet timer started by the first full update
    // still runs.
    EXPECT_EQ(pass(), 0);
    // A pass that sees changes stops the quiet timer: the next idle pass is full.
    input();
    dbwintest::commit_new_record(*window->db());
    EXPECT_EQ(pass(), 1);
    EXPECT_FALSE(window->quiet_timer().isActive());
    idle();
    EXPECT_EQ(pass(), 2);
}

TEST_F(PassTest, TheQuietTimerEndingAllowsTheNextFullUpdate) {
    // Must be set before the full update, which starts the quiet timer with this interval.
    window->m_quietMs = 20;
    idle();
    EXPECT_EQ(pass(), 2);
    EXPECT_EQ(pass(), 0);
    // The spy can be attached this late because a QTimer fires only from an event loop, and the
    // first one runs in wait(). For the same reason the pass just before gives 0 even if 20 ms
    // have gone by.
    QSignalSpy ended(&window->quiet_timer(), &QTimer::timeout);
    ASSERT_TRUE(ended.wait(hvtest::kEventWaitMs));
    EXPECT_EQ(pass(), 2);
}

TEST_F(PassTest, GoingInactiveMakesTheNextPassFullWhileTheUserWorks) {
    input();
    EXPECT_EQ(pass(), 1);
    window->app_state_changed(Qt::ApplicationInactive);
    EXPECT_TRUE(window->m_fullUpdatePending);
    // Input is noted again after the state change, so the user counts as working and only the
    // pending flag can explain the full update that follows. That pass uses the flag up.
    input();
    EXPECT_EQ(pass(), 2);
    EXPECT_FALSE(window->m_fullUpdatePending);
}

TEST_F(PassTest, APassStartedInsideAPassReturnsAtOnce) {
    // Starts at -1 so that HVErrC_ok afterwards proves the callback ran. The single entry in kinds
    // then shows that the inner call came back without an update of its own.
    int inner = -1;
    window->collect = [&](HVNotifyList&) { inner = window->recalculate(); };
    idle();
    EXPECT_EQ(pass(), 2);
    EXPECT_EQ(inner, HVErrC_ok);
    EXPECT_EQ(window->db()->kinds.size(), 1u);
}

TEST_F(PassTest, WhileTheUserTypesADeferredPassWaits) {
    window->set_defer_recalculate(true);
    input();
    // Deferring gives -1, no update at all, where a working user would otherwise get kind 1. The
    // first idle pass runs in full and switches the deferring off again.
    EXPECT_EQ(pass(), -1);
    idle();
    EXPECT_EQ(pass(), 2);
    EXPECT_FALSE(window->m_deferRecalculate);
}

// Another computer wrote a newer copy: the pass takes it in, holds the full
// update back and asks for another pass a second later.
TEST_F(PassTest, AfterAMergeThePassIsOfKindNothingAndAnotherFollows) {
    linkedtest::TestDriveScope drive;
    HVDatabase* db = window->db();
    const std::string path = db->file_name();
    // The host name setting decides which computer the code takes itself for. It is switched to
    // beta while the second database works and must be back at alpha before the window's own pass.
    m_settings.set("Hostname", "alpha");
    ASSERT_EQ(db->linked()->link_external('l', "prayers.hvprayer", 0, nullptr), HVErrC_ok);
    // The file has to be written before it is copied, so that both computers start from the same
    // records.
    ASSERT_EQ(db->save(true, false, false), HVErrC_ok);
    {
        // The other computer starts from this file, adds a record and shares it.
        const std::string otherPath = m_folder + "/beta/prayers.hvprayer";
        make_directory(m_folder + "/beta", true);
        ASSERT_TRUE(hvtest::write_file(otherPath, hvtest::read_file(path)));
        m_settings.set("Hostname", "beta");
        // Moving the clock between the steps gives the two copies different times without waiting.
        m_clock.advance(60);
        dbwintest::TestDatabase other;
        ASSERT_EQ(other.open(otherPath, false, std::string(), false, false, true), HVErrC_ok);
        dbwintest::commit_new_record(other);
        m_clock.advance(60);
        ASSERT_EQ(other.save(true, false, false), HVErrC_ok);
        ASSERT_EQ(other.unload(), HVErrC_ok);
        m_settings.set("Hostname", "alpha");
    }
    m_clock.advance(60);
    const int records = db->object_slot_count();
    idle();
    // An idle user with no quiet timer running would get kind 2; the merge turns it into 0. The
    // full update is not lost but noted in m_fullUpdatePending.
    EXPECT_EQ(pass(), 0);
    EXPECT_TRUE(db->linked()->pull_step() == 2 || db->linked()->pull_step() == 3) << db->linked()->pull_step();
    EXPECT_EQ(db->object_slot_count(), records + 1);
    EXPECT_TRUE(window->m_fullUpdatePending);
    // The request for another pass is not set during this pass. It appears later from the event
    // loop, which is why the next check has to wait for it.
    EXPECT_FALSE(window->m_updateDue);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->m_updateDue; }, hvtest::kEventWaitMs));
    // The full update it held back comes with the next pass.
    EXPECT_EQ(pass(), 2);
}

// A record under an editor: the pass waits; once the last pass is stale it
// collects the notifications and redraws, but touches no data.
TEST_F(PassTest, ALockedRecordKeepsThePassOffTheData) {
    idle();
    EXPECT_EQ(pass(), 2);
    // The committed record leaves changes behind, so a pass free to work would run an update. The
    // -1 results below therefore come from the lock.
    const int id = dbwintest::commit_new_record(*window->db());
    ASSERT_EQ(window->db()->begin_edit(id, false, 1), HVErrC_ok);
    int collected = 0;
    window->collect = [&](HVNotifyList&) { ++collected; };
    // Without this the quiet timer from the full update could be what holds the pass back, and the
    // test would prove nothing about the lock.
    window->quiet_timer().stop();
    m_clock.advance(300);
    EXPECT_EQ(pass(), -1);
    EXPECT_EQ(collected, 0);
    // 300 and 301 seconds add up to 601 since the full update, which counts as stale; 300 alone
    // did not.
    m_clock.advance(301);
    const HVDate before = HVDate::now();
    EXPECT_EQ(pass(), -1);
    EXPECT_EQ(collected, 1);
    EXPECT_TRUE(unsaved());
    // The stale pass stamps its time although it ran no update, so it does not count as stale
    // again at once.
    EXPECT_FALSE(window->m_lastPass < before);
    // Lets go of the lock before the window and its database are taken down.
    ASSERT_EQ(window->db()->cancel_edit(id), HVErrC_ok);
}

TEST_F(PassTest, AMinimisedWindowWaitsUntilTheLastPassIsStale) {
    window->show();
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    idle();
    // The first pass runs in full although the window is already minimised; only the passes soon
    // after it wait.
    EXPECT_EQ(pass(), 2);
    // Rules the quiet timer out as the reason for the -1 that follows.
    window->quiet_timer().stop();
    EXPECT_EQ(pass(), -1);
    m_clock.advance(601);
    EXPECT_EQ(pass(), 2);
}

TEST_F(PassTest, APassStampsItsTimeAndRestartsThePeriodicTimer) {
    QSignalSpy pushed(window.get(), &HVDBManagerQt::push_state_changed);
    window->m_updateDue = true;
    input();
    // The kind is ignored on purpose: the stamp, the signal and the timer are expected whichever
    // update ran.
    pass();
    EXPECT_EQ(pushed.count(), 1);
    EXPECT_FALSE(window->m_updateDue);
    EXPECT_EQ(window->m_lastPass.format("%Y-%m-%d %H:%M:%S"), HVDate::now().format("%Y-%m-%d %H:%M:%S"));
    EXPECT_TRUE(window->periodic_timer().isActive());
    EXPECT_EQ(window->periodic_timer().interval(), 60000);
}

TEST_F(PassTest, ASuspendedWindowRunsNoPass) {
    window->app_state_changed(Qt::ApplicationSuspended);
    EXPECT_TRUE(window->is_suspended());
    EXPECT_EQ(pass(), -1);
    window->app_state_changed(Qt::ApplicationActive);
    EXPECT_FALSE(window->is_suspended());
    // After resuming, some update must run, of whatever kind; -1 would mean the window still holds
    // passes back.
    EXPECT_NE(pass(), -1);
}

TEST_F(PassTest, WithoutADatabaseAnEditOnlyRedraws) {
    TestDBWindow empty;
    QSignalSpy pushed(&empty, &HVDBManagerQt::push_state_changed);
    EXPECT_EQ(empty.update_after_edit(), HVErrC_ok);
    EXPECT_TRUE(empty.db()->kinds.empty());
    // A pass emits this signal once, so a count of 0 shows that the call ended before reaching
    // that step.
    EXPECT_EQ(pushed.count(), 0);
}

TEST_F(PassTest, AnEditRunsAPassAtOnce) {
    input();
    dbwintest::commit_new_record(*window->db());
    window->db()->kinds.clear();
    EXPECT_EQ(window->update_after_edit(), HVErrC_ok);
    // Comparing the whole list also proves that the edit caused exactly one update, with no timer
    // involved.
    EXPECT_EQ(window->db()->kinds, std::vector<int>{1});
}

// No room for the database's new copy; everything else is written.
class FullForTheSave : public HVTestIosSeam {
public:
    explicit FullForTheSave(const std::string& file) : m_temporary(file + ".new-") {}
    // Fails only the making of a temporary file whose path begins with the database file name and
    // ".new-"; whatever follows that prefix may vary. Other calls go to the base class. The call
    // kind is tested first, so the path is turned into a string only for MakeTemporary.
    int intercept(Call call, const char* path) override {
        if (call == MakeTemporary && std::string(path).compare(0, m_temporary.size(), m_temporary) == 0) return ENOSPC;
        return HVTestIosSeam::intercept(call, path);
    }

private:
    const std::string m_temporary;
};

// The save cannot write its new copy: the failure is shown, the file stays
// as it was, and the edit stays in memory and in the session.
TEST_F(PassTest, AFailingAutoSaveIsShownAndLosesNothing) {
    hvguitest::RecordedDialogs dialogs;
    const std::string path = window->db()->file_name();
    const std::string before = hvtest::read_file(path);
    const int id = dbwintest::commit_new_record(*window->db());
    idle();
    // Needed because the frequent timer's handler starts a pass only when one is due.
    window->m_updateDue = true;
    {
        // Lives for this block only, so the checks afterwards read the disk without the simulated
        // failure.
        const FullForTheSave full(path);
        window->frequent_timer_expired();
    }
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_NE(dialogs.shown()[0].message(0).find("Could not create the file " + path), std::string::npos)
        << dialogs.shown()[0].message(0);
    EXPECT_EQ(hvtest::read_file(path), before);
    EXPECT_TRUE(unsaved());
    EXPECT_NE(window->db()->find_object(id), nullptr);
    EXPECT_TRUE(window->db()->session()->has_session_file(path));
    // After a failure the timer is not started again, so the same error is not shown every second.
    EXPECT_FALSE(window->frequent_timer().isActive());
}

// At most the first 100 findings of the checker become notifications.
TEST_F(PassTest, ManyCheckerFindingsGiveAHundredNotifications) {
    HVDatabase* db = window->db();
    ASSERT_EQ(db->define_spec_text("Plain", "# nothing of its own\n", false), HVErrC_ok);
    for (int i = 0; i < 150; ++i) {
        auto* node = new hvtest::TestNode();
        ASSERT_EQ(db->add_object(node, nullptr, std::string(), std::string(), db->specs()->spec_id_by_name("Plain"),
                                 std::string(), -1),
                  HVErrC_ok);
        // The spec defines no variable, so this one makes exactly one finding for each object: 150
        // objects, 150 findings, 100 notifications.
        node->add_variable(new HVVariable("extra", "1", true));
    }
    std::vector<std::string> items;
    // The items are copied out while the pass runs. Checker findings are already in the list at
    // this moment, unlike the error items of specs, queries and scripts.
    window->collect = [&](HVNotifyList& list) { items = dbwintest::NotifyPeek::items(list); };
    input();
    pass();
    ASSERT_EQ(db->checker().size(), 150);
    ASSERT_EQ(items.size(), 100u);
    // The first notification must match the checker's first finding, so the cut at 100 drops
    // findings from the end.
    const HVDBCheckItem* first = db->checker().get_item(0);
    EXPECT_EQ(items.front(), first->message() + "|" + std::to_string(first->object_id()) + "|1000|300|end");
}

// A faulty spec, query or script is reported in the list, not as a failure.
TEST_F(PassTest, FaultySpecsQueriesAndScriptsBecomeErrorItems) {
    HVDatabase* db = window->db();
    auto* spec = new HVObjectSpec("Orphan");
    spec->set_text("inherits Missing;\n");
    ASSERT_EQ(db->specs()->add_objectspec(spec), HVErrC_ok);
    HVQuery* query = db->new_query();
    query->set_name("Broken");
    query->set_text("field: Title=a;");
    ASSERT_EQ(db->queries_and_notes()->add_query(query), HVErrC_ok);
    auto* script = new HVDBScript("Morning", "x = ;", "");
    ASSERT_EQ(db->add_script(script), HVErrC_ok);
    // The error is set by hand after the script was added without complaint. Its line and message
    // come back in the item as "Morning:3: Parse error".
    script->set_error(3, "Parse error");
    std::vector<std::string> items;
    window->collect = [&](HVNotifyList& list) { items = dbwintest::NotifyPeek::items(list); };
    input();
    EXPECT_EQ(window->recalculate(), HVErrC_ok);
    EXPECT_EQ(HVError::instance()->current_status(), HVErrC_ok);
    // The application collects before the error items are added.
    EXPECT_TRUE(items.empty());
    const std::vector<std::string> listed = dbwintest::NotifyPeek::items(*window->notify_list());
    EXPECT_EQ(listed, (std::vector<std::string>{"Object spec errors|-101|1000|300|end", "Query errors|-101|1000|300|end",
                                                "Script errors in Morning:3: Parse error|-102|1000|300|end"}));
}

TEST_F(PassTest, TheStateIconsFollowThePass) {
    QAction action(nullptr);
    QPushButton button;
    window->m_idleIcon = QIcon(":/LibGui/images/16/Tick.png");
    window->m_dueIcon = QIcon(":/LibGui/images/16/Close.png");
    window->m_busyIcon = QIcon(":/LibGui/images/16/Menu.png");
    window->m_recalcAction = &action;
    window->m_recalcButton = &button;
    // State 0 looks at the quiet timer: the idle icon while it runs, the due icon when it does
    // not. States 1 and 2 show due and busy even while it runs.
    const struct {
        int state;
        bool quietRuns;
        const QIcon* icon;
    } cases[] = {{0, false, &window->m_dueIcon}, {0, true, &window->m_idleIcon}, {1, true, &window->m_dueIcon},
                 {2, true, &window->m_busyIcon}};
    for (const auto& c : cases) {
        if (c.quietRuns) window->quiet_timer().start(300000);
        else window->quiet_timer().stop();
        window->set_state_icon(c.state);
        // QIcon has no comparison operator; copies of one icon share their cache key, so equal
        // keys mean the same icon.
        EXPECT_EQ(action.icon().cacheKey(), c.icon->cacheKey()) << c.state << " " << c.quietRuns;
        EXPECT_EQ(button.icon().cacheKey(), c.icon->cacheKey()) << c.state << " " << c.quietRuns;
    }
    // The action and the button are locals and die before the window, which would otherwise keep
    // pointers to them.
    window->m_recalcAction = nullptr;
    window->m_recalcButton = nullptr;
}

}  // namespace
