// Running a calorie record editor on a record under edit, released again when it fails.
#include "LibVezaz/qt/cal/hvcaleditorrun.h"

#include "LibCore/error/hverror.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibVezaz/qt/cal/hvcaldialogrun.h"
#include "LibVezaz/vezaz/hvvezaz.h"

namespace {

// An editor that did not run to its close leaves its record unlocked.
void release_record(HVVezaz* vezaz, int recordId) {
    HVDBObject* record = vezaz->find_object(recordId);
    if (record && record->is_locked()) vezaz->cancel_edit(recordId);
}

}  // namespace

int run_cal_record_editor(HVVezaz* vezaz, int recordId, const std::function<HVDialogQt*()>& make) {
    try {
        HVAnimatedQt::push_open_mode(0);
        if (!is_error(run_cal_dialog(make(), [] { return HVErrC_ok; }, HVSlotQt()))) return HVErrC_ok;
    } catch (...) {
        release_record(vezaz, recordId);
        rethrow_traced_error(HV_LOCATION);
    }
    release_record(vezaz, recordId);
    return trace_error(HV_LOCATION);
}
