// One output column of a stored query, and the periods a date-range column divides into.
#include "LibDatabase/db/query/hvqueryfield.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/hvschemastartup.h"
#include "LibDate/date/hvduration.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"

#include <ostream>

namespace {
// The registrar ties the class name to create during static initialisation. register_class passes
// the same pair, so the name must be changed in both places, and in create, together.
const HVObjectRegistrar s_registrar("HVQueryField", &HVQueryField::create);

// Gives the period of a field that was not made for one particular period; the constructor needs
// it as a value for its initialiser list.
HVDateSlot beginning_of_time_slot() {
    HVDateSlot slot;
    slot.set_beginning_of_time();
    return slot;
}

// Now is the base: expressions of a range are relative to the run.
HVDate evaluated(const std::string& expression) {
    HVDate date;
    // The result of the call is not looked at here. Callers test is_valid on the returned date to
    // learn whether the expression could be evaluated.
    date.set_from_expression(expression, nullptr, nullptr);
    return date;
}
}  // namespace

HVQueryField::HVQueryField() : HVQueryField(std::string(), std::string(), std::string(), std::string()) {}

HVQueryField::HVQueryField(const std::string& title, const std::string& objectText,
                           const std::string& field, const std::string& qualifierText)
    : HVQueryCond(objectText, field, qualifierText),
      m_title(title),
      m_fieldType(0),
      m_dateRange(beginning_of_time_slot()) {
    // Inside a constructor the virtual call reaches this class's version, even while an object of
    // a derived class is being built.
    register_class();
}

HVQueryField::HVQueryField(const std::string& title, const std::string& objectText,
                           const std::string& field, const std::string& qualifierText, int fieldType,
                           const std::string& rangeStart, const std::string& rangeEnd,
                           const std::string& rangeDivision)
    : HVQueryField(title, objectText, field, qualifierText) {
    // The delegated constructor has already set the type to 0 and the period to the beginning of
    // time. The type and the three expressions are filled in here; the period keeps that default.
    m_fieldType = fieldType;
    m_expStart = rangeStart;
    m_expEnd = rangeEnd;
    m_expDivision = rangeDivision;
}

HVQueryField::HVQueryField(const std::string& title, const std::string& objectText,
                           const std::string& field, const std::string& qualifierText,
                           const HVDateSlot& period)
    : HVQueryField(title, objectText, field, qualifierText) {
    m_dateRange = period;
    m_fieldType = 2;
    // The two qualifiers come on top of those passed in qualifierText, so the period travels both
    // as m_dateRange and as text in the base class.
    add_qualifier(HVQueryKey_Start + "=" + period.m_start.format(std::string()));
    add_qualifier(HVQueryKey_End + "=" + period.m_end.format(std::string()));
}

HVQueryField::HVQueryField(const HVQueryField& other)
    : HVQueryCond(other),
      m_title(other.m_title),
      m_fieldType(other.m_fieldType),
      m_dateRange(other.m_dateRange),
      m_expStart(other.m_expStart),
      m_expEnd(other.m_expEnd),
      m_expDivision(other.m_expDivision) {
    register_class();
}

HVQueryField::~HVQueryField() = default;

int HVQueryField::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVQueryField>(out, source, "HVQueryField");
}

void HVQueryField::register_class() { HVObject::register_class("HVQueryField", &HVQueryField::create); }

// Stored numbers are narrowed on reading, not on loading: a stored 7 reads as 0 here, while
// serialise and dump still show 7.
int HVQueryField::field_type() const { return m_fieldType == 1 || m_fieldType == 2 ? m_fieldType : 0; }

bool HVQueryField::has_division() const { return !m_expDivision.empty(); }

// Each start after the first is the previous one written in the locale's date
// format plus the division. A range whose ends or step do not evaluate gives no
// periods, not periods running on to the end of time.
int HVQueryField::range_periods(std::vector<HVDateSlot>& out) const {
    // Clearing first makes each early return leave an empty list. Periods are gathered in a local
    // vector and swapped in at the end, so a failure half way hands over no partial list.
    out.clear();
    const HVDate start = evaluated(m_expStart);
    const HVDate end = evaluated(m_expEnd);
    if (!start.is_valid() || !end.is_valid()) return HVErrC_ok;
    std::vector<HVDateSlot> periods;
    // The end is exclusive as a starting point, but the last period is not cut at it: from 1
    // January to 15 February in steps of one month there are two periods, and the second runs to
    // the end of February.
    for (HVDate current = start; current < end;) {
        // The step goes through text, so the format written for an empty format string must be one
        // that set_from_expression can read back.
        const HVDate next = evaluated(current.format(std::string()) + " +" + m_expDivision);
        if (!next.is_valid()) return HVErrC_ok;
        // A step of zero or a backward one would loop without end. The loop stops instead and
        // keeps the periods found so far.
        if (next <= current) break;
        // The test comes before the push, so exactly 1000 periods are accepted and the start of
        // period 1001 is refused.
        if (periods.size() == static_cast<size_t>(s_periodLimit))
            return report_user_error(HVErrC_InvalidValue, HV_LOCATION,
                                     "The range makes more than %d periods.", s_periodLimit);
        // One second is taken off so that neighbours do not share a moment: a January period ends
        // at 31 January 23:59:59 and the next begins at 1 February 00:00:00.
        periods.push_back(HVDateSlot::from_range(current, next - HVDuration::from_seconds(1), true));
        current = next;
    }
    out.swap(periods);
    return HVErrC_ok;
}

int HVQueryField::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                            int version) {
    HVSrlValue<int> fieldType(&m_fieldType, -1);
    HVSrlValue<HVDateSlot> dateRange(&m_dateRange, -1);
    // One chain serves reading and writing, and stops at the first error. The quoted names are the
    // stored keys, so renaming one breaks the reading of queries saved before; the base part
    // follows after the field's own values.
    if (is_error(serialise_string(in, out, prefix, "Title", m_title, false)) ||
        is_error(serialise_value(in, out, prefix, "FieldType", fieldType)) ||
        is_error(serialise_value(in, out, prefix, "DateRange", dateRange)) ||
        is_error(serialise_string(in, out, prefix, "ExpStart", m_expStart, false)) ||
        is_error(serialise_string(in, out, prefix, "ExpEnd", m_expEnd, false)) ||
        is_error(serialise_string(in, out, prefix, "ExpDivision", m_expDivision, false)))
        return trace_error(HV_LOCATION);
    return serialise_base(in, out, version);
}

std::ostream& HVQueryField::dump(std::ostream& out, int indent) const {
    HVDump d("HVQueryField", &out, indent);
    d.add("m_title", m_title);
    d.add("m_fieldType", std::to_string(m_fieldType));
    d.add("m_dateRange", m_dateRange.to_text(std::string()));
    d.add("m_expStart", m_expStart);
    d.add("m_expEnd", m_expEnd);
    d.add("m_expDivision", m_expDivision);
    d.write_line("Base Class");
    return HVQueryCond::dump(out, indent + 1);
}
