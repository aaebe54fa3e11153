#include "LibObject/object/hvtextinput.h"

#include "LibCore/debug/hvdump.h"

#include <cstring>

HVTextInput::Buffer::Buffer(const char* begin, const char* end) { set(begin, end); }

void HVTextInput::Buffer::set(const char* begin, const char* end) {
    // The get area is never written through: the stream only reads.
    char* first = const_cast<char*>(begin);
    setg(first, first, const_cast<char*>(end));
}

HVTextInput::HVTextInput(const std::string& text)
    : HVTextInput(text.data(), text.data() + text.size()) {}

HVTextInput::HVTextInput(const char* begin, const char* end)
    : std::istream(nullptr), m_buffer(begin, end), m_clean(true) {
    rdbuf(&m_buffer);
    check_clean(begin, end);
}

void HVTextInput::check_clean(const char* begin, const char* end) {
    const std::size_t size = static_cast<std::size_t>(end - begin);
    m_clean = size == 0 || (!std::memchr(begin, '\r', size) && !std::memchr(begin, '\0', size));
}

HVTextInput::~HVTextInput() = default;

void HVTextInput::reset(const std::string& text) {
    m_buffer.set(text.data(), text.data() + text.size());
    check_clean(text.data(), text.data() + text.size());
    clear();
}

bool HVTextInput::Buffer::next_line_range(const char*& begin, const char*& end) {
    begin = gptr();
    const char* const last = egptr();
    if (begin == last) return false;
    const void* const feed = std::memchr(begin, '\n', static_cast<std::size_t>(last - begin));
    end = feed ? static_cast<const char*>(feed) : last;
    setg(eback(), const_cast<char*>(feed ? end + 1 : end), egptr());
    return true;
}

bool HVTextInput::next_line_range(const char*& begin, const char*& end) {
    return m_buffer.next_line_range(begin, end);
}

bool HVTextInput::next_line(std::string& line) {
    const char* begin;
    const char* end;
    if (!m_buffer.next_line_range(begin, end)) return false;
    line.assign(begin, static_cast<std::size_t>(end - begin));
    return true;
}

const char* HVTextInput::position() const { return m_buffer.position(); }

void HVTextInput::rewind(const char* position) {
    m_buffer.rewind(position);
    clear();
}

std::ostream& HVTextInput::dump(std::ostream& out, int indent) const {
    HVDump d("HVTextInput", &out, indent);
    d.add("m_buffer", dump_text(m_buffer.left()) + " characters left");
    return out;
}
