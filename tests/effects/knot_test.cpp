// The knot: the displacement from the height picture's blue byte at the
// scrolled texture coordinates, and KNOTBLACK's exact 1.0.
#include "effects/knot/knot.h"

#include <gtest/gtest.h>

#include "engine/scene/mesh.h"
#include "resources/sized_picture.h"
#include "scene_effect_fixture.h"

namespace {

// Checks the displacement against a hand computation of the row, column and height for two
// vertices.
TEST(Knot, PushesEachVertexAlongItsRestNormalByTheScrolledHeight) {
    std::vector<uint32_t> heights(256 * 256);
    // The red and green bytes are all ones, so only the low (blue) byte can change the expected
    // displacement.
    for (uint32_t i = 0; i < heights.size(); ++i) heights[i] = 0xFFFF00u | ((i * 7 + (i >> 8) * 3) & 0xFF);
    c3dObject mesh;
    mesh.SetVertexCount(2);
    std::vector<sVertex> rest(2);
    // Vertex 0 has its normal along z; vertex 1 has a unit normal in the xy plane and texture
    // coordinates near the edges, so the scroll wraps: its row is 1002 & 255 = 234 and its column
    // 553 & 255 = 41.
    rest[0].x = 1, rest[0].y = 2, rest[0].z = 3, rest[0].nz = 1, rest[0].u = 0.25f, rest[0].v = 0.5f;
    rest[1].nx = 0.6f, rest[1].ny = -0.8f, rest[1].u = 0.99f, rest[1].v = 0.01f;
    const float sx = 300.7f, sy = 1000.2f;
    DisplaceKnot(mesh, rest, heights, sx, sy);
    for (int i = 0; i < 2; ++i) {
        const sVertex& p = rest[i];
        // Row from v, column from u, both wrapped to the picture.
        const int row = static_cast<int>(p.v * 255.0f + sy) & 0xFF;
        const int column = static_cast<int>(p.u * 255.0f + sx) & 0xFF;
        // The push runs from 0.1 (blue 0) up to 0.1 + 255 / 6 = 42.6 (blue 255).
        const double d = 0.1 + (heights[row * 256 + column] & 0xFF) * 0.16666666666666666;
        // Exact equality: the expected position is worked in double and rounded to float, so the
        // effect has to do the same arithmetic.
        EXPECT_EQ(mesh.vertices[i].x, static_cast<float>(p.x + p.nx * d)) << i;
        EXPECT_EQ(mesh.vertices[i].y, static_cast<float>(p.y + p.ny * d)) << i;
        EXPECT_EQ(mesh.vertices[i].z, static_cast<float>(p.z + p.nz * d)) << i;
    }
}

// Only exactly 1.0 turns the knot black on white.
TEST(Knot, BlackOnWhiteOnlyAtExactlyOne) {
    cSceneEffectFixture fixture({}, std::span<const sParameter>(kKnotModule.parameters), 1000);
    WriteTestScene("knot", {.meshes = {TestSquare("bla", 20)}});
    WriteTestPicture("knot.png", 256, 256, 1);
    cKnotEffect knot;
    knot.Init();
    // The final 0.0 shows that the white background does not stay once the value leaves 1.0.
    for (float value : {0.0f, 0.999f, 1.0f, 0.0f}) {
        knot::black = value;
        fixture.clock.Advance(40);
        knot.Render(fixture.frame());
        // Pixel 0 is a corner the square does not cover; the centre pixel is covered, so it must
        // differ from the background.
        const uint32_t background = value == 1.0f ? 0xFFFFFFu : 0u;
        EXPECT_EQ(fixture.frame()[0], background) << value;
        EXPECT_NE(fixture.frame()[192 * 512 + 256], background) << value;
    }
    knot.Stop();
}

}  // namespace
