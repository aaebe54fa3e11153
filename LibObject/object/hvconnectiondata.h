#ifndef HVCONNECTIONDATA_H
#define HVCONNECTIONDATA_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibObject/object/hvconnection.h"

#include <iosfwd>

class HVObject;
class HVSignal;

// The connections of one object and the objects connected to it.
class HVConnectionData {
public:
    explicit HVConnectionData(HVObject* owner);
    HVConnectionData(const HVConnectionData& other, HVObject* owner);
    virtual ~HVConnectionData();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    int emit(const HVSignal* key, void* data);
    int disconnect(HVObject* other);
    int disconnect_all();
    void assign(const HVConnectionData& other);

    // Adds a connection to the receiver and records this owner with the receiver.
    void connect(HVObject* receiver, HVConnectionData* receiverData, const HVSignal* key,
                 HVSignalCallback callback);
    void set_block_signals(bool block) { m_blockSignals = block; }
    int connection_count() const { return m_connections.size(); }

    HVConnectionData(const HVConnectionData&) = delete;
    HVConnectionData& operator=(const HVConnectionData&) = delete;

private:
    HVObject* m_owner;
    HVPtrArray<HVConnection> m_connections;
    HVPtrArray<HVObject> m_connectedFrom;
    bool m_blockSignals;
};

#endif
