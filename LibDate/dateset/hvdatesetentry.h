#ifndef HVDATESETENTRY_H
#define HVDATESETENTRY_H

#include "LibDate/date/hvdateslot.h"

#include <iosfwd>
#include <string>

// One range of a date set: a slot and the id of the group it belongs to.
class HVDateSetEntry {
public:
    HVDateSetEntry();
    HVDateSetEntry(const HVDateSetEntry& other) = default;
    HVDateSetEntry& operator=(const HVDateSetEntry& other) = default;
    virtual ~HVDateSetEntry();
    virtual void dump(std::ostream& out, int indent = 0) const;

    static HVDateSetEntry from_slot(const HVDateSlot& slot, int id);

    bool operator==(const HVDateSetEntry& other) const;
    bool operator!=(const HVDateSetEntry& other) const { return !(*this == other); }

    // Stored form: the slot's compact text, "=" and the id ("...&=0").
    static std::ostream& write_compact(std::ostream& out, const HVDateSetEntry& entry);
    // Fails the stream unless "=" and an integer follow the slot; what was
    // read before stays in the entry.
    static std::istream& read_compact(std::istream& in, HVDateSetEntry& entry);
    // The stored form as one value of the object format: a value that stops
    // short keeps what it gave (a slot without its id reads with id -1).
    std::string write_text() const;
    bool read_text(const std::string& text);

    HVDateSlot m_date;
    int m_id;
};

std::ostream& operator<<(std::ostream& out, const HVDateSetEntry& entry);
std::istream& operator>>(std::istream& in, HVDateSetEntry& entry);

#endif
