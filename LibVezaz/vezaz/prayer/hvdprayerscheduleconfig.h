#ifndef HVDPRAYERSCHEDULECONFIG_H
#define HVDPRAYERSCHEDULECONFIG_H

#include "LibDate/date/hvrepeatconfig.h"

#include <iosfwd>

// The repeat-configuration side of a schedule. The object dump and this dump share
// a signature but not a result type, so the schedule cannot override both itself:
// each side is overridden by a class of its own that hands on to dump_schedule.
class HVDPrayerScheduleConfig : public HVRepeatConfig {
public:
    ~HVDPrayerScheduleConfig() override;
    void dump(std::ostream& out, int indent) const override;

protected:
    virtual std::ostream& dump_schedule(std::ostream& out, int indent) const = 0;
};

#endif
