// A timing frame's count and seconds of calls to or from another frame.
#include "LibCore/debug/hvstackreference.h"

#include <ostream>

// Holds a call count and seconds under a name, and sums them with those of another reference.
HVStackReference::HVStackReference() : m_calls(0), m_spent(0.0) {}

HVStackReference::HVStackReference(const std::string& name, int calls, double spent)
    : m_name(name), m_calls(calls), m_spent(spent) {}

HVStackReference::~HVStackReference() {}

std::ostream& HVStackReference::dump(std::ostream& out, int indent) const {
    const std::string prefix(indent > 0 ? static_cast<size_t>(indent) * 2 : 0, ' ');
    out << prefix << "HVStackReference:" << std::endl;
    out << prefix << " Name:  " << m_name << std::endl;
    out << prefix << " Calls: " << m_calls << std::endl;
    out << prefix << " Spent: " << m_spent << std::endl;
    return out;
}

// The names are not compared, so pairing is up to the caller. 2 calls of 0.5 s plus 3 of 0.25 s in
// total give 5 calls and return 0.75.
double HVStackReference::add(const HVStackReference& other) {
    m_calls += other.m_calls;
    m_spent += other.m_spent;
    return m_spent;
}
