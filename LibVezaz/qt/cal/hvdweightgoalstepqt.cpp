// The weight goal step editor's work: dates, weights and differences kept in step, and their
// apply to the plan.
#include "LibVezaz/qt/cal/hvdweightgoalstepqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/maths/hvunits.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibVezaz/vezaz/cal/records/hvdweightgoal.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>

#include <cmath>

namespace {

// In the unit of the stored weights. apply_steps treats a weekly change up to this size as none.
const double kNoChange = 0.0001;
const int kDaysPerWeek = 7;

HVDate field_date(const HVLineEditQt* field) { return HVDate::parse_expression(field->get_text()); }

void show_date(HVLineEditQt* field, const HVDate& date) { field->set_text(date.format("%D"), true, false); }

}  // namespace

// Works on copies of the step and the one after it. Typing changes these members; the goal itself
// is written by apply(true) and, for a moment, by recompute. The goal is not owned and must
// outlive the dialog, and step must be a valid index.
HVDWeightGoalStepQt::HVDWeightGoalStepQt(HVVezaz* vezaz, HVDWeightGoal* goal, int step, QWidget* parent)
    : HVDialogQt(parent),
      m_vezaz(vezaz),
      m_goal(goal),
      m_step(step),
      m_weight(goal->step_weight(step)),
      m_difference(goal->step_difference(step)),
      m_hasNext(step < goal->step_count() - 1),
      m_nWeight(0),
      m_followDifference(true),
      m_nDifference(0) {
    setupUi();
    wire();
    m_date = goal->step_date(step);
    // The first step has no step before it to differ from.
    if (step == 0) {
        diffLabel->hide();
        diffField->hide();
    }
    if (m_hasNext) {
        m_nDate = goal->step_date(step + 1);
        m_nWeight = goal->step_weight(step + 1);
        m_nDifference = goal->step_difference(step + 1);
    } else {
        nextGroup->hide();
    }
}

HVDWeightGoalStepQt::~HVDWeightGoalStepQt() {}

