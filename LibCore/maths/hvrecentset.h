#ifndef HVRECENTSET_H
#define HVRECENTSET_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/ptrarray/hvptrarrayindex.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"

#include <iosfwd>
#include <string>
#include <vector>

// Sets that order values by how often and how recently they were used, so that
// editors can offer the likely next value first. A set is filled, asked once
// and dropped: asking reorders its entries.
//
// The templates are defined in hvrecentset.cpp for double, int and std::string,
// the only values ranked, so that includers compile none of their code.

// One value and the dates it was used on, in the order recorded.
template <class T>
class HVRecentSetEntry {
public:
    explicit HVRecentSetEntry(const T& value);
    virtual ~HVRecentSetEntry();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    T m_value;
    std::vector<HVDate> m_date;
    // Worked out by HVRecentSet::ranked; 0 until then.
    double m_score;
};

// Every distinct value (exact comparison: values that differ in the last bit
// are different values) with its uses, ranked by a recency-weighted score.
template <class T>
class HVRecentSet {
public:
    // With anchorNow every age is measured up to now; otherwise up to the
    // latest use.
    explicit HVRecentSet(bool anchorNow);
    HVRecentSet(const HVRecentSet&) = delete;
    HVRecentSet& operator=(const HVRecentSet&) = delete;
    virtual ~HVRecentSet();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Records one use of the value.
    int record(const T& value, const HVDate& date);
    // A use of a value that already has an entry; any other value is ignored.
    int add(const T& value, const HVDate& date);
    // An entry without uses (score 0) for a value that has none; the range of
    // dates stays as it is.
    int add_entry(const T& value);
    // The values, best score first; equal scores in the order first recorded.
    // A use on the range's last day adds nearly weight, one on its first day
    // (or on a date that is not valid) exactly 1.
    std::vector<T> ranked(double weight, double power);

private:
    void widen_range(const HVDate& date);
    double age_in_days(const HVDate& date, double span) const;

    HVPtrArrayIndex<T, HVRecentSetEntry<T>> m_entry;
    // The span of the use dates; the end is the reference of every age.
    HVDateSlot m_range;
};

// A run of uses of one value, latest run first once suggested.
template <class T>
class HVSequenceSetEntry {
public:
    HVSequenceSetEntry(const T& value, const HVDate& date);
    virtual ~HVSequenceSetEntry();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    T m_value;
    std::vector<HVDate> m_date;
};

// Single uses with their dates: suggests the value the user has been repeating
// lately, else the best-ranked value of the same uses.
template <class T>
class HVSequenceSet {
public:
    explicit HVSequenceSet(bool anchorNow);
    HVSequenceSet(const HVSequenceSet&) = delete;
    HVSequenceSet& operator=(const HVSequenceSet&) = delete;
    virtual ~HVSequenceSet();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // One use: its own entry, and a use in the ranking.
    int record(const T& value, const HVDate& date);
    // The value of the latest run when it repeated at least twice, of the one
    // before it at least three times, and so on for ten runs; else the
    // best-ranked value; fallback without uses.
    T suggest(const T& fallback);

private:
    void sort_latest_first();
    void merge_runs();

    HVPtrArray<HVSequenceSetEntry<T>> m_entry;
    HVRecentSet<T> m_recent;
};

extern template class HVRecentSetEntry<double>;
extern template class HVRecentSetEntry<int>;
extern template class HVRecentSetEntry<std::string>;
extern template class HVRecentSet<double>;
extern template class HVRecentSet<int>;
extern template class HVRecentSet<std::string>;
extern template class HVSequenceSetEntry<double>;
extern template class HVSequenceSetEntry<int>;
extern template class HVSequenceSetEntry<std::string>;
extern template class HVSequenceSet<double>;
extern template class HVSequenceSet<int>;
extern template class HVSequenceSet<std::string>;

#endif
