// The file chooser's entry points: open and save, the platform's dialog or the program's own,
// and the path handed to the callback.
#include "LibGui/qt/dialog/hvfileselectqt.h"

#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"

#include <QFileDialog>

namespace {
// The leading 2 is the code Qt's SIGNAL() macro puts before a signature. Connections by text are
// matched at run time, so the name and the parameter type must stay in step with the signal
// declared in the header; the compiler does not notice a difference.
const char* const kFileSelectedSignal = "2file_selected( string )";
}  // namespace

// Blocks until the user has answered. The own chooser emits the path itself while it runs; Qt's
// file dialog returns it, and deliver() then passes it on.
int HVFileSelectQt::select_file_to_open(const std::string& title, const std::string& startPath,
                                        const std::string& filter, bool folder, bool ownDialog, HVSlotQt callback,
                                        QWidget* parent) {
    if (ownDialog) return run_own_dialog(false, title, startPath, filter, folder, callback, parent);
    const QString caption = QString::fromStdString(title);
    const QString start = QString::fromStdString(startPath);
    // The filter applies to files only; a folder request restricts the dialog to directories
    // instead. DontUseNativeDialog makes Qt draw its own dialog rather than open the system's. A
    // cancel returns a null string, which becomes an empty answer for deliver().
    const QString answer =
        folder ? QFileDialog::getExistingDirectory(parent, caption, start,
                                                   QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog)
               : QFileDialog::getOpenFileName(parent, caption, start, QString::fromStdString(filter), nullptr,
                                              QFileDialog::DontUseNativeDialog);
    return deliver(answer.toStdString(), title, startPath, filter, folder, callback, parent);
}

int HVFileSelectQt::select_file_to_save(const std::string& title, const std::string& startPath,
                                        const std::string& filter, bool ownDialog, HVSlotQt callback,
                                        QWidget* parent) {
    // A save always names a file, so isDir is false on both ways.
    if (ownDialog) return run_own_dialog(true, title, startPath, filter, false, callback, parent);
    const QString answer =
        QFileDialog::getSaveFileName(parent, QString::fromStdString(title), QString::fromStdString(startPath),
                                     QString::fromStdString(filter), nullptr, QFileDialog::DontUseNativeDialog);
    return deliver(answer.toStdString(), title, startPath, filter, false, callback, parent);
}

// An existing folder is listed as it is, with no name proposed. Anything else counts as a file
// path, whether the file exists or not: "/data/new.txt" gives the folder part and the name
// "new.txt".
void HVFileSelectQt::split_start_path(const std::string& startPath, std::string& folder, std::string& fileName) {
    folder = startPath;
    fileName.clear();
    if (directory_exists(startPath)) return;
    folder = directory_part(startPath);
    fileName = file_name_part(startPath);
}

// The chooser deletes itself when it closes, so it is not touched after the run.
int HVFileSelectQt::run_own_dialog(bool save, const std::string& title, const std::string& startPath,
                                   const std::string& filter, bool isDir, const HVSlotQt& callback,
                                   QWidget* parent) {
    std::string folder, fileName;
    split_start_path(startPath, folder, fileName);
    try {
        auto* chooser = new HVFileSelectQt(save, title, folder, fileName, filter, isDir, parent);
        // Must be connected before the run, because the chooser emits the path and deletes itself
        // within it.
        callback.connect(chooser, kFileSelectedSignal, Qt::AutoConnection);
        if (is_error(run_dialog(chooser))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// The platform's answer travels the same signal as the own chooser's, so a
// caller's slot sees one path whichever dialog asked; an empty one is a cancel.
int HVFileSelectQt::deliver(const std::string& answer, const std::string& title, const std::string& startPath,
                            const std::string& filter, bool isDir, const HVSlotQt& callback, QWidget* parent) {
    if (answer.empty()) return HVErrC_ok;
    std::string folder, fileName;
    split_start_path(startPath, folder, fileName);
    // Never shown: it lives on the stack only to be the sender of the signal. For a receiver in
    // the same thread the automatic connection is a direct call, so the slot has finished before
    // the messenger is destroyed.
    HVFileSelectQt messenger(true, title, folder, fileName, filter, isDir, parent);
    callback.connect(&messenger, kFileSelectedSignal, Qt::AutoConnection);
    emit messenger.file_selected(answer);
    return HVErrC_ok;
}
