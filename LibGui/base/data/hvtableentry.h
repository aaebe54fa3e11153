#ifndef HVTABLEENTRY_H
#define HVTABLEENTRY_H

#include "LibCore/textstr/hvid.h"
#include "LibGui/base/data/hvcolour.h"

#include <iosfwd>
#include <string>

// One cell or header of a table: the text shown and exported, the object it
// stands for, its background and its unit code (-1: no unit).
class HVTableEntry {
public:
    HVTableEntry(const std::string& text, const HVId& id, const HVColour& colour, int unit);
    HVTableEntry(const HVTableEntry& other) = default;
    HVTableEntry(HVTableEntry&& other) noexcept = default;
    HVTableEntry& operator=(const HVTableEntry& other) = default;
    HVTableEntry& operator=(HVTableEntry&& other) noexcept = default;
    virtual ~HVTableEntry();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void set_text(const std::string& text);
    void set_id(const HVId& id);
    void set_colour(const HVColour& colour);
    // Empty, no object, opaque black, no unit.
    void clear();
    int unit() const { return m_unit; }

    // Empty, no object, opaque white, no unit: what a growing table fills in.
    static HVTableEntry blank();

    std::string m_text;
    HVId m_id;
    HVColour m_colour;
    int m_unit;
};

#endif
