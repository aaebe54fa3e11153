// The entry's members as named fields, and quick notes applied to a new entry.
#include "LibVezaz/vezaz/hvdentry.h"

#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbnote.h"
#include "LibDatabase/db/hvobjectspec.h"
#include "LibDatabase/db/hvsystemkeys.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

const char kInvalidDate[] = ": Invalid date value: ";
const char kAssignStart[] = "$<";

bool is_date_field(const std::string& name) {
    return name == HVEntryField::StartTime || name == HVEntryField::EndTime ||
           name == HVEntryField::StartAfter || name == HVEntryField::DueDate;
}

// As "%d" gives it, without a format read for each of the entry's numbers.
std::string number_text(int value) {
    return std::to_string(value);
}

// As the locale's integer text by "%d" gives it, without the pattern read:
// the digits grouped by threes from the right.
std::string id_text(int value) {
    std::string text = std::to_string(value);
    const std::string& separator = HVLocale::instance()->group_separator();
    if (separator.empty()) return text;
    const std::size_t firstDigit = value < 0 ? 1 : 0;
    for (std::size_t at = text.size(); at > firstDigit + 3; at -= 3) text.insert(at - 3, separator);
    return text;
}

// A number as printf's "%0*lld" (zeros) or "%*lld" (blanks) writes it.
void put_number(std::string& text, long long value, std::size_t width, bool zeros) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    const std::size_t length = digits.size() + (value < 0 ? 1 : 0);
    const std::size_t fill = width > length ? width - length : 0;
    if (!zeros) text.append(fill, ' ');
    if (value < 0) text += '-';
    if (zeros) text.append(fill, '0');
    text += digits;
}

// A date's text by the locale's date pattern as the date's own display writes
// it, without the pattern searched for every code at each call. The pattern is
// taken apart once. One of plain field codes and text without a '%' is
// written here piece by piece, which is what the display's replacements make
// of it while no name holds a '%'; the zone codes are then taken out as the
// display takes them out where it shows no zone. Any other pattern (days
// relative to today, patterns within, a zone shown, a lone '%') and any date
// whose zone the pattern would show is left to the display.
class DateTexts {
public:
    // False when the display must write the date.
    bool write(const HVDate& date, std::string& text) {
        const HVLocale& locale = *HVLocale::instance();
        if (locale.date_format() != m_pattern) take_apart(locale.date_format());
        if (!m_written) return false;
        if (m_zoned && !m_noZone && !date.zone_is_system_local()) return false;
        const HVDateDetails d = HVDateDetails::from_date(date, HVZoneKeep);
        for (const Piece& piece : m_pieces) {
            if (piece.code == 0)
                text += piece.text;
            else if (!put_code(text, piece.code, d, locale))
                return false;
        }
        // The zone codes stand as they are, and go as the display takes them out.
        if (m_zoned) {
            replace_all(text, " %z", "");
            replace_all(text, "%z", "");
            replace_all(text, "%Z", "");
        }
        return true;
    }

private:
    struct Piece {
        char code;  // 0 for plain text
        std::string text;
    };

    void take_apart(const std::string& pattern) {
        m_pattern = pattern;
        m_pieces.clear();
        m_written = true;
        m_zoned = false;
        m_noZone = pattern.find("%N") != std::string::npos;
        static const std::string kCodes = "aAbBdeHIjklmMNpPSuwyYzZ";
        for (std::size_t at = 0; at < pattern.size();) {
            const std::size_t mark = pattern.find('%', at);
            if (mark != at) {
                const std::size_t end = mark == std::string::npos ? pattern.size() : mark;
                m_pieces.push_back({0, pattern.substr(at, end - at)});
                at = end;
                continue;
            }
            const char code = at + 1 < pattern.size() ? pattern[at + 1] : '\0';
            // The zone's name is written only where the display drops it.
            if (code == '\0' || kCodes.find(code) == std::string::npos || (code == 'Z' && !m_noZone)) {
                m_written = false;
                return;
            }
            m_zoned = m_zoned || code == 'z' || code == 'Z';
            if (code != 'N') m_pieces.push_back({code, std::string()});
            at += 2;
        }
    }

