// The open path of the open-and-create wizard: first run, the open database,
// existence, lock and the open itself.
#include "LibDatabase/qt/hvdbloadqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hvstepguard.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibDatabase/qt/hvdbunloadqt.h"
#include "LibGui/qt/window/hvanimatedqt.h"
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/dialog/hvtavrenloadqt.h"

namespace {

const char* const kQuit = "Quit#Shortcut:q";
const char* const kFindIt = "Find It";
const char* const kCreateNew = "Create New";
const char* const kPrevious = "Previous";
const char* const kOpenAnyway = "Open Anyway";
const char* const kTryAgain = "Try Again";
const char* const kDelete = "Delete#Shortcut:d";
const char* const kOk = "Ok#Default";
const char* const kAutoSaved = "Auto-Saved";

const std::vector<std::string>& recent_files() { return HVApplication::instance()->recent_files(); }

// What a refused open tells before the system's reason.
std::string could_not_open(const std::string& file) { return "Could not open the file " + file; }

}  // namespace

// The last of the names a file is kept aside under (".bad", ".bad1", ...)
// that is taken; empty when none is.
std::string HVDBLoadQt::last_kept_aside(const std::string& file) {
    std::string last;
    for (int n = 0;; ++n) {
        const std::string name = file + ".bad" + (n == 0 ? std::string() : std::to_string(n));
        if (!file_exists(name)) return last;
        last = name;
    }
}

void HVDBLoadQt::load_step1() {
    if (!recent_files().empty()) {
        load_step2(HVErrC_ok);
        return;
    }
    // The file start resolves from its default name, so that an existing
    // file is never offered as a new one.
    const std::string defaultFile = m_window ? m_window->default_file() : std::string();
    if (!defaultFile.empty() && file_exists(defaultFile)) {
        const int added = guarded_step([&] { return HVApplication::instance()->add_recent_file(defaultFile, 0); },
                                       HV_LOCATION);
        if (stopped(added)) return;
        load_step2(HVErrC_ok);
        return;
    }
    // A file named to open that is there is opened: the first run's wizard is
    // for a home with nothing to open.
    if (!m_fileName.empty() && file_exists(m_fileName)) {
        load_step2(HVErrC_ok);
        return;
    }
    run_first_run_wizard();
}

void HVDBLoadQt::run_first_run_wizard() {
    HVAnimatedQt::push_open_mode(0);
    auto* firstRun = new HVTavrenLoadQt(m_window, m_fileName, 0, m_window);
    firstRun->set_restore_geometry(false);
    // The installed file is the one to open; read before the wizard goes.
    connect(firstRun, &HVDialogQt::finished_closing, this, [this, firstRun](int result) {
        if (result == HVErrC_ok && !firstRun->installed_path().empty()) m_fileName = firstRun->installed_path();
    });
    // Queued: the next steps ask their questions after the wizard has closed.
    connect(firstRun, &HVDialogQt::finished_closing, this, &HVDBLoadQt::load_step2, Qt::QueuedConnection);
    HVDialogQt::run_dialog(firstRun);
}

void HVDBLoadQt::load_step2(int result) {
    if (result == HVErrC_okCreate) {
        finish();
        emit do_create(m_fileName);
        return;
    }
    if (result != HVErrC_ok) {
        failed();
        return;
    }
    if (m_fileName.empty()) {
        complete();
        return;
    }
    if (!is_loaded()) {
        load_step3();
        return;
    }
    if (m_database->file_name() == m_fileName || !m_unloadFirst) {
        complete();
        return;
    }
    auto* unload = new HVDBUnloadQt(m_database, m_window, true);
    connect(unload, &HVDBUnloadQt::unload_cancelled, this, &HVDBLoadQt::cancelled, Qt::QueuedConnection);
    connect(unload, &HVDBUnloadQt::unload_failed, this, &HVDBLoadQt::failed, Qt::QueuedConnection);
    connect(unload, &HVDBUnloadQt::unload_complete, this, &HVDBLoadQt::load_step3, Qt::QueuedConnection);
    // This run's close wizard goes once it has answered.
    for (auto signal : {&HVDBUnloadQt::unload_cancelled, &HVDBUnloadQt::unload_failed, &HVDBUnloadQt::unload_complete})
        connect(unload, signal, unload, &QObject::deleteLater);
    unload->step1();
}

void HVDBLoadQt::load_step3() {
    if (file_exists(m_fileName)) {
        load_step4();
        return;
    }
    if (m_createIfMissing) {
        m_createFile = true;
        find_base(true);
        return;
    }
    ask_missing_file();
}

