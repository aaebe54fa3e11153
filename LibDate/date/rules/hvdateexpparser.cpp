// The reader of date expressions: tokens, words, clock times, dates, zones and added amounts.
#include "LibDate/date/rules/hvdateexpparser.h"

#include "LibCore/textstr/hvtokenset.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdatecalc.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/rules/hvdateexp.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"

#include <cctype>
#include <cstdlib>

namespace {

// Numbers of an expression are cut to this size: no date needs more, and it
// keeps every later field sum well inside an int.
const long long s_maxNumber = 1000000;
// A leap year, for a day and month given without their year.
const int kAnyLeapYear = 2000;

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A text shorter than the prefix, the empty one included, compares as different, so a token popped
// at the end of the text matches no prefix here.
bool starts_with(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The integer value of a token (a lone "-", a word or a sign gives 0).
int number_value(const std::string& token) {
    // strtoll stops at the ends of its own range instead of wrapping, so a digit run of any length
    // still lands on the limit: twenty nines become 1000000.
    long long value = std::strtoll(token.c_str(), nullptr, 10);
    if (value > s_maxNumber) value = s_maxNumber;
    if (value < -s_maxNumber) value = -s_maxNumber;
    return static_cast<int>(value);
}

// Digits after the decimal point of a second: six digits are microseconds as
// written, any other count is read as a fraction.
int fraction_micro(const std::string& token) {
    // "25" becomes 0.25 and so 250000 microseconds; seven digits such as "1234567" are truncated
    // to 123456. No digits at all give 0. The six-digit case stays in integers, so rounding in a
    // double cannot cost it a microsecond.
    std::string digits;
    for (char c : token)
        if (is_digit(c)) digits += c;
    if (digits.size() == 6) return std::atoi(digits.c_str());
    return static_cast<int>(std::strtod(("0." + digits).c_str(), nullptr) * 1000000.0);
}

int current_year() {
    HVDateDetails now;
    now.set_from_date(HVDate::now(), HVZoneKeep);
    return now.m_year;
}

// Scanner and reader of one expression text; lives for one call.
class DateExpReader {
public:
    // Scanning is finished before read() starts. Reading uses the tokens up, so one object gives
    // one expression.
    explicit DateExpReader(const std::string& text) { scan(text); }
    HVDateExp read();

private:
    // How a reading method ends. Continue goes on with the next token, Stop ends the reading and
    // keeps the terms added so far, Reject throws them all away and leaves a single Invalid term.
    enum Step { Continue, Stop, Reject };

    void scan(const std::string& text);
    Step read_token();
    Step read_word(const std::string& word);
    Step read_next_or_last(int sign);
    Step read_unit_word(const std::string& word);
    Step read_zone();
    Step read_number(const std::string& token);
    Step read_clock(int hour);
    Step read_date(int first, int firstDigits);
    Step set_day_of_month(int day, int month, int year, bool hasYear);
    Step read_add();
    void read_clock_time(int hour, int minute, int second, int micro, bool always, bool hourOnly);

    // Drops leading space for good, then returns the next token without taking it. A caller that
    // must know whether two tokens touch has to look at m_tokens before calling this.
    std::string peek();
    std::string pop();
    bool next_is_integer();
    int take_integer(int* digits = nullptr);
    int next_weekday();
    int next_month();
    bool skip_separator();
    void add(int type, int value = 0, const std::string& tag = std::string()) {
        m_exp.add_term(type, value, tag);
    }

    HVTokenSet m_tokens;
    HVDateExp m_exp;
    // A month name read before its day, counted from 0, or -1 when there is none. read_number and
    // read_date use it up; one still waiting when the tokens run out becomes a SetMonth term in
    // read().
    int m_pendingMonth = -1;
};

// Words go in as upper case, which the keyword comparisons rely on, and a run of spaces goes in as
// one " " token that still shows where the text had a gap. "+6Hours" gives "+", "6" and "HOURS".
// Letters are ASCII only; other bytes are pushed one by one.
void DateExpReader::scan(const std::string& text) {
    const int length = static_cast<int>(text.size());
    int pos = 0;
    while (pos < length) {
        char c = text[pos];
        if (is_digit(c)) {
            pos = m_tokens.read_integer(text, pos, 0);
        } else if (is_letter(c)) {
            std::string word;
            for (; pos < length && is_letter(text[pos]); ++pos)
                word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])));
            m_tokens.push(word, 0);
        } else if (is_space(c)) {
            while (pos < length && is_space(text[pos])) ++pos;
            m_tokens.push(" ", 0);
        } else {
            m_tokens.push_char(c, 0);
            ++pos;
        }
    }
}

