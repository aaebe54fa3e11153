// The dialog that collects new quick notes, one after the other.
#include "LibDatabase/qt/hvnoteentryqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"

#include <QCoreApplication>
#include <QVBoxLayout>

// The widgets have to exist before set_up, which links the two button boxes and configures the
// text field.
HVNoteEntryQt::HVNoteEntryQt(QWidget* parent) : HVDialogQt(parent) {
    set_up_widgets();
    set_texts();
    set_up(false);
}

HVNoteEntryQt::~HVNoteEntryQt() = default;

void HVNoteEntryQt::set_up_widgets() {
    if (objectName().isEmpty()) setObjectName(QStringLiteral("HVNoteEntryQt"));
    resize(400, 539);
    m_verticalLayout = new_tight_layout(this, "verticalLayout");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    m_verticalLayout->addWidget(m_mButtonBox);
    m_detailsField = new HVTextEditQt(this);
    m_detailsField->setObjectName(QStringLiteral("detailsField"));
    m_detailsField->setTabChangesFocus(true);
    m_detailsField->setAcceptRichText(false);
    m_verticalLayout->addWidget(m_detailsField, 1);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    m_verticalLayout->addWidget(m_buttonBox);
}

void HVNoteEntryQt::set_texts() {
    setWindowTitle(QCoreApplication::translate("HVNoteEntryQt", "Note Details"));
}

// Clears both texts, so open_for can store the note only after the constructor has run. Resetting
// m_shown makes the next update_display fill the field again.
void HVNoteEntryQt::set_up(bool again) {
    if (again) initialise_dialog();
    m_original.clear();
    m_modified.clear();
    m_shown = false;
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_button_connected(":/LibGui/images/32/Jot.png", "Add another note after this one", true, true,
                                      this, &HVNoteEntryQt::another_pressed, "J");
    m_buttonBox->add_ok_cancel_connected(this, &HVNoteEntryQt::ok_pressed, this, &HVNoteEntryQt::cancel_pressed);
    m_detailsField->set_details_window(false);
}

// A returned ok says only that the dialog was run; the text itself arrives through the slot. The
// connection is made first, and if it fails the dialog, not yet run, is deleted here.
int HVNoteEntryQt::open_for(const std::string& text, const std::string& placeholder, QWidget* parent,
                            const std::string& slot, QObject* receiver) {
    auto* dialog = new HVNoteEntryQt(parent);
    dialog->m_original = text;
    dialog->m_modified = text;
    dialog->m_placeholder = placeholder;
    if (is_error(HVSlotQt(receiver, slot).connect(dialog, "2details_finished( string )", Qt::AutoConnection))) {
        delete dialog;
        return trace_error(HV_LOCATION);
    }
    if (is_error(HVDialogQt::run_dialog(dialog))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::ostream& HVNoteEntryQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVNoteEntryQt", &out, indent);
    d.add("m_original", m_original);
    d.add("m_modified", m_modified);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// Fills the field on the first call only. The placeholder is set only when the note starts out
// empty.
int HVNoteEntryQt::update_display() {
    if (m_shown) return HVErrC_ok;
    m_shown = true;
    m_detailsField->set_text(m_modified);
    if (m_modified.empty()) m_detailsField->setPlaceholderText(QString::fromStdString(m_placeholder));
    return HVErrC_ok;
}

std::string HVNoteEntryQt::field_text() const { return m_detailsField->toPlainText().toStdString(); }

void HVNoteEntryQt::hand_out(const std::string& text) {
    m_modified = text;
    emit details_finished(m_modified);
}

// The text is handed out before the dialog closes, so the signal is emitted while the dialog is
// still open.
void HVNoteEntryQt::ok_pressed() {
    hand_out(field_text());
    close_dialog(HVErrC_ok, false);
}

// The field is read before it is cleared. An empty field is handed out too, and m_original stays
// as it was.
void HVNoteEntryQt::another_pressed() {
    hand_out(field_text());
    m_detailsField->setFocus();
    m_detailsField->clear();
}

// Cancel emits as well, with the opening text. Opened with "a", then "b" typed and "another"
// pressed, a cancel sends "a" after the "b" already delivered; notes handed out earlier are not
// taken back.
void HVNoteEntryQt::cancel_pressed() {
    hand_out(m_original);
    close_dialog(HVErrC_okCancel, false);
}
