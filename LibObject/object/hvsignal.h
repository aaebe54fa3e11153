#ifndef HVSIGNAL_H
#define HVSIGNAL_H

#include <iosfwd>

// A signal key: a static instance whose address identifies the signal.
class HVSignal {
public:
    HVSignal();
    virtual ~HVSignal();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVSignal(const HVSignal&) = delete;
    HVSignal& operator=(const HVSignal&) = delete;
};

// Indent of the connection dumps: four blanks per level.
void write_signal_indent(std::ostream& out, int indent);

#endif
