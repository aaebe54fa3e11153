// The prayer type dialog's opening, fields and modes, its shortcuts, and its apply and delete.
#include "LibVezaz/qt/prayer/hvdprayertypeeditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/formattext.h"
#include "LibCore/textstr/textconvert.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/prayer/hvdprayerscheduleeditqt.h"
#include "LibVezaz/qt/prayer/hvdprayershortcutlistqt.h"
#include "LibVezaz/qt/prayer/hvdprayershortcutviewqt.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>

namespace {

// Shows a prayer type and, in edit mode, carries the form's values into it. Both public ways in
// meet in open_with, which finds or creates the type, begins the database edit when needed and
// opens the dialog. Typed values reach the type through apply, which runs before the schedule or
// shortcut windows open as well as on Ok, but commits only on Ok. The way back is update_display,
// which redraws the fields and sets which of them can be changed. The edit must be committed or
// cancelled before the dialog closes. This text must match the answer confirm_delete compares.
const char* const kDeleteAnswer = "Delete#Shortcut:d";

// Base-10 integers; text that is not a number reads as 0.
int field_int(const HVLineEditQt* field) {
    // Parsing stops at the first character that does not fit, so "12 a day" gives 12 and "many"
    // gives 0.
    return static_cast<int>(std::strtol(field->get_text().c_str(), nullptr, 10));
}

// A number with a fraction; other text keeps the current value.
double field_double(const HVLineEditQt* field, double current) {
    const std::string text = field->get_text();
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // When strtod finds no number it leaves end at the start of the text. So with a current value
    // of 7.5, "abc" or an emptied field gives 7.5, while "9.25" gives 9.25 and a typed "0" really
    // gives 0.
    return end == text.c_str() ? current : value;
}

std::string int_text(int value) {
    std::string text;
    return int_to_text(text, value, std::string());
}

}  // namespace

// The widgets must exist before setup, which adds buttons to the boxes and ends by filling the
// fields. m_shown starts false so that the first fill also sets the tick and the reminder.
HVDPrayerTypeEditQt::HVDPrayerTypeEditQt(HVVezaz* database, HVDPrayerType* type, bool editMode, QWidget* parent)
    : HVDialogQt(parent), m_database(database), m_type(type), m_editMode(editMode), m_shown(false) {
    setup_ui(this);
    setup();
}

HVDPrayerTypeEditQt::~HVDPrayerTypeEditQt() {}

int HVDPrayerTypeEditQt::open(HVVezaz* database, int typeId, bool editMode, QWidget* parent) {
    // The default slot has no receiver to connect, so open_with skips the callback step.
    return open_with(database, typeId, editMode, HVSlotQt(), parent);
}

int HVDPrayerTypeEditQt::open_new(HVVezaz* database, const HVSlotQt& callback, QWidget* parent) {
    return open_with(database, -1, true, callback, parent);
}

