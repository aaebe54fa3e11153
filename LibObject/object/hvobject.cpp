// The root of every persistent class: its class id, the entries no field took,
// and its signal connections.
#include "LibObject/object/hvobject.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibObject/object/hvconnectiondata.h"
#include "LibObject/object/hvobjectindex.h"
#include "LibObject/object/hvobjectseldom.h"
#include "LibObject/object/hvserialisationentry.h"

// Copies, compares, dumps and clones objects by way of their class id and a side record, m_seldom,
// that is made only once something must be kept in it. Registration sets m_classId, and clone uses
// that id to find the create function in HVObjectIndex, so an object that never registered cannot
// be cloned. Until the record exists, the size and connection getters answer 0 or null, while
// entry_list makes it.
int HVErrC_ObjectFuncNotRegistered = HVError::instance()->register_code(
    "HVErrC_ObjectFuncNotRegistered", "The object creator function has not been registered.");
int HVErrC_ObjectNotRegistered = HVError::instance()->register_code(
    "HVErrC_ObjectNotRegistered", "That object has not been registered in the object database.");
int HVErrC_ObjectUnknown = HVError::instance()->register_code(
    "HVErrC_ObjectUnknown", "Could not find a reference to the supplied object name.");

// Runs the default constructor first, so that m_seldom is null and not garbage when the assignment
// looks at it.
HVObject::HVObject(const HVObject& other) : HVObject() { *this = other; }

HVObject::~HVObject() { delete m_seldom; }

HVObject& HVObject::operator=(const HVObject& other) {
    if (&other == this) return *this;
    m_classId = other.m_classId;
    // Entries taken by keyed reading stand as null places until the source is settled, and the
    // copy is made from the settled list. This object's old entries go even when the source has
    // none.
    other.settle_read_entries();
    clear_read_entries();
    if (other.entry_list_size() > 0) entry_list() = other.m_seldom->m_entries;
    const HVConnectionData* theirs = other.connections();
    if (theirs == nullptr && m_seldom == nullptr) return *this;
    delete m_seldom->m_connections;
    m_seldom->m_connections = nullptr;
    if (theirs) m_seldom->m_connections = new HVConnectionData(*theirs, this);
    return *this;
}

bool HVObject::operator==(const HVObject& other) const {
    settle_read_entries();
    other.settle_read_entries();
    // Connections are compared by address, so two objects that both hold some differ even when one
    // was copied from the other.
    if (m_classId != other.m_classId || connections() != other.connections()) return false;
    if (entry_list_size() != other.entry_list_size()) return false;
    // A size above 0 means that both objects have a Seldom, so neither pointer needs a check here.
    // An object without one equals an object whose list is empty.
    for (int i = 0; i < entry_list_size(); ++i) {
        const HVSerialisationEntry* mine = m_seldom->m_entries.at(i);
        const HVSerialisationEntry* theirs = other.m_seldom->m_entries.at(i);
        if (!(mine == theirs || (mine && theirs && *mine == *theirs))) return false;
    }
    return true;
}

std::ostream& HVObject::dump(std::ostream& out, int indent) const {
    settle_read_entries();
    HVDump d("HVObject", &out, indent);
    d.write_line("Read Entries");
    for (int i = 0; i < entry_list_size(); ++i)
        if (m_seldom->m_entries.at(i)) m_seldom->m_entries.at(i)->dump(out, indent + 1);
    d.write_line("Connections");
    if (connections()) connections()->dump(out, indent + 1);
    return out;
}

int HVObject::serialise(std::istream*, std::ostream*, const std::string&, int) { return HVErrC_ok; }

HVObject::Seldom& HVObject::seldom() const {
    if (m_seldom == nullptr) m_seldom = new Seldom();
    return *m_seldom;
}

HVPtrArray<HVSerialisationEntry>& HVObject::entry_list() const { return seldom().m_entries; }

int HVObject::entry_list_size() const { return m_seldom ? m_seldom->m_entries.size() : 0; }

int HVObject::front_taken() const { return m_seldom ? m_seldom->m_frontTaken : 0; }

HVConnectionData* HVObject::connections() const { return m_seldom ? m_seldom->m_connections : nullptr; }

void HVObject::register_class() {}

// An empty name leaves the class id as it was. Each further call overwrites m_classId, so a
// derived class has to register after its base for clone to find the derived create function.
void HVObject::register_class(const std::string& className, HVCreateFunction create) {
    if (className.empty()) return;
    HVObjectIndex::instance()->register_class(className, create, &m_classId);
}

// The inline overload comes here only while the stored id is negative. A name already in the index
// gives its existing id, so a repeated call stores the same number.
int HVObject::first_registration(std::atomic<int>& classId, const char* className, HVCreateFunction create) {
    const int id = HVObjectIndex::instance()->register_class(className, create);
    classId.store(id, std::memory_order_relaxed);
    return id;
}

int HVObject::find_class_entry(const std::string& className, HVObjectIndexEntry** entry) const {
    *entry = nullptr;
    // A negative id fails even when a name is given: the object must itself be registered before
    // it can look up another class.
    if (m_classId < 0)
        return report_error(HVErrC_ObjectNotRegistered, HV_LOCATION, "Object has invalid id %d",
                            m_classId);
    HVObjectIndex* index = HVObjectIndex::instance();
    if (!className.empty()) {
        *entry = index->entry_by_name(className);
        if (*entry == nullptr)
            return report_error(HVErrC_ObjectNotRegistered, HV_LOCATION,
                                "Object %s not in class index", className.c_str());
        return HVErrC_ok;
    }
    if (m_classId < index->size()) *entry = index->entry_by_id(m_classId);
    if (*entry == nullptr)
        return report_error(HVErrC_ObjectNotRegistered, HV_LOCATION, "Object %d not in class index",
                            m_classId);
    return HVErrC_ok;
}

HVObject* HVObject::clone() const {
    HVObjectIndexEntry* entry = nullptr;
    if (is_error(find_class_entry("", &entry))) return nullptr;
    if (entry->create_function() == nullptr) {
        report_error(HVErrC_ObjectFuncNotRegistered, HV_LOCATION, "Object %d has no cloner.",
                     m_classId);
        return nullptr;
    }
    HVObject* copy = nullptr;
    int status;
    // Only a thrown HVErrDetails is turned into a status; other exceptions pass on to the caller
    // of clone.
    try {
        status = entry->create_function()(&copy, this);
        if (is_error(status)) status = trace_error(HV_LOCATION);
    } catch (const HVErrDetails& caught) {
        status = caught.status();
    }
    // A null copy with a good status counts as a failure too. The create function may have set
    // copy before it failed, so that object is deleted here.
    if (is_error(status) || copy == nullptr) {
        delete copy;
        report_error(HVErrC_ObjectFuncNotRegistered, HV_LOCATION, "Create function failed for %d",
                     m_classId);
        return nullptr;
    }
    return copy;
}

int HVObject::emit_signal(const HVSignal* key, void* data) {
    if (connections() == nullptr) return HVErrC_ok;
    if (is_error(connections()->emit(key, data))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVObject::drop_connections_with(HVObject* other) {
    if (connections() == nullptr) return HVErrC_ok;
    return connections()->disconnect(other);
}

// Every record holds many objects (each of its variables is one): the root
// keeps only its virtual table, the seldom part and the class id.
static_assert(sizeof(HVObject) <= 3 * sizeof(void*), "HVObject grew");
