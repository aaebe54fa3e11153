// A point in time: construction and special values, fields, comparison and
// arithmetic, positions in its own zone, compact text form.
#include "LibDate/date/hvdate.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/textstr/escapetext.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvdatecalc.h"
#include "LibDate/date/hvdateclock.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <string_view>
#include <utility>

namespace {
const long long kSecondsPerDay = 86400;
const long long kMicroPerSecond = 1000000;

// The date of a clock reading in the default zone; the whole-second date is
// cached, since "now" is asked for by every list and recalculation.
HVDate date_of_ticks(long long ticks) {
    struct Cache {
        HVDate date;
        long long second = LLONG_MIN;
        int defaultZone = 0;
    };
    static thread_local Cache cache;  // errors are stamped with the time on worker threads too
    long long second = floor_div(ticks, HVDateClock::kTicksPerSecond);
    int defaultZone = HVLocale::instance()->default_zone();
    if (second != cache.second || defaultZone != cache.defaultZone) {
        cache.date.set_from_unix_seconds(second, HVZoneDefault);
        cache.second = second;
        cache.defaultZone = defaultZone;
    }
    return cache.date;
}

// Constant-initialised, so a reader installed by any start-up code stays in place.
HVDateExpressionReader s_expressionReader = nullptr;
}  // namespace

const HVDate HVDate::s_endOfTime(kEndOfTimeYear, 0, 0, 0, 0);
const HVDate HVDate::s_notSet(kNotSetYear, 0, 0, 0, 0);

// ---------------------------------------------------------------------------
// Construction and special values

HVDate HVDate::from_kind(int kind) {
    if (kind == 1) return beginning_of_time();
    if (kind == 2) return end_of_time();
    return HVDate();
}

HVDate HVDate::from_fields(int year, int month, int day, int hour, int minute, int second, int micro, int zone) {
    HVDate date(kNotSetYear, 0, 0, 0, HVZoneDefault);  // a new date has no zone of its own to keep
    date.set_fields(year, month, day, hour, minute, second, micro, zone);
    return date;
}

// A real code reads the fields at its own offset; the system's local time reads them
// by the system's rules for that wall time.
void HVDate::set_fields(int year, int month, int day, int hour, int minute, int second, int micro, int zone) {
    const int code = settle_zone_code(zone, m_timeZone);
    month_day_to_day_of_year(year, month, day, &m_year, &m_dayOfYear);
    m_secondOfDay = 0;
    m_micro = micro;
    const long long time = hour * 3600LL + minute * 60LL + second;
    // Fields within their ranges, as those of every stored date are, carry
    // nothing: no parts to add then.
    const bool plain = time >= 0 && time < kSecondsPerDay && micro >= 0 && micro < kMicroPerSecond &&
                       m_dayOfYear >= 0 && m_dayOfYear < days_in_year(m_year);
    if (plain)
        m_secondOfDay = static_cast<int>(time);
    else
        add_parts(0, time, 0);
    if (is_real_zone_code(code)) {
        const int offset = zone_offset_seconds(code, true);
        if (!plain || offset != 0) add_parts(0, -offset, 0);
        // A fixed code means its offset: the fields come back, whatever the system's clock shows.
        m_timeZone = fixed_code_at(code, to_unix_seconds());
        return;
    }
    const long long wall = to_unix_seconds();
    const long long instant = system_local_instant_of_wall(wall);
    m_timeZone = system_local_code_at(instant);
    add_parts(0, instant - wall, 0);
}

void HVDate::set_from_unix_seconds(long long seconds, int zone) {
    *this = HVDate(1970, 0, 0, 0, 0);
    add_parts(0, seconds, 0);
    m_timeZone = resolve_zone_code(zone, *this);
}

long long HVDate::to_unix_seconds() const {
    return day_number(m_year, m_dayOfYear) * kSecondsPerDay + m_secondOfDay;
}

HVDate HVDate::from_expression(const std::string& text, HVRepeatConfig* config, const HVDate* base) {
    HVDate date;
    date.set_from_expression(text, config, base);
    return date;
}