// Any status that is not an error is reported as HVErrC_ok, so the caller cannot tell Ok from
// Cancel and should redraw in both cases.
int HVDWeightGoalStepQt::open(HVVezaz* vezaz, HVDWeightGoal* goal, int step, QWidget* parent) {
    try {
        if (!vezaz || !goal) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        // QPointer turns null by itself if the dialog is deleted while it runs.
        QPointer<HVDWeightGoalStepQt> dialog = new HVDWeightGoalStepQt(vezaz, goal, step, parent);
        const int status = run_dialog(dialog);
        if (is_error(status)) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVDWeightGoalStepQt::unit() const { return m_goal->unit(); }

// Together with diff this converts between a weight and its difference as the goal counts it for
// m_step. The next step is reached from the same base by adding both differences: 500 and then 400
// is ref(900).
double HVDWeightGoalStepQt::ref(double difference) const { return m_goal->weight_for_difference(m_step, difference); }

double HVDWeightGoalStepQt::diff(double weight) const { return m_goal->difference_for_weight(m_step, weight); }

double HVDWeightGoalStepQt::read_weight(const HVLineEditQt* field) const {
    return HVUnits::parse_unit_value(field->get_text(), unit(), false);
}

// Members hold grams; the conversion to the goal's unit happens here and is undone by read_weight.
void HVDWeightGoalStepQt::show_weight(HVLineEditQt* field, double grams) {
    field->set_text(HVUnits::format_unit_value(grams, unit(), -1, false, false), true, false);
}

// Reads the fields into the members and, with ok, writes them to the goal. The differences are not
// read, since the weights already contain them.
int HVDWeightGoalStepQt::apply(bool ok) {
    m_date = field_date(dateField);
    m_weight = read_weight(weightField);
    m_nDate = field_date(nDateField);
    m_nWeight = read_weight(nWeightField);
    if (!ok) return HVErrC_ok;
    m_goal->set_step_date(m_step, m_date);
    m_goal->set_step_weight(m_step, m_weight);
    // On the last step, m_step + 1 would lie beyond the plan, so the values read from the hidden
    // fields stay in the members.
    if (m_hasNext) {
        m_goal->set_step_date(m_step + 1, m_nDate);
        m_goal->set_step_weight(m_step + 1, m_nWeight);
    }
    return HVErrC_ok;
}

// Rewrites every field from the members, so a handler must store a typed value before calling this
// or the value is lost.
int HVDWeightGoalStepQt::update_display() {
    show_date(dateField, m_date);
    show_date(nDateField, m_nDate);
    show_weight(weightField, m_weight);
    show_weight(diffField, m_difference);
    show_weight(nWeightField, m_nWeight);
    show_weight(nDifField, m_nDifference);
    return HVErrC_ok;
}

// Typed dates reach the step at once, as typed weights do: a redraw shows them.
void HVDWeightGoalStepQt::dates_edited() {
    m_date = field_date(dateField);
    m_nDate = field_date(nDateField);
}

// Keeps the next step's own difference and moves its weight along: if the typed weight gives a
// difference of 600 and the next one is 400, the next weight becomes ref(1000). The field being
// typed in is not rewritten.
void HVDWeightGoalStepQt::weight_edited() {
    m_weight = read_weight(weightField);
    m_difference = diff(m_weight);
    m_nWeight = ref(m_difference + m_nDifference);
    show_weight(diffField, m_difference);
    show_weight(nWeightField, m_nWeight);
}

void HVDWeightGoalStepQt::difference_edited() {
    m_difference = read_weight(diffField);
    // Until the user types a separate next difference, both steps change by the same amount:
    // typing 700 puts the next weight at ref(1400). With a separate 400 it would be ref(1100).
    if (m_followDifference) {
        m_nDifference = m_difference;
        show_weight(nDifField, m_nDifference);
    }
    m_weight = ref(m_difference);
    m_nWeight = ref(m_nDifference + m_difference);
    show_weight(weightField, m_weight);
    show_weight(nWeightField, m_nWeight);
}

void HVDWeightGoalStepQt::nweight_edited() {
    m_nWeight = read_weight(nWeightField);
    // diff counts from the base of m_step, so this step's share is taken off: 900 - 500 leaves 400
    // for the next step.
    m_nDifference = diff(m_nWeight) - m_difference;
    show_weight(nDifField, m_nDifference);
}

void HVDWeightGoalStepQt::ndifference_edited() {
    m_nDifference = read_weight(nDifField);
    m_nWeight = ref(m_difference + m_nDifference);
    show_weight(nWeightField, m_nWeight);
    // From now on difference_edited leaves the next difference alone, until refresh_ndiff couples
    // the two again.
    m_followDifference = false;
}

// Lets the goal calculate a value without keeping the change. The form's values are written to the
// goal so that the rule sees them, the rule runs, and the copy is put back. A rule must therefore
// save its result in the members, since what it leaves in the goal is discarded.
int HVDWeightGoalStepQt::recompute(const std::function<void(HVDWeightGoal&)>& rule) {
    const HVDWeightGoal opened(*m_goal);
    int status = apply(true);
    if (!is_error(status)) {
        rule(*m_goal);
        status = update_display();
    }
    *m_goal = opened;
    return status;
}

void HVDWeightGoalStepQt::refresh_date() {
    guard_slot([this] {
        return recompute([this](HVDWeightGoal& goal) {
            goal.reset_step_date(m_vezaz, m_step);
            m_date = goal.step_date(m_step);
        });
    }, HV_LOCATION);
}

void HVDWeightGoalStepQt::refresh_ndate() {
    guard_slot([this] {
        return recompute([this](HVDWeightGoal& goal) {
            goal.reset_step_date(m_vezaz, m_step + 1);
            m_nDate = goal.step_date(m_step + 1);
        });
    }, HV_LOCATION);
}

void HVDWeightGoalStepQt::refresh_weight() {
    guard_slot([this] {
        return recompute([this](HVDWeightGoal& goal) {
            goal.recompute_step_weight(m_vezaz, m_step, goal.is_gaining());
            m_weight = goal.step_weight(m_step);
            m_difference = goal.step_difference(m_step);
            // ref reads the same goal that the rule has just changed, so this must run inside the
            // rule, before the goal is put back.
            m_nWeight = ref(m_difference + m_nDifference);
        });
    }, HV_LOCATION);
}

void HVDWeightGoalStepQt::refresh_nweight() {
    guard_slot([this] {
        return recompute([this](HVDWeightGoal& goal) {
            goal.recompute_step_weight(m_vezaz, m_step + 1, goal.is_gaining());
            m_nWeight = goal.step_weight(m_step + 1);
            // Counted from this step's weight as typed, because recompute has written it to the
            // goal first.
            m_nDifference = goal.step_difference(m_step + 1);
        });
    }, HV_LOCATION);
}

void HVDWeightGoalStepQt::refresh_ndiff() {
    m_nDifference = m_difference;
    // Equal differences make the sum twice the first: 500 gives ref(1000).
    m_nWeight = ref(2 * m_difference);
    m_followDifference = true;
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}

void HVDWeightGoalStepQt::browse_date() {
    guard_slot([this] {
        // The picker starts from the date in the field and hands its choice to date_browsed.
        return HVDateTimeSelectQt::pick_date(this, &HVDWeightGoalStepQt::date_browsed, false, field_date(dateField),
                                             this);
    }, HV_LOCATION);
}

void HVDWeightGoalStepQt::date_browsed(HVDate date) {
    m_date = date;
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}

void HVDWeightGoalStepQt::browse_ndate() {
    guard_slot([this] {
        return HVDateTimeSelectQt::pick_date(this, &HVDWeightGoalStepQt::ndate_browsed, false,
                                             field_date(nDateField), this);
    }, HV_LOCATION);
}

void HVDWeightGoalStepQt::ndate_browsed(HVDate date) {
    m_nDate = date;
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}

// is_closing ignores a second press while the dialog is shutting. The goal must be written before
// update_data_all and the close; severity 2 or more at either step leaves the dialog open.
void HVDWeightGoalStepQt::ok_pressed() {
    if (is_closing()) return;
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    if (guard_slot([this] { return update_data_all(true); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

// Nothing has to be restored, as typing changed only the members.
void HVDWeightGoalStepQt::cancel_pressed() {
    if (is_closing()) return;
    guard_slot([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION);
}

// Stores the step, then regenerates the plan after it at the pace entered here.
void HVDWeightGoalStepQt::apply_steps() {
    if (is_closing()) return;
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    const int severity = guard_slot([this] {
        // A first step with equal differences, or with no successor, sets no pace of its own, so
        // the goal's target rate is used.
        if (m_step == 0 && (m_difference == m_nDifference || !m_hasNext))
            return m_goal->rebuild_steps(m_vezaz, false, 0);
        // The last step supplies its own difference; any other step supplies the one that leads to
        // the next.
        const double change = m_step > 0 && !m_hasNext ? m_difference : m_nDifference;
        // A pace of about zero cannot drive a rebuild; the values stored by apply stay and the
        // dialog closes normally.
        if (std::fabs(change) <= kNoChange) return HVErrC_ok;
        const double rate = m_goal->target_rate();
        // Steps are weekly and the rate is daily, so a change of 700 gives 100. The rate is lent
        // to the rebuild and then put back, which keeps the goal's own weekly figure as it was.
        m_goal->set_target_rate(std::fabs(change) / kDaysPerWeek);
        const int status = m_goal->rebuild_steps(m_vezaz, false, m_step);
        m_goal->set_target_rate(rate);
        return status;
    }, HV_LOCATION);
    if (severity >= 2) return;
    if (guard_slot([this] { return update_data_all(true); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

std::ostream& HVDWeightGoalStepQt::dump(std::ostream& out, int indent) const {
    HVDump d("WeightGoalStepQt", &out, indent);
    d.add("m_date", dump_text(m_date));
    d.add("m_weight", dump_text(m_weight));
    d.add("m_step", dump_text(m_step));
    d.add("m_nDate", dump_text(m_nDate));
    d.add("m_nWeight", dump_text(m_nWeight));
    d.add("m_nDifference", dump_text(m_nDifference));
    d.write_line("Base Class");
    HVDialogQt::dump(out, indent + 1);
    d.flush();
    return out;
}
