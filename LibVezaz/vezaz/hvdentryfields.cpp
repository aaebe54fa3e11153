// The entry's members as named fields, and quick notes applied to a new entry.
#include "LibVezaz/vezaz/hvdentry.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/hvsystemkeys.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

const char kInvalidDate[] = ": Invalid date value: ";
const char kAssignStart[] = "$<";

// Texts put after a string's end through room of their own, the string
// taking them in one step when the room is full or the writer is done: a
// fit writes a dozen short texts for every record, and each append of the
// string's own is a call that checks its room again.
class TextRun {
public:
    explicit TextRun(std::string& out) : m_out(out) {}
    TextRun(const TextRun&) = delete;
    TextRun& operator=(const TextRun&) = delete;

    // What the string will hold once the room is put in.
    std::size_t size() const { return m_out.size() + m_used; }
    void operator+=(char c) {
        if (m_used == kRoom) finish();
        m_room[m_used++] = c;
    }
    void operator+=(const std::string& text) { append(text.data(), text.size()); }
    void operator+=(const char* text) { append(text, std::strlen(text)); }
    void append(const char* text, std::size_t size) {
        if (size > kRoom - m_used) {
            finish();
            if (size > kRoom) {
                m_out.append(text, size);
                return;
            }
        }
        std::memcpy(m_room + m_used, text, size);
        m_used += size;
    }
    // A text of at most kShort bytes held in kShort bytes of its own: copied
    // whole, in one fixed step, when the room has them.
    static constexpr std::size_t kShort = 16;
    void append_short(const char (&text)[kShort], std::size_t size) {
        if (kRoom - m_used < kShort) {
            append(text, size);
            return;
        }
        std::memcpy(m_room + m_used, text, kShort);
        m_used += size;
    }
    // Puts what the room holds into the string.
    void finish() {
        m_out.append(m_room, m_used);
        m_used = 0;
    }

private:
    static constexpr std::size_t kRoom = 256;
    std::string& m_out;
    std::size_t m_used = 0;
    char m_room[kRoom];
};

bool is_date_field(const std::string& name) {
    return name == HVEntryField::StartTime || name == HVEntryField::EndTime ||
           name == HVEntryField::StartAfter || name == HVEntryField::DueDate;
}

// As "%d" gives it, without a format read for each of the entry's numbers.
// Most are a single digit (flags, counts, small priorities).
void append_number(int value, TextRun& out) {
    if (value >= 0 && value <= 9) {
        out += static_cast<char>('0' + value);
        return;
    }
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, static_cast<std::size_t>(written.ptr - digits));
}

// As the locale's integer text by "%d" gives it, without the pattern read:
// the digits grouped by threes from the right, written from the last into
// room of their own and put after out in one step. A separator too wide for
// the room takes the locale's way.
void append_id(int value, TextRun& out) {
    const HVLocale& locale = *HVLocale::instance();
    const std::string& separator = locale.group_separator();
    // Ten digits, a sign and three separators.
    static constexpr std::size_t kWidestSeparator = 16;
    if (separator.size() > kWidestSeparator) {
        out += locale.format_integer(value, "%d");
        return;
    }
    char room[11 + 3 * kWidestSeparator];
    char* const end = room + sizeof room;
    char* at = end;
    unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    for (int digits = 0;; ++digits) {
        if (digits > 0 && digits % 3 == 0) {
            at -= separator.size();
            std::memcpy(at, separator.data(), separator.size());
        }
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        if (magnitude == 0) break;
    }
    if (value < 0) *--at = '-';
    out.append(at, static_cast<std::size_t>(end - at));
}

// A set date's text in the locale's pattern.
[[gnu::noinline]] void append_set_date(const HVDate& date, TextRun& out) { out += date.format(std::string()); }

// Most of an entry's dates are not set: those need no pattern, nor a call
// from the walks over the fields.
[[gnu::always_inline]] inline void append_date(const HVDate& date, TextRun& out) {
    if (date.is_valid()) append_set_date(date, out);
}

// Hours and minutes of a positive length; nothing for none.
void append_length(const HVDuration& length, TextRun& out) {
    if (length.greater_than_seconds(0)) out += length.to_clock_text(false);
}

