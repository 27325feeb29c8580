// The polygon routines' draw functions: thin adapters from a face's
// corners to the fill routines, one call per fan triangle.
#include "engine/render/polygon_fills_p.h"

#include "engine/render/lines.h"
#include "engine/render/rasterizer.h"
#include "engine/render/textures.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh.h"
#include "engine/scene/render_item.h"
#include "support/truncate.h"

namespace {

// Texture coordinates arrive as 0..1 for one copy of the texture.
constexpr float kTexels = 255.0f;

// intensity x component, truncated. A ".mtl" colour outside 0..1 (or not a
// number) makes the product leave the 32-bit range: its low 32 bits are
// kept, as the processor's own conversion keeps them, instead of the
// undefined behaviour of a plain cast. Within range the two agree.
uint32_t Channel(float intensity, float component) {
    // The float product is widened to double before it is truncated, so for example 255 x 0.5 =
    // 127.5 gives 127.
    return TruncToLow32(static_cast<double>(intensity * component));
}

// Packs the three channels as 0x00RRGGBB, so at intensity 255 a colour of (1, 0.5, 0) gives
// 0xFF7F00. The channels are added rather than or-ed, so a channel above 255 runs into the bits of
// the channel above it.
uint32_t Colour(float intensity, const sMaterial& m) {
    return (Channel(intensity, m.red) << 16) + (Channel(intensity, m.green) << 8) + Channel(intensity, m.blue);
}

// Brightness comes from the face's camera-space normal. A normal pointing straight at the camera
// (z = -1) gives 255, and z = -0.5 gives 127.5. A normal turned away gives a negative value, which
// is clamped to 0. An item without a face is drawn at full brightness.
uint32_t LitColour(const sRenderItem& item, const sMaterial& m) {
    float intensity = item.face ? -item.face->cameraNormal.z * 255.0f : 255.0f;
    // The test is written negated so that a NaN normal also ends at 0.
    if (!(intensity > 0.0f)) intensity = 0.0f;
    if (intensity > 255.0f) intensity = 255.0f;
    return Colour(intensity, m);
}

// A material without the texture its routine needs draws nothing.
const uint32_t* Texels(const sTexture* texture) { return texture ? texture->texels.data() : nullptr; }

// Splits a face into triangles that share corner 0, reading corners 0 to triangles + 1. A quad
// with triangles = 2 gives (0, 1, 2) and (0, 2, 3), and a count of 0 or less draws nothing.
template <typename Fill>
void Fan(const sCorner* c, int triangles, Fill fill) {
    for (int i = 1; i <= triangles; ++i) fill(c[0], c[i], c[i + 1]);
}

// The whole face gets one colour, and only the screen positions of each corner's vertex reach the
// fill.
template <auto Fill>
void FlatFan(const sCorner* c, int triangles, uint32_t colour, uint32_t* target) {
    Fan(c, triangles, [&](const sCorner& a, const sCorner& b, const sCorner& d) {
        Fill(a.transformed->screenX, a.transformed->screenY, b.transformed->screenX, b.transformed->screenY,
             d.transformed->screenX, d.transformed->screenY, target, colour);
    });
}

// Perspective with the corner's texture coordinates, or with the vertex's
// environment coordinates.
template <auto Fill, bool kEnvironment>
void PerspectiveFan(const sCorner* c, int triangles, const uint32_t* texture, uint32_t* target) {
    if (!texture) return;
    Fan(c, triangles, [&](const sCorner& a, const sCorner& b, const sCorner& d) {
        // Environment coordinates belong to the shared vertex and are set by the transform pass.
        // Texture coordinates belong to the face's corner, so one vertex can carry different ones
        // in different faces. Both are scaled to texels, so 0.5 becomes 127.5.
        auto u = [](const sCorner& k) { return (kEnvironment ? k.transformed->u : k.u) * kTexels; };
        auto v = [](const sCorner& k) { return (kEnvironment ? k.transformed->v : k.v) * kTexels; };
        // The vertex's camera depth goes with each corner for the perspective correction.
        const sVertex &p = *a.transformed, &q = *b.transformed, &r = *d.transformed;
        Fill(p.screenX, p.screenY, p.z, u(a), v(a), q.screenX, q.screenY, q.z, u(b), v(b), r.screenX, r.screenY, r.z,
             u(d), v(d), target, texture);
    });
}

// The environment coordinates are passed without depth, so the fill interpolates them linearly
// across the screen.
template <auto Fill>
void EnvironmentAffineFan(const sCorner* c, int triangles, const uint32_t* texture, uint32_t* target) {
    if (!texture) return;
    Fan(c, triangles, [&](const sCorner& a, const sCorner& b, const sCorner& d) {
        const sVertex &p = *a.transformed, &q = *b.transformed, &r = *d.transformed;
        Fill(p.screenX, p.screenY, p.u * kTexels, p.v * kTexels, q.screenX, q.screenY, q.u * kTexels, q.v * kTexels,
             r.screenX, r.screenY, r.u * kTexels, r.v * kTexels, target, texture);
    });
}

// The texture is sampled at the corner's coordinates and the second map at the vertex's
// environment coordinates. Both maps must be present, or the face is skipped.
template <auto Fill>
void DualFan(const sCorner* c, int triangles, const sMaterial& m, uint32_t* target) {
    const uint32_t* texture = Texels(m.texture);
    const uint32_t* environment = Texels(m.secondMap);
    if (!texture || !environment) return;
    Fan(c, triangles, [&](const sCorner& a, const sCorner& b, const sCorner& d) {
        const sVertex &p = *a.transformed, &q = *b.transformed, &r = *d.transformed;
        Fill(p.screenX, p.screenY, a.u * kTexels, a.v * kTexels, p.u * kTexels, p.v * kTexels, q.screenX, q.screenY,
             b.u * kTexels, b.v * kTexels, q.u * kTexels, q.v * kTexels, r.screenX, r.screenY, d.u * kTexels,
             d.v * kTexels, r.u * kTexels, r.v * kTexels, target, texture, environment);
    });
}

}  // namespace