HVDate HVDate::parse_expression(const std::string& text, HVRepeatConfig* config, const HVDate* base) {
    return from_expression(text, config, base);
}

bool HVDate::set_from_expression(const std::string& text, HVRepeatConfig* config, const HVDate* base) {
    *this = s_expressionReader ? s_expressionReader(text, config, base ? base : &s_endOfTime) : s_notSet;
    return !is_not_set();
}

HVDateExpressionReader set_date_expression_reader(HVDateExpressionReader reader) {
    const HVDateExpressionReader replaced = s_expressionReader;
    s_expressionReader = reader;
    return replaced;
}

HVDate HVDate::from_id(const HVId& id) {
    HVDate date(id.m_id, id.m_seq, id.m_group, 0, 0);
    date.set_zone(HVZoneDefault);
    return date;
}

HVId HVDate::to_id() const {
    return HVId(m_year, m_dayOfYear, m_secondOfDay);
}

HVDate HVDate::now() {
    return date_of_ticks(HVDateClock::current().ticks());
}

HVDate HVDate::now_precise() {
    long long ticks = HVDateClock::current().ticks();
    HVDate date = date_of_ticks(ticks);
    date.m_micro = static_cast<int>(floor_mod(ticks, HVDateClock::kTicksPerSecond) / 10);
    return date;
}

void HVDate::clear() { *this = HVDate(); }

void HVDate::set_end_of_time() { *this = end_of_time(); }

void HVDate::set_beginning_of_time() { *this = beginning_of_time(); }

// ---------------------------------------------------------------------------
// Tests and fields

bool HVDate::is_beginning_of_time() const {
    return m_year == 0 && m_dayOfYear == 0 && m_secondOfDay == 0 && m_micro == 0;
}

int HVDate::year() const { return m_year; }
int HVDate::day_of_year() const { return m_dayOfYear; }
int HVDate::second_of_day() const { return m_secondOfDay; }
int HVDate::micro() const { return m_micro; }
void HVDate::set_micro(int micro) { m_micro = micro; }
int HVDate::zone() const { return m_timeZone; }

int HVDate::set_zone(int code) {
    m_timeZone = resolve_zone_code(code, *this);
    return m_timeZone;
}

HVDate HVDate::wall_clock_as_utc() const {
    HVDate date = *this;
    date.m_timeZone = 0;
    date.add_parts(0, zone_offset_at(m_timeZone, to_unix_seconds()), 0);
    return date;
}

bool HVDate::zone_is_system_local() const {
    return has_system_standard_offset(m_timeZone) && system_dst_at(to_unix_seconds()) == zone_code_has_dst(m_timeZone);
}

// ---------------------------------------------------------------------------
// Comparison and arithmetic

bool HVDate::operator==(const HVDate& other) const {
    return m_year == other.m_year && m_dayOfYear == other.m_dayOfYear && m_secondOfDay == other.m_secondOfDay &&
           m_micro == other.m_micro && m_timeZone == other.m_timeZone;
}

bool HVDate::operator!=(const HVDate& other) const { return !(*this == other); }

// -1, 0 or 1 as the instant is before, at or after the other's; zones play no part.
int HVDate::compare_instant(const HVDate& other) const {
    if (m_year != other.m_year) return m_year < other.m_year ? -1 : 1;
    if (m_dayOfYear != other.m_dayOfYear) return m_dayOfYear < other.m_dayOfYear ? -1 : 1;
    if (m_secondOfDay != other.m_secondOfDay) return m_secondOfDay < other.m_secondOfDay ? -1 : 1;
    if (m_micro != other.m_micro) return m_micro < other.m_micro ? -1 : 1;
    return 0;
}

// Not set and end of time sort after every valid date; when both sides are
// open the left one decides.
bool HVDate::operator<(const HVDate& other) const {
    if (is_open()) return false;
    if (other.is_open()) return true;
    return compare_instant(other) < 0;
}

bool HVDate::operator<=(const HVDate& other) const {
    if (is_open()) return false;
    if (other.is_open()) return true;
    return compare_instant(other) <= 0;
}

