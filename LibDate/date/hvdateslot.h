#ifndef HVDATESLOT_H
#define HVDATESLOT_H

#include "LibDate/date/hvdate.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVDuration;

// A closed interval of time. Either end may be open (not set or end of time).
class HVDateSlot {
public:
    HVDateSlot();
    HVDateSlot(const HVDateSlot& other) = default;
    HVDateSlot& operator=(const HVDateSlot& other) = default;
    // No table of virtual operations: records hold many of these.
    void dump(std::ostream& out, int indent = 0) const;

    static HVDateSlot from_date(const HVDate& date);
    // With order set, ends given the wrong way round are swapped.
    static HVDateSlot from_range(const HVDate& start, const HVDate& end, bool order);
    void set_start_duration(const HVDate& start, const HVDuration& length, bool order);
    // The local day, week, month or year around a date; s_invalid for an open date.
    static HVDateSlot day_of(const HVDate& date);
    static HVDateSlot week_of(const HVDate& date);
    static HVDateSlot month_of(const HVDate& date);
    static HVDateSlot year_of(const HVDate& date);
    void clear();
    void set_end_of_time();
    void set_beginning_of_time();

    bool is_valid() const;
    bool contains(const HVDate& date) const;
    bool overlaps(const HVDateSlot& other) const;
    bool fill_open_end();
    bool operator==(const HVDateSlot& other) const;
    bool operator!=(const HVDateSlot& other) const;
    bool operator<(const HVDateSlot& other) const;
    bool operator>(const HVDateSlot& other) const;

    static std::ostream& write_compact(std::ostream& out, const HVDateSlot& slot);
    static std::istream& read_compact(std::istream& in, HVDateSlot& slot);
    std::string to_text(const std::string& pattern) const;
    std::string to_day_key() const;
    bool from_day_keys(const std::string& text);

    bool merge(HVDateSlot& other, bool addLengths);
    // Kind 0 days, 1 weeks, 2 months; empty when the end is open. Only the first
    // s_periodLimit periods are listed: a range read from outside text cannot
    // ask for millions.
    static std::vector<HVDateSlot> split_into_periods(const HVDate& start, const HVDate& end, int kind);
    void to_wall_clock_as_utc();

    static const HVDateSlot s_invalid;
    static constexpr size_t s_periodLimit = 100000;

    HVDate m_start;
    HVDate m_end;
};

std::ostream& operator<<(std::ostream& out, const HVDateSlot& slot);
std::istream& operator>>(std::istream& in, HVDateSlot& slot);

// The integer of up to length characters from the position; the default at or
// beyond the end of the text.
int text_int_at(const std::string& text, int position, int length, int defaultValue);

#endif
