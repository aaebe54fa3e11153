// The file commands of the database window: the open, create and close
// wizards are started here, and their results come back to the slots below.
#include "LibDatabase/qt/hvdbmanagerqt.h"

#include "LibComms/web/hvgoogleservice.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/hvparam.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdatabaseworker.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/qt/hvdbloadqt.h"
#include "LibDatabase/qt/hvdbmanagerqtimpl.h"
#include "LibDatabase/qt/hvdbunloadqt.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvsetcursorqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
const char kCloudBackEnding[] = ".cloudBack";

HVApplicationQt* qt_application() { return HVApplicationQt::exists() ? HVApplicationQt::instance() : nullptr; }

int registered_windows() {
    const HVApplicationQt* app = qt_application();
    return app ? app->window_count() : 1;
}

// The application's extension is added unless the name already ends with it.
std::string with_extension(const std::string& path) {
    const std::string& extension = HVApplication::instance()->extension();
    return file_extension(path) == extension ? path : path + extension;
}

// A name from a shared index: bare, no control characters, of this program.
bool is_shared_data_name(const std::string& name) {
    const std::string& extension = HVApplication::instance()->extension();
    if (name.size() <= extension.size() || name.find("..") != std::string::npos) return false;
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    return name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

bool same_file(const std::string& a, const std::string& b) {
    const QString canonicalA = QFileInfo(QString::fromStdString(a)).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(QString::fromStdString(b)).canonicalFilePath();
}

bool is_csv_name(const std::string& path) {
    return QString::fromStdString(file_extension(path)).compare(".csv", Qt::CaseInsensitive) == 0;
}

void refuse_second_file(QWidget* window) {
    HVMessageBoxQt::show_message("File Already Loaded", "There is already a file loaded.", window);
}

// Repaints and lets the events waiting be handled before a write blocks the window.
void prepare_for_write(QWidget* window) {
    window->repaint();
    QCoreApplication::processEvents();
}
}  // namespace

