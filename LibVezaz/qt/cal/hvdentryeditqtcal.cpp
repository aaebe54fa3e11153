// The entry edit dialog's openers for calorie records and measurements.
#include "LibVezaz/qt/hvdentryeditqt.h"

#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"
#include "LibVezaz/qt/cal/hvdvalueeditqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"

// Opens an editor for an existing calorie record, or for a measurement that may first have to be
// created. Both methods look the object up through the calorie manager and stop with an assertion
// error when there is none, so a negative record id fails here, while a negative measurement id
// asks for a new one. A record with a one-off input goes to the value editor, after its id is
// noted as the last edited; other records and measurements go to the shared dialog.
int HVDEntryEditQt::edit_record(HVVezaz* database, int id, bool embed, HVSlotQt callback, QWidget* parent) {
    HVDRecord* record = id >= 0 ? database->cal_mgr()->find_record(id) : nullptr;
    if (record == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "%s", "Assertion Failed: record != nullptr");
    if (HVDInput* oneOff = record->one_off_input()) {
        s_lastEditedId = record->id();
        if (is_error(HVDValueEditQt::open(database, record, oneOff, false, callback, parent)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    if (is_error(open_dialog(database, record, false, std::string(), embed, callback, parent)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDEntryEditQt::edit_measurement(HVVezaz* database, int id, int targetId, bool embed, HVSlotQt callback,
                                     QWidget* parent) {
    HVCalMgr* manager = database->cal_mgr();
    HVDMeasurement* measurement = nullptr;
    // The new measurement is dated by the day page on show, but starts from the target's value as
    // of now. The same id < 0 test later tells the dialog that it is new.
    if (id < 0) {
        const double value = manager->measured_value(HVDate::now(), targetId);
        if (is_error(manager->add_measurement(manager->day_page().date(), measurement, targetId, value)))
            return trace_error(HV_LOCATION);
    } else {
        measurement = manager->find_measurement(id);
    }
    if (measurement == nullptr)
        return report_error(HVErrC_Assert, HV_LOCATION, "%s", "Assertion Failed: measurement != nullptr");
    if (is_error(open_dialog(database, measurement, id < 0, std::string(), embed, callback, parent)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
