// The query that fills its cells with the money figures of accounts and budgets over its
// date range.
#include "LibVezaz/vezaz/finance/hvfinancequery.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/query/hvquerycond.h"
#include "LibDatabase/db/hvschemastartup.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/finance/hvfinancetext.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <algorithm>
#include <ostream>

namespace {

// Answers the cells of finance rows. evaluate() first brings the cached transaction list up to
// date, then lets the base query try the cell, and only after that reads a budget, account or
// totals value, chosen by the type of the row's first object. net_flow() sums the cached list and
// relies on its time order. The readings need refresh() to have run, because it fills that list
// and sets m_vezaz. Amounts become text through hv_finance_money().
const HVObjectRegistrar kRegistrar("HVFinanceQuery", &HVFinanceQuery::create);

// The transactions are in time order: the scan skips whole blocks of them that
// lie before the period.
const int kSkipBlock = 50;

// Compares the time alone; the sort that uses it is stable, so transactions of equal time keep the
// order in which the manager gave them.
bool slot_earlier(const HVDTransaction* a, const HVDTransaction* b) { return a->time() < b->time(); }

// Whether the side pair (an account side and a budget side) is selected by the
// ids; -1 for both selects only pairs that name both.
bool pair_selected(int sideAccount, int sideBudget, int accountId, int budgetId) {
    // With one id given the other is free: account 3 with budget -1 selects the sides (3, 7) and
    // (3, -1) alike.
    if (accountId < 0 && budgetId < 0) return sideAccount >= 0 && sideBudget >= 0;
    return (accountId < 0 || accountId == sideAccount) && (budgetId < 0 || budgetId == sideBudget);
}

// A flow of -30 is an expense of 30 and an income of 0. Both helpers take a net flow, so 100 in
// and 130 out shows as an expense of 30, not 130.
double expense_of(double flow) { return flow > 0 ? 0.0 : -flow; }

double income_of(double flow) { return std::max(0.0, flow); }

}  // namespace

HVFinanceQuery::HVFinanceQuery() : m_vezaz(nullptr), m_transactions(false), m_fillMark(-1), m_fillStamp(-1) {
    // During construction the virtual call stops at this class, so a derived class has to register
    // itself from its own constructor.
    register_class();
}

// The cache is not copied: with m_vezaz null the copy's first evaluation sees a different vezaz
// and fills a list of its own.
HVFinanceQuery::HVFinanceQuery(const HVFinanceQuery& source)
    : HVQuery(source), m_vezaz(nullptr), m_transactions(false), m_fillMark(-1), m_fillStamp(-1) {
    register_class();
}

HVFinanceQuery::~HVFinanceQuery() = default;

int HVFinanceQuery::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVFinanceQuery>(out, source, "HVFinanceQuery");
}

void HVFinanceQuery::register_class() { HVObject::register_class("HVFinanceQuery", &HVFinanceQuery::create); }

std::ostream& HVFinanceQuery::dump(std::ostream& out, int indent) const {
    {
        // The inner block ends the life of d before the base class writes to the same stream.
        HVDump d("FinanceQuery", &out, indent);
        d.write_line("Base Class");
    }
    return HVQuery::dump(out, indent + 1);
}

