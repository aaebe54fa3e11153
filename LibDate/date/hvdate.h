#ifndef HVDATE_H
#define HVDATE_H

#include <iosfwd>
#include <string>
#include <string_view>

class HVDuration;
class HVId;
class HVRepeatConfig;

// A point in time: UTC calendar fields (year, day of the year from 0, second of
// the day, microsecond) and the zone code in which it is shown. Special values:
// not set (year 9998), end of time (year 9999) and beginning of time (year 0),
// each with day, second and microsecond 0.
class HVDate {
public:
    // Constant-initialised, so that start-up code in any order sees the special values whole.
    constexpr HVDate() : HVDate(kNotSetYear, 0, 0, 0, 0) {}
    HVDate(const HVDate& other) = default;
    HVDate& operator=(const HVDate& other) = default;
    // No table of virtual operations: records hold many of these.
    void dump(std::ostream& out, int indent = 0) const;

    // Kind 0 not set, 1 beginning of time, 2 end of time.
    static HVDate from_kind(int kind);
    // Local wall-clock fields of the zone; month and day count from 0 and are carried.
    static HVDate from_fields(int year, int month, int day, int hour, int minute, int second, int micro, int zone);
    void set_fields(int year, int month, int day, int hour, int minute, int second, int micro, int zone);
    void set_from_unix_seconds(long long seconds, int zone);
    long long to_unix_seconds() const;
    static HVDate from_id(const HVId& id);
    HVId to_id() const;
    static HVDate from_expression(const std::string& text, HVRepeatConfig* config = nullptr,
                                  const HVDate* base = nullptr);
    static HVDate parse_expression(const std::string& text, HVRepeatConfig* config = nullptr,
                                   const HVDate* base = nullptr);
    bool set_from_expression(const std::string& text, HVRepeatConfig* config, const HVDate* base);

    // The current time from the clock (HVDateClock) in the default zone.
    static HVDate now();
    static HVDate now_precise();
    static HVDate end_of_time();
    static HVDate beginning_of_time();
    void clear();
    void set_end_of_time();
    void set_beginning_of_time();

    bool is_valid() const;
    bool is_not_set() const;
    bool is_end_of_time() const;
    bool is_beginning_of_time() const;

    int year() const;
    int day_of_year() const;
    int second_of_day() const;
    int micro() const;
    void set_micro(int micro);
    int zone() const;
    int set_zone(int code);
    HVDate wall_clock_as_utc() const;
    bool zone_is_system_local() const;

    bool operator==(const HVDate& other) const;
    bool operator!=(const HVDate& other) const;
    bool operator<(const HVDate& other) const;
    bool operator<=(const HVDate& other) const;
    bool operator>(const HVDate& other) const;
    bool operator>=(const HVDate& other) const;
    HVDate operator+(const HVDuration& duration) const;
    HVDate operator-(const HVDuration& duration) const;
    HVDate& operator+=(const HVDuration& duration);
    HVDate& operator-=(const HVDuration& duration);
    HVDuration duration_since(const HVDate& other) const;
    void set_to_later(const HVDate& other);
    void normalise();

    HVDate start_of_minute() const;
    HVDate start_of_hour() const;
    HVDate start_of_day() const;
    HVDate end_of_day() const;
    HVDate start_of_week() const;
    HVDate start_of_month() const;
    HVDate start_of_year() const;
    HVDate end_of_year() const;

    // Display text by a pattern of format codes; an empty pattern is the locale's date pattern.
    std::string format(const std::string& pattern) const;
    // The same by replacing each code in turn over the whole text, the form
    // every pattern follows; format takes a shorter way where it gives the same.
    std::string format_each_code(const std::string& pattern) const;

    static std::ostream& write_compact(std::ostream& out, const HVDate& date);
    // The compact form into out, which has room for kCompactRoom characters;
    // answers its end. Writers of many dates use it without a stream.
    static constexpr int kCompactRoom = 128;
    static char* put_compact(char* out, const HVDate& date);
    static std::istream& read_compact(std::istream& in, HVDate& date);
    // The same from the text of one value, without a stream (what a stream over the
    // text would read).
    static void read_compact(std::string_view text, HVDate& date);
    // As a date's typed value reads its stored text: the value's own layer of
    // escaping comes off first, where there is a backslash.
    static void read_value_text(std::string_view text, HVDate& date);

    static const HVDate s_endOfTime;
    static const HVDate s_notSet;

private:
    static constexpr int kNotSetYear = 9998;
    static constexpr int kEndOfTimeYear = 9999;

    void set_from_compact(std::string_view digits, const std::string& expression);
    // The same for a text of the written form (21 digits, or 27 with
    // microseconds); None for any other text, which is left to the other.
    // Exact when the fields stood in their ranges: the date is then the text's
    // alone, whatever this date held before.
    enum class PlainRead { None, Exact, Carried };
    PlainRead set_from_plain_compact(std::string_view text);
    // A text of the written form read into the date, through the dates kept of
    // the texts read before; false, the date untouched, for any other text.
    static bool read_written_form(std::string_view text, HVDate& date);
    // Any other text, as read_compact and read_value_text read it.
    static void read_other_compact(std::string_view text, HVDate& date);
    static void read_other_value_text(std::string_view text, HVDate& date);
    constexpr HVDate(int year, int dayOfYear, int secondOfDay, int micro, int zone)
        : m_year(year), m_dayOfYear(dayOfYear), m_secondOfDay(secondOfDay), m_micro(micro), m_timeZone(zone) {}
    bool is_open() const;
    int compare_instant(const HVDate& other) const;
    void add_parts(long long days, long long seconds, long long micro);

    int m_year;
    int m_dayOfYear;
    int m_secondOfDay;
    int m_micro;
    int m_timeZone;
};

// In line: records set their dates to these and test them at every step.
inline HVDate HVDate::end_of_time() { return HVDate(kEndOfTimeYear, 0, 0, 0, 0); }
inline HVDate HVDate::beginning_of_time() { return HVDate(0, 0, 0, 0, 0); }

inline bool HVDate::is_open() const {
    return m_dayOfYear == 0 && m_secondOfDay == 0 && m_micro == 0 &&
           (m_year == kNotSetYear || m_year == kEndOfTimeYear);
}

inline bool HVDate::is_valid() const { return !is_open(); }
inline bool HVDate::is_not_set() const { return is_open() && m_year == kNotSetYear; }
inline bool HVDate::is_end_of_time() const { return is_open() && m_year == kEndOfTimeYear; }

// The written form, in which nearly every stored date stands, is taken first,
// in line; it holds no backslash to take off.
inline void HVDate::read_compact(std::string_view text, HVDate& date) {
    if (!read_written_form(text, date)) read_other_compact(text, date);
}

inline void HVDate::read_value_text(std::string_view text, HVDate& date) {
    if (!read_written_form(text, date)) read_other_value_text(text, date);
}

std::ostream& operator<<(std::ostream& out, const HVDate& date);
std::istream& operator>>(std::istream& in, HVDate& date);

// Reading a date from an expression text (from_expression, a quoted date) is the
// date rules' work: they install their reader before main, as classes register
// themselves. Without a reader every expression gives a date that is not set.
// Returns the reader it replaced.
typedef HVDate (*HVDateExpressionReader)(const std::string& text, HVRepeatConfig* config,
                                         const HVDate* base);
HVDateExpressionReader set_date_expression_reader(HVDateExpressionReader reader);

#endif
