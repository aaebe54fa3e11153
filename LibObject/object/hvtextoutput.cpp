// An output stream straight into a text, without a string stream's copy.
#include "LibObject/object/hvtextoutput.h"

#include "LibCore/debug/hvdump.h"

HVTextOutput::Buffer::int_type HVTextOutput::Buffer::overflow(int_type c) {
    // Without a put area, single characters that are put arrive here. An end-of-file argument
    // appends nothing, and not_eof turns it into a value that does not read as failure.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    m_text += traits_type::to_char_type(c);
    return c;
}

std::streamsize HVTextOutput::Buffer::xsputn(const char* s, std::streamsize n) {
    if (n <= 0) return 0;
    m_text.append(s, static_cast<std::size_t>(n));
    return n;
}

// The base is constructed before m_buffer exists, so it starts with no buffer; rdbuf then attaches
// it and clears the bad state that the null buffer had set.
HVTextOutput::HVTextOutput() : std::ostream(nullptr) { rdbuf(&m_buffer); }

HVTextOutput::~HVTextOutput() = default;

void HVTextOutput::take_text(std::string& text) {
    // The swap copies no characters; what the caller's string held comes into the buffer and is
    // cleared next.
    text.swap(m_buffer.text());
    m_buffer.text().clear();
}

void HVTextOutput::restart() {
    m_buffer.text().clear();
    clear();
    flags(std::ios::dec | std::ios::skipws);
    precision(6);
    width(0);
    fill(' ');
}

std::ostream& HVTextOutput::dump(std::ostream& out, int indent) const {
    HVDump d("HVTextOutput", &out, indent);
    d.add("m_buffer", dump_text(static_cast<long>(size())) + " characters written");
    return out;
}
