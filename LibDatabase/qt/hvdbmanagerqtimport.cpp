// File > Import: the import wizard and what the window does once it ends.
#include "LibDatabase/qt/hvdbmanagerqt.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/qt/hvdbimportqt.h"
#include "LibDatabase/qt/hvdbmanagerqtimpl.h"
#include "LibGui/qt/window/hvslotqt.h"

// An Open started here copies into the application data folder under the
// chosen file's own name (the open file as target would always fail), and
// the copy is then opened with the open file as fallback.
int HVDBManagerQt::start_import(const std::string& title, const std::string& filter, const std::string& fileName,
                                bool askKind, bool chooseKind) {
    const std::string target = askKind ? std::string() : fileName;
    const HVSlotQt cancelled(this, "1db_cancelled( )");
    if (is_error(HVDBImportQt::start(database(), title, filter, target, askKind, chooseKind, this,
                                     HVSlotQt(this, "1import_finished( string )"), cancelled, cancelled)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBManagerQt::import_done(const std::string& fileName) {
    const auto* wizard = qobject_cast<const HVDBImportQt*>(sender());
    if (wizard != nullptr && wizard->kind() == "Open") {
        file_open_selected(fileName);
        return HVErrC_ok;
    }
    if (is_error(after_import(fileName))) return trace_error(HV_LOCATION);
    if (is_error(update_after_edit())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDBManagerQt::import_finished(string fileName) {
    display_error_status(guarded_step([this, &fileName] { return import_done(fileName); }, HV_LOCATION), 2);
}

int HVDBManagerQt::after_import(const std::string& /*fileName*/) { return HVErrC_ok; }
