// The untyped base of the containers of records below a parent, answering every
// question with nothing.
#include "LibDatabase/db/hvdbcontainerbase.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

HVDBContainerBase::HVDBContainerBase(const std::string& tag) : m_tag(tag) {}

HVDBContainerBase::~HVDBContainerBase() = default;

// Self-assignment returns before the change is noted, as nothing changed. Only the tag is copied
// here.
HVDBContainerBase& HVDBContainerBase::operator=(const HVDBContainerBase& other) {
    if (this == &other) return *this;
    m_tag = other.m_tag;
    // A derived container's members are assigned with it.
    note_member_change();
    return *this;
}

std::ostream& HVDBContainerBase::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBContainerBase", &out, indent);
    d.add("m_tag", m_tag.text());
    return out;
}

// Answers ok although nothing is filed, so the status does not tell a caller that the record was
// dropped; a container that stores records must override this.
int HVDBContainerBase::add(HVDBObject*) {
    return HVErrC_ok;
}

int HVDBContainerBase::clear() {
    return HVErrC_ok;
}

HVDBObject* HVDBContainerBase::find_by_member_tag(const std::string&) const {
    return nullptr;
}

// The caller's list is left as it stands, not emptied, in keeping with overrides that only append
// to it.
void HVDBContainerBase::collect_by_member_tag(const std::string&, std::vector<HVDBObject*>&) const {}

void HVDBContainerBase::collect_by_member_tags(const std::vector<const std::string*>&,
                                               std::vector<std::vector<HVDBObject*>>&) const {}

int HVDBContainerBase::count_by_member_tag(const std::string&) const {
    return 0;
}

// Agrees with the count of 0 above; a container that holds records must override both together.
bool HVDBContainerBase::empty() const {
    return true;
}
