// The base of the account and budget settings dialogs: money fields, apply, close, re-open
// and delete under one database edit.
#include "LibVezaz/qt/finance/hvdfinrecordeditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QFrame>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Carries one record through a database edit while its settings dialog is open. open() begins the
// edit and has the maker build the dialog; build_frame() makes the frame and the bars, and
// init_dialog() then adds the buttons. update_display() fills the fields once through the virtual
// methods, which supply all that is special to an account or a budget. The ending slots first
// commit or cancel the edit and close the dialog only if that worked, so a failure leaves it open.
const char kYes[] = "Yes#Default#Shortcut:y";
const char kNo[] = "No#Escape#Shortcut:n";
const char kLockedIcon[] = ":/HVVezazImages/images/32/Locked.png";
const char kUnlockIcon[] = ":/HVVezazImages/images/32/Unlock.png";

}  // namespace

// The kind is held by reference and must outlive the dialog. The widget pointers stay null until
// build_frame() and init_dialog() have run.
HVDFinRecordEditQt::HVDFinRecordEditQt(const Kind& kind, HVVezaz* vezaz, HVDBObject* record, bool creating,
                                       QWidget* parent)
    : HVDialogQt(parent),
      m_vezaz(vezaz),
      m_record(record),
      verticalLayout(nullptr),
      mButtonBox(nullptr),
      mainFrame(nullptr),
      buttonBox(nullptr),
      m_kind(kind),
      m_creating(creating),
      m_shown(false),
      m_deleteButton(nullptr),
      m_closeButton(nullptr) {}

HVDFinRecordEditQt::~HVDFinRecordEditQt() = default;

