// The "Your Details" dialog's work: its fields and units, the weight and calorie ranges, the
// apply of the profile and its pages.
#include "LibVezaz/qt/cal/hvdcaluserqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/maths/hvunits.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvdateselectqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibVezaz/qt/cal/hvdcaldailyqt.h"
#include "LibVezaz/qt/cal/hvdcalfastqt.h"
#include "LibVezaz/qt/cal/hvdtrackerqt.h"
#include "LibVezaz/qt/cal/hvdweightgoalqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/records/hvdtracker.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// Keeps the dialog and the calorie manager in step: an edit is written to the manager at once, the
// targets are recalculated and the dependent ranges are shown again. Two pieces of state hold this
// together. m_filling mutes the change handlers while the code itself fills the fields, and
// m_shown remembers the text last put into a field, so that only text the user has altered is
// parsed back. While the manager has no content, Ok walks through the tabs as a wizard; afterwards
// it applies and closes. Cancel restores the opening state before it closes.
const char kWeightWarning[] =
    "This program uses your height to work out what your weight should be.  It does this using the Body Mass Index "
    "range or BMI.   BMI is a very rough way of working out your ideal weight.   The trouble is that people are all "
    "different shapes and sizes and BMI doesn't cope with this very well - Some of the problems it can have are:\n- "
    "People who are solidly built may be told they are overweight  when they are fine.\n- People who are lightly "
    "built may be told they are fine when they  are actually overweight.\n- People who are very fit may be told "
    "they are overweight.\nThere are much better ways to get your ideal weight - The trouble is that they are much "
    "more complex than just knowing your height.   The best way to get your weight range is to ask your doctor.   "
    "If you have already asked your doctor, just un-tick the checkbox and enter the weight range you were given.   "
    "If you want the computer to estimate it, that is fine.   Just be aware that the answer the computer gives may "
    "not be right.";
const char kCalorieWarning[] =
    "This program uses your weight, height, age, activity level and whether you are pregnant to work out how many "
    "calories you should eat to get to your ideal weight.   The calculations here should work for most people, but "
    "may not work for all people.   If you have been to a doctor or nutrition expert, and they have given you a "
    "calorie/kilojoule range, then we suggest you use that value instead.   Just un-tick the checkbox and enter the "
    "range your doctor gave you.";

// Takes the unit from the data of the selected item, not from its position. With nothing selected
// the data is empty and the result is 0.
int combo_unit(const QComboBox* combo) { return combo->currentData().toInt(); }

// A typed height or weight worth recording: it starts with a number (an empty
// or stray text would read as 0) and is above 0.
bool is_measured_amount(const std::string& text, double value) {
    // Skips spaces, then one plus sign, then one decimal mark, and requires a digit at that point.
    // " +.5" gets as far as the 5 and passes if the value is above 0. "-3" stops at the minus and
    // "abc" at the a, so both fail. A lone "+" or "," runs to the end of the text, which the
    // length checks catch. "0" starts well but fails the test of the value.
    size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) return false;
    if (text[at] == '+') ++at;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) ++at;
    return at < text.size() && text[at] >= '0' && text[at] <= '9' && value > 0;
}

}  // namespace

