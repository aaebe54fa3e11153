// The signal key the external-command runner emits.
#include "LibObject/object/hvsignalobject.h"

#include <ostream>

// Dumps a signal key as three heading lines at the given indent, followed by the base class's own
// dump one level deeper.
HVSignalObject::HVSignalObject() = default;

HVSignalObject::~HVSignalObject() = default;

std::ostream& HVSignalObject::dump(std::ostream& out, int indent) const {
    for (const char* line : {"HVSignalObject", " Value", " Base Class"}) {
        write_signal_indent(out, indent);
        out << line << '\n';
    }
    return HVSignal::dump(out, indent + 1);
}