bool HVDate::operator>(const HVDate& other) const {
    if (is_open()) return true;
    if (other.is_open()) return false;
    return compare_instant(other) > 0;
}

bool HVDate::operator>=(const HVDate& other) const {
    if (is_open()) return true;
    if (other.is_open()) return false;
    return compare_instant(other) >= 0;
}

void HVDate::add_parts(long long days, long long seconds, long long micro) {
    const long long totalMicro = m_micro + micro;
    const long long totalSeconds = m_secondOfDay + seconds + floor_div(totalMicro, kMicroPerSecond);
    const long long dayShift = days + floor_div(totalSeconds, kSecondsPerDay);
    m_micro = static_cast<int>(floor_mod(totalMicro, kMicroPerSecond));
    m_secondOfDay = static_cast<int>(floor_mod(totalSeconds, kSecondsPerDay));
    // A day within its year that the parts do not leave, as most times of a
    // stored date are, is its own day number's year and day.
    if (dayShift == 0 && m_dayOfYear >= 0 && m_dayOfYear < days_in_year(m_year)) return;
    day_number_to_year_day(day_number(m_year, m_dayOfYear) + dayShift, &m_year, &m_dayOfYear);
}

void HVDate::normalise() { add_parts(0, 0, 0); }

HVDate HVDate::operator+(const HVDuration& duration) const {
    HVDate date = *this;
    return date += duration;
}

HVDate HVDate::operator-(const HVDuration& duration) const {
    HVDate date = *this;
    return date -= duration;
}

HVDate& HVDate::operator+=(const HVDuration& duration) {
    add_parts(duration.days(), duration.seconds(), duration.micro());
    return *this;
}

HVDate& HVDate::operator-=(const HVDuration& duration) {
    add_parts(-static_cast<long long>(duration.days()), -static_cast<long long>(duration.seconds()),
              -static_cast<long long>(duration.micro()));
    return *this;
}

HVDuration HVDate::duration_since(const HVDate& other) const {
    long long days = day_number(m_year, m_dayOfYear) - day_number(other.m_year, other.m_dayOfYear);
    return HVDuration::from_parts(static_cast<int>(days), m_secondOfDay - other.m_secondOfDay, m_micro - other.m_micro);
}

void HVDate::set_to_later(const HVDate& other) {
    if (is_open() || (!other.is_open() && *this < other)) *this = other;
}

// ---------------------------------------------------------------------------
// Positions in the date's own zone

namespace {
enum class Position { Minute, Hour, Day, DayEnd, Week, Month, Year, YearEnd };

void set_time(HVDateDetails& local, int hour, int minute, int second) {
    local.m_hour = hour;
    local.m_minute = minute;
    local.m_second = second;
}

HVDate moved_to(const HVDate& date, Position position) {
    if (!date.is_valid()) return date;
    HVDateDetails local = HVDateDetails::from_date(date, HVZoneKeep);
    // From a day on, the fields are a new wall time: a time shown twice is its first showing.
    if (position != Position::Minute && position != Position::Hour) local.forget_dst_label();
    switch (position) {
    case Position::Minute: local.m_second = 0; break;
    case Position::Hour: set_time(local, local.m_hour, 0, 0); break;
    case Position::Day: set_time(local, 0, 0, 0); break;
    case Position::DayEnd:
        local.m_dayMonth += 1;
        set_time(local, 0, 0, 0);
        break;
    case Position::Week:
        local.m_dayMonth -=
            static_cast<int>(floor_mod(static_cast<long long>(local.m_dayWeek) - HVLocale::instance()->first_day(), 7));
        set_time(local, 0, 0, 0);
        break;
    case Position::Month:
        local.m_dayMonth = 0;
        set_time(local, 0, 0, 0);
        break;
    case Position::Year:
    case Position::YearEnd:
        local.m_year += position == Position::YearEnd ? 1 : 0;
        local.m_month = 0;
        local.m_dayMonth = 0;
        set_time(local, 0, 0, 0);
        break;
    }
    HVDate moved = local.to_date(HVZoneKeep);
    if (position != Position::DayEnd && position != Position::YearEnd) return moved;
    // A day (or year) ends one second before the next one starts, also where the clocks
    // go back at midnight and its last hour comes twice.
    const bool systemLocal = moved.zone_is_system_local();
    moved -= HVDuration::from_seconds(1);
    if (systemLocal) moved.set_zone(HVZoneSystemLocal);
    return moved;
}
}  // namespace

