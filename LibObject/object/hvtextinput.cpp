// An input stream over a text without copying it: lines, clean lines and the ranges of blocks.
#include "LibObject/object/hvtextinput.h"

#include "LibCore/debug/hvdump.h"
#include "LibObject/object/hvblockextents.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const char* find_line_feed(const char* p, const char* floor, const char* end) {
    HVLineMarks unused;
    return HVLineMarks::scan<false>(p, floor, end, unused);
}

// Whether [p, end) holds a carriage return or a NUL byte: one pass looks for both,
// sixty-four bytes at a time where the processor can (a whole text is looked at).
bool holds_return_or_nul(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i nul = _mm_setzero_si128();
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    auto hits = [&](const char* at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_or_si128(_mm_cmpeq_epi8(bytes, nul), _mm_cmpeq_epi8(bytes, carriageReturn));
    };
    for (; end - p >= 64; p += 64) {
        const __m128i any =
            _mm_or_si128(_mm_or_si128(hits(p), hits(p + 16)), _mm_or_si128(hits(p + 32), hits(p + 48)));
        if (_mm_movemask_epi8(any) != 0) return true;
    }
    for (; end - p >= 16; p += 16)
        if (_mm_movemask_epi8(hits(p)) != 0) return true;
#endif
    for (; p != end; ++p)
        if (*p == '\r' || *p == '\0') return true;
    return false;
}

// The first line in (p, end) that begins with "{" or "}", or end: only the lines
// that open and close blocks count when a block's end is looked for, and they are
// found sixteen bytes at a time instead of line by line where the processor can.
const char* find_brace_line(const char* p, const char* end) {
    if (p == end) return end;
    ++p;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    for (; end - p >= 16; p += 16) {
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i brace = _mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, close));
        const int mask = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(before, lineFeed), brace));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; p != end; ++p)
        if (p[-1] == '\n' && (*p == '{' || *p == '}')) return p;
    return end;
}

}  // namespace

HVTextInput::Buffer::Buffer(const char* begin, const char* end) { set(begin, end); }

void HVTextInput::Buffer::set(const char* begin, const char* end) {
    // The get area is never written through: the stream only reads.
    char* first = const_cast<char*>(begin);
    setg(first, first, const_cast<char*>(end));
}

HVTextInput::HVTextInput(const std::string& text)
    : HVTextInput(text.data(), text.data() + text.size()) {}

HVTextInput::HVTextInput(const char* begin, const char* end)
    : std::istream(nullptr), m_buffer(begin, end), m_clean(false) {
    rdbuf(&m_buffer);
    m_buffer.set_classic(getloc());
}

HVTextInput::~HVTextInput() = default;

void HVTextInput::reset(const std::string& text) { reset(text.data(), text.data() + text.size()); }

void HVTextInput::reset(const char* begin, const char* end) {
    m_buffer.set(begin, end);
    m_clean = false;
    // Mostly the stream is as fresh already: each call costs more than the test.
    if (rdstate() != std::ios::goodbit) clear();
    if (flags() != (std::ios::dec | std::ios::skipws)) flags(std::ios::dec | std::ios::skipws);
    if (width() != 0) width(0);
}

bool HVTextInput::Buffer::next_line_range(const char*& begin, const char*& end) {
    begin = gptr();
    const char* const last = egptr();
    if (begin == last) return false;
    const char* const feed = find_line_feed(begin, eback(), last);
    end = feed ? feed : last;
    setg(eback(), const_cast<char*>(feed ? end + 1 : end), egptr());
    return true;
}

bool HVTextInput::next_line_range(const char*& begin, const char*& end) {
    return m_buffer.next_line_range(begin, end);
}

bool HVTextInput::next_clean_line(const char*& begin, const char*& end) {
    if (!m_buffer.next_line_range(begin, end)) return false;
    if (clean() || begin == end) return true;
    if (!holds_return_or_nul(begin, end)) return true;
    m_line.assign(begin, static_cast<std::size_t>(end - begin));
    clean_line(m_line);
    begin = m_line.data();
    end = begin + m_line.size();
    return true;
}

void HVTextInput::clean_line(std::string& line) {
    line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }),
               line.end());
}

bool HVTextInput::next_block_range(const char*& blockBegin, const char*& blockEnd,
                                   HVBlockExtents* extents) {
    HVBlockExtents* const noted = extents;
    const char* const start = position();
    if (extents) {
        const char* const known = extents->end_of(start);
        if (known && known <= text_end()) {
            blockBegin = start;
            blockEnd = known;
            rewind(known == text_end() ? known : known + 1);
            return true;
        }
        if (!extents->fresh(start)) extents = nullptr;
    }
    const char* const last = text_end();
    const char* end = start;
    int depth = 0;
    int opened = 0;
    blockBegin = start == last ? nullptr : start;
    // Only the lines that open and close blocks are looked at; the reading position
    // goes past the line that ends the block (or to the end of the text).
    const char* line = start != last && (*start == '{' || *start == '}') ? start : find_brace_line(start, last);
    move_to(last);
    for (; line != last; line = find_brace_line(line, last)) {
        const char* const feed = find_line_feed(line, text_begin(), last);
        end = feed ? feed : last;
        if (*line == '{') {
            ++depth;
            ++opened;
            // The block's own end is what this scan answers: only those of the
            // blocks inside it are noted.
            if (extents && depth > 1) extents->open(line);
        } else {
            // A "}" before the block's first "{" closes the block around it:
            // held as this block's line it would be written back as that close.
            if (opened == 0) {
                move_to(feed ? feed + 1 : last);
                break;
            }
            --depth;
            if (extents && depth > 0) extents->close(end);
        }
        if (opened > 0 && depth == 0) {
            move_to(feed ? feed + 1 : last);
            break;
        }
    }
    if (line == last) end = last;
    if (extents) extents->scanned_to(position());
    blockEnd = end;
    // Lines to clean are looked for in every block found here of a text not known to
    // be clean; the ends noted in such a block would not be those of its cleaned lines,
    // so then none is kept.
    const bool dirty = !clean() && blockBegin && holds_return_or_nul(blockBegin, end);
    if (dirty && noted) noted->clear();
    if (!(opened > 0 && depth == 0) || dirty) {
        rewind(start);
        return false;
    }
    return true;
}

void HVTextInput::set_clean_if_plain() {
    if (!holds_return_or_nul(position(), text_end())) m_clean = true;
}

const char* HVTextInput::position() const { return m_buffer.position(); }

const char* HVTextInput::text_end() const { return m_buffer.last(); }

void HVTextInput::rewind(const char* position) {
    m_buffer.rewind(position);
    clear();
}

std::ostream& HVTextInput::dump(std::ostream& out, int indent) const {
    HVDump d("HVTextInput", &out, indent);
    d.add("m_buffer", dump_text(m_buffer.left()) + " characters left");
    return out;
}
