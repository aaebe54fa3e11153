// One entry of an object block, read and written: a tagged value, a nested block or a bare value.
#include "LibObject/object/hvserialisationentry.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/escapetext.h"
#include "LibCore/textstr/formattext.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvtextinput.h"
#include "LibObject/object/hvblockoutput.h"
#include "LibObject/object/hvtagline.h"

#include <cstdarg>
#include <cstring>
#include <istream>
#include <ostream>
#include <typeinfo>

namespace {

// Most statuses are plain success: that test is made here, not in a call.
bool failed(int status) { return status != HVErrC_ok && is_error(status); }

// An exact type test is much cheaper than a cast search, and this runs per line.
HVTextInput* text_input(std::istream& in) {
    // The type must match exactly: a stream of a class derived from HVTextInput gets null here and
    // is read line by line through getline.
    return typeid(in) == typeid(HVTextInput) ? static_cast<HVTextInput*>(&in) : nullptr;
}

// One buffer per thread for lines of other streams than texts.
std::string& line_buffer() {
    // Each line read from such a stream overwrites the one before on this thread, so a range into
    // it must be used or copied before the next read_line_range.
    static thread_local std::string line;
    return line;
}

// Statics writing one line to a stream of another kind buffer only that line.
const std::size_t kLineBuffer = 512;

bool needs_bare_marker(char first) {
    return first == '\\' || first == '!' || first == '@' || first == '{' || first == '}';
}

// The escaped value, after a back-slash when it begins with a character that
// would make the line something else than a bare value.
void write_bare_line(HVBlockOutput& out, const std::string& value) {
    // The two extra characters are for the back-slash and the line feed. The text is escaped one
    // place in, so that the back-slash can go before it without a move.
    char* const start = out.room(escaped_room(value.size(), false) + 2);
    char* const text = start + 1;
    char* end = escape_into(text, value.data(), value.size(), false);
    // The escaped text is tested, not the raw value, since that is what read_entry will see at the
    // start of the line.
    if (end != text && needs_bare_marker(*text)) {
        *start = '\\';
    } else {
        // No marker is needed, so the text moves down over the unused place; the ranges overlap,
        // hence memmove. With three escaped characters, end goes from start + 4 to start + 3 and
        // the line feed lands there. An empty value gives a line feed alone.
        std::memmove(start, text, static_cast<std::size_t>(end - text));
        --end;
    }
    *end++ = '\n';
    out.advance(end);
}

}  // namespace

HVSerialisationEntry::HVSerialisationEntry()
    : m_entryType(Bare), m_borrowed(nullptr), m_borrowedSize(0) {}

HVSerialisationEntry::HVSerialisationEntry(int type, std::string tag, std::string value)
    : m_entryType(type), m_tag(std::move(tag)), m_value(std::move(value)), m_borrowed(nullptr),
      m_borrowedSize(0) {}

// value() first makes the source keep a borrowed block, so the copy owns its text and does not
// depend on the text read from. The source's text must still exist at that moment.
HVSerialisationEntry::HVSerialisationEntry(const HVSerialisationEntry& other)
    : m_entryType(other.m_entryType), m_tag(other.m_tag), m_value(other.value()),
      m_borrowed(nullptr), m_borrowedSize(0) {}

HVSerialisationEntry::~HVSerialisationEntry() = default;

HVSerialisationEntry& HVSerialisationEntry::operator=(const HVSerialisationEntry& other) {
    if (&other == this) return *this;
    m_entryType = other.m_entryType;
    m_tag = other.m_tag;
    m_value = other.value();
    m_borrowed = nullptr;
    m_borrowedSize = 0;
    return *this;
}

bool HVSerialisationEntry::operator==(const HVSerialisationEntry& other) const {
    return m_entryType == other.m_entryType && m_tag == other.m_tag && value() == other.value();
}

// A borrowed block is not in m_value, so it is copied there before the move. The clear is needed
// because a moved-from string has no specified content. Type and tag stay as they were.
void HVSerialisationEntry::take_value(std::string& into) {
    if (m_borrowed) keep_block();
    into = std::move(m_value);
    m_value.clear();
}

