#ifndef HVLOCALE_H
#define HVLOCALE_H

#include "LibCore/ptrarray/hvsingleton.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVIdString;
class HVLocaleSource;
class HVSettingStore;

// The user's regional settings: date styles, clock, first day of the week,
// default zone, weekday and month names, number and money formats. Starts from
// the system's locale, then the saved settings are laid over it.
class HVLocale : public HVSingleton<HVLocale> {
public:
    // The process-wide locale; made on first use with system defaults and the saved settings.
    static HVLocale* instance();

    // Where system defaults and saved settings come from (not owned; null gives
    // the system locale and the built-in in-memory store). Used by the
    // application at start-up and by tests.
    static void set_source(const HVLocaleSource* source);
    static void set_setting_store(HVSettingStore* store);
    static HVSettingStore* setting_store();

    HVLocale();
    ~HVLocale() override;
    virtual void dump(std::ostream& out, int indent = 0) const;

    void load_system_defaults();
    void load_names();
    int load_settings();
    // Writes all ten keys; the first failing status, 0 when every write succeeded.
    int save_settings();

    const std::string& date_format() const;
    const std::string& day_format(bool shortForm) const;
    const std::string& time_format(bool shortForm) const;
    void set_date_style(int index);
    int date_style_index() const;
    int date_style() const;
    void set_24_hour_clock(bool on);
    void set_date_format(const std::string& format);

    int default_zone() const;
    void set_default_zone(int code);
    int local_zone() const;
    // (zone code, name) pairs for the zone pickers, local time first.
    static HVIdString zone_choices();

    std::string weekday_name(int day, bool shortName) const;
    std::string month_name(int month, bool shortName) const;
    int find_weekday(const std::string& text) const;
    int find_month(const std::string& text) const;
    std::string to_default_names(const std::string& text) const;
    static std::string ordinal_text(int n, bool allowLast);

    int first_day() const;
    void set_first_day(int day);
    bool is_24_hour_clock() const;
    double hours_per_day() const;
    bool uses_default_names() const;
    void set_uses_default_names(bool on);
    const std::string& currency() const;
    void set_currency(const std::string& symbol);
    const std::string& group_separator() const;
    void set_group_separator(const std::string& separator);
    const std::string& decimal_point() const;
    void set_decimal_point(const std::string& point);
    int lat_lon_format() const;
    void set_lat_lon_format(int format);
    int alt_units() const;
    void set_alt_units(int units);

    std::string format_number(double value, const std::string& pattern) const;
    std::string format_money(double value, const std::string& pattern, const std::string& symbol) const;
    std::string format_integer(long value, const std::string& pattern) const;
    std::string to_plain_number(const std::string& text) const;
    double parse_real(const std::string& text) const;
    long parse_integer(const std::string& text) const;

    HVLocale(const HVLocale&) = delete;
    HVLocale& operator=(const HVLocale&) = delete;

private:
    void insert_group_separators(std::string& text, size_t integerEnd) const;

    int m_dateStyle;
    int m_firstDay;
    bool m_24hourClock;
    std::string m_dateFormat;
    std::string m_dayFormat[2];
    std::string m_timeFormat[2];
    int m_timeZone;
    int m_localTimeZone;
    double m_hoursPerDay;
    bool m_defaultLocale;
    std::vector<std::string> m_weekdayLShort;
    std::vector<std::string> m_weekdayLLong;
    std::vector<std::string> m_weekdayDShort;
    std::vector<std::string> m_weekdayDLong;
    std::vector<std::string> m_monthLShort;
    std::vector<std::string> m_monthLLong;
    std::vector<std::string> m_monthDShort;
    std::vector<std::string> m_monthDLong;
    std::string m_currency;
    std::string m_groupSep;
    std::string m_decimal;
    int m_latLonFormat;
    int m_altUnits;
};

// A separator as stored in the settings ("#SPACE" for one space) and back.
std::string separator_to_setting(const std::string& separator);
std::string setting_to_separator(const std::string& setting);

#endif