void DrawWireframe(const sCorner* c, int triangles, const sRenderItem&, const sMaterial&, uint32_t* target) {
    // Corner 0 to 1, then around the fan; the closing edge back to corner 0
    // is left out, so a lone triangle shows two edges.
    DrawLine(c[0].transformed->screenX, c[0].transformed->screenY, c[1].transformed->screenX,
             c[1].transformed->screenY, target);
    // A quad (triangles = 2) gets the edges 0-1, 1-2 and 2-3.
    for (int i = 1; i <= triangles; ++i)
        DrawLine(c[i].transformed->screenX, c[i].transformed->screenY, c[i + 1].transformed->screenX,
                 c[i + 1].transformed->screenY, target);
}

void DrawFlatUnlit(const sCorner* c, int triangles, const sRenderItem&, const sMaterial& m, uint32_t* target) {
    // At full intensity the material colour itself is added to what the target holds.
    FlatFan<FillFlatAdd>(c, triangles, Colour(255.0f, m), target);
}
void DrawFlatLit(const sCorner* c, int triangles, const sRenderItem& item, const sMaterial& m, uint32_t* target) {
    // The face is shaded by its normal through LitColour.
    FlatFan<FillFlat>(c, triangles, LitColour(item, m), target);
}
void DrawFlatLitHalf(const sCorner* c, int triangles, const sRenderItem& item, const sMaterial& m, uint32_t* target) {
    FlatFan<FillFlatHalf>(c, triangles, LitColour(item, m), target);
}
void DrawEnvironmentPerspective(const sCorner* c, int triangles, const sRenderItem&, const sMaterial& m,
                                uint32_t* target) {
    // The environment routines take the material's first texture, not secondMap, and address it
    // with the vertices' environment coordinates.
    PerspectiveFan<FillPerspective, true>(c, triangles, Texels(m.texture), target);
}
void DrawEnvironmentAffineAdd(const sCorner* c, int triangles, const sRenderItem&, const sMaterial& m,
                              uint32_t* target) {
    EnvironmentAffineFan<FillAffineAdd>(c, triangles, Texels(m.texture), target);
}
void DrawEnvironmentAffineHalf(const sCorner* c, int triangles, const sRenderItem&, const sMaterial& m,
                               uint32_t* target) {
    EnvironmentAffineFan<FillAffineHalf>(c, triangles, Texels(m.texture), target);
}
void DrawDualAdd(const sCorner* c, int triangles, const sRenderItem&, const sMaterial& m, uint32_t* target) {
    DualFan<FillDualAdd>(c, triangles, m, target);
}
void DrawDualAddHalf(const sCorner* c, int triangles, const sRenderItem&, const sMaterial& m, uint32_t* target) {
    DualFan<FillDualAddHalf>(c, triangles, m, target);
}
void DrawDualMultiply(const sCorner* c, int triangles, const sRenderItem&, const sMaterial& m, uint32_t* target) {
    DualFan<FillDualMultiply>(c, triangles, m, target);
}
void DrawTexturePerspective(const sCorner* c, int triangles, const sRenderItem&, const sMaterial& m,
                            uint32_t* target) {
    // Uses the same fill as the environment routine, fed with the corners' own texture coordinates
    // instead.
    PerspectiveFan<FillPerspective, false>(c, triangles, Texels(m.texture), target);
}
void DrawTexturePerspectiveHalf(const sCorner* c, int triangles, const sRenderItem&, const sMaterial& m,
                                uint32_t* target) {
    PerspectiveFan<FillPerspectiveHalf, false>(c, triangles, Texels(m.texture), target);
}
void DrawTexturePerspectiveAdd(const sCorner* c, int triangles, const sRenderItem&, const sMaterial& m,
                               uint32_t* target) {
    PerspectiveFan<FillPerspectiveAdd, false>(c, triangles, Texels(m.texture), target);
}
