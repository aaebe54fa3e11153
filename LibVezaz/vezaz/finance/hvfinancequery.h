#ifndef HVFINANCEQUERY_H
#define HVFINANCEQUERY_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDate/date/hvdateslot.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVDAccount;
class HVDBudget;
class HVDTransaction;
class HVVezaz;

// A stored query whose cells can hold the money figures of accounts and
// budgets: for a row of an account or a budget its name, total, expense and
// income over the query's date range, and for a row of neither the "TOTAL"
// row. Stored exactly as a query; its transaction list is a cache.
class HVFinanceQuery : public HVQuery {
public:
    HVFinanceQuery();
    // The query part of the source; no vezaz and no transactions yet.
    HVFinanceQuery(const HVFinanceQuery& source);
    HVFinanceQuery& operator=(const HVFinanceQuery&) = delete;
    ~HVFinanceQuery() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;
    int evaluate(HVDatabase* db, const std::vector<HVDBObject*>& objects, const HVQueryCond& item,
                 std::string& value) override;

    static int create(HVObject** out, const HVObject* source);

    // The money into less the money out of the account and budget (-1: any)
    // over the period, from the transactions of the last evaluation; a period
    // of no length counts every transaction. With both -1 only the sides that
    // name an account and a budget count.
    double net_flow(int accountId, int budgetId, const HVDateSlot& period) const;

private:
    // Refills the list when it holds another vezaz's transactions, or the
    // vezaz changed or was read again since the fill.
    void refresh(HVVezaz* vezaz);
    // The cell of a value name on a budget's, an account's or the totals row;
    // false for a name the row does not know.
    bool budget_value(const HVDBudget& budget, const std::string& name, std::string& value) const;
    bool account_value(const HVDAccount& account, const std::string& name, std::string& value) const;
    bool total_value(const std::string& name, std::string& value) const;

    HVVezaz* m_vezaz;
    // Every live transaction of the vezaz, earliest first; the vezaz owns them.
    HVPtrArray<HVDTransaction> m_transactions;
    int m_fillMark;
    int m_fillStamp;
};

#endif
