// The one-line form of a value and its reading back, scanned several bytes at a time.
#include "LibCore/textstr/escapetext.h"

#include "LibCore/textstr/escapedbytes.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The bytes that escaping changes: one look-up per byte keeps the scan cheap.
struct EscapedBytes {
    bool special[256] = {};
    EscapedBytes() {
        special[static_cast<unsigned char>('\n')] = true;
        special[static_cast<unsigned char>('\\')] = true;
        special[static_cast<unsigned char>('\r')] = true;
        special[0] = true;
    }
};

const EscapedBytes kEscaped;

// Eight bytes at once: whether any of them is a byte that escaping changes.
bool any_escaped_in_eight(const char* p) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return holds_escaped(bytes);
}

// The first byte at or after p that escaping changes, or end. Values are mostly
// plain text: sixteen bytes are tested at once where the processor can, then eight.
const char* find_escaped(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i nul = _mm_setzero_si128();
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i backslash = _mm_set1_epi8('\\');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, nul), _mm_cmpeq_epi8(bytes, lineFeed)),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, carriageReturn),
                                      _mm_cmpeq_epi8(bytes, backslash)));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; end - p >= 8 && !any_escaped_in_eight(p); p += 8) {
    }
    while (p != end && !kEscaped.special[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

#if defined(__SSE2__)
// Unescapes from p while more than Width bytes are left, Width (sixteen or eight) at
// once: the bytes are copied whole and the copy is cut at the first backslash. The
// output never runs ahead of the input, so while Width bytes of input are left there
// is room for them; one more is left, so that a backslash among them is never the
// last byte.
template <int Width>
void unescape_words(const char*& p, const char* end, char*& out) {
    const __m128i backslash = _mm_set1_epi8('\\');
    while (end - p > Width) {
        const __m128i bytes = Width == 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(p))
                                          : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        if (Width == 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        else
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bytes);
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, backslash)));
        if (mask == 0) {
            p += Width;
            out += Width;
            continue;
        }
        const int plain = __builtin_ctz(mask);
        out += plain;
        p += plain;
        *out++ = p[1] == 'n' ? '\n' : p[1];
        p += 2;
    }
}
#endif

// Unescapes [begin, end) into out, which has room for end - begin characters (the
// text never grows); answers the end of what was written.
char* unescape_into(char* out, const char* begin, const char* end) {
    const char* p = begin;
#if defined(__SSE2__)
    unescape_words<16>(p, end, out);
    unescape_words<8>(p, end, out);
#endif
    for (; p != end; ++p) {
        if (*p == '\\' && p + 1 != end) {  // a final backslash stays
            ++p;
            *out++ = *p == 'n' ? '\n' : *p;
        } else {
            *out++ = *p;
        }
    }
    return out;
}

}  // namespace

std::string& escape_text(std::string& output, const std::string& text) {
    std::string result;
    result.reserve(text.size() + 8);
    append_escaped(result, text, false);
    output.swap(result);
    return output;
}

std::string& append_escaped(std::string& output, const std::string& text, bool twice) {
    return append_escaped(output, text.data(), text.size(), twice);
}

std::string& append_escaped(std::string& output, const char* text, std::size_t size, bool twice) {
    const char* const lineFeed = twice ? "\\\\n" : "\\n";
    const std::size_t lineFeedSize = twice ? 3 : 2;
    const std::size_t backslashes = twice ? 4 : 2;
    const char* const end = text + size;
    for (const char* run = text;;) {
        const char* const p = find_escaped(run, end);
        output.append(run, static_cast<std::size_t>(p - run));
        if (p == end) return output;
        if (*p == '\n') output.append(lineFeed, lineFeedSize);
        if (*p == '\\') output.append(backslashes, '\\');
        run = p + 1;
    }
}

char* escape_into(char* out, const char* text, std::size_t size, bool twice) {
    const std::size_t backslashes = twice ? 4 : 2;
    const char* const end = text + size;
    // Runs of plain bytes are copied whole; short texts (tags, numbers) byte by byte
    // in the same pass, which costs less than a search and a copy.
    for (const char* run = text;;) {
        const char* p = run;
        if (end - run >= 16) {
            p = find_escaped(run, end);
            std::memcpy(out, run, static_cast<std::size_t>(p - run));
            out += p - run;
        } else if (end - run >= 8 && !any_escaped_in_eight(run) && !any_escaped_in_eight(end - 8)) {
            // A plain rest of eight to fifteen bytes: two copies of eight that overlap.
            const std::size_t rest = static_cast<std::size_t>(end - run);
            std::memcpy(out, run, 8);
            std::memcpy(out + rest - 8, end - 8, 8);
            return out + rest;
        } else {
            for (; p != end && !kEscaped.special[static_cast<unsigned char>(*p)]; ++p) *out++ = *p;
        }
        if (p == end) return out;
        if (*p == '\\') {
            for (std::size_t i = 0; i < backslashes; ++i) *out++ = '\\';
        } else if (*p == '\n') {
            for (std::size_t i = 0; i < backslashes / 2; ++i) *out++ = '\\';
            *out++ = 'n';
        }
        run = p + 1;
    }
}

bool needs_escaping(const char* text, std::size_t size) {
    return find_escaped(text, text + size) != text + size;
}

std::string& append_unescaped(std::string& output, const char* begin, const char* end) {
    if (begin == end) return output;
    const std::size_t size = static_cast<std::size_t>(end - begin);
    // Field values are mostly short: unescaped on the stack and appended once, so the
    // text is made exactly as long as its value (one allocation at most).
    char room[256];
    if (size <= sizeof room) {
        const char* const written = unescape_into(room, begin, end);
        return output.append(room, static_cast<std::size_t>(written - room));
    }
    // Else room for all of it at once, written in place and cut to its length.
    const std::size_t start = output.size();
    output.resize(start + size);
    char* const out = &output[start];
    output.resize(start + static_cast<std::size_t>(unescape_into(out, begin, end) - out));
    return output;
}

const char* append_unescaped_until(std::string& output, const char* begin, const char* end,
                                   char stop) {
    const char* run = begin;
    for (const char* p = begin; p != end; ++p) {
        if (*p != stop && *p != '\\') continue;
        output.append(run, static_cast<std::size_t>(p - run));
        if (*p == stop) return p + 1;
        if (p + 1 == end) {  // a final backslash stays as it is
            output += '\\';
            return nullptr;
        }
        ++p;
        const char c = *p == 'n' ? '\n' : *p;
        if (c == stop) return p + 1;
        output += c;
        run = p + 1;
    }
    output.append(run, static_cast<std::size_t>(end - run));
    return nullptr;
}

std::string& unescape_text(std::string& output, const std::string& text) {
    if (&output == &text) {
        const std::string copy(text);
        return unescape_text(output, copy);
    }
    output.clear();  // keeps its capacity: readers reuse one output text
    output.reserve(text.size());
    return append_unescaped(output, text.data(), text.data() + text.size());
}

char* copy_c_string(const char* text, char** slot, bool freeOld) {
    const char* source = text ? text : "";
    const std::size_t length = std::strlen(source);
    char* copy = new char[length + 1];
    std::memcpy(copy, source, length + 1);
    if (slot) {
        if (freeOld) delete[] *slot;
        *slot = copy;
    }
    return copy;
}
