#ifndef HVDATESTYLE_H
#define HVDATESTYLE_H

#include <iosfwd>
#include <string>
#include <vector>

// One way of writing a day: its label in the settings form, the day pattern
// with the year, the short pattern without it, and the field order
// (0 month first, 1 day first, 2 year first).
class HVDateStyle {
public:
    HVDateStyle(const char* label, const char* dayFormat, const char* shortDayFormat, int order);
    virtual ~HVDateStyle();
    virtual void dump(std::ostream& out, int indent = 0) const;

    const std::string& label() const;
    const std::string& day_format() const;
    const std::string& short_day_format() const;
    int order() const;

    // The eleven styles; the index is the style number.
    static const std::vector<HVDateStyle>& table();
    // Index of the first style with that day pattern, -1 when none has it.
    static int find_day_format(const std::string& dayFormat);

private:
    std::string m_label;
    std::string m_dayFormat;
    std::string m_shortDayFormat;
    int m_order;
};

#endif