int HVDFinRecordEditQt::open(HVVezaz* vezaz, int id, HVDBObject* record, bool creating, const Maker& make,
                             const HVSlotQt& callback) {
    try {
        // A missing record is refused before the edit begins, so there is no edit to undo.
        if (record == nullptr) return report_error(HVErrC_NullPointer, HV_LOCATION, "Could not find entry %d", id);
        // The edit begins before the dialog is made, so whatever the dialog changes in the record
        // falls within it.
        if (is_error(vezaz->begin_edit(id, creating, -1))) return trace_error(HV_LOCATION);
        HVDFinRecordEditQt* dialog = make();
        // A dialog that could not report back is not shown; the record is not left locked.
        if (callback.receiver() != nullptr &&
            is_error(callback.connect(dialog, "2finished_closing( int )", Qt::AutoConnection))) {
            // The status is taken before the clean-up, so the caller gets the connection's error
            // and not the result of cancel_edit().
            const int status = trace_error(HV_LOCATION);
            delete dialog;
            vezaz->cancel_edit(id);
            return status;
        }
        if (is_error(run_dialog(dialog))) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Must run before init_dialog(), which uses both button boxes, and before a form puts widgets into
// mainFrame.
void HVDFinRecordEditQt::build_frame() {
    if (objectName().isEmpty()) setObjectName(m_kind.objectName);
    resize(m_kind.width, m_kind.height);
    setWindowIcon(QIcon(m_kind.icon));
    setWindowTitle(m_kind.title);
    verticalLayout = new_tight_layout(this, "verticalLayout");
    mButtonBox = new_raised_button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    mainFrame = new_raised_frame(this, "mainFrame");
    mainFrame->setStyleSheet("QFrame\n{\nbackground: white;\n}");
    verticalLayout->addWidget(mainFrame);
    buttonBox = new_raised_button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
}

// Each button placed at the start goes in front: the bar reads help, close,
// delete, then Ok and Cancel on the right.
void HVDFinRecordEditQt::init_dialog(bool again) {
    if (again) initialise_dialog();
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_ok_cancel_connected(this, &HVDFinRecordEditQt::ok_pressed, this,
                                       &HVDFinRecordEditQt::cancel_pressed);
    // This button and the close button are kept because update_display() uses them without a null
    // check: init_dialog() has to come before the first display.
    m_deleteButton = buttonBox->add_button_connected(":/LibGui/images/32/Delete.png", m_kind.deleteTip, true, true,
                                                     this, &HVDFinRecordEditQt::delete_pressed, "Del");
    m_closeButton = buttonBox->add_button_connected(kLockedIcon, m_kind.closeTip, true, false, this,
                                                    &HVDFinRecordEditQt::close_pressed, "");
    buttonBox->add_help_button(this, m_kind.helpPage, m_kind.helpText);
    // The dialog's own accept and reject signals take the same slots as the buttons, so they too
    // end the edit properly.
    connect(this, &HVDialogQt::accept_dialog, this, &HVDFinRecordEditQt::ok_pressed);
    connect(this, &HVDialogQt::reject_dialog, this, &HVDFinRecordEditQt::cancel_pressed);
}

std::ostream& HVDFinRecordEditQt::dump(std::ostream& out, int indent) const {
    HVDump d(m_kind.dumpHeading, &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// ---------------------------------------------------------------- fields

// A redraw (the dialog refreshes itself on its own timer and after changes
// elsewhere) leaves the fields as the user typed or chose them.
int HVDFinRecordEditQt::update_display() {
    // Once closing, a record made for the dialog may be gone (Cancel removed it).
    if (is_closing()) return HVErrC_ok;
    if (!m_shown && is_error(show_fields())) return trace_error(HV_LOCATION);
    // Set only after show_fields() succeeded, so a failed filling is tried again at the next
    // update.
    m_shown = true;
    // Unlike the fields, the two buttons are refreshed each time, as the record's state can change
    // while the dialog is open.
    m_deleteButton->setEnabled(record_unused());
    show_close_button();
    return HVErrC_ok;
}

// The icon shows what a click will do, not the present state: a closed record gets the unlock
// icon. A closed record can always be re-opened, while an open one needs record_closable().
void HVDFinRecordEditQt::show_close_button() {
    const bool closed = record_closed();
    m_closeButton->setIcon(QIcon(closed ? kUnlockIcon : kLockedIcon));
    m_closeButton->setEnabled(closed || record_closable());
}

// The formatted text is also handed back in shown, which the caller must keep for money_changed()
// to compare with.
void HVDFinRecordEditQt::show_money(HVLineEditQt* field, double value, std::string& shown) {
    shown = HVLocale::instance()->format_money(value, std::string(), std::string());
    field->set_text(shown, false, true);
}

// Compares texts, not numbers, so that display rounding never reaches the record: if 12.345 is
// shown as 12.35 and left alone, 12.345 stays stored. When this returns false, value is untouched.
bool HVDFinRecordEditQt::money_changed(const HVLineEditQt* field, const std::string& shown, double& value) const {
    const std::string text = field->get_text();
    if (text == shown) return false;
    value = HVLocale::instance()->parse_real(text);
    return true;
}

void HVDFinRecordEditQt::refuse(const std::string& text) { HVMessageBoxQt::show_message(m_kind.title, text, this); }

// The fields are written whatever ok is; without ok the edit stays open and can still be
// cancelled.
int HVDFinRecordEditQt::apply(bool ok) {
    write_fields();
    if (ok && is_error(m_vezaz->commit_edit(m_record->id(), m_kind.editLabel))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------- slots

void HVDFinRecordEditQt::ok_pressed() {
    // The closing check comes first because fields_readable() may put up a message.
    if (is_closing() || !fields_readable()) return;
    // A result of 2 or more keeps the dialog open with its fields as they are, so the user can try
    // again or cancel.
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

// The fields are not checked here: unreadable input must not keep the user from cancelling.
void HVDFinRecordEditQt::cancel_pressed() {
    if (is_closing()) return;
    if (guard_slot([this] { return m_vezaz->cancel_edit(m_record->id()); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION);
}

// Only asks; the deletion is done in confirm_delete(), which receives the answer.
void HVDFinRecordEditQt::delete_pressed() {
    HVMessageBoxQt::ask(this, &HVDFinRecordEditQt::confirm_delete, m_kind.deleteTitle,
                        "Are you sure you want to delete " + record_name() + "?", kYes, kNo, this);
}

void HVDFinRecordEditQt::confirm_delete(string answer) {
    // The answer is compared with the whole button text, so anything but Yes changes nothing. The
    // dialog may have begun to close while the question was open, hence the second check.
    if (answer != kYes || is_closing()) return;
    if (guard_slot([this] { return cancel_then_delete(); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_okDelete, false); }, HV_LOCATION);
}

// A record made for this dialog is removed by the cancel already.
int HVDFinRecordEditQt::cancel_then_delete() {
    // The id is read first: for a record made for this dialog the cancel removes it, and m_record
    // must not be used after that.
    const int id = m_record->id();
    const int cancelled = m_vezaz->cancel_edit(id);
    // The edit has to be ended before the deletion; a status of severity below 2 lets it go on.
    if (status_severity(cancelled) >= 2) return trace_error(HV_LOCATION);
    if (!m_creating && is_error(m_vezaz->delete_object(id, m_kind.deleteLabel))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// What was typed goes into the record first, so that the commit keeps it.
void HVDFinRecordEditQt::close_pressed() {
    if (is_closing() || !fields_readable()) return;
    write_fields();
    // Flips the state: a closed record is opened, an open one is closed if it may be. An open
    // record that can not be closed stays as it is, but its fields are still committed below.
    if (record_closed())
        set_record_closed(false);
    else if (record_closable())
        set_record_closed(true);
    // Shows the new state on the button before the commit. The typed fields survive this, as
    // m_shown is set by then.
    if (guard_slot([this] { return update_display(); }, HV_LOCATION) >= 2) return;
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}
