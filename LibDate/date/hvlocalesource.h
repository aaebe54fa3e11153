#ifndef HVLOCALESOURCE_H
#define HVLOCALESOURCE_H

#include <string>

// Where the locale learns the system's regional settings: the system's own
// locale in the program (HVSystemLocaleSource), a fixed set in tests
// (HVFixedLocaleSource).
class HVLocaleSource {
public:
    virtual ~HVLocaleSource();

    // Patterns in the toolkit's notation ("d/MM/yyyy", "h:mm AP").
    virtual std::string short_date_format() const = 0;
    virtual std::string short_time_format() const = 0;
    // Monday = 1 ... Sunday = 7.
    virtual int first_day_of_week() const = 0;
    // Day 0 = Sunday ... 6; month 0 = January ... 11.
    virtual std::string weekday_name(int day, bool shortName) const = 0;
    virtual std::string month_name(int month, bool shortName) const = 0;
    virtual std::string currency_symbol() const = 0;
    virtual std::string group_separator() const = 0;
    virtual std::string decimal_point() const = 0;
    virtual bool uses_metric_system() const = 0;
};

#endif
