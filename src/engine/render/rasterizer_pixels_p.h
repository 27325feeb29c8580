// Per-byte pixel arithmetic as the fill routines, lines and sprites use it:
// the operations of base/pixel.h grouped by SIMD path, so that a fill picks
// its path once per triangle and its inner loop calls plain inline code.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/pixel.h"
#include "base/simd.h"

namespace raster {

using pixel::Half;

// The per-byte operations of one path, as a type the fills are
// instantiated with.
struct sPixelOpsReference {
    static uint32_t Add(uint32_t a, uint32_t b) { return pixel::AddReference(a, b); }
    static uint32_t Sub(uint32_t a, uint32_t b) { return pixel::SubReference(a, b); }
    static uint32_t Mul(uint32_t a, uint32_t b) { return pixel::MulReference(a, b); }
};
#if defined(__SSE2__)
struct sPixelOpsSse2 {
    static uint32_t Add(uint32_t a, uint32_t b) { return pixel::AddSse2(a, b); }
    static uint32_t Sub(uint32_t a, uint32_t b) { return pixel::SubReference(a, b); }
    static uint32_t Mul(uint32_t a, uint32_t b) { return pixel::MulSse2(a, b); }
};
#endif

// Calls fill(ops) with the operations of the active SIMD path; both give
// the same bytes.
template <typename Fill>
void WithPixelOps(Fill&& fill) {
#if defined(__SSE2__)
    if (ActiveSimdPath() != SimdPath::Reference) {
        fill(sPixelOpsSse2{});
        return;
    }
#endif
    fill(sPixelOpsReference{});
}

// Texel at 16.16 coordinates; the integer parts wrap every 256 texels.
inline uint32_t Texel(const uint32_t* texture, uint32_t u, uint32_t v) {
    return texture[((v >> 8) & 0xFF00u) | ((u >> 16) & 0xFFu)];
}

// Float to 16.16 by truncation. Out-of-range and NaN values (which only
// degenerate triangles produce) give defined results instead of undefined
// behaviour: saturated, NaN as 0. Scaling by 2^16 is exact in float (an
// overflow to infinity saturates as the huge value would), and no float
// lies strictly between 2^31 - 1 and 2^31, so float arithmetic gives the
// same results as double would.
// The common case takes one test: NaN fails it as well as the range.
inline int32_t ToFixed(float value) {
    const float scaled = value * 65536.0f;
    if (std::fabs(scaled) < 2147483648.0f) return static_cast<int32_t>(scaled);
    if (!(scaled == scaled)) return 0;
    return scaled > 0.0f ? INT32_MAX : INT32_MIN;
}

}  // namespace raster
