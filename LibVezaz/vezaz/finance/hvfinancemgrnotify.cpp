// The finance reminders: planned transactions that are due, unpaid ones, and
// accounts and budgets that are or may go past their limits.
#include "LibDatabase/db/hvdbchanges.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/finance/hvfinancetext.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <cmath>
#include <vector>

namespace {

// The scheme number goes into an item beside its priority and the record's id. Transactions use
// 700 and 701, accounts 710 and 720, budgets 730 and 740.
const int kSchemePlanned = 700;
const int kSchemePay = 701;
const int kSchemeBelowLimit = 710;
const int kSchemeBelowWarning = 720;
const int kSchemeBudgetAbove = 730;
const int kSchemeBudgetMayGoAbove = 740;
const double kPriorityPlanned = 50.0;
const double kPriorityPay = 200.0;
const double kPriorityBelowLimit = 100.0;
const double kPriorityBelowWarning = 40.0;
const double kPriorityWillBeBelow = 10.0;
const double kPriorityBudgetAbove = 40.0;
const double kPriorityBudgetMayGoAbove = 5.0;
// A budget state of 100 or more is reported as above the limit, one over 0 but under 100 as a
// possible overrun, and 0 or less gives no item.
const int kBudgetStateAbove = 100;

// Builds the item and hands it to the list without keeping a pointer. Callers with no particular
// day leave the schedule at the end of time.
void add_item(HVPtrArray<HVNotifyItem>& items, const std::string& message, int id, int scheme, double priority,
              const HVDate& schedule = HVDate::end_of_time()) {
    items.add(new HVNotifyItem(message, HVId(id, -1, -1), scheme, priority, schedule));
}

}  // namespace

// Asked first of the fields beside each other, before the record's state and time.
bool HVFinanceMgr::may_remind(const HVDTransaction& t) {
    // A paid transaction still passes while its state is Planned, because the planned reminder
    // does not look at payment. State 'D' marks a deleted record and rules out both reminders.
    return (!t.is_paid() || t.state_for(-1) == HVDTransaction::Planned) && t.state() != 'D';
}

// What the latest walk kept tells of nearly every transaction that it gives
// nothing; only the others, and those stamped since, are read.
void HVFinanceMgr::add_transaction_items(HVPtrArray<HVNotifyItem>& items) const {
    // Taken once, so that each transaction in the loop is measured against the same end of day.
    const HVDate endOfToday = HVDate::now().end_of_day();
    const HVDBContainer<HVDTransaction>& container = m_data->m_transactionContainer;
    // Without a kept walk the changed list stays empty and the loop reads every record itself.
    const bool kept = m_walked.holds_walk();
    const std::vector<const HVDBObject*> changed =
        kept ? m_vezaz->changes()->records_changed_since(m_walked.walk_mark()) : std::vector<const HVDBObject*>();
    const HVPointerSet stamped = HVDTransactionCache::set_of(changed);
    // Null stands for no changes since the walk. Otherwise it points at the local set above, which
    // has to outlive the loop.
    const HVPointerSet* stampedSince = changed.empty() ? nullptr : &stamped;
    for (int i = 0; i < container.size(); ++i) {
        const HVDTransaction* t = container.at(i);
        // The order matters: the null test guards the rest, and the cache is asked by slot index
        // and pointer before may_remind reads the record.
        if (t == nullptr || (kept && m_walked.passes_over(i, t, stampedSince)) || !may_remind(*t)) continue;
        const bool timed = t->time().is_valid();
        const std::string& description = t->display_name();
        // This item and the pay item below are independent: a planned, unpaid transaction due
        // today gives both. One without a valid time gives only the pay item.
        if (timed && t->when() <= endOfToday && t->state_for(-1) == HVDTransaction::Planned)
            add_item(items, "Planned transaction " + description + " scheduled today.", t->id(), kSchemePlanned,
                     kPriorityPlanned);
        if (t->is_paid()) continue;
        // Only a time at or past the end of today gets a schedule. On the 18th, an unpaid
        // transaction for the 20th at 15:00 is scheduled for the start of the 20th, while a due or
        // untimed one keeps the end of time.
        const bool later = timed && !(t->when() < endOfToday);
        add_item(items, "Pay " + description + " today.", t->id(), kSchemePay, kPriorityPay,
                 later ? t->when().start_of_day() : HVDate::end_of_time());
    }
}

void HVFinanceMgr::add_owner_items(HVPtrArray<HVNotifyItem>& items) const {
    for (const HVDAccount* account : live_accounts()) {
        const std::string prefix = "Account " + account->name();
        // The tests run from most to least severe and stop at the first hit, so an account gives
        // at most one item. The last two cases share a scheme and differ in priority, 40 against
        // 10.
        if (account->below_limit())
            add_item(items, prefix + " is below " + hv_finance_money(account->limit()), account->id(),
                     kSchemeBelowLimit, kPriorityBelowLimit);
        else if (account->below_warning())
            add_item(items, prefix + " is below " + hv_finance_money(account->warning()), account->id(),
                     kSchemeBelowWarning, kPriorityBelowWarning);
        else if (account->will_be_below())
            add_item(items, prefix + " will be below " + hv_finance_money(account->limit()), account->id(),
                     kSchemeBelowWarning, kPriorityWillBeBelow);
    }
    for (const HVDBudget* budget : live_budgets()) {
        // The sign is dropped for the message only, so a limit stored as -500 reads as 500.
        const std::string limit = hv_finance_money(std::fabs(budget->limit()));
        if (budget->state() >= kBudgetStateAbove)
            add_item(items, "Budget " + budget->name() + " is above " + limit, budget->id(), kSchemeBudgetAbove,
                     kPriorityBudgetAbove);
        else if (budget->state() > 0)
            add_item(items, "Budget " + budget->name() + " may go above " + limit, budget->id(),
                     kSchemeBudgetMayGoAbove, kPriorityBudgetMayGoAbove);
    }
}

// Each call allocates a new list and returns it, empty when there is nothing to remind of. The
// manager keeps no pointer to it.
HVPtrArray<HVNotifyItem>* HVFinanceMgr::notifications() {
    HVPtrArray<HVNotifyItem>* items = new HVPtrArray<HVNotifyItem>(true);
    add_transaction_items(*items);
    add_owner_items(*items);
    return items;
}
