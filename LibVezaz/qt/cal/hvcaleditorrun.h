#ifndef HVCALEDITORRUN_H
#define HVCALEDITORRUN_H

#include "LibCore/error/hverror.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <functional>
#include <string>

class HVDialogQt;

// Runs a calorie record editor on a record whose database edit has begun:
// make() builds the dialog, which runs modally. A dialog that fails to open, or
// throws, leaves no record locked and no dialog behind; the failure is traced.
int run_cal_record_editor(HVVezaz* vezaz, int recordId, const std::function<HVDialogQt*()>& make);

// Opens a calorie record editor on the record of the id, or for a negative id
// on a new one that the manager creates; its database edit begins (a creation
// for a new one) and make(record, creating) builds the dialog. A record that
// cannot be found is reported as the assertion named.
template <class Record>
int open_cal_record_editor(HVVezaz* vezaz, int id, int (HVCalMgr::*create)(Record*&),
                           Record* (HVCalMgr::*find)(int) const, const std::string& assertion,
                           const std::function<HVDialogQt*(Record*, bool)>& make) {
    try {
        if (!vezaz) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        HVCalMgr* manager = vezaz->cal_mgr();
        const bool creating = id < 0;
        Record* record = nullptr;
        if (creating) {
            if (is_error((manager->*create)(record))) return trace_error(HV_LOCATION);
        } else {
            record = (manager->*find)(id);
        }
        if (!record) return report_error(HVErrC_Assert, HV_LOCATION, "%s", assertion.c_str());
        if (is_error(vezaz->begin_edit(record->id(), creating, -1))) return trace_error(HV_LOCATION);
        if (is_error(run_cal_record_editor(vezaz, record->id(), [&] { return make(record, creating); })))
            return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

#endif
