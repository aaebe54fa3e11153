#ifndef ESCAPEDBYTES_H
#define ESCAPEDBYTES_H

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Whether eight bytes hold one that escaping changes (NUL, line feed, carriage
// return, backslash): one test of the bytes, without a branch per kind. Inline, as
// the escaping and tag-writing loops call it for every eight bytes.
inline bool holds_escaped(std::uint64_t bytes) {
#if defined(__SSE2__)
    const __m128i v = _mm_cvtsi64_si128(static_cast<long long>(bytes));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_setzero_si128()), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                     _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
    return (_mm_movemask_epi8(hits) & 0xff) != 0;  // the upper eight bytes are zeros
#else
    const std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t highs = 0x8080808080808080ull;
    auto zeros = [&](std::uint64_t v) { return (v - ones) & ~v & highs; };
    return (zeros(bytes) | zeros(bytes ^ (ones * '\n')) | zeros(bytes ^ (ones * '\r')) |
            zeros(bytes ^ (ones * '\\'))) != 0;
#endif
}

#endif