// The stored form is the query's own, under its own prefix, so that a reader
// that knows only queries reads it too.
int HVFinanceQuery::serialise(std::istream* in, std::ostream* out, const std::string&, int version) {
    // The caller's prefix is ignored in favour of the fixed one, and a base status that is no
    // error is returned as plain ok.
    if (is_error(HVQuery::serialise(in, out, "HVQuery", version))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVFinanceQuery::refresh(HVVezaz* vezaz) {
    const HVFinanceMgr& mgr = *vezaz->finance_mgr();
    // Another vezaz, a new load stamp or a change after m_fillMark makes the list stale; otherwise
    // the cells share one sorted list. The stamp matters because the list only points at
    // transactions that the vezaz owns.
    if (vezaz == m_vezaz && mgr.load_stamp() == m_fillStamp && !vezaz->changes()->has_changes_since(m_fillMark, false)) return;
    m_vezaz = vezaz;
    m_fillStamp = mgr.load_stamp();
    m_fillMark = vezaz->changes()->max_change_count();
    std::vector<HVDTransaction*> live = mgr.live_transactions();
    std::stable_sort(live.begin(), live.end(), slot_earlier);
    m_transactions.clear();
    for (HVDTransaction* t : live) m_transactions.add(t);
}

int HVFinanceQuery::evaluate(HVDatabase* db, const std::vector<HVDBObject*>& objects, const HVQueryCond& item,
                             std::string& value) {
    HVVezaz* vezaz = dynamic_cast<HVVezaz*>(db);
    if (vezaz == nullptr) return report_error(HVErrC_DynamicCast, HV_LOCATION, "Could not cast to a HVVezaz.");
    refresh(vezaz);
    const int base = HVQuery::evaluate(db, objects, item, value);
    if (is_error(base)) return trace_error(HV_LOCATION);
    // An ok from the base means the cell is already filled, so the finance names are tried only on
    // a status that is neither ok nor an error. Without objects there is no row type to choose by.
    if (base == HVErrC_ok || objects.empty()) return base;
    const HVDBObject* first = objects.front();
    const std::string& name = item.field();
    bool handled = false;
    if (const HVDBudget* budget = dynamic_cast<const HVDBudget*>(first))
        handled = budget_value(*budget, name, value);
    else if (const HVDAccount* account = dynamic_cast<const HVDAccount*>(first))
        handled = account_value(*account, name, value);
    else
        handled = total_value(name, value);
    if (!handled) return report_user_error(HVErrC_MissingObjectType, HV_LOCATION, "Unknown value %s", name.c_str());
    return HVErrC_ok;
}

bool HVFinanceQuery::budget_value(const HVDBudget& budget, const std::string& name, std::string& value) const {
    const HVDateSlot& period = date_range();
    if (name == "BudgetName")
        value = budget.name();
    else if (name == "BudgetTotal")
        value = hv_finance_money(net_flow(-1, budget.id(), period));
    else if (name == "BudgetExpense")
        value = hv_finance_money(expense_of(m_vezaz->finance_mgr()->balance(-1, budget.id(), 0, 0, period)));
    else if (name == "BudgetIncome")
        value = hv_finance_money(income_of(net_flow(-1, budget.id(), period)));
    else
        return false;
    return true;
}

bool HVFinanceQuery::account_value(const HVDAccount& account, const std::string& name, std::string& value) const {
    if (name == "AccountName") {
        value = account.name();
        return true;
    }
    // The name is answered above so that it costs no scan; the three figures below share this one
    // flow.
    const double flow = net_flow(account.id(), -1, date_range());
    if (name == "AccountTotal")
        value = hv_finance_money(flow);
    else if (name == "AccountExpense")
        value = hv_finance_money(expense_of(flow));
    else if (name == "AccountIncome")
        value = hv_finance_money(income_of(flow));
    else
        return false;
    return true;
}

// Expense and income names are not known on this row: they return false, which evaluate() reports
// as an unknown value.
bool HVFinanceQuery::total_value(const std::string& name, std::string& value) const {
    if (name == "AccountName" || name == "BudgetName")
        value = "TOTAL";
    else if (name == "AccountTotal" || name == "BudgetTotal")
        value = hv_finance_money(net_flow(-1, -1, date_range()));
    else
        return false;
    return true;
}

double HVFinanceQuery::net_flow(int accountId, int budgetId, const HVDateSlot& period) const {
    double sum = 0;
    const bool everything = period.m_end.duration_since(period.m_start).equals_seconds(0);
    const HVDateSlot periodStart = HVDateSlot::from_date(period.m_start);
    const HVDateSlot periodEnd = HVDateSlot::from_date(period.m_end);
    const int count = m_transactions.size();
    // The list is sorted, so if the entry 50 places on is still before the period, the 50 from
    // start are too. With 120 transactions, 70 of them early, start moves to 50 and stays there;
    // the loop below passes over the other 20 one by one.
    int start = 0;
    // Only what lies strictly before the period is skipped: a transaction at
    // its very start counts.
    if (!everything)
        while (start + kSkipBlock < count && m_transactions.at(start + kSkipBlock)->time() < periodStart)
            start += kSkipBlock;
    for (int i = start; i < count; ++i) {
        const HVDTransaction& t = *m_transactions.at(i);
        if (!everything && !period.contains(t.when())) {
            // Past the end of the period nothing later can count, thanks to the time order; an
            // entry outside the period but not past its end is merely passed over.
            if (t.time() > periodEnd) break;
            continue;
        }
        if (t.state() == 'D') continue;
        // Each side is tested on its own. A transfer of 50 between two accounts within one budget
        // subtracts and adds 50, so the budget's flow stays 0 while the accounts see -50 and +50.
        if (pair_selected(t.from_account(), t.from_budget(), accountId, budgetId)) sum -= t.amount();
        if (pair_selected(t.to_account(), t.to_budget(), accountId, budgetId)) sum += t.amount();
    }
    return sum;
}
