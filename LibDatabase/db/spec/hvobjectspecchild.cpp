// Child definition of an object spec: fields, copy, storage and dump.
#include "LibDatabase/db/spec/hvobjectspecchild.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"

#include <ostream>

namespace {
// Registered before main, so that stored specs holding child blocks read from the start.
const HVObjectRegistrar s_registrar("HVObjectSpecChild", &HVObjectSpecChild::create);
}  // namespace

// The class gives its ids, flags and line no initial values in the header, so reset() must run in
// this constructor.
HVObjectSpecChild::HVObjectSpecChild() { reset(); }

HVObjectSpecChild::HVObjectSpecChild(const std::string& specName, const std::string& defaultSpecName,
                                     const std::string& memberTag, bool mandatory, bool array,
                                     bool addCreate, int lineNo) {
    // Runs before the assignments because it clears the very fields they fill. Both ids stay -1
    // afterwards, until set_spec_id() and set_default_spec_id() are called.
    reset();
    m_specName = specName;
    m_defaultSpecName = defaultSpecName;
    m_memberTag = memberTag;
    m_mandatory = mandatory;
    m_array = array;
    m_addCreate = addCreate;
    m_lineNo = lineNo;
}

HVObjectSpecChild::HVObjectSpecChild(const HVObjectSpecChild& other) : HVObject(other) {
    *this = other;
    // This constructor does not go through reset(), which registers the class for the other two,
    // so it does so itself. The assignment before it copies the ids and the line as well as the
    // names and flags.
    register_class();
}

HVObjectSpecChild::~HVObjectSpecChild() = default;

int HVObjectSpecChild::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVObjectSpecChild>(out, source, "HVObjectSpecChild");
}

void HVObjectSpecChild::register_class() {
    HVObject::register_class("HVObjectSpecChild", &HVObjectSpecChild::create);
}

void HVObjectSpecChild::reset() {
    // -1 marks an id that has not been filled in and, for m_lineNo, a definition that has no place
    // in a text.
    m_specId = -1;
    m_specName.clear();
    m_defaultSpecId = -1;
    m_defaultSpecName.clear();
    m_memberTag.clear();
    m_mandatory = false;
    m_array = false;
    m_addCreate = false;
    m_lineNo = -1;
    // The call is virtual, but when reset() runs inside a constructor it reaches this class's own
    // version.
    register_class();
}

// The ids and the line come from the build, so only the names and flags are kept.
int HVObjectSpecChild::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                                 int version) {
    try {
        // Each flag is wrapped by its address, so the same calls serve for reading and for writing
        // it.
        HVSrlValue<bool> mandatory(&m_mandatory, -1);
        HVSrlValue<bool> array(&m_array, -1);
        HVSrlValue<bool> addCreate(&m_addCreate, -1);
        int status = HVErrC_ok;
        auto failed = [&status](int result) {
            status = result;
            return is_error(result);
        };
        // Reading and writing share this chain, which keeps the fields in the same order both
        // ways; the base's block comes last. The first error ends the chain through the ||
        // operators, so the fields after it are not touched. A new field needs its own tag and a
        // place in this order.
        if (failed(serialise_string(in, out, prefix, "N", m_specName, false)) ||
            failed(serialise_string(in, out, prefix, "E", m_defaultSpecName, false)) ||
            failed(serialise_string(in, out, prefix, "M", m_memberTag, false)) ||
            failed(serialise_value(in, out, prefix, "D", mandatory)) ||
            failed(serialise_value(in, out, prefix, "A", array)) ||
            failed(serialise_value(in, out, prefix, "C", addCreate)) ||
            failed(HVObject::serialise(in, out, "HVObject", version)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// Unlike serialise(), this also shows the ids and the line. The base's fields follow, one step
// further in.
std::ostream& HVObjectSpecChild::dump(std::ostream& out, int indent) const {
    HVDump d("HVObjectSpecChild", &out, indent);
    d.add("m_specId", std::to_string(m_specId));
    d.add("m_specName", m_specName);
    d.add("m_defaultSpecId", std::to_string(m_defaultSpecId));
    d.add("m_defaultSpecName", m_defaultSpecName);
    d.add("m_memberTag", m_memberTag);
    d.add("m_mandatory", m_mandatory ? "1" : "0");
    d.add("m_array", m_array ? "1" : "0");
    d.add("m_addCreate", m_addCreate ? "1" : "0");
    d.add("m_lineNo", std::to_string(m_lineNo));
    d.write_line("Base Class");
    return HVObject::dump(out, indent + 1);
}
