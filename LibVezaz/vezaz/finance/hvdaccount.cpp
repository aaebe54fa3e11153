// An account record: the class registry, its stored form, its setters and its limit tests.
#include "LibVezaz/vezaz/finance/hvdaccount.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibVezaz/vezaz/finance/hvfinancefields.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <ostream>

namespace {
// The older name first: both read, the class name itself is written.
const HVObjectRegistrar kRegistrarShort("Account", &HVDAccount::create);
const HVObjectRegistrar kRegistrar("HVDAccount", &HVDAccount::create);
}  // namespace

// With limit and warning at 0, both tests report an open account as soon as its balance is
// negative.
HVDAccount::HVDAccount()
    : m_isClosed(false), m_limit(0), m_warning(0), m_order(true) {
    register_class();
}

// The totals are zeroed after the base classes have been copied, so until they are rebuilt the
// copy's limit tests work from a zero balance, whatever the source held.
HVDAccount::HVDAccount(const HVDAccount& source)
    : HVDBObject(source),
      HVDTransactionSet(source),
      m_name(source.m_name),
      m_isClosed(source.m_isClosed),
      m_limit(source.m_limit),
      m_warning(source.m_warning),
      m_order(source.m_order),
      m_lockRange(source.m_lockRange),
      m_futureRange(source.m_futureRange) {
    // A copy's totals are rebuilt like a new account's.
    m_balance = 0;
    m_cleared = 0;
    m_upcoming = 0;
    register_class();
}

HVDAccount::~HVDAccount() = default;

int HVDAccount::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDAccount>(out, source, "HVDAccount");
}

// Keeps the order of the registrars above, with the class name last, so objects are written under
// that name.
void HVDAccount::register_class() {
    HVObject::register_class("Account", &HVDAccount::create);
    HVObject::register_class("HVDAccount", &HVDAccount::create);
}

// Compares character codes, so "Zoo" sorts before "apple". Neither pointer may be null.
bool HVDAccount::name_less(const HVDAccount* a, const HVDAccount* b) { return a->m_name < b->m_name; }

std::ostream& HVDAccount::dump(std::ostream& out, int indent) const {
    {
        HVDump d("Account", &out, indent);
        d.add("m_name", m_name);
        d.add("m_limit", dump_text(m_limit));
        d.add("m_warning", dump_text(m_warning));
        // The three totals appear in the dump but are not among the fields serialise passes on.
        d.add("m_balance", dump_text(m_balance));
        d.add("m_cleared", dump_text(m_cleared));
        d.add("m_upcoming", dump_text(m_upcoming));
        d.add("m_order", dump_text(m_order));
        d.add("m_lockRange", m_lockRange);
        d.add("m_futureRange", m_futureRange);
        d.write_line("Base Class");
    }
    return HVDBObject::dump(out, indent + 1);
}

int HVDAccount::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    // Ties this record, the streams and the prefix together, so each entry below needs only its
    // key and member. A new stored field is added to that list.
    const HVFinanceFieldSteps field(*this, in, out, prefix);
    return hv_finance_serialise_record(*this, in, out, version,
                                       {field.text("Name", m_name), field.value("isClosed", m_isClosed),
                                        field.value("limit", m_limit), field.value("warning", m_warning),
                                        field.value("order", m_order), field.text("lockRange", m_lockRange),
                                        field.text("futureRange", m_futureRange)},
                                       "A", HVVezazTag_Account, HV_LOCATION);
}

// The setters use three different assign helpers. The name and the closed state share the stamping
// one; keep each setter's helper when changing it.
void HVDAccount::set_name(const std::string& name) { hv_finance_assign_stamping(*this, m_name, name, HV_LOCATION); }

void HVDAccount::set_closed(bool closed) { hv_finance_assign_stamping(*this, m_isClosed, closed, HV_LOCATION); }

// Limit and warning use the plain helper, with neither of the two variants.
void HVDAccount::set_limit(double limit) { hv_finance_assign(*this, m_limit, limit, HV_LOCATION); }

void HVDAccount::set_warning(double warning) { hv_finance_assign(*this, m_warning, warning, HV_LOCATION); }

// The order and both ranges share the helper that clears the skip.
void HVDAccount::set_order(bool order) { hv_finance_assign_clearing_skip(*this, m_order, order, HV_LOCATION); }

void HVDAccount::set_lock_range(const std::string& range) {
    hv_finance_assign_clearing_skip(*this, m_lockRange, range, HV_LOCATION);
}

void HVDAccount::set_future_range(const std::string& range) {
    hv_finance_assign_clearing_skip(*this, m_futureRange, range, HV_LOCATION);
}

// The comparison is strict: with a limit of -500, a balance of -500 is not below it and -501 is. A
// closed account is never reported.
bool HVDAccount::below_limit() const { return !m_isClosed && m_limit > m_balance; }

// Independent of the limit: with a warning of 100 and a limit of 0, a balance of 50 is below the
// warning only, and -10 is below both.
bool HVDAccount::below_warning() const { return !m_isClosed && m_warning > m_balance; }

// Tests the limit, not the warning, against the balance after the upcoming amount. With a limit of
// 0, a balance of 200 and -250 upcoming give -50, so the result is true although below_limit is
// still false.
bool HVDAccount::will_be_below() const { return !m_isClosed && m_limit > m_balance + m_upcoming; }
