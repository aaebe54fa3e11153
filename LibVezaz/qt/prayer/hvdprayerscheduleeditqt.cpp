// The schedule editor's fields, their enabling and apply, and the repeat editor it opens.
#include "LibVezaz/qt/prayer/hvdprayerscheduleeditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/formattext.h"
#include "LibCore/textstr/textconvert.h"
#include "LibDate/qt/hvdaterepeatqt.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Shows a prayer schedule in a dialog and writes the user's changes straight into the caller's
// object. update_display() fills the widgets from the schedule and apply() goes the other way, so
// typed values must be applied before a redraw or before the repeat editor opens. The radios
// change the repeat rule at once, through radio_checked(). Since the live object changes all
// along, a copy taken in the constructor lets Cancel undo everything. Signal blockers keep the
// redraw from being taken for user input.
std::string number_text(double value) {
    std::string text;
    return format_text(text, "%g", value);
}

// Passes 0.0 as the fallback, so a field without a number does not count as positive in apply(),
// which then reads its partner.
double field_number(const HVLineEditQt* field) { return text_to_double(field->get_text(), 0.0); }

}  // namespace

// The schedule is copied here, before a widget can change it. The pointer is dereferenced, so it
// must not be null; open() checks this first.
HVDPrayerScheduleEditQt::HVDPrayerScheduleEditQt(HVDPrayerSchedule* schedule, const HVDate& startDate,
                                                 QWidget* parent)
    : HVDialogQt(parent), m_schedule(schedule), m_original(*schedule), m_startDate(startDate) {
    setup_ui(this);
}

HVDPrayerScheduleEditQt::~HVDPrayerScheduleEditQt() {}

