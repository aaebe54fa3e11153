// A closed interval of time: days, weeks, months and years around a date,
// overlaps, merging, text forms.
#include "LibDate/date/hvdateslot.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvzonecode.h"

#include <cstdlib>
#include <istream>
#include <ostream>

namespace {
// Eight digits for a four-digit year. date_of_day_key reads the same fixed positions back, so the
// pattern and those offsets must change together.
const char* const kDayKeyPattern = "%Y%m%d";

// The end of the local day some days or months after the date (its last second, which is
// not 23:59:59 where the clocks change at midnight).
HVDate end_of_day_after(const HVDate& date, int days, int months) {
    HVDateDetails local = HVDateDetails::from_date(date, HVZoneKeep);
    // The fields are about to move to another day, so the DST label taken from the original date
    // must not decide how the new wall time is read.
    local.forget_dst_label();
    local.m_dayMonth += days;
    local.m_month += months;
    // Noon stands in for the target day while the fields are normalised, well away from clock
    // changes around midnight. end_of_day then finds that day's real last second.
    local.m_hour = 12;
    local.m_minute = 0;
    local.m_second = 0;
    return local.to_date(HVZoneKeep).end_of_day();
}

// The end of a period of a kind (0 day, 1 week, 2 month) that starts at the date.
HVDate end_of_period(const HVDate& start, int kind) {
    if (kind == 0) return start.end_of_day();
    // The start must be the first day of its week or month. A week ends six days on; a month ends
    // one month on and one day back. For 1 January the zero-based fields become month 1, day -1,
    // which normalises to 31 January. A kind other than 0 or 1 is handled as a month.
    return kind == 1 ? end_of_day_after(start, 6, 0) : end_of_day_after(start, -1, 1);
}

HVDate date_of_day_key(const std::string& text, int position) {
    // Starting from now supplies the zone and a time of day. The time is arbitrary, so
    // from_day_keys takes only the start or end of the resulting day.
    HVDateDetails local = HVDateDetails::from_date(HVDate::now(), HVZoneKeep);
    local.m_year = text_int_at(text, position, 4, 0);
    // Month and day are zero-based in the fields: "20240315" gives year 2024, month 2, day 14.
    local.m_month = text_int_at(text, position + 4, 2, 0) - 1;
    local.m_dayMonth = text_int_at(text, position + 6, 2, 0) - 1;
    return local.to_date(HVZoneKeep);
}

bool same_local_day(const HVDate& a, const HVDate& b) {
    return a.start_of_day() == b.start_of_day();
}
}  // namespace

const HVDateSlot HVDateSlot::s_invalid = HVDateSlot::from_range(HVDate::end_of_time(), HVDate::end_of_time(), false);

HVDateSlot::HVDateSlot() = default;

// ---------------------------------------------------------------------------
// Construction

HVDateSlot HVDateSlot::from_date(const HVDate& date) {
    return from_range(date, date, false);
}

// With order set, a start later than the end is exchanged with it. Without it both dates are kept
// as given, so a reversed slot is possible.
HVDateSlot HVDateSlot::from_range(const HVDate& start, const HVDate& end, bool order) {
    HVDateSlot slot;
    bool swap = order && start > end;
    slot.m_start = swap ? end : start;
    slot.m_end = swap ? start : end;
    return slot;
}

// With order set, a negative length gives a slot that ends at the given start: 10:00 with -3600
// seconds becomes 09:00 to 10:00.
void HVDateSlot::set_start_duration(const HVDate& start, const HVDuration& length, bool order) {
    *this = from_range(start, start + length, order);
}

HVDateSlot HVDateSlot::day_of(const HVDate& date) {
    if (!date.is_valid()) return s_invalid;
    return from_range(date.start_of_day(), date.end_of_day(), true);
}

HVDateSlot HVDateSlot::week_of(const HVDate& date) {
    if (!date.is_valid()) return s_invalid;
    // The end is worked out from the week's first day, not from the date, because end_of_period
    // counts six days from its argument.
    HVDate start = date.start_of_week();
    return from_range(start, end_of_period(start, 1), true);
}

HVDateSlot HVDateSlot::month_of(const HVDate& date) {
    if (!date.is_valid()) return s_invalid;
    HVDate start = date.start_of_month();
    return from_range(start, end_of_period(start, 2), true);
}

HVDateSlot HVDateSlot::year_of(const HVDate& date) {
    if (!date.is_valid()) return s_invalid;
    return from_range(date.start_of_year(), date.end_of_year(), true);
}

