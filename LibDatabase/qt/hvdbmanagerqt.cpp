// The database window: its timers and update pass, notifications, new windows
// and saves in the background.
#include "LibDatabase/qt/hvdbmanagerqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/qt/hvdbmanagerqtimpl.h"
#include "LibDatabase/qt/hvnotestoolbarqt.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/notify/hvnotifybarqt.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>

namespace {
// An idle time longer than this makes the layout fresh again, and a pass this
// long ago runs although the window is minimised.
const int kIdleSeconds = 600;

const int kDatabaseErrorScheme = 1000;
const int kNotesScheme = 1001;

bool is_user_input(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::Gesture:
            return true;
        default:
            return false;
    }
}

bool is_quick_note_key(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_J && key->modifiers() == Qt::ControlModifier;
}
}  // namespace

HVDBManagerQt::HVDBManagerQt(HVDatabase* database, QWidget* parent)
    : HVMainWindowQt(parent),
      HVDBManager(database),
      m_sessionCreate(true),
      m_started(false),
      m_id(-1),
      m_periodicMs(10000),
      m_quietMs(300000),
      m_interactMs(15),
      m_deferRecalculate(false),
      m_fullUpdatePending(false),
      m_updateDue(false),
      m_passCount(-1),
      m_viewCount(-1),
      m_recalcAction(nullptr),
      m_recalcButton(nullptr),
      impl(new HVDBManagerQtImpl(database)) {
    set_up_timers();
    if (!HVApplicationQt::exists()) return;
    HVApplicationQt::instance()->register_window(this);
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &HVDBManagerQt::app_state_changed);
    // The error dialog may end the program too; its edits are kept as Quit keeps them.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { keep_data_for_exit(); });
}

HVDBManagerQt::~HVDBManagerQt() {
    if (HVApplicationQt::exists()) {
        qApp->removeEventFilter(this);
        HVApplicationQt::instance()->unregister_window(this);
    }
    delete impl;
}

std::ostream& HVDBManagerQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBManagerQt", &out, indent);
    d.add("m_id", dump_text(m_id));
    d.write_line("Base Class");
    return HVMainWindowQt::dump(out, indent + 1);
}

void HVDBManagerQt::set_up_timers() {
    for (QTimer* timer : {&impl->m_periodicTimer, &impl->m_frequentTimer, &impl->m_quietTimer})
        timer->setTimerType(Qt::CoarseTimer);
    impl->m_periodicTimer.setSingleShot(false);
    impl->m_frequentTimer.setSingleShot(true);
    impl->m_quietTimer.setSingleShot(true);
    impl->m_interactTimer.setSingleShot(true);
    const auto queued = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(&impl->m_periodicTimer, &QTimer::timeout, this, &HVDBManagerQt::periodic_timer_expired, queued);
    connect(&impl->m_frequentTimer, &QTimer::timeout, this, &HVDBManagerQt::frequent_timer_expired, queued);
    connect(&impl->m_interactTimer, &QTimer::timeout, this, &HVDBManagerQt::interact_timer_expired, queued);
    impl->m_checkSpecs = true;
    impl->m_checkQueries = true;
    impl->m_specErrors = false;
    impl->m_queryErrors = false;
    impl->m_suspended = false;
    impl->m_passRunning = false;
}

