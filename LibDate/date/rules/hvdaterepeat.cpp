// Repeat rule: fields, setters, validation, compact text form and storage.
#include "LibDate/date/rules/hvdaterepeat.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

namespace {
// Registered before main, so that files naming the class read from the start.
const HVObjectRegistrar s_registrar("HVDateRepeat", &HVDateRepeat::create);
}  // namespace

// Holds what the default constructor leaves: NotRepeating, begin and end at end of time, no
// exclusions, no fixed parts.
const HVDateRepeat HVDateRepeat::s_default;

namespace {

// m_work packs a mode and a list id into one int. A negative value is WorkOnly with list -m_work,
// a bare mode value has no list, 10 + id is WorkNext with a list, and 1000000000 + id is
// WorkIfAvailable with a list. set_work packs the value and work_rule unpacks it, so the two must
// change together.
const int kWorkListBase = 10;
const int kWorkIfAvailableBase = 1000000000;
// Larger than the 86400 seconds of a day plus the bias, so a day count and a biased time of day
// share one number without mixing.
const int kOffsetDaysFactor = 100000;
// Shifts stored seconds up by 10, which leaves the small codes free: 1 means by expression and 2
// means open.
const int kOffsetBias = 10;
const int kPruneAgeDays = 30;

int clamp_to_int(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The C atoi of an integer token, kept inside the int range.
int token_to_int(const std::string& token) {
    // strtoll stops at the limits of long long when a token is longer than that, and the clamp
    // then brings it into int. A token without digits reads as 0.
    return clamp_to_int(std::strtoll(token.c_str(), nullptr, 10));
}

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Changes ASCII letters alone, whatever the C locale, so keywords compare the same on every
// system.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_integer_token(const std::string& token) {
    if (token.empty()) return false;
    size_t i = token[0] == '-' ? 1 : 0;
    for (; i < token.size(); ++i)
        if (!is_digit(token[i])) return false;
    return true;
}

// Tokens of a repeat text, taken one at a time from the left: words (upper-cased),
// integers, quoted texts and single characters; blanks, tabs, "," and ";" separate.
class RepeatTokens {
public:
    explicit RepeatTokens(const std::string& text) : m_text(text), m_pos(0) {}

    // Moves past separators before it looks, so a closing ";" or trailing blanks do not count as a
    // further token.
    bool at_end() {
        skip_separators();
        return m_pos >= m_text.size();
    }

    // Gives an empty text at the end. "T=2@N=1;" comes out as "T", "=", "2", "@", "N", "=", "1". A
    // "-" is accepted at the start of a number and ends one already begun, so "12-5" is two
    // tokens, "12" and "-5".
    std::string take() {
        skip_separators();
        if (m_pos >= m_text.size()) return std::string();
        size_t start = m_pos;
        char c = m_text[m_pos];
        if (is_letter(c)) return take_word();
        if (is_digit(c) || c == '-') {
            ++m_pos;
            while (m_pos < m_text.size() && is_digit(m_text[m_pos])) ++m_pos;
            return m_text.substr(start, m_pos - start);
        }
        if (c == '"') return take_quoted();
        ++m_pos;
        return std::string(1, c);
    }

    // Restores the position from before the separators were skipped, so peeking leaves no trace.
    std::string peek() {
        size_t saved = m_pos;
        std::string token = take();
        m_pos = saved;
        return token;
    }

    // Consumes the token when it matches. On a mismatch the token stays for the caller's next
    // test.
    bool take_if(const char* expected) {
        if (at_end() || peek() != expected) return false;
        take();
        return true;
    }

    bool next_is_integer() { return !at_end() && is_integer_token(peek()); }

    // A whole compact date: digits and every "-" among them, so that a negative zone
    // code stays with its date.
    bool take_date_text(std::string& out) {
        skip_separators();
        size_t start = m_pos;
        while (m_pos < m_text.size() && (is_digit(m_text[m_pos]) || m_text[m_pos] == '-')) ++m_pos;
        out = m_text.substr(start, m_pos - start);
        return !out.empty();
    }

private:
    void skip_separators() {
        while (m_pos < m_text.size() && is_separator(m_text[m_pos])) ++m_pos;
    }

    // "_" may continue a word but not start one, which makes REPEAT_DAYS a single token. Letters
    // are raised to upper case, so the reader's keywords match in any case.
    std::string take_word() {
        std::string word;
        while (m_pos < m_text.size() && (is_letter(m_text[m_pos]) || m_text[m_pos] == '_'))
            word += upper(m_text[m_pos++]);
        return word;
    }

    // Separators inside the quotes are kept, and the quotes themselves are dropped. There is no
    // escape character: the next quote ends the text, and without one the rest of the input is
    // taken.
    std::string take_quoted() {
        size_t close = m_text.find('"', m_pos + 1);
        size_t stop = close == std::string::npos ? m_text.size() : close;
        std::string token = m_text.substr(m_pos + 1, stop - m_pos - 1);
        m_pos = close == std::string::npos ? m_text.size() : close + 1;
        return token;
    }

