#include "LibDatabase/db/hvvariable.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvfixedpool.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <utility>

namespace {
// Registered before main, so that files naming the class read from the start.
const HVObjectRegistrar s_registrar("HVVariable", &HVVariable::create);
}  // namespace

void* HVVariable::operator new(std::size_t size) {
    return hv_pool_of<HVVariable>().allocate(size);
}

void HVVariable::operator delete(void* block, std::size_t size) {
    hv_pool_of<HVVariable>().release(block, size);
}

HVVariable::HVVariable() : m_isCached(true), m_isInitialised(false) {
    register_class();
}

HVVariable::HVVariable(std::string_view tag, std::string value, bool initialised)
    : HVVarSpec(tag, TagOnly()),
      m_value(std::move(value)),
      m_isCached(true),
      m_isInitialised(initialised) {
    register_class();
}

HVVariable::HVVariable(const HVVariable& other)
    : HVVarSpec(other),
      m_scriptCache(other.m_scriptCache),
      m_value(other.m_value),
      m_isCached(false),
      m_isInitialised(other.m_isInitialised) {
    register_class();
}

HVVariable::~HVVariable() = default;

HVVariable& HVVariable::operator=(const HVVariable& other) {
    if (this == &other) return *this;
    HVVarSpec::operator=(other);
    m_scriptCache = other.m_scriptCache;
    m_value = other.m_value;
    m_isCached = false;
    m_isInitialised = other.m_isInitialised;
    return *this;
}

bool HVVariable::operator==(const HVVariable& other) const {
    return HVVarSpec::operator==(other) && m_value == other.m_value &&
           m_isInitialised == other.m_isInitialised && m_scriptCache == other.m_scriptCache;
}

int HVVariable::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVVariable>(out, source, "HVVariable");
}

std::atomic<int> HVVariable::s_classId{-1};

void HVVariable::register_class() { register_own_class(); }

int HVVariable::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        HVSrlValue<bool> initialised(&m_isInitialised, -1);
        if (is_error(serialise_string(in, out, prefix, "v", m_value, false)) ||
            is_error(serialise_value(in, out, prefix, "i", initialised)) ||
            is_error(HVVarSpec::serialise(in, out, "VS", version)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVVariable::dump(std::ostream& out, int indent) const {
    HVDump dump("HVVariable", &out, indent);
    dump.add("m_value", m_value);
    dump.add("m_isCached", dump_text(m_isCached));
    dump.add("m_isInitialised", dump_text(m_isInitialised));
    dump.write_line("m_scriptCache");
    m_scriptCache.dump(out, indent + 1);
    dump.write_line("Base Class");
    return HVVarSpec::dump(out, indent + 1);
}

std::size_t HVVariable::fingerprint() const {
    const std::size_t flags = (m_isInitialised ? 1u : 0u) | (m_isCached ? 2u : 0u) | (kind_bits() << 2);
    // An empty value, the usual one, needs no hashing.
    const std::size_t value = m_value.empty() ? 0 : std::hash<std::string>()(m_value);
    return value ^ (flags * 0x9e3779b97f4a7c15ULL);
}

bool HVVariable::mark_answered() {
    if (!is_prompt() || is_derived()) return false;
    m_isInitialised = true;
    return true;
}

HVDBScriptCache& HVVariable::script_cache() {
    return m_scriptCache;
}
