/*
 * Answers each question about regional settings by asking the toolkit's system locale anew,
 * turning its texts into standard strings and the interface's day and month numbers into the
 * toolkit's. The object holds no state, so calls may come in any order.
 */
#ifndef HVSYSTEMLOCALESOURCE_H
#define HVSYSTEMLOCALESOURCE_H

#include "LibDate/date/hvlocalesource.h"

// The system's regional settings as the toolkit's system locale reports them.
class HVSystemLocaleSource : public HVLocaleSource {
public:
    std::string short_date_format() const override;
    std::string short_time_format() const override;
    int first_day_of_week() const override;
    std::string weekday_name(int day, bool shortName) const override;
    std::string month_name(int month, bool shortName) const override;
    std::string currency_symbol() const override;
    std::string group_separator() const override;
    std::string decimal_point() const override;
    bool uses_metric_system() const override;
};

#endif
