/*
 * Grows and applies the burn wipe's blotch grids, with plain loops and SSE2 versions chosen on
 * every step by the active SIMD path. Apply flips which grid is current, seeds ten random cells,
 * grows next from current and subtracts next from the frame, so the following call grows from what
 * was just applied. Frame pixel (x, y) sits at grid row y + 1, column x + 1, and the border cells
 * stay zero because growth never writes them.
 */
#include "effects/theend/burn_wipe.h"

#include <cstring>

#include "base/frame.h"
#include "base/simd.h"
#include "support/random.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace burn_detail {

constexpr int kW = cBurnWipe::kColumns;

void GrowReference(const uint8_t* current, uint8_t* next) {
    for (int y = 1; y < cBurnWipe::kRows - 1; ++y)
        for (int x = 1; x < kW - 1; ++x) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) sum += current[(y + dy) * kW + x + dx];
            // Nine cells divided by eight: a 255 cell among 255s gives 2295 >> 3 = 286, which is
            // capped to 255. A lone 255 among zeros gives 31 to each of its nine cells.
            sum >>= 3;
            next[y * kW + x] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
        }
}

void BurnReference(uint32_t* frame, const uint8_t* grid) {
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            // The +1 offsets skip the border, so grid rows 1 to 384 map to frame rows 0 to 383.
            const uint32_t cell = grid[(y + 1) * kW + x + 1];
            uint32_t& p = frame[y * kFrameWidth + x];
            uint32_t out = p & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t c = (p >> shift) & 0xFF;
                // Each colour byte is reduced with saturation: a cell of 100 takes 128 to 28, and
                // takes 60 to 0.
                out |= (c > cell ? c - cell : 0) << shift;
            }
            p = out;
        }
}

#if defined(__SSE2__)
void GrowSse2(const uint8_t* current, uint8_t* next) {
    const __m128i zero = _mm_setzero_si128();
    // 512 interior columns per row: 32 blocks of 16 cells from column 1.
    for (int y = 1; y < cBurnWipe::kRows - 1; ++y)
        for (int x = 1; x + 16 <= kW - 1; x += 16) {
            __m128i lo = zero, hi = zero;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const __m128i v =
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(current + (y + dy) * kW + x + dx));
                    lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(v, zero));
                    hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(v, zero));
                }
            // At most 9 x 255 = 2,295 before the shift: the lanes never wrap,
            // and the unsigned pack caps at 255.
            const __m128i cells = _mm_packus_epi16(_mm_srli_epi16(lo, 3), _mm_srli_epi16(hi, 3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(next + y * kW + x), cells);
        }
}

void BurnSse2(uint32_t* frame, const uint8_t* grid) {
    // Four pixels at a time: each cell spread over its pixel's three colour
    // bytes (the top byte gets 0, so it is kept).
    const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
    for (int y = 0; y < kFrameHeight; ++y) {
        const uint8_t* cells = grid + (y + 1) * kW + 1;
        uint32_t* row = frame + y * kFrameWidth;
        for (int x = 0; x < kFrameWidth; x += 4) {
            uint32_t four;
            // memcpy reads the four cells with no alignment or aliasing assumptions.
            std::memcpy(&four, cells + x, 4);
            __m128i c = _mm_cvtsi32_si128(static_cast<int>(four));
            c = _mm_unpacklo_epi8(c, c);   // each cell twice
            c = _mm_unpacklo_epi16(c, c);  // four times: one 32-bit lane per pixel
            c = _mm_and_si128(c, colourBytes);
            __m128i* p = reinterpret_cast<__m128i*>(row + x);
            _mm_storeu_si128(p, _mm_subs_epu8(_mm_loadu_si128(p), c));
        }
    }
}
#else
void GrowSse2(const uint8_t* current, uint8_t* next) { GrowReference(current, next); }
void BurnSse2(uint32_t* frame, const uint8_t* grid) { BurnReference(frame, grid); }
#endif

}  // namespace burn_detail

cBurnWipe::cBurnWipe() {
    // Both grids start all zero, the border included.
    for (auto& grid : grids_) grid.assign(static_cast<size_t>(kColumns) * kRows, 0);
}

void cBurnWipe::Apply(uint32_t* frame, uint32_t now) {
    if (!started_) {
        started_ = true;
        last_ = now;
    }
    // The difference is taken modulo 2^32, so it stays small across a wrap of the millisecond
    // clock.
    if (now - last_ <= 1) return;
    // Flipping first makes current the grid that the previous step wrote as next, so growth
    // continues from what was last applied, and Latest() then names the grid applied below.
    current_ ^= 1;
    uint8_t* current = grids_[current_].data();
    uint8_t* next = grids_[current_ ^ 1].data();
    for (int i = 0; i < 10; ++i) {
        const int x = RandomInt() % kFrameWidth;
        const int y = RandomInt() % kFrameHeight;
        // The seed positions are offset by one past the border, so they always land on interior
        // cells.
        current[(y + 1) * kColumns + x + 1] = next[(y + 1) * kColumns + x + 1] = 255;
    }
    // Any path other than Reference takes the SSE2 functions, which fall back to the plain loops
    // when SSE2 is not compiled in.
    const bool simd = ActiveSimdPath() != SimdPath::Reference;
    if (simd) {
        burn_detail::GrowSse2(current, next);
        burn_detail::BurnSse2(frame, next);
    } else {
        burn_detail::GrowReference(current, next);
        burn_detail::BurnReference(frame, next);
    }
    // last_ moves only when a step actually ran, so skipped calls do not push the next step back.
    last_ = now;
}
