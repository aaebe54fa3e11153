// The weight goal page's work: the energy range, the step list, the plan rebuilt from its
// fields, and adding, editing and deleting steps.
#include "LibVezaz/qt/cal/hvdweightgoalqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvdweightgoalstepqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyleOption>
#include <QTreeWidgetItem>

#include <cmath>
#include <functional>

namespace {

// The part after # belongs to the text that comes back: add_complete and delete_complete compare
// the whole answer with these constants, so a button and its test must use the same one.
const char kYes[] = "Yes#Default#Shortcut:y";
const char kNo[] = "No#Escape#Shortcut:n";
const char kCancel[] = "Cancel#Escape";
const char kReset[] = "Reset";
const char kAllSteps[] = "All\nSteps";
const char kFromSelected[] = "From\nSelected";
// Length of the window before the first step whose average weight is the starting point for
// measured progress.
const long long kWeekSeconds = 604800;
const int kDaysPerWeek = 7;

// Rounded as weights are shown: two decimals below 100, whole numbers above.
std::string digits4(double value, int unit) { return HVUnits::format_unit_value(value, unit, 4, false, false); }
std::string digits0(double value, int unit) { return HVUnits::format_unit_value(value, unit, 0, false, false); }

// Reads a field back in the unit it was shown in. What was shown rounded comes back rounded,
// because apply takes every figure from the text.
double field_value(const HVLineEditQt* field, int unit) {
    return HVUnits::parse_unit_value(field->get_text(), unit, false);
}

// Percentages of full colour, as 255 * percent / 100 truncated.
QColor percent_colour(int red, int green, int blue) {
    // Integer arithmetic drops the fraction: 75 percent gives 19125 / 100 = 191, 50 percent gives
    // 127.
    return QColor(red * 255 / 100, green * 255 / 100, blue * 255 / 100, 255);
}

}  // namespace

// The widgets must exist before wire connects them. The slider's starting value is also set before
// that, so it does not reach m_goal.
HVDWeightGoalQt::HVDWeightGoalQt(QWidget* parent) : HVWidgetQt(parent), m_vezaz(nullptr), m_rebuildOnEdit(false) {
    setupUi();
    wire();
    set_help("cal_weightgoal.html", "Allows you to set up a weight goal to track.");
}

HVDWeightGoalQt::~HVDWeightGoalQt() {}

// A null vezaz leaves the previous copy of the goal in place; the display and the slots that need
// the database then return early.
int HVDWeightGoalQt::set_vezaz(HVVezaz* vezaz) {
    m_vezaz = vezaz;
    if (vezaz) m_goal = vezaz->cal_mgr()->goal();
    return HVErrC_ok;
}

// Pulls the typed figures into the working copy, and with ok stores the whole copy. Rates are
// typed per week but held per day, so 0.7 a week becomes 0.1. The enabled flag and the steps are
// not read here because their own slots have already changed m_goal.
int HVDWeightGoalQt::apply(bool ok) {
    const int unit = m_goal.unit();
    m_goal.set_target_rate(field_value(targetField, unit) / kDaysPerWeek);
    m_goal.set_max_rate(field_value(maxField, unit) / kDaysPerWeek);
    m_goal.set_final_weight(field_value(goalField, unit));
    m_goal.set_reaction(reactionSlider->value());
    if (ok && m_vezaz) m_vezaz->cal_mgr()->edit_goal() = m_goal;
    return HVErrC_ok;
}

