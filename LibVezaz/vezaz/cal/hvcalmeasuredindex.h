#ifndef HVCALMEASUREDINDEX_H
#define HVCALMEASUREDINDEX_H

#include "LibDate/date/hvdate.h"

#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

class HVDMeasurement;
template <class T>
class HVDBContainer;

// The live measurements of each target in time order, for the many value
// look-ups of one computation (a summary fill, a day page) during which the
// measurements stay as they are: a look-up is a binary search instead of a walk
// over every measurement. It answers as the walk picks: the latest at or before
// the date, ties to the first in container order, else the earliest after it.
// A target with an unset time or times in more than one zone is left to the walk.
class HVCalMeasuredIndex {
public:
    explicit HVCalMeasuredIndex(const HVDBContainer<HVDMeasurement>& measurements)
        : m_measurements(measurements) {}
    // Whether the index can tell the target's value at the date; value is then set.
    bool find_value(const HVDate& date, int targetId, double& value) const;

private:
    // The fields an instant is compared by, in their order of comparison.
    struct Key {
        int year;
        int day;
        int second;
        int micro;
        bool operator<(const Key& other) const {
            return std::tie(year, day, second, micro) < std::tie(other.year, other.day, other.second, other.micro);
        }
        bool operator==(const Key& other) const {
            return std::tie(year, day, second, micro) == std::tie(other.year, other.day, other.second, other.micro);
        }
    };
    struct Entry {
        Key start;
        Key end;
        int position;
        double value;
    };
    struct Ordered {
        bool plain = true;
        std::vector<Entry> entries;
    };
    static Key key_of(const HVDate& date) {
        return {date.year(), date.day_of_year(), date.second_of_day(), date.micro()};
    }
    const Ordered& ordered(int targetId) const;

    const HVDBContainer<HVDMeasurement>& m_measurements;
    // Filled for each target on its first look-up.
    mutable std::unordered_map<int, Ordered> m_targets;
};

// Makes measured values come from an index of the measurements while it lives;
// one made while another lives leaves the outer one in use.
class HVCalMeasuredIndexUse {
public:
    HVCalMeasuredIndexUse(const HVCalMeasuredIndex*& slot, const HVDBContainer<HVDMeasurement>& measurements);
    ~HVCalMeasuredIndexUse();
    HVCalMeasuredIndexUse(const HVCalMeasuredIndexUse&) = delete;
    HVCalMeasuredIndexUse& operator=(const HVCalMeasuredIndexUse&) = delete;

private:
    const HVCalMeasuredIndex*& m_slot;
    std::unique_ptr<HVCalMeasuredIndex> m_index;
};

#endif
