// The completion window: a field, the matching choices, and the value handed back.
#include "LibGui/qt/dialog/hvcompleterboxqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QFrame>
#include <QVBoxLayout>

namespace {
// The box belongs to the dialog its receiver sits in, else stands alone.
QWidget* owning_dialog(QObject* receiver) { return HVDialogQt::find_dialog(qobject_cast<QWidget*>(receiver)); }
}  // namespace

// Keeps its own copies of the opening text and the completer, so the caller's may go away while
// the modeless box is still open. The receiver's slot is connected here, before the box can be
// shown, so no choice is made without a listener in place.
HVCompleterBoxQt::HVCompleterBoxQt(const std::string& title, const std::string& text,
                                   const HVCompleterQt& completer, const std::string& slot, QObject* receiver)
    : HVDialogQt(owning_dialog(receiver)),
      m_openingText(text),
      m_completer(completer),
      m_mainFrame(nullptr),
      m_titleLabel(nullptr),
      m_textField(nullptr),
      m_list(nullptr),
      m_mButtonBox(nullptr),
      m_buttonBox(nullptr) {
    build_widgets();
    m_buttonBox->set_linked_box(m_mButtonBox);
    m_buttonBox->add_ok_cancel_connected(this, &HVCompleterBoxQt::ok_pressed, this,
                                         &HVCompleterBoxQt::cancel_pressed);
    connect(m_list, &HVTreeWidgetQt::idSelected, this, &HVCompleterBoxQt::list_selected);
    connect(m_textField, &QLineEdit::textChanged, this, &HVCompleterBoxQt::text_changed);
    HVLabelQt::set_text(m_titleLabel, title);
    // With an empty title the label is hidden and the text field moves up into its place.
    m_titleLabel->setVisible(!title.empty());
    // The leading 2 is the mark Qt's SIGNAL macro puts before a signal. The connection is made by
    // name at run time, so the text has to match the declared signal, including the type spelled
    // string.
    HVSlotQt(receiver, slot).connect(this, "2selected( string )", Qt::AutoConnection);
    m_textField->set_text(text, false, false);
    m_textField->set_select_on_focus(true);
    m_textField->setFocus(Qt::OtherFocusReason);
}

HVCompleterBoxQt::~HVCompleterBoxQt() = default;

void HVCompleterBoxQt::build_widgets() {
    if (objectName().isEmpty()) setObjectName("HVCompleterBoxQt");
    resize(400, 420);
    setWindowTitle("Dialog");
    QVBoxLayout* outer = new_tight_layout(this, "verticalLayout_2");
    m_mButtonBox = new_raised_button_box(this, "mButtonBox");
    m_mainFrame = new_raised_frame(this, "mainFrame");
    auto* inner = new QVBoxLayout(m_mainFrame);
    inner->setObjectName("verticalLayout");
    m_titleLabel = new HVLabelQt(m_mainFrame);
    m_titleLabel->setObjectName("titleLabel");
    m_titleLabel->setText("TextLabel");
    m_textField = new HVLineEditQt(m_mainFrame);
    m_textField->setObjectName("textField");
    m_list = new HVTreeWidgetQt(m_mainFrame);
    m_list->setObjectName("list");
    m_list->setHeaderLabels({"1"});
    // The single header label gives the tree one column; hiding the header keeps that label from
    // being seen.
    m_list->setHeaderHidden(true);
    inner->addWidget(m_titleLabel);
    inner->addWidget(m_textField);
    inner->addWidget(m_list);
    m_buttonBox = new_raised_button_box(this, "buttonBox");
    outer->addWidget(m_mButtonBox);
    outer->addWidget(m_mainFrame);
    outer->addWidget(m_buttonBox);
}

// Shown without a modal loop; it is deleted when it closes.
int HVCompleterBoxQt::open(const std::string& title, const std::string& text, const HVCompleterQt& completer,
                           const std::string& slot, QObject* receiver) {
    // Success means the box was shown, not that a value was chosen: the value arrives later
    // through the receiver's slot.
    try {
        auto* box = new HVCompleterBoxQt(title, text, completer, slot, receiver);
        box->apply_delete_on_close();
        if (is_error(box->show_dialog())) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::ostream& HVCompleterBoxQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVCompleterBoxQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// A blank field lists nothing unless the completer shows every choice.
int HVCompleterBoxQt::update_display() {
    // One space counts as blank, but two spaces are passed to the completer as typed text. A
    // completer that shows everything is asked with an empty string, so what is typed does not
    // narrow its list.
    const std::string typed = m_textField->get_text();
    if (m_completer.show_all())
        m_matches = m_completer.matching_choices(std::string());
    else if (typed.empty() || typed == " ")
        m_matches.clear();
    else
        m_matches = m_completer.matching_choices(typed);
    m_list->begin_fill();
    // Each row's id is its index in m_matches, which is how list_selected finds the text again.
    // With matches "Ash" and "Elm" the ids are 0 and 1, and picking id 1 hands back "Elm". The
    // list must be refilled whenever m_matches changes.
    for (size_t i = 0; i < m_matches.size(); ++i) m_list->add_item(HVId(int(i), -1, -1), m_matches[i]);
    m_list->end_fill();
    return HVErrC_ok;
}

// The new text is not taken from the argument, because update_display reads the field itself.
void HVCompleterBoxQt::text_changed(QString /*text*/) {
    int status = update_display();
    if (is_error(status)) status = trace_error(HV_LOCATION);
    display_error_status(status, 2);
}

// An id outside m_matches, such as -1 or 2 with two matches, falls back to the text in the field,
// as if Ok had been pressed.
void HVCompleterBoxQt::list_selected() {
    const int index = m_list->m_selectedIds.first_id();
    if (index < 0 || index >= int(m_matches.size()))
        ok_pressed();
    else
        finish(m_matches[size_t(index)], HVErrC_ok);
}

void HVCompleterBoxQt::ok_pressed() { finish(m_textField->get_text(), HVErrC_ok); }

// Cancel emits the signal too, so the receiver gets the opening text back. What sets it apart from
// Ok is the dialog's result, not the signal.
void HVCompleterBoxQt::cancel_pressed() { finish(m_openingText, HVErrC_okCancel); }

// The value goes out before the box closes, because closing leads to its deletion. The reference
// may point into m_matches or m_openingText, which go with the box, so it must not be used after
// close_dialog.
void HVCompleterBoxQt::finish(const std::string& value, int result) {
    emit selected(value);
    close_dialog(result, false);
}
