// The update pass of the database window: it brings the data up to date,
// collects the notifications, auto-saves when the user is quiet and redraws.
#include "LibDatabase/qt/hvdbmanagerqt.h"

#include "LibCore/application/hvappstatussetter.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvscopeguard.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/check/hvdbchecker.h"
#include "LibDatabase/db/check/hvdbcheckitem.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/script/hvdbscripts.h"
#include "LibDatabase/db/spec/hvdbdefinitions.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/qt/hvdbmanagerqtimpl.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibGui/qt/help/hvpageintroqt.h"

#include <QAbstractButton>
#include <QAction>

namespace {
const int kStaleSeconds = 600;
const int kMaxCheckItems = 100;
// Record slots per slice of the check after the first paint: about a
// millisecond of work, so that input waits no longer than that.
const int kCheckSliceSlots = 1000;
const int kErrorScheme = 1000;
const double kErrorPriority = 300.0;
const int kMergeFollowMs = 1000;
const int kStatusSeconds = 1000000;

HVNotifyItem error_item(const std::string& message, int id) {
    return HVNotifyItem(message, HVId(id, -1, -1), kErrorScheme, kErrorPriority, HVDate::end_of_time());
}
}  // namespace

int HVDBManagerQt::update_after_edit() {
    HVDatabase* db = database();
    if (db && db->is_loaded()) {
        if (is_error(recalculate())) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    impl->m_notify.start_check();
    if (is_error(update_display())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// While a record is locked under an editor the pass touches no data: a merge
// would swap the record the editor holds, an auto-save would write a
// half-applied edit. Once the last pass is stale it still collects the
// notifications and redraws, so that reminders keep coming.
int HVDBManagerQt::recalculate() {
    if (impl->m_suspended || impl->m_passRunning) return HVErrC_ok;
    HVScopeGuard running(&impl->m_passRunning);
    HVDatabase* db = database();
    if (!db || !db->is_loaded()) return HVErrC_ok;
    const bool stale =
        !m_lastPass.is_valid() || HVDate::now().duration_since(m_lastPass).greater_than_seconds(kStaleSeconds);
    if (!impl->m_interactTimer.isActive())
        m_deferRecalculate = false;
    else if (m_deferRecalculate)
        return HVErrC_ok;
    const bool locked = db->any_object_locked();
    if ((locked || isMinimized()) && !stale) return HVErrC_ok;
    if (is_error(run_pass(locked))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBManagerQt::run_pass(bool locked) {
    set_state_icon(2);
    HVAppStatusSetter status("Recalculating...", true, kStatusSeconds);
    const int handled = run_pending_error_handlers(true);
    if (is_severe_error(handled)) {
        end_program(handled);
        return handled;
    }
    if (handled == HVErrC_okHandled) return HVErrC_ok;
    bool merged = false;
    int kind = 0;
    if (!locked && is_error(update_database(merged, kind))) return trace_error(HV_LOCATION);
    if (is_error(collect_all_notifications(locked))) return trace_error(HV_LOCATION);
    // Only a quiet user's pass saves; a full update also validates what it writes.
    if (!locked && !impl->m_interactTimer.isActive() && is_error(save_after_pass(kind == 2)))
        return trace_error(HV_LOCATION);
    set_state_icon(0);
    if (is_error(update_display_all(true))) return trace_error(HV_LOCATION);
    end_pass(merged);
    return HVErrC_ok;
}

// The first pass after a load saves once the window has painted the lists
// and the user has been quiet since: the user sees the day and starts on it
// while the file waits to be written whole and read back, which on a large
// file keeps the window from answering for a while. A window that is not on
// screen paints nothing, so it saves at once.
int HVDBManagerQt::save_after_pass(bool validate) {
    if (!impl->m_holdFirstSave) return auto_save(validate);
    impl->m_holdFirstSave = false;
    impl->m_saveValidates = validate;
    if (isVisible() && !isMinimized()) {
        impl->m_saveAfterPaint = true;
    } else {
        queue_first_save();
    }
    return HVErrC_ok;
}

// The lists appearing count as the user's first input: the save comes once
// the interaction interval has passed without another.
void HVDBManagerQt::save_when_quiet() {
    impl->m_saveAfterPaint = false;
    impl->m_saveWhenQuiet = true;
    if (!impl->m_interactTimer.isActive()) impl->m_interactTimer.start(m_interactMs);
}

void HVDBManagerQt::queue_first_save() {
    impl->m_saveAfterPaint = false;
    QMetaObject::invokeMethod(this, &HVDBManagerQt::first_save, Qt::QueuedConnection);
}

// As the pass would have saved: not while an editor holds a record or a pass
// runs (the next quiet pass saves then). A save the disk or the file refused
// is told in words and the program goes on; the edits stay in the journal.
void HVDBManagerQt::first_save() {
    impl->m_saveWhenQuiet = false;
    HVDatabase* db = database();
    if (!db || !db->is_loaded() || impl->m_passRunning || db->any_object_locked()) return;
    display_error_status(guarded_step([this] { return auto_save(impl->m_saveValidates); }, HV_LOCATION),
                         kRefusedSaveQuitSeverity);
    emit push_state_changed();
}

// Linked copies first, then the database's and the application's own update.
int HVDBManagerQt::update_database(bool& merged, int& kind) {
    HVDatabase* db = database();
    if (is_error(db->linked()->pull_all(!db->changes()->changed_since_full_write()))) return trace_error(HV_LOCATION);
    merged = db->linked()->pull_step() == 2 || db->linked()->pull_step() == 3;
    kind = choose_update_kind(merged);
    if (is_error(db->update(kind))) return trace_error(HV_LOCATION);
    if (is_error(recalculate_app())) return trace_error(HV_LOCATION);
    // Only to take in the change count this pass has seen.
    needs_update();
    return HVErrC_ok;
}

// 2 a full update, 1 the changes since the last pass, 0 nothing new. A full
// update comes when the user is quiet, at most once per quiet interval; after
// a merge it waits for the pass that follows.
int HVDBManagerQt::choose_update_kind(bool merged) {
    const bool quiet = !impl->m_quietTimer.isActive() && !impl->m_interactTimer.isActive();
    if (quiet || m_fullUpdatePending) {
        if (merged) {
            m_fullUpdatePending = true;
            return 0;
        }
        impl->m_quietTimer.start(m_quietMs);
        m_fullUpdatePending = false;
        // A full update covers the changes so far: the next pass must not take
        // them for new ones and stop the quiet timer.
        m_passCount = database()->changes()->max_change_count();
        return 2;
    }
    HVDatabase* db = database();
    if (!db->changes()->has_changes_since(m_passCount, false)) return 0;
    m_passCount = db->changes()->max_change_count();
    impl->m_quietTimer.stop();
    return 1;
}

// A pass checks the records in one piece, ending a check running in slices:
// its own covers them. The checks that change the specs or queries wait while
// a record is locked.
int HVDBManagerQt::collect_all_notifications(bool locked) {
    const bool held = hold_first_check();
    if (!held) {
        impl->m_checkTimer.stop();
        if (is_error(database()->checker().check(1, true))) return trace_error(HV_LOCATION);
    }
    if (is_error(list_notifications(locked, !held))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBManagerQt::list_notifications(bool locked, bool withFindings) {
    impl->m_notify.start_check();
    if (withFindings) add_check_findings();
    if (is_error(collect_notifications(impl->m_notify))) return trace_error(HV_LOCATION);
    if (!locked && impl->m_checkSpecs && is_error(check_specs())) return trace_error(HV_LOCATION);
    if (!locked && impl->m_checkQueries && is_error(check_queries())) return trace_error(HV_LOCATION);
    add_error_items();
    return HVErrC_ok;
}

void HVDBManagerQt::add_check_findings() {
    const HVDBChecker& checker = database()->checker();
    const int count = std::min(checker.size(), kMaxCheckItems);
    for (int i = 0; i < count; ++i) {
        const HVDBCheckItem* finding = checker.get_item(i);
        if (finding) impl->m_notify.add_item(error_item(finding->message(), finding->object_id()));
    }
}

// The first pass after a load leaves the check of every record until the
// window has painted the lists: on a large file it costs as much as the rest
// of the pass, and its findings are notes, not part of the day's lists. A
// window that is not on screen paints nothing, so it checks at once.
bool HVDBManagerQt::hold_first_check() {
    impl->m_checkAfterPaint = impl->m_holdFirstSave && isVisible() && !isMinimized();
    return impl->m_checkAfterPaint;
}

void HVDBManagerQt::queue_first_check() {
    impl->m_checkAfterPaint = false;
    QMetaObject::invokeMethod(this, &HVDBManagerQt::first_check, Qt::QueuedConnection);
}

// The held check runs in slices from a timer of no delay, which fires only
// once the events queued before it are handled: the window answers the user
// between slices. Within a pass (a dialog of its own painting the window) the
// check waits for the next paint.
void HVDBManagerQt::first_check() {
    HVDatabase* db = database();
    if (!db || !db->is_loaded()) return;
    if (impl->m_passRunning) {
        impl->m_checkAfterPaint = true;
        return;
    }
    db->checker().begin_pass();
    connect(&impl->m_checkTimer, &QTimer::timeout, this, &HVDBManagerQt::check_next_slice, Qt::UniqueConnection);
    impl->m_checkTimer.start(0);
}

// The slice that ends the check collects the notifications again with its
// findings first, as a pass collects them; only the notification list is
// drawn again, since nothing else shows them.
void HVDBManagerQt::check_next_slice() {
    HVDatabase* db = database();
    if (!db || !db->is_loaded() || !db->checker().pass_open()) {
        impl->m_checkTimer.stop();
        return;
    }
    if (impl->m_passRunning) {
        impl->m_checkTimer.stop();
        impl->m_checkAfterPaint = true;
        return;
    }
    if (!db->checker().check_slice(kCheckSliceSlots)) return;
    impl->m_checkTimer.stop();
    show_step(
        [this, db] {
            if (is_error(list_notifications(db->any_object_locked(), true))) return trace_error(HV_LOCATION);
            return impl->m_notify.refresh();
        },
        HV_LOCATION);
}

void HVDBManagerQt::add_error_items() {
    if (impl->m_specErrors) impl->m_notify.add_item(error_item("Object spec errors", -101));
    if (impl->m_queryErrors) impl->m_notify.add_item(error_item("Query errors", -101));
    int objectId = -1;
    int specId = -1;
    const HVDBScript* script = database()->scripts()->next_script(nullptr, objectId, specId);
    if (script == nullptr) return;
    impl->m_notify.add_item(error_item("Script errors in " + script->name() + ":" +
                                           std::to_string(script->error_line()) + ": " + script->error_text(),
                                       -102));
}

void HVDBManagerQt::end_pass(bool merged) {
    HVPageIntroQt::set_undo_database(database());
    emit push_state_changed();
    m_lastPass = HVDate::now();
    m_updateDue = false;
    if (merged) {
        // Another pass soon, for the full update the merge held back.
        QTimer::singleShot(kMergeFollowMs, this, &HVDBManagerQt::periodic_timer_expired);
    } else {
        restart_periodic_timer();
    }
}

int HVDBManagerQt::check_specs() {
    if (is_error(check_definitions(&HVDBDefinitions::check_specs, impl->m_checkSpecs, impl->m_specErrors)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBManagerQt::check_queries() {
    if (is_error(check_definitions(&HVDBDefinitions::check_queries, impl->m_checkQueries, impl->m_queryErrors)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// A faulty spec or query is no failure of the pass: it is shown as a
// notification, so its detail is not left for a later error dialog.
int HVDBManagerQt::check_definitions(int (HVDBDefinitions::*check)(bool), bool& pending, bool& faulty) {
    faulty = false;
    const int status = (database()->definitions()->*check)(true);
    if (is_severe_error(status)) return trace_error(HV_LOCATION);
    if (is_error(status)) {
        trace_error(HV_LOCATION);
        HVError::instance()->clear_details();
        faulty = true;
    }
    pending = false;
    return HVErrC_ok;
}

void HVDBManagerQt::set_state_icon(int state) {
    if (!m_recalcAction || !m_recalcButton) return;
    const QIcon* icon = nullptr;
    switch (state) {
        case 0:
            icon = !impl->m_quietTimer.isActive() || m_fullUpdatePending ? &m_dueIcon : &m_idleIcon;
            break;
        case 1:
            icon = &m_dueIcon;
            break;
        case 2:
            icon = &m_busyIcon;
            break;
        default:
            break;
    }
    if (icon) {
        m_recalcAction->setIcon(*icon);
        m_recalcButton->setIcon(*icon);
    }
    m_recalcButton->repaint();
}
