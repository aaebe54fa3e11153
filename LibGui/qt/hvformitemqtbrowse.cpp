// The browse buttons of a form item: the file chooser, the date and time
// picker and the location dialog.
#include "LibGui/qt/hvformitemqt.h"
#include "LibGui/qt/hvformitemqtimpl.h"

#include "LibGui/qt/hvfileselectqt.h"
#include "LibGui/qt/hvslotqt.h"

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

void HVFormItemQt::location_chosen(QString text) { browse_finished(text.toStdString()); }
