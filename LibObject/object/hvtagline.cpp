// The lines of one tag, escaped straight into the buffer: tagged, plain, nested and typed values.
#include "LibObject/object/hvtagline.h"

#include "LibCore/textstr/escapedbytes.h"
#include "LibCore/textstr/escapetext.h"
#include "LibObject/object/hvblockoutput.h"
#include "LibObject/object/hvsrl.h"
#include "LibObject/object/hvsrltext.h"

#include <cstdint>
#include <cstring>
#include <ios>

namespace {

// A typed value is printed with a fresh stream's formatting, whatever the line's
// writer or an earlier adapter set; the stream's own formatting comes back after.
class FreshFormat {
public:
    explicit FreshFormat(std::ostream& out)
        : m_out(out), m_flags(out.flags()), m_precision(out.precision()), m_width(out.width()) {
        if (!usual()) set(std::ios::dec | std::ios::skipws, 6, 0);
    }
    ~FreshFormat() {
        if (m_out.flags() != m_flags || m_out.precision() != m_precision ||
            m_out.width() != m_width)
            set(m_flags, m_precision, m_width);
    }
    FreshFormat(const FreshFormat&) = delete;
    FreshFormat& operator=(const FreshFormat&) = delete;

private:
    bool usual() const {
        return m_flags == (std::ios::dec | std::ios::skipws) && m_precision == 6 && m_width == 0;
    }
    void set(std::ios::fmtflags flags, std::streamsize precision, std::streamsize width) {
        m_out.flags(flags);
        m_out.precision(precision);
        m_out.width(width);
    }

    std::ostream& m_out;
    std::ios::fmtflags m_flags;
    std::streamsize m_precision;
    std::streamsize m_width;
};

// The line stays whole in the buffer while its value is printed and escaped;
// a print that fails or throws takes its line back out.
class HeldLine {
public:
    explicit HeldLine(HVBlockOutput& out) : m_out(out) { out.hold_line(); }
    ~HeldLine() {
        if (!m_done) m_out.advance(m_out.held_line());
        m_out.release_line();
    }
    void done() { m_done = true; }
    HeldLine(const HeldLine&) = delete;
    HeldLine& operator=(const HeldLine&) = delete;

private:
    HVBlockOutput& m_out;
    bool m_done = false;
};

// Escaped as escape_into escapes. Tags of four to eight bytes are tested at once,
// as two words of four that may overlap; the rest byte by byte in one pass.
char* put_escaped(char* p, std::string_view text) {
    const std::size_t size = text.size();
    if (size >= 4 && size <= 8) {
        std::uint32_t head;
        std::uint32_t tail;
        std::memcpy(&head, text.data(), 4);
        std::memcpy(&tail, text.data() + size - 4, 4);
        if (!holds_escaped(head | static_cast<std::uint64_t>(tail) << 32)) {
            std::memcpy(p, &head, 4);
            std::memcpy(p + size - 4, &tail, 4);
            return p + size;
        }
    }
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c <= '\r' && (c == '\n' || c == '\r' || c == 0)) || c == '\\')
            return escape_into(p, text.data() + i, size - i, false);
        *p++ = static_cast<char>(c);
    }
    return p;
}

// A nested block's tag is read as the rest of its line, so it is written as it
// is: escaping its backslashes would double them at every save. Only what
// would end the line early goes as escape_into puts it.
char* put_verbatim(char* p, std::string_view text) {
    for (const char c : text) {
        if (c == '\n') {
            *p++ = '\\';
            *p++ = 'n';
        } else if (c != '\r' && c != 0) {
            *p++ = c;
        }
    }
    return p;
}

}  // namespace

inline char* HVTagLine::put(char* p) const {
    char* (*const put_tag)(char*, std::string_view) = m_open == '@' ? put_verbatim : put_escaped;
    *p++ = m_open;
    if (!m_prefix.empty()) {
        p = put_tag(p, m_prefix);
        *p++ = '+';
    }
    p = put_tag(p, m_tag);
    *p++ = m_close;
    return p;
}

void HVTagLine::write(HVBlockOutput& out, const char* value, std::size_t size, bool twice) const {
    char* p = put(out.room(room() + escaped_room(size, twice) + 1));
    p = escape_into(p, value, size, twice);
    *p++ = '\n';
    out.advance(p);
}

void HVTagLine::write_plain(HVBlockOutput& out, const char* text, std::size_t size) const {
    char* p = put(out.room(room() + size + 1));
    std::memcpy(p, text, size);
    p[size] = '\n';
    out.advance(p + size + 1);
}

void HVTagLine::write_parts(HVBlockOutput& out, std::string_view head, std::string_view value) const {
    char* p = put(out.room(room() + escaped_room(head.size(), false) + escaped_room(value.size(), true) + 1));
    p = put_escaped(p, head);
    p = escape_into(p, value.data(), value.size(), true);
    *p++ = '\n';
    out.advance(p);
}

void HVTagLine::write_nested(HVBlockOutput& out) const { out.advance(put(out.room(room()))); }

int HVTagLine::write_typed(HVBlockOutput& out, HVSrl& adapter, int index) const {
    // Numbers are printed straight after the tag; their characters need no escaping.
    char* const begin = out.room(room() + kSrlPlainRoom + 1);
    if (char* const end = adapter.write_plain(put(begin), index)) {
        *end = '\n';
        out.advance(end + 1);
        return HVErrC_ok;
    }
    HeldLine line(out);
    const std::size_t start = static_cast<std::size_t>(put(begin) - begin);
    out.advance(begin + start);
    int status;
    {
        FreshFormat format(out);
        status = adapter.write_one(out, index);
    }
    if (status != HVErrC_ok && is_error(status)) return status;
    // Printed values mostly need no escaping; the rest are escaped where they stand.
    char* const value = out.held_line() + start;
    if (needs_escaping(value, static_cast<std::size_t>(out.position() - value))) {
        const std::string text(value, out.position());
        out.advance(value);
        char* const end = escape_into(out.room(escaped_room(text.size(), true)), text.data(),
                                      text.size(), true);
        out.advance(end);
    }
    out.append('\n');
    line.done();
    return HVErrC_ok;
}