int HVDWeightGoalQt::update_display() {
    if (!m_vezaz) return HVErrC_ok;
    const int unit = m_goal.unit();
    {
        // Unblocked, a changed tick would emit toggled and run enable_goal, which rebuilds the
        // plan when switched on and calls back into this method.
        const QSignalBlocker block(goalCheckbox);
        goalCheckbox->setChecked(m_goal.is_enabled());
    }
    targetField->set_text(digits4(m_goal.target_rate() * kDaysPerWeek, unit), true, false);
    maxField->set_text(digits4(m_goal.max_rate() * kDaysPerWeek, unit), true, false);
    if (is_error(show_energy_range())) return trace_error(HV_LOCATION);
    goalField->set_text(digits4(m_goal.final_weight(), unit), true, false);
    {
        // The slider holds whole numbers within its range, so a reaction of 4.7 shows as 4.
        // Blocking the signal keeps that cut value from being written to m_goal by a mere redraw.
        const QSignalBlocker block(reactionSlider);
        reactionSlider->setValue(static_cast<int>(std::trunc(m_goal.reaction())));
    }
    if (is_error(fill_step_list())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Shows the energy at the wanted rate, then at the fastest rate. A gaining plan takes the first
// number of each pair and labels it a minimum; otherwise the second is taken as a maximum. Callers
// must have checked m_vezaz.
int HVDWeightGoalQt::show_energy_range() {
    const bool gaining = m_goal.is_gaining();
    energyLabel->setText(gaining ? "Min Energy" : "Max Energy");
    HVCalMgr* manager = m_vezaz->cal_mgr();
    const int units = manager->target_units(manager->target_id_for_value(HVCalValue_Energy));
    const std::pair<double, double> atTarget = m_goal.energy_for_rate(m_vezaz, false);
    const std::pair<double, double> atMax = m_goal.energy_for_rate(m_vezaz, true);
    const std::string text = gaining ? digits0(atTarget.first, units) + " - " + digits0(atMax.first, units)
                                     : digits0(atTarget.second, units) + " - " + digits0(atMax.second, units);
    energyField->set_text(text, true, false);
    energyField->set_display_only(true);
    return HVErrC_ok;
}

// Sets the plan against what was measured. Row i covers the time from the date of step i - 1 to
// its own date, and its progress counts from the average weight of the row above. Callers must
// have checked m_vezaz.
int HVDWeightGoalQt::fill_step_list() {
    HVCalMgr* manager = m_vezaz->cal_mgr();
    const int unit = m_goal.unit();
    const int energyTarget = manager->target_id_for_value(HVCalValue_Energy);
    const int energyUnits = manager->target_units(energyTarget);
    if (is_error(goalList->begin_fill())) return trace_error(HV_LOCATION);
    const HVDate now = HVDate::now();
    // With no steps the current time stands in, so that weekBefore is still defined; the loop then
    // adds no rows.
    const HVDate first = m_goal.step_count() > 0 ? m_goal.step_date(0) : now;
    HVDate previousDate = first;
    const HVDateSlot weekBefore = HVDateSlot::from_range(first - HVDuration::from_seconds(kWeekSeconds), first, true);
    double previousMeasured = manager->average_measured_value(weekBefore, HVCalValue_Weight);
    const bool gaining = m_goal.is_gaining();
    for (int i = 0; i < m_goal.step_count(); ++i) {
        // Unsigned, because progress below is turned so that positive means towards the goal; the
        // two can then be compared whether the plan gains or loses.
        const double plannedChange = i == 0 ? 0 : std::fabs(m_goal.step_weight(i) - m_goal.step_weight(i - 1));
        std::string measuredText, progressText, energyText;
        QColor colour = percent_colour(100, 100, 100);
        const HVDate date = m_goal.step_date(i);
        // A step whose period has not begun keeps empty measured columns and a white background.
        if (previousDate < now) {
            HVDateSlot period = HVDateSlot::from_range(previousDate, date, true);
            // The running period is cut at the end of today, so the daily average is not divided
            // by days still to come. A week begun at the start of Monday counts as three days on
            // Wednesday.
            if (period.m_end > now) period = HVDateSlot::from_range(period.m_start, now.end_of_day(), true);
            // A period under half a day gives no useful average and would make the division by
            // days below blow up. The week before the plan replaces it; if that happens on the
            // first row, measured equals previousMeasured and progress is 0.
            if (period.m_end.duration_since(period.m_start).to_days() < 0.5) period = weekBefore;
            const double measured = manager->average_measured_value(period, HVCalValue_Weight);
            measuredText = digits4(measured, unit);
            // Positive means towards the goal: when losing, going from 80000 to 79400 gives 600,
            // and when gaining the same fall gives -600.
            const double progress = gaining ? measured - previousMeasured : previousMeasured - measured;
            progressText = digits4(progress, unit);
            const double days = period.m_end.duration_since(period.m_start).to_days();
            // Total energy of the period spread over its days: 14000 over 7 days shows as 2000.
            const double energy = manager->slot_total(period, true, true, -1, energyTarget, true) / days;
            energyText = digits4(energy, energyUnits);
            // With 500 planned, -100 turns the row reddish, 300 or exactly 500 pale green, and 600
            // a stronger green.
            if (progress < 0)
                colour = percent_colour(100, 75, 75);
            else if (progress > plannedChange)
                colour = percent_colour(50, 100, 50);
            else
                colour = percent_colour(80, 100, 80);
            previousMeasured = measured;
        }
        // The row's id is the step's index. selected_step and list_edited use it to address
        // m_goal, so the list must be refilled whenever steps are added or removed.
        QTreeWidgetItem* row =
            goalList->add_item(HVId(i, -1, -1), date.format("%D"), digits0(m_goal.step_weight(i), unit),
                               digits0(plannedChange, unit), measuredText, progressText, energyText);
        for (int column = 0; column < goalList->columnCount(); ++column) row->setBackground(column, colour);
        previousDate = date;
    }
    if (is_error(goalList->end_fill())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDWeightGoalQt::selected_step() const { return goalList->m_selectedIds.first_id(); }

// Switching on regenerates the plan with its rates reset and lets later typing regenerate it
// again. Switching off changes the flag and leaves the steps alone. If the rebuild reports
// severity 2 or more, the display is left as it was.
void HVDWeightGoalQt::enable_goal(bool on) {
    m_goal.set_enabled(on);
    if (on && m_vezaz) {
        const auto rebuild = [this] { return m_goal.rebuild_steps(m_vezaz, true, -1); };
        if (HVDialogQt::guard_slot(rebuild, HV_LOCATION) >= 2) return;
        m_rebuildOnEdit = true;
    }
    HVDialogQt::guard_slot([this] { return update_display(); }, HV_LOCATION);
}

// Runs on a change in any of the three rate and weight fields. It refreshes the copy and the
// energy range but leaves the steps alone; goal_edited and step_edited see to those.
void HVDWeightGoalQt::rate_adjusted() {
    if (HVDialogQt::guard_slot([this] { return apply(false); }, HV_LOCATION) >= 2) return;
    if (m_vezaz) HVDialogQt::guard_slot([this] { return show_energy_range(); }, HV_LOCATION);
}

// The energy range follows the new plan too: its direction may have turned.
int HVDWeightGoalQt::rebuild_from_fields() {
    if (is_error(m_goal.rebuild_steps(m_vezaz, false, -1))) return trace_error(HV_LOCATION);
    if (is_error(show_energy_range())) return trace_error(HV_LOCATION);
    // The list is refilled directly instead of through update_display, which would rewrite the
    // field being typed in.
    return fill_step_list();
}

void HVDWeightGoalQt::goal_edited() {
    // The flag is set when the goal is switched on and cleared by a reset or by adding, editing or
    // deleting a step. Without this test, typing a new weight would replace steps the user had
    // arranged by hand.
    if (!m_rebuildOnEdit || !m_vezaz) return;
    m_goal.set_final_weight(field_value(goalField, m_goal.unit()));
    HVDialogQt::guard_slot([this] { return rebuild_from_fields(); }, HV_LOCATION);
}

void HVDWeightGoalQt::step_edited() {
    if (!m_rebuildOnEdit || !m_vezaz) return;
    m_goal.set_target_rate(field_value(targetField, m_goal.unit()) / kDaysPerWeek);
    HVDialogQt::guard_slot([this] { return rebuild_from_fields(); }, HV_LOCATION);
}

void HVDWeightGoalQt::reset_pressed() {
    if (!m_vezaz) return;
    HVMessageBoxQt::launch(HVId(), this, &HVDWeightGoalQt::complete_reset, "Reset Goal",
                           "Do you want to:\n- Reset everything, including weight/week\n- Just all steps\n- Steps "
                           "below the selected step",
                           std::string(), kReset, kAllSteps, kFromSelected, kCancel,
                           HVMessageBoxQt::standard_icon(QStyle::SP_MessageBoxQuestion), this);
}

void HVDWeightGoalQt::complete_reset(string answer) {
    if (m_vezaz) {
        m_rebuildOnEdit = false;
        // The typed rates and final weight go into the copy first, so that the rebuild works from
        // them.
        if (HVDialogQt::guard_slot([this] { return apply(false); }, HV_LOCATION) >= 2) return;
        if (answer == kCancel) return;
        // Any answer other than the two step buttons counts as the full reset.
        const bool resetRates = answer != kAllSteps && answer != kFromSelected;
        // With row 3 selected the rebuild gets 3; with nothing selected it gets -1, which keeps no
        // step. The other two answers pass 0.
        const int keepThrough = answer == kFromSelected ? selected_step() : 0;
        const auto rebuild = [&] { return m_goal.rebuild_steps(m_vezaz, resetRates, keepThrough); };
        if (HVDialogQt::guard_slot(rebuild, HV_LOCATION) >= 2) return;
    }
    HVDialogQt::guard_slot([this] { return update_display(); }, HV_LOCATION);
}

void HVDWeightGoalQt::add_pressed() {
    if (!m_vezaz) return;
    HVMessageBoxQt::ask(this, &HVDWeightGoalQt::add_complete, "Insert Step", "Do you want to move all following dates?",
                        kYes, kNo, kCancel, this);
}

void HVDWeightGoalQt::add_complete(string answer) {
    if (!m_vezaz) {
        HVDialogQt::guard_slot([this] { return update_display(); }, HV_LOCATION);
        return;
    }
    if (answer == kCancel) return;
    m_rebuildOnEdit = false;
    const int selected = selected_step();
    // The new step goes after the selected one, or after the last when none is selected: with five
    // steps and no selection, index is 4 and the editor opens on step 5.
    const int index = selected >= 0 ? selected : m_goal.step_count() - 1;
    m_goal.add_step(m_vezaz, index, answer == kYes);
    edit_step(index + 1);
}

// The editor gets a pointer to m_goal itself, so its changes are in the working copy when it
// returns. The stored goal still waits for apply(true).
int HVDWeightGoalQt::edit_step(int step) {
    const int severity = HVDialogQt::guard_slot(
        [&] { return HVDWeightGoalStepQt::open(m_vezaz, &m_goal, step, HVDialogQt::find_dialog(this)); },
        HV_LOCATION);
    if (severity >= 2) return severity;
    return HVDialogQt::guard_slot([this] { return update_display(); }, HV_LOCATION);
}

void HVDWeightGoalQt::delete_pressed() {
    if (!m_vezaz || m_goal.step_count() <= 2) return;
    HVMessageBoxQt::ask(this, &HVDWeightGoalQt::delete_complete, "Remove Step",
                        "Do you want to move all following dates back?", kYes, kNo, kCancel, this);
}

void HVDWeightGoalQt::delete_complete(string answer) {
    // Tested again because the answer arrives in a separate call; at least two steps must remain.
    if (!m_vezaz || m_goal.step_count() <= 2) return;
    if (answer == kCancel) return;
    m_rebuildOnEdit = false;
    const int selected = selected_step();
    // With no selection the step before the last goes, so the plan keeps its end: of six steps,
    // index 4 is deleted.
    m_goal.delete_step(m_vezaz, selected >= 0 ? selected : m_goal.step_count() - 2, answer == kYes);
    HVDialogQt::guard_slot([this] { return update_display(); }, HV_LOCATION);
}

void HVDWeightGoalQt::edit_pressed() {
    const int selected = selected_step();
    if (selected < 0 || !m_vezaz) return;
    m_rebuildOnEdit = false;
    edit_step(selected);
}

void HVDWeightGoalQt::list_edited(HVId id) {
    m_rebuildOnEdit = false;
    // The id comes from a list row, so it is checked against the current number of steps before it
    // is used as an index.
    if (!m_vezaz || id.m_id < 0 || id.m_id >= m_goal.step_count()) return;
    edit_step(id.m_id);
}

// A QWidget subclass has to draw PE_Widget itself for a style sheet background, here the white one
// from setupUi, to appear.
void HVDWeightGoalQt::paintEvent(QPaintEvent* /*event*/) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

std::ostream& HVDWeightGoalQt::dump(std::ostream& out, int indent) const {
    HVDump d("WeightGoalQt", &out, indent);
    d.write_line("Base Class");
    HVWidgetQt::dump(out, indent + 1);
    d.flush();
    return out;
}
