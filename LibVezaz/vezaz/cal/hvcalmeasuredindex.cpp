// The live measurements of each target in time order, and the binary search for a value.
#include "LibVezaz/vezaz/cal/hvcalmeasuredindex.h"

#include "LibDate/date/hvdateslot.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"

#include <algorithm>

// Within one zone two starts are the same exactly when their instants are, so
// the walk's order of slots is the order of their (start, end) instants; the
// ends are compared by instant alone.
const HVCalMeasuredIndex::Ordered& HVCalMeasuredIndex::ordered(int targetId) const {
    const auto found = m_targets.find(targetId);
    if (found != m_targets.end()) return found->second;
    Ordered& ordered = m_targets[targetId];
    ordered.entries.reserve(static_cast<size_t>(m_measurements.size()));
    bool zoneSeen = false;
    int zone = 0;
    for (int i = 0; i < m_measurements.size(); ++i) {
        const HVDMeasurement* measurement = m_measurements.at(i);
        if (!cal_is_live(measurement) || measurement->target_id() != targetId) continue;
        const HVDateSlot& time = measurement->time();
        if (!time.m_start.is_valid() || !time.m_end.is_valid() || (zoneSeen && time.m_start.zone() != zone)) {
            ordered.plain = false;
            return ordered;
        }
        zoneSeen = true;
        zone = time.m_start.zone();
        ordered.entries.push_back({key_of(time.m_start), key_of(time.m_end), i, measurement->value()});
    }
    const auto earlier = [](const Entry& a, const Entry& b) {
        if (!(a.start == b.start)) return a.start < b.start;
        if (!(a.end == b.end)) return a.end < b.end;
        return a.position < b.position;
    };
    // Measurements are mostly entered in time order.
    if (!std::is_sorted(ordered.entries.begin(), ordered.entries.end(), earlier))
        std::sort(ordered.entries.begin(), ordered.entries.end(), earlier);
    return ordered;
}

bool HVCalMeasuredIndex::find_value(const HVDate& date, int targetId, double& value) const {
    if (!date.is_valid()) return false;
    const Ordered& target = ordered(targetId);
    if (!target.plain) return false;
    const std::vector<Entry>& entries = target.entries;
    if (entries.empty()) {
        value = 0.0;
        return true;
    }
    const Key at = key_of(date);
    const auto after = std::upper_bound(entries.begin(), entries.end(), at,
                                        [](const Key& key, const Entry& entry) { return key < entry.start; });
    if (after == entries.begin()) {
        value = entries.front().value;
        return true;
    }
    // The latest slot at or before the date; of equal slots the first in container order.
    auto latest = after - 1;
    while (latest != entries.begin() && (latest - 1)->start == latest->start && (latest - 1)->end == latest->end)
        --latest;
    value = latest->value;
    return true;
}

HVCalMeasuredIndexUse::HVCalMeasuredIndexUse(const HVCalMeasuredIndex*& slot,
                                             const HVDBContainer<HVDMeasurement>& measurements)
    : m_slot(slot) {
    if (slot != nullptr) return;
    m_index.reset(new HVCalMeasuredIndex(measurements));
    slot = m_index.get();
}

HVCalMeasuredIndexUse::~HVCalMeasuredIndexUse() {
    if (m_index) m_slot = nullptr;
}
