// The query condition on a date bound, its expression evaluated again at each run.
#include "LibDatabase/db/query/hvqueryconddate.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"

#include <ostream>
#include <sstream>

namespace {
const HVObjectRegistrar s_registrar("HVQueryCondDate", &HVQueryCondDate::create);
}  // namespace

HVQueryCondDate::HVQueryCondDate()
    : HVQueryCondDate(std::string(), std::string(), std::string(), false, std::string()) {}

HVQueryCondDate::HVQueryCondDate(const std::string& objectText, const std::string& field,
                                 const std::string& dateText, bool isMinimum,
                                 const std::string& qualifierText)
    : HVQueryCond(objectText, field, qualifierText),
      m_date(HVDate::parse_expression(dateText)),
      m_min(isMinimum),
      m_expression(dateText) {
    register_class();
}

HVQueryCondDate::HVQueryCondDate(const HVQueryCondDate& other)
    : HVQueryCond(other), m_date(other.m_date), m_min(other.m_min), m_expression(other.m_expression) {
    register_class();
}

HVQueryCondDate::~HVQueryCondDate() = default;

int HVQueryCondDate::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVQueryCondDate>(out, source, "HVQueryCondDate");
}

void HVQueryCondDate::register_class() {
    HVObject::register_class("HVQueryCondDate", &HVQueryCondDate::create);
}

void HVQueryCondDate::begin_run() {
    if (!m_expression.empty()) m_date = HVDate::parse_expression(m_expression);
}

bool HVQueryCondDate::match(const std::string& value, HVDatabase*) const {
    const HVDate date = HVDate::parse_expression(value);
    if (!date.is_valid() || !m_date.is_valid()) return false;
    return m_min ? date >= m_date : date <= m_date;
}

// The evaluated bound is written too: a reader that does not know the expression
// keeps the instant of the last evaluation.
int HVQueryCondDate::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                               int version) {
    HVSrlValue<HVDate> date(&m_date, -1);
    HVSrlValue<bool> minimum(&m_min, -1);
    if (is_error(serialise_value(in, out, prefix, "date", date)) ||
        is_error(serialise_value(in, out, prefix, "min", minimum)) ||
        is_error(serialise_string(in, out, prefix, "expression", m_expression, true)))
        return trace_error(HV_LOCATION);
    return serialise_base(in, out, version);
}

std::ostream& HVQueryCondDate::dump(std::ostream& out, int indent) const {
    HVDump d("HVQueryCondDate", &out, indent);
    std::ostringstream date;
    HVDate::write_compact(date, m_date);
    d.add("m_date", date.str());
    d.add("m_min", m_min ? "1" : "0");
    d.add("m_expression", m_expression);
    d.write_line("Base Class");
    return HVQueryCond::dump(out, indent + 1);
}
