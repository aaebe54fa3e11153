#ifndef HVLINEMARKS_H
#define HVLINEMARKS_H

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// What an entry line needs of its bytes after the first: the first "!" or backslash
// (null when there is none) and whether a backslash stands there. They are found in
// the pass that finds the line's end, which is made in line for every line read.
struct HVLineMarks {
    const char* mark = nullptr;
    bool backslash = false;

    // The first line feed in [p, end), or null; with Marks also the marks of the bytes
    // between p and it. Lines are short: an inline search does without the library
    // call, sixteen bytes at a time where the processor can. Floor is the first byte
    // that may be read (the text's start): fewer than sixteen bytes left are looked at
    // as the last sixteen of the text, not one by one, when the text holds that many.
    template <bool Marks>
    static const char* scan(const char* p, const char* floor, const char* end, HVLineMarks& marks);
};

template <bool Marks>
inline const char* HVLineMarks::scan(const char* p, const char* floor, const char* end, HVLineMarks& marks) {
    const char* const first = p;
    const char* mark = nullptr;
    bool backslash = false;
    const char* feed = nullptr;
    static_cast<void>(floor);  // looked at by the wide look only
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i bang = _mm_set1_epi8('!');
    const __m128i slash = _mm_set1_epi8('\\');
    unsigned skip = 1;  // the line's first byte is no mark
    // The sixteen bytes at p, less the first (from p - shift on) when the look
    // reaches back before p.
    const auto look = [&](const char* at, unsigned shift) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed))) >> shift;
        if (Marks) {
            const unsigned before = (feeds - 1) & ~feeds & ~skip;  // the bytes before a line feed
            const unsigned slashes =
                (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, slash))) >> shift) & before;
            const unsigned found =
                ((static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, bang))) >> shift) & before) |
                slashes;
            if (mark == nullptr && found != 0) mark = p + __builtin_ctz(found);
            backslash = backslash || slashes != 0;
            skip = 0;
        }
        if (feeds != 0) feed = p + __builtin_ctz(feeds);
        return feeds != 0;
    };
    for (; end - p >= 16; p += 16)
        if (look(p, 0)) break;
    if (feed == nullptr && p != end && end - floor >= 16) {
        look(end - 16, static_cast<unsigned>(p - (end - 16)));
        p = end;
    }
    if (feed == nullptr)
#endif
        for (; p != end; ++p) {
            if (*p == '\n') {
                feed = p;
                break;
            }
            if (Marks && p != first && (*p == '!' || *p == '\\')) {
                if (mark == nullptr) mark = p;
                backslash = backslash || *p == '\\';
            }
        }
    if (Marks) {
        marks.mark = mark;
        marks.backslash = backslash;
    }
    return feed;
}


#endif
