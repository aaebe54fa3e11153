/*
 * Forwards the object dump to dump_schedule and returns the stream it gives.
 */
#include "LibVezaz/vezaz/prayer/hvdprayerscheduleobject.h"

HVDPrayerScheduleObject::~HVDPrayerScheduleObject() = default;

std::ostream& HVDPrayerScheduleObject::dump(std::ostream& out, int indent) const {
    return dump_schedule(out, indent);
}
