// The user's regional settings: the system's defaults, the saved settings laid
// over them, and the formats they give.
#include "LibDate/date/hvlocale.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/formattext.h"
#include "LibCore/textstr/hvid.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibCore/textstr/numberpattern.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdatestyle.h"
#include "LibDate/date/hvmemorysettingstore.h"
#include "LibDate/date/hvnumberformat.h"
#include "LibDate/date/hvsystemlocalesource.h"
#include "LibDate/date/hvzonecode.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace {
// Builds the regional settings in two layers: the constructor fills the members from the current
// locale source, then the first call of instance() lays the stored settings over them, passing
// over empty ones. The style and clock setters end by rebuilding the full date format, so that it
// follows its parts. Local and built-in English names are held side by side, and one flag picks
// between them. Numbers are formatted with '.' first and then given the user's separators. A
// source must be installed before the first instance() call to shape the defaults.
const std::vector<std::string> kWeekdayShort = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::vector<std::string> kWeekdayLong = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
const std::vector<std::string> kMonthShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::vector<std::string> kMonthLong = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
// Index 0 is the pattern with seconds and index 1 the one without, the same order as m_timeFormat.
const char* const kTime12[2] = {"%I:%M:%S %p %z", "%I:%M %p %z"};
const char* const kTime24[2] = {"%H:%M:%S %z", "%H:%M %z"};
// These numbers are written to the settings as AltUnits, so changing them would alter what an
// already saved value means.
const int kMetre = 300;
const int kFoot = 310;

// Handed out by reference so that set_source can assign through it; null means that the system
// source is used.
const HVLocaleSource*& installed_source() {
    static const HVLocaleSource* source = nullptr;
    return source;
}

HVSettingStore*& installed_store() {
    static HVSettingStore* store = nullptr;
    return store;
}

// The system source is built on the first call, even when another source is installed, and lives
// until the program ends, so the returned reference to it stays valid.
const HVLocaleSource& current_source() {
    static const HVSystemLocaleSource systemSource;
    const HVLocaleSource* source = installed_source();
    return source ? *source : systemSource;
}

// The size is cast to int so that a negative index is compared as a signed number. A bad index
// gives an empty string.
std::string name_at(const std::vector<std::string>& names, int index) {
    if (index < 0 || index >= static_cast<int>(names.size())) return std::string();
    return names[static_cast<size_t>(index)];
}

// The order of the lists is their priority: the first list with a match decides. The result is the
// index within that list, with no sign of which list it was, so the lists must run in the same
// order of days or months.
int find_in_lists(const std::string& text, const std::vector<const std::vector<std::string>*>& lists) {
    for (const std::vector<std::string>* list : lists) {
        int index = find_in_list(text, *list, true, true);
        if (index >= 0) return index;
    }
    return -1;
}

// The cast is needed because isdigit is undefined for negative values, which a plain char can hold
// for bytes outside ASCII.
bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
}  // namespace

// ---------------------------------------------------------------------------
// Instance and sources

namespace {
// Out of line: inlined, the making of the locale made every call save and
// restore the registers it needs, also the calls that find it made.
[[gnu::noinline, gnu::cold]] HVLocale* made_locale() {
    HVLocale* made = HVSingleton<HVLocale>::instance();
    // Done here and not in the constructor, so an HVLocale built directly holds the system
    // defaults alone.
    made->load_settings();
    return made;
}
}  // namespace

HVLocale* HVLocale::instance() {
    HVLocale* existing = existing_instance();
    return existing != nullptr ? existing : made_locale();
}

// A locale that already exists keeps the values it read; it sees the new source only when
// load_system_defaults or load_names runs again.
void HVLocale::set_source(const HVLocaleSource* source) {
    installed_source() = source;
}

// The store is looked up at each load and save, so a change takes effect at the next one without
// making the locale again.
void HVLocale::set_setting_store(HVSettingStore* store) {
    installed_store() = store;
}

