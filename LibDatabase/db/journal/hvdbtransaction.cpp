// One step of a database session: its number, state and undo label.
#include "LibDatabase/db/journal/hvdbtransaction.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"

#include <climits>
#include <ostream>

namespace {
// Registered before main, so that index files naming the class read from the start.
const HVObjectRegistrar s_registrar("HVDBTransaction", &HVDBTransaction::create);
}  // namespace

HVDBTransaction::HVDBTransaction(int id, const std::string& operation)
    : m_id(id), m_status(Applied), m_operation(operation) {
    // A virtual call made in a constructor runs this class's version, even while a derived object
    // is being built.
    register_class();
}

HVDBTransaction::HVDBTransaction(const HVDBTransaction& other)
    : HVObject(other), m_id(other.m_id), m_status(other.m_status), m_operation(other.m_operation) {
    register_class();
}

HVDBTransaction::~HVDBTransaction() = default;

// The number is copied along with the state and label, so the target then stands for the same step
// as the source.
HVDBTransaction& HVDBTransaction::operator=(const HVDBTransaction& other) {
    if (this == &other) return *this;
    HVObject::operator=(other);
    m_id = other.m_id;
    m_status = other.m_status;
    m_operation = other.m_operation;
    return *this;
}

int HVDBTransaction::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDBTransaction>(out, source, "HVDBTransaction");
}

void HVDBTransaction::register_class() {
    HVObject::register_class("HVDBTransaction", &HVDBTransaction::create);
}

// One routine serves both directions, so the order id, st, op, base part is the stored layout. The
// chain stops at the first error, and when reading, members already read keep their new values.
int HVDBTransaction::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        HVSrlValue<int> id(&m_id, -1);
        HVSrlValue<int> status(&m_status, -1);
        if (is_error(serialise_value(in, out, prefix, "id", id)) ||
            is_error(serialise_value(in, out, prefix, "st", status)) ||
            is_error(serialise_string(in, out, prefix, "op", m_operation, false)) ||
            is_error(HVObject::serialise(in, out, "HVObject", version)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVDBTransaction::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBTransaction", &out, indent);
    d.add("m_id", dump_text(m_id));
    d.add("m_status", dump_text(m_status));
    d.add("m_operation", m_operation);
    d.write_line("Base Class");
    return HVObject::dump(out, indent + 1);
}

// Step 12 labelled "Move" becomes "12:Move", from which id_from_name gets 12 back. The default id
// -1 does not come back: its name starts with '-', which yields 0.
std::string HVDBTransaction::name() const { return std::to_string(m_id) + ":" + m_operation; }

// For "12:Move" the id goes 1, then 12, and the ':' ends the loop. An empty name gives 0, just as
// "0:Move" does, so the result alone cannot tell them apart.
int HVDBTransaction::id_from_name(const std::string& name) {
    // Wider than int so the range test comes before any overflow: id is at most INT_MAX when
    // multiplied by ten. 2147483647 is accepted and 2147483648 gives -1.
    long long id = 0;
    for (char c : name) {
        if (c < '0' || c > '9') break;
        id = id * 10 + (c - '0');
        // Names come from files: a run of digits too long for an id names no step.
        if (id > INT_MAX) return -1;
    }
    return static_cast<int>(id);
}