const char* kind_text(char kind) {
    switch (kind) {
        case 'A': return "Event";
        case 'D': return "Address";
        case 'J': return "Journal";
        case 'L': return "Place";
        case 'P': return "Person";
        case 'T': return "Task";
        default: return "Object";
    }
}

// The locale's texts of numbers by one pattern. The entries of a file hold
// few different priorities and percentages, and every evaluation of every
// entry asks for both: the texts made are kept for as long as the locale's
// separators are those they were made with (the C library's numbers are
// always read and written in the "C" locale).
class NumberTexts {
public:
    explicit NumberTexts(const char* pattern) : m_pattern(pattern) {}

    const std::string& text_of(double value) {
        const HVLocale& locale = *HVLocale::instance();
        if (locale.decimal_point() != m_decimal || locale.group_separator() != m_group || m_texts.size() >= kMost) {
            m_texts.clear();
            m_decimal = locale.decimal_point();
            m_group = locale.group_separator();
        }
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        const auto found = m_texts.find(bits);
        if (found != m_texts.end()) return found->second;
        return m_texts.emplace(bits, locale.format_number(value, m_pattern)).first->second;
    }

private:
    // A file of many different numbers keeps only the latest texts.
    static constexpr std::size_t kMost = 256;
    const std::string m_pattern;
    std::string m_decimal;
    std::string m_group;
    std::unordered_map<std::uint64_t, std::string> m_texts;
};

// A whole number from 0 to 999 is its digits by "%g" and by "%0.0f" alike,
// with no separator to put in: most priorities and percentages are.
bool is_small_whole(double value) {
    return value >= 0.0 && value < 1000.0 && value == static_cast<int>(value) && !std::signbit(value);
}

void append_complete(double percent, TextRun& out) {
    if (is_small_whole(percent)) {
        append_number(static_cast<int>(percent), out);
        out += '%';
        return;
    }
    thread_local NumberTexts texts("%g%%");
    out += texts.text_of(percent);
}

void append_priority(double priority, TextRun& out) {
    if (is_small_whole(priority)) {
        append_number(static_cast<int>(priority), out);
        return;
    }
    thread_local NumberTexts texts("%0.0f");
    out += texts.text_of(priority);
}

bool flag_value(const std::string& value) {
    return std::strtol(value.c_str(), nullptr, 10) != 0;
}

// The lines of a text split at '\n'; a final '\n' starts no empty line.
std::vector<std::string> note_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

// An empty text is no date here (the expression reader would answer end of
// time): a cleared field holds "not set" and is told apart from "never".
HVDate HVDEntry::parse_date_text(const std::string& value) {
    if (value.empty()) return HVDate::s_notSet;
    return HVDate::parse_expression(value, nullptr, nullptr);
}

std::string HVDEntry::system_value(const std::string& name, const std::string& assoc) const {
    return field_text(name, assoc);
}

std::string HVDEntry::system_value_at(int key, const std::string&, const std::string&) const {
    return field_text_at(key);
}

void HVDEntry::append_system_value_at(int key, const std::string&, const std::string&, std::string& out) const {
    append_field_text_at(key, out);
}

void HVDEntry::on_variable_set(const std::string& tag, const std::string& value) {
    HVDBObject::on_variable_set(tag, value);
}

void HVDEntry::on_association_set(const std::string& name, const std::string& assoc,
                                  const std::string& value) {
    set_field(name, assoc, value);
}

// What an entry is handed goes into its fields, and it provides no variable.
// A subclass that provides one, or whose time_changed looks at the variables,
// answers false.
bool HVDEntry::hands_values_to_fields() const { return true; }

bool HVDEntry::validate_value(const std::string& name, const std::string& assoc,
                              const std::string& value, std::string& error) const {
    return check_field(name, assoc, value, error);
}

bool HVDEntry::matches_note(HVDBNote* note) {
    return note != nullptr && apply_note(*note);
}