HVDate HVDate::start_of_minute() const { return moved_to(*this, Position::Minute); }
HVDate HVDate::start_of_hour() const { return moved_to(*this, Position::Hour); }
HVDate HVDate::start_of_day() const { return moved_to(*this, Position::Day); }
HVDate HVDate::end_of_day() const { return moved_to(*this, Position::DayEnd); }
HVDate HVDate::start_of_week() const { return moved_to(*this, Position::Week); }
HVDate HVDate::start_of_month() const { return moved_to(*this, Position::Month); }
HVDate HVDate::start_of_year() const { return moved_to(*this, Position::Year); }
HVDate HVDate::end_of_year() const { return moved_to(*this, Position::YearEnd); }

// ---------------------------------------------------------------------------
// Compact text form

namespace {
const char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859606162636465666768697071727374757677787980"
    "81828384858687888990919293949596979899";
const int kSecondsInHundredHours = 100 * 3600;
const int kFiveDigits = 100000;
const int kSixDigits = 1000000;

// The two digits of a value below 100.
inline char* put_pair(char* at, int value) {
    std::memcpy(at, kPairs + 2 * value, 2);
    return at + 2;
}

// Puts the value as "%0<width>d" would: a minus sign, zeros up to the width
// (the sign counted), then the digits. Every record's stamps go through here
// when a database is written, so no format string is parsed for them.
inline char* put_padded(char* at, int value, int width) {
    // Fields mostly fit their width: their digits fill it from the right, two
    // at a time where two fit.
    if (value >= 0) {
        char* const end = at + width;
        char* p = end;
        unsigned rest = static_cast<unsigned>(value);
        do {
            if (rest >= 10 && p - at >= 2) {
                p -= 2;
                std::memcpy(p, kPairs + 2 * (rest % 100), 2);
                rest /= 100;
            } else {
                *--p = static_cast<char>('0' + rest % 10);
                rest /= 10;
            }
        } while (rest != 0 && p != at);
        if (rest == 0) {
            while (p != at) *--p = '0';
            return end;
        }
    }
    long long magnitude = value;
    if (magnitude < 0) {
        *at++ = '-';
        magnitude = -magnitude;
        --width;
    }
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    for (int i = count; i < width; ++i) *at++ = '0';
    while (count > 0) *at++ = digits[--count];
    return at;
}
}  // namespace

char* HVDate::put_compact(char* out, const HVDate& date) {
    int year = 0;
    int month = 0;
    int day = 0;
    day_of_year_to_month_day(date.m_dayOfYear, date.m_year, &year, &month, &day);
    const int fields[] = {date.m_secondOfDay % 60, (date.m_secondOfDay % 3600) / 60, date.m_secondOfDay / 3600,
                          day, month};
    // The form nearly every stamp takes, each field within its width, put two
    // digits at a time with no look at widths or signs.
    const int zone = date.m_timeZone;
    if (date.m_micro == 0 && date.m_secondOfDay >= 0 && date.m_secondOfDay < kSecondsInHundredHours && year >= 0 &&
        year < kFiveDigits && zone >= 0 && zone < kSixDigits) {
        for (const int field : fields) out = put_pair(out, field);
        *out++ = static_cast<char>('0' + year / 10000);
        out = put_pair(put_pair(out, year / 100 % 100), year % 100);
        return put_pair(put_pair(put_pair(out, zone / 10000), zone / 100 % 100), zone % 100);
    }
    if (date.m_micro != 0) out = put_padded(out, date.m_micro, 6);
    for (const int field : fields) out = put_padded(out, field, 2);
    out = put_padded(out, year, 5);
    return put_padded(out, date.m_timeZone, 6);
}

