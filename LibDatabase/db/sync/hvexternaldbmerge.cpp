// One writing host of a linked copy and the write time of its data taken in last.
#include "LibDatabase/db/sync/hvexternaldbmerge.h"

#include "LibCore/debug/hvdump.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"

#include <ostream>

namespace {
// Holds a host name and a write time as a record that can be stored, copied and created through
// the object registry. HVExternalDB adds one when it first merges from a host, and later moves
// only its time. The registrar hands over create during static initialisation.
const HVObjectRegistrar s_registrar("HVExternalDBMerge", &HVExternalDBMerge::create);
}

HVExternalDBMerge::HVExternalDBMerge() { register_class(); }

HVExternalDBMerge::HVExternalDBMerge(const std::string& host, const HVDate& write) : m_host(host), m_write(write) {
    register_class();
}

// Every constructor calls register_class itself, because a virtual call made while the base is
// being built would not reach this class's version.
HVExternalDBMerge::HVExternalDBMerge(const HVExternalDBMerge& other)
    : HVObject(other), m_host(other.m_host), m_write(other.m_write) {
    register_class();
}

HVExternalDBMerge::~HVExternalDBMerge() = default;

int HVExternalDBMerge::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVExternalDBMerge>(out, source, "HVExternalDBMerge");
}

void HVExternalDBMerge::register_class() { HVObject::register_class("HVExternalDBMerge", &HVExternalDBMerge::create); }

std::ostream& HVExternalDBMerge::dump(std::ostream& out, int indent) const {
    HVDump d("HVExternalDBMerge", &out, indent);
    d.add("m_host", m_host);
    d.add("m_write", dump_text(m_write));
    d.write_line("Base Class");
    return HVObject::dump(out, indent + 1);
}

// One routine reads and writes, so both directions keep the same order: host, time, base part. A
// read that fails at the time has already replaced the host.
int HVExternalDBMerge::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    HVSrlValue<HVDate> write(&m_write, -1);
    if (is_error(serialise_string(in, out, prefix, "host", m_host, true)) ||
        is_error(serialise_value(in, out, prefix, "write", write)))
        return trace_error(HV_LOCATION);
    const int status = HVObject::serialise(in, out, prefix, version);
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