// The fallback store is static, so what is saved in it can be loaded again for as long as the
// process runs, but not after.
HVSettingStore* HVLocale::setting_store() {
    static HVMemorySettingStore memoryStore;
    HVSettingStore* store = installed_store();
    return store ? store : &memoryStore;
}

// The values in the list stand only until the body replaces them with those of the system.
HVLocale::HVLocale()
    : m_dateStyle(1),
      m_firstDay(1),
      m_24hourClock(true),
      m_timeZone(HVZoneSystemLocal),
      m_localTimeZone(0),
      m_hoursPerDay(24.0),
      m_defaultLocale(true),
      m_latLonFormat(4),
      m_altUnits(kMetre) {
    load_system_defaults();
}

HVLocale::~HVLocale() = default;

// ---------------------------------------------------------------------------
// System defaults and saved settings

namespace {
// The toolkit's date pattern in our format codes.
std::string date_codes_of(const std::string& systemFormat) {
    // The order matters: longer runs come first, or "yyyy" would be taken as two "yy". Days pass
    // through "%D" because the later rule for a lone "d" would otherwise hit the "d" of a finished
    // "%d"; the last pair turns them back. "dd/MM/yy" becomes "%D/%m/%y" and then "%d/%m/%y".
    static const char* const kRewrites[][2] = {{"yyyy", "%Y"}, {"MMMM", "%B"}, {"dddd", "%A"}, {"MMM", "%b"},
                                               {"ddd", "%a"},  {"yy", "%y"},   {"MM", "%m"},   {"dd", "%D"},
                                               {"M", "%m"},    {"d", "%D"},    {"%D", "%d"}};
    std::string text = systemFormat;
    for (const auto& rewrite : kRewrites) replace_all(text, rewrite[0], rewrite[1]);
    return text;
}

// The first code wins wherever it stands, and the second is looked for only without it. When both
// are missing the answer is 0, as if the code opened the text.
size_t position_of_either(const std::string& text, const char* first, const char* second) {
    size_t position = text.find(first);
    if (position == std::string::npos) position = text.find(second);
    return position == std::string::npos ? 0 : position;
}

// Picks an index into the date style table from the order of year, month and day, the slash and
// the length of the year. "%d/%m/%y" has the year at 6, the month at 3 and the day at 0, so it
// falls through to the last line and gives 0; "%m/%d/%Y" has the day after the month and a long
// year, and gives 6.
int style_of_date_codes(const std::string& codes) {
    size_t yearAt = position_of_either(codes, "%y", "%Y");
    size_t monthAt = position_of_either(codes, "%b", "%m");
    size_t dayAt = codes.find("%d");
    bool slash = codes.find('/') != std::string::npos;
    bool longYear = codes.find("%Y") != std::string::npos;
    // The year comes first, as in "%Y-%m-%d", which gives 7. A pattern without a year also lands
    // here, because its position counts as 0.
    if (yearAt <= monthAt) return slash ? 9 : 7;
    if (dayAt != std::string::npos && dayAt > monthAt) return longYear ? 6 : (slash ? 4 : 5);
    if (longYear) return slash ? 1 : 3;
    return slash ? 0 : 2;
}

int system_standard_offset() {
    // tzset fills the global timezone from the environment, so it must run before that is read.
    tzset();
    forget_system_clock_readings();
    // timezone counts seconds west of Greenwich, while zone offsets here count east, hence the
    // sign: one hour east is -3600 there and gives 3600. It leaves daylight saving out, which the
    // caller passes separately.
    return static_cast<int>(-timezone);
}
}  // namespace

