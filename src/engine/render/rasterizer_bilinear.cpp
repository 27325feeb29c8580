// The bilinear subtracting fill: an affine texture, filtered between four
// texels, subtracted from the target. Spans are clamped to the target's
// columns: a span ending at the target width would otherwise take one pixel
// past the row.
#include "base/simd.h"
#include "engine/render/rasterizer.h"
#include "engine/render/rasterizer_bilinear_p.h"
#include "engine/render/rasterizer_pixels_p.h"
#include "engine/render/rasterizer_setup_p.h"

namespace {

using namespace raster;

template <typename Step>
void FillBilinearWith(std::array<sVertex<2>, 3> v, uint32_t* target, const uint32_t* texture, Step step) {
    std::array<float, 2> gradient{};
    sSpan* spans = SpanBuffer();
    int32_t firstRow = 0;
    const int32_t rows = SetUpTriangle<2>(
        v, gradient, kSpanRecords, firstRow,
        [&](int32_t index, int32_t xStart, int32_t xEnd, const std::array<float, 2>& values) {
            sSpan& s = spans[index];
            s.xStart = SpanX(xStart);
            s.xEnd = SpanX(xEnd);
            s.u = ToFixed(values[0]);
            s.v = ToFixed(values[1]);
        });
    if (rows == 0) return;
    const uint32_t du = static_cast<uint32_t>(ToFixed(gradient[0]));
    const uint32_t dv = static_cast<uint32_t>(ToFixed(gradient[1]));
    for (int32_t i = 0; i < rows; ++i) {
        const sSpan& s = spans[i];
        int32_t xStart = s.xStart >> 16;
        int32_t xEnd = s.xEnd >> 16;
        const uint32_t skipped = static_cast<uint32_t>(ClipSpan(xStart, xEnd));
        uint32_t u = static_cast<uint32_t>(s.u) + skipped * du;
        uint32_t w = static_cast<uint32_t>(s.v) + skipped * dv;
        uint32_t* row = target + static_cast<intptr_t>(firstRow + i) * g_targetWidth;
        for (int32_t x = xStart; x < xEnd; ++x) {
            row[x] = step(FetchBilinear(texture, u, w), row[x]);
            u += du;
            w += dv;
        }
    }
}

}  // namespace

void FillBilinearSub(float x0, float y0, float u0, float v0, float x1, float y1, float u1, float v1, float x2, float y2,
                     float u2, float v2, uint32_t* target, const uint32_t* texture) {
    const std::array<sVertex<2>, 3> corners{{{x0, y0, {u0, v0}}, {x1, y1, {u1, v1}}, {x2, y2, {u2, v2}}}};
#if defined(__SSE2__)
    if (ActiveSimdPath() != SimdPath::Reference) {
        FillBilinearWith(corners, target, texture, BilinearSubSse2);
        return;
    }
#endif
    FillBilinearWith(corners, target, texture, BilinearSubReference);
}
