#ifndef HVDENTRYSELDOM_H
#define HVDENTRYSELDOM_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvprogress.h"
#include "LibObject/object/hvobject.h"
#include "LibVezaz/vezaz/hvcalcpair.h"

#include <vector>

// The fields of an entry that nearly every record leaves as they were made:
// its tags, priority, planned duration, time type, acknowledge time and child
// objects. An entry makes this part when one of
// them is first changed; until then it reads them from the part every entry
// starts with.
class HVDEntrySeldom {
public:
    HVDEntrySeldom()
        : m_priority(0.0), m_duration(HVProgress()), m_timeType(-2), m_ackTime(HVDate::end_of_time()), m_children(true) {}
    HVDEntrySeldom(const HVDEntrySeldom&) = delete;
    HVDEntrySeldom& operator=(const HVDEntrySeldom&) = delete;

    // The part every entry starts with.
    static const HVDEntrySeldom& made() {
        static const HVDEntrySeldom kMade;
        return kMade;
    }
    // The stored and copied fields of another part; the children stay.
    void copy_fields(const HVDEntrySeldom& source) {
        m_tags = source.m_tags;
        m_rTags = source.m_rTags;
        m_priority = source.m_priority;
        m_duration = source.m_duration;
        m_timeType = source.m_timeType;
        m_ackTime = source.m_ackTime;
    }
    // As clearing sets them; the pairs keep their ids.
    void clear() {
        m_tags.clear();
        m_rTags.clear();
        m_priority.set_both(0.0);
        m_duration.set_both(HVProgress());
        m_timeType.set_both(-2);
        m_ackTime = HVDate::end_of_time();
    }

    std::vector<int> m_tags;
    std::vector<int> m_rTags;
    HVCalcPair<double> m_priority;
    HVCalcPair<HVProgress> m_duration;
    HVCalcPair<int> m_timeType;
    HVDate m_ackTime;
    // Not stored, copied or dumped.
    HVPtrArray<HVObject> m_children;
};

#endif
