#ifndef HVUPDATECOUNTER_H
#define HVUPDATECOUNTER_H

#include <iosfwd>

// The change stamp of one object, fed by one process-wide counter that only
// grows (with the time of its last advance, shown by the dump). Each change of
// an object takes the next counter value as its stamp; the database takes marks
// of the same counter, so a stamp above a mark means a change after the mark.
class HVUpdateCounter {
public:
    HVUpdateCounter();
    // No table of virtual operations: every record holds a stamp.
    std::ostream& dump(std::ostream& out, int indent) const;

    // Advances the counter and stamps this object with the new value.
    int bump();
    // The counter, advanced first (stamping no object) when increment is set.
    static int main_counter(bool increment);
    bool updated_since(int counter) const { return m_lastUpdate > counter; }
    int last_update() const { return m_lastUpdate; }
    // Gives a re-read object its former stamp; the counter is left alone.
    void set_last_update(int value) { m_lastUpdate = value; }

private:
    // The counter right after this object's last change; -1 for never.
    int m_lastUpdate;
};

#endif
