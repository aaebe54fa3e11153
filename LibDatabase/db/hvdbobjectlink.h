#ifndef HVDBOBJECTLINK_H
#define HVDBOBJECTLINK_H

#include "LibCore/textstr/hvid.h"

#include <iosfwd>
#include <string>

// A named reference from one record to another: the link's role and the target.
// Its text form is the tag, ':', the target's record id and ':' ("P:12:"); only
// the record id is stored, so a tag holding ':' or a line end does not survive it.
class HVDBObjectLink {
public:
    explicit HVDBObjectLink(const HVId& id = HVId(), const std::string& tag = std::string());
    HVDBObjectLink(const HVDBObjectLink& other) = default;
    virtual ~HVDBObjectLink();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVDBObjectLink& operator=(const HVDBObjectLink& other) = default;
    bool operator==(const HVDBObjectLink& other) const;
    bool operator!=(const HVDBObjectLink& other) const { return !(*this == other); }

    HVId m_id;
    std::string m_tag;
};

// The text form, one link per entry of a record's link list (its value adapter is
// HVSrlValueVector<HVDBObjectLink>). Reading stops after the second ':', at a line
// end or at the end of the text; sequence and group come back as -1, and a missing
// id as -1.
std::ostream& operator<<(std::ostream& out, const HVDBObjectLink& link);
std::istream& operator>>(std::istream& in, HVDBObjectLink& link);

#endif
