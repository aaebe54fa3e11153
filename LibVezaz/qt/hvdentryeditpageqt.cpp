// The base of the entry edit dialog's pages: the dialog's bar, swipes, focus and Cancel.
#include "LibVezaz/qt/hvdentryeditpageqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibVezaz/qt/hvdentryeditqt.h"

// Holds what the dialog's pages share, the entry, the database and the owning dialog, and passes
// their requests on; a parent of another class leaves m_dialog null, which the methods here test
// before using it.
HVDEntryEditPageQt::HVDEntryEditPageQt(HVDatabase* database, HVDEntry* entry, bool isNew, QWidget* parent)
    : HVWidgetQt(parent),
      m_database(database),
      m_entry(entry),
      m_dialog(qobject_cast<HVDEntryEditQt*>(parent)),
      m_isNew(isNew) {}

HVDEntryEditPageQt::~HVDEntryEditPageQt() = default;

std::ostream& HVDEntryEditPageQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDEntryEditPageQt", &out, indent);
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

HVButtonBoxQt* HVDEntryEditPageQt::dialog_button_box() const {
    return m_dialog == nullptr ? nullptr : m_dialog->button_box();
}

void HVDEntryEditPageQt::enable_swipe(QWidget* page, bool again) {
    if (again) grab_swipe_gesture(page);
}

int HVDEntryEditPageQt::focus_first() { return HVErrC_ok; }

// Hands over to the dialog's own Cancel, which drops the edit and closes; without a dialog nothing
// happens.
void HVDEntryEditPageQt::cancel_pressed() {
    if (m_dialog != nullptr) m_dialog->cancel_pressed();
}
