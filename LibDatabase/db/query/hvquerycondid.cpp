// The query condition on a record id.
#include "LibDatabase/db/query/hvquerycondid.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvschemastartup.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"

#include <cstdlib>
#include <ostream>

namespace {
const HVObjectRegistrar s_registrar("HVQueryCondId", &HVQueryCondId::create);
}  // namespace

HVQueryCondId::HVQueryCondId() : HVQueryCondId(std::string(), -1, std::string()) {}

HVQueryCondId::HVQueryCondId(const std::string& objectText, int id, const std::string& qualifierText)
    : HVQueryCond(objectText, HVQueryValue_ID, qualifierText), m_id(id) {
    register_class();
}

HVQueryCondId::HVQueryCondId(const HVQueryCondId& other) : HVQueryCond(other), m_id(other.m_id) {
    register_class();
}

HVQueryCondId::~HVQueryCondId() = default;

int HVQueryCondId::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVQueryCondId>(out, source, "HVQueryCondId");
}

void HVQueryCondId::register_class() { HVObject::register_class("HVQueryCondId", &HVQueryCondId::create); }

bool HVQueryCondId::match(const std::string& value, HVDatabase*) const {
    return m_id == -1 || std::atoi(value.c_str()) == m_id;
}

int HVQueryCondId::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                             int version) {
    HVSrlValue<int> id(&m_id, -1);
    if (is_error(serialise_value(in, out, prefix, "id", id))) return trace_error(HV_LOCATION);
    return serialise_base(in, out, version);
}

std::ostream& HVQueryCondId::dump(std::ostream& out, int indent) const {
    HVDump d("HVQueryCondId", &out, indent);
    d.add("m_id", std::to_string(m_id));
    d.write_line("Base Class");
    return HVQueryCond::dump(out, indent + 1);
}
