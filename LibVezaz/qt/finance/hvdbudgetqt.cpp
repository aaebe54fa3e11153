// The budget register: its view settings and the budget's own tests and commands.
#include "LibVezaz/qt/finance/hvdbudgetqt.h"

#include "LibGui/qt/window/hvslotqt.h"
#include "LibVezaz/qt/finance/hvdbudgeteditqt.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

// Adapts the general register page to a finance budget. The constant describes the page and is
// passed to the base constructor, after which the base works through the overrides. These look the
// budget up by the current record id, or hand an id to the finance manager, so that the page
// itself stores no budget pointer.
const HVDFinRegisterQt::Kind HVDBudgetQt::s_kind = {
    "HVDBudgetQt",
    "BudgetQt",
    410,
    463,
    "budgetDetails",
    false,
    0,
    false,
    "fin_budgets.html",
    "This page shows the transactions and details of a budget.",
    "Edit the budget settings.",
    "Balance the budget.",
    "Ctrl+F",
    "1sort_pressed( )",
    "Edit the budget details.",
    "Delete the budget.",
    "Balance this budget.",
    "Balance Budget",
    "Are you sure you want to balance this budget?",
    "Balance Budget",
    "Delete Budget",
    "Are you sure you want to delete this budget?",
    "Delete Budget",
    "Edit Budget",
    false,
    false,
    false,
    true,
    false,
    false,
    false,
    false,
    "BudgetTotal",
};

HVDBudgetQt::HVDBudgetQt(QWidget* parent) : HVDFinRegisterQt(s_kind, parent) { init_buttons(); }

HVDBudgetQt::~HVDBudgetQt() = default;

// Without a database the result is null, which covers the time before set_budget has supplied one;
// an id the manager does not find gives null too.
HVDBudget* HVDBudgetQt::budget() const {
    return vezaz() != nullptr ? vezaz()->finance_mgr()->find_budget(record_id()) : nullptr;
}

bool HVDBudgetQt::read_view(View& view) const { return view_of(budget(), view); }

// Like write_ranges, this runs on the budget on show; budget() must not be null here.
void HVDBudgetQt::write_order(bool order) { budget()->set_order(order); }

void HVDBudgetQt::write_ranges(const std::string& lockRange, const std::string& futureRange) {
    set_ranges(budget(), lockRange, futureRange);
}

// Tests the id it is given, not the current one, and needs a database to look in.
bool HVDBudgetQt::record_exists(int id) const { return vezaz()->finance_mgr()->find_budget(id) != nullptr; }

bool HVDBudgetQt::record_unused(int id) const { return vezaz()->finance_mgr()->budget_unused(id); }

bool HVDBudgetQt::record_has_cleared() const { return vezaz()->finance_mgr()->budget_has_cleared(record_id()); }

int HVDBudgetQt::lock_record_cleared() { return vezaz()->finance_mgr()->lock_budget_cleared(record_id()); }

std::string HVDBudgetQt::summary_markup(bool narrow) const {
    return HVFinanceData::budget_summary_markup(vezaz(), record_id(), narrow);
}

// The budget already exists, so the dialog is opened with creating set to false, and the callback
// is passed on unchanged.
int HVDBudgetQt::edit_record(const HVSlotQt& callback) {
    return HVDBudgetEditQt::edit_budget(vezaz(), record_id(), false, callback, dialog_parent(this));
}
