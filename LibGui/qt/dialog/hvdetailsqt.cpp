// The window that shows a long text read-only and may copy it on Ok.
#include "LibGui/qt/dialog/hvdetailsqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"

#include <QGridLayout>

// Shows a text between two button bars and reports through finished_closing how the user left it.
// The static open builds the dialog, connects the caller's callback, then embeds or runs it; the
// constructor lays out the widgets before it fills them and adds the buttons. Both button handlers
// end in close_dialog, whose status tells Ok from Cancel.
HVDetailsQt::HVDetailsQt(const std::string& title, const std::string& text, bool okCancel, bool copyOnOk,
                         QWidget* parent)
    : HVDialogQt(parent), m_copyOnOk(copyOnOk), m_mButtonBox(nullptr), m_textField(nullptr), m_buttonBox(nullptr) {
    build_widgets();
    // Replaces the "Dialog" title that build_widgets set, so it has to come after that call.
    setWindowTitle(QString::fromStdString(title));
    // Logs and reports carry outside text: shown as it is, never as markup.
    m_textField->setPlainText(QString::fromStdString(text));
    m_buttonBox->set_linked_box(m_mButtonBox);
    if (okCancel)
        m_buttonBox->add_ok_cancel_connected(this, &HVDetailsQt::ok_pressed, this, &HVDetailsQt::cancel_pressed);
    else
        m_buttonBox->add_close_button_connected(this, &HVDetailsQt::ok_pressed, "Close the dialog.", false);
}

HVDetailsQt::~HVDetailsQt() = default;

void HVDetailsQt::build_widgets() {
    if (objectName().isEmpty()) setObjectName("HVDetailsQt");
    resize(543, 610);
    setWindowTitle("Dialog");
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    m_textField = new HVTextBrowserQt(this);
    m_textField->setObjectName("textField");
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    grid->addWidget(m_mButtonBox, 0, 0);
    grid->addWidget(m_textField, 1, 0);
    grid->addWidget(m_buttonBox, 2, 0);
}

int HVDetailsQt::open(const std::string& title, const std::string& text, bool okCancel, bool copyOnOk,
                      HVSlotQt callback, bool embed, QWidget* parent) {
    try {
        auto* details = new HVDetailsQt(title, text, okCancel, copyOnOk, parent);
        // The leading "2" is the code Qt's SIGNAL macro puts before a signature. Connecting before
        // the dialog is shown lets the callback hear even a close that happens inside run_dialog.
        if (is_error(callback.connect(details, "2finished_closing( int )", Qt::AutoConnection))) {
            // Nothing else has taken the dialog over yet, so it is deleted here.
            delete details;
            return trace_error(HV_LOCATION);
        }
        const int status = embed ? HVWidgetMgrQt::open_widget(details, true, false) : run_dialog(details);
        if (is_error(status)) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::ostream& HVDetailsQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDetailsQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

void HVDetailsQt::ok_pressed() {
    if (m_copyOnOk) {
        // QTextEdit's copy takes only the selection, so the whole text is selected first.
        m_textField->selectAll();
        m_textField->copy();
    }
    close_dialog(HVErrC_ok, false);
}

// Leaves the clipboard alone, whatever copyOnOk says.
void HVDetailsQt::cancel_pressed() { close_dialog(HVErrC_okCancel, false); }
