// The records behind one row of a query result.
#include "LibDatabase/db/query/hvqueryid.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvaluevector.h"

#include <ostream>

namespace {

// Static registration makes the class known by name without an HVQueryId having been built first.
const HVObjectRegistrar kRegistrar("HVQueryId", &HVQueryId::create);

}  // namespace

HVQueryId::HVQueryId() {
    register_class();
}

HVQueryId::HVQueryId(const HVQueryId& other) : HVObject(other), m_id(other.m_id) {
    register_class();
}

HVQueryId::~HVQueryId() = default;

int HVQueryId::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVQueryId>(out, source, "HVQueryId");
}

// A result makes one per row: the class's id is kept after its first look-up.
std::atomic<int> HVQueryId::s_classId{-1};

void HVQueryId::register_class() {
    HVObject::register_class(s_classId, "HVQueryId", &HVQueryId::create);
}

void HVQueryId::reserve(int count) {
    // count must not be negative: the cast would turn -1 into a huge size and the vector would
    // throw. A count that is too low costs only a later reallocation.
    m_id.reserve(static_cast<size_t>(count));
}

int HVQueryId::add(const HVId& id) {
    // Ids are kept in the order added, duplicates included, and the status is HVErrC_ok whenever
    // the call returns.
    m_id.push_back(id);
    return HVErrC_ok;
}

HVId HVQueryId::id_at(int index) const {
    if (index < 0 || index >= count()) return HVId(-1, -1, -1);
    return m_id[static_cast<size_t>(index)];
}

int HVQueryId::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    // The wrapper points at m_id itself, so the same call fills the list when reading and writes
    // it when saving.
    HVSrlValueVector<HVId> ids(&m_id);
    if (is_error(serialise_value(in, out, prefix, "i", ids)) ||
        is_error(HVObject::serialise(in, out, "HVObject", version)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::ostream& HVQueryId::dump(std::ostream& out, int indent) const {
    {
        // The inner block destroys this dump object before the base class writes to the same
        // stream.
        HVDump dump("HVQueryId", &out, indent);
        for (size_t i = 0; i < m_id.size(); ++i) dump.add("m_id", dump_text(m_id[i]), static_cast<int>(i));
        dump.write_line("Base Class");
    }
    return HVObject::dump(out, indent + 1);
}
