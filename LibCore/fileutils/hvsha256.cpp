// The SHA-256 digest, by the processor's own instructions where it has them.
#include "LibCore/fileutils/hvsha256.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
// Turns a text into its SHA-256 digest in hex. sha256_hex copies the fixed starting state, passes
// the whole 64-byte blocks to digest_blocks straight from the caller's memory, then passes a
// padded tail built on the stack. digest_blocks chooses between a portable loop and one on the x86
// SHA instructions. Both update the same eight state words in place, so one call carries on where
// the last stopped, and both must give the same digest.
#define HV_SHA256_X86 1
#endif

namespace {

const std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

const std::uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

const std::size_t kBlock = 64;

// n must lie in 1 to 31, since n = 0 would shift a 32-bit value by 32, which is undefined; the
// callers here pass 2 to 25.
inline std::uint32_t rotate(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Going byte by byte works at any alignment and on any host byte order: 61 62 63 80 gives
// 0x61626380. The casts come before the shifts so that a high first byte is not shifted into the
// sign bit of an int.
inline std::uint32_t big_endian(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void blocks_portable(std::uint32_t state[8], const unsigned char* data, std::size_t blocks) {
    for (; blocks > 0; --blocks, data += kBlock) {
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i) w[i] = big_endian(data + 4 * i);
        // Must run upwards, because each word is built from words 2, 7, 15 and 16 places before
        // it.
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotate(w[i - 15], 7) ^ rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotate(w[i - 2], 17) ^ rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 = h + (rotate(e, 6) ^ rotate(e, 11) ^ rotate(e, 25)) + ((e & f) ^ (~e & g)) +
                                     kRound[i] + w[i];
            const std::uint32_t t2 = (rotate(a, 2) ^ rotate(a, 13) ^ rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The words move down from h to a, so each old value is copied before it is
            // overwritten; e needs the old d, and a takes the sum last.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // The block's result is added to the state it started from, wrapping at 32 bits, and the
        // sum is the start of the next block.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

#ifdef HV_SHA256_X86
// Four rounds at a time; the state is held as the words A B E F and C D G H.
__attribute__((target("sha,sse4.1"))) void blocks_sha(std::uint32_t state[8], const unsigned char* data,
                                                     std::size_t blocks) {
    // Reverses the bytes within each 32-bit word, as big_endian does for the portable loop.
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // Names list words from the highest lane to the lowest. The two shuffles give C D A B and E F
    // G H, whose halves are then paired into the A B E F and C D G H that the round instruction
    // takes.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; blocks > 0; --blocks, data += kBlock) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i w[16];
        // i counts groups of four schedule words, so 16 passes make the 64 rounds; the first four
        // groups come from the data, the later ones from the four groups before them.
        for (int i = 0; i < 16; ++i) {
            if (i < 4)
                w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteOrder);
            else
                w[i] = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(w[i - 4], w[i - 3]), _mm_alignr_epi8(w[i - 1], w[i - 2], 4)),
                    w[i - 1]);
            __m128i words =
                _mm_add_epi32(w[i], _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[4 * i])));
            // Each instruction does two rounds with the lower two words and returns the new A B E
            // F, while the old A B E F becomes C D G H. The two variables therefore swap roles
            // here and are back in their own after the second call.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, words);
            // Brings the upper two words down for the second pair of rounds.
            words = _mm_shuffle_epi32(words, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, words);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // Undoes the regrouping done before the loop, so that state again holds a to h in order.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

// Asked of the processor itself: not every compiler knows "sha" as a
// feature name of its built-in check.
bool has_sha() {
    // Asked once and remembered. Both features are required because blocks_sha is compiled for
    // both, and running it on a processor without them would stop the program with an illegal
    // instruction.
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || (c & bit_SSE4_1) == 0) return false;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_SHA) != 0;
    }();
    return has;
}
#endif

void digest_blocks(std::uint32_t state[8], const unsigned char* data, std::size_t blocks, bool useInstructions) {
#ifdef HV_SHA256_X86
    if (useInstructions && has_sha()) {
        blocks_sha(state, data, blocks);
        return;
    }
#else
    (void)useInstructions;
#endif
    blocks_portable(state, data, blocks);
}

}  // namespace

std::string sha256_hex(std::string_view text, bool useInstructions) {
    std::uint32_t state[8];
    std::memcpy(state, kInitial, sizeof(state));
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t whole = text.size() / kBlock;
    digest_blocks(state, data, whole, useInstructions);
    // The rest, the 0x80 mark, zeros and the length in bits fill one or two blocks.
    unsigned char tail[2 * kBlock] = {};
    const std::size_t rest = text.size() - whole * kBlock;
    // The check matters for an empty text, whose data pointer may be null, which memcpy must not
    // be given even for zero bytes.
    if (rest > 0) std::memcpy(tail, data + whole * kBlock, rest);
    tail[rest] = 0x80;
    // The mark and the length need 9 bytes: a rest of 55 still fits one block (64), a rest of 56
    // needs two.
    const std::size_t tailSize = rest + 9 <= kBlock ? kBlock : 2 * kBlock;
    const std::uint64_t bits = static_cast<std::uint64_t>(text.size()) * 8;
    // The length goes in the last eight bytes, highest byte first: a 3-byte text has 24 bits, so
    // the final byte is 0x18.
    for (int i = 0; i < 8; ++i) tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    digest_blocks(state, tail, tailSize / kBlock, useInstructions);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    // Taking the top four bits first, with no digit skipped, keeps leading zeros, so the result
    // has 64 digits.
    for (const std::uint32_t word : state)
        for (int shift = 28; shift >= 0; shift -= 4) hex.push_back(kHex[(word >> shift) & 0xF]);
    return hex;
}
