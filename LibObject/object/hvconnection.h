#ifndef HVCONNECTION_H
#define HVCONNECTION_H

#include <iosfwd>

class HVObject;
class HVSignal;

typedef int (*HVSignalCallback)(HVObject* receiver, void* data);

// One connection: the receiver whose callback runs when the key is emitted.
class HVConnection {
public:
    HVConnection(HVObject* receiver, const HVSignal* signal, HVSignalCallback callback);
    HVConnection(const HVConnection& other);
    virtual ~HVConnection();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVObject* receiver() const { return m_receiver; }
    const HVSignal* signal() const { return m_signal; }
    HVSignalCallback callback() const { return m_callback; }

private:
    HVObject* m_receiver;
    const HVSignal* m_signal;
    // Copied with the connection; nothing reads them.
    [[maybe_unused]] void* m_userData1;
    [[maybe_unused]] void* m_userData2;
    HVSignalCallback m_callback;
};

#endif
