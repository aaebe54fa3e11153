// The dialog that offers a list of texts to choose one from, or a free value.
#include "LibGui/qt/dialog/hvselectboxqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QLabel>
#include <QVBoxLayout>

// The list is still empty when the constructor ends; update_display puts the choices in.
// build_widgets has to come first, since the lines after it use the widgets it creates.
HVSelectBoxQt::HVSelectBoxQt(const std::string& title, const std::string& message,
                             const std::vector<std::string>& choices, bool editable, QWidget* parent)
    : HVDialogQt(parent),
      m_choices(choices),
      m_editable(editable),
      m_titleLabel(nullptr),
      m_selectList(nullptr),
      m_valueField(nullptr),
      m_mButtonBox(nullptr),
      m_buttonBox(nullptr) {
    build_widgets();
    m_buttonBox->set_linked_box(m_mButtonBox);
    // An editable box needs Ok, because a picked row only fills the field there. Otherwise the
    // pick itself ends the box, and one button for leaving without a choice is enough.
    if (m_editable)
        m_buttonBox->add_ok_cancel_connected(this, &HVSelectBoxQt::ok_pressed, this, &HVSelectBoxQt::cancel_pressed);
    else
        m_buttonBox->add_close_button_connected(this, &HVSelectBoxQt::close_pressed, "Close this dialog.", false);
    connect(m_selectList, &HVTreeWidgetQt::idSelected, this, &HVSelectBoxQt::list_selected);
    setWindowTitle(QString::fromStdString(title));
    m_titleLabel->setText(QString::fromStdString(message));
    // Without a message the label is hidden, so that its margin leaves no blank strip above the
    // list.
    m_titleLabel->setVisible(!message.empty());
    m_valueField->setVisible(m_editable);
}

HVSelectBoxQt::~HVSelectBoxQt() = default;

void HVSelectBoxQt::build_widgets() {
    if (objectName().isEmpty()) setObjectName("HVSelectBoxQt");
    resize(345, 420);
    setWindowTitle("Dialog");
    QVBoxLayout* layout = new_tight_layout(this, "verticalLayout");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName("titleLabel");
    m_titleLabel->setMargin(5);
    m_titleLabel->setText("TextLabel");
    m_selectList = new HVTreeWidgetQt(this);
    m_selectList->setObjectName("selectList");
    // Gives the tree a single column; the label itself is not seen, as the header is hidden.
    m_selectList->setHeaderLabels({"1"});
    m_selectList->setHeaderHidden(true);
    m_valueField = new HVLineEditQt(this);
    m_valueField->setObjectName("valueField");
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    layout->addWidget(m_mButtonBox);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_selectList);
    layout->addWidget(m_valueField);
    layout->addWidget(m_buttonBox);
}

// Failure can reach the caller of select in two ways: an error code from run_dialog comes back as
// the return value, while an exception is passed on to rethrow_traced_error.
int HVSelectBoxQt::run(HVSelectBoxQt* box) {
    try {
        if (is_error(run_dialog(box))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::ostream& HVSelectBoxQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVSelectBoxQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// Refilled inside a fill, so clearing the rows is not taken for a pick.
int HVSelectBoxQt::update_display() {
    m_selectList->begin_fill();
    // The row's id carries the index in m_choices, by which list_selected finds the text again.
    // Equal texts therefore stay separate choices.
    for (size_t i = 0; i < m_choices.size(); ++i) m_selectList->add_item(HVId(int(i), -1, -1), m_choices[i]);
    m_selectList->end_fill();
    return HVErrC_ok;
}

// With three choices, index 1 takes the second text, while -1 or 3 ends the box as cancelled, even
// an editable one.
void HVSelectBoxQt::list_selected() {
    const int index = m_selectList->m_selectedIds.first_id();
    if (index < 0 || index >= int(m_choices.size()))
        finish(std::string(), HVErrC_okCancel);
    else if (m_editable)
        m_valueField->set_text(m_choices[size_t(index)], false, false);
    else
        finish(m_choices[size_t(index)], HVErrC_ok);
}

// Sends the field's text unchecked against m_choices: a typed value need not be in the list.
void HVSelectBoxQt::ok_pressed() { finish(m_valueField->get_text(), HVErrC_ok); }

void HVSelectBoxQt::close_pressed() { finish(std::string(), HVErrC_okCancel); }

void HVSelectBoxQt::cancel_pressed() { close_pressed(); }

// The value goes out before the box closes, so a directly connected slot runs while the box is
// still open.
void HVSelectBoxQt::finish(const std::string& value, int result) {
    emit selected(value);
    close_dialog(result, false);
}
