// The finance manager's sums, selections, search, span and reference repair.
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibObject/object/hvidlist.h"
#include "LibCore/textstr/textconvert.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <cstdio>
#include <utility>

namespace {

// Whether a period counts every transaction: its end minus its start is zero.
bool spans_all(const HVDateSlot& period) { return period.m_end.duration_since(period.m_start).equals_seconds(0); }

// Whether one side pair (an account and a budget side) of t belongs to the selection.
bool side_selected(const HVDTransaction& t, int sideAccount, int sideBudget, int accountId, int budgetId,
                   int minAccountState, int minBudgetState) {
    // With neither id given, a side counts only when it names both an account and a budget. A side
    // with account 3 and no budget therefore adds nothing to the overall figure.
    if (accountId < 0 && budgetId < 0) return sideAccount >= 0 && sideBudget >= 0;
    // A negative id leaves its half of the pair unrestricted. Otherwise the side must name that
    // id, and the state the transaction holds for it must reach the minimum.
    const bool account = accountId < 0 || (sideAccount == accountId && t.state_for(accountId) >= minAccountState);
    const bool budget = budgetId < 0 || (sideBudget == budgetId && t.state_for(budgetId) >= minBudgetState);
    return account && budget;
}

}  // namespace

// The two sides are judged separately: money leaves the from side and reaches the to side. A
// transfer of 50 within the selected account, with no budget asked for, gives -50 + 50 = 0, while
// one to another account gives -50.
double HVFinanceMgr::signed_in_selection(const HVDTransaction& t, int accountId, int budgetId, int minAccountState,
                                         int minBudgetState, const HVDateSlot& period, bool allPeriod) {
    // The caller works out allPeriod once for its whole loop, and when it is set the transaction's
    // date is not looked at.
    if (!allPeriod && !period.contains(t.when())) return 0.0;
    double sum = 0.0;
    if (side_selected(t, t.from_account(), t.from_budget(), accountId, budgetId, minAccountState, minBudgetState))
        sum -= t.amount();
    if (side_selected(t, t.to_account(), t.to_budget(), accountId, budgetId, minAccountState, minBudgetState))
        sum += t.amount();
    return sum;
}

double HVFinanceMgr::balance(int accountId, int budgetId, int minAccountState, int minBudgetState,
                             const HVDateSlot& period) const {
    const bool all = spans_all(period);
    double sum = 0.0;
    for (const HVDTransaction* t : live_transactions())
        sum += signed_in_selection(*t, accountId, budgetId, minAccountState, minBudgetState, period, all);
    return sum;
}

// The entries may shorten the work only when they run parallel to among, entry i describing
// transaction i. Only the two sizes are compared here, so the caller must keep the order the same.
// With differing sizes every transaction goes through the period test in signed_in_selection.
double HVFinanceMgr::balance_among(const HVPtrArray<HVDTransaction>& among, int accountId, int budgetId,
                                   int minAccountState, int minBudgetState, const HVDateSlot& period,
                                   const std::vector<HVDTransactionSet::Entry>& entries) {
    const bool all = spans_all(period);
    const bool keyed = !all && entries.size() == static_cast<size_t>(among.size());
    const HVDTimeKey::Slot periodKeys(period);
    double sum = 0.0;
    for (int i = 0; i < among.size(); ++i) {
        // One outside the period adds nothing: its entry's key spares a look at the transaction.
        const HVDTransactionSet::Entry* entry = keyed ? &entries[static_cast<size_t>(i)] : nullptr;
        if (entry != nullptr && !periodKeys.contains(entry->transaction->when(), entry->when)) continue;
        const HVDTransaction* t = among.at(i);
        // The list comes from the caller and may hold records in state 'D', which must not count
        // towards the sum.
        if (t->state() != 'D')
            sum += signed_in_selection(*t, accountId, budgetId, minAccountState, minBudgetState, period, all);
    }
    return sum;
}

int HVFinanceMgr::collect_transactions(int ownerId, int minState, int maxState, int minSlotState, int maxSlotState,
                                       const HVDateSlot& period, HVPtrArray<HVDTransaction>& out, int order) {
    return choose_transactions(ownerId, minState, maxState, minSlotState, maxSlotState, period, out, order, nullptr);
}

