#include "LibObject/object/hvserialisationentry.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/escapetext.h"
#include "LibCore/textstr/formattext.h"
#include "LibCore/textstr/whitespace.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvtextinput.h"

#include <cstdarg>
#include <cstring>
#include <istream>
#include <ostream>
#include <typeinfo>

namespace {

// The location is made only for a report: writing a line must stay cheap.
int check_written(const std::ostream& out, const char* file, unsigned line) {
    if (out.fail())
        return report_error(HVErrC_FileWrite, trace_location(file, line), "Write operation failed.");
    return HVErrC_ok;
}

// Line breaks removed; a NUL byte ends the line, as it ends a C text.
void remove_line_breaks(std::string& line) {
    if (std::memchr(line.data(), '\r', line.size()) || std::memchr(line.data(), '\0', line.size()))
        tidy_whitespace(line, false, true, false, false);
}

// The line is built in one buffer and handed to the stream at once.
int write_tagged_line(const std::string& tag, const std::string& value, bool valueTwice,
                      std::ostream& out) {
    static thread_local std::string line;
    line.clear();
    line += '!';
    append_escaped(line, tag, false);
    line += '!';
    append_escaped(line, value, valueTwice);
    line += '\n';
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.flush();
    return check_written(out, __FILE__, __LINE__);
}

bool needs_bare_marker(const std::string& escaped) {
    if (escaped.empty()) return false;
    const char first = escaped[0];
    return first == '\\' || first == '!' || first == '@' || first == '{' || first == '}';
}

}  // namespace

HVSerialisationEntry::HVSerialisationEntry() : m_entryType(Bare) {}

HVSerialisationEntry::HVSerialisationEntry(const HVSerialisationEntry& other) = default;

HVSerialisationEntry::~HVSerialisationEntry() = default;

bool HVSerialisationEntry::operator==(const HVSerialisationEntry& other) const {
    return m_entryType == other.m_entryType && m_tag == other.m_tag && m_value == other.m_value;
}

bool HVSerialisationEntry::read_line(std::istream& in, std::string& line) {
    // A text stream gives its lines straight from the text (an exact type test is
    // much cheaper than a cast search, and this runs for every line).
    HVTextInput* text = typeid(in) == typeid(HVTextInput) ? static_cast<HVTextInput*>(&in) : nullptr;
    if (text ? !text->next_line(line) : !std::getline(in, line)) return false;
    if (!text || !text->clean()) remove_line_breaks(line);
    return true;
}

void HVSerialisationEntry::end_line(std::ostream& out) {
    out.put('\n');
    out.flush();
}

int HVSerialisationEntry::read(std::istream& in, bool* closed) {
    static thread_local std::string line;  // one buffer for every line read
    if (!read_line(in, line)) return HVErrC_okEndOfRecord;
    if (line.size() >= 2 && line[0] == '!') {
        std::string whole;
        unescape_text(whole, line);
        m_entryType = Tagged;
        const std::string::size_type mark = whole.find('!', 1);
        if (mark == std::string::npos) {
            m_tag.assign(whole, 1, std::string::npos);
            m_value.clear();
        } else {
            m_tag.assign(whole, 1, mark - 1);
            whole.erase(0, mark + 1);
            m_value.swap(whole);
        }
        return HVErrC_ok;
    }
    if (line.size() >= 2 && line[0] == '@') {
        m_entryType = Nested;
        m_tag.assign(line, 1, std::string::npos);
        return read_nested_block(in);
    }
    if (!line.empty() && line[0] == '}') {
        if (closed) *closed = true;
        return HVErrC_okEndOfRecord;
    }
    m_entryType = Bare;
    m_tag.clear();
    unescape_text(m_value, !line.empty() && line[0] == '\\' ? line.substr(1) : line);
    return HVErrC_ok;
}