std::string DateExpReader::peek() {
    std::string token;
    m_tokens.take_leading_space(token);
    return m_tokens.front(token);
}

std::string DateExpReader::pop() {
    std::string token;
    return m_tokens.pop_front(token);
}

// The peek is called for its side effect: space in front of the number would otherwise hide it.
// The size is tested before the front token is asked about.
bool DateExpReader::next_is_integer() {
    peek();
    return m_tokens.size() > 0 && m_tokens.front_is_integer();
}

// The digit count is the length of the token, not of the value, so cutting a huge number does not
// change it. read_date tells years from days by this length.
int DateExpReader::take_integer(int* digits) {
    std::string token = pop();
    if (digits) *digits = static_cast<int>(token.size());
    return number_value(token);
}

// Only looks: on a hit the caller has to pop the name itself. The letter test keeps empty and
// punctuation tokens away from the locale lookup; -1 means no weekday.
int DateExpReader::next_weekday() {
    std::string token = peek();
    return !token.empty() && is_letter(token[0]) ? HVLocale::instance()->find_weekday(token) : -1;
}

int DateExpReader::next_month() {
    std::string token = peek();
    return !token.empty() && is_letter(token[0]) ? HVLocale::instance()->find_month(token) : -1;
}

// Takes one separator at most, since the chain ends at the first that matches.
bool DateExpReader::skip_separator() {
    return m_tokens.take_char('-') || m_tokens.take_char('/') || m_tokens.take_char('.') ||
           m_tokens.take_char(',');
}

HVDateExp DateExpReader::read() {
    std::string spaces;
    // Space is removed before the size is tested, so trailing space ends the loop. read_token
    // looks at the first character of its token and needs one to be there.
    while (m_tokens.take_leading_space(spaces), m_tokens.size() > 0) {
        Step step = read_token();
        // What was understood so far stands: "Tomorrow 5" ends here at the 5, which has no month
        // to belong to, and yields just the Tomorrow term. A month still pending is not added on
        // this way out.
        if (step == Stop) return m_exp;
        if (step == Reject) {
            // No part of a rejected text may take effect, so the earlier terms are cleared before
            // Invalid goes in.
            m_exp.clear();
            add(HVDateExpTerm::Invalid);
            return m_exp;
        }
    }
    if (m_pendingMonth >= 0) add(HVDateExpTerm::SetMonth, m_pendingMonth);
    return m_exp;
}

// The first character decides: a letter leads to read_word, a number to read_number, and the rest
// is punctuation. The token is popped before its reader runs, so each reader starts at what
// follows.
DateExpReader::Step DateExpReader::read_token() {
    std::string token = peek();
    if (is_letter(token[0])) {
        pop();
        return read_word(token);
    }
    if (m_tokens.front_is_integer()) {
        pop();
        return read_number(token);
    }
    pop();
    if (token == "+") return read_add();
    if (token == "@") {
        // The token after "@" is taken as it is for the tag, which add_term also stores as the
        // marker of the expression.
        add(HVDateExpTerm::Relative, 0, pop());
        return Continue;
    }
    if (token == "(") add(HVDateExpTerm::ChoiceOpen);
    else if (token == "|") add(HVDateExpTerm::ChoiceOr);
    else if (token == ")") add(HVDateExpTerm::ChoiceClose);
    else if (token != "." && token != ",") return Reject;
    // A stray "." or "," is skipped as punctuation; other characters with no meaning here reject
    // the whole text.
    return Continue;
}

