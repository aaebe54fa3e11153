#include "LibVezaz/qt/cal/hvcaleditorrun.h"

#include "LibCore/error/hverror.h"
#include "LibGui/qt/hvdialogqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QPointer>

int run_cal_record_editor(HVVezaz* vezaz, int recordId, const std::function<HVDialogQt*()>& make) {
    QPointer<HVDialogQt> dialog;
    try {
        HVAnimatedQt::push_open_mode(0);
        dialog = make();
        const int status = HVDialogQt::run_dialog(dialog);
        if (dialog && !dialog->is_closing()) throw status;
    } catch (...) {
        HVDBObject* record = vezaz->find_object(recordId);
        if (record && record->is_locked()) vezaz->cancel_edit(recordId);
        delete dialog.data();
        try {
            throw;
        } catch (int) {
            return trace_error(HV_LOCATION);
        } catch (...) {
            rethrow_traced_error(HV_LOCATION);
        }
    }
    return HVErrC_ok;
}
