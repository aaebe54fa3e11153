// Weighted observations: mean, extremes and ranks.
#include "LibCore/maths/hvstatset.h"

#include "LibCore/debug/hvdump.h"

#include <climits>
#include <limits>
#include <ostream>

namespace {

// Counts are added in 64 bits and held within int, so that large counts
// cannot overflow.
int held_in_int(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

HVStatSet::HVStatSet() = default;

HVStatSet::~HVStatSet() = default;

void HVStatSet::add(double value, int count) {
    for (auto& entry : m_entry) {
        // Exact comparison keeps one entry per distinct value. The count is added to it, and an
        // entry whose count falls to 0 stays and still takes part in the extremes.
        if (entry.first == value) {
            entry.second = held_in_int(static_cast<long long>(entry.second) + count);
            return;
        }
    }
    m_entry.emplace_back(value, count);
}

double HVStatSet::mean() const {
    double sum = 0;
    long long counts = 0;
    for (const auto& entry : m_entry) {
        sum += static_cast<double>(entry.second) * entry.first;
        counts += entry.second;
    }
    // Counts that total 0 skip the division; an empty set therefore has mean 0.
    return counts != 0 ? sum / static_cast<double>(counts) : sum;
}

double HVStatSet::max() const {
    // This start value is positive, so the first entry is taken unconditionally below; otherwise a
    // set of only negative values, such as -3 and -8, would never replace it.
    double result = std::numeric_limits<double>::min();
    for (size_t i = 0; i < m_entry.size(); ++i)
        if (i == 0 || m_entry[i].first > result) result = m_entry[i].first;
    return result;
}

double HVStatSet::min() const {
    double result = std::numeric_limits<double>::max();
    for (size_t i = 0; i < m_entry.size(); ++i)
        if (i == 0 || m_entry[i].first < result) result = m_entry[i].first;
    return result;
}

// With 10 counted twice, 8 once and 5 three times, 8 ranks 1 + 2 = 3 and 5 ranks 4. The value need
// not be in the set: 9 also ranks 3.
int HVStatSet::rank_from_top(double value) const {
    long long rank = 1;
    for (const auto& entry : m_entry)
        if (entry.first > value) rank += entry.second;
    return held_in_int(rank);
}

int HVStatSet::rank_from_bottom(double value) const {
    long long rank = 1;
    for (const auto& entry : m_entry)
        if (entry.first < value) rank += entry.second;
    // The sum is kept in 64 bits and limited only here, once all counts are in.
    return held_in_int(rank);
}

std::ostream& HVStatSet::dump(std::ostream& out, int indent) const {
    HVDump d("HVStatSet", &out, indent);
    for (size_t i = 0; i < m_entry.size(); ++i) {
        d.add("m_entry", dump_text(m_entry[i].first) + ',' + dump_text(m_entry[i].second), static_cast<int>(i));
    }
    return out;
}
