// The dialog that asks for one number under a prompt.
#include "LibGui/qt/dialog/hvnumbereditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/textstr/textconvert.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cfloat>

// form() has to run first: it creates the button box, label and field that the lines after it use.
// The texts it sets are only placeholders, replaced here by title and prompt.
HVNumberEditQt::HVNumberEditQt(const std::string& title, const std::string& prompt, double value, QWidget* parent)
    : HVDialogQt(parent), m_mButtonBox(nullptr), m_numberLabel(nullptr), m_numberField(nullptr), m_buttonBox(nullptr) {
    form();
    m_buttonBox->add_ok_cancel_connected(this, &HVNumberEditQt::ok_pressed, this, &HVNumberEditQt::cancel_pressed);
    std::string text;
    // The "%f" pattern writes six decimals, so 2.5 appears as 2.500000. From here on the text in
    // the field is the only record of the number: apply reads it back from there, not from value.
    m_numberField->setText(QString::fromStdString(format_double_unless(text, value, "%f", DBL_MAX)));
    setWindowTitle(QString::fromStdString(title));
    m_numberLabel->setText(QString::fromStdString(prompt));
}

HVNumberEditQt::~HVNumberEditQt() = default;

void HVNumberEditQt::form() {
    if (objectName().isEmpty()) setObjectName("HVNumberEditQt");
    resize(386, 235);
    setWindowTitle(QCoreApplication::translate("HVNumberEditQt", "Dialog"));
    auto* vertical = new_tight_layout(this, "verticalLayout");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    auto* frame = new_raised_frame(this, "mainFrame");
    // QLabel is derived from QFrame, so the rule also paints the label inside the frame white.
    frame->setStyleSheet("QFrame\n{\nbackground: white\n}");
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    auto* inner = new QVBoxLayout(frame);
    inner->setObjectName("verticalLayout_2");
    m_numberLabel = new QLabel(frame);
    m_numberLabel->setObjectName("numberLabel");
    m_numberLabel->setText(QCoreApplication::translate("HVNumberEditQt", "TextLabel"));
    m_numberField = new HVLineEditQt(frame);
    m_numberField->setObjectName("numberField");
    inner->addWidget(m_numberLabel);
    inner->addWidget(m_numberField);
    // Takes up the spare height below the field, so that label and field stay together at the top.
    inner->addItem(new QSpacerItem(20, 131, QSizePolicy::Minimum, QSizePolicy::Expanding));
    vertical->addWidget(m_mButtonBox);
    // The only widget with a stretch factor, so a taller dialog gives its extra height to the
    // frame and not to the button boxes.
    vertical->addWidget(frame, 1);
    vertical->addWidget(m_buttonBox);
}

std::ostream& HVNumberEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVNumberEditQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// With ok false nothing is emitted, and the result is still HVErrC_ok.
int HVNumberEditQt::apply(bool ok) {
    if (ok) emit number_signal(text_to_double(m_numberField->get_text(), 0), true);
    return HVErrC_ok;
}

void HVNumberEditQt::ok_pressed() {
    apply(true);
    close_dialog(HVErrC_ok, false);
}

// Emits by itself because apply(false) would leave the receiver without an answer. The false tells
// this 0 from a 0 that was typed.
void HVNumberEditQt::cancel_pressed() {
    emit number_signal(0, false);
    close_dialog(HVErrC_okCancel, false);
}
