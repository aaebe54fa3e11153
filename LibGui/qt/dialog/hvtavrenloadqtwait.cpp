// Taking over the database another device shares: choosing the place,
// waiting for its file list and for the chosen file, installing it.
#include "LibGui/qt/dialog/hvtavrenloadqt.h"

#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/cloud/hvgcloudservice.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/error/hverrorsilence.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QLabel>
#include <QStackedWidget>

namespace {

// Longest waiting text, in characters, that add_dot lets grow before it starts again from its
// base.
const int kMaxWaitText = 40;

// Bytes are read as unsigned, so the bytes of non-ASCII letters in UTF-8 (0x80 and up) pass. With
// a signed char, 0xC3 would be -61 and count as a control character.
bool has_control_character(const std::string& name) {
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

bool ends_with(const std::string& text, const std::string& end) {
    // The length test must come first: the sizes are unsigned, so for an end longer than the text
    // the subtraction would wrap to a huge position and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// The name comes from a shared place and is later joined to a folder path in install_received, so
// it must be one plain path component. Separators of both kinds are refused on every platform.
bool HVTavrenLoadQt::acceptable_file_name(const std::string& name, const std::string& extension) {
    if (name.empty() || name == "." || name == ".." || has_control_character(name)) return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    // Something must stand before the extension: for ".dat", "a.dat" passes but ".dat" alone does
    // not. The comparison is case-sensitive, so "a.DAT" is refused too, and an empty extension
    // refuses every name.
    return !extension.empty() && name.size() > extension.size() && ends_with(name, extension);
}

// Sets m_fileName only to a name that passed the check. A refusal empties it, so no earlier choice
// lingers, and the false result keeps the callers from going on to refresh_wait.
bool HVTavrenLoadQt::take_file_name(const std::string& name) {
    const std::string& extension = HVApplication::instance()->extension();
    if (acceptable_file_name(name, extension)) {
        m_fileName = name;
        return true;
    }
    m_fileName.clear();
    const int status = report_user_error(HVErrC_InvalidValue, HV_LOCATION,
                                         "The shared file \"%s\" is not a %s data file name, so it was not taken.",
                                         name.c_str(), extension.c_str());
    display_error_status(status, 2);
    return false;
}

// Called before a new wait starts: it drops a stop request left by wait_back, which would
// otherwise end the new wait at its first step, and cancels a poll still due from the earlier one.
void HVTavrenLoadQt::begin_wait() {
    m_stopWait = false;
    m_pollTimer.stop();
}

// One step is pending at a time; a later call replaces both the step and the running interval.
void HVTavrenLoadQt::schedule(void (HVTavrenLoadQt::*step)()) {
    m_pollStep = step;
    m_pollTimer.start(poll_interval_ms());
}

void HVTavrenLoadQt::poll_due() {
    if (m_pollStep != nullptr) (this->*m_pollStep)();
}

// The label itself holds the progress. The English "Waiting for the file list..." has 28
// characters, so twelve polls fill it to 40 and the thirteenth puts the base back. A translation
// of 40 or more characters just stays as it is.
void HVTavrenLoadQt::add_dot(QLabel* label, const QString& base) {
    QString text = label->text() + ".";
    if (text.size() > kMaxWaitText) text = base;
    label->setText(text);
}

void HVTavrenLoadQt::cloud_share() {
    HVMessageBoxQt::ask_id(HVId(), this, &HVTavrenLoadQt::complete_cloud_setup, tr("Cloud Share").toStdString(),
                           tr("Please select the file in your cloud share directory that your other device has "
                              "written.")
                               .toStdString(),
                           "Ok#Default", std::string(), this);
}

void HVTavrenLoadQt::complete_cloud_setup() {
    guard_slot(
        [this] {
            // The answer arrives later in confirm_transfer_file. The slot is named by text, with
            // the leading 1 that Qt's SLOT macro adds, so the compiler does not notice when the
            // slot is renamed.
            return HVFileSelectQt::select_file_to_open(tr("Transfer File").toStdString(),
                                                       HVApplication::documents_dir(), m_filter, false, false,
                                                       HVSlotQt(this, "1confirm_transfer_file( string )"), this);
        },
        HV_LOCATION);
}

void HVTavrenLoadQt::confirm_transfer_file(string path) {
    // No path means nothing was chosen, and the dialog stays as it was.
    if (path.empty()) return;
    begin_wait();
    HVLocalService::set_share_folder(path);
    m_service = places().share_service();
    go_waitlist();
}

void HVTavrenLoadQt::google_drive() {
    begin_wait();
    {
        // The cache tells its own refusal when a copy is kept in it.
        const HVErrorSilence quiet;
        make_directory(HVGCloudService::cache_folder(), true);
    }
    Places& drive = places();
    // Asked before signing in, because sign_in takes the answer as its argument. A result of 2 or
    // more from either step ends the attempt before a service is set or a page shown.
    const bool token = drive.has_access_token();
    if (guard_slot([&drive, token] { return drive.sign_in(token); }, HV_LOCATION) >= 2) return;
    if (guard_slot([&drive] { return drive.start(); }, HV_LOCATION) >= 2) return;
    m_service = drive.drive_service();
    go_waitlist();
}

// Both the first step and the poll of the list wait. No names means ask again later, one name is
// taken without asking, and several are offered on the list page, where file_selected carries on.
void HVTavrenLoadQt::go_waitlist() {
    // wait_back leaves the timer alone and only raises the flag; the poll that finds it clears it
    // and schedules nothing more.
    if (m_stopWait) {
        m_stopWait = false;
        return;
    }
    if (m_service == nullptr) return;
    show_page(m_waitListPage);
    const std::vector<std::string> names = m_service->file_names();
    if (names.size() == 1) {
        if (take_file_name(names.front())) refresh_wait();
    } else if (names.empty()) {
        add_dot(m_cloudWaitLabel4, tr("Waiting for the file list..."));
        schedule(&HVTavrenLoadQt::go_waitlist);
    } else {
        show_page(m_fileListPage);
        m_fileList->begin_fill();
        // The names go into the list unchecked; file_selected checks the one that is picked.
        for (size_t i = 0; i < names.size(); ++i) m_fileList->add_item(HVId(static_cast<int>(i), -1, -1), names[i]);
        m_fileList->end_fill();
    }
}

void HVTavrenLoadQt::file_selected() {
    QTreeWidgetItem* row = m_fileList->find_item(m_fileList->m_selectedIds.first());
    if (row == nullptr) return;
    begin_wait();
    if (take_file_name(row->text(0).toStdString())) refresh_wait();
}

// Polls until the chosen file's contents are there, then installs them and closes the dialog.
// Without a file name or a service it falls back to m_cloudPage2.
void HVTavrenLoadQt::refresh_wait() {
    if (m_stopWait) {
        m_stopWait = false;
        return;
    }
    show_page(m_cloudPage3);
    if (m_fileName.empty() || m_service == nullptr) {
        show_page(m_cloudPage2);
        m_fileName.clear();
        return;
    }
    std::string data;
    if (m_service->changed_elsewhere(m_fileName)) {
        // A serious failure returns without scheduling, so the polling ends here and the dialog
        // stays open.
        if (guard_slot([this, &data] { return m_service->take_remote_text(m_fileName, data); }, HV_LOCATION) >= 2) {
            return;
        }
    }
    // Contents not yet fetched, or the service busy: the next poll asks again.
    if (data.empty()) {
        add_dot(m_cloudWaitLabel, tr("Waiting for the file to download..."));
        schedule(&HVTavrenLoadQt::refresh_wait);
        return;
    }
    if (guard_slot([this, &data] { return install_received(data); }, HV_LOCATION) >= 2) return;
    finish(HVErrC_ok);
}

// Writes the contents to a scratch file, has the manager stage it, and records the resulting path.
// m_installedPath is set last, so it changes only when each step has succeeded.
int HVTavrenLoadQt::install_received(const std::string& data) {
    const std::string folder = HVApplication::scratch_dir();
    const std::string path = folder + "/" + m_fileName;
    if (is_error(make_directory(folder, true))) return trace_error(HV_LOCATION);
    if (is_error(write_text_file(path, data))) return trace_error(HV_LOCATION);
    std::string installed;
    const int staged = m_manager->stage_cloud_copy(path, installed);
    // The scratch file is deleted before the staging result is looked at, so it goes away after a
    // failure too.
    const int removed = delete_file(path, false);
    if (is_error(staged) || is_error(removed)) return trace_error(HV_LOCATION);
    if (is_error(HVApplication::instance()->add_recent_file(installed, 0))) return trace_error(HV_LOCATION);
    m_installedPath = installed;
    return HVErrC_ok;
}

// In mode 0 the user returns to m_cloudPage2 to choose again; in other modes the dialog ends as
// cancelled. If no poll is due, the flag stays up until begin_wait clears it.
void HVTavrenLoadQt::wait_back() {
    m_stopWait = true;
    if (m_mode == 0) {
        show_page(m_cloudPage2);
        m_fileName.clear();
    } else {
        finish(HVErrC_okCancel);
    }
}
