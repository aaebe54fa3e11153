// One signal connection: the receiver and its callback.
#include "LibObject/object/hvconnection.h"

#include "LibObject/object/hvsignal.h"

#include <ostream>

// Holds one link's receiver, key and callback as bare pointers; its destructor frees none of them,
// and the callback is run by the list that emits, not from here.
HVConnection::HVConnection(HVObject* receiver, const HVSignal* signal, HVSignalCallback callback)
    : m_receiver(receiver), m_signal(signal), m_userData1(nullptr), m_userData2(nullptr),
      m_callback(callback) {}

HVConnection::HVConnection(const HVConnection& other) = default;

HVConnection::~HVConnection() = default;

std::ostream& HVConnection::dump(std::ostream& out, int indent) const {
    write_signal_indent(out, indent);
    return out << "HVConnection\n";
}
