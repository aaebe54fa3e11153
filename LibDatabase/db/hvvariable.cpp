// A record's variable: its definition and its current value, held only when it has one.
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

// The destructor is virtual, so a delete through a base pointer still passes the size of the real
// class, matching the size given to allocate.
void HVVariable::operator delete(void* block, std::size_t size) {
    hv_pool_of<HVVariable>().release(block, size);
}

const std::string HVVariable::s_emptyText;

void* HVVariable::Held::operator new(std::size_t size) {
    return hv_pool_of<Held>().allocate(size);
}

void HVVariable::Held::operator delete(void* block, std::size_t size) {
    hv_pool_of<Held>().release(block, size);
}

// Call only while no address is stored: the new address is or-ed into the word, which keeps the
// two flags but would mix with an older address.
HVVariable::Held& HVVariable::make_held() {
    Held* made = new Held;
    m_held |= reinterpret_cast<std::uintptr_t>(made);
    return *made;
}

// Copies the contents and leaves both flags to the caller.
void HVVariable::copy_held(const HVVariable& other) {
    if (other.has_held()) {
        Held& mine = held();
        mine.m_value = other.held_part()->m_value;
        mine.m_scriptCache = other.held_part()->m_scriptCache;
    } else if (has_held()) {
        held_part()->m_value.clear();
        held_part()->m_scriptCache.clear();
    }
}

HVVariable::HVVariable() : m_held(state_bits(true, false)) {
    register_class();
}

HVVariable::HVVariable(std::string_view tag, std::string value, bool initialised)
    : HVVarSpec(tag, TagOnly()), m_held(state_bits(true, initialised)) {
    if (!value.empty()) held().m_value = std::move(value);
    register_class();
}

// The word starts with flags alone and copy_held makes a part of its own; copying the other's word
// would have both destructors delete the same part.
HVVariable::HVVariable(const HVVariable& other)
    : HVVarSpec(other), m_held(state_bits(false, other.is_initialised())) {
    copy_held(other);
    register_class();
}

HVVariable::~HVVariable() {
    // The address is taken without its flag bits; with no part it is null, and deleting null does
    // nothing.
    delete held_part();
}

HVVariable& HVVariable::operator=(const HVVariable& other) {
    if (this == &other) return *this;
    HVVarSpec::operator=(other);
    copy_held(other);
    // Set after the copy and without touching the address, so a part just made is kept. The cached
    // flag is dropped, as in a copied variable.
    set_state(false, other.is_initialised());
    return *this;
}

// A variable without a held part compares as one with an empty value and an empty script cache.
bool HVVariable::operator==(const HVVariable& other) const {
    return HVVarSpec::operator==(other) && value() == other.value() &&
           is_initialised() == other.is_initialised() && script_cache_of(*this) == script_cache_of(other);
}

int HVVariable::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVVariable>(out, source, "HVVariable");
}

std::atomic<int> HVVariable::s_classId{-1};

// Called from a constructor, this virtual method runs in this class's version even while a
// subclass object is being made.
void HVVariable::register_class() { register_own_class(); }

// One path serves reading and writing, so the order of value, flag and base fields is the stored
// format. The cached flag and the script cache are not stored.
int HVVariable::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        // The fields go through copies, stored back as a read leaves them.
        std::string value = this->value();
        bool isInitialised = is_initialised();
        HVSrlValue<bool> initialised(&isInitialised, -1);
        const bool failed = is_error(serialise_string(in, out, prefix, "v", value, false)) ||
                            is_error(serialise_value(in, out, prefix, "i", initialised));
        // Done before the failure check, so a failed read can still change the variable. An empty
        // value read into a variable without a held part makes none.
        if (in != nullptr) {
            set_state(is_cached(), isInitialised);
            if (value != this->value()) held().m_value = std::move(value);
        }
        if (failed || is_error(HVVarSpec::serialise(in, out, "VS", version))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVVariable::dump(std::ostream& out, int indent) const {
    HVDump dump("HVVariable", &out, indent);
    dump.add("m_value", value());
    dump.add("m_isCached", dump_text(is_cached()));
    dump.add("m_isInitialised", dump_text(is_initialised()));
    dump.write_line("m_scriptCache");
    script_cache_of(*this).dump(out, indent + 1);
    dump.write_line("Base Class");
    return HVVarSpec::dump(out, indent + 1);
}

// The flags fill bit 0 and bit 1 and the kind starts at bit 2: initialised, cached and kind bits
// of 1 give 1 + 2 + 4 = 7. The product spreads these low bits over the word before they meet the
// text's hash. Different values may still share a number, and the script cache takes no part.
std::size_t HVVariable::fingerprint() const {
    const std::size_t flags = (is_initialised() ? 1u : 0u) | (is_cached() ? 2u : 0u) | (kind_bits() << 2);
    // An empty value, the usual one, needs no hashing.
    const std::string& text = value();
    const std::size_t hashed = text.empty() ? 0 : std::hash<std::string>()(text);
    return hashed ^ (flags * 0x9e3779b97f4a7c15ULL);
}

// Once marked, the answer is left alone by reset_to_default(), which skips initialised variables
// that are not derived.
bool HVVariable::mark_answered() {
    if (!is_prompt() || is_derived()) return false;
    set_state(is_cached(), true);
    return true;
}

// Makes the held part when there is none, so even a look through this method allocates;
// script_cache_of() reads without doing so.
HVDBScriptCache& HVVariable::script_cache() {
    return held().m_scriptCache;
}

const HVDBScriptCache& HVVariable::script_cache_of(const HVVariable& variable) {
    static const HVDBScriptCache empty;
    return variable.has_held() ? variable.held_part()->m_scriptCache : empty;
}
