// The window's side of the quick-notes bar.
#include "LibDatabase/qt/hvdbmanagerqt.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/qt/hvnotestoolbarqt.h"

int HVDBManagerQt::set_notes_toolbar(HVNotesToolbarQt* bar) {
    m_notesToolbar = bar;
    if (bar == nullptr) return HVErrC_ok;
    if (is_error(bar->set_database(database()))) return trace_error(HV_LOCATION);
    connect(bar, &HVNotesToolbarQt::do_update_display, this, &HVDBManagerQt::do_update_display, Qt::UniqueConnection);
    return HVErrC_ok;
}
