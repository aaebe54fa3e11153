// The create path of the open-and-create wizard, the template choice and the
// files a recovery keeps aside.
#include "LibDatabase/qt/hvdbloadqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hvstepguard.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvdirectory.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibDatabase/qt/hvdbunloadqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/dialog/hvselectboxqt.h"

#include <memory>

namespace {

// The name itself when no file has it, else the first of name + "1",
// name + "2", ... that none has: nothing kept aside replaces what was kept
// before.
std::string first_free_name(const std::string& name) {
    std::string candidate = name;
    for (int n = 1; file_exists(candidate); ++n) candidate = name + std::to_string(n);
    return candidate;
}

// Moves the file, when there is one, to the first free name from name + ending,
// and gives that name; empty when there was no file.
int keep_aside(const std::string& file, const std::string& ending, std::string& kept) {
    kept.clear();
    if (file.empty() || !file_exists(file)) return HVErrC_ok;
    const std::string name = first_free_name(file + ending);
    const int moved = guarded_step([&] { return move_file(file, name, false, true); }, HV_LOCATION);
    if (is_error(moved)) return moved;
    kept = name;
    return HVErrC_ok;
}

// The system's own reason for a refusal, as the file functions keep it with
// their report, else the report's first line: read out of the text, a name
// that ends in a parenthesised part would pass for the reason.
std::string system_reason() {
    const std::string reason = HVError::instance()->current_extra(kSystemReasonExtra);
    if (!reason.empty()) return reason;
    const std::string report = HVError::instance()->current_message(0);
    return report.substr(0, report.find('\n'));
}

}  // namespace

void HVDBLoadQt::create_step1() {
    // The window creates only while no database is loaded; a run that finds
    // one loaded all the same makes nothing and leaves it open.
    if (is_loaded()) {
        cancelled();
        return;
    }
    if (m_fileName.empty()) {
        complete();
        return;
    }
    if (!file_exists(m_fileName)) {
        create_step2();
        return;
    }
    ask("Overrwrite File",
        "The file " + m_fileName + " already exists.\nDo you want to overwrite it?\nNOTE: All data in " + m_fileName +
            " will be lost.",
        "Yes#Default#Shortcut:y", "No#Escape#Shortcut:n", "Quit#Shortcut:q", std::string(), &HVDBLoadQt::create_choice);
}

void HVDBLoadQt::create_choice(string answer) {
    if (answer == "Yes#Default#Shortcut:y") {
        // The file goes only under this window's lock: one that another copy
        // holds stays as it is.
        if (!locked_for_create()) return;
        // A file or session the system will not delete is told as a refused
        // create: the old file stays and the program goes on.
        const int deleted = guarded_step([&] {
            const int status = m_database->session()->delete_session_files(m_fileName);
            return is_error(status) ? status : delete_file(m_fileName, false);
        }, HV_LOCATION);
        if (told_refused(deleted, m_fileName + " could not be created:") || stopped(deleted)) return;
        create_locked();
    } else if (answer == "Quit#Shortcut:q") {
        failed();
    } else {
        // The existing file stays as it is and nothing was opened.
        cancelled();
    }
}

void HVDBLoadQt::create_step2() {
    if (locked_for_create()) create_locked();
}

bool HVDBLoadQt::locked_for_create() {
    const int status = guarded_step([&] { return m_window->lock_database_file(m_fileName, true); }, HV_LOCATION);
    if (status == HVErrC_ok) return true;
    if (told_held_elsewhere() || told_refused(status, m_fileName + " could not be created:")) return false;
    display_error_status(status, 2);
    failed();
    return false;
}

void HVDBLoadQt::create_locked() {
    if (is_loaded())
        complete();
    else
        find_base(false);
}

// A file that another live copy holds is never made anew under it: the
// user is told who holds it, named as the open names it, and the run ends
// as a cancel does.
bool HVDBLoadQt::told_held_elsewhere() {
    if (HVError::instance()->current_code() != HVErrC_FileOpen) return false;
    HVError::instance()->clear_details();
    const std::string holder = m_window->database_lock_holder();
    HVMessageBoxQt::show_message(
        "New File",
        m_fileName + " is open in another copy of the program" + (holder.empty() ? "" : " (" + holder + ")") +
            ", so no new file was made in its place.",
        m_window);
    cancelled();
    return true;
}

// A file that the disk or its folder refused (a full disk, a locked file, a
// read-only folder) is told as a refused save is: what could not be done
// with the file, then the system's reason. The run ends as a cancel does:
// the window stays as it was and the program goes on. A lock that another
// copy holds, like a fault of the program's own or a warning of an open
// that loaded the file all the same, is no refusal.
bool HVDBLoadQt::told_refused(int status, const std::string& told) {
    if (status_severity(status) != 2 || HVError::instance()->current_code() == HVErrC_FileOpen || is_loaded())
        return false;
    const std::string reason = system_reason();
    set_user_message("%s\n%s", told.c_str(), reason.c_str());
    display_error_status(status, HVDBManagerQt::kRefusedSaveQuitSeverity);
    // A lock taken for a file that could not be made goes with it.
    m_window->release_database_lock();
    cancelled();
    return true;
}

