// The calorie dialogs' common opening, which leaves no dialog behind when it fails.
#include "LibVezaz/qt/cal/hvcaldialogrun.h"

#include "LibCore/error/hverror.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvslotqt.h"

#include <QPointer>

// Keeps the new dialog in a QPointer during set-up, connection and the modal run, so a dialog
// deleted on the way reads as null. Failures are thrown to one handler that deletes what is left.
int run_cal_dialog(HVDialogQt* created, const std::function<int()>& setUp, const HVSlotQt& callback) {
    try {
        QPointer<HVDialogQt> dialog = created;
        try {
            if (is_error(setUp())) throw trace_error(HV_LOCATION);
            if (callback.receiver() && !callback.slot().empty() &&
                is_error(callback.connect(dialog, "2finished_closing( int )", Qt::AutoConnection)))
                throw trace_error(HV_LOCATION);
            const int status = HVDialogQt::run_dialog(dialog);
            // A dialog that still exists and is not closing did not run to its close, so even a
            // successful status is thrown to reach the deletion.
            if (dialog && !dialog->is_closing()) throw status;
        } catch (...) {
            delete dialog.data();
            throw;
        }
    } catch (int) {
        return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}
