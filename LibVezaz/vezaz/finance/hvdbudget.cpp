// A budget record: the class registry, its repeating interval, its stored form and setters.
#include "LibVezaz/vezaz/finance/hvdbudget.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvid.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibVezaz/vezaz/finance/hvfinancefields.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <ostream>

namespace {
// The older name first: both read, the class name itself is written.
const HVObjectRegistrar kRegistrarShort("Budget", &HVDBudget::create);
const HVObjectRegistrar kRegistrar("HVDBudget", &HVDBudget::create);
// The unit keeps the last decimal digit and the count takes the digits above it, so every 2 weeks
// is 2 + 2 * 10 = 22. Units must stay below 10, and stored records hold the packed number, so
// another factor would misread them.
const int kCountFactor = 10;
}  // namespace

// A new budget has no interval, and its start at the end of time counts as unset: update_interval
// then begins from the start of today instead.
HVDBudget::HVDBudget()
    : m_isClosed(false),
      m_interval(0),
      m_start(HVDate::end_of_time()),
      m_limit(0),
      m_state(0),
      m_thisBalance(0),
      m_order(true) {
    m_thisInterval.set_end_of_time();
    register_class();
}

// The worked-out state, interval and balance come along too, so a copy shows the source's last
// judgement until update_interval runs on it.
HVDBudget::HVDBudget(const HVDBudget& source)
    : HVDBObject(source),
      HVDTransactionSet(source),
      m_name(source.m_name),
      m_isClosed(source.m_isClosed),
      m_interval(source.m_interval),
      m_start(source.m_start),
      m_limit(source.m_limit),
      m_state(source.m_state),
      m_thisInterval(source.m_thisInterval),
      m_thisBalance(source.m_thisBalance),
      m_order(source.m_order),
      m_lockRange(source.m_lockRange),
      m_futureRange(source.m_futureRange) {
    register_class();
}

HVDBudget::~HVDBudget() = default;

int HVDBudget::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDBudget>(out, source, "HVDBudget");
}

void HVDBudget::register_class() {
    HVObject::register_class("Budget", &HVDBudget::create);
    HVObject::register_class("HVDBudget", &HVDBudget::create);
}

// ---------------------------------------------------------------------------
// Intervals

int HVDBudget::make_interval(int unit, int count) { return count >= 1 ? unit + count * kCountFactor : 0; }

// Traced: 23 gives count 2 and unit 3, every two months. 3 gives count 0 but keeps unit 3, so
// callers have to test the count as well as the unit.
void HVDBudget::split_interval(int value, int& unit, int& count) {
    count = value / kCountFactor;
    unit = value - kCountFactor * count;
    if (count < 0) {
        count = 0;
        unit = NoUnit;
    }
    // Catches leftovers outside the units, such as 17 (count 1, digit 7) or -5, whose count is 0
    // and so passes the test above.
    if (unit < Days || unit > Years) unit = NoUnit;
}

bool HVDBudget::has_interval() const {
    int unit = 0;
    int count = 0;
    split_interval(m_interval, unit, count);
    return unit != NoUnit && count >= 1;
}

void HVDBudget::interval_units(HVIdString& out) {
    const char* const names[] = {"None", "Days", "Weeks", "Months", "Years"};
    // The enum value serves both as the id and as the index into names, so the names must stay in
    // the order of Unit.
    for (int unit = NoUnit; unit <= Years; ++unit) out.add(HVId(unit), names[unit]);
}

// ---------------------------------------------------------------------------
// Dump and stored form

std::ostream& HVDBudget::dump(std::ostream& out, int indent) const {
    {
        HVDump d("Budget", &out, indent);
        d.add("m_name", m_name);
        d.add("m_isClosed", dump_text(m_isClosed));
        d.add("m_interval", dump_text(m_interval));
        d.add("m_start", dump_text(m_start));
        d.add("m_limit", dump_text(m_limit));
        d.add("m_state", dump_text(m_state));
        d.add("m_thisInterval", dump_text(m_thisInterval));
        d.add("m_thisBalance", dump_text(m_thisBalance));
        d.add("m_order", dump_text(m_order));
        d.add("m_lockRange", m_lockRange);
        d.add("m_futureRange", m_futureRange);
        // The inner block ends the life of d before the second base class writes to the same
        // stream.
        d.write_line("Base Class");
        HVDBObject::dump(out, indent + 1);
        d.write_line("Base Class");
    }
    return HVDTransactionSet::dump(out, indent + 1);
}

int HVDBudget::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    const HVFinanceFieldSteps field(*this, in, out, prefix);
    // State, current interval and its balance are not among the fields, so a read leaves them as
    // they were until update_interval works them out.
    return hv_finance_serialise_record(*this, in, out, version,
                                       {field.text("Name", m_name), field.value("isClosed", m_isClosed),
                                        field.value("interval", m_interval), field.value("start", m_start),
                                        field.value("limit", m_limit), field.value("order", m_order),
                                        field.text("lockRange", m_lockRange), field.text("futureRange", m_futureRange)},
                                       "B", HVVezazTag_Budget, HV_LOCATION);
}

// ---------------------------------------------------------------------------
// Setters

void HVDBudget::set_name(const std::string& name) { hv_finance_assign_stamping(*this, m_name, name, HV_LOCATION); }

void HVDBudget::set_closed(bool closed) { hv_finance_assign_stamping(*this, m_isClosed, closed, HV_LOCATION); }

// Takes the packed number from make_interval without checking it; a value that makes no sense is
// treated as no interval when it is split. The state stays as it was until the next
// update_interval.
void HVDBudget::set_interval(int interval) { hv_finance_assign(*this, m_interval, interval, HV_LOCATION); }

// update_interval also comes through here with the beginning of the current interval. As an equal
// value does not stamp the record, repeated rebuilds within one interval leave it unchanged.
void HVDBudget::set_start(const HVDate& start) { hv_finance_assign(*this, m_start, start, HV_LOCATION); }

// The sign matters: for a negative limit update_interval turns round the limit and both sums. With
// a limit of -100 and a balance so far of -120 it compares 120 with 100 and reports the budget as
// above its limit.
void HVDBudget::set_limit(double limit) { hv_finance_assign(*this, m_limit, limit, HV_LOCATION); }

void HVDBudget::set_order(bool order) { hv_finance_assign_clearing_skip(*this, m_order, order, HV_LOCATION); }

void HVDBudget::set_lock_range(const std::string& range) {
    hv_finance_assign_clearing_skip(*this, m_lockRange, range, HV_LOCATION);
}

void HVDBudget::set_future_range(const std::string& range) {
    hv_finance_assign_clearing_skip(*this, m_futureRange, range, HV_LOCATION);
}
