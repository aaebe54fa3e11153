// The account register: its view settings and the account's own tests and commands.
#include "LibVezaz/qt/finance/hvdaccountqt.h"

#include "LibGui/qt/window/hvslotqt.h"
#include "LibVezaz/qt/finance/hvdaccounteditqt.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

// Adapts the general register page to a finance account. The constant holds the page's texts and
// switches and goes to the base constructor; the overrides then answer the base's questions by
// passing the current record id, or an id it supplies, to the finance manager. The account is
// looked up afresh for each use, so no pointer to it is held between calls.
const HVDFinRegisterQt::Kind HVDAccountQt::s_kind = {
    "HVDAccountQt",
    "AccountQt",
    400,
    594,
    "accountDetails",
    true,
    2,
    true,
    "fin_accounts.html",
    "This page shows the transactions and details of an account.",
    "Edit the account settings.",
    "Balance the account.",
    "",
    "1order_pressed( )",
    "Edit the account details.",
    "Delete the account.",
    "Balance this account.",
    "Balance Account",
    "Are you sure you want to balance this account?",
    "Balance Account",
    "Delete Account",
    "Are you sure you want to delete this account?",
    "Delete Account",
    "Edit Account",
    true,
    true,
    true,
    false,
    true,
    true,
    true,
    true,
    "AccountTotal",
};

HVDAccountQt::HVDAccountQt(QWidget* parent) : HVDFinRegisterQt(s_kind, parent) { init_buttons(); }

HVDAccountQt::~HVDAccountQt() = default;

// Null when no database is set or when the manager finds no account with the current id.
HVDAccount* HVDAccountQt::account() const {
    return vezaz() != nullptr ? vezaz()->finance_mgr()->find_account(record_id()) : nullptr;
}

bool HVDAccountQt::read_view(View& view) const { return view_of(account(), view); }

// Needs an account on show, since the result of account() is used directly.
void HVDAccountQt::write_order(bool order) { account()->set_order(order); }

void HVDAccountQt::write_ranges(const std::string& lockRange, const std::string& futureRange) {
    set_ranges(account(), lockRange, futureRange);
}

// Takes the id as an argument, so it can be asked about a record other than the one on show; a
// database must be set.
bool HVDAccountQt::record_exists(int id) const { return vezaz()->finance_mgr()->find_account(id) != nullptr; }

bool HVDAccountQt::record_unused(int id) const { return vezaz()->finance_mgr()->account_unused(id); }

bool HVDAccountQt::record_has_cleared() const { return vezaz()->finance_mgr()->account_has_cleared(record_id()); }

int HVDAccountQt::lock_record_cleared() { return vezaz()->finance_mgr()->lock_account_cleared(record_id()); }

std::string HVDAccountQt::summary_markup(bool narrow) const {
    return HVFinanceData::account_summary_markup(vezaz(), record_id(), narrow);
}

int HVDAccountQt::edit_record(const HVSlotQt& callback) {
    // The false says that the account existed before the dialog, so Cancel must not remove it.
    return HVDAccountEditQt::edit_account(vezaz(), record_id(), false, callback, dialog_parent(this));
}
