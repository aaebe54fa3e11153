/*
 * Builds a dialog, connects its finished_closing signal to the caller's slot and runs it, turning
 * a thrown HVErrDetails into a status. Any status that is no error comes back as HVErrC_ok; after
 * an error a dialog not yet closing is deleted later.
 */
#include "LibVezaz/qt/cal/hvdcaldialogqt.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/hvdialogqt.h"
#include "LibGui/qt/hvslotqt.h"

#include <QPointer>

int HVDCalDialogQt::run(const std::function<HVDialogQt*()>& make, const HVSlotQt* callback) {
    // A QPointer turns null if the dialog is deleted during the run, so the clean-up below cannot
    // touch a dead one.
    QPointer<HVDialogQt> dialog;
    int status = HVErrC_ok;
    try {
        dialog = make();
        if (callback != nullptr) status = callback->connect(dialog, "2finished_closing( int )", Qt::AutoConnection);
        if (!is_error(status)) status = HVDialogQt::run_dialog(dialog);
    } catch (const HVErrDetails&) {
        status = current_error_status();
    }
    if (!is_error(status)) return HVErrC_ok;
    status = trace_error(HV_LOCATION);
    if (dialog && !dialog->is_closing()) dialog->deleteLater();
    return status;
}
