#ifndef HVDPRAYERSCHEDULEOBJECT_H
#define HVDPRAYERSCHEDULEOBJECT_H

#include "LibObject/object/hvobject.h"

#include <iosfwd>

// The object side of a schedule: takes the object dump and hands it to
// dump_schedule (see HVDPrayerScheduleConfig for why).
class HVDPrayerScheduleObject : public HVObject {
public:
    ~HVDPrayerScheduleObject() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

protected:
    virtual std::ostream& dump_schedule(std::ostream& out, int indent) const = 0;
};

#endif
