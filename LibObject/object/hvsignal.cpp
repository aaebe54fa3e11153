// A signal key, identified by the address of its static instance.
#include "LibObject/object/hvsignal.h"

#include <ostream>

HVSignal::HVSignal() = default;

HVSignal::~HVSignal() = default;

std::ostream& HVSignal::dump(std::ostream& out, int indent) const {
    write_signal_indent(out, indent);
    return out << "HVSignal\n";
}

void write_signal_indent(std::ostream& out, int indent) {
    for (int i = 0; i < indent; ++i) out << "    ";
}