// Weekday and month names are looked up before the keywords, so a word the locale accepts as a
// name is not seen as a keyword.
DateExpReader::Step DateExpReader::read_word(const std::string& word) {
    HVLocale* locale = HVLocale::instance();
    int weekday = locale->find_weekday(word);
    if (weekday >= 0) {
        add(HVDateExpTerm::SetWeekday, weekday);
        skip_separator();
        return Continue;
    }
    int month = locale->find_month(word);
    if (month >= 0) {
        // The month is held back because its day may follow: "March 5" must pass the day check as
        // one date. A second month name replaces the first.
        m_pendingMonth = month;
        skip_separator();
        return Continue;
    }
    if (word == "NEXT") return read_next_or_last(1);
    if (word == "LAST") return read_next_or_last(-1);
    // WORKDAYFOR and FIXEDFOR take the next token as their tag. A word that matches nothing in
    // this chain goes to read_unit_word, which rejects the text if it does not know it either.
    if (word == "NOW") add(HVDateExpTerm::Now);
    else if (word == "TOMORROW" || word == "TOM") add(HVDateExpTerm::Tomorrow);
    else if (word == "YESTERDAY" || word == "YES") add(HVDateExpTerm::Yesterday);
    else if (word == "TODAY" || word == "TOD") add(HVDateExpTerm::Today);
    else if (word == "GMT" || word == "UTC") return read_zone();
    else if (word == "DST") add(HVDateExpTerm::Dst, 1);
    else if (word == "NODST") add(HVDateExpTerm::Dst, 0);
    else if (word == "DEFAULTZONE") add(HVDateExpTerm::Zone, HVZoneDefault);
    else if (word == "LOCAL") add(HVDateExpTerm::Zone, HVZoneSystemLocal);
    else if (word == "WORKDAY") add(HVDateExpTerm::WorkDay, 0);
    else if (word == "WORKDAYFOR") add(HVDateExpTerm::WorkDay, 0, pop());
    else if (word == "FIXED") add(HVDateExpTerm::Fixed);
    else if (word == "FIXEDFOR") add(HVDateExpTerm::Fixed, 0, pop());
    else return read_unit_word(word);
    return Continue;
}

// "HOUR 5 pm", "MINUTE 30", "WEEK 12": the number sets that field; without a
// number the word adds nothing.
DateExpReader::Step DateExpReader::read_unit_word(const std::string& word) {
    static const struct {
        const char* word;
        int type;
    } units[] = {{"HOUR", HVDateExpTerm::SetHour},
                 {"MINUTE", HVDateExpTerm::SetMinute},
                 {"SECOND", HVDateExpTerm::SetSecond},
                 {"USECOND", HVDateExpTerm::SetMicro},
                 {"WEEK", HVDateExpTerm::SetWeek}};
    for (const auto& unit : units) {
        if (word != unit.word) continue;
        if (!next_is_integer()) return Continue;
        int n = take_integer();
        // The hour goes through read_clock_time so that AM or PM may follow. With hourOnly set,
        // minutes and smaller fields get no term. Weeks are stored from 0, so "WEEK 12" gives
        // SetWeek 11.
        if (unit.type == HVDateExpTerm::SetHour)
            read_clock_time(n, 0, 0, 0, true, true);
        else
            add(unit.type, unit.type == HVDateExpTerm::SetWeek ? n - 1 : n);
        return Continue;
    }
    return Reject;
}

DateExpReader::Step DateExpReader::read_next_or_last(int sign) {
    std::string word = pop();
    int weekday = !word.empty() && is_letter(word[0]) ? HVLocale::instance()->find_weekday(word) : -1;
    if (weekday >= 0) {
        // Terms are applied in the order they are added, so the date moves by a week first and the
        // weekday is set from there.
        add(HVDateExpTerm::AddDay, 7 * sign);
        add(HVDateExpTerm::SetWeekday, weekday);
        skip_separator();
    } else if (word == "WEEK") {
        add(HVDateExpTerm::AddDay, 7 * sign);
    } else if (word == "MONTH") {
        add(HVDateExpTerm::AddMonth, sign);
    } else if (word == "YEAR") {
        add(HVDateExpTerm::AddYear, sign);
    } else if (word == "WORKDAY") {
        add(HVDateExpTerm::WorkDay, sign);
    } else if (word == "WORKDAYFOR") {
        add(HVDateExpTerm::WorkDay, sign, pop());
    } else {
        // "NEXT" or "LAST" before anything else ends the reading; the terms before it are kept.
        return Stop;
    }
    return Continue;
}