// Overwrites every setting, so saved values have to be loaded again afterwards.
void HVLocale::load_system_defaults() {
    const HVLocaleSource& source = current_source();
    m_dateStyle = 1;
    // Weekdays run from 0 for Sunday, so a source that calls Sunday 7 is brought to 0.
    m_firstDay = source.first_day_of_week() % 7;
    set_date_style(style_of_date_codes(date_codes_of(source.short_date_format())));
    std::string timeFormat = source.short_time_format();
    // An "a" or "A" in the system's pattern is its am/pm mark: "h:mm AP" gives the 12-hour clock,
    // "HH:mm" the 24-hour one.
    set_24_hour_clock(timeFormat.find_first_of("Aa") == std::string::npos);
    m_localTimeZone = make_zone_code(system_standard_offset(), system_dst_now(), false);
    m_timeZone = HVZoneSystemLocal;
    m_hoursPerDay = 24.0;
    // The built-in English names are used at first, although load_names also fetches the local
    // ones.
    m_defaultLocale = true;
    load_names();
    m_currency = source.currency_symbol();
    m_groupSep = source.group_separator();
    m_decimal = source.decimal_point();
    m_latLonFormat = 4;
    m_altUnits = source.uses_metric_system() ? kMetre : kFoot;
}

// The L lists come from the source and the D lists are the built-in English ones. The L lists are
// cleared first so that a second call does not append to them, and they get seven and twelve
// entries even when the source answers with empty names.
void HVLocale::load_names() {
    const HVLocaleSource& source = current_source();
    m_weekdayLShort.clear();
    m_weekdayLLong.clear();
    for (int day = 0; day < 7; ++day) {
        m_weekdayLShort.push_back(source.weekday_name(day, true));
        m_weekdayLLong.push_back(source.weekday_name(day, false));
    }
    m_weekdayDShort = kWeekdayShort;
    m_weekdayDLong = kWeekdayLong;
    m_monthLShort.clear();
    m_monthLLong.clear();
    for (int month = 0; month < 12; ++month) {
        m_monthLShort.push_back(source.month_name(month, true));
        m_monthLLong.push_back(source.month_name(month, false));
    }
    m_monthDShort = kMonthShort;
    m_monthDLong = kMonthLong;
}

// An empty value means that the key is not set and leaves the member as it is, so this must run
// after the defaults are in place. The answer is always 0.
int HVLocale::load_settings() {
    const HVSettingStore& store = *setting_store();
    std::string value = store.setting("DateFirstDay");
    if (!value.empty()) {
        // Weekdays are counted from it: a stored number that is no weekday (0-6) is passed over.
        long day = std::strtol(value.c_str(), nullptr, 10);
        if (day >= 0 && day <= 6) m_firstDay = static_cast<int>(day);
    }
    value = store.setting("DateDayFormat");
    if (!value.empty()) {
        m_dayFormat[0] = value;
        // The stored pattern serves as a key into the style table. set_date_style then takes both
        // day formats from the style found, so a pattern that the table lacks ends as style 0.
        int style = HVDateStyle::find_day_format(value);
        set_date_style(style < 0 ? 0 : style);
    }
    value = store.setting("DateIs24Hours");
    // Any number but 0 switches it on; text that does not start with a number reads as 0.
    if (!value.empty()) set_24_hour_clock(std::atoi(value.c_str()) != 0);
    value = store.setting("DateDefaultLocale");
    if (!value.empty()) m_defaultLocale = std::atoi(value.c_str()) != 0;
    value = store.setting("DateTimezone");
    if (!value.empty()) m_timeZone = std::atoi(value.c_str());
    value = store.setting("LocaleCurrency");
    if (!value.empty()) m_currency = value;
    value = setting_to_separator(store.setting("LocaleGroupSep"));
    if (!value.empty()) m_groupSep = value;
    value = setting_to_separator(store.setting("LocaleDecimal"));
    if (!value.empty()) m_decimal = value;
    // With the same sign for both, a number could not be read back. This can arise from one saved
    // key alone: system defaults of "." for groups and "," for decimals with a saved decimal of
    // "." would leave "." twice, so both are reset as a pair.
    if (m_groupSep == m_decimal) {
        m_groupSep = ",";
        m_decimal = ".";
    }
    value = store.setting("LatLonFormat");
    if (!value.empty()) m_latLonFormat = std::atoi(value.c_str());
    value = store.setting("AltUnits");
    if (!value.empty()) m_altUnits = std::atoi(value.c_str());
    return 0;
}