    // A reference, not a copy: the text must outlive the tokens.
    const std::string& m_text;
    size_t m_pos;
};

// Reads with the date's stream operator what compact_text wrote with its counterpart.
HVDate date_from_compact(const std::string& text) {
    HVDate date;
    std::istringstream in(text);
    in >> date;
    return date;
}

std::string compact_text(const HVDate& date) {
    std::ostringstream out;
    out << date;
    return out.str();
}

// The common path of the setters. An equal value leaves the computed slots in place, and a
// different one drops them, because they were worked out from the old value. Both arguments must
// have the same type, so callers pass a typed empty vector rather than {}.
template <class T>
void replace_if_changed(T& field, const T& value, HVDateRepeat& rule) {
    if (field == value) return;
    field = value;
    rule.clear_slots();
}

}  // namespace

// Capabilities start at 8, whose low three bits are 0, so offset_mode gives 1 until configure
// brings the owner's value. reset sets the remaining fields to their empty state.
HVDateRepeat::HVDateRepeat()
    : m_type(0), m_interval(0), m_work(0), m_offset(0), m_capabilities(8), m_fixed(0),
      m_state(0) {
    reset();
    register_class();
}

// Initialises almost nothing itself and relies on operator= to fill the fields. A new field must
// be added there, or copies would hold an undefined value.
HVDateRepeat::HVDateRepeat(const HVDateRepeat& other) : HVObject(other), m_capabilities(8) {
    *this = other;
    register_class();
}

HVDateRepeat::~HVDateRepeat() = default;

// Copies the computed slots, the state and the two expressions along with the definition, so a
// copy carries on from where the source stood.
HVDateRepeat& HVDateRepeat::operator=(const HVDateRepeat& other) {
    if (this == &other) return *this;
    HVObject::operator=(other);
    m_type = other.m_type;
    m_interval = other.m_interval;
    m_days = other.m_days;
    m_at = other.m_at;
    m_set = other.m_set;
    m_work = other.m_work;
    m_offset = other.m_offset;
    m_begin = other.m_begin;
    m_end = other.m_end;
    m_exclude = other.m_exclude;
    m_exp = other.m_exp;
    m_offsetExp = other.m_offsetExp;
    m_capabilities = other.m_capabilities;
    m_fixed = other.m_fixed;
    m_state = other.m_state;
    m_slots = other.m_slots;
    m_backSlots = other.m_backSlots;
    m_expr = other.m_expr;
    m_offsetExpr = other.m_offsetExpr;
    return *this;
}

// Two rules that do not repeat are equal whatever their begin, end or exclusions. For other types
// the computed slots and m_state count as well as the definition.
bool HVDateRepeat::operator==(const HVDateRepeat& other) const {
    if (m_type != other.m_type) return false;
    if (m_type == NotRepeating) return true;
    return m_interval == other.m_interval && m_days == other.m_days && m_at == other.m_at &&
           m_set == other.m_set && m_work == other.m_work && m_offset == other.m_offset &&
           m_begin == other.m_begin && m_end == other.m_end && m_exclude == other.m_exclude &&
           m_exp == other.m_exp && m_offsetExp == other.m_offsetExp &&
           m_slots == other.m_slots && m_backSlots == other.m_backSlots &&
           m_expr == other.m_expr && m_offsetExpr == other.m_offsetExpr &&
           m_capabilities == other.m_capabilities && m_fixed == other.m_fixed &&
           m_state == other.m_state;
}

// The factory handed to the registrar. Without a source it makes a default rule, otherwise a copy.
// When the source is of another class it reports an error and leaves *out untouched.
int HVDateRepeat::create(HVObject** out, const HVObject* source) {
    if (!source) {
        *out = new HVDateRepeat();
        return HVErrC_ok;
    }
    const HVDateRepeat* rule = dynamic_cast<const HVDateRepeat*>(source);
    if (!rule)
        return report_error(HVErrC_DynamicCast, HV_LOCATION, "Dynamic cast to HVDateRepeat failed.");
    *out = new HVDateRepeat(*rule);
    return HVErrC_ok;
}

void HVDateRepeat::register_class() {
    // Every schedule and entry holds a rule: the class id is looked up once.
    static std::atomic<int> classId{-1};
    HVObject::register_class(classId, "HVDateRepeat", &HVDateRepeat::create);
}

// ---------------------------------------------------------------- clearing

void HVDateRepeat::reset() {
    clear_rule();
    m_begin.set_end_of_time();
    m_end.set_end_of_time();
    m_exclude.clear();
    m_slots.clear();
    m_backSlots.clear();
    m_fixed = 0;
}

// Empties what defines the repetition but keeps begin, end, exclusions, fixed bits, capabilities
// and slots. Callers that want to keep one of the cleared fields must save it first, and must set
// m_type afterwards, because it ends here as NotRepeating.
void HVDateRepeat::clear_rule() {
    m_type = NotRepeating;
    m_interval = 0;
    m_days.clear();
    m_at.clear();
    m_set.clear();
    m_work = 0;
    m_offset = 0;
    m_exp.clear();
    m_offsetExp.clear();
    m_state = 0;
}

// m_state goes back to 0 together with the slots it belongs to.
void HVDateRepeat::clear_slots() {
    m_slots.clear();
    m_backSlots.clear();
    m_state = 0;
}

// ---------------------------------------------------------------- setters