// "UTC", "UTC+10", "GMT-5:30": a fixed offset without daylight saving. The
// offset is written next to the word, so "UTC 9:00" is nine o'clock in UTC.
DateExpReader::Step DateExpReader::read_zone() {
    int sign = 1;
    std::string next;
    // Looks at the front token directly, not through peek, which would drop the space that
    // separates "UTC 9:00" from "UTC9".
    m_tokens.front(next);
    if (next == "+" || next == "-") {
        sign = next == "-" ? -1 : 1;
        pop();
    }
    long long offset = 0;
    if (m_tokens.size() > 0 && m_tokens.front_is_integer()) {
        // The sum is made in long long because hours may be as large as 1000000, and times 3600
        // that is 3600000000, too much for a 32-bit int.
        long long hours = take_integer();
        long long minutes = 0;
        if (m_tokens.take_char(':')) {
            if (!next_is_integer()) return Stop;
            minutes = take_integer();
        }
        // The sign covers the minutes too: "GMT-5:30" gives -(18000 + 1800) = -19800 seconds.
        offset = sign * (hours * 3600 + minutes * 60);
    }
    // Beyond a day either way the zone is UTC (checked before the offset is
    // narrowed to an int).
    if (offset > HVZoneCodeLimit || offset < -HVZoneCodeLimit) offset = 0;
    add(HVDateExpTerm::Zone, make_zone_code(static_cast<int>(offset), false, false));
    return Continue;
}

// What follows the number decides its meaning, and the tests run from the most to the least
// specific: clock, date with separators, AM or PM, ordinal, month name, year, and last a day for
// the pending month.
DateExpReader::Step DateExpReader::read_number(const std::string& token) {
    const int digits = static_cast<int>(token.size());
    const int n = number_value(token);
    if (m_tokens.take_char(':') || m_tokens.take_char(';')) return read_clock(n);
    if (skip_separator()) return read_date(n, digits);
    std::string next = peek();
    if (next == "AM" || next == "PM") {
        read_clock_time(n, 0, 0, 0, false, false);
        return Continue;
    }
    if (next == "ST" || next == "ND" || next == "RD" || next == "TH") {
        pop();
        int weekday = next_weekday();
        if (weekday < 0) {
            // "3rd" alone is SetDay 2, while "3rd Friday" passes 2 and the weekday to
            // nth_weekday_code. Both count from 0.
            add(HVDateExpTerm::SetDay, n - 1);
            return Continue;
        }
        pop();
        add(HVDateExpTerm::SetWeekday, nth_weekday_code(n - 1, weekday));
        m_tokens.take_char('.');
        return Continue;
    }
    int month = next_month();
    if (month >= 0) {
        pop();
        m_tokens.take_char('.');
        return set_day_of_month(n, month, 0, false);
    }
    // Tested before the pending month, so in "March 2024" the number is the year. The month stays
    // pending and read() adds it at the end.
    if (n > 100) {
        add(HVDateExpTerm::SetYear, n);
        return Continue;
    }
    if (m_pendingMonth < 0) return Stop;
    const int pending = m_pendingMonth;
    // Cleared before the day is set, or read() would add the same month a second time.
    m_pendingMonth = -1;
    return set_day_of_month(n, pending, 0, false);
}

// A day the month does not have is a slip of typing, not a later day; without
// a year, 29 February stands.
DateExpReader::Step DateExpReader::set_day_of_month(int day, int month, int year, bool hasYear) {
    // The month range is tested first, so days_in_month is asked only about months 0 to 11. "31/4"
    // read day first is rejected, as April has 30 days.
    if (month < 0 || month > 11 || day < 1 || day > days_in_month(month, hasYear ? year : kAnyLeapYear))
        return Reject;
    // Days are stored from 0 like months: 5 March 2024 becomes SetDay 4, SetMonth 2, SetYear 2024.
    add(HVDateExpTerm::SetDay, day - 1);
    add(HVDateExpTerm::SetMonth, month);
    if (hasYear) add(HVDateExpTerm::SetYear, year);
    return Continue;
}