int HVDPrayerTypeEditQt::open_with(HVVezaz* database, int typeId, bool editMode, const HVSlotQt& callback,
                                   QWidget* parent) {
    try {
        if (!database) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        HVPrayerMgr* prayers = database->prayer_mgr();
        HVDPrayerType* type = nullptr;
        // Both conditions are needed. A negative id in view mode is looked up like any other, and
        // ends in the assertion error if no type is found.
        const bool creating = editMode && typeId < 0;
        if (creating) {
            if (is_error(prayers->new_prayer_type(type))) return trace_error(HV_LOCATION);
        } else {
            type = prayers->find_prayer_type(typeId);
        }
        if (!type) return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: pType != nullptr");
        // The edit starts before the dialog exists, since ok_pressed and cancel_pressed expect one
        // to end. The creating flag tells the database that the type was made for this edit.
        if (editMode && is_error(database->begin_edit(type->id(), creating, 0))) return trace_error(HV_LOCATION);
        auto* dialog = new HVDPrayerTypeEditQt(database, type, editMode, parent);
        // The callback is connected before opening so that it is in place for any close. If this
        // fails, the status is taken first, then the unopened dialog is deleted and the edit begun
        // above is cancelled, or it would stay open with no dialog to end it.
        if (callback.receiver() && is_error(callback.connect(dialog, "2finished_closing( int )", Qt::AutoConnection))) {
            const int status = trace_error(HV_LOCATION);
            delete dialog;
            if (editMode) database->cancel_edit(type->id());
            return status;
        }
        if (is_error(HVWidgetMgrQt::open_widget(dialog, false, false))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVDPrayerTypeEditQt::setup() {
    buttonBox->set_linked_box(mButtonBox);
    // Clearing first means the boxes hold just the set for the current mode. View mode offers
    // close, edit and delete; edit mode offers only Ok and Cancel.
    buttonBox->clear_buttons();
    if (m_editMode) {
        buttonBox->add_ok_cancel_connected(this, &HVDPrayerTypeEditQt::ok_pressed, this,
                                           &HVDPrayerTypeEditQt::cancel_pressed);
    } else {
        buttonBox->add_close_button_connected(this, &HVDPrayerTypeEditQt::cancel_pressed, "Close this dialog.",
                                              false);
        buttonBox->add_button_connected(":/LibGui/images/32/Edit.png", "Edit this prayer type.", true, false, this,
                                        &HVDPrayerTypeEditQt::edit_pressed, "Ctrl+E");
        buttonBox->add_button_connected(":/LibGui/images/32/Delete.png", "Delete this prayer type.", true, false,
                                        this, &HVDPrayerTypeEditQt::delete_pressed, "Del");
    }
    buttonBox->add_help_button(this, "prayer_type_edit.html",
                               "This page lets you edit the details of a prayer type.");
    // The base dialog's reject and accept signals go to the same handlers as the buttons, so
    // closing by either route also ends the database edit.
    connect(this, &HVDialogQt::reject_dialog, this, &HVDPrayerTypeEditQt::cancel_pressed);
    connect(this, &HVDialogQt::accept_dialog, this, &HVDPrayerTypeEditQt::ok_pressed);
    connect(this, &HVDialogQt::finish_opening100, this, &HVDPrayerTypeEditQt::dialog_opened);
    return update_display();
}

std::ostream& HVDPrayerTypeEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("TypeEditQt", &out, indent);
    d.write_line("Base Class");
    HVDialogQt::dump(out, indent + 1);
    d.add("m_editMode", dump_text(m_editMode));
    d.flush();
    return out;
}

int HVDPrayerTypeEditQt::apply(bool ok) {
    // In view mode there is no edit to write to, so this succeeds without touching the type. That
    // lets the shortcut handler call it in either mode.
    if (!m_editMode) return HVErrC_ok;
    m_type->set_name(nameField->get_text());
    m_type->set_review_count(field_int(reviewField));
    m_type->set_prayer_count(field_int(prayField));
    // A fraction is kept: 0 would make every prayer of the type always due.
    m_type->set_max_score(field_double(maxScoreField, m_type->max_score()));
    m_type->set_pray_per_day(field_int(countField));
    m_type->set_focus(focusCheckbox->isChecked());
    m_type->set_reminder(reminderField->time_of_day());
    // With ok false the values are in the type but the edit stays open, so a later Cancel can
    // still drop them.
    if (ok && is_error(m_database->commit_edit(m_type->id(), "Edit Type"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Tab goes down the form as it reads, the reminder's hours and minutes in turn.
void HVDPrayerTypeEditQt::set_tab_order() {
    QWidget* chain[] = {nameField,     scheduleButton, reviewField,   prayField,    focusCheckbox,
                        countField,    reminderField,  maxScoreField, shortcutList, addButton};
    // Each call links one neighbouring pair, so the ten widgets need nine calls, starting at index
    // 1. A widget added to the array joins the chain without changing the loop.
    for (std::size_t i = 1; i < sizeof(chain) / sizeof(chain[0]); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void HVDPrayerTypeEditQt::fill_fields() {
    std::string score;
    // The schedule editor's rule for fields: what the user typed stays.
    const auto fill = &HVDPrayerScheduleEditQt::fill_field;
    fill(nameField, m_type->name(), true);
    scheduleField->setText(QString::fromStdString(m_type->schedule().urgency_text()));
    fill(reviewField, int_text(m_type->review_count()), true);
    fill(prayField, int_text(m_type->prayer_count()), true);
    fill(countField, int_text(m_type->pray_per_day()), true);
    // %g drops trailing zeros, so 8.0 shows as 8 and 7.5 as 7.5.
    fill(maxScoreField, format_text(score, "%g", m_type->max_score()), true);
    if (!m_shown) {
        reminderField->set_time_of_day(m_type->reminder());
        focusCheckbox->setChecked(m_type->focus());
        m_shown = true;
    }
    // The list is rebuilt on every redraw, since a shortcut may have been added or removed since
    // the last one.
    shortcutList->fill_from_id_names(m_database->prayer_mgr()->type_shortcuts(m_type->id()));
}

// Switches the whole form from m_editMode alone, so it can be called again after the mode changes.
// Fields stay visible in view mode, but the schedule and add buttons are hidden.
void HVDPrayerTypeEditQt::show_mode() {
    for (HVLineEditQt* field : {nameField, reviewField, prayField, maxScoreField, countField})
        field->set_display_only(!m_editMode);
    reminderField->set_display_only(!m_editMode);
    focusCheckbox->setEnabled(m_editMode);
    scheduleButton->setVisible(m_editMode);
    addButton->setVisible(m_editMode);
}

int HVDPrayerTypeEditQt::update_display() {
    if (m_editMode) {
        const std::string& name = m_type->name();
        // A new type has no name yet, so an empty name gives the adding title. A type named Family
        // would give "Editing Prayer Type: Family".
        titleLabel->setText(QString::fromStdString(name.empty() ? std::string("Adding New Prayer Type")
                                                                : "Editing Prayer Type: " + name));
    }
    titleLabel->setVisible(m_editMode);
    set_tab_order();
    fill_fields();
    show_mode();
    return HVErrC_ok;
}

void HVDPrayerTypeEditQt::ok_pressed() {
    if (is_closing()) return;
    // If the commit fails the dialog stays open, so the user keeps the form and can try again or
    // cancel.
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

void HVDPrayerTypeEditQt::cancel_pressed() {
    if (is_closing()) return;
    // View mode holds no edit, so the close button only closes. In edit mode the edit is cancelled
    // first, and a failure there leaves the dialog open. After a successful cancel a newly made
    // type may be gone, so the close does not use m_type.
    if (m_editMode && guard_slot([this] { return m_database->cancel_edit(m_type->id()); }, HV_LOCATION) >= 2)
        return;
    guard_slot([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION);
}

void HVDPrayerTypeEditQt::edit_pressed() {
    // The edit must begin before the mode changes. If it is refused, the dialog remains a working
    // view with its buttons unchanged.
    if (guard_slot([this] { return m_database->begin_edit(m_type->id(), false, 0); }, HV_LOCATION) >= 2) return;
    // Set before the redraw, because update_display and show_mode both read it.
    m_editMode = true;
    buttonBox->clear_buttons();
    buttonBox->add_ok_cancel("1ok_pressed( )", "1cancel_pressed( )", this);
    if (guard_slot([this] { return update_display(); }, HV_LOCATION) < 2) nameField->setFocus(Qt::OtherFocusReason);
}

void HVDPrayerTypeEditQt::delete_pressed() {
    const std::string& name = m_type->name();
    // A type still in use is refused before any question is asked.
    if (m_database->prayer_mgr()->type_use_count(m_type->id()) > 0) {
        HVMessageBoxQt::show_message("Delete Prayer Type", name + " is in use and cannot be deleted.", this);
        return;
    }
    HVMessageBoxQt::ask(this, &HVDPrayerTypeEditQt::confirm_delete, "Delete Prayer Type",
                        "Are you sure you want to delete \"" + name + "\"?", kDeleteAnswer, "Cancel#Escape", this);
}

void HVDPrayerTypeEditQt::confirm_delete(string answer) {
    if (answer != kDeleteAnswer) return;
    guard_slot(
        [this] {
            // The close is reached only when the delete succeeded, and its own status tells the
            // receiver of finished_closing that the type was deleted.
            if (is_error(m_database->delete_object(m_type->id(), "Delete Type"))) return trace_error(HV_LOCATION);
            return close_dialog(HVErrC_okDelete, false);
        },
        HV_LOCATION);
}

void HVDPrayerTypeEditQt::on_scheduleButton_pressed() {
    guard_slot(
        [this] {
            // Typed values go into the type before the other window opens, without a commit.
            if (status_severity(apply(false)) >= 2) return trace_error(HV_LOCATION);
            HVDate now = HVDate::now();
            // The schedule editor gets the address of the type's own schedule, so the type must
            // outlive that window.
            if (is_error(HVDPrayerScheduleEditQt::open(&m_type->edit_schedule(), now, this)))
                return trace_error(HV_LOCATION);
            return HVErrC_ok;
        },
        HV_LOCATION);
}

void HVDPrayerTypeEditQt::on_shortcutList_idSelected() {
    if (guard_slot([this] { return apply(false); }, HV_LOCATION) >= 2) return;
    // The id is read once and captured by value, so a later change of selection or refill of the
    // list cannot alter which shortcut opens.
    const int shortcutId = shortcutList->m_selectedIds.first_id();
    const auto open_view = [this, shortcutId] {
        return HVDPrayerShortcutViewQt::open(m_database, shortcutId, m_type->id(), this);
    };
    if (guard_slot(open_view, HV_LOCATION) < 2) guard_slot([this] { return update_display(); }, HV_LOCATION);
}

void HVDPrayerTypeEditQt::on_addButton_pressed() {
    if (guard_slot([this] { return apply(false); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return HVDPrayerShortcutListQt::open(m_database, "1shortcut_selected( int )", this); },
               HV_LOCATION);
}

void HVDPrayerTypeEditQt::shortcut_selected(int shortcutId) {
    // A negative id adds nothing but still redraws. An added shortcut belongs to the edit in
    // progress, and is committed with it on Ok.
    if (shortcutId >= 0) m_type->add_shortcut(shortcutId);
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}

void HVDPrayerTypeEditQt::dialog_opened() { nameField->setFocus(Qt::OtherFocusReason); }