int HVDCalUserQt::open(HVVezaz* vezaz, QWidget* parent) {
    int result = HVErrC_ok;
    try {
        if (!vezaz) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        QPointer<HVDCalUserQt> dialog = new HVDCalUserQt(vezaz, parent);
        result = run_dialog(dialog);
        if (is_error(result)) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    // A cancelled dialog is reported as such; other results that are not errors become HVErrC_ok.
    return result == HVErrC_okCancel ? HVErrC_okCancel : HVErrC_ok;
}

void HVDCalUserQt::wire() {
    // Height and weight affect both ranges, so they start the full chain. The minimum and maximum
    // weight fields below start the shorter one, because showing the weight range again would
    // rewrite the very field being typed in.
    connect(heightField, &QLineEdit::textChanged, this, &HVDCalUserQt::weight_range_change);
    connect(weightField, &QLineEdit::textChanged, this, &HVDCalUserQt::weight_range_change);
    std::vector<QAbstractButton*> toggles{femaleRadio, maleRadio, weightCheckbox, calorieCheckbox};
    toggles.insert(toggles.end(), m_activityRadios.begin(), m_activityRadios.end());
    // Both radios of the male and female pair are connected, so switching between them emits two
    // signals and runs the chain twice. The second run simply repeats the work with the final
    // state.
    for (QAbstractButton* toggle : toggles)
        connect(toggle, &QAbstractButton::toggled, this, &HVDCalUserQt::weight_range_changet);
    connect(birthdayField, &HVDateSelectQt::changed, this, &HVDCalUserQt::weight_range_changen);
    connect(pregnantDue, &HVDateSelectQt::changed, this, &HVDCalUserQt::weight_range_changen);
    connect(minimumWeightField, &QLineEdit::textChanged, this, &HVDCalUserQt::calorie_range_change);
    connect(maximumWeightField, &QLineEdit::textChanged, this, &HVDCalUserQt::calorie_range_change);
    connect(bmrMethodCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HVDCalUserQt::calorie_range_changei);
    // A change of units goes to a handler of its own, since the amounts must be written again in
    // the new unit and not just recalculated.
    for (QComboBox* combo : {heightUnitsCombo, weightUnitsCombo, calorieUnitsCombo})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HVDCalUserQt::units_changed);
    heightField->set_select_on_focus(true);
    weightField->set_select_on_focus(true);
    goalWidget->set_vezaz(m_vezaz);
    trackerWidget->set_vezaz(m_vezaz);
    fastWidget->set_vezaz(m_vezaz);
    dailyWidget->set_vezaz(m_vezaz);
    buttonBox->set_linked_box(mButtonBox);
    // The button is kept because update_display changes its text to "Next" or "Finished" while the
    // wizard runs.
    m_okButton = buttonBox->add_ok_cancel_connected(this, &HVDCalUserQt::ok_pressed, this,
                                                    &HVDCalUserQt::cancel_pressed)
                     .first;
    buttonBox->add_help_button(this, "cal_starting.html", "This fills in all the details about yourself.");
    scrollArea->set_scroll_mode(1, 0, 0);
    // Leaving through the dialog's own reject or accept signal takes the same path as the buttons,
    // so the opening state is restored or the fields are applied in that case too.
    connect(this, &HVDialogQt::reject_dialog, this, &HVDCalUserQt::cancel_pressed);
    connect(this, &HVDialogQt::accept_dialog, this, &HVDCalUserQt::ok_pressed);
}

