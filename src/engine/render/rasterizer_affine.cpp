// The affine fill routines: one texture (u, v) or a texture and an
// environment texture (u, v and eu, ev), stepped in 16.16 per pixel.
#include "engine/render/rasterizer.h"
#include "engine/render/rasterizer_pixels_p.h"
#include "engine/render/rasterizer_setup_p.h"

namespace {

using namespace raster;

// N is 2 (u, v) or 4 (u, v, eu, ev). combine(texel, envTexel, pixel).
template <int N, typename Combine>
void FillAffineWith(std::array<sVertex<N>, 3> v, uint32_t* target, const uint32_t* texture,
                    const uint32_t* environment, Combine combine) {
    // FillAffineSpans calls this with a reference to a target pixel and that pixel's stepped
    // coordinates, and the result of combine is written back in place.
    FillAffineSpans<N>(v, target, [&](uint32_t& pixel, uint32_t u, uint32_t w, uint32_t eu, uint32_t ev) {
        const uint32_t texel = Texel(texture, u, w);
        uint32_t envTexel = 0;
        // Only the four-attribute fills read the environment. The two-attribute fills pass
        // nullptr, which is never touched, and their combine gets 0.
        if constexpr (N == 4) envTexel = Texel(environment, eu, ev);
        pixel = combine(texel, envTexel, pixel);
    });
}

}  // namespace

void FillAffineHalf(float x0, float y0, float u0, float v0, float x1, float y1, float u1, float v1, float x2, float y2,
                    float u2, float v2, uint32_t* target, const uint32_t* texture) {
    // The texel is blended through Half with the pixel already in the target.
    FillAffineWith<2>({{{x0, y0, {u0, v0}}, {x1, y1, {u1, v1}}, {x2, y2, {u2, v2}}}}, target, texture, nullptr,
                      [](uint32_t t, uint32_t, uint32_t p) { return Half(t, p); });
}

void FillAffineAdd(float x0, float y0, float u0, float v0, float x1, float y1, float u1, float v1, float x2, float y2,
                   float u2, float v2, uint32_t* target, const uint32_t* texture) {
    // WithPixelOps calls its lambda with an ops object. The combine lambdas capture nothing, so
    // they reach its Add and Mul through decltype(ops), as static members of that type.
    WithPixelOps([&](auto ops) {
        FillAffineWith<2>({{{x0, y0, {u0, v0}}, {x1, y1, {u1, v1}}, {x2, y2, {u2, v2}}}}, target, texture, nullptr,
                          [](uint32_t t, uint32_t, uint32_t p) { return decltype(ops)::Add(t, p); });
    });
}

// Adds texture and environment. The target's old pixel is not read, and it is overwritten.
void FillDualAdd(float x0, float y0, float u0, float v0, float eu0, float ev0, float x1, float y1, float u1, float v1,
                 float eu1, float ev1, float x2, float y2, float u2, float v2, float eu2, float ev2, uint32_t* target,
                 const uint32_t* texture, const uint32_t* environment) {
    WithPixelOps([&](auto ops) {
        // Each vertex carries x, y and four attributes in the order u, v, eu, ev, which the span
        // callback receives as u, w, eu, ev.
        FillAffineWith<4>({{{x0, y0, {u0, v0, eu0, ev0}}, {x1, y1, {u1, v1, eu1, ev1}}, {x2, y2, {u2, v2, eu2, ev2}}}},
                          target, texture, environment,
                          [](uint32_t t, uint32_t e, uint32_t) { return decltype(ops)::Add(t, e); });
    });
}

void FillDualAddHalf(float x0, float y0, float u0, float v0, float eu0, float ev0, float x1, float y1, float u1,
                     float v1, float eu1, float ev1, float x2, float y2, float u2, float v2, float eu2, float ev2,
                     uint32_t* target, const uint32_t* texture, const uint32_t* environment) {
    WithPixelOps([&](auto ops) {
        // The sum of texture and environment is then blended through Half with the existing pixel.
        FillAffineWith<4>({{{x0, y0, {u0, v0, eu0, ev0}}, {x1, y1, {u1, v1, eu1, ev1}}, {x2, y2, {u2, v2, eu2, ev2}}}},
                          target, texture, environment,
                          [](uint32_t t, uint32_t e, uint32_t p) { return Half(decltype(ops)::Add(t, e), p); });
    });
}

void FillDualMultiply(float x0, float y0, float u0, float v0, float eu0, float ev0, float x1, float y1, float u1,
                      float v1, float eu1, float ev1, float x2, float y2, float u2, float v2, float eu2, float ev2,
                      uint32_t* target, const uint32_t* texture, const uint32_t* environment) {
    WithPixelOps([&](auto ops) {
        // Combines texture and environment through Mul, and as with FillDualAdd the old pixel is
        // ignored.
        FillAffineWith<4>({{{x0, y0, {u0, v0, eu0, ev0}}, {x1, y1, {u1, v1, eu1, ev1}}, {x2, y2, {u2, v2, eu2, ev2}}}},
                          target, texture, environment,
                          [](uint32_t t, uint32_t e, uint32_t) { return decltype(ops)::Mul(t, e); });
    });
}