// Every key is written even after a failing one, so that one bad write loses
// no other setting; the first failure is the answer.
int HVLocale::save_settings() {
    HVSettingStore& store = *setting_store();
    // The day format is stored as its pattern and not as an index, because load_settings finds the
    // style by that pattern.
    const std::pair<const char*, std::string> values[] = {
        {"DateFirstDay", std::to_string(m_firstDay)},
        {"DateDayFormat", m_dayFormat[0]},
        {"DateIs24Hours", m_24hourClock ? "1" : "0"},
        {"DateDefaultLocale", m_defaultLocale ? "1" : "0"},
        {"DateTimezone", std::to_string(m_timeZone)},
        {"LocaleCurrency", m_currency},
        {"LocaleGroupSep", separator_to_setting(m_groupSep)},
        {"LocaleDecimal", separator_to_setting(m_decimal)},
        {"LatLonFormat", std::to_string(m_latLonFormat)},
        {"AltUnits", std::to_string(m_altUnits)},
    };
    int first = 0;
    for (const auto& value : values) {
        const int status = store.set_setting(value.first, value.second);
        // Only statuses that is_error accepts count as failures, and a later failure does not
        // replace the first.
        if (first == 0 && is_error(status)) first = status;
    }
    return first;
}

std::string separator_to_setting(const std::string& separator) {
    return separator == " " ? "#SPACE" : separator;
}

std::string setting_to_separator(const std::string& setting) {
    return setting == "#SPACE" ? " " : setting;
}

// ---------------------------------------------------------------------------
// Date and time patterns

const std::string& HVLocale::date_format() const { return m_dateFormat; }

const std::string& HVLocale::day_format(bool shortForm) const { return m_dayFormat[shortForm ? 1 : 0]; }

const std::string& HVLocale::time_format(bool shortForm) const { return m_timeFormat[shortForm ? 1 : 0]; }

// An index outside the table falls back to style 0. m_dateStyle takes the style's order(), which
// is not the index. The closing call rebuilds the full format, so a pattern given earlier to
// set_date_format is lost.
void HVLocale::set_date_style(int index) {
    const std::vector<HVDateStyle>& styles = HVDateStyle::table();
    if (index < 0 || index >= static_cast<int>(styles.size())) index = 0;
    const HVDateStyle& style = styles[static_cast<size_t>(index)];
    m_dateStyle = style.order();
    m_dayFormat[0] = style.day_format();
    m_dayFormat[1] = style.short_day_format();
    set_date_format("");
}

// The index is not stored but looked up from the long day format; a format that is not in the
// table counts as style 0.
int HVLocale::date_style_index() const {
    int index = HVDateStyle::find_day_format(m_dayFormat[0]);
    return index < 0 ? 0 : index;
}

int HVLocale::date_style() const { return m_dateStyle; }

// Swaps both time patterns and rebuilds the full date format, which also drops a pattern set by
// hand.
void HVLocale::set_24_hour_clock(bool on) {
    m_24hourClock = on;
    const char* const* patterns = on ? kTime24 : kTime12;
    m_timeFormat[0] = patterns[0];
    m_timeFormat[1] = patterns[1];
    set_date_format("");
}

// Empty asks for the standard pattern, joined from the long day and time formats: "%d/%m/%y" with
// the 24-hour clock gives "%a %d/%m/%y %H:%M:%S %z". The result is a copy, so code that changes
// either part must call this again.
void HVLocale::set_date_format(const std::string& format) {
    m_dateFormat = format.empty() ? "%a " + m_dayFormat[0] + " " + m_timeFormat[0] : format;
}

// ---------------------------------------------------------------------------
// Zones