namespace {

// The fields an entry gives a text of; every other name gives none.
enum class TextField {
    None, Id, Spec, Title, Details, Children, EntryType, StartTime, EndTime, StartAfter, DueDate, Duration,
    Remaining, Complete, Priority, TimeType, Bookmark, Preserve
};

// The field of a name. Every value an evaluation settles is handed over by
// its name: each name is compared, by its length first, with the fields' few
// names, without a hash of it made.
TextField text_field_of(const std::string& name) {
    struct Named {
        std::string_view name;
        TextField field;
    };
    static constexpr Named kFields[] = {
        {HVEntryField::Id, TextField::Id},
        {HVEntryField::Spec, TextField::Spec},
        {HVEntryField::Title, TextField::Title},
        {HVEntryField::Details, TextField::Details},
        {HVEntryField::Children, TextField::Children},
        {HVEntryField::EntryType, TextField::EntryType},
        {HVEntryField::StartTime, TextField::StartTime},
        {HVEntryField::EndTime, TextField::EndTime},
        {HVEntryField::StartAfter, TextField::StartAfter},
        {HVEntryField::DueDate, TextField::DueDate},
        {HVEntryField::Duration, TextField::Duration},
        {HVEntryField::Remaining, TextField::Remaining},
        {HVEntryField::Complete, TextField::Complete},
        {HVEntryField::Priority, TextField::Priority},
        {HVEntryField::TimeType, TextField::TimeType},
        {HVEntryField::Bookmark, TextField::Bookmark},
        {HVEntryField::Preserve, TextField::Preserve},
    };
    for (const Named& field : kFields)
        if (field.name == name) return field.field;
    return TextField::None;
}

// The texts of the fields an entry keeps in its seldom part; false for the others.
bool append_seldom_field(TextField field, const HVDEntrySeldom& rare, TextRun& out) {
    const HVProgress& progress = rare.m_duration.orig;
    switch (field) {
    case TextField::Children: append_number(rare.m_children.size(), out); return true;
    case TextField::Duration: append_length(progress.duration(), out); return true;
    case TextField::Remaining: append_length(progress.remaining(), out); return true;
    case TextField::Complete: append_complete(progress.completion(), out); return true;
    case TextField::Priority: append_priority(rare.m_priority.orig, out); return true;
    case TextField::TimeType: append_number(rare.m_timeType.orig, out); return true;
    default: return false;
    }
}

// Those texts of the part every entry starts with, by key. Its numbers are
// whole and small and its lengths nought, whose texts no locale changes:
// they are made once, for every entry that never made its own part, each
// short one in bytes of its own, copied whole.
class MadeSeldomTexts {
public:
    static const MadeSeldomTexts& of_made() {
        static const MadeSeldomTexts kTexts;
        return kTexts;
    }
    // Puts the text of the key after the run; false, with nothing put, for a
    // key outside the seldom part.
    bool append(int key, TextRun& out) const {
        const std::size_t at = static_cast<std::size_t>(key);
        if (at >= kKeys || !m_given[at]) return false;
        if (m_short[at])
            out.append_short(m_bytes[at], m_texts[at].size());
        else
            out += m_texts[at];
        return true;
    }

private:
    static constexpr std::size_t kKeys = static_cast<std::size_t>(TextField::Preserve) + 1;

    MadeSeldomTexts() {
        for (std::size_t at = 0; at < kKeys; ++at) {
            TextRun run(m_texts[at]);
            m_given[at] = append_seldom_field(static_cast<TextField>(at), HVDEntrySeldom::made(), run);
            run.finish();
            m_short[at] = m_texts[at].size() <= TextRun::kShort;
            if (m_short[at]) m_texts[at].copy(m_bytes[at], m_texts[at].size());
        }
    }

