#ifndef HVPRAYERWALK_H
#define HVPRAYERWALK_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <vector>

// Walks of the prayer container for the manager's lists and tests.

// A prayer that makes its type have reviews: due for one, or asked for by hand.
inline bool asks_for_review(const HVDPrayer& prayer) {
    return prayer.needs_review() || prayer.manual_review();
}

// A prayer that makes its type's reminder wanted: it asks for a review, or is
// to be prayed now whatever its state.
inline bool wants_reminder(const HVDPrayer& prayer) {
    return asks_for_review(prayer) || prayer.to_pray_now(false, false);
}

// The prayers of one type id in a grouping; none when the type has no prayers.
inline const std::vector<HVDPrayer*>& group_of(const HVPrayerMgr::PrayersByType& byType, int typeId) {
    static const std::vector<HVDPrayer*> none;
    const auto found = byType.find(typeId);
    return found == byType.end() ? none : found->second;
}

template <class Test>
bool any_in_group(const std::vector<HVDPrayer*>& group, Test test) {
    for (const HVDPrayer* prayer : group)
        if (test(*prayer)) return true;
    return false;
}

// The prayers that pass the test, in container order; the array does not own them.
template <class Test>
HVPtrArray<HVDPrayer> prayers_where(const HVPrayerMgr& manager, Test keep) {
    HVPtrArray<HVDPrayer> found(false);
    for (int i = 0; i < manager.prayer_count(); ++i) {
        HVDPrayer* prayer = manager.prayer_at(i);
        if (prayer != nullptr && keep(*prayer)) found.add(prayer);
    }
    return found;
}

template <class Test>
bool any_prayer(const HVPrayerMgr& manager, Test test) {
    for (int i = 0; i < manager.prayer_count(); ++i) {
        const HVDPrayer* prayer = manager.prayer_at(i);
        if (prayer != nullptr && test(*prayer)) return true;
    }
    return false;
}

#endif
