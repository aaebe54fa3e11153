// The finance manager's hooks, creation, look-ups, view settings, checks and locking.
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvnewrecordguard.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <cmath>
#include <ostream>
#include <utility>

namespace {

// Creates the finance records of one vezaz, finds them by id or name, changes the view settings
// and answers whether an account or budget is used, cleared or settled. The containers and
// settings are held in HVFinanceData, reached through m_data, while look-ups by id go through the
// vezaz. live_of and live_cast leave out records in state 'D', so the searches and checks work on
// live records, whereas the counts and the access by index use the containers as they are. After a
// load the balances are rebuilt before the references are repaired.
const double kSettledTolerance = 1e-6;

// Null counts as not live, so the result of a look-up can be passed in unchecked.
bool is_live(const HVDBObject* record) { return record != nullptr && record->state() != 'D'; }

// The result is a snapshot in container order: a record added or deleted later does not change it.
template <class T>
std::vector<T*> live_of(const HVDBContainer<T>& container) {
    std::vector<T*> live;
    live.reserve(container.size());
    for (int i = 0; i < container.size(); ++i)
        if (is_live(container.at(i))) live.push_back(container.at(i));
    return live;
}

// The cast turns the id of another kind of record into null, so find_budget given an account's id
// finds nothing. Null goes through is_live and comes back as null.
template <class T>
T* live_cast(HVDBObject* object) {
    return is_live(object) ? dynamic_cast<T*>(object) : nullptr;
}

// When two records share a name, the first in container order is the one found.
template <class T>
T* named_in(const std::vector<T*>& records, const std::string& name) {
    for (T* record : records)
        if (record->name() == name) return record;
    return nullptr;
}

// The empty string is static so that a reference to it outlives the call; a temporary would be
// gone by the time the caller read it.
template <class T>
const std::string& name_or_empty(const T* record) {
    static const std::string empty;
    return record != nullptr ? record->name() : empty;
}

// Counts up from 1 for all managers together, so a new manager and each load get a stamp of their
// own, and one remembered from before a load no longer matches.
int next_load_stamp() {
    static int stamp = 0;
    return ++stamp;
}

}  // namespace

HVFinanceMgr::HVFinanceMgr(HVVezaz* vezaz, HVFinanceData* data)
    : HVVezazMgr(vezaz), m_data(data), m_firstRollover(false), m_loadStamp(next_load_stamp()) {}

HVFinanceMgr::~HVFinanceMgr() = default;

std::ostream& HVFinanceMgr::dump(std::ostream& out, int indent) const {
    {
        HVDump d("HVFinanceMgr", &out, indent);
        d.add("m_firstRollover", dump_text(m_firstRollover));
        d.write_line("Base Class");
    }
    return HVVezazMgr::dump(out, indent + 1);
}

// ---------------------------------------------------------------------------
// Hooks