void HVDateSlot::clear() {
    m_start.clear();
    m_end.clear();
}

void HVDateSlot::set_end_of_time() {
    m_start.set_end_of_time();
    m_end.set_end_of_time();
}

void HVDateSlot::set_beginning_of_time() {
    m_start.set_beginning_of_time();
    m_end.set_beginning_of_time();
}

// ---------------------------------------------------------------------------
// Tests and comparison

bool HVDateSlot::is_valid() const {
    // A start at the beginning of time is accepted as a real bound as long as the end is valid,
    // whatever is_valid says of that start.
    if (m_start.is_beginning_of_time() && m_end.is_valid()) return true;
    return m_start.is_valid() && m_end.is_valid();
}

// An end that is not valid counts as open and sets no bound on its side; a valid end belongs to
// the slot itself.
bool HVDateSlot::contains(const HVDate& date) const {
    bool startOpen = !m_start.is_valid();
    bool endOpen = !m_end.is_valid();
    if (startOpen && endOpen) return true;
    if (startOpen) return date <= m_end;
    if (endOpen) return date >= m_start;
    return date >= m_start && date <= m_end;
}

// The comparisons are strict, so slots that merely touch, such as 9:00-10:00 and 10:00-11:00, do
// not overlap, though merge joins them. Unlike in contains, invalid ends get no special treatment
// here.
bool HVDateSlot::overlaps(const HVDateSlot& other) const {
    return m_start < other.m_end && m_end > other.m_start;
}

// A single valid end is copied to the other side, giving a slot of zero length. With neither valid
// the slot stays unchanged and the result is false.
bool HVDateSlot::fill_open_end() {
    bool startValid = m_start.is_valid();
    bool endValid = m_end.is_valid();
    if (!startValid && !endValid) return false;
    if (!startValid) m_start = m_end;
    if (!endValid) m_end = m_start;
    return true;
}

bool HVDateSlot::operator==(const HVDateSlot& other) const {
    return m_start == other.m_start && m_end == other.m_end;
}

bool HVDateSlot::operator!=(const HVDateSlot& other) const {
    return !(*this == other);
}

// Orders by start and then by end, so slots with the same start still have a definite order.
bool HVDateSlot::operator<(const HVDateSlot& other) const {
    if (m_start == other.m_start) return m_end < other.m_end;
    return m_start < other.m_start;
}

bool HVDateSlot::operator>(const HVDateSlot& other) const {
    if (m_start == other.m_start) return m_end > other.m_end;
    return m_start > other.m_start;
}

// ---------------------------------------------------------------------------
// Texts

std::ostream& HVDateSlot::write_compact(std::ostream& out, const HVDateSlot& slot) {
    HVDate::write_compact(out, slot.m_start);
    // '&' marks an end equal to the start, which saves writing the same date twice.
    if (slot.m_end == slot.m_start) return out << '&';
    out << '=';
    return HVDate::write_compact(out, slot.m_end);
}

// Besides the two forms write_compact produces, this accepts '+' with a length in seconds. The
// start is stored before the separator is checked, so a failed read can leave the slot partly
// changed; callers must test the stream.
std::istream& HVDateSlot::read_compact(std::istream& in, HVDateSlot& slot) {
    HVDate::read_compact(in, slot.m_start);
    int separator = in.peek();
    if (separator == '=') {
        in.get();
        HVDate::read_compact(in, slot.m_end);
    } else if (separator == '&') {
        in.get();
        slot.m_end = slot.m_start;
    } else if (separator == '+') {
        in.get();
        long long seconds = 0;
        if (in >> seconds) slot.set_start_duration(slot.m_start, HVDuration::from_seconds(seconds), true);
    } else {
        in.setstate(std::ios::failbit);
    }
    return in;
}

std::ostream& operator<<(std::ostream& out, const HVDateSlot& slot) {
    return HVDateSlot::write_compact(out, slot);
}

std::istream& operator>>(std::istream& in, HVDateSlot& slot) {
    return HVDateSlot::read_compact(in, slot);
}

std::string HVDateSlot::to_text(const std::string& pattern) const {
    std::string text = m_start.format(pattern);
    // An end that equals the start or is not valid adds nothing, so an open-ended slot reads like
    // its start alone.
    if (m_end == m_start || !m_end.is_valid()) return text;
    bool sameDay = same_local_day(m_start, m_end);
    // Within one day the relative patterns repeat only the time for the end. For "%O" the full
    // texts are compared first, so two ends that look alike are shown once.
    if (pattern.find("%O") != std::string::npos && sameDay) {
        if (m_end.format(pattern) != text) text += " to " + m_end.format("%t");
    } else if (pattern.find("%C") != std::string::npos && sameDay) {
        text += " to " + m_end.format("%t");
    } else {
        std::string endText = m_end.format(pattern);
        if (endText != text) text += " to " + endText;
    }
    return text;
}

