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
void FillBilinearWith(const std::array<sVertex<2>, 3>& v, uint32_t* target, const uint32_t* texture, Step step) {
    FillAffineSpans<2>(v, target, [&](uint32_t& pixel, uint32_t u, uint32_t w, uint32_t, uint32_t) {
        pixel = step(FetchBilinear(texture, u, w), pixel);
    });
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