// A load (undo and redo read the data again too) frees the records the sets
// pointed at: they are emptied before anything reads them. The first pass
// after every load rolls the repeating transactions over.
int HVFinanceMgr::after_load() {
    m_firstRollover = false;
    m_loadStamp = next_load_stamp();
    // The references are repaired only when the rebuild succeeds, as the || stops at the first
    // failure.
    if (is_error(rebuild_balances()) || is_error(repair_references())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVFinanceMgr::recalculate(int kind) {
    // A status that is not an error is passed on as it came, not flattened to ok.
    const int status = daily_update(kind);
    return is_error(status) ? trace_error(HV_LOCATION) : status;
}

int HVFinanceMgr::after_resolve() { return rebuild_balances(); }

int HVFinanceMgr::after_sync() { return rebuild_balances(); }

// Only live transactions count: accounts and budgets without a transaction do not make content.
bool HVFinanceMgr::has_content() const { return !live_transactions().empty(); }

// ---------------------------------------------------------------------------
// Creation

// Stored files carry the container tag as member tag too: new records do the same.
template <class T>
int HVFinanceMgr::add_new(T* record, T*& out, const std::string& tag) {
    out = record;
    int status;
    {
        // The guard spans the adding and the check after it, and ends before the outcome is
        // reported.
        HVNewRecordGuard guard(*m_vezaz, record);
        status = m_vezaz->add_object(record, m_vezaz, tag, tag, -1, std::string(), -1);
        // The record counts as added only if it has an id and the vezaz finds this very pointer
        // under it. The check belongs inside the guard's block, where record is still read; after
        // the block only out is used.
        if (record->id() < 0 || m_vezaz->find_object(record->id()) != record) out = nullptr;
    }
    // An error clears out even when the record was found, so a caller sees either ok with a record
    // or a failure with null. A failed status is traced, while a record missing despite an ok
    // status is reported as a new error.
    if (is_error(status) || out == nullptr) {
        out = nullptr;
        return is_error(status) ? trace_error(HV_LOCATION) : report_error(HVErrC_InvalidState, HV_LOCATION, "Record not added");
    }
    return HVErrC_ok;
}

int HVFinanceMgr::create_account(HVDAccount*& out) {
    return is_error(add_new(new HVDAccount(), out, HVVezazTag_Account)) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVFinanceMgr::create_budget(HVDBudget*& out) {
    return is_error(add_new(new HVDBudget(), out, HVVezazTag_Budget)) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVFinanceMgr::create_transaction(HVDTransaction*& out, int type) {
    return is_error(add_new(new HVDTransaction(type), out, HVVezazTag_Transaction)) ? trace_error(HV_LOCATION)
                                                                                      : HVErrC_ok;
}

// ---------------------------------------------------------------------------
// Look-ups

std::vector<HVDTransaction*> HVFinanceMgr::live_transactions() const {
    // Each call walks the container and builds a new vector, so a caller that loops should keep
    // the result.
    return live_of(m_data->m_transactionContainer);
}

std::vector<HVDAccount*> HVFinanceMgr::live_accounts() const { return live_of(m_data->m_accountContainer); }

std::vector<HVDBudget*> HVFinanceMgr::live_budgets() const { return live_of(m_data->m_budgetContainer); }

HVDAccount* HVFinanceMgr::find_account(int id) const { return live_cast<HVDAccount>(m_vezaz->find_object(id)); }

HVDBudget* HVFinanceMgr::find_budget(int id) const { return live_cast<HVDBudget>(m_vezaz->find_object(id)); }

HVDTransaction* HVFinanceMgr::find_transaction(int id) const {
    return live_cast<HVDTransaction>(m_vezaz->find_object(id));
}

// Counts records in state 'D' too, and account_at can return one; live_accounts leaves them out.
int HVFinanceMgr::account_count() const { return m_data->m_accountContainer.size(); }

int HVFinanceMgr::budget_count() const { return m_data->m_budgetContainer.size(); }

HVDAccount* HVFinanceMgr::account_at(int index) const { return m_data->m_accountContainer.at(index); }

HVDBudget* HVFinanceMgr::budget_at(int index) const { return m_data->m_budgetContainer.at(index); }

HVDAccount* HVFinanceMgr::account_by_name(const std::string& name) const { return named_in(live_accounts(), name); }

HVDBudget* HVFinanceMgr::budget_by_name(const std::string& name) const { return named_in(live_budgets(), name); }

const std::string& HVFinanceMgr::account_name(int id) const { return name_or_empty(find_account(id)); }

const std::string& HVFinanceMgr::budget_name(int id) const { return name_or_empty(find_budget(id)); }

// ---------------------------------------------------------------------------
// View settings

bool HVFinanceMgr::narrow_view() const { return m_data->m_narrowView; }

bool HVFinanceMgr::account_tree() const { return m_data->m_accountTree; }

bool HVFinanceMgr::budget_tree() const { return m_data->m_budgetTree; }

const std::string& HVFinanceMgr::budget_breakdown() const { return m_data->m_budgetBreakdown; }

// The member is a reference into m_data, but the vezaz is what gets marked, because the settings
// are stored with its entry. Setting the same value again marks nothing, and the location passed
// in is that of the public setter.
void HVFinanceMgr::set_view_flag(bool& member, bool value, const std::string& location) {
    if (member == value) return;
    member = value;
    m_vezaz->mark_modified(location, true);
}

void HVFinanceMgr::set_narrow_view(bool narrow) { set_view_flag(m_data->m_narrowView, narrow, HV_LOCATION); }

void HVFinanceMgr::set_account_tree(bool tree) { set_view_flag(m_data->m_accountTree, tree, HV_LOCATION); }

void HVFinanceMgr::set_budget_tree(bool tree) { set_view_flag(m_data->m_budgetTree, tree, HV_LOCATION); }

void HVFinanceMgr::set_budget_breakdown(const std::string& breakdown) {
    if (m_data->m_budgetBreakdown == breakdown) return;
    m_data->m_budgetBreakdown = breakdown;
    m_vezaz->mark_modified(HV_LOCATION, true);
}

// ---------------------------------------------------------------------------
// Checks and locking

namespace {

// Whether some or every side of an owner, on the two given sides of the
// transactions, passes the test of its state.
enum class Quantifier { Some, Every };

// Looks at both sides of each transaction and skips those of other owners. Some ends at the first
// side that passes, Every at the first that fails. For sides in the states Locked and Cleared,
// is_locked_state gives true under Some and false under Every. An owner on no side at all gives
// false under Some and true under Every.
template <class Sides, class Test>
bool sides_of_owner(const std::vector<HVDTransaction*>& transactions, int id, Sides sides, Quantifier q, Test test) {
    for (const HVDTransaction* t : transactions) {
        const auto pair = sides(t);
        for (const auto& side : {pair.first, pair.second}) {
            if (side.first != id) continue;
            const bool passes = test(side.second);
            if (q == Quantifier::Some && passes) return true;
            if (q == Quantifier::Every && !passes) return false;
        }
    }
    return q == Quantifier::Every;
}

using SidePair = std::pair<std::pair<int, int>, std::pair<int, int>>;

// Each side is an id and then its state; sides_of_owner and lock_cleared rely on that order when
// they compare the first with the owner.
SidePair account_sides(const HVDTransaction* t) {
    return {{t->from_account(), t->from_state()}, {t->to_account(), t->to_state()}};
}

SidePair budget_sides(const HVDTransaction* t) {
    return {{t->from_budget(), t->from_budget_state()}, {t->to_budget(), t->to_budget_state()}};
}

bool is_exactly_cleared(int state) { return state == HVDTransaction::Cleared; }
bool is_locked_state(int state) { return state == HVDTransaction::Locked; }
// Lets each state pass, so that Some only asks whether the owner appears on a side.
bool any_state(int) { return true; }

// set_state locks every side of the transaction that names the owner.
template <class Sides>
void lock_cleared(const std::vector<HVDTransaction*>& transactions, int id, Sides sides) {
    for (HVDTransaction* t : transactions) {
        const SidePair pair = sides(t);
        // Id and state must match on the same side: a Cleared side of another account does not
        // count. If the owner is on both sides, one Cleared side is enough, and set_state is still
        // called only once.
        const bool cleared = (pair.first.first == id && is_exactly_cleared(pair.first.second)) ||
                             (pair.second.first == id && is_exactly_cleared(pair.second.second));
        if (cleared) t->set_state(id, HVDTransaction::Locked, false);
    }
}

}  // namespace

bool HVFinanceMgr::account_has_cleared(int id) const {
    return sides_of_owner(live_transactions(), id, account_sides, Quantifier::Some, is_exactly_cleared);
}

bool HVFinanceMgr::budget_has_cleared(int id) const {
    return sides_of_owner(live_transactions(), id, budget_sides, Quantifier::Some, is_exactly_cleared);
}

bool HVFinanceMgr::account_unused(int id) const {
    return !sides_of_owner(live_transactions(), id, account_sides, Quantifier::Some, any_state);
}

bool HVFinanceMgr::budget_unused(int id) const {
    return !sides_of_owner(live_transactions(), id, budget_sides, Quantifier::Some, any_state);
}

bool HVFinanceMgr::account_settled(int id) const {
    // An account without live transactions passes this test, which leaves the decision to the
    // balance.
    if (!sides_of_owner(live_transactions(), id, account_sides, Quantifier::Every, is_locked_state)) return false;
    // Sums of doubles seldom come back to exactly zero: 0.1 + 0.2 - 0.3 leaves about 5.5e-17,
    // which passes, while a remaining 0.01 does not. A NaN balance fails the comparison and so
    // counts as not settled.
    return std::fabs(balance(id, -1, 0, 0, HVDateSlot())) <= kSettledTolerance;
}

// True for a budget that no live transaction names; budget_unused tells that case apart.
bool HVFinanceMgr::budget_all_locked(int id) const {
    return sides_of_owner(live_transactions(), id, budget_sides, Quantifier::Every, is_locked_state);
}

int HVFinanceMgr::lock_account_cleared(int id) {
    // Only sides that are exactly Cleared lead to a lock, so a second call finds nothing left to
    // do, and an unknown id changes nothing and still returns ok.
    lock_cleared(live_transactions(), id, account_sides);
    return HVErrC_ok;
}

int HVFinanceMgr::lock_budget_cleared(int id) {
    lock_cleared(live_transactions(), id, budget_sides);
    return HVErrC_ok;
}