int HVLocale::default_zone() const { return m_timeZone; }

// Both special codes are stored as the system's local zone. Another code that is not a real zone
// is ignored, and the present zone stays.
void HVLocale::set_default_zone(int code) {
    if (code == HVZoneSystemLocal || code == HVZoneDefault)
        m_timeZone = HVZoneSystemLocal;
    else if (is_real_zone_code(code))
        m_timeZone = code;
}

int HVLocale::local_zone() const { return m_localTimeZone; }

HVIdString HVLocale::zone_choices() {
    HVIdString choices;
    choices.add(HVId(HVZoneSystemLocal), zone_code_name(HVZoneSystemLocal, HVZoneKeep));
    // Runs from twelve hours east to twelve hours west in half-hour steps, 49 offsets, each tried
    // without and then with daylight saving.
    for (int offset = 43200; offset >= -43200; offset -= 1800) {
        for (bool dst : {false, true}) {
            int code = make_zone_code(offset, dst, false);
            // Twelve hours with DST is beyond the real codes, which would mean the default zone.
            if (!is_real_zone_code(code)) continue;
            // Named by the code itself: a date given it may carry the same offset under another.
            choices.add(HVId(code), zone_code_name(code, HVZoneKeep));
        }
    }
    return choices;
}

// ---------------------------------------------------------------------------
// Names

std::string HVLocale::weekday_name(int day, bool shortName) const {
    // An index outside 0 to 6 gives an empty name with either set.
    if (m_defaultLocale) return name_at(shortName ? m_weekdayDShort : m_weekdayDLong, day);
    return name_at(shortName ? m_weekdayLShort : m_weekdayLLong, day);
}

std::string HVLocale::month_name(int month, bool shortName) const {
    if (m_defaultLocale) return name_at(shortName ? m_monthDShort : m_monthDLong, month);
    return name_at(shortName ? m_monthLShort : m_monthLLong, month);
}

int HVLocale::find_weekday(const std::string& text) const {
    if (m_defaultLocale) return find_in_list(text, m_weekdayDLong, true, true);
    // Local names are tried before the English ones, so a word found in both takes its local
    // meaning, while English input is still understood as a last resort.
    return find_in_lists(text, {&m_weekdayLLong, &m_weekdayLShort, &m_weekdayDShort});
}

int HVLocale::find_month(const std::string& text) const {
    if (m_defaultLocale) return find_in_list(text, m_monthDLong, true, true);
    return find_in_lists(text, {&m_monthLLong, &m_monthLShort, &m_monthDLong});
}

// Turns local weekday and month names inside a text into the built-in short ones and copies
// everything else. The comparison is exact, including upper and lower case.
std::string HVLocale::to_default_names(const std::string& text) const {
    // Local names and the built-in short name each stands for.
    std::vector<std::pair<const std::string*, const std::string*>> names;
    // Short and long local names both lead to the short built-in name. The pairs only point into
    // the member lists, which stay unchanged during this call.
    for (size_t day = 0; day < 7 && day < m_weekdayLShort.size() && day < m_weekdayLLong.size(); ++day) {
        names.emplace_back(&m_weekdayLShort[day], &m_weekdayDShort[day]);
        names.emplace_back(&m_weekdayLLong[day], &m_weekdayDShort[day]);
    }
    for (size_t month = 0; month < 12 && month < m_monthLShort.size() && month < m_monthLLong.size(); ++month) {
        names.emplace_back(&m_monthLShort[month], &m_monthDShort[month]);
        names.emplace_back(&m_monthLLong[month], &m_monthDShort[month]);
    }
    // One pass, the longest name at each place: a short name is mostly the
    // start of the long one ("Mo" of "Montag"), and a name already replaced
    // must not be replaced again ("Mon" holds "Mo").
    std::string result;
    for (size_t at = 0; at < text.size();) {
        const std::pair<const std::string*, const std::string*>* best = nullptr;
        for (const auto& name : names) {
            const std::string& local = *name.first;
            if (local.empty() || text.compare(at, local.size(), local) != 0) continue;
            // Only a longer name replaces the best so far, so of two equally long ones the first
            // listed stays: a weekday wins over a month spelt the same.
            if (best == nullptr || local.size() > best->first->size()) best = &name;
        }
        if (best == nullptr) {
            result += text[at++];
            continue;
        }
        // Moves on by the length of the local name, not of its replacement: "Montag, 3" adds
        // "Mon", skips six characters and goes on at the comma.
        result += *best->second;
        at += best->first->size();
    }
    return result;
}

