// The "Repeat Information" dialog around the repeat-rule form; only Ok writes the rule back.
#include "LibDate/qt/hvdaterepeatqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/qt/hvdaterepeatformqt.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QVBoxLayout>

// Wraps the repeat-rule form in a dialog with one button box above it and one below. The
// constructor only builds the widgets; open() connects the buttons, fills the form from the
// caller's rule and passes the dialog to the widget manager. Ok copies the form's rule through
// m_repeat and closes with HVErrC_ok, while Cancel closes with HVErrC_okCancel and leaves the rule
// alone. m_hasCaller is kept beside m_caller because a null pointer alone can't tell a destroyed
// parent from one that was never given.
HVDateRepeatQt::HVDateRepeatQt(HVDateRepeat* repeat, HVRepeatConfig* repeatConfig, const HVDate& date,
                               bool showSequence, QWidget* parent)
    : HVDialogQt(parent),
      m_repeat(repeat),
      m_repeatConfig(repeatConfig),
      m_date(date),
      m_showSequence(showSequence),
      m_caller(parent),
      m_hasCaller(parent != nullptr) {
    setup_ui(this);
}

HVDateRepeatQt::~HVDateRepeatQt() {}

void HVDateRepeatQt::setup_ui(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName("HVDateRepeatQt");
    dialog->resize(286, 421);
    dialog->setStyleSheet("QDialog\n{\nbackground: white\n}");
    verticalLayout = new_tight_layout(dialog, "verticalLayout");
    mButtonBox = new_raised_button_box(dialog, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    repeatForm = new HVDateRepeatFormQt(dialog);
    repeatForm->setObjectName("repeatForm");
    // The stretch factor of 1 gives the form the spare height when the dialog grows.
    verticalLayout->addWidget(repeatForm, 1);
    buttonBox = new_raised_button_box(dialog, "buttonBox");
    verticalLayout->addWidget(buttonBox);
    retranslate_ui(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void HVDateRepeatQt::retranslate_ui(QDialog* dialog) {
    dialog->setWindowTitle(QCoreApplication::translate("HVDateRepeatQt", "Repeat Information"));
}

int HVDateRepeatQt::open(HVDateRepeat* repeat, HVRepeatConfig* repeatConfig, const HVDate& date, bool showSequence,
                         QWidget* parent) {
    try {
        // Tested before the dialog is created, because the rule is dereferenced below to fill the
        // form.
        if (!repeat) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        auto* dialog = new HVDateRepeatQt(repeat, repeatConfig, date, showSequence, parent);
        dialog->buttonBox->set_linked_box(dialog->mButtonBox);
        dialog->buttonBox->add_ok_cancel_connected(dialog, &HVDateRepeatQt::ok_pressed, dialog,
                                                   &HVDateRepeatQt::cancel_pressed);
        // While a detail page is open its own "Done" is the way back: Ok
        // would drop that page's edits.
        connect(dialog->repeatForm, &HVDateRepeatFormQt::show_hide_toolbar_sig, dialog->buttonBox,
                &QWidget::setVisible);
        dialog->repeatForm->set_repeat(*repeat, repeatConfig, HVDateSlot::from_date(date), showSequence);
        // A status that is not an error is returned as HVErrC_ok, so the result doesn't tell the
        // caller which button was pressed.
        if (is_error(HVWidgetMgrQt::open_widget(dialog, false, false))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::ostream& HVDateRepeatQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDateRepeatQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

int HVDateRepeatQt::update_display() {
    repeatForm->update_display();
    return HVErrC_ok;
}

void HVDateRepeatQt::ok_pressed() {
    // A second press while the dialog is closing must neither write the rule again nor close
    // twice.
    if (is_closing()) return;
    // The rule lives in the caller: once the caller is gone there is nowhere to write.
    if (m_hasCaller && m_caller.isNull()) {
        // Closing as cancelled avoids touching m_repeat. A dialog opened without a parent has
        // m_hasCaller false, skips this branch and writes its rule.
        cancel_pressed();
        return;
    }
    *m_repeat = repeatForm->repeat();
    repeatForm->hide();
    close_dialog(HVErrC_ok, false);
}

void HVDateRepeatQt::cancel_pressed() {
    if (is_closing()) return;
    repeatForm->hide();
    close_dialog(HVErrC_okCancel, false);
}

// Esc and Return belong to the open detail page: they never close the dialog.
void HVDateRepeatQt::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool pageKey = key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
    // The form's signal hides buttonBox while a detail page is open, so its state stands for that
    // page. isHidden() is true only after an explicit hide, whereas isVisible() would also be
    // false whenever the dialog itself isn't shown. Accepting the event here keeps it from
    // QDialog, where Escape rejects the dialog.
    if (pageKey && buttonBox->isHidden()) {
        event->accept();
        return;
    }
    HVDialogQt::keyPressEvent(event);
}