// The sets' entries from the rebuild's walk stand for the transactions until
// one changes: the change log tells.
int HVFinanceMgr::choose_transactions(int ownerId, int minState, int maxState, int minSlotState, int maxSlotState,
                                      const HVDateSlot& period, HVPtrArray<HVDTransaction>& out, int order,
                                      std::vector<int>* ids) {
    // The array only borrows the records. One that manages deletion would delete them along with
    // itself, so it is refused before anything is selected.
    if (out.manages_deletion())
        return report_error(HVErrC_ArrayEmpty, HV_LOCATION, "Array is managed, should not be managed...");
    HVDTransactionSet* set = nullptr;
    // A negative owner means the manager's own set of all transactions. Any other id is looked up
    // among the accounts first and then among the budgets.
    if (ownerId < 0) set = this;
    else if (HVDAccount* account = find_account(ownerId)) set = account;
    else if (HVDBudget* budget = find_budget(ownerId)) set = budget;
    // An id that names neither an account nor a budget is no error: the call succeeds, and out and
    // ids stay as they came.
    if (set == nullptr) return HVErrC_ok;
    if (ownerId < 0) out.clear();
    // The callback is a local that captures this and is handed over by address, so select may use
    // it only while the call runs.
    const HVDTransactionSet::ChangedSince changedSince = [this](int counter) {
        return transactions_changed_since(counter);
    };
    if (is_error(set->select(minState, maxState, minSlotState, maxSlotState, period, out, order, ids, &changedSince)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The change log holds records of every class, hence the cast: a changed account or budget alone
// does not make the transactions count as changed.
bool HVFinanceMgr::transactions_changed_since(int counter) const {
    for (const HVDBObject* record : m_vezaz->changes()->records_changed_since(counter))
        if (dynamic_cast<const HVDTransaction*>(record) != nullptr) return true;
    return false;
}

// A failed selection gives an empty list, even if some ids had been gathered, so a caller cannot
// tell it from a selection without matches.
std::vector<int> HVFinanceMgr::transaction_ids(int ownerId, int minState, int maxState, int minSlotState,
                                               int maxSlotState, const HVDateSlot& period, int order) {
    HVPtrArray<HVDTransaction> chosen(false);
    std::vector<int> ids;
    if (is_error(choose_transactions(ownerId, minState, maxState, minSlotState, maxSlotState, period, chosen, order,
                                     &ids)))
        ids.clear();
    return ids;
}

// Without exact the pattern may lie anywhere in the text, so "ann" matches "Joanna"; with exact
// the whole text must be equal. An empty pattern would be found in every text, which is why
// search_transactions turns it away first.
bool text_matches(const std::string& pattern, const std::string& text, bool caseSensitive, bool exact) {
    if (caseSensitive) return exact ? pattern == text : text.find(pattern) != std::string::npos;
    return exact ? equal_ignore_case(pattern, text) : find_ignore_case(pattern, text) != std::string::npos;
}

std::vector<int> HVFinanceMgr::search_transactions(const std::string& text, int id, bool includeLocked,
                                                   bool caseSensitive, bool exact) const {
    std::vector<int> ids;
    if (text.empty()) return ids;
    // Text that gives no number falls back to 0, and 0 switches the amount comparison off.
    // Searching "250" also finds an amount of 250 whatever its name, even with exact set, but
    // searching "0" finds no zero amounts.
    const double number = text_to_double(text, 0.0);
    HVPtrArray<HVDTransaction> chosen(false);
    for (HVDTransaction* t : live_transactions()) {
        // A transaction belongs to id when any of its four sides names it; a negative id searches
        // them all.
        const bool named = t->to_account() == id || t->to_budget() == id || t->from_account() == id ||
                           t->from_budget() == id;
        if (id >= 0 && !named) continue;
        if (!includeLocked && t->state_for(id) >= HVDTransaction::Locked) continue;
        const bool byText = text_matches(text, t->display_name(), caseSensitive, exact) ||
                            text_matches(text, t->organisation(), caseSensitive, exact);
        if (byText || (number != 0.0 && t->amount() == number)) chosen.add(t);
    }
    // Sorting comes before the ids are read out, since the returned list carries only their order.
    chosen.sort(&HVDTransaction::compare_time, 0, -1);
    ids.reserve(chosen.size());
    for (int i = 0; i < chosen.size(); ++i) ids.push_back(chosen.at(i)->id());
    return ids;
}

// The growth holds pointers into the transactions, and span() copies the dates out before
// returning. With no transaction that widens the span, both ends are default dates.
HVDateSlot HVFinanceMgr::transaction_span() const {
    SpanGrowth growth;
    for (const HVDTransaction* t : live_transactions()) {
        const HVDTimeKey when(t->when());
        if (widens_span(*t, when)) grow_span(growth, *t, when);
    }
    return growth.span();
}

bool HVFinanceMgr::widens_span(const HVDTransaction& t, const HVDTimeKey& when) {
    const HVDateSlot& slot = t.time();
    if (when.is_open() || !slot.m_end.is_valid()) return false;
    // A slot that starts at the beginning of time would stretch the span without meaning. The year
    // is tested first, so the full comparison is made only for year 0.
    return !(slot.m_start.year() == 0 && slot.m_start == HVDate::beginning_of_time());
}

// The ends are the transactions' own dates until the span is asked for: a
// walk that takes its keys from a cache reads a slot only where it ties.
void HVFinanceMgr::grow_span(SpanGrowth& growth, const HVDTransaction& t, const HVDTimeKey& when) {
    const HVDateSlot& slot = t.time();
    // The first transaction sets both ends. Date pointer and key must change together, because the
    // next comparison uses the pair. Starts on 5, 2 and 9 March move the first from 5 to 2 and the
    // last from 5 to 9.
    if (growth.m_first == nullptr || HVDTimeKey::slot_less(slot, when, *growth.m_first, growth.m_start)) {
        growth.m_first = &slot.m_start;
        growth.m_start = when;
    }
    if (growth.m_last == nullptr || HVDTimeKey::slot_greater(slot, when, *growth.m_last, growth.m_end)) {
        // The last end is also a start date: a transaction running from 9 to 12 March takes the
        // span to the 9th.
        growth.m_last = &slot.m_start;
        growth.m_end = when;
    }
}

HVDateSlot HVFinanceMgr::SpanGrowth::span() const {
    HVDateSlot span;
    span.m_start = m_first == nullptr ? HVDate() : *m_first;
    span.m_end = m_last == nullptr ? HVDate() : *m_last;
    return span;
}

// ---------------------------------------------------------------------------
// Reference repair

namespace {

// The ids above 0 on the two sides, each once, in order of first use.
template <class Sides>
HVIdList ids_on_sides(const std::vector<HVDTransaction*>& transactions, Sides sides) {
    HVIdList ids;
    for (const HVDTransaction* t : transactions) {
        const std::pair<int, int> pair = sides(*t);
        // Ids of 0 and below name no record and are skipped, so an unset side never gets a
        // placeholder.
        for (int id : {pair.first, pair.second})
            if (id > 0) ids.add_unique(HVId(id));
    }
    return ids;
}

std::string placeholder_name(const char* prefix, int id) {
    // Sixteen characters hold any 32-bit number with its sign and terminator: -2147483648 takes 11
    // and one more.
    char number[16];
    std::snprintf(number, sizeof number, "%d", id);
    return std::string(prefix) + number;
}

}  // namespace

// Every id on the two sides that names no record of class T gets a new T named
// prefix + id, and every side that named it points to the new one.
template <class T, class Sides, class Repoint>
int HVFinanceMgr::repair_missing(const std::vector<HVDTransaction*>& transactions, int (HVFinanceMgr::*create)(T*&),
                                 const char* prefix, Sides sides, Repoint repoint) {
    // The ids are gathered before the loop, because repointing changes the very sides they are
    // read from.
    const HVIdList ids = ids_on_sides(transactions, sides);
    for (int i = 0; i < ids.size(); ++i) {
        const int id = ids.at(i).m_id;
        // An id that belongs to an object of another class fails the cast and counts as missing,
        // just like one that finds nothing.
        if (dynamic_cast<T*>(m_vezaz->find_object(id)) != nullptr) continue;
        T* record = nullptr;
        if (is_error((this->*create)(record))) return trace_error(HV_LOCATION);
        record->set_name(placeholder_name(prefix, id));
        // The new record has an id of its own, so the old one survives only in the name: if 42 is
        // missing and the new account is 97, "Account ID 42" is account 97 and each side naming 42
        // now names 97.
        for (HVDTransaction* t : transactions) repoint(*t, id, record->id());
    }
    return HVErrC_ok;
}

// Invalid times are repaired first, all with the same moment, then accounts, then budgets. A
// failure among the accounts leaves the budgets untouched, and repairs already made stay.
int HVFinanceMgr::repair_references() {
    const std::vector<HVDTransaction*> transactions = live_transactions();
    const HVDate now = HVDate::now();
    for (HVDTransaction* t : transactions)
        if (!t->time().is_valid()) t->set_time(HVDateSlot::from_range(now, now, false));
    const auto accountSides = [](const HVDTransaction& t) { return std::make_pair(t.from_account(), t.to_account()); };
    const auto budgetSides = [](const HVDTransaction& t) { return std::make_pair(t.from_budget(), t.to_budget()); };
    const auto repointAccount = [](HVDTransaction& t, int from, int to) {
        // Both sides are tested independently, since one transaction may name the same missing id
        // twice.
        if (t.from_account() == from) t.set_from_account(to);
        if (t.to_account() == from) t.set_to_account(to);
    };
    const auto repointBudget = [](HVDTransaction& t, int from, int to) {
        if (t.from_budget() == from) t.set_from_budget(to);
        if (t.to_budget() == from) t.set_to_budget(to);
    };
    if (is_error(repair_missing(transactions, &HVFinanceMgr::create_account, "Account ID ", accountSides,
                                repointAccount)) ||
        is_error(repair_missing(transactions, &HVFinanceMgr::create_budget, "Budget ID ", budgetSides, repointBudget)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Every set emptied, deleted owners' too (no set keeps a pointer that a later
// read frees), and what the walk kept of the transactions forgotten.
int HVFinanceMgr::rebuild_balances() {
    // Nothing is summed here. The sets are left emptied, which daily_update takes as its cue to
    // rebuild them.
    for (int i = 0; i < m_data->m_accountContainer.size(); ++i)
        m_data->m_accountContainer.at(i)->HVDTransactionSet::reset(true);
    for (int i = 0; i < m_data->m_budgetContainer.size(); ++i)
        m_data->m_budgetContainer.at(i)->HVDTransactionSet::reset(true);
    reset(true);
    // Without the kept walk, the next rebuild reads every transaction again instead of only those
    // stamped since.
    m_walked.forget();
    // A fresh mark makes highest_stamp count over all records rather than raise its earlier
    // result.
    m_stampMark = StampMark();
    return HVErrC_ok;
}
