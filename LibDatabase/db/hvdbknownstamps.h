#ifndef HVDBKNOWNSTAMPS_H
#define HVDBKNOWNSTAMPS_H

class HVDBObject;

// Change stamps a caller has just read of some records of a database, listed
// in the order of its object table (as a container lists its members), so
// that a walk over the table for the highest stamp need not read those
// records again: at many records each read is a miss of its own.
class HVDBKnownStamps {
public:
    virtual ~HVDBKnownStamps() = default;
    virtual int count() const = 0;
    virtual const HVDBObject* record(int index) const = 0;
    // The stamp the record at index has now.
    virtual int stamp(int index) const = 0;
};

#endif