void HVDBLoadQt::ask_missing_file() {
    const std::string text = "Could not find or access " + m_fileName + ". Do you want to:";
    if (recent_files().size() >= 2)
        ask("Load File", text, kFindIt, kCreateNew, kPrevious, kQuit, &HVDBLoadQt::file_create_choice);
    else
        ask("Load File", text, kFindIt, kCreateNew, kQuit, std::string(), &HVDBLoadQt::file_create_choice);
}

void HVDBLoadQt::file_create_choice(string answer) {
    if (answer == kFindIt) {
        HVApplication* app = HVApplication::instance();
        // The chooser hands a chosen file over before it returns; a cancel
        // hands over nothing, and the run fails as for an empty name.
        m_choiceAwaited = true;
        const int status = guarded_step([&] {
            return HVFileSelectQt::select_file_to_open("Load File", app->app_data_dir(), "*" + app->extension(), false,
                                                       false, HVSlotQt(this, "1load_file_selected( string )"),
                                                       m_window);
        }, HV_LOCATION);
        if (stopped(status) || !m_choiceAwaited) return;
        load_file_selected(std::string());
    } else if (answer == kCreateNew) {
        m_createFile = true;
        find_base(false);
    } else if (answer == kPrevious) {
        if (recent_files().size() >= 2) m_fileName = recent_files()[1];
        load_step4();
    } else {
        failed();
    }
}

void HVDBLoadQt::load_file_selected(string fileName) {
    m_choiceAwaited = false;
    if (fileName.empty()) {
        failed();
        return;
    }
    m_fileName = fileName;
    load_step4();
}

void HVDBLoadQt::load_step4() {
    const int status = guarded_step([&] { return m_window->lock_database_file(m_fileName, false); }, HV_LOCATION);
    if (status == HVErrC_ok) {
        load_step5();
        return;
    }
    if (told_refused(status, could_not_open(m_fileName)) || stopped(status)) return;
    ask_locked_file();
}

void HVDBLoadQt::ask_locked_file() {
    // The lock lives in this user's own folder: its holder is another copy of
    // the program, named with the question in one sentence when known.
    const std::string holder = m_window->database_lock_holder();
    const std::string text = holder.empty()
                                 ? m_fileName + " is locked by another copy of the program.  Do you want to:"
                                 : m_fileName + " is open in another copy of the program (" + holder +
                                       ").  Do you want to:";
    ask("Load File", text, kQuit, kOpenAnyway, kTryAgain, std::string(), &HVDBLoadQt::lock_choice);
}

void HVDBLoadQt::lock_choice(string answer) {
    if (answer == kTryAgain) {
        load_step4();
        return;
    }
    if (answer != kOpenAnyway) {
        failed();
        return;
    }
    const int status = guarded_step([&] { return m_window->lock_database_file(m_fileName, true); }, HV_LOCATION);
    if (status == HVErrC_ok) {
        load_step5();
        return;
    }
    // The lock taken over could not be made anew (a full disk, a locked
    // file): told as any refused open is.
    if (told_refused(status, could_not_open(m_fileName))) return;
    // A live holder keeps its lock: the file is opened read-only, which
    // changes nothing of the holder's.
    if (HVError::instance()->current_code() != HVErrC_FileOpen) {
        display_error_status(status, 3);
        load_step4();
        return;
    }
    HVError::instance()->clear_details();
    open_read_only();
}

void HVDBLoadQt::open_read_only() {
    const std::string holder = m_window->database_lock_holder();
    const bool session = m_database->session()->has_session_file(m_fileName);
    const int opened = guarded_step([&] { return m_database->open_read_only(m_fileName, true, session); }, HV_LOCATION);
    if (stopped(opened)) return;
    HVMessageBoxQt::show_message(
        "Load File",
        m_fileName + " is open in another copy of the program" + (holder.empty() ? "" : " (" + holder + ")") +
            ", so it was opened read-only: changes made here cannot be saved.",
        m_window);
    complete();
}

int HVDBLoadQt::open_file(bool keepSession, bool replaySession, bool removeLeftovers) {
    return guarded_step([&] {
        return m_database->open(m_fileName, m_createFile, m_templateFile, keepSession, replaySession, removeLeftovers);
    }, HV_LOCATION);
}

// The open may keep a companion file aside rather than use it: the user is
// told its new name, as it may hold edits the file lacks.
int HVDBLoadQt::open_telling_kept(const std::string& title, const std::string& companion, bool keepSession,
                                  bool replaySession, bool removeLeftovers) {
    const std::string keptBefore = last_kept_aside(companion);
    const int status = open_file(keepSession, replaySession, removeLeftovers);
    const std::string kept = last_kept_aside(companion);
    if (!is_error(status) && kept != keptBefore) tell_kept_aside(title, companion, kept);
    return status;
}

void HVDBLoadQt::load_step5() {
    if (is_loaded()) {
        complete();
        return;
    }
    const bool session = m_database->session()->has_session_file(m_fileName);
    const int status = open_file(true, session, false);
    if (status_severity(status) == 0) {
        complete();
        return;
    }
    // The detail stays current for the question's answers.
    m_openFailure = HVError::instance()->current_code();
    ask_about_open_failure();
}