std::string HVLocale::ordinal_text(int n, bool allowLast) {
    long magnitude = std::labs(static_cast<long>(n));
    const char* suffix = "th";
    // 10 to 19 keep "th", so 11 gives "11th" although it ends in 1, while 21 gives "21st".
    if (magnitude < 10 || magnitude >= 20) {
        long last = magnitude % 10;
        if (last == 1) suffix = "st";
        if (last == 2) suffix = "nd";
        if (last == 3) suffix = "rd";
    }
    // Without allowLast the number keeps its sign. With it, negative numbers count from the end:
    // -1 gives "last" and -2 gives "2nd last".
    if (!allowLast) return std::to_string(n) + suffix;
    if (n == -1) return "last";
    std::string text = std::to_string(magnitude) + suffix;
    return n < 0 ? text + " last" : text;
}

// ---------------------------------------------------------------------------
// Simple accessors

int HVLocale::first_day() const { return m_firstDay; }
void HVLocale::set_first_day(int day) { m_firstDay = day; }
bool HVLocale::is_24_hour_clock() const { return m_24hourClock; }
double HVLocale::hours_per_day() const { return m_hoursPerDay; }
bool HVLocale::uses_default_names() const { return m_defaultLocale; }
// Nothing has to be reloaded, because load_names fills both sets of names.
void HVLocale::set_uses_default_names(bool on) { m_defaultLocale = on; }
const std::string& HVLocale::currency() const { return m_currency; }
void HVLocale::set_currency(const std::string& symbol) { m_currency = symbol; }
const std::string& HVLocale::group_separator() const { return m_groupSep; }
void HVLocale::set_group_separator(const std::string& separator) { m_groupSep = separator; }
const std::string& HVLocale::decimal_point() const { return m_decimal; }
void HVLocale::set_decimal_point(const std::string& point) { m_decimal = point; }
int HVLocale::lat_lon_format() const { return m_latLonFormat; }
void HVLocale::set_lat_lon_format(int format) { m_latLonFormat = format; }
int HVLocale::alt_units() const { return m_altUnits; }
void HVLocale::set_alt_units(int units) { m_altUnits = units; }

// ---------------------------------------------------------------------------
// Numbers

void HVLocale::insert_group_separators(std::string& text, size_t integerEnd) const {
    // Steps back over signs or text after the number to find the end of its last digit.
    size_t lastDigit = integerEnd;
    while (lastDigit > 0 && !is_digit(text[lastDigit - 1])) --lastDigit;
    if (m_groupSep.empty() || lastDigit == 0) return;
    // Works from right to left, so an insertion does not shift the places still to come. "1234567"
    // becomes "1234,567" and then "1,234,567".
    for (size_t at = lastDigit; at > 3; at -= 3) {
        size_t insertAt = at - 3;
        // Stops where no digit stands before the gap, so "-123456" becomes "-123,456" and not
        // "-,123,456".
        if (!is_digit(text[insertAt - 1])) break;
        text.insert(insertAt, m_groupSep);
    }
}

