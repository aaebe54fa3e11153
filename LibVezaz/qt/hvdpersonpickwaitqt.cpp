// The wait for the new-person editor of a pick, reporting the person it made.
#include "LibVezaz/qt/hvdpersonpickwaitqt.h"

#include "LibVezaz/qt/hvdentryeditqt.h"

HVDPersonPickWaitQt::HVDPersonPickWaitQt() = default;

HVDPersonPickWaitQt::~HVDPersonPickWaitQt() = default;

void HVDPersonPickWaitQt::editor_closed() {
    const int id = HVDEntryEditQt::last_edited_id();
    if (id >= 0) emit person_selected(HVId(id, -1, -1));
    deleteLater();
}
