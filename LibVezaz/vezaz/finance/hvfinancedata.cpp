#include "LibVezaz/vezaz/finance/hvfinancedata.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

HVFinanceData::HVFinanceData()
    : m_accountContainer(HVVezazTag_Account), m_budgetContainer(HVVezazTag_Budget),
      m_transactionContainer(HVVezazTag_Transaction) {}

HVFinanceData::~HVFinanceData() = default;

std::ostream& HVFinanceData::dump(std::ostream& out, int indent) const {
    HVDump d("HVFinanceData", &out, indent);
    return d.flush();
}

int HVFinanceData::serialise(HVVezaz*, std::istream*, std::ostream*, const std::string&, int) {
    return HVErrC_ok;
}