std::string HVLocale::format_number(double value, const std::string& pattern) const {
    // "$$$$" asks for an amount of money. It must be removed before the call, because format_money
    // comes back here with the pattern and would otherwise call in circles.
    if (pattern.find("$$$$") != std::string::npos) {
        std::string moneyPattern = pattern;
        replace_all(moneyPattern, "$$$$", "");
        return format_money(value, moneyPattern, "");
    }
    // DBL_MAX stands for "no value" and is shown as nothing.
    if (value == DBL_MAX) return std::string();
    std::string text = real_by_pattern(value, pattern);
    size_t integerEnd = text.find('.');
    if (integerEnd == std::string::npos) {
        integerEnd = text.size();
    } else if (m_decimal != ".") {
        // The decimal point is changed before groups are inserted, or a group separator of "."
        // would be changed too: 1234.5 with "." and "," becomes "1234,5" and then "1.234,5".
        // integerEnd stays valid because nothing before it moves. The search resumes after the
        // inserted text, so a decimal sign that itself holds "." is not replaced again.
        for (size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + m_decimal.size()))
            text.replace(at, 1, m_decimal);
    }
    insert_group_separators(text, integerEnd);
    return text;
}

std::string HVLocale::format_money(double value, const std::string& pattern, const std::string& symbol) const {
    // Amounts under half a cent become a plain zero, or -0.004 would be shown as "-0.00".
    if (std::fabs(value) < 0.005) value = 0;
    // An empty symbol means the user's currency and an empty pattern two decimals: 1234.5 gives
    // "$1,234.50" with "$", "," and ".".
    return (symbol.empty() ? m_currency : symbol) + format_number(value, pattern.empty() ? "%.2f" : pattern);
}

std::string HVLocale::format_integer(long value, const std::string& pattern) const {
    std::string text = long_by_pattern(value, pattern);
    // There is no decimal part to protect, so the whole text is passed as the integer part.
    insert_group_separators(text, text.size());
    return text;
}

std::string HVLocale::to_plain_number(const std::string& text) const {
    return HVNumberFormat::plain_number(text, m_currency, m_groupSep, m_decimal);
}

double HVLocale::parse_real(const std::string& text) const {
    std::string plain = to_plain_number(text);
    // Text with no number left in it gives 0, which the caller cannot tell from a typed zero.
    return plain.empty() ? 0.0 : std::strtod(plain.c_str(), nullptr);
}

long HVLocale::parse_integer(const std::string& text) const {
    std::string plain = to_plain_number(text);
    // strtol stops at a decimal point, so a plain "12.9" gives 12, cut and not rounded.
    return plain.empty() ? 0 : std::strtol(plain.c_str(), nullptr, 10);
}

// ---------------------------------------------------------------------------

void HVLocale::dump(std::ostream& out, int indent) const {
    HVDump dump("HVLocale", &out, indent);
    dump.add("m_dateStyle", std::to_string(m_dateStyle));
    dump.add("m_firstDay", std::to_string(m_firstDay));
    dump.add("m_24hourClock", m_24hourClock ? "1" : "0");
    dump.add("m_dateFormat", m_dateFormat);
    dump.add("m_dayFormat", m_dayFormat[0]);
    dump.add("m_timeFormat", m_timeFormat[0]);
    dump.add("m_timeZone", std::to_string(m_timeZone));
    dump.add("m_localTimeZone", std::to_string(m_localTimeZone));
    dump.add("m_defaultLocale", m_defaultLocale ? "1" : "0");
    // The position is passed along because all entries of a list share one label.
    for (size_t i = 0; i < m_weekdayDShort.size(); ++i)
        dump.add("m_weekdayDShort", m_weekdayDShort[i], static_cast<int>(i));
    for (size_t i = 0; i < m_weekdayDLong.size(); ++i)
        dump.add("m_weekdayDLong", m_weekdayDLong[i], static_cast<int>(i));
    dump.add("m_currency", m_currency);
    dump.add("m_groupSep", m_groupSep);
    dump.add("m_decimal", m_decimal);
    dump.add("m_latLonFormat", std::to_string(m_latLonFormat));
    dump.add("m_altUnits", std::to_string(m_altUnits));
}
