#include "LibObject/object/hvtagline.h"

#include "LibCore/textstr/escapetext.h"
#include "LibObject/object/hvblockoutput.h"
#include "LibObject/object/hvsrl.h"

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

}  // namespace

HVTagLine::HVTagLine(Kind kind, std::string_view prefix, std::string_view tag) {
    const std::size_t room = 3 + escaped_room(tag.size(), false) + escaped_room(prefix.size(), false);
    char* begin = m_short;
    if (room > sizeof m_short) {
        m_long.resize(room);
        begin = &m_long[0];
    }
    char* p = begin;
    *p++ = kind == Tagged ? '!' : '@';
    if (!prefix.empty()) {
        p = escape_into(p, prefix.data(), prefix.size(), false);
        *p++ = '+';
    }
    p = escape_into(p, tag.data(), tag.size(), false);
    *p++ = kind == Tagged ? '!' : '\n';
    m_data = begin;
    m_size = static_cast<std::size_t>(p - begin);
}

void HVTagLine::write(HVBlockOutput& out, const char* value, std::size_t size, bool twice) const {
    char* p = out.room(m_size + escaped_room(size, twice) + 1);
    std::memcpy(p, m_data, m_size);
    p = escape_into(p + m_size, value, size, twice);
    *p++ = '\n';
    out.advance(p);
}

void HVTagLine::write_nested(HVBlockOutput& out) const { out.append(m_data, m_size); }

int HVTagLine::write_typed(HVBlockOutput& out, HVSrl& adapter, int index) const {
    HeldLine line(out);
    out.append(m_data, m_size);
    int status;
    {
        FreshFormat format(out);
        status = adapter.write_one(out, index);
    }
    if (status != HVErrC_ok && is_error(status)) return status;
    // Printed values mostly need no escaping; the rest are escaped where they stand.
    char* const value = out.held_line() + m_size;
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
