// The query condition on a record's spec or a spec it inherits.
#include "LibDatabase/db/query/hvquerycondspec.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvschemastartup.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"

#include <ostream>

namespace {
const HVObjectRegistrar s_registrar("HVQueryCondSpec", &HVQueryCondSpec::create);
}  // namespace

HVQueryCondSpec::HVQueryCondSpec() : HVQueryCondSpec(std::string(), std::string(), std::string()) {}

HVQueryCondSpec::HVQueryCondSpec(const std::string& objectText, const std::string& specName,
                                 const std::string& qualifierText)
    : HVQueryCond(objectText, HVQueryValue_ObjectSpec, qualifierText), m_spec(specName) {
    register_class();
}

HVQueryCondSpec::HVQueryCondSpec(const HVQueryCondSpec& other) : HVQueryCond(other), m_spec(other.m_spec) {
    register_class();
}

HVQueryCondSpec::~HVQueryCondSpec() = default;

int HVQueryCondSpec::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVQueryCondSpec>(out, source, "HVQueryCondSpec");
}

void HVQueryCondSpec::register_class() {
    HVObject::register_class("HVQueryCondSpec", &HVQueryCondSpec::create);
}

bool HVQueryCondSpec::match(const std::string& value, HVDatabase* db) const {
    if (!qualifier_value(HVQueryKey_Exact).empty()) return value == m_spec;
    if (db == nullptr) return false;
    const HVObjectSpec* wanted = db->specs()->find_spec_by_name(m_spec);
    const HVObjectSpec* actual = db->specs()->find_spec_by_name(value);
    if (wanted == nullptr || actual == nullptr) return false;
    return db->specs()->spec_inherits(wanted->id(), actual->id());
}

int HVQueryCondSpec::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                               int version) {
    if (is_error(serialise_string(in, out, prefix, "spec", m_spec, false))) return trace_error(HV_LOCATION);
    return serialise_base(in, out, version);
}

std::ostream& HVQueryCondSpec::dump(std::ostream& out, int indent) const {
    HVDump d("HVQueryCondSpec", &out, indent);
    d.add("m_spec", m_spec);
    d.write_line("Base Class");
    return HVQueryCond::dump(out, indent + 1);
}