int HVDBManagerQt::start(const std::string& fileName, bool sessionCreate, int periodicMs, int quietMs,
                         int interactMs, const std::string& defaultName, int id) {
    m_id = id;
    m_periodicMs = periodicMs;
    m_quietMs = quietMs;
    m_interactMs = interactMs;
    m_sessionCreate = sessionCreate;
    m_defaultName = defaultName;
    std::string file = fileName;
    const bool isNew = HVDBManager::resolve_file_name(file, defaultName, false);
    // A file named at start that cannot be opened gives way to the file the
    // program opens without one (or its wizard), not to the program's end.
    std::string usual;
    if (!fileName.empty()) HVDBManager::resolve_file_name(usual, defaultName, false);
    if (usual == file) usual.clear();
    if (is_error(show_window())) return trace_error(HV_LOCATION);
    if (is_error(load_database(file, usual, isNew, true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::string HVDBManagerQt::default_file() const { return HVDBManager::database_path(m_defaultName); }

HVNotifyList* HVDBManagerQt::notify_list() const { return &impl->m_notify; }

QTimer& HVDBManagerQt::periodic_timer() const { return impl->m_periodicTimer; }
QTimer& HVDBManagerQt::frequent_timer() const { return impl->m_frequentTimer; }
QTimer& HVDBManagerQt::quiet_timer() const { return impl->m_quietTimer; }
QTimer& HVDBManagerQt::interact_timer() const { return impl->m_interactTimer; }
bool HVDBManagerQt::is_suspended() const { return impl->m_suspended; }

int HVDBManagerQt::attach_notify_bar(HVNotifyBarQt* bar, const std::string& trayIcon, const std::string& schemeIcon) {
    if (is_error(set_up_notifications(bar->notify_list(), trayIcon, schemeIcon))) return trace_error(HV_LOCATION);
    connect(&impl->m_notify, &HVNotifyListQt::updated, bar, &HVNotifyBarQt::update_display, Qt::UniqueConnection);
    return HVErrC_ok;
}

int HVDBManagerQt::set_up_notifications(HVTreeWidgetQt* listWidget, const std::string& trayIcon,
                                        const std::string& schemeIcon) {
    HVNotifyListQt& notify = impl->m_notify;
    if (is_error(notify.set_up(listWidget, this, trayIcon))) return trace_error(HV_LOCATION);
    connect(&notify, &HVNotifyListQt::select_list, this, &HVDBManagerQt::notify_selected, Qt::UniqueConnection);
    connect(&notify, &HVNotifyListQt::activate_item, this, &HVDBManagerQt::notify_triggered, Qt::UniqueConnection);
    connect(&notify, &HVNotifyListQt::context_required, this, &HVDBManagerQt::notify_context, Qt::UniqueConnection);
    // A second set-up keeps the schemes the first one added.
    if (notify.find_scheme(kDatabaseErrorScheme) == nullptr &&
        is_error(notify.add_scheme(new HVNotifyScheme(kDatabaseErrorScheme, "Database error", 100, schemeIcon, true,
                                                      HVColour(100, 50, 50, 100)))))
        return trace_error(HV_LOCATION);
    if (notify.find_scheme(kNotesScheme) == nullptr &&
        is_error(notify.add_scheme(
            new HVNotifyScheme(kNotesScheme, "Notes", 60, schemeIcon, true, HVColour(0, 100, 0, 100)))))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Virtual operations of application windows: the framework's own answers.
int HVDBManagerQt::new_file() {
    const HVApplication* app = HVApplication::instance();
    const std::string title = "New " + app->application_name() + " File";
    const std::string defaultName = HVDBManager::database_path(app->application_name());
    if (is_error(select_new_file(title, "*" + app->extension(), defaultName, false))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

bool HVDBManagerQt::multiple_windows() { return false; }

int HVDBManagerQt::open_in_new_window(const std::string& /*fileName*/, bool /*create*/, HVDBManagerQt*& window) {
    window = nullptr;
    return HVErrC_okCancel;
}

int HVDBManagerQt::recalculate_app() { return HVErrC_ok; }

int HVDBManagerQt::collect_notifications(HVNotifyList& /*list*/) { return HVErrC_ok; }

int HVDBManagerQt::notification_action(const HVId& /*id*/) { return HVErrC_ok; }

int HVDBManagerQt::open_notified(const HVIdList& /*ids*/) { return HVErrC_ok; }

int HVDBManagerQt::notification_context(const QPoint& /*pos*/, const HVId& /*id*/) { return HVErrC_ok; }

int HVDBManagerQt::refresh_layout() { return HVErrC_ok; }

int HVDBManagerQt::handle_url(const std::string& /*command*/, const std::string& /*rest*/,
                              const HVTagValue& /*query*/) {
    return HVErrC_ok;
}

// The change count seen last is remembered, so one change refreshes once.
bool HVDBManagerQt::needs_update() {
    HVDatabase* db = database();
    if (!db || !db->changes()->has_changes_since(m_viewCount, false)) return false;
    m_viewCount = db->changes()->max_change_count();
    return true;
}

int HVDBManagerQt::update_data() {
    if (is_error(update_after_edit())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Shown for the pass that redraws it next, the window is not drawn before.
int HVDBManagerQt::show_window() {
    if (!impl->m_redrawOwed) return HVMainWindowQt::show_window();
    if (!isMinimized()) restore_geometry(this);
    show();
    return HVErrC_ok;
}

int HVDBManagerQt::update_display() {
    impl->m_redrawOwed = false;
    if (is_error(impl->m_notify.refresh())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBManagerQt::update_other() { return HVErrC_ok; }

// Input anywhere in the program restarts every window's interaction timer;
// Ctrl+J in this window or one of its dialogs asks for a quick note.
bool HVDBManagerQt::eventFilter(QObject* watched, QEvent* event) {
    if (is_user_input(event->type())) note_interaction();
    if (impl->m_checkAfterPaint && is_paint_here(watched, event)) queue_first_check();
    if (impl->m_saveAfterPaint && is_paint_here(watched, event)) save_when_quiet();
    // The key is taken also without a notes bar, so that it never reaches a
    // field as a typed letter.
    if (is_quick_note_key(event) && is_active_here()) {
        quick_note();
        return true;
    }
    return HVMainWindowQt::eventFilter(watched, event);
}

// The window or any widget in it is painted: children that cover the whole
// window leave the window itself nothing to paint.
bool HVDBManagerQt::is_paint_here(const QObject* watched, const QEvent* event) const {
    return event->type() == QEvent::Paint && watched->isWidgetType() &&
           static_cast<const QWidget*>(watched)->window() == this;
}

bool HVDBManagerQt::is_active_here() const {
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && (active == this || HVMainWindowQt::find_main_window(active) == this);
}

void HVDBManagerQt::note_interaction() {
    if (!HVApplicationQt::exists()) return;
    HVApplicationQt* app = HVApplicationQt::instance();
    for (int i = app->window_count() - 1; i >= 0; --i) {
        m_lastInteraction = HVDate::now();
        app->window(i)->impl->m_interactTimer.start(m_interactMs);
    }
}

void HVDBManagerQt::interact_timer_expired() {
    if (impl->m_saveWhenQuiet) first_save();
    m_updateDue = true;
    restart_periodic_timer();
}

void HVDBManagerQt::periodic_timer_expired() { m_updateDue = true; }

// The only way from the timers to a pass: one runs when it is due, when the
// database's background work asks for one or when a linked copy changed.
void HVDBManagerQt::frequent_timer_expired() {
    HVDatabase* db = database();
    const bool due = m_updateDue || (db && db->take_background_signal()) || (db && db->linked()->changed_elsewhere());
    if (due) {
        const int status = guarded_step([this] { return recalculate(); }, HV_LOCATION);
        // A pass that fails stops the timed passes until the next load. An
        // auto-save the disk or the file refused leaves the program running:
        // the edits stay in the journal, and File > Save may save them later.
        if (display_error_status(status, kRefusedSaveQuitSeverity) >= 2) return;
    }
    impl->m_frequentTimer.start(kFrequentTimerMs);
}

// A periodic interval of 0 or less means no periodic passes.
void HVDBManagerQt::restart_periodic_timer() {
    if (m_periodicMs > 0) impl->m_periodicTimer.start(m_periodicMs);
}

void HVDBManagerQt::app_state_changed(Qt::ApplicationState state) {
    switch (state) {
        case Qt::ApplicationActive: {
            const bool idle = m_lastInteraction.is_valid() &&
                              HVDate::now().duration_since(m_lastInteraction).greater_than_seconds(kIdleSeconds);
            note_interaction();
            impl->m_suspended = false;
            if (idle) display_error_status(guarded_step([this] { return refresh_layout(); }, HV_LOCATION), 2);
            impl->m_quietTimer.stop();
            m_lastPass = HVDate::now();
            break;
        }
        case Qt::ApplicationHidden:
            save_for_state(false);
            break;
        case Qt::ApplicationInactive:
            save_for_state(true);
            break;
        case Qt::ApplicationSuspended:
            save_for_suspend();
            break;
    }
}

void HVDBManagerQt::save_for_state(bool fullUpdatePending) {
    const int status = guarded_step([this] { return auto_save(false); }, HV_LOCATION);
    if (display_error_status(status, 3) >= 3) return;
    impl->m_suspended = false;
    if (fullUpdatePending) m_fullUpdatePending = true;
}

// A suspended program may be ended without a word: the data is saved in full
// and the save's left-over files are tidied.
void HVDBManagerQt::save_for_suspend() {
    impl->m_suspended = true;
    HVDatabase* db = database();
    if (!db || !db->is_loaded()) return;
    if (db->changes()->changed_since_full_write()) {
        const int status = guarded_step([db] { return db->save(true, true, false); }, HV_LOCATION);
        if (display_error_status(status, 3) >= 3) return;
    }
    display_error_status(guarded_step([db] { return db->check_intermediate_files(true, true); }, HV_LOCATION), 3);
}

void HVDBManagerQt::do_update_display() {
    display_error_status(guarded_step([this] { return update_display_all(true); }, HV_LOCATION), 2);
}

void HVDBManagerQt::do_update_data() {
    display_error_status(guarded_step([this] { return update_data_all(true); }, HV_LOCATION), 2);
}

void HVDBManagerQt::gui_started() {
    display_error_status(guarded_step([this] { return refresh_layout(); }, HV_LOCATION), 2);
}

// The window's side of the quick-notes bar.
int HVDBManagerQt::set_notes_toolbar(HVNotesToolbarQt* bar) {
    m_notesToolbar = bar;
    if (bar == nullptr) return HVErrC_ok;
    if (is_error(bar->set_database(database()))) return trace_error(HV_LOCATION);
    connect(bar, &HVNotesToolbarQt::do_update_display, this, &HVDBManagerQt::do_update_display, Qt::UniqueConnection);
    return HVErrC_ok;
}