void HVDBLoadQt::ask_about_open_failure() {
    const std::string name = file_name_part(m_fileName);
    const std::string uncleanEnd = "The application may not have been shut down cleanly last time is was run.  ";
    if (m_openFailure == HVErrC_CorruptPartial)
        ask("Partial Save",
            "A partially saved version of " + name + " has been located, but is corrupt.\n" + uncleanEnd +
                "You can delete the file, or just quit.",
            kDelete, kQuit, std::string(), std::string(), &HVDBLoadQt::handle_partial);
    else if (m_openFailure == HVErrC_Intermediate)
        ask("Temp Files",
            "Some temporary files from " + name + " have been located.\n" + uncleanEnd +
                "You can delete these files, or just quit.",
            kDelete, kQuit, std::string(), std::string(), &HVDBLoadQt::handle_partial);
    else
        ask("Corrupt File",
            "There was a problem opening " + name +
                ".  Press OK to view the error details.\nIf the file is corrupt, then you can delete it, and "
                "restore from a backup or open the Auto-Saved file.",
            kOk, kDelete, kAutoSaved, std::string(), &HVDBLoadQt::handle_load_fail);
}

void HVDBLoadQt::handle_partial(string answer) {
    if (answer != kDelete) {
        refuse_recovery();
        return;
    }
    HVError::instance()->clear_details();
    if (stopped(close_keeping_lock())) return;
    const bool sessionCorrupt = m_openFailure == HVErrC_CorruptPartial;
    // Left-over save files say nothing against the session: it holds every
    // committed edit since the last full save, and is read. A session that
    // cannot be read is kept aside, never deleted.
    const std::string sessionFile = m_database->session()->session_file_path(m_fileName);
    // An open that could not replay the session has kept it aside already.
    const std::string keptByOpen = sessionCorrupt && !file_exists(sessionFile) ? last_kept_aside(sessionFile) : "";
    if (sessionCorrupt && stopped(set_session_aside())) return;
    if (!keptByOpen.empty()) tell_kept_aside("Partial Save", sessionFile, keptByOpen);
    const bool session = !sessionCorrupt && m_database->session()->has_session_file(m_fileName);
    if (stopped(open_telling_kept("Temp Files", m_fileName + ".new", true, session, true))) return;
    complete();
}

void HVDBLoadQt::handle_load_fail(string answer) {
    if (answer == kDelete) {
        ask("Corrupt File", "Are you sure you want to delete " + m_fileName, kOk, "Cancel#Escape", std::string(),
            std::string(), &HVDBLoadQt::handle_delete_corrupt);
    } else if (answer == kAutoSaved) {
        HVError::instance()->clear_details();
        const int status = restore_auto_saved();
        if (status == HVErrC_ok) {
            complete();
            return;
        }
        // Without a copy to restore the run fails too, not only on an error.
        display_error_status(status, 2);
        failed();
    } else if (answer == kOk) {
        display_error_status(current_error_status(), 4);
        fail_after_open();
    } else {
        refuse_recovery();
    }
}

void HVDBLoadQt::handle_delete_corrupt(string answer) {
    if (answer != kOk) {
        refuse_recovery();
        return;
    }
    HVError::instance()->clear_details();
    if (stopped(guarded_step([&] { return m_window->close_database(); }, HV_LOCATION))) return;
    // The damaged file goes aside with its session, which belongs to it and
    // must not be replayed over the new file.
    if (stopped(set_session_aside()) || stopped(keep_damaged_file())) return;
    m_createMode = true;
    create_step1();
}

int HVDBLoadQt::close_keeping_lock() {
    const int closed = guarded_step([&] { return m_window->close_database(); }, HV_LOCATION);
    if (is_error(closed)) return closed;
    // Closing released the lock; the file is opened again under it.
    const int status = guarded_step([&] { return m_window->lock_database_file(m_fileName, false); }, HV_LOCATION);
    if (is_error(status)) return trace_error(HV_LOCATION);
    if (status != HVErrC_ok)
        return report_warning(HVErrC_FileOpen, HV_LOCATION, "Could not lock %s", m_fileName.c_str());
    return HVErrC_ok;
}

void HVDBLoadQt::refuse_recovery() {
    // The log handlers record the refused recovery.
    HVError::instance()->run_handlers(false, true);
    HVError::instance()->clear_details();
    fail_after_open();
}

void HVDBLoadQt::fail_after_open() {
    // An open that only warned (a session kept aside) leaves the file loaded.
    if (is_loaded() && stopped(guarded_step([&] { return m_window->close_database(); }, HV_LOCATION))) return;
    failed();
}