int HVDCalUserQt::fill_unit_combo(HVVezaz* vezaz, QComboBox* combo, int valueId, int selectedUnit) {
    try {
        if (is_error(HVWindowQt::fill_id_combo(combo, vezaz->cal_mgr()->unit_list(valueId), selectedUnit)))
            return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void HVDCalUserQt::show_value(HVLineEditQt* field, double baseValue, int unit) {
    field->set_text(HVUnits::format_unit_value(baseValue, unit, -1, true, false), true, false);
    // Reads the text back from the field instead of keeping the formatted string, so the
    // comparison in edited() matches what the field really holds.
    m_shown[field] = field->text();
}

// Tells a user's edit from text the dialog wrote itself. Parsing untouched text back would replace
// the stored amount with its displayed form and lose any digits the formatting left out. A field
// that has not been shown yet counts as edited.
bool HVDCalUserQt::edited(const HVLineEditQt* field) const {
    const auto shown = m_shown.find(field);
    return shown == m_shown.end() || shown->second != field->text();
}

int HVDCalUserQt::update_display() {
    try {
        // What the user changed goes in first, as each change does, so that the
        // redraw shows it. Once closing, Cancel may have put the opening back.
        if (m_drawn && !is_closing() && is_error(apply(false))) return trace_error(HV_LOCATION);
        HVCalMgr* manager = m_vezaz->cal_mgr();
        // The setters below emit the same signals as the user's edits. With this flag up,
        // run_chain, units_changed and apply return at once, so half-filled fields are not written
        // to the manager. Every way out from here on has to lower it again.
        m_filling = true;
        nameField->set_text(manager->name(), false, false);
        maleRadio->setChecked(manager->is_male());
        femaleRadio->setChecked(!manager->is_male());
        birthdayField->set_date(manager->birth_date());
        pregnantDue->set_date(manager->pregnant_due());
        const int activity = manager->activity();
        for (size_t code = 0; code < m_activityRadios.size(); ++code) {
            QRadioButton* radio = m_activityRadios[code];
            // Exclusive radios cannot all be unchecked one by one.
            radio->setAutoExclusive(false);
            // The position of a radio in the list is its activity code, so activity 2 checks the
            // third button. A code without a button leaves them all unchecked.
            radio->setChecked(static_cast<int>(code) == activity);
            radio->setAutoExclusive(true);
        }
        const struct {
            int valueId;
            HVLineEditQt* field;
            QComboBox* units;
        } measured[] = {{HVCalValue_Height, heightField, heightUnitsCombo},
                        {HVCalValue_Weight, weightField, weightUnitsCombo}};
        for (const auto& m : measured) {
            const HVDCalTarget* target = manager->target_for_value(m.valueId);
            // Without a target there are neither units to show nor anything to attach a
            // measurement to, so the field and its combo are disabled and left as they are.
            m.field->setEnabled(target != nullptr);
            m.units->setEnabled(target != nullptr);
            if (!target) continue;
            show_value(m.field, manager->measured_value(HVDate::now(), target->id()), target->units());
            if (is_error(fill_unit_combo(m_vezaz, m.units, m.valueId, target->units())))
                throw trace_error(HV_LOCATION);
        }
        if (is_error(show_weight_range()) || is_error(show_calorie_range())) throw trace_error(HV_LOCATION);
        // The button keeps its ordinary text once the manager has content. Until then the text
        // says what ok_pressed will do on the current tab.
        if (!manager->has_content())
            m_okButton->setText(tabWidget->currentWidget() == fastTab ? "Finished" : "Next");
        m_filling = false;
        // From now on a redraw applies the fields first. On the first pass they held nothing from
        // the manager yet, and applying them would have overwritten the profile with blanks.
        m_drawn = true;
        if (is_error(redraw_pages())) return trace_error(HV_LOCATION);
    } catch (int) {
        // Receives the status thrown inside the try block, lowers the flag and returns it as an
        // ordinary traced error.
        m_filling = false;
        return trace_error(HV_LOCATION);
    } catch (...) {
        m_filling = false;
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVDCalUserQt::show_weight_range() {
    HVDCalTarget* weight = m_vezaz->cal_mgr()->target_for_value(HVCalValue_Weight);
    if (!weight) return HVErrC_ok;
    {
        // Here m_filling gives no protection, because run_chain also calls this method with the
        // flag down. An unblocked toggle would start the chain again from within itself.
        const QSignalBlocker block(weightCheckbox);
        weightCheckbox->setChecked(weight->is_calculated());
    }
    show_value(minimumWeightField, weight->minimum(), weight->units());
    show_value(maximumWeightField, weight->maximum(), weight->units());
    // A calculated range is read-only, and the button explaining how it is estimated is visible
    // only in that case.
    const bool calculated = weightCheckbox->isChecked();
    minimumWeightField->setEnabled(!calculated);
    maximumWeightField->setEnabled(!calculated);
    weightWarningButton->setVisible(calculated);
    return HVErrC_ok;
}

int HVDCalUserQt::show_calorie_range() {
    HVCalMgr* manager = m_vezaz->cal_mgr();
    HVDCalTarget* energy = manager->target_for_value(HVCalValue_Energy);
    HVDCalTarget* exercise = manager->target_for_value(HVCalValue_ExerciseEnergy);
    // The energy and exercise targets are shown as a pair; if either is missing, the controls stay
    // as they are.
    if (!energy || !exercise) return HVErrC_ok;
    {
        const QSignalBlocker block(calorieCheckbox);
        // One checkbox stands for both targets. It shows the energy target's state, and
        // apply_calorie_range writes it to both.
        calorieCheckbox->setChecked(energy->is_calculated());
    }
    show_value(minimumCalorieField, energy->minimum(), energy->units());
    show_value(maximumCalorieField, energy->maximum(), energy->units());
    const bool calculated = calorieCheckbox->isChecked();
    for (HVLineEditQt* field : {minimumCalorieField, maximumCalorieField, exerciseField})
        field->setEnabled(!calculated);
    calorieWarningButton->setVisible(calculated);
    show_value(exerciseField, exercise->minimum(), exercise->units());
    if (is_error(fill_unit_combo(m_vezaz, calorieUnitsCombo, HVCalValue_Energy, energy->units())))
        return trace_error(HV_LOCATION);
    // Filling the choices changes the current index, which would otherwise lead back through
    // calorie_range_changei into this method.
    const QSignalBlocker block(bmrMethodCombo);
    if (is_error(bmrMethodCombo->fill_choices(manager->bmr_method_names(), HVId(manager->bmr_method(), -1, -1))))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDCalUserQt::apply(bool ok) {
    // During a redraw the fields are a mixture of old and new values, so nothing is taken from
    // them.
    if (m_filling) return HVErrC_ok;
    try {
        HVCalMgr* manager = m_vezaz->cal_mgr();
        if (is_error(apply_profile())) return trace_error(HV_LOCATION);
        // Amounts are parsed before the new units are stored, because the text was typed under the
        // old ones. If 72 is typed under kilograms and the combo then moves to pounds, it is still
        // read as 72 kilograms and later shown converted. Storing the units first would turn it
        // into 72 pounds. The weight and calorie steps below keep the same order.
        if (is_error(apply_measurement(heightField, HVCalValue_Height, m_heightMeasurement)))
            return trace_error(HV_LOCATION);
        if (HVDCalTarget* height = manager->target_for_value(HVCalValue_Height))
            height->set_units(combo_unit(heightUnitsCombo));
        if (is_error(apply_measurement(weightField, HVCalValue_Weight, m_weightMeasurement)))
            return trace_error(HV_LOCATION);
        if (HVDCalTarget* weight = manager->target_for_value(HVCalValue_Weight)) {
            apply_weight_range(weight);
            weight->set_units(combo_unit(weightUnitsCombo));
        }
        apply_calorie_range();
        if (is_error(apply_pages(ok))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVDCalUserQt::apply_profile() {
    HVCalMgr* manager = m_vezaz->cal_mgr();
    manager->set_name(nameField->get_text());
    manager->set_male(maleRadio->isChecked());
    manager->set_birth_date(birthdayField->get_date());
    manager->set_pregnant_due(pregnantDue->get_date());
    // With no radio checked, the stored activity is left unchanged.
    for (size_t code = 0; code < m_activityRadios.size(); ++code)
        if (m_activityRadios[code]->isChecked()) manager->set_activity(static_cast<int>(code));
    return HVErrC_ok;
}

// Records a typed height or weight as one measurement per dialog, however many keystrokes it
// takes. The measurement parameter refers to the caller's member, which is null until the first
// differing value creates the record. With 70 stored, typing "7" creates a record of 7, and going
// on to "72" changes that same record.
int HVDCalUserQt::apply_measurement(HVLineEditQt* field, int valueId, HVDMeasurement*& measurement) {
    HVCalMgr* manager = m_vezaz->cal_mgr();
    const HVDCalTarget* target = manager->target_for_value(valueId);
    if (!target || !edited(field)) return HVErrC_ok;
    const std::string text = field->get_text();
    const double value = HVUnits::parse_unit_value(text, target->units(), false);
    // A cleared or half-typed field is not an error; the last good value stays.
    if (!is_measured_amount(text, value)) return HVErrC_ok;
    // A value equal to the current one creates nothing, so retyping the same weight adds no
    // record.
    if (!measurement && value != manager->measured_value(HVDate::now(), target->id())) {
        if (is_error(manager->add_measurement(HVDate::now(), measurement, target->id(), value)))
            return trace_error(HV_LOCATION);
        // Notes the id so that records made by this dialog can be told from earlier ones.
        m_createdIds.push_back(measurement->id());
    }
    // Once a record exists it follows the field, even back to the starting value: typing 70 again
    // sets it to 70 and does not remove it.
    if (measurement) measurement->set_value(value);
    return HVErrC_ok;
}

void HVDCalUserQt::apply_weight_range(HVDCalTarget* weight) {
    weight->set_calculated(weightCheckbox->isChecked());
    // A calculated range comes from the recalculation, so the text in the disabled fields is
    // ignored.
    if (weightCheckbox->isChecked()) return;
    // The minimum and maximum are checked separately, so editing one leaves the other at its
    // stored precision. Both are read in the target's present units, which the caller changes only
    // afterwards.
    if (edited(minimumWeightField))
        weight->set_minimum(HVUnits::parse_unit_value(minimumWeightField->get_text(), weight->units(), false));
    if (edited(maximumWeightField))
        weight->set_maximum(HVUnits::parse_unit_value(maximumWeightField->get_text(), weight->units(), false));
}

void HVDCalUserQt::apply_calorie_range() {
    HVCalMgr* manager = m_vezaz->cal_mgr();
    HVDCalTarget* energy = manager->target_for_value(HVCalValue_Energy);
    HVDCalTarget* exercise = manager->target_for_value(HVCalValue_ExerciseEnergy);
    // Both targets must exist, as in show_calorie_range. Otherwise neither the range nor the
    // chosen BMR method is stored.
    if (!energy || !exercise) return;
    const bool calculated = calorieCheckbox->isChecked();
    energy->set_calculated(calculated);
    exercise->set_calculated(calculated);
    if (!calculated) {
        if (edited(minimumCalorieField))
            energy->set_minimum(HVUnits::parse_unit_value(minimumCalorieField->get_text(), energy->units(), false));
        if (edited(maximumCalorieField))
            energy->set_maximum(HVUnits::parse_unit_value(maximumCalorieField->get_text(), energy->units(), false));
        if (edited(exerciseField))
            exercise->set_minimum(HVUnits::parse_unit_value(exerciseField->get_text(), exercise->units(), false));
    }
    // Comes after the parsing above, which needs the old units. One combo sets the unit of both
    // targets.
    energy->set_units(combo_unit(calorieUnitsCombo));
    exercise->set_units(combo_unit(calorieUnitsCombo));
    manager->set_bmr_method(bmrMethodCombo->current_id().m_id);
}

int HVDCalUserQt::redraw_pages() {
    for (HVWidgetQt* page : std::initializer_list<HVWidgetQt*>{goalWidget, trackerWidget, fastWidget, dailyWidget})
        if (is_error(page->update_display())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The daily page writes only the ticks the user changed, so the tracker's set-up
// of the targets survives it.
int HVDCalUserQt::apply_pages(bool ok) {
    // The first page that fails ends the loop, so the pages after it are not applied. The tracker
    // page has to stay ahead of the daily page, which works on the targets the tracker has set up.
    for (HVWidgetQt* page : std::initializer_list<HVWidgetQt*>{goalWidget, trackerWidget, fastWidget, dailyWidget})
        if (is_error(page->apply(ok))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}


// The order matters: the fields are stored first, the targets are recalculated from them, and the
// results are then shown. The weight range comes before the calories and is left out when the
// change came from the weight range itself or from the BMR method. A status of 2 or more ends the
// chain, so later steps do not show figures based on a failed one.
void HVDCalUserQt::run_chain(bool weightRange) {
    if (m_filling) return;
    if (guard_slot([this] { return apply(false); }, HV_LOCATION) >= 2) return;
    if (guard_slot([this] { return m_vezaz->cal_mgr()->recalculate_targets(HVDate::now()); }, HV_LOCATION) >= 2)
        return;
    if (weightRange && guard_slot([this] { return show_weight_range(); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return show_calorie_range(); }, HV_LOCATION);
}

// This slot and its variants differ only in the argument their signal delivers, and they ignore
// it; the chain reads the widgets directly.
void HVDCalUserQt::weight_range_change(QString /*text*/) { run_chain(true); }

void HVDCalUserQt::weight_range_changet(bool /*on*/) { run_chain(true); }

void HVDCalUserQt::weight_range_changen() { run_chain(true); }

void HVDCalUserQt::calorie_range_change(QString /*text*/) { run_chain(false); }

void HVDCalUserQt::calorie_range_changet(bool /*on*/) { run_chain(false); }

void HVDCalUserQt::calorie_range_changei(int /*index*/) { run_chain(false); }

void HVDCalUserQt::units_changed(int /*index*/) {
    if (m_filling) return;
    // Reads edited amounts in the old units and then stores the new ones. The redraw after it
    // writes the amounts again in the new units, which run_chain would not do for the height and
    // weight fields.
    if (guard_slot([this] { return apply(false); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}

// Disabling the group does not clear the due date; apply_profile goes on storing whatever the
// field holds.
void HVDCalUserQt::on_maleRadio_toggled(bool checked) { pregnantGroup->setEnabled(!checked); }

void HVDCalUserQt::on_weightWarningButton_pressed() {
    HVMessageBoxQt::show_message("Weight Range", kWeightWarning, this);
}

void HVDCalUserQt::on_calorieWarningButton_pressed() {
    HVMessageBoxQt::show_message("Calorie Intake", kCalorieWarning, this);
}

void HVDCalUserQt::ok_pressed() {
    // Ignores a second press that arrives while the dialog is already on its way out.
    if (is_closing()) return;
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    HVCalMgr* manager = m_vezaz->cal_mgr();
    // Past the first set-up there is no wizard, so Ok closes from whichever tab is showing.
    if (manager->has_content()) {
        guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
        return;
    }
    if (tabWidget->currentWidget() == fastTab) {
        // The last tab completes the wizard. The set-up mark is stored before closing, and if that
        // fails the dialog stays open.
        if (guard_slot([manager] { return manager->set_set_up(true); }, HV_LOCATION) >= 2) return;
        guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
        return;
    }
    if (guard_slot([this] { return next_tab(); }, HV_LOCATION) >= 2) return;
    // Redraws after the step, which also renames the button to "Finished" on reaching the last
    // page.
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}

// The wizard's step from the current tab; the tracker and daily pages are
// stored as their tab is left.
int HVDCalUserQt::next_tab() {
    // Kept before any switch, since currentWidget() changes as soon as a new tab is set.
    QWidget* current = tabWidget->currentWidget();
    if (current == trackerTab) {
        tabWidget->setCurrentWidget(dailyTab);
        if (is_error(trackerWidget->apply(true))) return trace_error(HV_LOCATION);
        // Asked after the tracker page has been applied, so the choice just made on it counts.
        // Without the tracker the daily page is passed over, and the wizard goes from the tracker
        // tab straight to the fast tab.
        if (!m_vezaz->cal_mgr()->tracker().use_tracker()) tabWidget->setCurrentWidget(fastTab);
    } else if (current == dailyTab) {
        tabWidget->setCurrentWidget(fastTab);
        if (is_error(dailyWidget->apply(true))) return trace_error(HV_LOCATION);
    } else {
        // The other tabs follow one another by position. ok_pressed handles the fast tab itself
        // and does not call this method from there.
        tabWidget->setCurrentIndex(tabWidget->currentIndex() + 1);
    }
    return HVErrC_ok;
}

void HVDCalUserQt::cancel_pressed() {
    if (is_closing()) return;
    // The opening state goes back before the dialog closes. If restoring fails, the dialog stays
    // open and does not report a cancel that did not take effect. Once it is closing,
    // update_display no longer applies the fields, so a late redraw cannot write the discarded
    // edits again.
    if (guard_slot([this] { return restore_opening(); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION);
}

std::ostream& HVDCalUserQt::dump(std::ostream& out, int indent) const {
    HVDump d("UserDetailsQt", &out, indent);
    d.write_line("Base Class");
    HVDialogQt::dump(out, indent + 1);
    d.flush();
    return out;
}
