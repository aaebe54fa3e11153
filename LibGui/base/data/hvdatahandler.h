#ifndef HVDATAHANDLER_H
#define HVDATAHANDLER_H

#include <iosfwd>

class HVTableEntry;

// The hook of one table row or column: it sees every cell stored into it and
// may change it. The base does nothing.
class HVDataHandler {
public:
    HVDataHandler();
    HVDataHandler(const HVDataHandler& other) = default;
    HVDataHandler& operator=(const HVDataHandler& other) = default;
    virtual ~HVDataHandler();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual void handle_entry(HVTableEntry& entry);
};

#endif
