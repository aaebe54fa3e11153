#ifndef HVFIXEDLOCALESOURCE_H
#define HVFIXEDLOCALESOURCE_H

#include "LibDate/date/hvlocalesource.h"

#include <vector>

// Regional settings fixed in code: the test double of the system locale. It
// starts as an English, day-first, 24-hour, metric system with Monday first.
class HVFixedLocaleSource : public HVLocaleSource {
public:
    HVFixedLocaleSource();

    std::string short_date_format() const override;
    std::string short_time_format() const override;
    int first_day_of_week() const override;
    std::string weekday_name(int day, bool shortName) const override;
    std::string month_name(int month, bool shortName) const override;
    std::string currency_symbol() const override;
    std::string group_separator() const override;
    std::string decimal_point() const override;
    bool uses_metric_system() const override;

    void set_short_date_format(const std::string& format);
    void set_short_time_format(const std::string& format);
    void set_first_day_of_week(int day);
    // Seven names each, Sunday first.
    void set_weekday_names(const std::vector<std::string>& shortNames, const std::vector<std::string>& longNames);
    // Twelve names each, January first.
    void set_month_names(const std::vector<std::string>& shortNames, const std::vector<std::string>& longNames);
    void set_currency_symbol(const std::string& symbol);
    void set_group_separator(const std::string& separator);
    void set_decimal_point(const std::string& point);
    void set_metric_system(bool metric);

private:
    std::string m_shortDateFormat;
    std::string m_shortTimeFormat;
    int m_firstDayOfWeek;
    std::vector<std::string> m_weekdayShort;
    std::vector<std::string> m_weekdayLong;
    std::vector<std::string> m_monthShort;
    std::vector<std::string> m_monthLong;
    std::string m_currency;
    std::string m_groupSep;
    std::string m_decimal;
    bool m_metric;
};

#endif
