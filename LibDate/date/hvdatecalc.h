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
long long day_number(int year, int dayOfYear);
// The reverse: year and day of year (0 .. days in the year - 1) of a day number.
void day_number_to_year_day(long long dayNumber, int* outYear, int* outDayOfYear);
// Weekday (0 = Sunday) of a day number.
int weekday_of_day_number(long long dayNumber);

// Floor division and its remainder (0 .. divisor - 1) for a positive divisor.
long long floor_div(long long value, long long divisor);
long long floor_mod(long long value, long long divisor);

#endif