int HVDBManagerQt::load_database(const std::string& fileName, const std::string& fallbackFile,
                                 bool createIfMissing, bool unloadFirst) {
    const int status = HVDBLoadQt::start_load(
        database(), fileName, fallbackFile, createIfMissing, unloadFirst, this, HVSlotQt(this, "1db_loaded( string )"),
        HVSlotQt(this, "1db_create( string )"), HVSlotQt(this, "1db_failed( )"), HVSlotQt(this, "1db_cancelled( )"));
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBManagerQt::create_database(const std::string& fileName) {
    HVDatabase* db = database();
    if (fileName.empty() || (db && db->is_loaded())) return HVErrC_ok;
    const int status =
        HVDBLoadQt::start_create(db, fileName, std::string(), false, this, HVSlotQt(this, "1db_loaded( string )"),
                                 HVSlotQt(this, "1db_failed( )"), HVSlotQt(this, "1db_cancelled( )"));
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// A lock whose holder is gone from this computer is taken without asking; a
// live holder is never overridden here.
int HVDBManagerQt::lock_database_file(const std::string& fileName, bool force) {
    HVLockFile& lock = impl->m_lock;
    int status = lock.lock(fileName, force);
    if (status == HVErrC_FileOpen && !force && lock.holder_is_gone()) status = lock.lock(fileName, true);
    if (is_error(status)) return trace_error(HV_LOCATION);
    return status == HVErrC_ok ? HVErrC_ok : HVErrC_FileOpen;
}

std::string HVDBManagerQt::database_lock_holder() const { return impl->m_lock.holder(); }

int HVDBManagerQt::release_database_lock() { return impl->m_lock.unlock(); }

int HVDBManagerQt::close_database() {
    HVDatabase* db = database();
    if (db && db->is_loaded()) {
        if (is_error(HVApplication::instance()->add_recent_file(db->file_name(), -1))) return trace_error(HV_LOCATION);
        if (is_error(db->worker()->stop())) return trace_error(HV_LOCATION);
        // An unload that ends with a warning (the journal kept) has closed
        // the file: its lock goes too.
        if (is_error(db->unload())) {
            if (!db->is_loaded()) release_database_lock();
            return trace_error(HV_LOCATION);
        }
    }
    if (is_error(release_database_lock())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBManagerQt::start_unload(bool waitForSync, const HVSlotQt& completeTarget, const HVSlotQt& cancelledTarget) {
    HVDatabase* db = database();
    if (!db || !db->is_loaded()) return release_database_lock();
    const bool changed = db->changes()->changed_since_full_write();
    if ((!changed || db->files()->auto_save()) && !db->linked()->busy() && !db->linked()->linked_copies_behind()) {
        if (changed && is_error(HVDBUnloadQt::save_for_close(*db))) return trace_error(HV_LOCATION);
        if (is_error(close_database())) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    auto* wizard = new HVDBUnloadQt(db, this, waitForSync);
    // Queued: a target may close this window, the wizard's parent.
    if (is_error(completeTarget.connect(wizard, "2unload_complete( )", Qt::QueuedConnection)) ||
        is_error(cancelledTarget.connect(wizard, "2unload_cancelled( )", Qt::QueuedConnection)) ||
        is_error(cancelledTarget.connect(wizard, "2unload_failed( )", Qt::QueuedConnection))) {
        delete wizard;
        return trace_error(HV_LOCATION);
    }
    // Nothing refers to a wizard after its one signal.
    for (const char* ending : {SIGNAL(unload_complete()), SIGNAL(unload_cancelled()), SIGNAL(unload_failed())})
        connect(wizard, ending, wizard, SLOT(deleteLater()));
    wizard->step1();
    return HVErrC_okCancel;
}

int HVDBManagerQt::close_file(bool closeWindow, bool waitForSync) {
    const HVSlotQt complete(this, closeWindow ? "1db_close_window( )" : "1db_close_file( )");
    const int status = start_unload(waitForSync, complete, HVSlotQt(this, "1db_cancelled( )"));
    if (is_error(status)) return trace_error(HV_LOCATION);
    if (status != HVErrC_ok) return HVErrC_okCancel;
    if (registered_windows() > 1 || closeWindow) close();
    return HVErrC_ok;
}

// A close whose save was refused closes all the same: the journal keeps the
// edits, and no timed pass saves behind the closing window.
void HVDBManagerQt::closeEvent(QCloseEvent* event) {
    const int status = guarded_step(
        [this] { return start_unload(false, HVSlotQt(this, "1db_close_window( )"), HVSlotQt(this, "1db_cancelled( )")); },
        HV_LOCATION);
    if (effective_severity(status) >= 2) stop_timed_passes();
    if (display_error_status(status, kRefusedSaveQuitSeverity) >= 2 || status == HVErrC_ok) {
        HVMainWindowQt::closeEvent(event);
    } else {
        event->ignore();
    }
}

// The windows close from the last to the first; one that hands its close to
// the wizard stops the quit, and the wizard's target on the receiver goes on.
int HVDBManagerQt::quit_application(QObject* receiver, bool waitForSync) {
    HVApplicationQt* app = qt_application();
    if (app == nullptr) return HVErrC_ok;
    app->save_session(app->window_count(), false);
    for (int i = app->window_count() - 1; i >= 0; --i) {
        HVDBManagerQt* window = app->window(i);
        const int status = window->start_unload(waitForSync, HVSlotQt(receiver, "1db_close_window( )"),
                                                HVSlotQt(receiver, "1db_cancelled( )"));
        if (is_error(status) && !is_severe_error(status)) return window->quit_after_refused_save();
        if (is_error(status)) return trace_error(HV_LOCATION);
        if (status != HVErrC_ok) return HVErrC_okCancel;
        window->close();
    }
    if (HVGoogleService* cloud = HVGoogleService::existing_instance()) cloud->stop();
    HVWindowQt::exit_application(HVErrC_ok);
    return HVErrC_ok;
}

// The edits of a save refused on the way out are in the journal: the user is
// told so, and the program ends as asked, not as failed.
int HVDBManagerQt::quit_after_refused_save() {
    stop_timed_passes();
    display_error_status(trace_error(HV_LOCATION), kRefusedSaveQuitSeverity);
    end_program(HVErrC_ok);
    return HVErrC_ok;
}

int HVDBManagerQt::save_now(bool allLinks) {
    HVDatabase* db = database();
    if (!db || !db->is_loaded()) {
        HVMessageBoxQt::show_message("Save", "There is no database file loaded.", this);
        return HVErrC_ok;
    }
    prepare_for_write(this);
    HVSetCursorQt cursor(Qt::WaitCursor);
    if (is_error(db->save(true, allLinks, true))) return trace_error(HV_LOCATION);
    emit push_state_changed();
    return HVErrC_ok;
}

int HVDBManagerQt::save() { return save_now(false); }

int HVDBManagerQt::save_and_push() { return save_now(true); }

// A save the disk or the file refused is told in words and the program goes
// on: the edits stay in the journal, and the user may free some space and
// save again.
int HVDBManagerQt::show_save() {
    return display_error_status(guarded_step([this] { return save(); }, HV_LOCATION), kRefusedSaveQuitSeverity);
}

int HVDBManagerQt::select_new_file(const std::string& title, const std::string& filter, const std::string& defaultName,
                                   bool force) {
    HVDatabase* db = database();
    if (db && db->is_loaded() && !multiple_windows() && !force) {
        refuse_second_file(this);
        return HVErrC_ok;
    }
    if (is_error(HVFileSelectQt::select_file_to_save(title, defaultName, filter, false,
                                                      HVSlotQt(this, "1file_new_selected( string )"), this)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBManagerQt::select_open_file(const std::string& title, const std::string& filter, bool force) {
    HVDatabase* db = database();
    if (db && db->is_loaded() && !force && !multiple_windows()) {
        refuse_second_file(this);
        return HVErrC_ok;
    }
    if (is_error(HVFileSelectQt::select_file_to_open(title, HVApplication::app_data_dir(), filter, false, false,
                                                      HVSlotQt(this, "1file_open_selected( string )"), this)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBManagerQt::select_save_as() {
    const std::string start = HVApplication::documents_dir() + "/" + file_name_part(file_name());
    if (is_error(HVFileSelectQt::select_file_to_save("New File Name", start, "*" + HVApplication::instance()->extension(),
                                                      false, HVSlotQt(this, "1file_saveas_selected( string )"), this)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The chooser names what the export writes: the database's own text, by
// default under the program's extension.
int HVDBManagerQt::select_export(const std::string& extension, std::string& /*errors*/) {
    const HVApplication* app = HVApplication::instance();
    const std::string filter =
        app->title() + " data text (*" + (extension.empty() ? app->extension() : extension) + ")";
    if (is_error(HVFileSelectQt::select_file_to_save("Export As", HVApplication::documents_dir(), filter, false,
                                                      HVSlotQt(this, "1db_export( string )"), this)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

QAction* HVDBManagerQt::new_action(QObject* owner, const char* name, const char* text, const char* shortcut) {
    QAction* action = new QAction(owner);
    action->setObjectName(name);
    action->setText(text);
    if (*shortcut != '\0') action->setShortcut(QKeySequence(shortcut));
    return action;
}

QMenu* HVDBManagerQt::add_menu(QMenu* parent, const char* name, const char* title) {
    QMenu* made = parent != nullptr ? parent->addMenu(title) : menuBar()->addMenu(title);
    made->setObjectName(name);
    return made;
}

QAction* HVDBManagerQt::add_command(QMenu* into, const char* name, const char* text, const char* slot,
                                    const char* shortcut) {
    QAction* action = new_action(this, name, text, shortcut);
    connect(action, SIGNAL(triggered()), this, slot);
    into->addAction(action);
    return action;
}

QMenu* HVDBManagerQt::add_file_menu(QMenu*& imports, QMenu*& exports) {
    QMenu* file = add_menu(nullptr, "menuFile", "File");
    add_command(file, "actionNew", "New", SLOT(new_selected()));
    add_command(file, "actionOpen", "Open", SLOT(open_selected()));
    fill_recent_menu(add_menu(file, "menuRecent", "Recent"), this, "1recent_seleted( )");
    imports = add_menu(file, "menuImport", "Import");
    add_command(imports, "actionImport", "Data File", SLOT(import_selected()));
    file->addSeparator();
    add_command(file, "actionSave", "Save", SLOT(save_selected()), "Ctrl+S");
    add_command(file, "actionSaveAs", "Save As...", SLOT(saveas_selected()));
    exports = add_menu(file, "menuExport", "Export");
    add_command(exports, "actionExport", "Data File", SLOT(export_selected()));
    file->addSeparator();
    add_command(file, "actionQuit", "Quit", SLOT(quit_selected()), "Ctrl+Q");
    return file;
}

int HVDBManagerQt::fill_recent_menu(QMenu* menu, QObject* receiver, const char* slot) {
    HVApplication* app = HVApplication::instance();
    if (is_error(app->load_recent_files())) return trace_error(HV_LOCATION);
    const std::vector<std::string>& files = app->recent_files();
    menu->menuAction()->setVisible(files.size() >= 2);
    if (files.size() < 2) return HVErrC_ok;
    for (const std::string& file : files) {
        QAction* action = menu->addAction(QString::fromStdString(file));
        // Desktop themes may add "&" to the text; the data keeps the path.
        action->setData(QString::fromStdString(file));
        connect(action, SIGNAL(triggered()), receiver, slot);
    }
    return HVErrC_ok;
}

std::string HVDBManagerQt::recent_file_of(const QObject* action) {
    const auto* recent = qobject_cast<const QAction*>(action);
    return recent ? recent->data().toString().toStdString() : std::string();
}

// The local file a shared one is installed as is named after it, so the name
// must be a bare name of this program's data files. A local file that is kept
// is never overwritten: not while the open database has data of its own, and
// never when it is the open database's own file.
int HVDBManagerQt::stage_cloud_copy(const std::string& path, std::string& installedPath) {
    installedPath.clear();
    const std::string name = file_name_part(path);
    if (!is_shared_data_name(name))
        return report_warning(HVErrC_FileName, HV_LOCATION, "The shared file name %s is not accepted.", name.c_str());
    if (!file_exists(path)) return report_warning(HVErrC_FileNotExist, HV_LOCATION, "Could not open %s", path.c_str());
    const std::string local = HVApplication::app_data_dir() + "/" + name;
    HVDatabase* db = database();
    const bool loaded = db && db->is_loaded();
    if (loaded && same_file(local, db->file_name()))
        return report_warning(HVErrC_FileExists, HV_LOCATION,
                              "%s is the open database: close it before another copy is installed.", local.c_str());
    const bool localExists = file_exists(local);
    if (localExists && db && db->has_content())
        return report_warning(HVErrC_FileExists, HV_LOCATION,
                              "%s was not installed: the open database has data of its own.", local.c_str());
    if (localExists && is_error(move_file(local, local + kCloudBackEnding, true, true))) return trace_error(HV_LOCATION);
    if (is_error(copy_file(path, local, false, true))) return trace_error(HV_LOCATION);
    installedPath = local;
    return HVErrC_ok;
}

void HVDBManagerQt::db_loaded(string fileName) {
    guarded_step(
        [this, &fileName] {
            after_load(fileName);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

// Each step's status is shown; a warning or worse stops the steps.
void HVDBManagerQt::after_load(const std::string& fileName) {
    HVDatabase* db = database();
    if (HVParam::instance()->system_value("AutoSave", std::string()).empty()) db->files()->set_auto_save(true);
    if (!fileName.empty() &&
        !shown_below_warning(
            HVApplication::instance()->add_recent_file(absolute_clean_path(fileName), registered_windows() - 1)))
        return;
    if (!show_and_pass()) return;
    if (m_periodicMs > 0) {
        impl->m_periodicTimer.start(m_periodicMs);
        impl->m_frequentTimer.start(kFrequentTimerMs);
    }
    // The window settles as soon as the loop reaches it: a fixed delay only
    // kept an empty file's welcome page waiting.
    QMetaObject::invokeMethod(this, &HVDBManagerQt::gui_started, Qt::QueuedConnection);
    if (db->linked()->find('g') && HVGoogleService::instance()->has_client_credentials() &&
        !shown_below_warning(HVGoogleService::instance()->start()))
        return;
    m_started = true;
    HVApplicationQt* app = qt_application();
    if (app && !shown_below_warning(app->replay_pending_url())) return;
    if (app && app->window_count() == 1 && multiple_windows()) reopen_session(fileName);
}

// The pass redraws the window once the data is up to date, so the window is
// shown without a redraw of its own; when no pass ran (the user is typing,
// say) or it stopped before its redraw, the window is redrawn here.
bool HVDBManagerQt::show_and_pass() {
    impl->m_redrawOwed = true;
    const int shown = show_window();
    if (shown == HVErrC_okShutdown) end_program(shown);
    if (shown == HVErrC_okShutdown || !shown_below_warning(shown)) {
        impl->m_redrawOwed = false;
        return false;
    }
    impl->m_holdFirstSave = true;
    impl->m_saveWhenQuiet = false;
    const int passed = guarded_step([this] { return recalculate(); }, HV_LOCATION);
    impl->m_holdFirstSave = false;
    const int drawn = impl->m_redrawOwed ? guarded_step([this] { return update_display(); }, HV_LOCATION) : HVErrC_ok;
    impl->m_redrawOwed = false;
    const bool passShown = shown_below_warning(passed);
    return shown_below_warning(drawn) && passShown;
}

// The other files of the last session, each in a window of its own.
void HVDBManagerQt::reopen_session(const std::string& fileName) {
    const HVApplication* app = HVApplication::instance();
    std::vector<std::string> files = app->session_files();
    if (files.empty()) {
        files = app->recent_files();
        if (static_cast<int>(files.size()) > app->recent_windows()) files.resize(std::max(0, app->recent_windows()));
    }
    for (const std::string& file : files) {
        if (file_name_part(file) == file_name_part(fileName)) continue;
        HVDBManagerQt* window = nullptr;
        if (!shown_below_warning(open_in_new_window(file, m_sessionCreate, window))) return;
    }
    if (!files.empty()) raise();
}

void HVDBManagerQt::db_create(string fileName) {
    display_error_status(guarded_step([this, &fileName] { return create_database(fileName); }, HV_LOCATION), 2);
}

void HVDBManagerQt::db_export(string fileName) {
    if (fileName.empty() || directory_exists(fileName)) {
        HVMessageBoxQt::show_message("Export", "Please enter a file name to export to.", this);
        return;
    }
    if (!is_csv_name(fileName)) {
        write_export(fileName);
        return;
    }
    // A CSV name promises a table, which this export does not write.
    impl->m_csvExportTarget = fileName;
    const std::string name = file_name_part(fileName);
    HVMessageBoxQt::ask(this, &HVDBManagerQt::confirm_csv_export, "Export",
                        name + " will hold the database's own text format, not a CSV table. To save a list as a CSV "
                               "table, choose \"Export CSV File\" in the list's context menu.\n\nExport the "
                               "database to " + name + "?",
                        HVMessageBox::ButtonYes, HVMessageBox::ButtonNo, this);
}

void HVDBManagerQt::confirm_csv_export(string answer) {
    const std::string fileName = impl->m_csvExportTarget;
    impl->m_csvExportTarget.clear();
    if (answer == HVMessageBox::ButtonYes) write_export(fileName);
}

void HVDBManagerQt::write_export(const std::string& fileName) {
    HVDatabase* db = database();
    const int status = guarded_step(
        [this, db, &fileName] {
            prepare_for_write(this);
            HVSetCursorQt cursor(Qt::WaitCursor);
            return db->transfer()->export_database(fileName, nullptr, true, db->app_type());
        },
        HV_LOCATION);
    // An export the disk refused leaves the database as it was: the program goes on.
    display_error_status(status, kRefusedSaveQuitSeverity);
}

void HVDBManagerQt::db_failed() { end_program(HVErrC_okShutdown); }

void HVDBManagerQt::db_cancelled() {}

void HVDBManagerQt::db_imported() {}

void HVDBManagerQt::db_close_file() {
    display_error_status(guarded_step([this] { return close_file(false, false); }, HV_LOCATION), 2);
}

void HVDBManagerQt::db_close_window() {
    display_error_status(guarded_step([this] { return close_file(true, false); }, HV_LOCATION), 2);
}

void HVDBManagerQt::db_quit() {
    display_error_status(guarded_step([this] { return quit_application(this, false); }, HV_LOCATION), 2);
}

// With several windows a file chosen while one is loaded gets a window of its own.
bool HVDBManagerQt::opened_in_new_window(const std::string& fileName, bool create) {
    HVDatabase* db = database();
    if (!multiple_windows() || !db || !db->is_loaded()) return false;
    HVDBManagerQt* window = nullptr;
    display_error_status(guarded_step([&] { return open_in_new_window(fileName, create, window); }, HV_LOCATION), 2);
    return true;
}

// The file made is offered among the recent ones once it is loaded
// (after_load): one the disk refused never is.
void HVDBManagerQt::file_new_selected(string fileName) {
    if (fileName.empty() || opened_in_new_window(fileName, true)) return;
    const std::string path = with_extension(fileName);
    display_error_status(guarded_step([this, &path] { return create_database(path); }, HV_LOCATION), 2);
}

void HVDBManagerQt::file_open_selected(string fileName) {
    if (fileName.empty() || opened_in_new_window(fileName, false)) return;
    display_error_status(
        guarded_step([this, &fileName] { return load_database(fileName, file_name(), false, true); }, HV_LOCATION), 2);
}

void HVDBManagerQt::file_saveas_selected(string fileName) {
    if (fileName.empty()) return;
    const std::string path = with_extension(fileName);
    HVDatabase* db = database();
    const int status = guarded_step(
        [this, db, &path] {
            prepare_for_write(this);
            HVSetCursorQt cursor(Qt::WaitCursor);
            return db->save_as(path, false);
        },
        HV_LOCATION);
    // A new file the disk or its folder refused leaves the database under
    // its own name, the edits kept: the user may choose another place. Only
    // a file that was saved is offered among the recent ones (a settings
    // file the disk refuses is told the same way).
    const int shown = is_error(status) ? status : HVApplication::instance()->add_recent_file(path, 0);
    display_error_status(shown, kRefusedSaveQuitSeverity);
}

// Whatever ends the program, the open databases are first closed as Quit
// closes them; then the status's severity is the exit code.
void HVDBManagerQt::end_program(int status) {
    if (HVApplicationQt* app = qt_application()) {
        for (int i = app->window_count() - 1; i >= 0; --i) app->window(i)->keep_data_for_exit();
    } else {
        keep_data_for_exit();
    }
    HVWindowQt::exit_application(status);
}

void HVDBManagerQt::keep_data_for_exit() {
    // No timed pass runs any more while the program ends.
    stop_timed_passes();
    HVDatabase* db = database();
    if (!db || !db->is_loaded()) return;
    int status = HVErrC_ok;
    if (db->changes()->changed_since_full_write() && db->files()->auto_save()) status = guarded_step([db] { return db->save(true, true, true); }, HV_LOCATION);
    if (!is_error(status) && !db->changes()->changed_since_full_write()) {
        status = guarded_step([this] { return close_database(); }, HV_LOCATION);
    } else {
        // The session file keeps the edits for the next open to replay.
        db->worker()->stop();
        release_database_lock();
    }
    // The program is ending: the detail goes to the log, not to a dialog.
    if (is_error(status)) run_pending_error_handlers(true);
}

void HVDBManagerQt::stop_timed_passes() {
    impl->m_periodicTimer.stop();
    impl->m_frequentTimer.stop();
}
