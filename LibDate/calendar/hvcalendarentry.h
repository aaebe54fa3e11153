/*
 * Holds one calendar item as open data: the fields are public and can be set without any check,
 * while copying, storing and dumping go through methods that name the fields one by one.
 */
#ifndef HVCALENDARENTRY_H
#define HVCALENDARENTRY_H

#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvdateslot.h"
#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>

// One item of a calendar: a time range with its texts, image, group and display settings.
class HVCalendarEntry : public HVObject {
public:
    HVCalendarEntry();
    HVCalendarEntry(const HVCalendarEntry& other);
    ~HVCalendarEntry() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_class() override;

    HVCalendarEntry& operator=(const HVCalendarEntry& other);
    static int create(HVObject** out, const HVObject* source);

    // A field added here also needs its place in operator=, serialise and dump, and a plain number
    // or flag a start value in the default constructor.
    HVId m_id;
    int m_dataType;
    int m_grouping;
    std::string m_image;
    std::string m_summary;
    std::string m_details;
    HVDateSlot m_time;
    std::string m_group;
    int m_viewType;
    int m_priority;
    bool m_highlighted;
};

#endif
