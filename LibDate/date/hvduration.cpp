// A signed length of time: parts, comparisons, compact and display texts, and
// reading what the user types.
#include "LibDate/date/hvduration.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/formattext.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvlocale.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <vector>

namespace {
// Keeps a signed length as days, seconds and microseconds, and turns it into text and back. New
// values pass through set(), which carries oversized parts upward and borrows between neighbours
// whose signs differ; sums and products first go through carried(), which works in 64 bits. Typed
// text is cut up by split_number_tokens(), gathered in TypedParts by take_with_unit() and
// take_plain(), and added up as seconds in parse_user_text(). The compact stream form has
// fixed-width fields instead, which read_compact() takes apart by position.
const int kSecondsPerDay = 86400;
const int kMicroPerSecond = 1000000;

int truncate_to_int(double value) {
    // The comparison is negated so that NaN lands here too: it is unequal to itself and becomes 0.
    // Without these two guards, casting a value outside the int range would be undefined.
    if (!(value > INT_MIN)) return value != value ? 0 : INT_MIN;
    if (!(value < INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

int rounded(double value) {
    return truncate_to_int(value + 0.5);
}

// A duration from parts of any size: microseconds and seconds are carried
// first, so that no sum leaves the int range; days beyond it stay at its ends.
HVDuration carried(long long days, long long seconds, long long micro) {
    // With 90061 seconds and 1500000 microseconds this gives 90062 seconds, then 1 day, 3662
    // seconds and 500000 microseconds. Division cuts toward zero, so negative parts keep their
    // sign: -90000 seconds become -1 day and -3600 seconds.
    seconds += micro / kMicroPerSecond;
    micro %= kMicroPerSecond;
    days += seconds / kSecondsPerDay;
    seconds %= kSecondsPerDay;
    return HVDuration::from_parts(truncate_to_int(static_cast<double>(days)), static_cast<int>(seconds),
                                  static_cast<int>(micro));
}

// The clock part of a display: hours, minutes and, when asked for or needed,
// seconds and microseconds.
std::string clock_text(long long hours, int secondOfDay, int micro, bool withSeconds) {
    // Only the minutes and seconds come from secondOfDay; the hours are passed separately because
    // to_clock_text() lets them run past 24.
    int minutes = (secondOfDay % 3600) / 60;
    int seconds = secondOfDay % 60;
    std::string text;
    if (micro != 0) return format_text(text, "%02lld:%02d:%02d.%06d", hours, minutes, seconds, micro);
    if (withSeconds || seconds != 0) return format_text(text, "%02lld:%02d:%02d", hours, minutes, seconds);
    return format_text(text, "%02lld:%02d", hours, minutes);
}
}  // namespace

const HVDuration HVDuration::s_zero;

HVDuration::HVDuration() : m_days(0), m_seconds(0), m_micro(0) {}

HVDuration HVDuration::from_seconds(long long seconds) {
    // Goes through carried() because the count may not fit an int; 90000 gives 1 day and 3600
    // seconds.
    return carried(0, seconds, 0);
}

HVDuration HVDuration::from_parts(int days, int seconds, int micro) {
    HVDuration duration;
    duration.set(days, seconds, micro);
    return duration;
}

void HVDuration::set(int days, int seconds, int micro) {
    m_days = days;
    m_seconds = seconds;
    m_micro = micro;
    // Microseconds are carried before seconds, since their carry can complete a day: 86399 seconds
    // and 1000000 microseconds become 86400 seconds and then 1 day.
    if (m_micro > 999999 || m_micro < -999999) {
        m_seconds += m_micro / kMicroPerSecond;
        m_micro %= kMicroPerSecond;
    }
    if (m_seconds > 86399 || m_seconds < -86399) {
        m_days += m_seconds / kSecondsPerDay;
        m_seconds %= kSecondsPerDay;
    }
    // Borrows one second when the signs differ: -5 seconds and 200000 microseconds become -4 and
    // -800000, the same length.
    if (m_seconds < 0 && m_micro > 0) {
        m_seconds += 1;
        m_micro -= kMicroPerSecond;
    } else if (m_seconds > 0 && m_micro < 0) {
        m_seconds -= 1;
        m_micro += kMicroPerSecond;
    }
    // Borrows a day in the same way, so -1 day and 3600 seconds become 0 days and -82800 seconds.
    // Afterwards days and seconds never have opposite signs, which the comparisons need.
    if (m_days < 0 && m_seconds > 0) {
        m_days += 1;
        m_seconds -= kSecondsPerDay;
    } else if (m_days > 0 && m_seconds < 0) {
        m_days -= 1;
        m_seconds += kSecondsPerDay;
    }
}

int HVDuration::days() const { return m_days; }
int HVDuration::seconds() const { return m_seconds; }
int HVDuration::micro() const { return m_micro; }

bool HVDuration::operator==(const HVDuration& other) const {
    return m_days == other.m_days && m_seconds == other.m_seconds && m_micro == other.m_micro;
}

bool HVDuration::operator!=(const HVDuration& other) const { return !(*this == other); }

bool HVDuration::operator<(const HVDuration& other) const {
    // Days may decide first because set() leaves one form for days and seconds. Otherwise 1 day
    // less 3600 seconds would rank above 0 days and 82800 seconds, though both are the same
    // length.
    if (m_days != other.m_days) return m_days < other.m_days;
    if (m_seconds != other.m_seconds) return m_seconds < other.m_seconds;
    return m_micro < other.m_micro;
}

bool HVDuration::operator<=(const HVDuration& other) const { return !(other < *this); }
bool HVDuration::operator>(const HVDuration& other) const { return other < *this; }
bool HVDuration::operator>=(const HVDuration& other) const { return !(*this < other); }
bool HVDuration::less_than_seconds(int n) const { return *this < from_seconds(n); }
bool HVDuration::greater_than_seconds(int n) const { return *this > from_seconds(n); }
bool HVDuration::equals_seconds(int n) const { return *this == from_seconds(n); }

HVDuration HVDuration::operator+(const HVDuration& other) const {
    // Each part is widened before adding, as two int values could overflow; carried() then holds
    // the days at the ends of the int range.
    return carried(static_cast<long long>(m_days) + other.m_days, static_cast<long long>(m_seconds) + other.m_seconds,
                   static_cast<long long>(m_micro) + other.m_micro);
}

HVDuration HVDuration::operator-(const HVDuration& other) const {
    return carried(static_cast<long long>(m_days) - other.m_days, static_cast<long long>(m_seconds) - other.m_seconds,
                   static_cast<long long>(m_micro) - other.m_micro);
}

HVDuration HVDuration::operator*(double f) const {
    double days = m_days * f;
    double wholeDays = std::trunc(days);
    // The fraction of a day left by the factor moves into seconds: 3 days times 0.5 is 1.5 days,
    // so 1 day and 43200 seconds.
    long long seconds = static_cast<long long>(rounded((days - wholeDays) * kSecondsPerDay)) + rounded(m_seconds * f);
    return carried(truncate_to_int(wholeDays), seconds, rounded(m_micro * f));
}

double HVDuration::ratio(const HVDuration& other) const {
    double otherDays = other.to_days();
    // A zero divisor gives 0 rather than infinity or NaN.
    return otherDays == 0 ? 0 : to_days() / otherDays;
}

double HVDuration::to_days() const {
    return m_days + m_seconds / 86400.0 + m_micro / 86400000000.0;
}

double HVDuration::to_seconds() const {
    return m_days * 86400.0 + m_seconds + m_micro / 1000000.0;
}

long long HVDuration::whole_seconds() const {
    // Microseconds are left out. The cast comes before the product because in int it would
    // overflow from 24856 days on.
    return static_cast<long long>(m_days) * kSecondsPerDay + m_seconds;
}

void HVDuration::split(int* days, int* hours, int* minutes, int* seconds, int* micro) const {
    *days = m_days;
    *hours = m_seconds / 3600;
    *minutes = (m_seconds % 3600) / 60;
    *seconds = m_seconds % 60;
    *micro = m_micro;
}

std::ostream& HVDuration::write_compact(std::ostream& out, const HVDuration& duration) {
    std::string text;
    // One day and 3600 seconds are written as "0000000100003600@". A minus sign counts towards the
    // width, so -1 day is "-0000001", still eight characters.
    if (duration.m_micro != 0)
        format_text(text, "%08ld%08ld%06d@", static_cast<long>(duration.m_days), static_cast<long>(duration.m_seconds),
                    duration.m_micro);
    else
        format_text(text, "%08ld%08ld@", static_cast<long>(duration.m_days), static_cast<long>(duration.m_seconds));
    return out << text;
}

std::istream& HVDuration::read_compact(std::istream& in, HVDuration& duration) {
    std::string digits;
    while (in.good()) {
        int c = in.peek();
        if (c == std::char_traits<char>::eof()) break;
        // The end mark is consumed, so the next value in the stream can follow directly. Another
        // character that is no digit or minus also ends the reading, but stays in the stream.
        if (c == '@') {
            in.get();
            break;
        }
        if (!std::isdigit(c) && c != '-') break;
        digits += static_cast<char>(in.get());
    }
    int days = take_leading_int(digits, 8);
    int seconds = take_leading_int(digits, 8);
    // write_compact() leaves out zero microseconds, so this field is read only when at least six
    // characters remain.
    int micro = digits.size() >= 6 ? take_leading_int(digits, 6) : 0;
    duration.set(days, seconds, micro);
    return in;
}

std::string HVDuration::to_clock_text(bool withSeconds) const {
    // Days are folded into the hours, so 2 days and 10800 seconds show as "51:00". The product is
    // made in 64 bits because days times 24 may not fit an int.
    return clock_text(static_cast<long long>(m_days) * 24 + m_seconds / 3600, m_seconds, m_micro, withSeconds);
}

std::string HVDuration::to_day_text(bool withSeconds) const {
    std::string text;
    // Days stand in words before the clock: 2 days and 5400 seconds give "2 days 01:30", and a
    // length under a day gives the clock alone.
    if (m_days == 1) text = "1 day ";
    if (m_days > 1) format_text(text, "%d days ", m_days);
    return text + clock_text(m_seconds / 3600, m_seconds, m_micro, withSeconds);
}

namespace {
// The counters of a typed duration; a counter without a value counts 0.
struct TypedParts {
    enum Part { Days, Hours, Minutes, Seconds, Micro, Count };
    // Kept apart from the values because a typed 0 also fills its counter: in "0:30" the hours are
    // taken, so 30 goes to the minutes.
    bool has[Count] = {false, false, false, false, false};
    int value[Count] = {0, 0, 0, 0, 0};

    void set(Part part, int v) {
        has[part] = true;
        value[part] = v;
    }
    // The smaller unit from the fraction of a number, when it gives anything.
    void set_fraction(Part part, double fraction, double unitsPerWhole) {
        int v = rounded(fraction * unitsPerWhole);
        // A zero result leaves the smaller counter empty, so that a later plain number can still
        // fill it.
        if (v > 0) set(part, v);
    }
};

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool begins_number(const std::string& token) {
    return !token.empty() && (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '.');
}

bool begins_word(const std::string& token) {
    return !token.empty() && std::isalpha(static_cast<unsigned char>(token[0]));
}

// A number followed by a unit word: its first letter says which counter.
void take_with_unit(TypedParts& parts, char unit, int whole, double fraction, double secondsPerDay) {
    // The letter is compared in upper case, which split_number_tokens() provides. Only the first
    // letter of the word counts, so "m" and "min" are the same, and a number with an unknown unit
    // is dropped.
    switch (unit) {
    case 'D':
        parts.set(TypedParts::Days, whole);
        // The fraction is taken of the locale's day, not of 24 hours: with 8 hours a day, 1.5 days
        // give 1 day and 14400 seconds.
        parts.set_fraction(TypedParts::Seconds, fraction, secondsPerDay);
        break;
    case 'H':
        parts.set(TypedParts::Hours, whole);
        parts.set_fraction(TypedParts::Minutes, fraction, 60);
        break;
    case 'M':
        parts.set(TypedParts::Minutes, whole);
        parts.set_fraction(TypedParts::Seconds, fraction, 60);
        break;
    case 'S': parts.set(TypedParts::Seconds, whole); break;
    case 'U': parts.set(TypedParts::Micro, whole); break;
    default: break;
    }
}

// A plain number fills the first counter still empty: hours, minutes,
// seconds, microseconds, days.
void take_plain(TypedParts& parts, double v, int whole, double fraction, double secondsPerDay) {
    // For "1:30:15.5" the three numbers fill 1 hour, 30 minutes and 15 seconds, and the last one's
    // fraction gives 500000 microseconds.
    if (!parts.has[TypedParts::Hours]) {
        take_with_unit(parts, 'H', whole, fraction, secondsPerDay);
    } else if (!parts.has[TypedParts::Minutes]) {
        take_with_unit(parts, 'M', whole, fraction, secondsPerDay);
    } else if (!parts.has[TypedParts::Seconds]) {
        parts.set(TypedParts::Seconds, whole);
        // Microseconds count as filled here even when they are 0, so in "1:2:3 4" the 4 goes on to
        // the days.
        parts.set(TypedParts::Micro, truncate_to_int((v - std::floor(v)) * 1000000));
    } else if (!parts.has[TypedParts::Micro]) {
        parts.set(TypedParts::Micro, whole);
    } else if (!parts.has[TypedParts::Days]) {
        take_with_unit(parts, 'D', whole, fraction, secondsPerDay);
    }
}
}  // namespace

// Gathers runs of digits and dots, or of ASCII letters, so "1h30" gives "1", "H" and "30". The
// characters in singles become tokens of their own; others, such as blanks, only separate.
std::vector<std::string> split_number_tokens(const std::string& text) {
    static const size_t maxLength = 511;
    static const std::string singles = ":+/-(|)#";
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos < text.size()) {
        char c = text[pos];
        bool number = is_ascii_digit(c) || c == '.';
        if (number || is_ascii_letter(c)) {
            std::string token;
            // The first character always passes the test below, so each run moves the position on.
            // A run longer than maxLength goes on in a further token.
            for (; pos < text.size() && token.size() < maxLength; ++pos) {
                char k = text[pos];
                if (number ? !(is_ascii_digit(k) || k == '.') : !is_ascii_letter(k)) break;
                token += static_cast<char>(std::toupper(static_cast<unsigned char>(k)));
            }
            tokens.push_back(token);
            continue;
        }
        if (singles.find(c) != std::string::npos) tokens.emplace_back(1, c);
        ++pos;
    }
    return tokens;
}

bool HVDuration::parse_user_text(const std::string& text, int defaultSeconds) {
    const double hoursPerDay = HVLocale::instance()->hours_per_day();
    const double secondsPerDay = std::trunc(hoursPerDay * 3600);
    std::vector<std::string> tokens = split_number_tokens(text);
    TypedParts parts;
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Words are passed over here because the number before them has already looked ahead to
        // its unit.
        if (!begins_number(tokens[i])) continue;
        double v = std::atof(tokens[i].c_str());
        int whole = truncate_to_int(v);
        double fraction = v - whole;
        // Blanks leave no token, so "2 h" reads like "2h"; a sign such as ":" in between makes the
        // number a plain one.
        if (i + 1 < tokens.size() && begins_word(tokens[i + 1]))
            take_with_unit(parts, tokens[i + 1][0], whole, fraction, secondsPerDay);
        else
            take_plain(parts, v, whole, fraction, secondsPerDay);
    }
    // Text that fills none of these four counters, such as an empty one, gives the default, and
    // the result is still true.
    if (!parts.has[TypedParts::Hours] && !parts.has[TypedParts::Minutes] && !parts.has[TypedParts::Seconds] &&
        !parts.has[TypedParts::Days]) {
        set(0, defaultSeconds, 0);
        return true;
    }
    // Typed days have the locale's length while stored days have 24 hours: at 8 hours a day, "2d"
    // is 57600 seconds and no full day, and "3d" is 86400 seconds, stored as 1 day.
    long long total = static_cast<long long>(hoursPerDay * 3600 * parts.value[TypedParts::Days]) +
                      parts.value[TypedParts::Hours] * 3600LL + parts.value[TypedParts::Minutes] * 60LL +
                      parts.value[TypedParts::Seconds];
    *this = carried(0, total, parts.value[TypedParts::Micro]);
    return true;
}

HVDuration HVDuration::from_user_text(const std::string& text) {
    HVDuration duration;
    // With a default of 0, text without a usable number gives a zero length.
    duration.parse_user_text(text, 0);
    return duration;
}

void HVDuration::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDuration", &out, indent);
    dump.add("m_days", std::to_string(m_days));
    dump.add("m_seconds", std::to_string(m_seconds));
    dump.add("m_micro", std::to_string(m_micro));
}

std::ostream& operator<<(std::ostream& out, const HVDuration& duration) {
    // Streams use the compact form that operator>> can read back, not a display text.
    return HVDuration::write_compact(out, duration);
}

std::istream& operator>>(std::istream& in, HVDuration& duration) {
    return HVDuration::read_compact(in, duration);
}
