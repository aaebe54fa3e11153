// Calendar arithmetic by day numbers: leap years, month lengths, weekdays and days of the year.
#include "LibDate/date/hvdatecalc.h"

#include <climits>

namespace {
const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const long long kDaysPer400Years = 146097;

// Leap years in the years 0 .. year - 1 of a 400-year cycle that starts with a leap year.
long long leap_years_before(long long year) {
    return (year + 3) / 4 - (year + 99) / 100 + (year + 399) / 400;
}

long long days_before_year_in_cycle(long long yearInCycle) {
    return 365 * yearInCycle + leap_years_before(yearInCycle);
}

// Day number of 1 January 1970 counted from 1 January of year 0.
const long long kEpochFromYearZero = 1970 / 400 * kDaysPer400Years + days_before_year_in_cycle(1970 % 400);

int clamp_to_int(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
}  // namespace

long long floor_div(long long value, long long divisor) {
    long long quotient = value / divisor;
    if (value % divisor < 0) --quotient;
    return quotient;
}

long long floor_mod(long long value, long long divisor) {
    return value - floor_div(value, divisor) * divisor;
}

bool is_leap_year(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int days_in_year(int year) {
    return is_leap_year(year) ? 366 : 365;
}

int days_in_month(int month, int year) {
    // A month of the year itself, as nearly every one asked for is, carries nothing.
    if (month >= 0 && month < 12) return month == 1 && is_leap_year(year) ? 29 : kMonthDays[month];
    long long carriedYear = static_cast<long long>(year) + floor_div(month, 12);
    int m = static_cast<int>(floor_mod(month, 12));
    if (m == 1 && is_leap_year(clamp_to_int(carriedYear))) return 29;
    return kMonthDays[m];
}

int days_before_month(int month, int year) {
    static const int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (month <= 0) return 0;
    if (month > 12) month = 12;
    const int before = month == 12 ? 365 : kBefore[month];
    return before + (month > 1 && is_leap_year(year) ? 1 : 0);
}

void day_number_to_year_day(long long dayNumber, int* outYear, int* outDayOfYear) {
    long long fromYearZero = dayNumber + kEpochFromYearZero;
    long long cycles = floor_div(fromYearZero, kDaysPer400Years);
    long long dayInCycle = fromYearZero - cycles * kDaysPer400Years;
    long long yearInCycle = dayInCycle / 365;
    while (yearInCycle > 0 && days_before_year_in_cycle(yearInCycle) > dayInCycle) --yearInCycle;
    *outYear = clamp_to_int(cycles * 400 + yearInCycle);
    *outDayOfYear = static_cast<int>(dayInCycle - days_before_year_in_cycle(yearInCycle));
}

int weekday_of_day_number(long long dayNumber) {
    const long long weekday = (dayNumber + 4) % 7;  // 1 January 1970 was a Thursday
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

void day_of_year_to_month_day(int dayOfYear, int year, int* outYear, int* outMonth, int* outDay) {
    int y = year;
    int day = dayOfYear;
    // A day within its year, as every stored date is, carries into no other year.
    if (dayOfYear < 0 || dayOfYear >= days_in_year(year)) day_number_to_year_day(day_number(year, dayOfYear), &y, &day);
    const bool leap = is_leap_year(y);
    int month = 0;
    for (; month < 11; ++month) {
        const int length = month == 1 && leap ? 29 : kMonthDays[month];
        if (day < length) break;
        day -= length;
    }
    *outYear = y;
    *outMonth = month;
    *outDay = day;
}

void month_day_to_day_of_year(int year, int month, int day, int* outYear, int* outDayOfYear) {
    // A day within its month, as every stored date is, carries into no other month.
    if (month >= 0 && month < 12 && day >= 0 && day < days_in_month(month, year)) {
        *outYear = year;
        *outDayOfYear = days_before_month(month, year) + day;
        return;
    }
    int carriedYear = clamp_to_int(static_cast<long long>(year) + floor_div(month, 12));
    int m = static_cast<int>(floor_mod(month, 12));
    long long number = day_number(carriedYear, days_before_month(m, carriedYear)) + day;
    day_number_to_year_day(number, outYear, outDayOfYear);
}