// Const because value() calls it; the members it changes are mutable. Once m_borrowed is null, a
// second call does nothing.
void HVSerialisationEntry::keep_block() const {
    if (m_borrowed == nullptr) return;
    m_value.assign(m_borrowed, m_borrowedSize);
    m_borrowed = nullptr;
    m_borrowedSize = 0;
}

bool HVSerialisationEntry::read_line_range(std::istream& in, const char*& begin, const char*& end) {
    if (HVTextInput* text = text_input(in)) return text->next_clean_line(begin, end);
    std::string& line = line_buffer();
    // A last line without a line feed still counts: getline fails only when there was nothing left
    // to read.
    if (!std::getline(in, line)) return false;
    HVTextInput::clean_line(line);
    begin = line.data();
    end = begin + line.size();
    return true;
}

int HVSerialisationEntry::read(std::istream& in, bool* closed) { return read_entry(in, closed, false); }

int HVSerialisationEntry::read_borrowing(std::istream& in, bool* closed) {
    return read_entry(in, closed, true);
}

int HVSerialisationEntry::read_entry(std::istream& in, bool* closed, bool borrow) {
    // Dropped before anything is read, so that no way out of this method leaves a pointer to an
    // earlier block.
    m_borrowed = nullptr;
    m_borrowedSize = 0;
    const char* begin;
    const char* end;
    // Here *closed is left untouched, which is how a caller tells the end of the stream from a "}"
    // line; it must set the flag to false beforehand.
    if (!read_line_range(in, begin, end)) return HVErrC_okEndOfRecord;
    const std::size_t size = static_cast<std::size_t>(end - begin);
    // A lone "!" or "@" is too short to carry a tag and is read as a bare value.
    if (size >= 2 && *begin == '!') {
        // Unescaped as a whole, then split at its first two "!".
        // (Each part is unescaped on its own: the same texts, without a copy of
        // the whole line.)
        m_entryType = Tagged;
        m_tag.clear();
        m_value.clear();
        const char* const rest = append_unescaped_until(m_tag, begin + 1, end, '!');
        // "!size!12!3" gives the tag "size" and the value "12!3". With a null rest the value stays
        // empty.
        if (rest) append_unescaped(m_value, rest, end);
        return HVErrC_ok;
    }
    if (size >= 2 && *begin == '@') {
        m_entryType = Nested;
        // A reader of many blocks reads them into one entry, mostly under one tag.
        const std::string_view tag(begin + 1, size - 1);
        if (m_tag != tag) m_tag.assign(tag.data(), tag.size());
        return read_nested_block(in, borrow);
    }
    if (size > 0 && *begin == '}') {
        if (closed) *closed = true;
        return HVErrC_okEndOfRecord;
    }
    m_entryType = Bare;
    m_tag.clear();
    m_value.clear();
    // Takes off the one back-slash that write_bare_line may have put in front. An empty line is a
    // bare entry with an empty value.
    append_unescaped(m_value, size > 0 && *begin == '\\' ? begin + 1 : begin, end);
    return HVErrC_ok;
}

int HVSerialisationEntry::read_nested_block(std::istream& in, bool borrow) {
    m_value.clear();
    HVTextInput* const text = text_input(in);
    const char* begin;
    const char* end;
    if (text && text->next_block_range(begin, end, nullptr)) {
        // The borrowed range includes the character at end, the line feed. Where the block ends
        // with the text there is no such character, so the block is copied and the line feed
        // added.
        if (borrow && end != text->text_end()) {
            m_borrowed = begin;  // with the line feed after the "}" line
            m_borrowedSize = static_cast<std::size_t>(end + 1 - begin);
        } else {
            m_value.assign(begin, end);
            m_value += '\n';
        }
        return HVErrC_ok;
    }
    int depth = 0;
    int opened = 0;
    // Lines are kept as they stand, still escaped. Only their first character counts as a brace,
    // which is why bare values starting with one are written with a back-slash. The lines "{",
    // "a", "{", "}", "}" give depths 1, 1, 2, 1, 0, and the fifth ends the block.
    while (read_line_range(in, begin, end)) {
        m_value.append(begin, end);
        m_value += '\n';
        if (begin != end && *begin == '{') {
            ++depth;
            ++opened;
        } else if (begin != end && *begin == '}') {
            if (opened == 0) break;  // no block: see HVTextInput::next_block_range
            --depth;
        }
        // Depth is also 0 before the first "{", so opened must be tested too.
        if (opened > 0 && depth == 0) return HVErrC_ok;
    }
    return report_missing_close(HV_LOCATION);
}

