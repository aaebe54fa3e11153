// The shortcut editor's fields, the ones its change kind shows, and their apply.
#include "LibVezaz/qt/prayer/hvdprayershortcuteditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/formattext.h"
#include "LibCore/textstr/textconvert.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/prayer/hvdprayerscheduleeditqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

#include <cfloat>
#include <initializer_list>

namespace {

// Set on a tick box or choice the user changed: redraws leave it as it is.
const char kUserChanged[] = "hvUserChanged";

// A widget without the property yields an invalid QVariant, which reads as false, so untouched
// widgets need no set-up.
bool user_changed(const QWidget* w) { return w->property(kUserChanged).toBool(); }

// The signal passed in must be one that setChecked() and setCurrentIndex() don't emit, such as
// clicked or activated. With toggled or currentIndexChanged, the first redraw would mark the
// widget and block later ones. The widget is also the connection's context, so the connection ends
// with it.
template <typename Widget, typename Signal>
void mark_when_changed(Widget* w, Signal signal) {
    QObject::connect(w, signal, w, [w] { w->setProperty(kUserChanged, true); });
}

void fill_check(QCheckBox* check, bool ticked) {
    if (!user_changed(check)) check->setChecked(ticked);
}

// For a combo the user changed, the list of choices is left alone as well as the selection.
void fill_combo(QComboBox* combo, const HVIdString& choices, int current) {
    if (!user_changed(combo)) HVWindowQt::fill_id_combo(combo, choices, current);
}

// Reads the id stored with the entry, not its position in the list. With no entry selected the
// data is invalid and the result is 0.
int combo_id(const QComboBox* combo) { return combo->currentData().toInt(); }

void set_shown(std::initializer_list<QWidget*> widgets, bool shown) {
    for (QWidget* w : widgets) w->setVisible(shown);
}

std::string number_text(int value) {
    std::string text;
    return int_to_text(text, value, std::string());
}

}  // namespace

// setup() connects widgets that setup_ui() creates, so the order is fixed. The shortcut pointer is
// kept but not owned: the destructor doesn't delete it.
HVDPrayerShortcutEditQt::HVDPrayerShortcutEditQt(HVVezaz* database, HVDPrayerShortcut* shortcut, QWidget* parent)
    : HVDialogQt(parent), m_database(database), m_shortcut(shortcut) {
    setup_ui();
    setup();
}

HVDPrayerShortcutEditQt::~HVDPrayerShortcutEditQt() {}

