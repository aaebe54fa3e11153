// The table of ways of writing a day: label, day patterns and field order.
#include "LibDate/date/hvdatestyle.h"

#include "LibCore/debug/hvdump.h"

// Keeps a fixed list of day notations and answers lookups in it. The list is built on the first
// call of table() and then shared by const reference, so a style number is just a position in it.
// find_day_format() goes the other way, from a day pattern back to that number.
HVDateStyle::HVDateStyle(const char* label, const char* dayFormat, const char* shortDayFormat, int order)
    : m_label(label), m_dayFormat(dayFormat), m_shortDayFormat(shortDayFormat), m_order(order) {}

HVDateStyle::~HVDateStyle() = default;

void HVDateStyle::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDateStyle", &out, indent);
    dump.add("m_label", m_label);
    dump.add("m_dayFormat", m_dayFormat);
    dump.add("m_shortDayFormat", m_shortDayFormat);
    dump.add("m_order", std::to_string(m_order));
}

const std::string& HVDateStyle::label() const { return m_label; }
const std::string& HVDateStyle::day_format() const { return m_dayFormat; }
const std::string& HVDateStyle::short_day_format() const { return m_shortDayFormat; }
int HVDateStyle::order() const { return m_order; }

const std::vector<HVDateStyle>& HVDateStyle::table() {
    // New entries belong at the end: inserting or reordering shifts the index of the entries
    // behind, and with it their style numbers.
    static const std::vector<HVDateStyle> styles = {
        {"dd/mm/yy", "%d/%m/%y", "%d/%m", 1},      {"dd/mmm/yyyy", "%d/%b/%Y", "%d/%b", 1},
        {"dd-mm-yy", "%d-%m-%y", "%d-%m", 1},      {"dd-mmm-yyyy", "%d-%b-%Y", "%d-%b", 1},
        {"mm/dd/yy", "%m/%d/%y", "%m/%d", 0},      {"mm-dd-yy", "%m-%d-%y", "%m-%d", 0},
        {"mmm dd, yyyy", "%b %d, %Y", "%b %d", 0}, {"yyyy-mm-dd", "%Y-%m-%d", "%m-%d", 2},
        {"yyyy-mmm-dd", "%Y-%b-%d", "%b-%d", 2},   {"yyyy/mm/dd", "%Y/%m/%d", "%m-%d", 2},
        {"yyyy/mmm/dd", "%Y/%b/%d", "%b-%d", 2},
    };
    return styles;
}

int HVDateStyle::find_day_format(const std::string& dayFormat) {
    const std::vector<HVDateStyle>& styles = table();
    // Compares the whole pattern exactly, case included, so "%Y-%m-%d" gives 7 while "%y-%m-%d"
    // gives -1.
    for (size_t i = 0; i < styles.size(); ++i)
        if (styles[i].day_format() == dayFormat) return static_cast<int>(i);
    return -1;
}