    // The text of a field code; false for a name holding a '%', which the
    // display's later replacements would read.
    static bool put_code(std::string& text, char code, const HVDateDetails& d, const HVLocale& locale) {
        const int hour12 = d.m_hour % 12 == 0 ? 12 : d.m_hour % 12;
        switch (code) {
        case 'a': return put_name(text, locale.weekday_name(d.m_dayWeek, true));
        case 'A': return put_name(text, locale.weekday_name(d.m_dayWeek, false));
        case 'b': return put_name(text, locale.month_name(d.m_month, true));
        case 'B': return put_name(text, locale.month_name(d.m_month, false));
        case 'd': put_number(text, d.m_dayMonth + 1, 2, true); break;
        case 'e': put_number(text, d.m_dayMonth + 1, 2, false); break;
        case 'H':
        case 'k': put_number(text, d.m_hour, 2, true); break;
        case 'I': put_number(text, hour12, 2, true); break;
        case 'l': put_number(text, hour12, 2, false); break;
        case 'j': put_number(text, d.m_dayYear + 1, 3, true); break;
        case 'm': put_number(text, d.m_month + 1, 2, true); break;
        case 'M': put_number(text, d.m_minute, 2, true); break;
        case 'p': text += d.m_hour < 12 ? "AM" : "PM"; break;
        case 'P': text += d.m_hour < 12 ? "am" : "pm"; break;
        case 'S': put_number(text, d.m_second, 2, true); break;
        case 'u': text += std::to_string(d.m_dayWeek == 0 ? 7 : d.m_dayWeek); break;
        case 'w': text += std::to_string(d.m_dayWeek); break;
        case 'y': put_number(text, (d.m_year % 100 + 100) % 100, 2, true); break;
        case 'z': text += "%z"; break;
        case 'Z': text += "%Z"; break;
        default: put_number(text, d.m_year, 4, true); break;  // 'Y'
        }
        return true;
    }

    static bool put_name(std::string& text, const std::string& name) {
        if (name.find('%') != std::string::npos) return false;
        text += name;
        return true;
    }

    std::string m_pattern;
    std::vector<Piece> m_pieces;
    bool m_written = false;
    bool m_zoned = false;
    bool m_noZone = false;
};

std::string date_text(const HVDate& date) {
    if (!date.is_valid()) return std::string();
    thread_local DateTexts texts;
    std::string text;
    return texts.write(date, text) ? text : date.format("");
}

// Hours and minutes of a positive length; nothing for none.
std::string length_text(const HVDuration& length) {
    return length.greater_than_seconds(0) ? length.to_clock_text(false) : std::string();
}

std::string kind_text(char kind) {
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

    std::string text_of(double value) {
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

std::string complete_text(double percent) {
    thread_local NumberTexts texts("%g%%");
    return texts.text_of(percent);
}

std::string priority_text(double priority) {
    thread_local NumberTexts texts("%0.0f");
    return texts.text_of(priority);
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

// The field of a name, from a table made once.
TextField text_field_of(const std::string& name) {
    static const std::unordered_map<std::string, TextField> kFields = {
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
    const auto found = kFields.find(name);
    return found == kFields.end() ? TextField::None : found->second;
}

// Every system variable of every entry asks for a field's text: a spec
// resolves its variables' names to fields once, for all its entries.
class EntryKeys : public HVSystemKeys {
public:
    int key_of(const std::string& name) const override { return HVDEntry::field_key(name); }
    // A name outside the fields gives no text: most of an entry's variables.
    bool gives_empty_text(int key) const override { return static_cast<TextField>(key) == TextField::None; }
};

const EntryKeys s_entryKeys;

}  // namespace

int HVDEntry::field_key(const std::string& name) {
    return static_cast<int>(text_field_of(name));
}

const HVSystemKeys* HVDEntry::system_keys() const { return &s_entryKeys; }

std::string HVDEntry::field_text(const std::string& name, const std::string&) const {
    return field_text_at(field_key(name));
}

std::string HVDEntry::field_text_at(int key) const {
    const HVProgress& progress = m_duration.orig;
    switch (static_cast<TextField>(key)) {
    case TextField::Id: return id_text(id());
    case TextField::Spec: {
        const HVObjectSpec* spec = database() ? database()->find_object_spec(spec_id()) : nullptr;
        return spec ? spec->name() : std::string();
    }
    case TextField::Title: return display_name();
    case TextField::Details: return m_text;
    case TextField::Children: return number_text(m_children.size());
    case TextField::EntryType: return kind_text(kind());
    case TextField::StartTime: return date_text(m_time.orig.m_start);
    case TextField::EndTime: {
        const HVDateSlot& slot = m_time.orig;
        if (slot.m_end.duration_since(slot.m_start) == HVDuration::s_zero) return std::string();
        return date_text(slot.m_end);
    }
    case TextField::StartAfter: return date_text(m_start.orig);
    case TextField::DueDate: return date_text(m_due.orig);
    case TextField::Duration: return length_text(progress.duration());
    case TextField::Remaining: return length_text(progress.remaining());
    case TextField::Complete: return complete_text(progress.completion());
    case TextField::Priority: return priority_text(m_priority.orig);
    case TextField::TimeType: return number_text(m_timeType.orig);
    case TextField::Bookmark: return number_text(m_bookmark ? 1 : 0);
    case TextField::Preserve: return number_text(m_preserve ? 1 : 0);
    case TextField::None: break;
    }
    return std::string();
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
        m_duration.orig.set_completion(percent);
        m_duration.calc.set_completion(percent);
        break;
    }
    case TextField::Duration: {
        HVDuration length;
        length.parse_user_text(value, 0);
        if (length == m_duration.orig.duration()) return;
        m_duration.orig.set_duration(length);
        m_duration.calc.set_duration(length);
        time_changed();
        break;
    }
    case TextField::Priority: m_priority.orig = HVLocale::instance()->parse_real(value); break;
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