    std::string m_texts[kKeys];
    char m_bytes[kKeys][TextRun::kShort] = {};
    bool m_short[kKeys];
    bool m_given[kKeys];
};

// The fields a value handed to an entry sets (set_field's cases): the entry
// takes nothing of a value handed for any other.
bool takes_handed_value(TextField field) {
    switch (field) {
    case TextField::Title:
    case TextField::StartTime:
    case TextField::EndTime:
    case TextField::StartAfter:
    case TextField::DueDate:
    case TextField::Duration:
    case TextField::Complete:
    case TextField::Priority:
    case TextField::Bookmark:
    case TextField::Preserve: return true;
    default: return false;
    }
}

// Every system variable of every entry asks for a field's text: a spec
// resolves its variables' names to fields once, for all its entries.
class EntryKeys : public HVSystemKeys {
public:
    int key_of(const std::string& name) const override { return HVDEntry::field_key(name); }
    // A name outside the fields gives no text: most of an entry's variables.
    bool gives_empty_text(int key) const override { return static_cast<TextField>(key) == TextField::None; }
    // The entry type, which every entry spec derives, is one: the entry
    // answers it from its class.
    bool takes_nothing_of(int key) const override { return !takes_handed_value(static_cast<TextField>(key)); }
    // The record is an entry, whose class answers by these keys: its fields
    // are read with its seldom part looked up once.
    void append_texts(const HVDBObject& record, const Resolved* const* tags, std::size_t count, std::string& values,
                      std::vector<std::uint32_t>& ends) const override {
        static_cast<const HVDEntry&>(record).append_field_texts_at(tags, count, values, ends);
    }
};

const EntryKeys s_entryKeys;

// The same value to the last bit that shows: nought's sign is written and dumped.
bool same_value(double a, double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

bool same_value(const HVProgress& a, const HVProgress& b) {
    return a == b && a.remaining() == b.remaining() && same_value(a.completion(), b.completion());
}

// An entry's evaluation hands every entry the values its fields hold already:
// the seldom part is made only for a value other than the one it stands for.
template <class T>
void change_seldom(HVDEntry& entry, HVCalcPair<T> HVDEntrySeldom::*field, const HVCalcPair<T>& pair) {
    const HVCalcPair<T>& now = entry.seldom().*field;
    if (entry.has_seldom_part() || !same_value(now.orig, pair.orig) || !same_value(now.calc, pair.calc) ||
        now.id != pair.id)
        entry.seldom_to_change().*field = pair;
}

template <class T>
void change_seldom_orig(HVDEntry& entry, HVCalcPair<T> HVDEntrySeldom::*field, const T& value) {
    HVCalcPair<T> pair = entry.seldom().*field;
    pair.orig = value;
    change_seldom(entry, field, pair);
}

}  // namespace

int HVDEntry::field_key(const std::string& name) {
    return static_cast<int>(text_field_of(name));
}

const HVSystemKeys* HVDEntry::system_keys() const { return &s_entryKeys; }

std::string HVDEntry::field_text(const std::string& name, const std::string&) const {
    return field_text_at(field_key(name));
}

std::string HVDEntry::field_text_at(int key) const {
    std::string text;
    append_field_text_at(key, text);
    return text;
}

// Each text is written where it goes: a fit gathers those of a record in one
// text. Inline in each walk: most texts are a digit or nothing, and the call
// would cost more than the text.
template <class Out>
[[gnu::always_inline]] inline void HVDEntry::append_field(int key, const HVDEntrySeldom& rare, Out& out) const {
    switch (static_cast<TextField>(key)) {
    case TextField::Id: append_id(id(), out); break;
    case TextField::Spec: {
        const HVObjectSpec* spec = database() ? database()->find_object_spec(spec_id()) : nullptr;
        if (spec) out += spec->name();
        break;
    }
    case TextField::Title: out += display_name(); break;
    case TextField::Details: out += m_text; break;
    case TextField::EntryType: out += kind_text(kind()); break;
    case TextField::StartTime: append_date(m_time.orig.m_start, out); break;
    case TextField::EndTime: {
        // An end that is not set has no text, whatever the length to it.
        const HVDateSlot& slot = m_time.orig;
        if (slot.m_end.is_valid() && slot.m_end.duration_since(slot.m_start) != HVDuration::s_zero)
            append_date(slot.m_end, out);
        break;
    }
    case TextField::StartAfter: append_date(m_start.orig, out); break;
    case TextField::DueDate: append_date(m_due.orig, out); break;
    case TextField::Bookmark: append_number(m_bookmark ? 1 : 0, out); break;
    case TextField::Preserve: append_number(m_preserve ? 1 : 0, out); break;
    default: append_seldom_field(static_cast<TextField>(key), rare, out); break;
    }
}

void HVDEntry::append_field_text_at(int key, std::string& out) const {
    TextRun run(out);
    append_field(key, seldom(), run);
    run.finish();
}

// An entry that never made its seldom part gives that part's texts as the
// made part does, written once.
void HVDEntry::append_field_texts_at(const HVSystemKeys::Resolved* const* tags, std::size_t count, std::string& out,
                                     std::vector<std::uint32_t>& ends) const {
    const HVDEntrySeldom& rare = seldom();
    const MadeSeldomTexts* made = has_seldom_part() ? nullptr : &MadeSeldomTexts::of_made();
    TextRun run(out);
    for (std::size_t i = 0; i < count; ++i) {
        const int key = tags[i]->key;
        if (made == nullptr || !made->append(key, run)) append_field(key, rare, run);
        ends.push_back(static_cast<std::uint32_t>(run.size()));
    }
    run.finish();
}

// The field of the name by the same table: every system value an entry's
// evaluation settles is handed to it here.
void HVDEntry::set_field(const std::string& name, const std::string&, const std::string& value) {
    switch (text_field_of(name)) {
    case TextField::Title: set_summary(value); break;
    case TextField::StartTime: set_time_field(true, value); break;
    case TextField::EndTime: set_time_field(false, value); break;
    case TextField::Complete: {
        double percent = HVLocale::instance()->parse_real(value);
        percent = percent < 0.0 ? 0.0 : (percent > 100.0 ? 100.0 : percent);
        HVCalcPair<HVProgress> duration = seldom().m_duration;
        duration.orig.set_completion(percent);
        duration.calc.set_completion(percent);
        change_seldom(*this, &HVDEntrySeldom::m_duration, duration);
        break;
    }
    case TextField::Duration: {
        HVDuration length;
        length.parse_user_text(value, 0);
        if (length == seldom().m_duration.orig.duration()) return;
        HVCalcPair<HVProgress>& duration = seldom_to_change().m_duration;
        duration.orig.set_duration(length);
        duration.calc.set_duration(length);
        time_changed();
        break;
    }
    case TextField::Priority:
        change_seldom_orig(*this, &HVDEntrySeldom::m_priority, HVLocale::instance()->parse_real(value));
        break;
    case TextField::StartAfter: m_start.orig = parse_date_text(value); break;
    case TextField::DueDate: m_due.orig = parse_date_text(value); break;
    case TextField::Bookmark: set_bookmark(flag_value(value)); break;
    case TextField::Preserve: set_preserve(flag_value(value)); break;
    default: break;
    }
}

// An empty text leaves an unset start alone; the end falls back to the start
// when the text gives no usable date.
void HVDEntry::set_time_field(bool start, const std::string& value) {
    HVDateSlot slot = m_time.orig;
    if (start) {
        if (!(slot.m_start.is_end_of_time() && value.empty())) slot.m_start = parse_date_text(value);
    } else {
        const HVDate end = parse_date_text(value);
        slot.m_end = end.is_valid() ? end : slot.m_start;
    }
    if (slot == m_time.orig) return;
    m_time.set_both(slot);
    time_changed();
}

bool HVDEntry::check_field(const std::string& name, const std::string&, const std::string& value,
                           std::string& error) const {
    if (!is_date_field(name)) return true;
    return check_date_value(name, value, error);
}

bool HVDEntry::check_date_value(const std::string& name, const std::string& value,
                                std::string& error) {
    if (!parse_date_text(value).is_not_set()) return true;
    error = name + kInvalidDate + value;
    return false;
}

bool HVDEntry::apply_note(HVDBNote& note) {
    if (note.type() >= 0 && note.type() != kind()) return false;
    std::string collected;
    int count = 0;
    for (const std::string& line : note_lines(note.text())) {
        if (line.compare(0, 2, kAssignStart) == 0) {
            std::string name;
            const std::size_t after =
                static_cast<std::size_t>(parse_reference_name(line, 0, name)) + 1;
            const std::size_t equals = line.find('=', after);
            if (!name.empty() && equals != std::string::npos &&
                find_variable(name, false) != nullptr) {
                set_variable(name, line.substr(equals + 1), false);
                continue;
            }
        }
        collected += line + '\n';
        ++count;
    }
    // Even a single plain line is kept: a note's text is never dropped.
    if (count > 0) {
        const std::string details = m_text.empty() ? collected : m_text + '\n' + collected;
        if (details != m_text) {
            m_text = details;
            mark_changed(HV_LOCATION);
        }
        set_skip_next_mark(false);
    }
    return true;
}