std::ostream& HVDate::write_compact(std::ostream& out, const HVDate& date) {
    char text[kCompactRoom];
    return out << std::string_view(text, static_cast<size_t>(put_compact(text, date) - text));
}

namespace {
const std::size_t kPlainCompactSize = 21;
const std::size_t kMicroDigits = 6;

// The characters of a date field's digits.
bool is_date_character(unsigned char c) { return std::isdigit(c) || c == '-'; }

// Takes the digits and minus signs of a date field, or the text of a quoted
// expression, off the stream; stops before any other character and never
// puts the stream into its failed state.
void take_date_text(std::istream& in, std::string& digits, std::string& expression) {
    // Straight from the stream's buffer: a sentry per character would cost more
    // than the date itself. The end of the text sets the end flag, as a peek does.
    if (!in.good()) return;
    std::streambuf& buffer = *in.rdbuf();
    const int eof = std::char_traits<char>::eof();
    for (;;) {
        int c = buffer.sgetc();
        if (c == eof) {
            in.setstate(std::ios::eofbit);
            return;
        }
        if (c == '"') {
            buffer.sbumpc();
            for (c = buffer.sgetc(); c != eof && c != '"'; c = buffer.sgetc())
                expression += static_cast<char>(buffer.sbumpc());
            if (c == '"') buffer.sbumpc();
            else in.setstate(std::ios::eofbit);
            return;
        }
        if (!is_date_character(static_cast<unsigned char>(c))) return;
        digits += static_cast<char>(buffer.sbumpc());
    }
}

// The number that atoi reads from [p, end), which holds only digits and minus
// signs: a sign, then the digits up to the next sign.
long long leading_number(const char* p, const char* end) {
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    long long value = 0;
    for (; p != end && *p != '-'; ++p) value = value * 10 + (*p - '0');
    return negative ? -value : value;
}

// The number in the next width characters of the digits, which are then passed.
int take_field(std::string_view digits, std::size_t& at, std::size_t width) {
    const std::size_t begin = std::min(at, digits.size());
    at = std::min(digits.size(), at + width);
    return static_cast<int>(leading_number(digits.data() + begin, digits.data() + at));
}

// Whether the eight bytes at p are all decimal digits: each has the high half 3,
// and a low half that stays below 10 (adding 6 keeps the high half 3).
bool digits_word(const char* p) {
    const std::uint64_t highs = 0xF0F0F0F0F0F0F0F0ULL;
    const std::uint64_t threes = 0x3030303030303030ULL;
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & highs) == threes && ((word + 0x0606060606060606ULL) & highs) == threes;
}

// The eight digits at p, each less '0' in its byte (the first in the lowest),
// when they are all decimal digits.
bool digit_values(const char* p, std::uint64_t& values) {
    if (!digits_word(p)) return false;
    std::memcpy(&values, p, sizeof values);
    values -= 0x3030303030303030ULL;
    return true;
}

// The two-digit numbers of such values: each even byte takes its digit times ten
// and the next digit (at most 99, so nothing carries into the next byte).
std::uint64_t digit_pairs(std::uint64_t values) {
    return (values * 10 + (values >> 8)) & 0x00FF00FF00FF00FFULL;
}

int byte_of(std::uint64_t word, int index) {
    return static_cast<int>((word >> (8 * index)) & 0xFF);
}

// A stored code is the date's own, as the written form read directly gives it: a code of
// the system's zone is its local time there.
int stored_zone_code(int code, const HVDate& date) {
    return is_real_zone_code(code) ? code : resolve_zone_code(code, date);
}

}  // namespace

