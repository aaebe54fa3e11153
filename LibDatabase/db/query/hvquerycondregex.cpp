// The query condition on a regular expression matching the whole value.
#include "LibDatabase/db/query/hvquerycondregex.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/query/hvquerytextmatcher.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"

#include <ostream>

namespace {
const HVObjectRegistrar s_registrar("HVQueryCondRegex", &HVQueryCondRegex::create);
}  // namespace

HVQueryCondRegex::HVQueryCondRegex()
    : HVQueryCondRegex(std::string(), std::string(), std::string(), std::string()) {}

HVQueryCondRegex::HVQueryCondRegex(const std::string& objectText, const std::string& field,
                                   const std::string& pattern, const std::string& qualifierText)
    : HVQueryCond(objectText, field, qualifierText), m_text(pattern) {
    register_class();
}

HVQueryCondRegex::HVQueryCondRegex(const HVQueryCondRegex& other)
    : HVQueryCond(other), m_text(other.m_text), m_matcher(other.m_matcher) {
    register_class();
}

HVQueryCondRegex::~HVQueryCondRegex() = default;

int HVQueryCondRegex::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVQueryCondRegex>(out, source, "HVQueryCondRegex");
}

void HVQueryCondRegex::register_class() {
    HVObject::register_class("HVQueryCondRegex", &HVQueryCondRegex::create);
}

bool HVQueryCondRegex::match(const std::string& value, HVDatabase*) const {
    if (!m_matcher || m_matcher->pattern() != m_text) m_matcher = std::make_shared<const HVQueryTextMatcher>(m_text);
    return m_matcher->matches(value);
}

int HVQueryCondRegex::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                               int version) {
    if (is_error(serialise_string(in, out, prefix, "text", m_text, false))) return trace_error(HV_LOCATION);
    return serialise_base(in, out, version);
}

std::ostream& HVQueryCondRegex::dump(std::ostream& out, int indent) const {
    HVDump d("HVQueryCondRegex", &out, indent);
    d.add("m_text", m_text);
    d.write_line("Base Class");
    return HVQueryCond::dump(out, indent + 1);
}
