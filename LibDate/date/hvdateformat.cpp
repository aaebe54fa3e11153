// Display of dates by patterns of format codes.
#include "LibDate/date/hvdate.h"

#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/formattext.h"
#include "LibDate/date/hvdatecalc.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"

#include <cstring>

namespace {
// The relative texts of "%F", "%C", "%c" and "%O": how much of the day a date
// needs when shown beside the current time.
struct RelativeTexts {
    std::string day;         // %F
    std::string dayAndTime;  // %C
    std::string compactDay;  // %c
    std::string compact;     // %O
    std::string time;        // %t
};

RelativeTexts relative_texts(const HVDateDetails& date, const HVDateDetails& now, const HVLocale& locale) {
    RelativeTexts texts;
    bool lateDecember = now.m_month == 11 && now.m_dayMonth >= 25;
    const std::string& shortTime = locale.time_format(true);
    if (date.m_year != now.m_year || date.m_weekYear == 0 || lateDecember) {
        texts.day = "%a " + locale.day_format(false);
        texts.compactDay = texts.compact = locale.day_format(false);
    } else if (date.m_weekYear != now.m_weekYear) {
        texts.day = "%a " + locale.day_format(true);
        texts.compactDay = texts.compact = locale.day_format(true);
    } else if (date.m_dayYear == now.m_dayYear) {
        texts.compact = shortTime;
    } else {
        texts.day = "%a ";
        texts.compactDay = "%a";
        texts.compact = "%a " + shortTime;
    }
    texts.time = date.m_second == 0 ? shortTime : locale.time_format(false);
    if (texts.day.empty()) {
        texts.day = "%a";
        texts.dayAndTime = texts.time;
    } else {
        texts.dayAndTime = texts.day + " " + texts.time;
    }
    if (texts.compactDay.empty()) texts.compactDay = "%a";
    return texts;
}

// Each field code's printf form, one per format so the formatter checks them.
std::string padded2(long long value) { std::string t; return format_text(t, "%02lld", value); }
std::string blank2(long long value) { std::string t; return format_text(t, "%2lld", value); }
std::string padded3(long long value) { std::string t; return format_text(t, "%03lld", value); }
std::string padded4(long long value) { std::string t; return format_text(t, "%04lld", value); }

int hour_of_12(int hour) {
    int h = hour % 12;
    return h == 0 ? 12 : h;
}

// The codes that stand for one field each and bring in no other code.
bool is_field_code(char code) {
    switch (code) {
    case 'a': case 'A': case 'b': case 'B': case 'd': case 'e': case 'H': case 'I': case 'j': case 'k':
    case 'l': case 'm': case 'M': case 'n': case 'p': case 'P': case 's': case 'S': case 'u': case 'U':
    case 'w': case 'W': case 'y': case 'Y': case 'z': case 'Z':
        return true;
    default:
        return false;
    }
}

// Whether every '%' of the pattern starts a field code. Then no other '%'
// is there to make a code of what a replacement leaves beside it, and the
// codes can be written in one walk in place of a replacement each.
bool has_only_field_codes(const std::string& pattern) {
    for (size_t at = 0; at < pattern.size(); ++at)
        if (pattern[at] == '%' && (++at == pattern.size() || !is_field_code(pattern[at]))) return false;
    return true;
}

// The text of a pattern of field codes only (has_only_field_codes), as
// replacing its codes in turn gives it, written into room of its own. It is
// refused where a name of the locale or of the zone holds a '%', which could
// make a code with its neighbours, or where the text outgrows the room:
// those are left to the replacement of each code.
class FieldWriter {
public:
    explicit FieldWriter(const HVDate& date) : m_date(date), m_d(HVDateDetails::from_date(date, HVZoneKeep)) {}

    bool write(const std::string& pattern, std::string& text) {
        for (size_t at = 0; at < pattern.size(); ++at) {
            if (pattern[at] != '%')
                put(pattern[at]);
            else
                put_code(pattern[++at]);
        }
        if (m_refused) return false;
        text.assign(m_room, m_used);
        return true;
    }

private:
    static constexpr size_t kRoom = 128;