void HVDateRepeat::set_type(int type) {
    // Setting the current type again changes nothing, so the interval and days survive.
    if (type == m_type) return;
    discard_compiled();
    const std::string keptExp = expression_text();
    const std::string keptOffsetExp = offset_expression_text();
    // Saved before clear_rule wipes them. Each type below then gets back the ones it can use. The
    // day list is not among them, because its numbers mean different things by type: weekdays for
    // Weeks, days counted from 0 for Months.
    const std::vector<HVDuration> keptTimes = m_at;
    const int keptWork = m_work;
    const int keptOffset = m_offset;
    clear_rule();
    switch (type) {
    case NotRepeating:
    case Choice:
        // These two types also lose the begin, the end, the exclusions and the fixed bits, which
        // the other types keep.
        reset();
        break;
    case Seconds:
        m_offset = keptOffset;
        m_work = keptWork;
        // The interval of this type is in seconds, so a new rule repeats hourly. The calendar
        // types below start at 1 of their own unit.
        m_interval = 3600;
        break;
    case Days:
    case Weeks:
    case Months:
    case Years:
        m_offset = keptOffset;
        m_at = keptTimes;
        m_work = keptWork;
        m_interval = 1;
        break;
    case Expression:
        m_exp = keptExp;
        m_offsetExp = keptOffsetExp;
        break;
    case SetDates:
        m_offset = keptOffset;
        m_work = keptWork;
        break;
    default:
        break;
    }
    // Must come last, because both clear_rule and reset set the type to NotRepeating.
    m_type = type;
}

void HVDateRepeat::set_type_checked(int type) { set_type(type >= 1 && type <= 8 ? type : 0); }

void HVDateRepeat::set_interval(int interval) { replace_if_changed(m_interval, interval, *this); }

void HVDateRepeat::step_interval(int delta) {
    // Relies on Days, Weeks, Months and Years lying next to each other in the enum. Other types
    // ignore the step.
    if (m_type < Days || m_type > Years) return;
    // Added in long long so that a step from INT_MAX cannot overflow. The result stays at 1 or
    // more: an interval of 2 stepped by -5 becomes 1.
    long long stepped = static_cast<long long>(m_interval) + delta;
    set_interval(clamp_to_int(std::max(1LL, stepped)));
}

// The result depends on the current type, so the type has to be set first. Putting the list in a
// fixed order also means that the same days given in another order compare equal and keep the
// slots.
void HVDateRepeat::set_days(const std::vector<int>& days) {
    std::vector<int> result;
    if (m_type == Weeks) {
        const int firstDay = HVLocale::instance()->first_day();
        // Walks the week from the locale's first day, which orders the list, drops duplicates and
        // leaves out values outside 0..6. With a first day of 1, the days 0, 3, 1 become 1, 3, 0.
        for (int i = 0; i < 7; ++i) {
            int weekday = (i + firstDay) % 7;
            if (std::find(days.begin(), days.end(), weekday) != days.end()) result.push_back(weekday);
        }
    } else {
        result = days;
        std::sort(result.begin(), result.end());
    }
    replace_if_changed(m_days, result, *this);
}

void HVDateRepeat::set_times(const std::vector<HVDuration>& times) {
    std::vector<HVDuration> result = times;
    // std::unique removes neighbouring duplicates, so the sort has to come before it.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    replace_if_changed(m_at, result, *this);
}

void HVDateRepeat::set_dates(const std::vector<HVDate>& dates) {
    // Empties m_set and resets the type, so it must run before both are filled. The work rule and
    // the offset are lost too.
    clear_rule();
    m_set = dates;
    std::sort(m_set.begin(), m_set.end());
    m_type = SetDates;
}

// A listId of -1 means no list. The mode is then stored as it is, and a mode outside
// WorkNext..WorkIfAvailable leaves the current rule unchanged. With list 5, WorkNext is stored as
// 15, WorkOnly as -5 and WorkIfAvailable as 1000000005. Any other mode with a list stores 0.
void HVDateRepeat::set_work(int mode, int listId) {
    int work = m_work;
    if (listId == -1) {
        if (mode >= WorkNext && mode <= WorkIfAvailable) work = mode;
    } else if (mode == WorkNext) {
        work = clamp_to_int(static_cast<long long>(listId) + kWorkListBase);
    } else if (mode == WorkOnly) {
        work = clamp_to_int(-static_cast<long long>(listId));
    } else if (mode == WorkIfAvailable) {
        work = clamp_to_int(static_cast<long long>(listId) + kWorkIfAvailableBase);
    } else {
        work = 0;
    }
    replace_if_changed(m_work, work, *this);
}

// The bit is a position, not a mask. write_text leaves out a begin, end, expression, offset
// expression or exclusion list whose bit is set.
void HVDateRepeat::set_fixed_bit(int bit, bool fixed) {
    if (fixed)
        m_fixed |= (1 << bit);
    else
        m_fixed &= ~(1 << bit);
}

// The fixed bit is updated even when the date is unchanged. It has no effect on the slots.
void HVDateRepeat::set_begin(const HVDate& begin, bool fixed) {
    replace_if_changed(m_begin, begin, *this);
    set_fixed_bit(FixedBegin, fixed);
}

void HVDateRepeat::set_end(const HVDate& end, bool fixed) {
    replace_if_changed(m_end, end, *this);
    set_fixed_bit(FixedEnd, fixed);
}

void HVDateRepeat::set_exclusions(const HVDateSet& exclusions) { m_exclude = exclusions; }

