// The connections of one object and of the objects connected to it: connect, emit, disconnect.
#include "LibObject/object/hvconnectiondata.h"

#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvsignal.h"

#include <ostream>

// Keeps both directions of an object's signal links: the connections it emits through and the
// objects that connected to it. A connect records the link on both sides, so that disconnect_all,
// which the destructor runs, can ask the objects at either end to drop the owner.
HVConnectionData::HVConnectionData(HVObject* owner)
    : m_owner(owner), m_connections(true), m_connectedFrom(false), m_blockSignals(false) {}

HVConnectionData::HVConnectionData(const HVConnectionData& other, HVObject* owner)
    : HVConnectionData(owner) {
    // The owner is already set by the delegated constructor and stays this object's own; assign
    // leaves it alone.
    assign(other);
}

HVConnectionData::~HVConnectionData() { disconnect_all(); }

int HVConnectionData::emit(const HVSignal* key, void* data) {
    if (m_blockSignals) return HVErrC_ok;
    // Keys match by address, not by content. The size is read again on each pass because a
    // callback may change the list.
    for (int i = 0; i < m_connections.size(); ++i) {
        const HVConnection* connection = m_connections.at(i);
        if (connection->signal() != key || connection->callback() == nullptr) continue;
        if (connection->receiver() == nullptr) continue;
        // The first failing callback ends the emit, so later receivers are not called.
        if (is_error(connection->callback()(connection->receiver(), data)))
            return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVConnectionData::disconnect(HVObject* other) {
    // Backwards, so that a removal shifts only entries already visited.
    for (int i = m_connections.size() - 1; i >= 0; --i)
        if (m_connections.at(i)->receiver() == other) m_connections.remove_at(i);
    for (int i = m_connectedFrom.size() - 1; i >= 0; --i)
        if (m_connectedFrom.at(i) == other) m_connectedFrom.remove_at(i);
    return HVErrC_ok;
}

int HVConnectionData::disconnect_all() {
    // Copies: a peer's answer may change these lists.
    HVPtrArray<HVObject> peers(false);
    peers = m_connectedFrom;
    for (int i = 0; i < peers.size(); ++i)
        if (is_error(peers.at(i)->drop_connections_with(m_owner))) return trace_error(HV_LOCATION);
    // Gathered only after the peers have answered, since their answers may have removed
    // connections.
    HVPtrArray<HVObject> receivers(false);
    for (int i = 0; i < m_connections.size(); ++i)
        if (m_connections.at(i)->receiver()) receivers.add(m_connections.at(i)->receiver());
    for (int i = 0; i < receivers.size(); ++i)
        if (is_error(receivers.at(i)->drop_connections_with(m_owner)))
            return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVConnectionData::assign(const HVConnectionData& other) {
    if (&other == this) return;
    m_connections = other.m_connections;
    m_connectedFrom = other.m_connectedFrom;
    m_blockSignals = other.m_blockSignals;
}

void HVConnectionData::connect(HVObject* receiver, HVConnectionData* receiverData,
                               const HVSignal* key, HVSignalCallback callback) {
    // No check for duplicates: connecting the same receiver and key twice makes one emit run the
    // callback twice.
    m_connections.add(new HVConnection(receiver, key, callback));
    // Without receiver data the link is known on this side only.
    if (receiverData) receiverData->m_connectedFrom.add(m_owner);
}

std::ostream& HVConnectionData::dump(std::ostream& out, int indent) const {
    write_signal_indent(out, indent);
    out << "HVConnectionData\n";
    write_signal_indent(out, indent);
    out << " blockSignals: " << (m_blockSignals ? 1 : 0) << '\n';
    for (int i = 0; i < m_connections.size(); ++i) m_connections.at(i)->dump(out, indent + 1);
    return out;
}