void HVDBLoadQt::create_step3() {
    m_createFile = true;
    // A session left by a file of this name is kept aside by the create.
    const std::string session = m_database->session()->session_file_path(m_fileName);
    const int status = open_telling_kept("Partial Save", session, true, false, true);
    if (told_refused(status, m_fileName + " could not be created:") || stopped(status)) return;
    complete();
}

void HVDBLoadQt::find_base(bool useFirst) {
    m_templateFile.clear();
    std::vector<std::string> files;
    if (stopped(list_templates(files))) return;
    if (files.size() < 2 || useFirst) {
        if (!files.empty()) m_templateFile = files.front();
        if (m_createMode)
            create_step3();
        else
            load_step4();
        return;
    }
    std::vector<std::string> labels;
    if (stopped(read_template_labels(files, labels))) return;
    const auto chosen = m_createMode ? &HVDBLoadQt::create_base_selected : &HVDBLoadQt::load_base_selected;
    // A box closed by its window's frame hands over nothing: no template then.
    m_choiceAwaited = true;
    const int status = guarded_step([&] {
        return HVSelectBoxQt::select(this, chosen, m_createMode ? "Create" : "Load", "Select a template to use", labels,
                                     false, m_window);
    }, HV_LOCATION);
    if (stopped(status) || !m_choiceAwaited) return;
    (this->*chosen)(std::string());
}

int HVDBLoadQt::list_templates(std::vector<std::string>& files) const {
    HVDirectory folder(HVApplication::instance()->executable_dir());
    const int scanned = guarded_step([&] { return folder.scan("*." + m_database->app_type(), false); }, HV_LOCATION);
    if (is_error(scanned)) return scanned;
    for (int i = 0; i < folder.size(); ++i) {
        const HVFile* entry = folder.file_at(i);
        if (entry && !dynamic_cast<const HVDirectory*>(entry)) files.push_back(entry->path_name());
    }
    return HVErrC_ok;
}

int HVDBLoadQt::read_template_labels(const std::vector<std::string>& files, std::vector<std::string>& labels) {
    m_templates.clear();
    for (const std::string& file : files) {
        std::unique_ptr<HVObject> copy;
        guarded_step([&] {
            copy.reset(m_database->clone());
            return HVErrC_ok;
        }, HV_LOCATION);
        auto* reader = dynamic_cast<HVDatabase*>(copy.get());
        if (!reader) continue;
        const int read = guarded_step([&] { return reader->open_read_only(file, true, true); }, HV_LOCATION);
        if (is_error(read)) return read;
        const std::string label = remove_extension(file_name_part(file)) + " - " + reader->comment();
        labels.push_back(label);
        m_templates.emplace_back(label, file);
    }
    return HVErrC_ok;
}

void HVDBLoadQt::choose_template(const std::string& label) {
    m_choiceAwaited = false;
    if (label.empty()) return;
    for (const auto& entry : m_templates)
        if (entry.first == label) m_templateFile = entry.second;
}

void HVDBLoadQt::load_base_selected(string label) {
    choose_template(label);
    load_step4();
}

void HVDBLoadQt::create_base_selected(string label) {
    choose_template(label);
    create_step3();
}

// The session may hold the only copy of the edits since the last full save,
// so the user is told where it went.
int HVDBLoadQt::set_session_aside() {
    const std::string session = m_database->session()->session_file_path(m_fileName);
    std::string kept;
    if (is_error(keep_aside(session, ".bad", kept))) return trace_error(HV_LOCATION);
    if (!kept.empty()) tell_kept_aside("Partial Save", session, kept);
    return HVErrC_ok;
}

void HVDBLoadQt::tell_kept_aside(const std::string& title, const std::string& file, const std::string& kept) {
    HVMessageBoxQt::show_message(title,
                                 file + " may hold changes that " + file_name_part(m_fileName) +
                                     " lacks, so it was kept as " + kept + ".",
                                 m_window);
}

int HVDBLoadQt::keep_damaged_file() {
    std::string kept;
    if (is_error(keep_aside(m_fileName, ".bak", kept))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The last-known-good copy, else the newest backup, takes the damaged file's
// place; the damaged file stays beside it.
int HVDBLoadQt::restore_auto_saved() {
    if (is_error(close_keeping_lock())) return trace_error(HV_LOCATION);
    const std::string scratch = companion_file_path(m_fileName);
    std::string copy = scratch + ".lkg";
    if (!file_exists(copy)) copy = scratch + ".bk0";
    if (!file_exists(copy))
        return report_user_error(HVErrC_FileNotExist, HV_LOCATION, "No auto-saved copy of %s was found.",
                                 m_fileName.c_str());
    if (is_error(set_session_aside()) || is_error(keep_damaged_file())) return trace_error(HV_LOCATION);
    const int copied = guarded_step([&] { return copy_file(copy, m_fileName, true, true); }, HV_LOCATION);
    if (is_error(copied)) return copied;
    if (is_error(open_file(true, false, false))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
