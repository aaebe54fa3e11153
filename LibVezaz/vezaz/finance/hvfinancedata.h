#ifndef HVFINANCEDATA_H
#define HVFINANCEDATA_H

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDatabase/db/hvdbobject.h"

#include <iosfwd>
#include <string>

class HVVezaz;

// The finance domain's settings holder: for now only the containers of its
// accounts, budgets and transactions. Their record classes come later, so the
// containers take any record filed under their tags. Reading takes none of the
// vezaz's header entries, so the finance settings of a file are written back
// untouched as entries nobody read.
class HVFinanceData {
public:
    HVFinanceData();
    HVFinanceData(const HVFinanceData&) = delete;
    HVFinanceData& operator=(const HVFinanceData&) = delete;
    virtual ~HVFinanceData();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int serialise(HVVezaz* owner, std::istream* in, std::ostream* out, const std::string& prefix,
                          int version);

    HVDBContainer<HVDBObject> m_accountContainer;
    HVDBContainer<HVDBObject> m_budgetContainer;
    HVDBContainer<HVDBObject> m_transactionContainer;
};

#endif