    void put(char c) {
        if (m_used < kRoom)
            m_room[m_used++] = c;
        else
            m_refused = true;
    }

    void put(const char* text, size_t size) {
        if (size > kRoom - m_used) {
            m_refused = true;
            return;
        }
        std::memcpy(m_room + m_used, text, size);
        m_used += size;
    }

    void put_name(const std::string& name) {
        if (name.find('%') != std::string::npos) m_refused = true;
        put(name.data(), name.size());
    }

    // As printf writes a number with "%<pad><width>lld" (a width of at most 8).
    void put_number(long long value, size_t width, char pad) {
        if (width == 2 && pad == '0' && value >= 0 && value < 100) {  // most fields
            put(static_cast<char>('0' + value / 10));
            put(static_cast<char>('0' + value % 10));
            return;
        }
        char digits[32];
        char* const end = digits + sizeof digits;
        char* p = end;
        unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        do {
            *--p = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        const size_t length = static_cast<size_t>(end - p) + (value < 0 ? 1 : 0);
        size_t fill = width > length ? width - length : 0;
        if (pad == '0')
            for (; fill > 0; --fill) *--p = '0';
        if (value < 0) *--p = '-';
        for (; fill > 0; --fill) *--p = ' ';
        put(p, static_cast<size_t>(end - p));
    }

    void put_code(char code) {
        const HVLocale& locale = *HVLocale::instance();
        switch (code) {
        case 'a': put_name(locale.weekday_name(m_d.m_dayWeek, true)); break;
        case 'A': put_name(locale.weekday_name(m_d.m_dayWeek, false)); break;
        case 'b': put_name(locale.month_name(m_d.m_month, true)); break;
        case 'B': put_name(locale.month_name(m_d.m_month, false)); break;
        case 'd': put_number(m_d.m_dayMonth + 1, 2, '0'); break;
        case 'e': put_number(m_d.m_dayMonth + 1, 2, ' '); break;
        case 'H': case 'k': put_number(m_d.m_hour, 2, '0'); break;
        case 'I': put_number(hour_of_12(m_d.m_hour), 2, '0'); break;
        case 'j': put_number(m_d.m_dayYear + 1, 3, '0'); break;
        case 'l': put_number(hour_of_12(m_d.m_hour), 2, ' '); break;
        case 'm': put_number(m_d.m_month + 1, 2, '0'); break;
        case 'M': put_number(m_d.m_minute, 2, '0'); break;
        case 'n': put('\n'); break;
        case 'p': put(m_d.m_hour < 12 ? "AM" : "PM", 2); break;
        case 'P': put(m_d.m_hour < 12 ? "am" : "pm", 2); break;
        case 's': put_number(m_date.to_unix_seconds(), 0, '0'); break;
        case 'S': put_number(m_d.m_second, 2, '0'); break;
        case 'u': put_number(m_d.m_dayWeek == 0 ? 7 : m_d.m_dayWeek, 0, '0'); break;
        case 'U':
            put_number(m_d.m_second, 2, '0');
            put('.');
            put_number(m_d.m_micro, 6, '0');
            break;
        case 'w': put_number(m_d.m_dayWeek, 0, '0'); break;
        case 'W': put_number(m_d.m_weekYear, 3, '0'); break;
        case 'y': put_number(floor_mod(m_d.m_year, 100), 2, '0'); break;
        case 'Y': put_number(m_d.m_year, 4, '0'); break;
        case 'z': put_zone_or_none(); break;
        default: put_name(zone_name()); break;  // 'Z'
        }
    }

    // In the system's zone "%z" and a blank before it are dropped. The names
    // of "%Z" come in after that, but none ends in a blank to be taken for one.
    void put_zone_or_none() {
        if (!is_system_local())
            put_name(zone_name());
        else if (m_used > 0 && m_room[m_used - 1] == ' ')
            --m_used;
    }

    bool is_system_local() {
        if (m_local < 0) m_local = m_date.zone_is_system_local() ? 1 : 0;
        return m_local == 1;
    }

    const std::string& zone_name() {
        if (!m_hasZoneName) m_zoneName = zone_code_name(m_date.zone(), HVZoneKeep);
        m_hasZoneName = true;
        return m_zoneName;
    }

    const HVDate& m_date;
    const HVDateDetails m_d;
    char m_room[kRoom];
    size_t m_used = 0;
    bool m_refused = false;
    int m_local = -1;
    bool m_hasZoneName = false;
    std::string m_zoneName;
};
}  // namespace

// Most patterns (the locale's date pattern among them) hold field codes only:
// those are written in one walk, without the relative texts, the current
// time and a replacement over the whole text for every code.
std::string HVDate::format(const std::string& pattern) const {
    if (is_open()) return std::string();
    const std::string& codes = pattern.empty() ? HVLocale::instance()->date_format() : pattern;
    if (has_only_field_codes(codes)) {
        std::string text;
        if (FieldWriter(*this).write(codes, text)) return text;
    }
    return format_each_code(pattern);
}

std::string HVDate::format_each_code(const std::string& pattern) const {
    if (is_open()) return std::string();
    const HVLocale& locale = *HVLocale::instance();
    HVDateDetails d = HVDateDetails::from_date(*this, HVZoneKeep);
    HVDateDetails n = HVDateDetails::from_date(now(), HVZoneKeep);
    std::string text = pattern.empty() ? locale.date_format() : pattern;
    bool noZone = text.find("%N") != std::string::npos;
    RelativeTexts relative = relative_texts(d, n, locale);
    std::string secondAndMicro;
    format_text(secondAndMicro, "%02d.%06d", d.m_second, d.m_micro);

    // In this order: a replacement only brings in codes that come later.
    const std::pair<const char*, std::string> replacements[] = {
        {"%D", locale.day_format(false)},
        {"%E", locale.day_format(false) + " " + locale.time_format(false)},
        {"%T", locale.time_format(false)},
        {"%F", relative.day},
        {"%C", relative.dayAndTime},
        {"%t", relative.time},
        {"%i", locale.time_format(true)},
        {"%c", relative.compactDay},
        {"%O", relative.compact},
        {"%a", locale.weekday_name(d.m_dayWeek, true)},
        {"%A", locale.weekday_name(d.m_dayWeek, false)},
        {"%b", locale.month_name(d.m_month, true)},
        {"%B", locale.month_name(d.m_month, false)},
        {"%d", padded2(d.m_dayMonth + 1)},
        {"%e", blank2(d.m_dayMonth + 1)},
        {"%H", padded2(d.m_hour)},
        {"%I", padded2(hour_of_12(d.m_hour))},
        {"%j", padded3(d.m_dayYear + 1)},
        {"%k", padded2(d.m_hour)},
        {"%l", blank2(hour_of_12(d.m_hour))},
        {"%m", padded2(d.m_month + 1)},
        {"%M", padded2(d.m_minute)},
        {"%N", ""},
        {"%n", "\n"},
        {"%p", d.m_hour < 12 ? "AM" : "PM"},
        {"%P", d.m_hour < 12 ? "am" : "pm"},
        {"%s", std::to_string(to_unix_seconds())},
        {"%S", padded2(d.m_second)},
        {"%u", std::to_string(d.m_dayWeek == 0 ? 7 : d.m_dayWeek)},
        {"%U", secondAndMicro},
        {"%w", std::to_string(d.m_dayWeek)},
        {"%W", padded3(d.m_weekYear)},
        {"%y", padded2(floor_mod(d.m_year, 100))},
        {"%Y", padded4(d.m_year)},
    };
    for (const auto& replacement : replacements) replace_all(text, replacement.first, replacement.second);

    std::string zoneName = zone_code_name(m_timeZone, HVZoneKeep);
    if (noZone || zone_is_system_local()) {
        replace_all(text, " %z", "");
        replace_all(text, "%z", "");
        // A pattern that asks for no zone shows none, also where it says "%Z".
        replace_all(text, "%Z", noZone ? "" : zoneName);
    } else {
        replace_all(text, "%z", zoneName);
        replace_all(text, "%Z", zoneName);
    }
    return text;
}
