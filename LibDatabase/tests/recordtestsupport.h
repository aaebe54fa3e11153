#ifndef RECORDTESTSUPPORT_H
#define RECORDTESTSUPPORT_H

// Records for the tests of the containers, made before the stored record exists:
// a stand-in HVDBObject with the two fields the containers ask for, and two record
// classes, as a container of one must refuse the other.
#if __has_include("LibDatabase/db/hvdbobject.h")
#error "The stored record exists: derive the test records from it and drop this stand-in."
#endif

#include "LibCore/debug/hvdump.h"

#include <ostream>
#include <string>

class HVDBObject {
public:
    HVDBObject(int id, const std::string& memberTag) : m_id(id), m_memberTag(memberTag) {}
    virtual ~HVDBObject() = default;
    virtual std::ostream& dump(std::ostream& out, int indent) const {
        HVDump d("HVDBObject", &out, indent);
        d.add("m_memberTag", m_memberTag);
        return out;
    }
    int id() const { return m_id; }
    const std::string& member_tag() const { return m_memberTag; }

private:
    int m_id;
    std::string m_memberTag;
};

namespace recordtest {

struct SpecRecord : HVDBObject {
    using HVDBObject::HVDBObject;
};

struct QueryRecord : HVDBObject {
    using HVDBObject::HVDBObject;
};

}  // namespace recordtest

#endif