void HVDateRepeat::exclude_day(const HVDate& day) {
    discard_compiled();
    // Covers the day from its start to its end, whatever time the date carries.
    HVDateSlot slot = HVDateSlot::from_range(day.start_of_day(), day.end_of_day(), true);
    m_exclude.add(slot, 0);
    // A day that ended more than 30 days ago can be removed again at once.
    prune_exclusions();
}

void HVDateRepeat::exclude_range(const HVDateSlot& range) {
    discard_compiled();
    // Widened to whole days at both ends: 3 Jun 14:00 to 5 Jun 09:00 excludes everything from the
    // start of the 3rd to the end of the 5th.
    HVDateSlot slot =
        HVDateSlot::from_range(range.m_start.start_of_day(), range.m_end.end_of_day(), true);
    m_exclude.add(slot, 0);
    prune_exclusions();
}

// An unchanged text touches the fixed bit alone. A new one replaces the whole rule, whatever its
// type was, and carries over the offset expression. An empty text leaves the rule NotRepeating and
// drops the offset expression as well. Begin, end and exclusions survive in each case.
void HVDateRepeat::set_expression(const std::string& text, bool fixed) {
    if (!(m_type == Expression && text == m_exp)) {
        const std::string keptOffsetExp = m_offsetExp;
        discard_compiled();
        clear_rule();
        if (!text.empty()) {
            m_type = Expression;
            m_exp = text;
            m_offsetExp = keptOffsetExp;
            // Code 1 is what offset_kind reports as OffsetByExpression, and validate enforces it
            // for this type.
            m_offset = 1;
        }
    }
    set_fixed_bit(FixedExpression, fixed);
}

// The mirror of set_expression: it keeps m_exp and replaces the offset text. It turns a rule of
// another type into an Expression rule, and an empty text then clears the rule.
// set_offset_by_expression is the way to give an offset text without changing the type.
void HVDateRepeat::set_offset_expression(const std::string& text, bool fixed) {
    if (!(m_type == Expression && text == m_offsetExp)) {
        const std::string keptExp = m_exp;
        discard_compiled();
        clear_rule();
        if (!text.empty()) {
            m_type = Expression;
            m_exp = keptExp;
            m_offsetExp = text;
            m_offset = 1;
        }
    }
    set_fixed_bit(FixedOffsetExpression, fixed);
}

void HVDateRepeat::set_offset_by_expression(const std::string& text) {
    replace_if_changed(m_offset, 1, *this);
    replace_if_changed(m_offsetExp, text, *this);
}

void HVDateRepeat::set_offset_open() { replace_if_changed(m_offset, 2, *this); }

void HVDateRepeat::set_offset_duration(const HVDuration& duration) {
    // An offset of one hour is stored as 3600 + 10 = 3610, and one of zero seconds as 10, clear of
    // the codes 0, 1 and 2.
    replace_if_changed(m_offset, clamp_to_int(static_cast<long long>(duration.whole_seconds()) + kOffsetBias),
                       *this);
}

// The negative sign tells this form from a plain duration. Two days at 09:00 give 2 * 100000 +
// 32400 + 10, stored as -232410. A negative day count is taken as 0. Decoding works while the
// seconds plus 10 stay below 100000, which a time within one day does. The seconds are returned,
// not the code.
int HVDateRepeat::set_offset_days_at(const HVDuration& timeOfDay, int days) {
    const int seconds = timeOfDay.whole_seconds();
    long long code = static_cast<long long>(std::max(days, 0)) * kOffsetDaysFactor + seconds + kOffsetBias;
    replace_if_changed(m_offset, clamp_to_int(-code), *this);
    return seconds;
}

void HVDateRepeat::clear_offset() { replace_if_changed(m_offset, 0, *this); }

// A repeating rule is cleared whichever way the flag is set, and the other fixed bits stay.
void HVDateRepeat::set_fixed(bool fixed) {
    if (m_type != NotRepeating) {
        discard_compiled();
        clear_rule();
    }
    set_fixed_bit(FixedType, fixed);
}

