// Ranking recently used values, and suggesting the one being repeated, for editors to offer first.
#include "LibCore/maths/hvrecentset.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvduration.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

// Scores values by how often and how recently they were used, and picks the one to suggest.
// HVSequenceSet::record files a use twice: as an entry of its own, and in an HVRecentSet that
// keeps one entry per distinct value and a date range covering the valid dates. suggest sorts the
// single uses, merges equal neighbours into runs and looks for a run that is long enough; failing
// that, it takes the first value from ranked. Sorting must come before merging, and both change
// the stored entries.
bool range_is_set(const HVDateSlot& range) { return range.m_start.is_valid() && range.m_end.is_valid(); }

// The array's sort puts the first element after the second when this is true:
// ascending scores, equal ones reversed.
template <class T>
int score_is_greater(const HVRecentSetEntry<T>* first, const HVRecentSetEntry<T>* second) {
    return first->m_score > second->m_score;
}

// The front date stands for the whole run. merge_runs appends dates behind it, so merging leaves a
// run's place in the sort order unchanged.
template <class T>
HVDate first_use(const HVSequenceSetEntry<T>* entry) {
    return entry->m_date.empty() ? HVDate() : entry->m_date.front();
}

// Latest first use first; runs without a valid date before all others.
template <class T>
int first_use_is_earlier(const HVSequenceSetEntry<T>* first, const HVSequenceSetEntry<T>* second) {
    const HVDate a = first_use(first);
    const HVDate b = first_use(second);
    // 3 May against 5 May gives true, so 5 May comes first. A valid date against an invalid one is
    // also true, and two invalid dates give false without being compared.
    return a.is_valid() && (!b.is_valid() || a < b);
}

}  // namespace

// ---------------------------------------------------------------------------

template <class T>
HVRecentSetEntry<T>::HVRecentSetEntry(const T& value) : m_value(value), m_score(0) {}

template <class T>
HVRecentSetEntry<T>::~HVRecentSetEntry() = default;

template <class T>
std::ostream& HVRecentSetEntry<T>::dump(std::ostream& out, int indent) const {
    HVDump d("HVRecentSetEntry", &out, indent);
    d.add("m_value", dump_text(m_value));
    for (size_t i = 0; i < m_date.size(); ++i) d.add("m_date", dump_text(m_date[i]), static_cast<int>(i));
    d.add("m_score", dump_text(m_score));
    return out;
}

// ---------------------------------------------------------------------------

template <class T>
HVRecentSet<T>::HVRecentSet(bool anchorNow) : m_entry(true) {
    m_range.set_end_of_time();
    if (anchorNow) m_range.set_start_duration(HVDate::now(), HVDuration::s_zero, true);
}

template <class T>
HVRecentSet<T>::~HVRecentSet() = default;

template <class T>
void HVRecentSet<T>::widen_range(const HVDate& date) {
    HVDate& start = m_range.m_start;
    HVDate& end = m_range.m_end;
    // The end is settled before the start, because a use without a valid date may copy the old
    // start into an end that is not set. Valid dates outside the range push its limits outwards,
    // so their ages lie between 0 and the span.
    if (!end.is_valid() || (date.is_valid() && date > end)) end = date.is_valid() ? date : start;
    if (!start.is_valid() || (date.is_valid() && date < start)) start = date;
}

template <class T>
int HVRecentSet<T>::record(const T& value, const HVDate& date) {
    widen_range(date);
    HVRecentSetEntry<T>* entry = m_entry.find(value);
    if (entry == nullptr) {
        entry = new HVRecentSetEntry<T>(value);
        m_entry.add(entry, value);
    }
    entry->m_date.push_back(date);
    return HVErrC_ok;
}

template <class T>
int HVRecentSet<T>::add(const T& value, const HVDate& date) {
    // Unknown values return before record is reached, so their dates do not widen the range and
    // the ages of other uses stay as they are.
    if (m_entry.find(value) == nullptr) return HVErrC_ok;
    return record(value, date);
}

template <class T>
int HVRecentSet<T>::add_entry(const T& value) {
    if (m_entry.find(value) == nullptr) m_entry.add(new HVRecentSetEntry<T>(value), value);
    return HVErrC_ok;
}

template <class T>
double HVRecentSet<T>::age_in_days(const HVDate& date, double span) const {
    // Only dates that are not valid leave the range unset: they all count as
    // uses at its start.
    if (!range_is_set(m_range)) return 0;
    // The full span as age makes the recency term in ranked cancel against oldest, so such a use
    // adds exactly 1.
    if (!date.is_valid()) return span;
    return m_range.m_end.duration_since(date).to_days();
}

template <class T>
std::vector<T> HVRecentSet<T>::ranked(double weight, double power) {
    const double span = range_is_set(m_range) ? m_range.m_end.duration_since(m_range.m_start).to_days() : 0;
    // The recency of a use at the range's start, subtracted below so that such a use adds exactly
    // 1. With weight 100, power 4 and a span of 9 days, a use of age 0 adds 1 + 99 * (1 - 0.0001)
    // = 99.99, one a day old about 7.18, and one 9 days old 1.
    const double oldest = 1 / std::pow(span + 1, power);
    const HVPtrArray<HVRecentSetEntry<T>>& entries = m_entry.array();
    for (int i = 0; i < entries.size(); ++i) {
        HVRecentSetEntry<T>* entry = entries.at(i);
        // Scores are rebuilt from the dates on each call; without the reset a second call would
        // add to the first one's result.
        entry->m_score = 0;
        for (const HVDate& date : entry->m_date)
            entry->m_score += 1 + (weight - 1) * (1 / std::pow(age_in_days(date, span) + 1, power) - oldest);
    }
    m_entry.sort(&score_is_greater<T>, 0, -1);
    // From the highest score down: the sort reversed equal scores, so walking
    // backwards gives them in their first-recorded order again.
    std::vector<T> values;
    values.reserve(static_cast<size_t>(entries.size()));
    for (int i = entries.size() - 1; i >= 0; --i) values.push_back(entries.at(i)->m_value);
    return values;
}

