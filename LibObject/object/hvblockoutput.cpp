// The stream object blocks are written through: a fixed buffer handed on whole each time it fills.
#include "LibObject/object/hvblockoutput.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

#include <cstring>

// One of stream and text is set and the other null; hand_over picks the sink by testing the text.
HVBlockOutput::Buffer::Buffer(std::ostream* stream, std::string* text, std::size_t size)
    : m_stream(stream), m_text(text), m_storage(new char[size]), m_size(size) {
    setp(m_storage.get(), m_storage.get() + m_size);
}

// Once the stream has failed, later characters are dropped and m_failed stays set, so the failure
// is still known at the end.
void HVBlockOutput::Buffer::hand_over(const char* begin, const char* end) {
    if (begin == end || m_failed) return;
    if (m_text) {
        m_text->append(begin, static_cast<std::size_t>(end - begin));
    } else {
        m_stream->write(begin, end - begin);
        m_failed = m_stream->fail();
    }
}

// With a buffer of 16, 10 characters before the held line and 4 in it, asking for 6 hands over the
// 10 and moves the 4 to the front. Pointers into the buffer taken earlier are no longer valid
// after this.
void HVBlockOutput::Buffer::make_room(std::size_t size) {
    char* const keep = m_held ? m_held : pptr();
    hand_over(pbase(), keep);
    const std::size_t kept = static_cast<std::size_t>(pptr() - keep);
    if (kept + size > m_size) {
        // One line longer than the buffer: the buffer grows for it.
        std::size_t grown = m_size * 2;
        while (grown < kept + size) grown *= 2;
        std::unique_ptr<char[]> storage(new char[grown]);
        std::memcpy(storage.get(), keep, kept);
        // keep points into the old storage, which the swap leaves in the local pointer until the
        // copied characters are no longer needed there.
        m_storage.swap(storage);
        m_size = grown;
    } else {
        // The two ranges may overlap, so memcpy would not do.
        std::memmove(m_storage.get(), keep, kept);
    }
    if (m_held) m_held = m_storage.get();
    setp(m_storage.get(), m_storage.get() + m_size);
    // setp puts the writing position back to the start; without this step the kept characters
    // would be overwritten.
    pbump(static_cast<int>(kept));
}

void HVBlockOutput::Buffer::append(const char* chars, std::size_t size) {
    // Making room can move or replace the storage, so chars must not point into this buffer.
    char* const to = room(size);
    std::memcpy(to, chars, size);
    pbump(static_cast<int>(size));
}

bool HVBlockOutput::Buffer::hand_over_all() {
    hand_over(pbase(), pptr());
    // The held line goes out with the rest, so it can no longer be changed in place.
    m_held = nullptr;
    setp(m_storage.get(), m_storage.get() + m_size);
    return !m_failed;
}

HVBlockOutput::Buffer::int_type HVBlockOutput::Buffer::overflow(int_type c) {
    // An eof argument carries no character; not_eof reports success without writing.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *room(1) = traits_type::to_char_type(c);
    pbump(1);
    return m_failed ? traits_type::eof() : c;
}

std::streamsize HVBlockOutput::Buffer::xsputn(const char* s, std::streamsize n) {
    if (n <= 0) return 0;
    // However large n is, it goes in as a whole, because the buffer grows when needed.
    append(s, static_cast<std::size_t>(n));
    return m_failed ? 0 : n;
}

// A flush asked for in the middle of a write hands over what is complete.
int HVBlockOutput::Buffer::sync() {
    // A held line may still change, so nothing is handed over or flushed until it is released; the
    // answer only tells of an earlier failure.
    if (m_held) return m_failed ? -1 : 0;
    hand_over_all();
    if (m_stream && !m_failed) m_failed = m_stream->flush().fail();
    return m_failed ? -1 : 0;
}

HVBlockOutput::HVBlockOutput(std::ostream& sink, std::size_t bufferSize)
    : std::ostream(nullptr), m_buffer(&sink, nullptr, bufferSize) {
    // The base class is built before m_buffer exists, so it starts with null. Setting the buffer
    // here also clears the bad state that null caused.
    rdbuf(&m_buffer);
}

HVBlockOutput::HVBlockOutput(std::string& sink, std::size_t sizeHint)
    : std::ostream(nullptr), m_buffer(nullptr, &sink, kBufferSize) {
    rdbuf(&m_buffer);
    // sizeHint is the total length, not the extra one, and a smaller hint leaves the capacity
    // alone.
    if (sizeHint > sink.capacity()) sink.reserve(sizeHint);
}

HVBlockOutput::~HVBlockOutput() = default;

bool HVBlockOutput::finish(bool flushSink) {
    bool handed = m_buffer.hand_over_all();
    if (handed && flushSink && m_buffer.stream()) handed = !m_buffer.stream()->flush().fail();
    // The bad bit makes failed() answer true from here on, also when only the flush failed.
    if (!handed) setstate(std::ios::badbit);
    return handed;
}

int HVBlockOutput::report_failure(const char* file, unsigned line) {
    return report_error(HVErrC_FileWrite, trace_location(file, line), "Write operation failed.");
}

std::ostream& HVBlockOutput::dump(std::ostream& out, int indent) const {
    HVDump d("HVBlockOutput", &out, indent);
    d.add("m_buffer", dump_text(static_cast<long>(m_buffer.buffered())) + " characters buffered");
    return out;
}
