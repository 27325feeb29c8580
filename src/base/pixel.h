// Per-byte arithmetic on one pixel, for every unit that blends pixels. A
// pixel is a 32-bit word 0x00RRGGBB; all four bytes are treated alike, the
// top byte too. Each operation has a portable reference form; where an
// SSE2 form exists it gives identical results for every input (the tests
// check all byte pairs), and the caller picks it through the active SIMD
// path (base/simd.h), never by compiler flags alone.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pixel {

// Byte i (0 = blue, 3 = top) of a pixel.
inline uint32_t Byte(uint32_t p, int i) { return (p >> (8 * i)) & 0xFF; }

// 50 % blend: ((a >> 1) & 0x7F) + ((b >> 1) & 0x7F) per byte. Both operands
// lose their lowest bit before the sum, so the sum of two halves can never
// carry into the next byte (and 0xFF + 0xFF gives 0xFE).
inline uint32_t Half(uint32_t a, uint32_t b) { return ((a >> 1) & 0x7F7F7F7Fu) + ((b >> 1) & 0x7F7F7F7Fu); }

// min(255, a + b) per byte, without a branch per byte: add the low seven
// bits of each byte, put the top bits back with xor, and turn every byte
// whose top bit overflowed into 0xFF.
inline uint32_t AddReference(uint32_t a, uint32_t b) {
    const uint32_t low = (a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu);
    const uint32_t tops = (a ^ b) & 0x80808080u;
    const uint32_t overflow = ((a & b) | (tops & low)) & 0x80808080u;
    return (low ^ tops) | ((overflow >> 7) * 0xFFu);
}

// max(0, a - b) per byte.
inline uint32_t SubReference(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t x = Byte(a, i), y = Byte(b, i);
        out |= (x > y ? x - y : 0) << (8 * i);
    }
    return out;
}

// (a * b) >> 8 per byte: a product scaled back to a byte, truncated, so
// 255 * 255 gives 254 and multiplying by 255 darkens by one step.
inline uint32_t MulReference(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= ((Byte(a, i) * Byte(b, i)) >> 8) << (8 * i);
    return out;
}

#if defined(__SSE2__)
// AddReference as the one instruction made for it, on the low 32 bits of a
// register.
inline uint32_t AddSse2(uint32_t a, uint32_t b) {
    const __m128i sum = _mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(sum));
}

// MulReference with the bytes widened to 16 bits and the four products (at
// most 255 x 255, so no overflow) taken at once, shifted and packed back;
// every result is below 256, so the saturating pack never changes one.
inline uint32_t MulSse2(uint32_t a, uint32_t b) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wideA = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a)), zero);
    const __m128i wideB = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(b)), zero);
    const __m128i product = _mm_srli_epi16(_mm_mullo_epi16(wideA, wideB), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(product, zero)));
}
#endif

}  // namespace pixel