template <class T>
std::ostream& HVRecentSet<T>::dump(std::ostream& out, int indent) const {
    HVDump d("HVRecentSet", &out, indent);
    const HVPtrArray<HVRecentSetEntry<T>>& entries = m_entry.array();
    for (int i = 0; i < entries.size(); ++i) {
        d.write_line("m_entry", i);
        entries.at(i)->dump(out, d.indent() + 1);
    }
    d.write_line("m_range");
    m_range.dump(out, d.indent() + 1);
    return out;
}

// ---------------------------------------------------------------------------

template <class T>
HVSequenceSetEntry<T>::HVSequenceSetEntry(const T& value, const HVDate& date) : m_value(value), m_date{date} {}

template <class T>
HVSequenceSetEntry<T>::~HVSequenceSetEntry() = default;

template <class T>
std::ostream& HVSequenceSetEntry<T>::dump(std::ostream& out, int indent) const {
    HVDump d("HVSequenceSetEntry", &out, indent);
    d.add("m_value", dump_text(m_value));
    for (size_t i = 0; i < m_date.size(); ++i) {
        d.write_line("m_date", static_cast<int>(i));
        m_date[i].dump(out, d.indent() + 1);
    }
    return out;
}

// ---------------------------------------------------------------------------

template <class T>
HVSequenceSet<T>::HVSequenceSet(bool anchorNow) : m_entry(true), m_recent(anchorNow) {}

template <class T>
HVSequenceSet<T>::~HVSequenceSet() = default;

template <class T>
int HVSequenceSet<T>::record(const T& value, const HVDate& date) {
    // Added without a key, so a repeated value gets a new entry for each use; merge_runs later
    // counts the repeats from these.
    m_entry.add(new HVSequenceSetEntry<T>(value, date));
    return m_recent.record(value, date);
}

template <class T>
void HVSequenceSet<T>::sort_latest_first() {
    m_entry.sort(&first_use_is_earlier<T>, 0, -1);
}

// Joins neighbours of equal value, so it needs the entries sorted by date first. Uses 5, 5, 3, 5
// become the runs 5 (two dates), 3 (one) and 5 (one); the last 5 stays apart because 3 lies
// between.
template <class T>
void HVSequenceSet<T>::merge_runs() {
    int i = 1;
    while (i < m_entry.size()) {
        // Earlier in the array, which after the sort means the more recent use.
        HVSequenceSetEntry<T>* earlier = m_entry.at(i - 1);
        HVSequenceSetEntry<T>* entry = m_entry.at(i);
        if (entry->m_value == earlier->m_value) {
            earlier->m_date.insert(earlier->m_date.end(), entry->m_date.begin(), entry->m_date.end());
            // The index stays put after a removal, since the next entry has moved into this place
            // and may belong to the same run.
            m_entry.remove_at(i);
        } else {
            ++i;
        }
    }
}

template <class T>
T HVSequenceSet<T>::suggest(const T& fallback) {
    sort_latest_first();
    merge_runs();
    if (m_entry.size() == 0) return fallback;
    // A single run wins however short it is, even with one use.
    if (m_entry.size() == 1) return m_entry.at(0)->m_value;
    const int runs = std::min(10, m_entry.size());
    for (int k = 0; k < runs; ++k) {
        const HVSequenceSetEntry<T>* run = m_entry.at(k);
        // Run k needs k + 2 uses, so older runs must be longer to win: 2 for the latest, 3 for the
        // next, 11 for the tenth. With 5, 3, 3, 3 the run of 5 fails with one use and the run of 3
        // passes with three.
        if (run->m_date.size() >= static_cast<size_t>(k) + 2) return run->m_value;
    }
    const std::vector<T> values = m_recent.ranked(100, 4);
    return values.empty() ? fallback : values.front();
}

template <class T>
std::ostream& HVSequenceSet<T>::dump(std::ostream& out, int indent) const {
    HVDump d("HVSequenceSet", &out, indent);
    for (int i = 0; i < m_entry.size(); ++i) {
        d.write_line("m_entry", i);
        m_entry.at(i)->dump(out, d.indent() + 1);
    }
    d.write_line("m_recent");
    m_recent.dump(out, d.indent() + 1);
    return out;
}

// ---------------------------------------------------------------------------

template class HVRecentSetEntry<double>;
// Another value type needs a line here for each of the four templates and the matching extern
// lines in the header, or its users will not link.
template class HVRecentSetEntry<int>;
template class HVRecentSetEntry<std::string>;
template class HVRecentSet<double>;
template class HVRecentSet<int>;
template class HVRecentSet<std::string>;
template class HVSequenceSetEntry<double>;
template class HVSequenceSetEntry<int>;
template class HVSequenceSetEntry<std::string>;
template class HVSequenceSet<double>;
template class HVSequenceSet<int>;
template class HVSequenceSet<std::string>;