int HVSerialisationEntry::report_missing_close(const std::string& location) {
    return report_error(HVErrC_FileTooShort, location, "Could not find the end of the class marker.");
}

int HVSerialisationEntry::write(std::ostream& out) const {
    return HVBlockOutput::write_through(out, kLineBuffer, false, [this](HVBlockOutput& block) {
        if (m_entryType == Tagged) {
            HVTagLine(HVTagLine::Tagged, m_tag).write(block, m_value);
        } else if (m_entryType == Nested) {
            HVTagLine(HVTagLine::Nested, m_tag).write_nested(block);
            // Copied out raw: the block already holds its escaped lines, each with its line feed,
            // and a borrowed one need not be kept first.
            block.append(block_data(), block_size());
        } else {
            write_bare_line(block, m_value);
        }
        return block.check_written(__FILE__, __LINE__);
    });
}

int HVSerialisationEntry::write_value(const std::string& value, std::ostream& out) {
    return HVBlockOutput::write_through(out, kLineBuffer, false, [&value](HVBlockOutput& block) {
        write_bare_line(block, value);
        return block.check_written(__FILE__, __LINE__);
    });
}

// The line is escaped as a whole: "!", the tag, "!" and the value.
int HVSerialisationEntry::write_tagged(const std::string& tag, const std::string& value,
                                       std::ostream& out) {
    return HVBlockOutput::write_through(out, kLineBuffer, false, [&](HVBlockOutput& block) {
        HVTagLine(HVTagLine::Tagged, tag).write(block, value);
        return block.check_written(__FILE__, __LINE__);
    });
}

int HVSerialisationEntry::write_tagged_typed(const std::string& tag, const char* valueText,
                                             std::size_t size, std::ostream& out) {
    return HVBlockOutput::write_through(out, kLineBuffer, false, [&](HVBlockOutput& block) {
        HVTagLine(HVTagLine::Tagged, tag).write(block, valueText, size, true);
        return block.check_written(__FILE__, __LINE__);
    });
}

int HVSerialisationEntry::write_tagged_format(const std::string& tag, std::ostream& out,
                                              const char* format, ...) {
    std::string value;
    va_list args;
    va_start(args, format);
    // Formatted in full first, so that the result is escaped like any other value.
    format_text_v(value, format, args);
    va_end(args);
    return write_tagged(tag, value, out);
}

int HVSerialisationEntry::write_object(const std::string& tag, const HVObject& object,
                                       std::ostream& out, int version) {
    return HVBlockOutput::write_through(
        out, HVBlockOutput::kBufferSize, false, [&](HVBlockOutput& block) {
            HVTagLine(HVTagLine::Nested, tag).write_nested(block);
            try {
                // A status that is not an error does not stop the write; check_written then
                // decides the result.
                if (failed(object.write(block, version))) return trace_error(HV_LOCATION);
            } catch (...) {
                rethrow_traced_error(HV_LOCATION);
            }
            return block.check_written(__FILE__, __LINE__);
        });
}

std::ostream& HVSerialisationEntry::dump(std::ostream& out, int indent) const {
    HVDump d("HVSerialisationEntry", &out, indent);
    d.add("m_entryType", dump_text(m_entryType));
    d.add("m_tag", m_tag);
    // Dumping ends a borrow too, as value() copies the block.
    d.add("m_value", value());
    return out;
}