int HVDateRepeat::configure(HVRepeatConfig* config) {
    // Must come before validate, which reads the offset mode from the capabilities. Without a
    // config the present ones stay in force.
    if (config) m_capabilities = config->default_capabilities();
    try {
        int status = validate();
        if (is_error(status)) return trace_error(HV_LOCATION);
        return status;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// Brings the fields in line with the type and the capabilities. It changes them through
// replace_if_changed, so a rule that already fits keeps its slots unless its offset has to be
// rewritten.
int HVDateRepeat::validate() {
    const int mode = offset_mode();
    if (mode == 2) {
        // In mode 2 a rule must have an offset, so a missing one becomes one hour: 3600 seconds
        // plus the bias of 10. Mode 3 accepts any offset, 0 included, and mode 1 allows none.
        if (m_offset == 0) replace_if_changed(m_offset, 3610, *this);
    } else if (mode != 3) {
        replace_if_changed(m_offset, 0, *this);
    }
    if (has_no_times()) replace_if_changed(m_at, std::vector<HVDuration>(), *this);
    // Has to follow the mode test, which may just have set the offset of an Expression rule to 0.
    if (m_type == Expression) replace_if_changed(m_offset, 1, *this);
    try {
        int status = prune_exclusions();
        if (is_error(status)) return trace_error(HV_LOCATION);
        return status;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVDateRepeat::prune_exclusions() {
    // Most rules exclude nothing; every read and configure of one comes here.
    if (m_exclude.size() == 0) return HVErrC_ok;
    // On 31 July the cutoff is 1 July at the same time of day: exclusions that ended before it are
    // dropped, later ones stay.
    const HVDate cutoff = HVDate::now() - HVDuration::from_parts(kPruneAgeDays, 0, 0);
    // Works from the front and stops at the first exclusion that is recent enough, so an old one
    // behind it would stay. Returning on a failed removal also keeps the loop from trying the same
    // entry for ever.
    while (m_exclude.size() > 0 && m_exclude.at(0)->m_date.m_end < cutoff) {
        int status = m_exclude.remove_at(0);
        if (is_error(status)) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// ---------------------------------------------------------------- queries

bool HVDateRepeat::uses_offset_expression() const {
    return m_type == Expression || (uses_offset() && m_offset == 1);
}

int HVDateRepeat::offset_mode() const {
    // The mode sits in the low three bits, and values other than 2 and 3 count as 1. Capabilities
    // of 8 give 0 and so mode 1, while 11 gives mode 3.
    const int mode = m_capabilities & 7;
    return mode == 2 || mode == 3 ? mode : 1;
}

// Undoes the codes of the offset setters. Both pointers may be null, and they are written just for
// the kinds that have such a value: the duration for OffsetDuration, both for OffsetDaysAt. Code 0
// falls through to OffsetEndOfLast.
int HVDateRepeat::offset_kind(HVDuration* duration, int* days) const {
    if (m_type == Expression || m_offset == 1) return OffsetByExpression;
    if (m_offset >= kOffsetBias) {
        if (duration) *duration = HVDuration::from_seconds(m_offset - kOffsetBias);
        return OffsetDuration;
    }
    if (m_offset < 0) {
        // Widened before the sign is changed, since the negative of INT_MIN does not fit an int.
        // For -232410 the code is 232410: the division gives 2 days, and the remainder 32410 less
        // the bias gives 32400 seconds, 09:00.
        const long long code = -static_cast<long long>(m_offset);
        if (days) *days = static_cast<int>(code / kOffsetDaysFactor);
        if (duration)
            *duration = HVDuration::from_seconds(static_cast<int>(code % kOffsetDaysFactor) - kOffsetBias);
        return OffsetDaysAt;
    }
    if (m_offset == 2) return OffsetOpen;
    return OffsetEndOfLast;
}

// The inverse of set_work. Either pointer may be null, and a list id of -1 means that the mode has
// no list.
void HVDateRepeat::work_rule(int* mode, int* listId) const {
    int m = WorkNone;
    int id = -1;
    if (m_work < 0) {
        m = WorkOnly;
        id = clamp_to_int(-static_cast<long long>(m_work));
    } else if (m_work >= WorkNext && m_work <= WorkIfAvailable) {
        m = m_work;
    } else if (m_work < kWorkIfAvailableBase) {
        // Values below 10 that are no mode are handed back as the id with WorkNone, while 15
        // becomes WorkNext with list 5.
        id = m_work < kWorkListBase ? m_work : m_work - kWorkListBase;
        m = m_work >= kWorkListBase ? WorkNext : WorkNone;
    } else {
        m = WorkIfAvailable;
        id = m_work - kWorkIfAvailableBase;
    }
    if (mode) *mode = m;
    if (listId) *listId = id;
}

// Written back from m_expr, while m_exp holds the text as it was set.
std::string HVDateRepeat::expression_text() const { return m_expr.to_text(); }
std::string HVDateRepeat::offset_expression_text() const { return m_offsetExpr.to_text(); }

// A rough number of days between two dates of the rule, not an exact one: a month counts as 30
// days and a year as 365. Types without a regular step get a fixed figure.
double HVDateRepeat::period_days() const {
    // At least 1, so that an empty day list does not divide by zero.
    const int listed = std::max(1, static_cast<int>(m_days.size()));
    switch (m_type) {
    case NotRepeating:
    case SetDates:
    case Choice:
        return 3650.0;
    case Seconds:
        return m_interval / 86400.0;
    case Days:
        return m_interval;
    case Weeks:
        // The division is done in whole numbers before the cast. A weekly rule on three weekdays
        // gives 7 / 3, that is 2.0. A list longer than the period gives 0.0, as with 31 days in a
        // monthly rule, 30 / 31.
        return static_cast<double>((static_cast<long long>(m_interval) * 7) / listed);
    case Months:
        return static_cast<double>((static_cast<long long>(m_interval) * 30) / listed);
    case Years:
        return static_cast<double>((static_cast<long long>(m_interval) * 365) / listed);
    case Expression:
        return 365.0;
    default:
        return 1.0;
    }
}

// ---------------------------------------------------------------- text form

namespace {

// The "@" merely divides the items, and the reader skips it.
void write_item(std::ostringstream& out, const char* key, const std::string& value) {
    out << '@' << key << '=' << value;
}

template <class T, class F>
std::string joined(const std::vector<T>& items, F text_of) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += text_of(items[i]);
    }
    return out;
}

// Quotes keep blanks, commas and "-" together, so that the reader takes the value as one token.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// Writes the fields that the type uses and that differ from empty, so values left over from
// another type are not stored. T comes first because reading it may clear the rule, which would
// wipe keys read before it. A rule with interval 2 and days 1 and 3 continues with "@N=2@D=1,3"
// and ends in ";".
std::string HVDateRepeat::write_text() const {
    std::ostringstream out;
    out << "T=" << m_type;
    const bool interval = uses_interval();
    const bool offsetTypes = uses_offset();
    const bool rangeTypes = uses_range();
    if (m_interval != 0 && interval) write_item(out, "N", std::to_string(m_interval));
    if (!m_days.empty() && uses_days())
        write_item(out, "D", joined(m_days, [](int d) { return std::to_string(d); }));
    if (!m_at.empty() && uses_times())
        write_item(out, "A", joined(m_at, [](const HVDuration& t) { return std::to_string(t.whole_seconds()); }));
    if (!m_set.empty() && m_type == SetDates) write_item(out, "S", joined(m_set, compact_text));
    const int mode = offset_mode();
    // In mode 1 an offset has no meaning, and validate would set it to 0 anyway.
    if (m_offset != 0 && (mode == 2 || mode == 3) && offsetTypes)
        write_item(out, "O", std::to_string(m_offset));
    if (m_begin.is_valid() && !is_fixed(FixedBegin) && rangeTypes)
        write_item(out, "B", quoted(compact_text(m_begin)));
    if (m_work != 0 && offsetTypes) write_item(out, "W", std::to_string(m_work));
    if (m_end.is_valid() && !is_fixed(FixedEnd) && rangeTypes)
        write_item(out, "E", quoted(compact_text(m_end)));
    if (!m_exp.empty() && !is_fixed(FixedExpression) && m_type == Expression)
        write_item(out, "Y", quoted(m_exp));
    // For types other than Expression the text counts when the offset code is 1. Under another
    // code it is left over and is not written.
    if (!m_offsetExp.empty() && !is_fixed(FixedOffsetExpression) &&
        (m_type == Expression || (offsetTypes && m_offset == 1)))
        write_item(out, "Z", quoted(m_offsetExp));
    // Each exclusion is stored as its day key, without times, which suits slots that cover whole
    // days.
    if (m_exclude.size() > 0 && !is_fixed(FixedExclusions) && rangeTypes) {
        std::string keys;
        for (int i = 0; i < m_exclude.size(); ++i) {
            if (i) keys += ',';
            keys += m_exclude.at(i)->m_date.to_day_key();
        }
        write_item(out, "X", keys);
    }
    out << ';';
    return out.str();
}

// The reader of one text: takes the tokens from the left and hands each key to its handler.
class HVDateRepeatReader {
public:
    HVDateRepeatReader(HVDateRepeat& rule, const std::string& text)
        : m_rule(rule), m_text(text), m_tokens(text) {}

    // Stops at the first error. Keys handled before it have already changed the rule and are not
    // undone.
    int run() {
        while (!m_tokens.at_end()) {
            const std::string token = m_tokens.take();
            int status = handle(token);
            if (is_error(status)) return status;
        }
        return HVErrC_ok;
    }

private:
    int handle(const std::string& token);
    int read_integer_key(const std::string& key, int& field, bool clearOnEquals, const char* pattern);
    int read_integer_list(const std::string& key);
    int read_date_list(const std::string& key);
    int read_date_key(const std::string& key, HVDate& field);
    int read_text_key(const std::string& key, std::string& field);
    int read_exclusions(const std::string& key);
    int read_repeat_days(const std::string& keyword);
    int read_repeat_weekday(const std::string& keyword);
    int read_repeat_monthday(const std::string& keyword);
    int read_repeat_yearday(const std::string& keyword);

    // Shows the expected form with the key in front: for key "D" and pattern "D[,D]" the message
    // asks for "D=D[,D]". The legacy forms use brackets instead of "=", so they have their own
    // variant.
    int keyed_error(const std::string& key, const char* pattern) {
        const std::string form = key + "=" + pattern;
        return report_warning(HVErrC_InvalidValue, HV_LOCATION, "%s should be of the form \"%s\"",
                              key.c_str(), form.c_str());
    }
    int legacy_error(const std::string& keyword, const char* pattern) {
        const std::string form = keyword + pattern;
        return report_warning(HVErrC_InvalidValue, HV_LOCATION, "%s should be of the form \"%s\"",
                              keyword.c_str(), form.c_str());
    }
    // The "(" that opens a legacy list; the rule is cleared once it is there.
    bool open_legacy_list() {
        if (!m_tokens.take_if("(")) return false;
        // Empties m_days, to which the handlers append, and leaves begin, end and exclusions from
        // earlier keys in place.
        m_rule.clear_rule();
        return true;
    }

    HVDateRepeat& m_rule;
    const std::string& m_text;
    RepeatTokens m_tokens;
};

int HVDateRepeatReader::handle(const std::string& token) {
    if (token == "@") return HVErrC_ok;
    if (token == "T") {
        int type = 0;
        int status = read_integer_key(token, type, false, "[0-6]");
        if (is_error(status)) return status;
        // Goes through set_type, so a change of type clears the old rule and gives the default
        // interval, which a following N may replace.
        m_rule.set_type(type >= 1 && type <= 8 ? type : 0);
        return HVErrC_ok;
    }
    if (token == "C") {
        // Capabilities come from the owner; a stored value is skipped.
        if (!m_tokens.take_if("=") || !m_tokens.next_is_integer())
            return report_warning(HVErrC_InvalidValue, HV_LOCATION, "%s should be of the form \"C=\"",
                                  token.c_str());
        m_tokens.take();
        return HVErrC_ok;
    }
    if (token == "N") return read_integer_key(token, m_rule.m_interval, false, "N");
    if (token == "D" || token == "A") return read_integer_list(token);
    if (token == "S") return read_date_list(token);
    if (token == "O") return read_integer_key(token, m_rule.m_offset, true, "D");
    if (token == "W") return read_integer_key(token, m_rule.m_work, true, "D");
    if (token == "B") return read_date_key(token, m_rule.m_begin);
    if (token == "E") return read_date_key(token, m_rule.m_end);
    if (token == "Y") return read_text_key(token, m_rule.m_exp);
    if (token == "Z") return read_text_key(token, m_rule.m_offsetExp);
    if (token == "X") return read_exclusions(token);
    if (token == "REPEAT_DAYS") return read_repeat_days(token);
    if (token == "REPEAT_WEEKDAY") return read_repeat_weekday(token);
    if (token == "REPEAT_MONTHDAY") return read_repeat_monthday(token);
    if (token == "REPEAT_YEARDAY") return read_repeat_yearday(token);
    return report_warning(HVErrC_InvalidValue, HV_LOCATION, "I do not understand %s in %s", token.c_str(),
                          m_text.c_str());
}

// The field is written when a number follows. For T and N a missing number leaves the old value.
int HVDateRepeatReader::read_integer_key(const std::string& key, int& field, bool clearOnEquals,
                                         const char* pattern) {
    if (!m_tokens.take_if("=")) return keyed_error(key, pattern);
    // For O and W the "=" alone is enough to drop the old value, even if the number after it is
    // missing.
    if (clearOnEquals) field = 0;
    if (!m_tokens.next_is_integer()) return keyed_error(key, pattern);
    field = token_to_int(m_tokens.take());
    return HVErrC_ok;
}

// The list ends at the first token that is not an integer, normally the "@" of the next key, and
// may be empty. Values are stored in the order given, without the sorting and removal of
// duplicates that set_days and set_times do.
int HVDateRepeatReader::read_integer_list(const std::string& key) {
    if (!m_tokens.take_if("=")) return keyed_error(key, "D[,D]");
    if (key == "D") {
        m_rule.m_days.clear();
        while (m_tokens.next_is_integer()) m_rule.m_days.push_back(token_to_int(m_tokens.take()));
    } else {
        m_rule.m_at.clear();
        while (m_tokens.next_is_integer())
            m_rule.m_at.push_back(HVDuration::from_seconds(token_to_int(m_tokens.take())));
    }
    return HVErrC_ok;
}

int HVDateRepeatReader::read_date_list(const std::string& key) {
    if (!m_tokens.take_if("=")) return keyed_error(key, "D[,D]");
    m_rule.m_set.clear();
    std::string dateText;
    // The peek sees just the leading digits. take_date_text then takes the whole date, because a
    // plain take would split it at a "-".
    while (m_tokens.next_is_integer() && m_tokens.take_date_text(dateText))
        m_rule.m_set.push_back(date_from_compact(dateText));
    return HVErrC_ok;
}

int HVDateRepeatReader::read_date_key(const std::string& key, HVDate& field) {
    if (!m_tokens.take_if("=")) return keyed_error(key, "\"DATE\"");
    field = date_from_compact(m_tokens.take());
    return HVErrC_ok;
}

int HVDateRepeatReader::read_text_key(const std::string& key, std::string& field) {
    if (!m_tokens.take_if("=")) return keyed_error(key, "\"EXPRESSION\"");
    field = m_tokens.take();
    return HVErrC_ok;
}

int HVDateRepeatReader::read_exclusions(const std::string& key) {
    if (!m_tokens.take_if("=")) return keyed_error(key, "E[,E]");
    m_rule.m_exclude.clear();
    while (m_tokens.next_is_integer()) {
        HVDateSlot slot;
        // A key that cannot be read as days is skipped, and the rest of the list is still taken.
        if (slot.from_day_keys(m_tokens.take())) m_rule.m_exclude.add(slot, 0);
    }
    return HVErrC_ok;
}

// An older form, "REPEAT_DAYS(3)" for every third day. As with the other legacy keywords, the type
// is set after the closing bracket, so a broken text leaves the rule cleared and NotRepeating.
int HVDateRepeatReader::read_repeat_days(const std::string& keyword) {
    if (!open_legacy_list() || !m_tokens.next_is_integer()) return legacy_error(keyword, "(D)");
    const int n = token_to_int(m_tokens.take());
    if (!m_tokens.take_if(")")) return legacy_error(keyword, "(D)");
    m_rule.m_interval = n;
    m_rule.m_type = HVDateRepeat::Days;
    // The value 9999 marks a Choice rule in this form and is not an interval, so the interval goes
    // back to 0.
    if (n == 9999) {
        m_rule.m_type = HVDateRepeat::Choice;
        m_rule.m_interval = 0;
    }
    return HVErrC_ok;
}

int HVDateRepeatReader::read_repeat_weekday(const std::string& keyword) {
    const char* pattern = "(mon tue wed)";
    if (!open_legacy_list()) return legacy_error(keyword, pattern);
    while (!m_tokens.take_if(")")) {
        // Without this test a missing ")" would be reported as an unknown weekday at best, since
        // take gives an empty text at the end.
        if (m_tokens.at_end()) return legacy_error(keyword, pattern);
        const int weekday = HVLocale::instance()->find_weekday(m_tokens.take());
        if (weekday < 0) return legacy_error(keyword, pattern);
        m_rule.m_days.push_back(weekday);
    }
    m_rule.m_type = HVDateRepeat::Weeks;
    m_rule.m_interval = 1;
    return HVErrC_ok;
}

int HVDateRepeatReader::read_repeat_monthday(const std::string& keyword) {
    const char* pattern = "(1 2 4 12)";
    if (!open_legacy_list()) return legacy_error(keyword, pattern);
    while (!m_tokens.take_if(")")) {
        // Also catches a missing ")", because the end of the text is not an integer.
        if (!m_tokens.next_is_integer()) return legacy_error(keyword, pattern);
        const int day = token_to_int(m_tokens.take());
        if (day < 1 || day > 31) return legacy_error(keyword, pattern);
        // The text counts days from 1 and the rule from 0, so 1..31 become 0..30.
        m_rule.m_days.push_back(day - 1);
    }
    m_rule.m_type = HVDateRepeat::Months;
    m_rule.m_interval = 1;
    return HVErrC_ok;
}

int HVDateRepeatReader::read_repeat_yearday(const std::string& keyword) {
    const char* pattern = "(3 Jun 12 Sep)";
    if (!open_legacy_list()) return legacy_error(keyword, pattern);
    while (!m_tokens.take_if(")")) {
        if (!m_tokens.next_is_integer()) return legacy_error(keyword, pattern);
        const int day = token_to_int(m_tokens.take());
        if (day < 1 || day > 31 || m_tokens.at_end()) return legacy_error(keyword, pattern);
        const int month = HVLocale::instance()->find_month(m_tokens.take());
        if (month < 0) return legacy_error(keyword, pattern);
        // Month and day share one number: 200 per month index, plus 100, plus the day counted from
        // 0. Month index 5 with day 3 gives 1000 + 3 + 99 = 1102. The day part runs from 100 to
        // 130, so months cannot overlap and the numbers sort by date.
        m_rule.m_days.push_back(month * 200 + day + 99);
    }
    m_rule.m_type = HVDateRepeat::Years;
    m_rule.m_interval = 1;
    return HVErrC_ok;
}

// Does not reset the rule first: a field whose key is absent keeps its value, unless a new type or
// a legacy keyword clears it.
int HVDateRepeat::read_text(const std::string& text) {
    discard_compiled();
    HVDateRepeatReader reader(*this, text);
    int status = reader.run();
    // Needed a second time because the handlers write fields directly, past replace_if_changed,
    // which would otherwise drop the slots.
    discard_compiled();
    return status;
}

// ---------------------------------------------------------------- storage and dump

int HVDateRepeat::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    (void)version;
    // Failure can arrive as a status or as a thrown HVErrDetails, and both are passed on to the
    // caller.
    try {
        HVSrlValue<HVDateRepeat> adapter(this, -1);
        int status = serialise_value(in, out, prefix, "r", adapter, false);
        if (is_error(status)) return trace_error(HV_LOCATION);
        return status;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVDateRepeat::dump(std::ostream& out, int indent) const {
    {
        // Lives in its own block so that it is destroyed before the base class writes to the same
        // stream.
        HVDump d("HVDateRepeat", &out, indent);
        d.add("m_type", std::to_string(m_type));
        d.add("m_interval", std::to_string(m_interval));
        for (size_t i = 0; i < m_days.size(); ++i) d.add("m_days", std::to_string(m_days[i]), static_cast<int>(i));
        for (size_t i = 0; i < m_at.size(); ++i) d.add("m_at", dump_text(m_at[i]), static_cast<int>(i));
        for (size_t i = 0; i < m_set.size(); ++i) d.add("m_set", compact_text(m_set[i]), static_cast<int>(i));
        d.add("m_work", std::to_string(m_work));
        d.add("m_offset", std::to_string(m_offset));
        d.add("m_begin", compact_text(m_begin));
        d.add("m_end", compact_text(m_end));
        for (int i = 0; i < m_exclude.size(); ++i) {
            // Members that are objects get a heading line here and then write themselves one level
            // deeper.
            d.write_line("m_exclude", i);
            m_exclude.at(i)->dump(out, indent + 1);
        }
        d.add("m_exp", m_exp);
        d.add("m_offsetExp", m_offsetExp);
        d.add("m_capabilities", std::to_string(m_capabilities));
        d.add("m_fixed", std::to_string(m_fixed));
        d.add("m_state", std::to_string(m_state));
        for (size_t i = 0; i < m_slots.size(); ++i) {
            d.write_line("m_slots", static_cast<int>(i));
            m_slots[i].dump(out, indent + 1);
        }
        for (size_t i = 0; i < m_backSlots.size(); ++i) {
            d.write_line("m_backSlots", static_cast<int>(i));
            m_backSlots[i].dump(out, indent + 1);
        }
        d.write_line("m_expr");
        m_expr.dump(out, indent + 1);
        d.write_line("m_offsetExpr");
        m_offsetExpr.dump(out, indent + 1);
        d.write_line("Base Class");
    }
    return HVObject::dump(out, indent + 1);
}
