// The target editor's work: its choices and amounts, categories and related target, what
// typing changes and its apply.
#include "LibVezaz/qt/cal/hvdcaltargeteditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/dialog/hvselectboxqt.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibVezaz/qt/cal/hvcaleditorrun.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// Edits a target in place: the slots write each change straight into m_target, and most of them
// then call refresh, which reloads the whole dialog from it. That keeps fields that depend on each
// other in step, such as units and amounts. Ok commits the edit under an undo label, while Cancel
// has the vezaz restore the target; either one closes the dialog only if its work succeeded. Since
// the target may be gone once the dialog is closing, the slots first check is_closing.
const char kUndoLabel[] = "Edit Target";
const int kDailyPeriod = 0;
const int kMeasurementScope = 0;

std::string amount_text(double amount, int units) {
    return HVUnits::format_unit_value(amount, units, -1, true, false);
}

// These two periods get the "Monthly" heading; any other reads "Weekly", which stays hidden for
// the daily period.
bool is_monthly(int period) { return period == 20 || period == 200; }

// The combos keep ids in their item data, so a row index must not be used as an id. An index of -1
// would come back as 0, which can be a real id, so callers have to turn it away first.
int combo_id(const QComboBox* combo, int index) { return combo->itemData(index).toInt(); }

}  // namespace

// The constructor only builds the widgets. The buttons do nothing until set_up has connected them,
// so whoever creates the dialog must call that as well.
HVDCalTargetEditQt::HVDCalTargetEditQt(HVVezaz* vezaz, HVDCalTarget* target, QWidget* parent)
    : HVDialogQt(parent), m_vezaz(vezaz), m_target(target) {
    setupUi(this);
}

HVDCalTargetEditQt::~HVDCalTargetEditQt() {}

// The shared helper makes or finds the target and calls the lambda for the dialog, which is fully
// connected before it is handed back.
int HVDCalTargetEditQt::open(HVVezaz* vezaz, int targetId, QWidget* parent) {
    return open_cal_record_editor<HVDCalTarget>(
        vezaz, targetId, &HVCalMgr::new_target, &HVCalMgr::find_target, "Assertion Failed: target != nullptr",
        [parent, vezaz](HVDCalTarget* target, bool) {
            auto* dialog = new HVDCalTargetEditQt(vezaz, target, parent);
            dialog->set_up(false);
            return dialog;
        });
}

int HVDCalTargetEditQt::set_up(bool again) {
    if (again) initialise_dialog();
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_ok_cancel_connected(this, &HVDCalTargetEditQt::ok_pressed, this,
                                       &HVDCalTargetEditQt::cancel_pressed);
    buttonBox->add_help_button(this, "cal_targetedit.html", "This lets you set the values for a target.");
    scrollArea->set_scroll_mode(1, 0, 0);
    connect(categoryButton, &QPushButton::clicked, this, &HVDCalTargetEditQt::add_category);
    // clicked is used and not toggled, because fill_categories sets this box from code on every
    // refresh, and only a user's click should reach exclude_changed.
    connect(excludeCheckbox, &QCheckBox::clicked, this, &HVDCalTargetEditQt::exclude_changed);
    connect(categoryTree, &HVTreeWidgetQt::tick_changed, this, &HVDCalTargetEditQt::category_changed);
    // Closing or accepting the dialog by way of the base class takes the same path as the buttons,
    // so an edit is always either cancelled or committed.
    connect(this, &HVDialogQt::reject_dialog, this, &HVDCalTargetEditQt::cancel_pressed);
    connect(this, &HVDialogQt::accept_dialog, this, &HVDCalTargetEditQt::ok_pressed);
    return HVErrC_ok;
}

std::ostream& HVDCalTargetEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("TargetEditQt", &out, indent);
    d.write_line("Base Class");
    HVDialogQt::dump(out, indent + 1);
    d.flush();
    return out;
}

// ---------------------------------------------------------------- refresh

