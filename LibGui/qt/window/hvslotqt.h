#ifndef HVSLOTQT_H
#define HVSLOTQT_H

#include <Qt>

#include <iosfwd>
#include <string>

class QObject;

// Where a result that arrives later goes: a receiver and the coded text of one
// of its slots ("1db_loaded( string )") or signals ("2..."). Passed by value;
// an empty one asks for no notification.
class HVSlotQt {
public:
    HVSlotQt();
    HVSlotQt(QObject* receiver, const std::string& slot);
    HVSlotQt(const HVSlotQt& other);
    HVSlotQt& operator=(const HVSlotQt& other);
    virtual ~HVSlotQt();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Connects the sender's coded signal to the slot; a connection Qt refuses
    // is reported as a warning, whose status is returned.
    int connect(QObject* sender, const std::string& signal, Qt::ConnectionType type) const;

    QObject* receiver() const { return m_object; }
    const std::string& slot() const { return m_slot; }

private:
    QObject* m_object;
    std::string m_slot;
};

#endif
