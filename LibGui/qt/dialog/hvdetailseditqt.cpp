// The window that edits a plain text and hands it back on Ok or Cancel.
#include "LibGui/qt/dialog/hvdetailseditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"

#include <QVBoxLayout>

// The text is stored twice: m_original stays untouched for Cancel, while m_modified is what the
// field first shows and what Ok overwrites.
HVDetailsEditQt::HVDetailsEditQt(const std::string& text, const std::string& placeholder, QWidget* parent)
    : HVDialogQt(parent),
      m_original(text),
      m_modified(text),
      m_placeholder(placeholder),
      m_shown(false),
      m_mButtonBox(nullptr),
      m_detailsField(nullptr),
      m_buttonBox(nullptr) {
    build_widgets();
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_ok_cancel_connected(this, &HVDetailsEditQt::ok_pressed, this, &HVDetailsEditQt::cancel_pressed);
    // The editor's own field never opens a further editor.
    m_detailsField->set_details_window(false);
}

HVDetailsEditQt::~HVDetailsEditQt() = default;

void HVDetailsEditQt::build_widgets() {
    if (objectName().isEmpty()) setObjectName("HVDetailsEditQt");
    resize(312, 357);
    setWindowTitle("Edit Details");
    QVBoxLayout* layout = new_tight_layout(this, "verticalLayout");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    m_detailsField = new HVTextEditQt(this);
    m_detailsField->setObjectName("detailsField");
    // Formatted text pasted into the field loses its formatting, in keeping with the plain text
    // that ok_pressed reads back.
    m_detailsField->setAcceptRichText(false);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    layout->addWidget(m_mButtonBox);
    layout->addWidget(m_detailsField);
    layout->addWidget(m_buttonBox);
}

// The name-based connection's result is not checked: the editor runs anyway.
int HVDetailsEditQt::open(const std::string& text, const std::string& placeholder, QWidget* parent,
                          const std::string& slot, QObject* receiver) {
    // The connection is made before the editor runs, so a signal sent while it is open reaches the
    // receiver.
    auto* editor = new HVDetailsEditQt(text, placeholder, parent);
    HVSlotQt(receiver, slot).connect(editor, "2details_finished( string )", Qt::AutoConnection);
    return run(editor);
}

// Shared by open and open_for, which differ in how they connect the receiver. A status that is not
// an error is turned into HVErrC_ok, so the caller learns the outcome through details_finished.
int HVDetailsEditQt::run(HVDetailsEditQt* editor) {
    try {
        if (is_error(run_dialog(editor))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::ostream& HVDetailsEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDetailsEditQt", &out, indent);
    d.add("m_original", m_original);
    d.add("m_modified", m_modified);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVDetailsEditQt::update_display() {
    // The first call fills the field and later ones return here, so a change to m_modified after
    // that does not reach the screen this way.
    if (m_shown) return HVErrC_ok;
    m_shown = true;
    // Plain, so a text that looks like markup is edited as it is.
    m_detailsField->setPlainText(QString::fromStdString(m_modified));
    // The placeholder is set just for an editor that opens empty. One opened with "abc" and then
    // cleared by the user shows no hint.
    if (m_modified.empty()) m_detailsField->setPlaceholderText(QString::fromStdString(m_placeholder));
    return HVErrC_ok;
}

// Takes the text from the field at this moment, converted to UTF-8, and sends it before the dialog
// starts to close.
void HVDetailsEditQt::ok_pressed() {
    m_modified = m_detailsField->toPlainText().toStdString();
    emit details_finished(m_modified);
    close_dialog(HVErrC_ok, false);
}

// Drops the edits and still emits, so a receiver hears back after Cancel as well and can simply
// store what it gets.
void HVDetailsEditQt::cancel_pressed() {
    m_modified = m_original;
    emit details_finished(m_original);
    close_dialog(HVErrC_okCancel, false);
}
