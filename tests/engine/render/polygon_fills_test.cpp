/*
 * Draws one fixed triangle through single polygon routines, each on a fresh sFace, and checks
 * chosen pixels of its 32 x 32 buffer. The checks cover the flat colour from the face normal,
 * colours that overflow a channel, which coordinates each textured routine samples, a missing
 * texture and the wireframe's edges. The buffer starts at 0x11, so a pixel that was added to shows
 * that background in its result.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "base/pixel.h"
#include "engine/render/lines.h"
#include "engine/render/polygon_routines.h"
#include "engine/render/rasterizer_pixels_p.h"
#include "engine/render/render_state.h"
#include "engine/render/textures.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh.h"
#include "engine/scene/render_item.h"

namespace {

// One triangle (2, 2), (20, 2), (2, 20) at depth 1: corner coordinates 0.5
// (texel 127.5) and environment coordinates 0.1 (texel 25.5) everywhere.
struct sFace {
    sVertex vertices[3];
    sCorner corners[3];
    sPoly poly;
    sRenderItem item;
    sMaterial material;
    sTexture texture, environment;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(32 * 32, 0x11u);

    // Vertex u and v hold the environment coordinates and corner u and v the texture ones, so
    // routines that read different pairs give different texels.
    sFace() {
        const float xy[3][2] = {{2, 2}, {20, 2}, {2, 20}};
        for (int i = 0; i < 3; ++i) {
            vertices[i].screenX = xy[i][0];
            vertices[i].screenY = xy[i][1];
            vertices[i].z = 1.0f;
            vertices[i].u = vertices[i].v = 0.1f;
            corners[i].transformed = &vertices[i];
            corners[i].u = corners[i].v = 0.5f;
        }
        item.face = &poly;
        texture.texels.resize(256 * 256);
        // Texel i holds i + 1, so the texel at column c and row r reads r * 256 + c + 1, and no
        // texel is zero.
        for (uint32_t i = 0; i < 256 * 256; ++i) texture.texels[i] = i + 1;
        environment.texels = texture.texels;
        material.texture = &texture;
        material.secondMap = &environment;
        // The target size is global state, so each face sets it to its own buffer again before any
        // draw.
        g_targetWidth = 32;
        g_targetHeight = 32;
    }
    void Draw(ePolygonRoutine routine) {
        // A count of 1 passes a single triangle built from the three corners.
        g_polygonRoutines[routine].draw(corners, 1, item, material, pixels.data());
    }
    uint32_t At(int x, int y) const { return pixels[y * 32 + x]; }
};

// Coordinate 0.5 scales to texel 127.5, which truncates to column and row 127; 0.1 gives 25.5 and
// truncates to 25.
constexpr uint32_t kTexel127 = 127u * 256u + 127u + 1u;
constexpr uint32_t kTexel25 = 25u * 256u + 25u + 1u;

TEST(PolygonFillsTest, FlatColourFromFaceNormal) {
    sFace f;
    f.material.red = 1.0f;
    f.material.green = 0.5f;
    f.poly.cameraNormal = cVector(0, 0, -0.5f);
    f.Draw(kFlatLit);
    // Intensity 0.5 gives red 255 x 0.5 = 127 (0x7F) and green 255 x 0.5 x 0.5 = 63.75, truncated
    // to 63 (0x3F). Pixel (2, 2) is the corner itself, which is not covered.
    EXPECT_EQ(f.At(3, 3), 0x007F3F00u);
    EXPECT_EQ(f.At(2, 2), 0x11u);

    f.poly.cameraNormal = cVector(0, 0, 0.5f);  // facing away: intensity 0
    f.Draw(kFlatLit);
    EXPECT_EQ(f.At(3, 3), 0u);

    sFace unlit;
    unlit.material.blue = 1.0f;
    unlit.Draw(kFlatUnlit);
    EXPECT_EQ(unlit.At(3, 3), 0x000000FFu);  // blue saturates
}

// ".mtl" colours are not checked: products outside the 32-bit range (or not
// numbers) keep their low 32 bits as the processor's conversion does,
// instead of undefined behaviour. 2.0 spills one bit into the next byte up.
TEST(PolygonFillsTest, ColoursOutOfRangeKeepTheirLowBits) {
    sFace f;
    f.material.red = 2.0f;                                 // 510 = 0x1FE
    f.material.green = std::numeric_limits<float>::quiet_NaN();  // 0
    f.material.blue = 1e10f;                               // 2.55e12: low bits only
    f.Draw(kFlatUnlit);
    // Going through a 64-bit integer keeps the low 32 bits of the whole product as the expected
    // value.
    const uint32_t blue = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<double>(255.0f * 1e10f)));
    EXPECT_EQ(f.At(3, 3), pixel::AddReference(0x11u, (0x1FEu << 16) + blue));  // added to the target
}

TEST(PolygonFillsTest, TexturedRoutinesPickTheirCoordinates) {
    sFace texture;
    texture.Draw(kTexturePerspective);
    EXPECT_EQ(texture.At(5, 5), kTexel127);
    sFace environment;
    environment.Draw(kEnvironmentPerspective);
    EXPECT_EQ(environment.At(5, 5), kTexel25);
    sFace affine;
    affine.Draw(kEnvironmentAffineAdd);
    // The affine routine adds the environment texel to the background, while the dual routine adds
    // the two texels and ignores the background.
    EXPECT_EQ(affine.At(5, 5), raster::sPixelOpsReference::Add(kTexel25, 0x11u));
    sFace dual;
    dual.Draw(kDualAdd);
    EXPECT_EQ(dual.At(5, 5), raster::sPixelOpsReference::Add(kTexel127, kTexel25));

    sFace missing;  // no texture: nothing drawn
    missing.material.texture = nullptr;
    missing.Draw(kTexturePerspective);
    missing.Draw(kDualMultiply);
    for (uint32_t p : missing.pixels) ASSERT_EQ(p, 0x11u);
}

TEST(PolygonFillsTest, WireframeDrawsTwoEdges) {
    SetLineColor(1, 1, 1);
    sFace f;
    std::fill(f.pixels.begin(), f.pixels.end(), 0u);
    f.Draw(kWireframe);
    EXPECT_NE(f.At(10, 2) | f.At(10, 3), 0u);    // corner 0 to corner 1
    EXPECT_NE(f.At(11, 11) | f.At(11, 12), 0u);  // corner 1 to corner 2
    // Corner 2 to corner 0 would run down column 2, so this area stays black.
    for (int y = 6; y <= 16; ++y)                 // no edge back to corner 0
        for (int x = 0; x <= 4; ++x) EXPECT_EQ(f.At(x, y), 0u) << x << "," << y;
}

}  // namespace