// After "hour:" come minutes, optionally ":seconds" and ".fraction".
DateExpReader::Step DateExpReader::read_clock(int hour) {
    if (!next_is_integer()) return Stop;
    int minute = take_integer();
    int second = 0;
    int micro = 0;
    if (m_tokens.take_char(':')) {
        if (!next_is_integer()) return Stop;
        second = take_integer();
        if (m_tokens.take_char('.') && next_is_integer()) micro = fraction_micro(pop());
    }
    read_clock_time(hour, minute, second, micro, true, false);
    return Continue;
}

void DateExpReader::read_clock_time(int hour, int minute, int second, int micro, bool always,
                                    bool hourOnly) {
    bool am = m_tokens.take_text("AM");
    bool pm = !am && m_tokens.take_text("PM");
    // With always false, a number without AM or PM adds nothing. read_number calls it that way
    // only after it has seen one of the two.
    if (!am && !pm && !always) return;
    add(HVDateExpTerm::SetHour, hour);
    if (!hourOnly) {
        add(HVDateExpTerm::SetMinute, minute);
        add(HVDateExpTerm::SetSecond, second);
        add(HVDateExpTerm::SetMicro, micro);
    }
    // The hour term keeps the number as typed, and the half of the day follows as a term of its
    // own: "5 pm" gives SetHour 5, zero minute, second and microsecond, then Pm 1.
    if (am) add(HVDateExpTerm::Am, 1);
    if (pm) add(HVDateExpTerm::Pm, 1);
}

// A date of two or three parts after the first number; the digit counts and
// the locale's field order decide which part is which.
DateExpReader::Step DateExpReader::read_date(int first, int firstDigits) {
    // The caller has already taken the first separator. The middle part may be a name, as in
    // "5-Mar-2024".
    int named = next_month();
    int second = 0;
    int secondDigits = 0;
    if (named >= 0)
        pop();
    else if (next_is_integer())
        second = take_integer(&secondDigits);
    else
        return Stop;
    // A second separator makes the third part compulsory: "5/3/" ends the reading without adding a
    // date.
    bool threeParts = skip_separator();
    int third = 0;
    int thirdDigits = 0;
    if (threeParts) {
        if (!next_is_integer()) return Stop;
        third = take_integer(&thirdDigits);
    }
    // A month named before the numbers wins over one between them. It is cleared here so that
    // read() does not add it again.
    const bool monthGiven = m_pendingMonth >= 0 || named >= 0;
    const int givenMonth = m_pendingMonth >= 0 ? m_pendingMonth : named;
    m_pendingMonth = -1;
    // As used below, 1 puts the day first and 2 the year first; other values put the month first.
    // With two numbers alone, style 2 also reads month before day.
    const int style = HVLocale::instance()->date_style();

    int day = 0;
    int month = 0;  // 0-based
    int year = 0;
    bool hasYear = threeParts;
    // In "March 5, 2024" the comma brings the reader here with first 5 and second 2024. The second
    // number counts as a year only when typed with three digits or more.
    if (!threeParts && monthGiven) {
        day = first;
        month = givenMonth;
        hasYear = secondDigits >= 3;
        year = second;
    } else if (!threeParts) {
        // "3/4" is 3 April in style 1 and 4 March in the others. Typed months count from 1, hence
        // the subtraction.
        day = style == 1 ? first : second;
        month = (style == 1 ? second : first) - 1;
    } else if (monthGiven) {
        month = givenMonth;
        if (firstDigits >= 3) {
            year = first;
            day = third;
        } else if (thirdDigits >= 3) {
            year = third;
            day = first;
        } else if (style == 2) {
            year = expand_two_digit_year(first);
            day = third;
        } else {
            year = expand_two_digit_year(third);
            day = first;
        }
    } else if (firstDigits >= 3) {
        // A long first number fixes the order as year, month, day in every style: "2024-03-05" is
        // 5 March.
        year = first;
        month = second - 1;
        day = third;
    } else if (thirdDigits >= 3) {
        day = style == 1 ? first : second;
        month = (style == 1 ? second : first) - 1;
        year = third;
    } else if (style == 2) {
        year = expand_two_digit_year(first);
        month = second - 1;
        day = third;
    } else {
        // With three short numbers only the style can decide: "5.3.24" is 5 March in style 1 and 3
        // May in month-first order.
        day = style == 1 ? first : second;
        month = (style == 1 ? second : first) - 1;
        year = expand_two_digit_year(third);
    }
    // Every complete date passes this check, so a typed month of 0 or 13, here -1 or 12, rejects
    // the text.
    return set_day_of_month(day, month, year, hasYear);
}

