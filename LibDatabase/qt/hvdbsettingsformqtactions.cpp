// The database tab's actions that act at once: snapshots, cleaning the file and the error log.
#include "LibDatabase/qt/hvdbsettingsformqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/textstr/hvscopeguard.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/dialog/hvdetailsqt.h"
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibObject/object/hvobject.h"

#include <QRadioButton>

#include <fstream>

namespace {

// Carries out the tab's buttons and the choice of files to open at startup as soon as they are
// used. Restoring and cleaning take two steps: the first slot opens a dialog and names a second
// slot, restore_selected or confirm_clean, that receives the answer. The second slot tests
// m_database again instead of relying on the first. Results go through display_error_status, and a
// value of 2 or more ends an action that has further steps.
const char* const kOkSpec = "Ok#Default";

}  // namespace

void HVDBSettingsFormQt::on_takeSnapshotButton_pressed() {
    if (!m_database) return;
    if (display_error_status(m_database->files()->take_snapshot(false), HVDBManagerQt::kRefusedSaveQuitSeverity) >= 2) return;
    HVMessageBoxQt::show_message(
        "Snapshot Taken", "Snapshot taken.   Next time you save your file, this snapshot will be in the snapshot list.",
        this);
}

// Every file the rotation makes is offered: ".bk10" and up, and ".bkc1".
void HVDBSettingsFormQt::on_restoreSnapshotButton_pressed() {
    if (!m_database) return;
    // The dialog starts in the folder of the database's companion path, which is worked out from
    // the file name and need not be the folder of the file itself.
    const std::string folder = directory_part(companion_file_path(m_database->file_name()));
    // The slot is named by text: the leading 1 is the mark Qt's SLOT macro puts before a slot, and
    // the rest must match the declaration of restore_selected. Renaming that slot or changing its
    // parameter type means changing this string, as the compiler does not check it.
    const int status = HVFileSelectQt::select_file_to_open("Restore Snapshot", folder, "*.bk?,*.bk??", false, true,
                                                           HVSlotQt(this, "1restore_selected( string )"), this);
    display_error_status(status, 2);
}

void HVDBSettingsFormQt::restore_selected(string file) {
    if (file.empty() || !m_database) return;
    std::string copyPath;
    // copyPath is handed over empty, and the message below shows it as the place of the copy made
    // before the restore.
    if (display_error_status(m_database->files()->restore_snapshot(file, copyPath), 3) >= 2) return;
    const std::string text = "Snapshot " + file +
                             " restored.\nA copy of the file from before the restore has been saved at\n" + copyPath +
                             "\nin the snapshots directory.";
    HVMessageBoxQt::show_message("Restore Complete", text, this);
}

void HVDBSettingsFormQt::clean_pressed() {
    const std::string text =
        "You can save some space by cleaning up your application data.\n"
        "However... Do not do this if you load this data in two different versions of " +
        HVApplication::instance()->application_name() + "\nPress \"Ok\" if you want to proceed.";
    HVMessageBoxQt::ask(this, &HVDBSettingsFormQt::confirm_clean, "Clean Database", text, kOkSpec, "Cancel#Escape",
                        this);
}

// The unread entries are dropped for this one save only: later saves keep
// what newer versions wrote.
void HVDBSettingsFormQt::confirm_clean(string reply) {
    // The reply is compared with the whole button text, "#Default" included, so clean_pressed and
    // this test must share the same constant.
    if (reply != kOkSpec || !m_database) return;
    int status = HVErrC_ok;
    {
        // The inner block ends the guard before the status is shown, so the flag is already back
        // while an error is on display.
        const HVScopeGuard dropping(HVObject::drop_unread_entries_flag());
        status = m_database->save(true, false, true);
    }
    display_error_status(status, HVDBManagerQt::kRefusedSaveQuitSeverity);
}

void HVDBSettingsFormQt::save_session() {
    HVApplication* app = HVApplication::instance();
    // When the other radio is chosen, the stored session is cleared and the open windows are not
    // looked at.
    if (!m_sessionRadio->isChecked()) {
        app->clear_last_session();
        return;
    }
    HVApplicationQt* qtApp = HVApplicationQt::instance();
    if (!qtApp) return;
    const int count = qtApp->window_count();
    int status = HVErrC_ok;
    // Runs from the last window to the first, so with three windows the order is 2, 1, 0 and the
    // first window's file is added last. Windows without a database are passed over, and the first
    // error ends the loop.
    for (int i = count - 1; i >= 0 && !is_error(status); --i) {
        const HVDBManagerQt* window = qtApp->window(i);
        if (window && window->database()) status = app->add_recent_file(window->database()->file_name(), -1);
    }
    if (display_error_status(status, 2) >= 2) return;
    app->save_session(count, true);
}

void HVDBSettingsFormQt::show_error_log() {
    const int status = HVDetailsQt::open("Error Log", read_error_log(), false, true, HVSlotQt(nullptr, std::string()),
                                         false, this);
    display_error_status(status, 2);
}

std::string HVDBSettingsFormQt::read_error_log() const {
    // A log that cannot be opened gives no lines, so the result is an empty text and the window
    // opens blank.
    std::ifstream in(HVApplication::instance()->error_log_path());
    std::string text, line;
    while (std::getline(in, line)) {
        // A log copied from a Windows computer ends its lines with "\r\n".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Each line gets its newline back, even a last line that had none: "a\r\nb" becomes
        // "a\nb\n".
        text += line + "\n";
    }
    return text;
}
