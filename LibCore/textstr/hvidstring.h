#ifndef HVIDSTRING_H
#define HVIDSTRING_H

#include "LibCore/textstr/hvidentry.h"

#include <iosfwd>
#include <string>
#include <vector>

// An ordered list of (id, name) choices, searched both ways by linear scan
// (the lists are short). Neither ids nor names need be unique: look-ups give
// the first match, and a miss gives the empty text or the shared unset id.
class HVIdString {
public:
    HVIdString();
    virtual ~HVIdString();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void add(const HVId& id, const std::string& name);
    void append(const HVIdString& other);
    int size() const;
    const HVId& id_at(int index) const;
    std::string name_at(int index) const;
    std::string name_of(const HVId& id) const;
    const HVId& id_of(const std::string& name) const;
    // By name, byte-wise ascending; the order of equal names is not kept.
    void sort();

private:
    bool in_range(int index) const;

    std::vector<HVIdEntry> m_entry;
};

#endif
