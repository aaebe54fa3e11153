#ifndef HVIDENTRY_H
#define HVIDENTRY_H

#include "LibCore/textstr/hvid.h"

#include <iosfwd>
#include <string>

// One choice of an id-name table: the id it stands for and the text shown.
class HVIdEntry {
public:
    HVIdEntry(const HVId& id, const std::string& name);
    virtual ~HVIdEntry();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    const HVId& id() const { return m_id; }
    const std::string& name() const { return m_name; }

private:
    HVId m_id;
    std::string m_name;
};

#endif
