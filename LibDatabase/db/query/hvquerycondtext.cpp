// The query condition on a value equal to a text.
#include "LibDatabase/db/query/hvquerycondtext.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"

#include <ostream>

namespace {
const HVObjectRegistrar s_registrar("HVQueryCondText", &HVQueryCondText::create);
}  // namespace

HVQueryCondText::HVQueryCondText()
    : HVQueryCondText(std::string(), std::string(), std::string(), std::string()) {}

HVQueryCondText::HVQueryCondText(const std::string& objectText, const std::string& field,
                                 const std::string& expected, const std::string& qualifierText)
    : HVQueryCond(objectText, field, qualifierText), m_text(expected) {
    register_class();
}

HVQueryCondText::HVQueryCondText(const HVQueryCondText& other) : HVQueryCond(other), m_text(other.m_text) {
    register_class();
}

HVQueryCondText::~HVQueryCondText() = default;

int HVQueryCondText::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVQueryCondText>(out, source, "HVQueryCondText");
}

void HVQueryCondText::register_class() {
    HVObject::register_class("HVQueryCondText", &HVQueryCondText::create);
}

bool HVQueryCondText::match(const std::string& value, HVDatabase*) const {
    return value == m_text;
}

int HVQueryCondText::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                              int version) {
    if (is_error(serialise_string(in, out, prefix, "text", m_text, false))) return trace_error(HV_LOCATION);
    return serialise_base(in, out, version);
}

std::ostream& HVQueryCondText::dump(std::ostream& out, int indent) const {
    HVDump d("HVQueryCondText", &out, indent);
    d.add("m_text", m_text);
    d.write_line("Base Class");
    return HVQueryCond::dump(out, indent + 1);
}
