// The finance part of a vezaz: its view settings, their configured defaults, their stored
// fields and the report period names.
#include "LibVezaz/vezaz/finance/hvfinancedata.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/textstr/textconvert.h"
#include "LibObject/object/hvobject.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <ostream>

namespace {
// Fills, copies, dumps and stores the four view settings of the finance windows, and names the
// report periods. The constructor tags the three containers and then runs load_defaults, so the
// settings already hold configured values when serialise reads stored ones over them. Copying
// between holders goes through assign_settings.
bool configured_flag(const HVParam& settings, const std::string& key) {
    return text_to_bool(settings.system_value(key, std::string()), false);
}
}  // namespace

HVFinanceData::HVFinanceData()
    : m_accountContainer(HVVezazTag_Account),
      m_budgetContainer(HVVezazTag_Budget),
      m_transactionContainer(HVVezazTag_Transaction),
      m_changeMark(-1),
      m_narrowView(false),
      m_accountTree(false),
      m_budgetTree(false) {
    load_defaults(0);
}

HVFinanceData::~HVFinanceData() = default;

void HVFinanceData::load_defaults(int) {
    const HVParam& settings = *HVParam::instance();
    // Loading defaults also forgets the last rebuild, so calling this on a holder in use resets
    // more than its settings.
    m_changeMark = -1;
    m_narrowView = configured_flag(settings, "NarrowStatement");
    m_accountTree = configured_flag(settings, "AccountTree");
    m_budgetTree = configured_flag(settings, "BudgetTree");
    // The fallback is the same text that period_names puts first, where the three flags fall back
    // to false.
    m_budgetBreakdown = settings.system_value("BudgetBreakdown", "All time");
}

// Copies the settings alone: the containers and the change mark stay this holder's own.
HVFinanceData& HVFinanceData::assign_settings(const HVFinanceData& other) {
    if (&other == this) return *this;
    m_narrowView = other.m_narrowView;
    m_accountTree = other.m_accountTree;
    m_budgetTree = other.m_budgetTree;
    m_budgetBreakdown = other.m_budgetBreakdown;
    return *this;
}

std::ostream& HVFinanceData::dump(std::ostream& out, int indent) const {
    HVDump d("HVFinanceData", &out, indent);
    d.add("m_narrowView", dump_text(m_narrowView));
    d.add("m_accountTree", dump_text(m_accountTree));
    d.add("m_budgetTree", dump_text(m_budgetTree));
    d.add("m_budgetBreakdown", m_budgetBreakdown);
    return d.flush();
}

// Every key is written on every save; a missing one keeps the configuration's default.
int HVFinanceData::serialise(HVObject* owner, std::istream* in, std::ostream* out, const std::string& prefix,
                             int) {
    // The chain stops at the first failure, so the fields after it are neither read nor written.
    // The owner is dereferenced unchecked and must not be null.
    if (is_error(serialise_cal_value(*owner, in, out, prefix, "narrowView", m_narrowView)) ||
        is_error(serialise_cal_value(*owner, in, out, prefix, "accountTree", m_accountTree)) ||
        is_error(serialise_cal_value(*owner, in, out, prefix, "budgetTree", m_budgetTree)) ||
        is_error(owner->serialise_string(in, out, prefix, "budgetBreakdown", m_budgetBreakdown, false)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Gives six names, or seven with "All time" at index 0, which moves "Daily" from index 5 to 6. An
// index kept from one form of the list does not fit the other.
std::vector<std::string> HVFinanceData::period_names(bool withAllTime) {
    std::vector<std::string> names;
    if (withAllTime) names.push_back("All time");
    for (const char* name :
         {"Yearly to today", "Yearly by year", "Monthly to today", "Monthly by month", "Weekly", "Daily"})
        names.push_back(name);
    return names;
}
