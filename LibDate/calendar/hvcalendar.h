#ifndef HVCALENDAR_H
#define HVCALENDAR_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/calendar/hvcalendarentry.h"
#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>

// The items behind the day, week and month views, in the order added or read.
class HVCalendar : public HVObject {
public:
    HVCalendar();
    HVCalendar(const HVCalendar& other);
    ~HVCalendar() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;

    HVCalendar& operator=(const HVCalendar& other);
    static int create(HVObject** out, const HVObject* source);

    // Appends an item, which the calendar then owns.
    void add_entry(HVCalendarEntry* entry);
    int entry_count() const { return m_entry.size(); }
    // The item at the index, or null outside the list.
    HVCalendarEntry* entry_at(int index) const;
    int update_count() const { return m_updateCount; }
    void set_update_count(int count) { m_updateCount = count; }

private:
    HVPtrArray<HVCalendarEntry> m_entry;
    int m_updateCount;
};

#endif