// The form every writer gives a stamp: 21 digits, 27 with microseconds, and no
// sign or other character. Its fields stand at their places: the microseconds
// when there are any, then seconds, minutes, hours, day and month of two digits,
// the year of five, the zone of six, read eight digits at a time. Fields within
// their ranges and a real zone code, as every writer gives them, are the date's
// own members: set_fields and set_zone would carry nothing and keep the code.
HVDate::PlainRead HVDate::set_from_plain_compact(std::string_view text) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "digits are read with the first in the lowest byte");
    if (text.size() != kPlainCompactSize && text.size() != kPlainCompactSize + kMicroDigits) return PlainRead::None;
    const char* p = text.data();
    int micro = 0;
    if (text.size() > kPlainCompactSize) {
        std::uint64_t values;
        if (!digit_values(p, values)) return PlainRead::None;
        const std::uint64_t pairs = digit_pairs(values);
        micro = byte_of(pairs, 0) * 10000 + byte_of(pairs, 2) * 100 + byte_of(pairs, 4);
        p += kMicroDigits;
    }
    std::uint64_t first;
    std::uint64_t middle;
    std::uint64_t last;  // the last eight: two of the year's, then the zone's six
    if (!digit_values(p, first) || !digit_values(p + 8, middle) || !digit_values(p + 13, last))
        return PlainRead::None;
    const std::uint64_t time = digit_pairs(first);
    const std::uint64_t date = digit_pairs(middle);
    const int second = byte_of(time, 0);
    const int minute = byte_of(time, 2);
    const int hour = byte_of(time, 4);
    const int day = byte_of(time, 6);
    const int month = byte_of(date, 0);
    const int year = byte_of(date, 2) * 1000 + byte_of(date, 4) * 10 + byte_of(middle, 6);
    const std::uint64_t zoneDigits = digit_pairs(last);
    const int zone = byte_of(zoneDigits, 2) * 10000 + byte_of(zoneDigits, 4) * 100 + byte_of(zoneDigits, 6);
    const int secondOfDay = hour * 3600 + minute * 60 + second;
    if (month < 12 && day < days_in_month(month, year) && secondOfDay < kSecondsPerDay && is_real_zone_code(zone)) {
        *this = HVDate(year, days_before_month(month, year) + day, secondOfDay, micro, zone);
        return PlainRead::Exact;
    }
    set_fields(year, month, day, hour, minute, second, micro, 0);
    m_timeZone = stored_zone_code(zone, *this);
    return PlainRead::Carried;
}

void HVDate::set_from_compact(std::string_view digits, const std::string& expression) {
    if (!expression.empty()) {
        set_from_expression(expression, nullptr, nullptr);
    } else if (digits.size() >= 12) {
        std::size_t at = 0;
        int micro = digits.size() >= 27 ? take_field(digits, at, 6) : 0;
        int second = take_field(digits, at, 2);
        int minute = take_field(digits, at, 2);
        int hour = take_field(digits, at, 2);
        int day = take_field(digits, at, 2);
        int month = take_field(digits, at, 2);
        int year = take_field(digits, at, 5);
        int zone = take_field(digits, at, 6);
        set_fields(year, month, day, hour, minute, second, micro, 0);
        m_timeZone = stored_zone_code(zone, *this);
    } else {
        // A count of seconds from older files: the default zone with the system's daylight
        // time of the instant, also for a fixed default.
        set_from_unix_seconds(leading_number(digits.data(), digits.data() + digits.size()), 0);
        const int zone = settle_zone_code(HVZoneDefault, HVZoneDefault);
        m_timeZone = stored_zone_code(
            is_real_zone_code(zone) ? set_zone_dst(zone, system_dst_at(to_unix_seconds())) : HVZoneSystemLocal, *this);
    }
}

std::istream& HVDate::read_compact(std::istream& in, HVDate& date) {
    std::string digits;
    std::string expression;
    take_date_text(in, digits, expression);
    date.set_from_compact(digits, expression);
    return in;
}

void HVDate::read_other_value_text(std::string_view text, HVDate& date) {
    if (text.find('\\') == std::string_view::npos) {
        read_other_compact(text, date);
        return;
    }
    std::string unescaped;
    append_unescaped(unescaped, text.data(), text.data() + text.size());
    read_compact(unescaped, date);
}