// Starts the database edit before the dialog exists, so whatever the dialog writes to the shortcut
// falls inside that edit. The outcome reaches the parent through edit_complete, not through the
// return value, which covers the opening alone.
int HVDPrayerShortcutEditQt::open(HVDatabase* database, int shortcutId, std::string slot, QObject* parent) {
    try {
        // The cast gives null both for a null pointer and for a database of another kind, so one
        // check handles both.
        auto* vezaz = dynamic_cast<HVVezaz*>(database);
        if (!vezaz) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        HVPrayerMgr* prayers = vezaz->prayer_mgr();
        HVDPrayerShortcut* shortcut = nullptr;
        // An id of -1 creates a shortcut, while 0 or 12 is looked up and has to exist.
        const bool creating = shortcutId < 0;
        if (creating) {
            if (is_error(prayers->new_shortcut(shortcut))) return trace_error(HV_LOCATION);
        } else {
            shortcut = prayers->find_shortcut(shortcutId);
        }
        if (!shortcut) return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: shortcut != nullptr");
        if (is_error(vezaz->begin_edit(shortcut->id(), creating, -1))) return trace_error(HV_LOCATION);
        // A parent that isn't a widget becomes null here and the dialog gets no parent widget; the
        // slot below is still connected on the original parent object.
        auto* dialog = new HVDPrayerShortcutEditQt(vezaz, shortcut, qobject_cast<QWidget*>(parent));
        // The leading 2 is the code that Qt's SIGNAL() macro puts before a signature to mark it as
        // a signal. The text has to stay in step with the declaration of edit_complete.
        if (!slot.empty() && is_error(HVSlotQt(parent, slot).connect(dialog, "2edit_complete( int )",
                                                                      Qt::AutoConnection))) {
            // The status is taken before the clean-up, so the caller gets the connection error.
            // The dialog goes first because it points at the shortcut whose edit is then
            // cancelled.
            const int status = trace_error(HV_LOCATION);
            delete dialog;
            vezaz->cancel_edit(shortcut->id());
            return status;
        }
        if (is_error(HVWidgetMgrQt::open_widget(dialog, false, false))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// modifyCombo has no connection here, because connectSlotsByName in setup_ui() attaches its slot
// by name. It needs no user mark either: its choice is written to the shortcut at once, so a
// redraw reads the same choice back.
void HVDPrayerShortcutEditQt::setup() {
    connect(urgencyButton, &QPushButton::clicked, this, &HVDPrayerShortcutEditQt::schedule_pressed);
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_ok_cancel_connected(this, &HVDPrayerShortcutEditQt::ok_pressed, this,
                                       &HVDPrayerShortcutEditQt::cancel_pressed);
    buttonBox->add_help_button(this, "prayer_shortcut_edit.html", "This lets you edit a prayer shortcut.");
    // Accepting or rejecting the dialog itself takes the same path as the buttons, so the edit is
    // committed or cancelled there too.
    connect(this, &HVDialogQt::accept_dialog, this, &HVDPrayerShortcutEditQt::ok_pressed);
    connect(this, &HVDialogQt::reject_dialog, this, &HVDPrayerShortcutEditQt::cancel_pressed);
    connect(this, &HVDialogQt::finish_opening100, this, &HVDPrayerShortcutEditQt::dialog_opened);
    for (QCheckBox* check : {editDetailsCheck, addUpdateCheck, goNextCheck, countCheck, focusCheck, contactCheck,
                             contactOnceCheck})
        mark_when_changed(check, &QCheckBox::clicked);
    mark_when_changed(typeCombo, QOverload<int>::of(&QComboBox::activated));
    mark_when_changed(todayCombo, QOverload<int>::of(&QComboBox::activated));
}

std::ostream& HVDPrayerShortcutEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("PrayerShortcutEditQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// Can run while the user is still editing. Tick boxes, the type and today choices and the
// description are refilled only if the user hasn't touched them, so unsaved entries survive a
// redraw.
int HVDPrayerShortcutEditQt::update_display() {
    const HVDPrayerShortcut& s = *m_shortcut;
    const auto fill = &HVDPrayerScheduleEditQt::fill_field;
    fill(nameField, s.name(), true);
    fill_combo(typeCombo, m_database->prayer_mgr()->type_choice_list("<None>"), s.new_type());
    HVWindowQt::fill_id_combo(modifyCombo, HVDPrayerShortcut::function_choices(), s.mod_function());
    update_modify_fields();
    fill_combo(todayCombo, HVDPrayerShortcut::manual_prayer_choices(), s.manual_prayer());
    fill_check(editDetailsCheck, s.edit_details());
    fill_check(addUpdateCheck, s.add_update());
    fill_check(goNextCheck, s.go_next());
    // A count of 0 means that no count is set. A count of 5 gives a ticked box and "5"; 0 gives a
    // clear box and an empty field.
    fill_check(countCheck, s.prayer_count() > 0);
    fill(countField, s.prayer_count() > 0 ? number_text(s.prayer_count()) : std::string(), true);
    fill_check(focusCheck, s.focus());
    fill(daysField, number_text(s.focus_days()), true);
    fill_check(contactCheck, s.contact());
    fill_check(contactOnceCheck, s.contact_once());
    if (!descriptionField->document()->isModified()) descriptionField->set_text(s.description());
    return HVErrC_ok;
}

// Reads the function from the shortcut, not from the combo, so the shortcut must be up to date
// before the call. Adding and subtracting share one amount field, setting shows the schedule text
// with its button, and no change hides both pairs. Another function value would leave the
// visibility as it was.
void HVDPrayerShortcutEditQt::update_modify_fields() {
    const HVDPrayerSchedule& schedule = m_shortcut->schedule();
    std::string amount;
    // DBL_MAX marks an urgency that isn't set and leaves the amount empty. Otherwise %g drops
    // trailing zeros, so 3.0 shows as "3" and 2.5 as "2.5".
    if (schedule.urgency() != DBL_MAX) format_text(amount, "%g", schedule.urgency());
    // The modified flag is set by typing and cleared by setText(), so a typed amount survives
    // switching between functions.
    if (!addField->isModified()) addField->setText(QString::fromStdString(amount));
    const int function = m_shortcut->mod_function();
    const bool adding = function == HVDPrayerShortcut::AddUrgency;
    if (adding || function == HVDPrayerShortcut::SubtractUrgency) {
        addLabel->setText(adding ? "Add   " : "Subtract   ");
        set_shown({addField, addLabel}, true);
        set_shown({urgencyField, urgencyButton}, false);
    } else if (function == HVDPrayerShortcut::SetUrgency) {
        urgencyField->setText(QString::fromStdString(schedule.urgency_text()));
        set_shown({addField, addLabel}, false);
        set_shown({urgencyField, urgencyButton}, true);
    } else if (function == HVDPrayerShortcut::NoChange) {
        set_shown({addField, addLabel, urgencyField, urgencyButton}, false);
    }
}

// Copies the widgets into the shortcut. With ok false it stops there, leaving the edit open so
// that Cancel can still undo the changes; with ok true it also commits.
int HVDPrayerShortcutEditQt::apply(bool ok) {
    HVDPrayerShortcut& s = *m_shortcut;
    s.set_name(nameField->get_text());
    s.set_new_type(combo_id(typeCombo));
    s.set_mod_function(combo_id(modifyCombo));
    // The amount is stored as the schedule's urgency, so it is written just for adding and
    // subtracting. In the other modes this would overwrite the schedule chosen in the schedule
    // editor.
    if (s.mod_function() == HVDPrayerShortcut::AddUrgency || s.mod_function() == HVDPrayerShortcut::SubtractUrgency) {
        HVDPrayerSchedule& schedule = s.edit_schedule();
        schedule.set_decrement(0.0);
        schedule.set_urgency(text_to_double(addField->text().toStdString(), 0.0));
    }
    s.set_manual_prayer(combo_id(todayCombo));
    s.set_edit_details(editDetailsCheck->isChecked());
    s.set_add_update(addUpdateCheck->isChecked());
    s.set_go_next(goNextCheck->isChecked());
    // The tick box decides: with 12 in the field, ticked stores 12 and clear stores 0, which
    // update_display() shows as no count.
    s.set_prayer_count(countCheck->isChecked() ? text_to_int(countField->get_text(), 0) : 0);
    s.set_focus(focusCheck->isChecked());
    s.set_focus_days(text_to_int(daysField->get_text(), 0));
    s.set_contact(contactCheck->isChecked());
    s.set_contact_once(contactOnceCheck->isChecked());
    s.set_description(descriptionField->get_text());
    if (!ok) return HVErrC_ok;
    try {
        if (is_error(m_database->commit_edit(s.id(), "Edit Type"))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    // Sent after the commit, so receivers find the stored shortcut; a failed commit returns before
    // this point.
    emit edit_complete(s.id());
    return HVErrC_ok;
}

// The closing check keeps a second press from committing again. A result of 2 or more from the
// guarded call counts as failure and leaves the dialog open with its entries.
void HVDPrayerShortcutEditQt::ok_pressed() {
    if (is_closing()) return;
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

// Cancels the database edit before closing, which also discards what schedule_pressed() had
// already applied. If that fails, the dialog stays open.
void HVDPrayerShortcutEditQt::cancel_pressed() {
    if (is_closing()) return;
    if (guard_slot([this] { return m_database->cancel_edit(m_shortcut->id()); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION);
}

// The method name is what connects it, so it must keep matching the combo's object name. The index
// is ignored, since the id comes from the entry's data, and the shortcut is updated first because
// update_modify_fields() reads it there.
void HVDPrayerShortcutEditQt::on_modifyCombo_currentIndexChanged(int) {
    m_shortcut->set_mod_function(combo_id(modifyCombo));
    update_modify_fields();
}

// Applies the entries without committing, so the shortcut matches the form before the second
// editor opens on its schedule.
void HVDPrayerShortcutEditQt::schedule_pressed() {
    if (guard_slot([this] { return apply(false); }, HV_LOCATION) >= 2) return;
    guard_slot(
        [this] {
            HVDate now = HVDate::now();
            // Hands over the address of the shortcut's own schedule, not of a copy, so the
            // shortcut has to stay alive while that editor uses it.
            if (is_error(HVDPrayerScheduleEditQt::open(&m_shortcut->edit_schedule(), now, this)))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDPrayerShortcutEditQt::dialog_opened() { nameField->setFocus(Qt::OtherFocusReason); }
