#ifndef HVDATECALC_H
#define HVDATECALC_H

// Calendar rules of the date library: the Gregorian calendar extended backwards
// without limit (year 0 and negative years exist); months, days of the month and
// days of the year count from 0; weekdays 0 = Sunday.

bool is_leap_year(int year);
int days_in_year(int year);
// The month is first carried into 0-11, moving the year.
int days_in_month(int month, int year);
// Days of the months before the month (0-11) in that year.
int days_before_month(int month, int year);

// A day of the year outside the year borrows from or carries into other years.
void day_of_year_to_month_day(int dayOfYear, int year, int* outYear, int* outMonth, int* outDay);
// A month outside 0-11 is carried into the year, a day outside the month across months.
void month_day_to_day_of_year(int year, int month, int day, int* outYear, int* outDayOfYear);

// Days since 1 January 1970 of a day given as year and (possibly out of range) day of year.
// In line: date arithmetic and every comparison of days ask for day numbers.
inline long long day_number(int year, int dayOfYear);
// The reverse: year and day of year (0 .. days in the year - 1) of a day number.
void day_number_to_year_day(long long dayNumber, int* outYear, int* outDayOfYear);
// Weekday (0 = Sunday) of a day number.
int weekday_of_day_number(long long dayNumber);

// Floor division and its remainder (0 .. divisor - 1) for a positive divisor.
long long floor_div(long long value, long long divisor);
long long floor_mod(long long value, long long divisor);

// Years are counted from a year whole 400-year cycles before the lowest int
// year: counted so they are never negative, and divide by the constants as
// unsigned numbers with no sign to correct.
namespace hvdaycount {
constexpr unsigned long long kCycles = 5368710;  // 400 * kCycles > 2^31

// Days before the counted year from the first counted year, a leap year as
// every first year of a cycle is.
constexpr long long days_before(unsigned long long countedYear) {
    return static_cast<long long>(365 * countedYear + (countedYear + 3) / 4 - (countedYear + 99) / 100 +
                                  (countedYear + 399) / 400);
}

constexpr unsigned long long counted(long long year) { return static_cast<unsigned long long>(year + 400LL * kCycles); }

// The count's days before 1 January 1970.
constexpr long long kEpochDays = days_before(counted(1970));

constexpr long long first_day_number(long long year) { return days_before(counted(year)) - kEpochDays; }

// The day numbers of 1 January of the years in which nearly every date stands,
// made by the compiler.
constexpr unsigned kTableFirstYear = 1900;
constexpr unsigned kTableYears = 256;
struct YearTable {
    int firstDays[kTableYears];
};
constexpr YearTable make_year_table() {
    YearTable table{};
    for (unsigned i = 0; i < kTableYears; ++i)
        table.firstDays[i] = static_cast<int>(first_day_number(kTableFirstYear + i));
    return table;
}
inline constexpr YearTable kYearTable = make_year_table();
}  // namespace hvdaycount

inline long long day_number(int year, int dayOfYear) {
    const unsigned inTable = static_cast<unsigned>(year) - hvdaycount::kTableFirstYear;
    if (inTable < hvdaycount::kTableYears)
        return hvdaycount::kYearTable.firstDays[inTable] + static_cast<long long>(dayOfYear);
    return hvdaycount::first_day_number(year) + dayOfYear;
}

#endif