// "+6Hours", "+-1 Day", "+2 WorkDay", "+1:30": an amount and its unit.
DateExpReader::Step DateExpReader::read_add() {
    // The minus after "+" applies to all parts of a clock amount: "+-1:30" gives AddHour -1 and
    // AddMinute -30.
    const int sign = m_tokens.take_char('-') ? -1 : 1;
    if (!next_is_integer()) return Stop;
    const int amount = sign * take_integer();
    std::string unit = pop();
    if (unit == ":") {
        add(HVDateExpTerm::AddHour, amount);
        if (next_is_integer()) {
            add(HVDateExpTerm::AddMinute, sign * take_integer());
            if (m_tokens.take_char(':')) add(HVDateExpTerm::AddSecond, sign * number_value(pop()));
        }
        return Continue;
    }
    // Units match by their beginning, so "H" and "HOURS" are the same. WORKDAYFOR has to be tested
    // before WORKDAY, and both before W, or they would count as weeks. "+2 Weeks" becomes AddDay
    // 14.
    if (starts_with(unit, "US")) add(HVDateExpTerm::AddMicro, amount);
    else if (starts_with(unit, "S")) add(HVDateExpTerm::AddSecond, amount);
    else if (starts_with(unit, "MI")) add(HVDateExpTerm::AddMinute, amount);
    else if (starts_with(unit, "H")) add(HVDateExpTerm::AddHour, amount);
    else if (starts_with(unit, "D")) add(HVDateExpTerm::AddDay, amount);
    else if (starts_with(unit, "WORKDAYFOR")) add(HVDateExpTerm::WorkDay, amount, pop());
    else if (starts_with(unit, "WORKDAY")) add(HVDateExpTerm::WorkDay, amount);
    else if (starts_with(unit, "W")) add(HVDateExpTerm::AddDay, 7 * amount);
    else if (starts_with(unit, "MO")) add(HVDateExpTerm::AddMonth, amount);
    else if (starts_with(unit, "Y")) add(HVDateExpTerm::AddYear, amount);
    // A unit that matched no prefix has been taken and adds no term; reading goes on after it.
    return Continue;
}

}  // namespace

HVDateExp parse_date_expression(const std::string& text) {
    HVLocale* locale = HVLocale::instance();
    // The reader compares with fixed English keywords, so a text in other names is translated
    // first. The caller's text is left unchanged.
    std::string prepared = locale->uses_default_names() ? text : locale->to_default_names(text);
    tidy_whitespace(prepared, true, true, true, true);
    if (prepared.empty()) {
        HVDateExp exp;
        exp.add_term(HVDateExpTerm::EndOfTime);
        return exp;
    }
    return DateExpReader(prepared).read();
}

// In 2024, 34 becomes 2034, the last year allowed ahead, while 35 would be 2035 and becomes 1935.
// Years are only moved back, not forward into the next century. The result depends on the current
// year, so a stored text can read differently later.
int expand_two_digit_year(int year) {
    const int now = current_year();
    int expanded = now - now % 100 + year;
    if (expanded > now + 10) expanded -= 100;
    return expanded;
}

// Both bounds are included. A high of zero means low alone is accepted.
bool first_char_in_range(const std::string& text, char low, char high) {
    if (text.empty()) return false;
    char upper = high ? high : low;
    return text[0] >= low && text[0] <= upper;
}