// Gives eight characters for one day and sixteen for two different days. With one open end the key
// is that of the other end alone, and with both open it is empty.
std::string HVDateSlot::to_day_key() const {
    if (!m_start.is_valid()) return m_end.is_valid() ? m_end.format(kDayKeyPattern) : std::string();
    std::string key = m_start.format(kDayKeyPattern);
    if (m_end.is_valid()) {
        std::string endKey = m_end.format(kDayKeyPattern);
        if (endKey != key) key += endKey;
    }
    return key;
}

bool HVDateSlot::from_day_keys(const std::string& text) {
    if (text.size() < 8) return false;
    HVDate first = date_of_day_key(text, 0);
    // Only a text of exactly sixteen characters has a second key; any other length from eight up
    // is read as the single day of its first eight.
    HVDate last = text.size() == 16 ? date_of_day_key(text, 8) : first;
    *this = from_range(first.start_of_day(), last.end_of_day(), false);
    return true;
}

// The default covers only a position outside the text. Characters there that are not a number give
// 0, as atoi does, and a piece cut short by the end of the text is read as far as it goes.
int text_int_at(const std::string& text, int position, int length, int defaultValue) {
    if (position < 0 || static_cast<size_t>(position) >= text.size()) return defaultValue;
    return std::atoi(text.substr(static_cast<size_t>(position), length < 0 ? 0 : static_cast<size_t>(length)).c_str());
}

// ---------------------------------------------------------------------------
// Set operations

bool HVDateSlot::merge(HVDateSlot& other, bool addLengths) {
    // Only a real gap prevents merging; slots sharing just an end point are joined.
    if (m_start > other.m_end || m_end < other.m_start) return false;
    if (addLengths) {
        // The lengths are summed before m_start moves, since this slot's own length depends on it.
        // Merging 9:00-11:00 with 10:00-12:00 gives 9:00-13:00 here, but 9:00-12:00 without
        // addLengths.
        HVDuration length = other.m_end.duration_since(other.m_start) + m_end.duration_since(m_start);
        if (other.m_start < m_start) m_start = other.m_start;
        m_end = m_start + length;
    } else {
        if (other.m_start < m_start) m_start = other.m_start;
        if (other.m_end > m_end) m_end = other.m_end;
    }
    // The absorbed slot is left with zero length at the merged end, so its time is not counted
    // twice.
    other.m_start = m_end;
    other.m_end = m_end;
    return true;
}

std::vector<HVDateSlot> HVDateSlot::split_into_periods(const HVDate& start, const HVDate& end, int kind) {
    std::vector<HVDateSlot> periods;
    // The periods up to an open end never end: there is nothing to list.
    if (!end.is_valid() || kind < 0 || kind > 2) return periods;
    // The first period is a whole one and may begin before the given start. By months, 15 January
    // to 1 March lists January, February and March.
    HVDate p = kind == 0 ? start.start_of_day() : (kind == 1 ? start.start_of_week() : start.start_of_month());
    const HVDuration oneSecond = HVDuration::from_seconds(1);
    // The last period is the one the end falls in, also when the end is
    // exactly at its start.
    while (p <= end && periods.size() < s_periodLimit) {
        HVDate e = end_of_period(p, kind);
        // A period ends on its last second, so one second more is the start of the next.
        HVDate next = e + oneSecond;
        // The next period starts in the system's zone as it stands then, also when the
        // clocks change at midnight.
        if (e.zone_is_system_local()) next.set_zone(HVZoneSystemLocal);
        // Years are held at the ends of the int range: there the steps stop moving on.
        if (!(e > p && next > e)) break;
        periods.push_back(from_range(p, e, true));
        p = next;
    }
    return periods;
}

void HVDateSlot::to_wall_clock_as_utc() {
    m_start = m_start.wall_clock_as_utc();
    m_end = m_end.wall_clock_as_utc();
}

void HVDateSlot::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDateSlot", &out, indent);
    dump.add("m_start", m_start.format("%a %d-%b-%Y %H:%M:%S"));
    dump.add("m_end", m_end.format("%a %d-%b-%Y %H:%M:%S"));
}
