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
    // call, sixteen bytes at a time where the processor can.
    template <bool Marks>
    static const char* scan(const char* p, const char* end, HVLineMarks& marks);
};

template <bool Marks>
inline const char* HVLineMarks::scan(const char* p, const char* end, HVLineMarks& marks) {
    const char* const first = p;
    const char* mark = nullptr;
    bool backslash = false;
    const char* feed = nullptr;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i bang = _mm_set1_epi8('!');
    const __m128i slash = _mm_set1_epi8('\\');
    unsigned skip = 1;  // the line's first byte is no mark
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed)));
        if (Marks) {
            const unsigned before = (feeds - 1) & ~feeds & ~skip;  // the bytes before a line feed
            const unsigned slashes =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, slash))) & before;
            const unsigned found =
                (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, bang))) & before) | slashes;
            if (mark == nullptr && found != 0) mark = p + __builtin_ctz(found);
            backslash = backslash || slashes != 0;
            skip = 0;
        }
        if (feeds != 0) {
            feed = p + __builtin_ctz(feeds);
            break;
        }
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