namespace {

// The lines of a nested block taken straight from a text stream: found line by line,
// copied at once. A block with carriage returns or NUL bytes is left to the line
// reader, which cleans each line. Answers whether the block was taken.
bool take_clean_block(HVTextInput& text, std::string& value) {
    const char* blockBegin = nullptr;
    const char* begin;
    const char* end;
    int depth = 0;
    int opened = 0;
    const char* const start = text.position();
    while (text.next_line_range(begin, end)) {
        if (!blockBegin) blockBegin = begin;
        if (begin != end && *begin == '{') {
            ++depth;
            ++opened;
        } else if (begin != end && *begin == '}') {
            --depth;
        }
        if (opened > 0 && depth == 0) break;
    }
    const std::size_t size = blockBegin ? static_cast<std::size_t>(end - blockBegin) : 0;
    if (!(opened > 0 && depth == 0) || !blockBegin ||
        (!text.clean() &&
         (std::memchr(blockBegin, '\r', size) || std::memchr(blockBegin, '\0', size)))) {
        text.rewind(start);
        return false;
    }
    value.assign(blockBegin, static_cast<std::size_t>(end - blockBegin));
    value += '\n';
    return true;
}

}  // namespace

int HVSerialisationEntry::read_nested_block(std::istream& in) {
    m_value.clear();
    if (typeid(in) == typeid(HVTextInput) && take_clean_block(static_cast<HVTextInput&>(in), m_value))
        return HVErrC_ok;
    int depth = 0;
    int opened = 0;
    std::string line;
    while (read_line(in, line)) {
        m_value += line;
        m_value += '\n';
        if (!line.empty() && line[0] == '{') {
            ++depth;
            ++opened;
        } else if (!line.empty() && line[0] == '}') {
            --depth;
        }
        if (opened > 0 && depth == 0) return HVErrC_ok;
    }
    return report_error(HVErrC_FileTooShort, HV_LOCATION,
                        "Could not find the end of the class marker.");
}

int HVSerialisationEntry::write(std::ostream& out) const {
    int status = HVErrC_ok;
    if (m_entryType == Tagged) {
        status = write_tagged(m_tag, m_value, out);
    } else if (m_entryType == Nested) {
        std::string tag;
        out << '@' << escape_text(tag, m_tag);
        end_line(out);
        out << m_value << std::flush;
    } else {
        status = write_value(m_value, out);
    }
    if (is_error(status)) return trace_error(HV_LOCATION);
    return check_written(out, __FILE__, __LINE__);
}

int HVSerialisationEntry::write_value(const std::string& value, std::ostream& out) {
    std::string escaped;
    escape_text(escaped, value);
    if (needs_bare_marker(escaped)) out << '\\';
    const int status = check_written(out, __FILE__, __LINE__);
    if (is_error(status)) return status;
    out << escaped;
    end_line(out);
    return HVErrC_ok;
}

// The line is escaped as a whole: "!", the tag, "!" and the value.
int HVSerialisationEntry::write_tagged(const std::string& tag, const std::string& value,
                                       std::ostream& out) {
    return write_tagged_line(tag, value, false, out);
}

int HVSerialisationEntry::write_tagged_typed(const std::string& tag, const std::string& valueText,
                                             std::ostream& out) {
    return write_tagged_line(tag, valueText, true, out);
}

int HVSerialisationEntry::write_tagged_format(const std::string& tag, std::ostream& out,
                                              const char* format, ...) {
    std::string value;
    va_list args;
    va_start(args, format);
    format_text_v(value, format, args);
    va_end(args);
    return write_tagged(tag, value, out);
}

int HVSerialisationEntry::write_object(const std::string& tag, const HVObject& object,
                                       std::ostream& out, int version) {
    std::string escaped;
    out << '@' << escape_text(escaped, tag);
    end_line(out);
    try {
        if (is_error(object.write(out, version))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return check_written(out, __FILE__, __LINE__);
}

std::ostream& HVSerialisationEntry::dump(std::ostream& out, int indent) const {
    HVDump d("HVSerialisationEntry", &out, indent);
    d.add("m_entryType", dump_text(m_entryType));
    d.add("m_tag", m_tag);
    d.add("m_value", m_value);
    return out;
}
