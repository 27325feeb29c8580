// The breathing torus: the supertoroid's vertex and corner order, the
// near-zero rule, and the subtraction from what the frame holds.
#include "effects/toroid/toroid.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/scene/material.h"
#include "engine/scene/mesh.h"
#include "scene_effect_fixture.h"
#include "test_util.h"

namespace {

TEST(Supertoroid, VerticesAndCornersInTheirOrder) {
    sMaterial material;
    c3dObject mesh;
    mesh.name = "bla";
    mesh.SetVertexCount(3);
    mesh.SetFaceCount(1);
    mesh.SetMaterial(&material);
    BuildSupertoroid(mesh, "toroid.ooz");
    ASSERT_EQ(mesh.vertexCount, 512);
    ASSERT_EQ(mesh.faceCount, 1024);
    for (const sPoly& f : mesh.faces) ASSERT_EQ(f.material, &material);
    EXPECT_EQ(mesh.vertices[77].r, 1.0f);

    // Ring 8 lies at a quarter turn, where the float angle's cosine is about
    // -4e-8: below 1e-5 it counts as 0, so x is exactly 0. Tube step 4 is
    // the top of the tube (z = r) and tube step 0 the outer rim (R + r).
    EXPECT_EQ(mesh.vertices[8 * 16 + 0].x, 0.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[8 * 16 + 0].y, 70.0f);
    EXPECT_EQ(mesh.vertices[16 * 16 + 4].y, 0.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[16 * 16 + 4].x, -50.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[16 * 16 + 4].z, 20.0f);

    // Corners stored in reverse: face 0 is (17, 1, 0) reversed, face 1 is
    // (16, 17, 0) reversed, and the last pair wraps both ways.
    auto corners = [&](int f) {
        const sPoly& p = mesh.faces[f];
        return std::array<uint32_t, 3>{p.corners[0].vertexIndex, p.corners[1].vertexIndex, p.corners[2].vertexIndex};
    };
    EXPECT_EQ(corners(0), (std::array<uint32_t, 3>{0, 1, 17}));
    EXPECT_EQ(corners(1), (std::array<uint32_t, 3>{0, 17, 16}));
    EXPECT_EQ(corners(1022), (std::array<uint32_t, 3>{511, 496, 0}));
    EXPECT_EQ(corners(1023), (std::array<uint32_t, 3>{511, 0, 15}));
    EXPECT_EQ(mesh.faces[5].corners[2].source, &mesh.vertices[mesh.faces[5].corners[2].vertexIndex]);

    // Away from the axes the exponents shape the positions:
    // x = (R + r |cos u|^nt) |cos v|^nr with the signs of the cosines.
    SupertoroidPositions(mesh, 50.0f, 25.0f, 3.0f, 0.3f);
    const float v = 3 * 6.2831855f / 32, u = 2 * 6.2831855f / 16;
    const double radius = 50.0 + 25.0 * std::pow(std::cos(u), 0.3);
    EXPECT_EQ(mesh.vertices[3 * 16 + 2].x, static_cast<float>(radius * std::pow(std::cos(v), 3.0)));
    EXPECT_EQ(mesh.vertices[3 * 16 + 2].z, static_cast<float>(25.0 * std::pow(std::sin(u), 0.3)));
    const float u6 = 6 * 6.2831855f / 16;  // cos(u6) < 0
    EXPECT_LT(mesh.vertices[3 * 16 + 6].x, mesh.vertices[3 * 16 + 2].x);
    EXPECT_EQ(mesh.vertices[3 * 16 + 6].z, static_cast<float>(25.0 * std::pow(std::sin(u6), 0.3)));

    c3dObject empty;
    empty.name = "bla";
    ExpectFatal([&] { BuildSupertoroid(empty, "toroid.ooz"); }, "toroid.ooz");
}

TEST(Toroid, DarkensWhatTheFrameHoldsWhereItIsDrawn) {
    cSceneEffectFixture fixture({}, {}, 1000);
    WriteTestScene("toroid", {.meshes = {TestSquare("bla", 1)}});
    cToroidEffect toroid;
    toroid.Init();
    uint32_t* frame = fixture.frame();
    int darkened = 0, kept = 0;
    for (uint32_t t : {1000u, 2500u}) {
        fixture.clock.Set(t);
        std::fill(frame, frame + kFramePixels, 0x00C0A080u);
        toroid.Render(frame);
        // The hole in the middle and the corners keep the picture; the ring
        // is darker (a white torus takes everything away).
        EXPECT_EQ(frame[192 * 512 + 256], 0x00C0A080u);
        EXPECT_EQ(frame[0], 0x00C0A080u);
        for (int i = 0; i < kFramePixels; ++i) {
            if (frame[i] == 0x00C0A080u) ++kept;
            else if ((frame[i] & 0xFF) < 0x80) ++darkened;
        }
    }
    EXPECT_GT(darkened, 20000);
    EXPECT_GT(kept, 100000);
    toroid.Stop();
    toroid.Render(frame);  // released: draws nothing, touches nothing
}

}  // namespace
