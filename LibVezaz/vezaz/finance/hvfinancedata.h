#ifndef HVFINANCEDATA_H
#define HVFINANCEDATA_H

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"

#include <iosfwd>
#include <string>

class HVObject;

// The finance part of a vezaz: the containers of its accounts, budgets and
// transactions (the database owns the records), the four view settings of the
// finance windows, stored as fields of the vezaz's own entry with their
// defaults from the user's configuration, and the change mark of the last
// rebuild of the balances.
class HVFinanceData {
public:
    HVFinanceData();
    HVFinanceData(const HVFinanceData&) = delete;
    HVFinanceData& operator=(const HVFinanceData&) = delete;
    virtual ~HVFinanceData();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int serialise(HVObject* owner, std::istream* in, std::ostream* out, const std::string& prefix,
                          int version);

    // The settings from the configuration and no rebuild yet; the argument is not used.
    void load_defaults(int unused);
    // The four settings of another holder.
    HVFinanceData& assign_settings(const HVFinanceData& other);

    HVDBContainer<HVDAccount> m_accountContainer;
    HVDBContainer<HVDBudget> m_budgetContainer;
    HVDBContainer<HVDTransaction> m_transactionContainer;
    // The database's highest change counter at the last rebuild; -1 before one.
    int m_changeMark;
    bool m_narrowView;
    bool m_accountTree;
    bool m_budgetTree;
    std::string m_budgetBreakdown;
};

#endif
