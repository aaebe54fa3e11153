#ifndef HVDATEDETAILS_H
#define HVDATEDETAILS_H

#include <climits>
#include <iosfwd>

class HVDate;

// A date broken down into local calendar fields of one zone. Fields may be set
// out of range and normalised; the derived fields (day and week of the year,
// week of the month, weekday) are valid after normalise.
class HVDateDetails {
public:
    HVDateDetails();
    HVDateDetails(const HVDateDetails& other) = default;
    HVDateDetails& operator=(const HVDateDetails& other) = default;
    virtual ~HVDateDetails();
    virtual void dump(std::ostream& out, int indent = 0) const;

    // Zone HVZoneKeep means the date's own zone.
    static HVDateDetails from_date(const HVDate& date, int zone);
    void set_from_date(const HVDate& date, int zone);
    HVDate to_date(int zone);
    // The date of the fields in their own zone (to_date with HVZoneKeep, on a copy).
    // Date expressions convert the same fields over and over, so recent answers are
    // remembered, per thread, for as long as the system's clock readings are.
    HVDate kept_date() const;

    void normalise();
    bool is_work_day() const;
    void set_day_of_year(int day);
    void set_weekday_in_week(int weekday, int day, int month, int year);
    // n = 0 for the first ... 4 for the fifth occurrence; 5 for the last.
    void set_nth_weekday(int weekday, int n, int month, int year);
    // The fields are a new wall time from here: the DST label taken from the date they were
    // broken down from no longer picks the second showing of a time the clock shows twice.
    void forget_dst_label();

    int m_year;
    int m_weekYear;
    int m_dayYear;
    int m_month;
    int m_weekMonth;
    int m_dayMonth;
    int m_dayWeek;
    int m_hour;
    int m_minute;
    int m_second;
    int m_micro;
    int m_timeZone;
    bool m_isDST;
    bool m_forceDST;

private:
    // The local day (day number) for which the DST label of m_timeZone was taken from an
    // instant; any day for a label set by hand, none once the day has moved.
    static constexpr long long kAnyDay = LLONG_MIN;
    static constexpr long long kNoDay = LLONG_MAX;
    long long m_labelDay;

    void carry_fields();
    void normalise_fields();
    long long wall_seconds() const;
    HVDate system_local_date() const;
    bool follows_system_dst() const;
    void follow_system_dst();
};

#endif
