// The bilinear subtracting pixel step, shared by the fill routine and the
// tests that hold its paths against each other.
//
// From 16.16 coordinates u, v: the texel (u >> 16 & 255, v >> 16 & 255), its
// right neighbour in memory (the next row's first texel at a row's end) and
// the two texels a row below, all wrapping at the texture's 65,536 texels;
// fractions fu = u >> 8 & 255, fv = v >> 8 & 255. Per byte channel, at a
// scale of 128 in 16-bit signed arithmetic:
//   top    = q00 + ((q10 - q00) >> 8) * fu
//   bottom = q01 + ((q11 - q01) >> 8) * fu
//   value  = top + ((bottom - top) >> 8) * fv
// with q = byte * 128, arithmetic shifts, products and differences wrapping
// in 16 bits and the additions saturating; then value >> 7 clamped to
// 0..255 is subtracted from the pixel's byte, saturating at 0.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

struct sBilinearTexels {
    uint32_t p00, p10, p01, p11;
    uint32_t fu, fv;
};

inline sBilinearTexels FetchBilinear(const uint32_t* texture, uint32_t u, uint32_t v) {
    const uint32_t i = ((v >> 8) & 0xFF00u) | ((u >> 16) & 0xFFu);
    return {texture[i], texture[(i + 1) & 0xFFFFu], texture[(i + 256) & 0xFFFFu], texture[(i + 257) & 0xFFFFu],
            (u >> 8) & 0xFFu, (v >> 8) & 0xFFu};
}

inline int16_t Wrap16(int32_t x) { return static_cast<int16_t>(static_cast<uint16_t>(x)); }
inline int16_t Saturate16(int32_t x) { return static_cast<int16_t>(x < -32768 ? -32768 : x > 32767 ? 32767 : x); }

// One channel of the step: the value to subtract, 0..255.
inline uint32_t BilinearChannel(uint32_t b00, uint32_t b10, uint32_t b01, uint32_t b11, uint32_t fu, uint32_t fv) {
    const int16_t q00 = static_cast<int16_t>(b00 * 128), q10 = static_cast<int16_t>(b10 * 128);
    const int16_t q01 = static_cast<int16_t>(b01 * 128), q11 = static_cast<int16_t>(b11 * 128);
    const int16_t f = static_cast<int16_t>(fu), g = static_cast<int16_t>(fv);
    const int16_t top = Saturate16(q00 + Wrap16((Wrap16(q10 - q00) >> 8) * f));
    const int16_t bottom = Saturate16(q01 + Wrap16((Wrap16(q11 - q01) >> 8) * f));
    const int16_t value = Saturate16(top + Wrap16((Wrap16(bottom - top) >> 8) * g));
    const int32_t scaled = value >> 7;
    return static_cast<uint32_t>(scaled < 0 ? 0 : scaled > 255 ? 255 : scaled);
}

inline uint32_t BilinearSubReference(const sBilinearTexels& t, uint32_t pixel) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t value = BilinearChannel((t.p00 >> shift) & 0xFF, (t.p10 >> shift) & 0xFF,
                                               (t.p01 >> shift) & 0xFF, (t.p11 >> shift) & 0xFF, t.fu, t.fv);
        const uint32_t old = (pixel >> shift) & 0xFF;
        out |= (old > value ? old - value : 0) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// The same step with both rows in one register: lanes 0-3 the upper row's
// channels, lanes 4-7 the lower row's.
inline uint32_t BilinearSubSse2(const sBilinearTexels& t, uint32_t pixel) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i left = _mm_slli_epi16(
        _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(t.p01), static_cast<int>(t.p00)), zero), 7);
    const __m128i right = _mm_slli_epi16(
        _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(t.p11), static_cast<int>(t.p10)), zero), 7);
    const __m128i fu = _mm_set1_epi16(static_cast<int16_t>(t.fu));
    const __m128i rows = _mm_adds_epi16(left, _mm_mullo_epi16(_mm_srai_epi16(_mm_sub_epi16(right, left), 8), fu));
    const __m128i bottom = _mm_unpackhi_epi64(rows, rows);
    const __m128i fv = _mm_set1_epi16(static_cast<int16_t>(t.fv));
    const __m128i value = _mm_adds_epi16(rows, _mm_mullo_epi16(_mm_srai_epi16(_mm_sub_epi16(bottom, rows), 8), fv));
    const __m128i bytes = _mm_packus_epi16(_mm_srai_epi16(value, 7), zero);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_subs_epu8(_mm_cvtsi32_si128(static_cast<int>(pixel)), bytes)));
}
#endif

}  // namespace raster
