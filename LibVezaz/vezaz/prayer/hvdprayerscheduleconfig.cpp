/*
 * Forwards the repeat-configuration dump to dump_schedule and drops the stream it returns.
 */
#include "LibVezaz/vezaz/prayer/hvdprayerscheduleconfig.h"

HVDPrayerScheduleConfig::~HVDPrayerScheduleConfig() = default;

void HVDPrayerScheduleConfig::dump(std::ostream& out, int indent) const {
    dump_schedule(out, indent);
}