int HVDCalTargetEditQt::update_display() {
    // Once closing, a new target may already be gone again (Cancel removed it).
    if (is_closing()) return HVErrC_ok;
    // Calculated ranges must be up to date before any field below reads them.
    if (is_error(m_vezaz->cal_mgr()->recalculate_targets(HVDate::now()))) return trace_error(HV_LOCATION);
    if (is_error(fill_combos())) return trace_error(HV_LOCATION);
    labelField->set_text(m_target->name(), true, false);
    {
        // setChecked would otherwise emit toggled, whose slot recalculates and refreshes, and so
        // comes back into this method.
        const QSignalBlocker blocker(rdiCheckbox);
        rdiCheckbox->setChecked(m_target->is_calculated());
    }
    fill_amounts();
    fill_categories();
    show_period_columns();
    fill_related();
    return HVErrC_ok;
}

// Each refill is silent: a combo filled afresh must not pass its first item
// back into the target as a choice.
int HVDCalTargetEditQt::fill_combos() {
    HVCalMgr* manager = m_vezaz->cal_mgr();
    HVIdString scopes, periods;
    // The units on offer depend on the value, so a new value needs this list filled again. The
    // first failure stops the remaining fills.
    if (is_error(fill_id_combo(valueCombo, manager->value_list(), m_target->value_id())) ||
        is_error(fill_id_combo(unitsCombo, manager->unit_list(m_target->value_id()), m_target->units())) ||
        is_error(fill_id_combo(typeCombo, HVDCalTarget::target_scope_choices(scopes), m_target->scope())) ||
        is_error(fill_id_combo(periodCombo, HVDCalTarget::target_period_choices(periods), m_target->period())))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The field being typed in keeps its text; the others follow what it stored.
void HVDCalTargetEditQt::fill_amounts() {
    const bool typed = !m_target->is_calculated();
    const int units = m_target->units();
    const struct {
        HVLineEditQt* field;
        double amount;
    } amounts[] = {{minimumDailyField, m_target->minimum()},
                   {maximumDailyField, m_target->maximum()},
                   {minimumTotalField, m_target->period_minimum()},
                   {maximumTotalField, m_target->period_maximum()}};
    for (const auto& a : amounts) {
        // The range of a calculated target is worked out by the manager, so it cannot be typed
        // over.
        a.field->setEnabled(typed);
        // All four are rewritten even if only one was edited, since the daily and the total
        // amounts describe the same range.
        a.field->set_text(amount_text(a.amount, units), true, true);
    }
}

void HVDCalTargetEditQt::fill_categories() {
    const std::vector<std::string>& categories = m_target->categories();
    categoryTree->begin_fill();
    categoryTree->m_tickedIds.clear();
    // A row's id is the category's position in the target's list at the time of this fill. Every
    // row starts ticked, because only categories already chosen are listed.
    for (size_t i = 0; i < categories.size(); ++i) categoryTree->add_choice(HVId(int(i), -1, -1), categories[i], true);
    categoryTree->end_fill();
    const bool exclude = m_target->exclude_mode();
    categoryTree->headerItem()->setText(0, exclude ? "Exclude" : "Include");
    excludeCheckbox->setChecked(exclude);
    // Without categories there is nothing to include or exclude, so the label takes the place of
    // the list and its check box.
    const bool any = !categories.empty();
    categoryLabel->setVisible(!any);
    categoryTree->setVisible(any);
    excludeCheckbox->setVisible(any);
}

void HVDCalTargetEditQt::show_period_columns() {
    const int period = m_target->period();
    // A daily target has no separate totals, so both total fields and their labels are hidden.
    const bool totals = period != kDailyPeriod;
    maximumTotalLabel->setText(is_monthly(period) ? "Monthly" : "Weekly");
    for (QWidget* w : std::initializer_list<QWidget*>{minimumTotalLabel, maximumTotalLabel, minimumTotalField,
                                                      maximumTotalField})
        w->setVisible(totals);
}

// Only measurements relate to one another.
void HVDCalTargetEditQt::fill_related() {
    HVIdString names;
    // The id -1 stands for no related target, and choosing this entry stores that same value.
    names.add(HVId(-1, -1, -1), "<None>");
    const HVPtrArray<HVDCalTarget> targets = m_vezaz->cal_mgr()->targets_in_order();
    for (int i = 0; i < targets.size(); ++i) {
        const HVDCalTarget* other = targets.at(i);
        // The target itself is left out, so it cannot be related to itself.
        if (other != m_target && other->scope() == kMeasurementScope)
            names.add(HVId(other->id(), -1, -1), other->name());
    }
    relatedCombo->fill_choices(names, HVId(m_target->related(), -1, -1));
    const bool measurement = m_target->scope() == kMeasurementScope;
    relatedLabel->setVisible(measurement);
    relatedCombo->setVisible(measurement);
}

// An error in the reload is dealt with by guard_slot and does not reach the slot that called; the
// result is dropped here.
void HVDCalTargetEditQt::refresh() { guard_slot([this] { return update_display(); }, HV_LOCATION); }

// ---------------------------------------------------------------- slots

void HVDCalTargetEditQt::on_valueCombo_currentIndexChanged(int index) {
    // Qt reports -1 when a combo has no current item, which is not a choice to store.
    if (is_closing() || index < 0) return;
    m_vezaz->cal_mgr()->set_target_value(m_target, combo_id(valueCombo, index));
    // Choosing a value also replaces the target's name, including one typed by hand. The refresh
    // then shows the new name and the units that fit the value.
    m_target->set_name(valueCombo->itemText(index).toStdString());
    refresh();
}

void HVDCalTargetEditQt::on_labelField_textChanged(QString text) {
    // No refresh is needed, as no other field of the dialog depends on the name.
    if (!is_closing()) m_target->set_name(text.toStdString());
}

void HVDCalTargetEditQt::on_unitsCombo_currentIndexChanged(int index) {
    if (is_closing() || index < 0) return;
    m_target->set_units(combo_id(unitsCombo, index));
    // The stored amounts are written out again in the new units.
    refresh();
}

void HVDCalTargetEditQt::on_rdiCheckbox_toggled(bool checked) {
    if (is_closing()) return;
    m_target->set_calculated(checked);
    // A result of 2 or more means the recalculation failed, and the fields are then left as they
    // are.
    if (guard_slot([this] { return m_vezaz->cal_mgr()->recalculate_targets(HVDate::now()); }, HV_LOCATION) < 2)
        refresh();
}

// The setters are passed in so that four fields can share this code. The daily fields pass null
// for the total and always use the daily setter. A total field uses its own setter for 0 or more:
// 70 typed as a weekly minimum goes to set_period_minimum, while a negative result goes to
// set_minimum.
void HVDCalTargetEditQt::amount_typed(const QString& text, void (HVDCalTarget::*daily)(double),
                                      void (HVDCalTarget::*total)(double)) {
    if (is_closing()) return;
    const double amount = HVUnits::parse_unit_value(text.toStdString(), m_target->units(), true);
    // An emptied total is no bound, stored as such and not as a share of -1.
    if (total != nullptr && amount >= 0)
        (m_target->*total)(amount);
    else
        (m_target->*daily)(amount);
    refresh();
}

void HVDCalTargetEditQt::on_minimumDailyField_textChanged(QString text) {
    amount_typed(text, &HVDCalTarget::set_minimum, nullptr);
}

void HVDCalTargetEditQt::on_maximumDailyField_textChanged(QString text) {
    amount_typed(text, &HVDCalTarget::set_maximum, nullptr);
}

void HVDCalTargetEditQt::on_minimumTotalField_textChanged(QString text) {
    amount_typed(text, &HVDCalTarget::set_minimum, &HVDCalTarget::set_period_minimum);
}

void HVDCalTargetEditQt::on_maximumTotalField_textChanged(QString text) {
    amount_typed(text, &HVDCalTarget::set_maximum, &HVDCalTarget::set_period_maximum);
}

void HVDCalTargetEditQt::on_periodCombo_currentIndexChanged(int index) {
    if (is_closing() || index < 0) return;
    m_target->set_period(combo_id(periodCombo, index), false);
    // The refresh shows or hides the total columns and rewrites the amounts for the new period.
    refresh();
}

// The related row follows at the next refresh.
void HVDCalTargetEditQt::on_typeCombo_currentIndexChanged(int index) {
    if (!is_closing() && index >= 0) m_target->set_scope(combo_id(typeCombo, index));
}

void HVDCalTargetEditQt::add_category() {
    // Food targets and other targets are offered different categories.
    const std::vector<std::string> choices = m_vezaz->cal_mgr()->input_categories(m_target->is_food());
    guard_slot(
        [&] {
            // The choice is not returned here but arrives later through category_added.
            return HVSelectBoxQt::select(this, &HVDCalTargetEditQt::category_added, "Category", "Select a category",
                                         choices, false, this);
        },
        HV_LOCATION);
}

void HVDCalTargetEditQt::category_added(string category) {
    if (is_closing() || category.empty()) return;
    std::vector<std::string> categories = m_target->categories();
    // A category already listed is not added twice.
    if (std::find(categories.begin(), categories.end(), category) == categories.end()) {
        categories.push_back(category);
        std::sort(categories.begin(), categories.end());
        m_target->set_categories(categories);
    }
    // Sorting can move categories to other positions, and the rows' ids are positions, so the list
    // has to be filled again.
    refresh();
}

// The unticked rows stay listed until the next refresh.
void HVDCalTargetEditQt::category_changed() {
    if (is_closing()) return;
    const std::vector<std::string>& listed = m_target->categories();
    std::vector<std::string> kept;
    for (const HVId& id : categoryTree->m_tickedIds)
        if (id.m_id >= 0 && id.m_id < int(listed.size())) kept.push_back(listed[size_t(id.m_id)]);
    m_target->set_categories(kept);
}

void HVDCalTargetEditQt::exclude_changed() {
    if (is_closing()) return;
    m_target->set_exclude_mode(excludeCheckbox->isChecked());
    // This brings the list's heading into line with the new mode.
    refresh();
}

void HVDCalTargetEditQt::on_relatedCombo_idSelected(HVId id) {
    if (is_closing()) return;
    m_target->set_related(id.m_id);
    refresh();
}

// ---------------------------------------------------------------- ending

int HVDCalTargetEditQt::apply(bool ok) {
    // The check box is stored even when ok is false; only the commit depends on it.
    m_target->set_exclude_mode(excludeCheckbox->isChecked());
    if (!ok) return HVErrC_ok;
    try {
        if (is_error(m_vezaz->commit_edit(m_target->id(), kUndoLabel))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void HVDCalTargetEditQt::ok_pressed() {
    // The Ok button and the base class's accept signal both lead here, so a second call while
    // closing must not commit again.
    if (is_closing()) return;
    // If the commit fails, the dialog stays open with the edits still in the target, and the user
    // can try again or cancel.
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

// The restored target holds no calculated range (none is stored): it is
// worked out again at once, as the lists show it next.
void HVDCalTargetEditQt::cancel_pressed() {
    if (is_closing()) return;
    const auto cancel = [this] {
        // For a new target this may remove the target itself, so nothing after this line may use
        // m_target.
        if (is_error(m_vezaz->cancel_edit(m_target->id()))) return trace_error(HV_LOCATION);
        return m_vezaz->cal_mgr()->recalculate_targets(HVDate::now());
    };
    // As with Ok, a failure keeps the dialog open.
    if (guard_slot(cancel, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION);
}
