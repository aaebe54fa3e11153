// The browse buttons of a form item: the file chooser, the date and time
// picker and the location dialog.
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/form/hvformitemqtimpl.h"

#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvgeopoint.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/dialog/hvfileselectqt.h"
#include "LibGui/qt/widget/hvlocationqt.h"
#include "LibGui/qt/window/hvslotqt.h"

void HVFormItemQt::on_browse() {
    if (impl->m_dataType == TypeFile)
        browse_file();
    else if (impl->m_dataType == TypeDate)
        browse_date();
    else if (impl->m_dataType == TypeLocation)
        browse_location();
}

void HVFormItemQt::browse_file() {
    // The program's own chooser is for the touch layout only.
    HVFileSelectQt::select_file_to_open(impl->m_label, impl->m_pathStartDir, impl->m_pathFilter, !impl->m_isFile,
                                        false, HVSlotQt(this, "1confirm_filename(string)"), impl->m_owner);
}

// The picker's answer comes queued, after its dialog has been handled; a
// picker that fails to open leaves the field as it was.
void HVFormItemQt::browse_date() {
    const HVDate date = HVDate::parse_expression(impl->m_lineEdit ? impl->m_lineEdit->get_text() : impl->m_value);
    if (is_error(HVDateTimeSelectQt::pick_date_text(this, &HVFormItemQt::browse_finished, true, date, impl->m_owner)))
        trace_error(HV_LOCATION);
}

void HVFormItemQt::browse_location() {
    const HVGeoPoint point(impl->m_lineEdit ? impl->m_lineEdit->get_text() : impl->m_value);
    if (is_error(HVLocationQt::open(HVSlotQt(this, "1location_chosen( QString )"), point, impl->m_owner)))
        trace_error(HV_LOCATION);
}

void HVFormItemQt::location_chosen(QString text) { browse_finished(text.toStdString()); }