bool HVDate::read_written_form(std::string_view text, HVDate& date) {
    // Records leave most of their dates unset (not set, or at the end of time): the
    // written forms of those are read once, and a text equal to one takes its
    // date. Only a written form of 21 digits read alike into dates of any state
    // is kept.
    struct Unset {
        std::uint64_t words[3];
        HVDate date;
        bool kept;
    };
    const auto words_of = [](const char* p, std::uint64_t* words) {
        std::memcpy(&words[0], p, 8);
        std::memcpy(&words[1], p + 8, 8);
        std::memcpy(&words[2], p + kPlainCompactSize - 8, 8);
    };
    const auto read_once = [&words_of](const HVDate& written) {
        char room[kCompactRoom];
        const std::string_view form(room, static_cast<std::size_t>(put_compact(room, written) - room));
        Unset made{{0, 0, 0}, HVDate(), form.size() == kPlainCompactSize};
        HVDate other = end_of_time();
        other.m_timeZone = 1;
        made.kept = made.kept && made.date.set_from_plain_compact(form) != PlainRead::None &&
                    other.set_from_plain_compact(form) != PlainRead::None &&
                    made.date.m_year == other.m_year && made.date.m_dayOfYear == other.m_dayOfYear &&
                    made.date.m_secondOfDay == other.m_secondOfDay && made.date.m_micro == other.m_micro &&
                    made.date.m_timeZone == other.m_timeZone;
        if (made.kept) words_of(form.data(), made.words);
        return made;
    };
    static const Unset unset[] = {read_once(HVDate()), read_once(end_of_time())};
    // The last two texts of 21 digits read on this thread whose fields stood in their
    // ranges, with their dates: a record's dates mostly repeat those read just before
    // (the time records were made, and a record's last change). A new text takes the
    // place of the one used longer ago. Plain words, so that a look needs no set-up
    // of the thread's own data.
    struct Recent {
        std::uint64_t words[3];  // none held while zero: a text of digits has no NUL byte
        int year, dayOfYear, secondOfDay, zone;
    };
    struct RecentPair {
        Recent held[2];
        int older;
    };
    [[gnu::tls_model("initial-exec")]] static thread_local RecentPair recent;
    const auto same_words = [](const std::uint64_t* a, const std::uint64_t* b) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    };
    std::uint64_t words[3];
    const bool plain = text.size() == kPlainCompactSize;
    if (plain) {
        words_of(text.data(), words);
        for (const Unset& known : unset) {
            if (!known.kept || !same_words(words, known.words)) continue;
            date = known.date;
            return true;
        }
        for (int i = 0; i < 2; ++i) {
            const Recent& held = recent.held[i];
            if (!same_words(words, held.words)) continue;
            date = HVDate(held.year, held.dayOfYear, held.secondOfDay, 0, held.zone);
            recent.older = 1 - i;
            return true;
        }
    }
    const PlainRead read = date.set_from_plain_compact(text);
    if (read == PlainRead::Exact && plain) {
        recent.held[recent.older] = {{words[0], words[1], words[2]},
                                     date.m_year, date.m_dayOfYear, date.m_secondOfDay, date.m_timeZone};
        recent.older = 1 - recent.older;
    }
    return read != PlainRead::None;
}

// As take_date_text takes them from a stream: the digits and minus signs up to any
// other character and, when that is a quote, the expression after it (to the
// closing quote or the end).
void HVDate::read_other_compact(std::string_view text, HVDate& date) {
    const char* const end = text.data() + text.size();
    const char* p = text.data();
    while (p != end && is_date_character(static_cast<unsigned char>(*p))) ++p;
    const std::string_view digits(text.data(), static_cast<std::size_t>(p - text.data()));
    if (p == end || *p != '"') {
        date.set_from_compact(digits, std::string());
        return;
    }
    const char* const first = p + 1;
    const void* const quote = std::memchr(first, '"', static_cast<std::size_t>(end - first));
    date.set_from_compact(digits, std::string(first, quote ? static_cast<const char*>(quote) : end));
}

std::ostream& operator<<(std::ostream& out, const HVDate& date) {
    return HVDate::write_compact(out, date);
}

std::istream& operator>>(std::istream& in, HVDate& date) {
    return HVDate::read_compact(in, date);
}

// ---------------------------------------------------------------------------

void HVDate::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDate", &out, indent);
    dump.add("m_date", format(""));
    dump.add("m_timeZone", std::to_string(m_timeZone));
}