int HVDPrayerScheduleEditQt::open(HVDPrayerSchedule* schedule, HVDate& startDate, QWidget* parent) {
    try {
        if (!schedule) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        auto* dialog = new HVDPrayerScheduleEditQt(schedule, startDate, parent);
        // Must succeed before the dialog is shown, because it connects the buttons and radios and
        // fills the fields.
        if (is_error(dialog->setup())) return trace_error(HV_LOCATION);
        if (is_error(HVWidgetMgrQt::open_widget(dialog, false, false))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVDPrayerScheduleEditQt::setup() {
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_ok_cancel_connected(this, &HVDPrayerScheduleEditQt::ok_pressed, this,
                                       &HVDPrayerScheduleEditQt::cancel_pressed);
    buttonBox->add_help_button(this, "prayer_schedule_edit.html",
                               "This page lets you edit how often you pray a prayer.");
    for (QRadioButton* radio : {urgencyRadio, scheduleRadio, manualRadio})
        connect(radio, &QRadioButton::toggled, this, &HVDPrayerScheduleEditQt::radio_checked);
    // The toggle leads to updated(), which redraws this same box; update_display() blocks its
    // signal so that this does not loop.
    connect(eventCheck, &QCheckBox::toggled, this, &HVDPrayerScheduleEditQt::updated);
    return update_display();
}

std::ostream& HVDPrayerScheduleEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("ScheduleEditQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// Writes the fields to the schedule whatever the flag says. The two pairs have opposite signs: 2
// in addField stores -2 and in subtractField 2, but 2 in addFreqField stores 2 and in
// subtractFreqField -2. The add field wins when it is above zero.
int HVDPrayerScheduleEditQt::apply(bool) {
    m_schedule->set_event(eventCheck->isChecked());
    m_schedule->set_urgency(field_number(urgencyField));
    // Positive means less often: a lower urgency, or a longer set-days interval.
    if (m_schedule->repeat().is_repeating()) {
        const double add = field_number(addFreqField);
        m_schedule->set_decrement(add > 0 ? add : -field_number(subtractFreqField));
    } else {
        const double add = field_number(addField);
        m_schedule->set_decrement(add > 0 ? -add : field_number(subtractField));
    }
    return HVErrC_ok;
}

void HVDPrayerScheduleEditQt::fill_field(HVLineEditQt* field, const std::string& text, bool blockSignals) {
    // Qt sets the modified flag when the user types and clears it on setText(), so a field emptied
    // by empty_other() can be filled again by a redraw.
    if (field->isModified()) return;
    field->set_text(text, blockSignals, true);
}

// Turns the stored sign back into a field, the reverse of apply(): -2.5 shows as 2.5 in addField,
// or in subtractFreqField when the schedule repeats.
void HVDPrayerScheduleEditQt::show_decrement(double decrement, bool repeating) {
    // Without the blockers, filling one field of this pair could run its textChanged slot, which
    // empties the other.
    const QSignalBlocker addBlocker(addField);
    const QSignalBlocker subtractBlocker(subtractField);
    // Values this close to zero count as none, so rounding leftovers do not show up as a tiny
    // number.
    if (std::fabs(decrement) < 0.0001) {
        for (HVLineEditQt* field : {addField, addFreqField, subtractField, subtractFreqField})
            fill_field(field, std::string(), false);
    } else if (decrement < 0) {
        fill_field(repeating ? subtractFreqField : addField, number_text(-decrement), false);
        fill_field(subtractField, std::string(), false);
    } else {
        fill_field(repeating ? addFreqField : subtractField, number_text(decrement), false);
        fill_field(addField, std::string(), false);
    }
}

void HVDPrayerScheduleEditQt::show_radio(QRadioButton* radio) {
    for (QRadioButton* each : {urgencyRadio, scheduleRadio, manualRadio}) {
        // Blocked because a toggled signal would run radio_checked(), and a mere redraw would then
        // change the repeat rule or open the repeat editor.
        const QSignalBlocker blocker(each);
        // One group: unchecking the checked radio alone is refused.
        each->setAutoExclusive(false);
        each->setChecked(each == radio);
        each->setAutoExclusive(true);
    }
}

int HVDPrayerScheduleEditQt::update_display() {
    {
        const QSignalBlocker blocker(eventCheck);
        eventCheck->setChecked(m_schedule->is_event());
    }
    fill_field(urgencyField, number_text(m_schedule->urgency()), true);
    const HVDateRepeat& repeat = m_schedule->repeat();
    show_decrement(m_schedule->decrement(), repeat.is_repeating());
    // The rule decides the radio, not the last click: no repeat means urgency, a repeat left to
    // choice means manual, and other repeats mean set days.
    if (!repeat.is_repeating())
        show_radio(urgencyRadio);
    else if (repeat.is_choice())
        show_radio(manualRadio);
    else
        show_radio(scheduleRadio);
    scheduleField->setText(QString::fromStdString(repeat.description(m_schedule)));
    // show_radio() keeps the radios silent, so the areas have to be brought in line here.
    return update_enabling();
}

int HVDPrayerScheduleEditQt::update_enabling() {
    const bool byEvent = eventCheck->isChecked();
    addField->setEnabled(!byEvent);
    subtractField->setEnabled(!byEvent);
    // With the manual radio checked, both areas are hidden.
    urgencyArea->setVisible(urgencyRadio->isChecked());
    scheduleArea->setVisible(scheduleRadio->isChecked());
    return HVErrC_ok;
}

int HVDPrayerScheduleEditQt::open_repeat_editor() {
    if (is_error(apply(false))) return trace_error(HV_LOCATION);
    // The editor gets a pointer to the rule inside the schedule, so its changes land there
    // directly and are undone only by the copy restored in cancel_pressed().
    if (is_error(HVDateRepeatQt::open(&m_schedule->repeat(), nullptr, m_startDate, false, this)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDPrayerScheduleEditQt::ok_pressed() {
    if (is_closing()) return;
    // If applying fails with severity 2 or more, the dialog stays open and the typed values
    // remain.
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

void HVDPrayerScheduleEditQt::cancel_pressed() {
    if (is_closing()) return;
    // The radios and the repeat editor changed the rule directly: put it all back.
    *m_schedule = m_original;
    guard_slot([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION);
}

void HVDPrayerScheduleEditQt::radio_checked(bool checked) {
    // The radio being unchecked also toggles: act once per click.
    if (!checked) return;
    HVDateRepeat& repeat = m_schedule->repeat();
    guard_slot(
        [this, &repeat] {
            if (urgencyRadio->isChecked()) {
                repeat.clear_rule();
            } else if (scheduleRadio->isChecked()) {
                // A choice rule is cleared first, so coming from manual leads to the repeat
                // editor. A rule that already repeats on set days is kept and opens nothing.
                if (repeat.is_choice()) repeat.reset();
                if (!repeat.is_repeating()) {
                    const int status = open_repeat_editor();
                    // This path returns early, so it shows the schedule area itself, unless
                    // opening the editor failed.
                    if (status_severity(status) < 2) update_enabling();
                    return status;
                }
            } else if (manualRadio->isChecked()) {
                repeat.set_type(HVDateRepeat::Choice);
            }
            return update_enabling();
        },
        HV_LOCATION);
}

void HVDPrayerScheduleEditQt::on_editButton_pressed() {
    guard_slot([this] { return open_repeat_editor(); }, HV_LOCATION);
}

void HVDPrayerScheduleEditQt::empty_other(HVLineEditQt* other) {
    // Typing 3 in addField empties subtractField. Unblocked, that change would run the slot of
    // subtractField and wipe the 3 just typed.
    const QSignalBlocker blocker(other);
    other->setText(QString());
}

void HVDPrayerScheduleEditQt::on_addField_textChanged(QString) { empty_other(subtractField); }

void HVDPrayerScheduleEditQt::on_subtractField_textChanged(QString) { empty_other(addField); }

void HVDPrayerScheduleEditQt::on_addFreqField_textChanged(QString) { empty_other(subtractFreqField); }

void HVDPrayerScheduleEditQt::on_subtractFreqField_textChanged(QString) { empty_other(addFreqField); }

void HVDPrayerScheduleEditQt::updated() {
    guard_slot(
        [this] {
            // Applied first because the redraw reads the schedule; the other way round, the event
            // box would jump back to its old state.
            if (is_error(apply(false))) return trace_error(HV_LOCATION);
            return update_display();
        },
        HV_LOCATION);
}
