#ifndef HVPRAYERDATA_H
#define HVPRAYERDATA_H

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayershortcut.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"

#include <iosfwd>
#include <string>

class HVObject;

// The prayer domain's holder inside the vezaz: the views of its prayers, types
// and shortcuts (the database owns the records) and the settings of the prayer
// settings page, stored as fields of the vezaz's own entry.
class HVPrayerData {
public:
    HVPrayerData();
    HVPrayerData(const HVPrayerData&) = delete;
    virtual ~HVPrayerData();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int serialise(HVObject* owner, std::istream* in, std::ostream* out, const std::string& prefix,
                          int version);

    void reset_settings();
    // The seven settings only; the containers stay as they are.
    HVPrayerData& assign_settings(const HVPrayerData& other);

    HVDBContainer<HVDPrayer> m_prayers;
    HVDBContainer<HVDPrayerType> m_prayerTypes;
    HVDBContainer<HVDPrayerShortcut> m_shortcuts;
    int m_delay;
    int m_defaultType;
    int m_focusDays;
    bool m_showPrayer;
    bool m_combineFocus;
    bool m_eventContact;
    bool m_initialUpdate;

    HVPrayerData& operator=(const HVPrayerData&) = delete;
};

#endif
