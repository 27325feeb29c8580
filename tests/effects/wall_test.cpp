// The wall: the cross-fade weight, the 6 x 6 wave, the cross-faded picture
// written into the material's texture, and the 28/256 trail.
#include "effects/wall/wall.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/framebuffer.h"
#include "engine/render/textures.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene.h"
#include "resources/sized_picture.h"
#include "scene_effect_fixture.h"
#include "test_util.h"

namespace {

// Builds a 6 x 6 grid of vertices 40 units apart, spanning -100 to 100 in x and z with uv 0 to 1
// in steps of 0.2, and splits each of the 5 x 5 cells into two triangles, for 36 vertices and 50
// faces.
sTestMesh Grid() {
    sTestMesh m;
    m.name = "wall";
    m.material = "wall";
    for (int k = 0; k < 6; ++k)
        for (int c = 0; c < 6; ++c) {
            m.vertices.push_back({c * 40.0f - 100.0f, 0.0f, k * 40.0f - 100.0f});
            m.uv.push_back({c / 5.0f, k / 5.0f});
        }
    for (uint16_t k = 0; k < 5; ++k)
        for (uint16_t c = 0; c < 5; ++c) {
            // For cell (k, c) the corner a = k * 6 + c gives triangles (a, a + 6, a + 1) and (a +
            // 1, a + 6, a + 7); cell (0, 0) gives (0, 6, 1) and (1, 6, 7).
            const uint16_t a = k * 6 + c;
            m.faces.push_back({a, static_cast<uint16_t>(a + 6), static_cast<uint16_t>(a + 1)});
            m.faces.push_back({static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 6), static_cast<uint16_t>(a + 7)});
        }
    return m;
}

TEST(Wall, FadeWeightAndWave) {
    struct {
        uint32_t t;
        int weight;
    } weights[] = {{0, 128}, {1571, 254}, {4712, 1}, {3142, 127}};
    for (const auto& w : weights) EXPECT_EQ(WallFadeWeight(w.t), w.weight) << w.t;

    c3dObject mesh;
    mesh.SetVertexCount(36);
    for (float steps : {50.0f, 10.0f, 0.0f}) {
        WaveWall(mesh, 12345, steps);
        for (int k = 0; k < 6; ++k)
            for (int m = 0; m < 6; ++m) {
                // The expectation repeats the float phase with the same constant, so the exact
                // comparison below sees the same rounding.
                const float phase = static_cast<float>(12345 + 200 * k + 320 * m) * 0.0033333334f;
                // A cosine of 1 gives y = 1 and a cosine of -1 gives steps - 1.
                const double y = steps - ((0.5 + 0.5 * std::cos(phase)) * (steps - 2.0f) + 1.0);
                ASSERT_EQ(mesh.vertices[k * 6 + m].y, static_cast<float>(y)) << k << " " << m;
                // With steps at 2 or below, steps - 2 is zero or negative and the bounds flip;
                // steps 0 reaches -1, so the range is checked only above 2.
                if (steps > 2) {
                    ASSERT_GE(mesh.vertices[k * 6 + m].y, 1.0f);
                    ASSERT_LE(mesh.vertices[k * 6 + m].y, steps - 1);
                }
            }
    }
}

TEST(Wall, CrossFadesIntoItsTextureAndLeavesTrails) {
    cSceneEffectFixture fixture({}, std::span<const sParameter>(kWallModule.parameters), 1000);
    WriteTestScene("Wall", {.meshes = {Grid()}, .texturedMaterial = "wall", .texture = "walltext"});
    WriteTestPicture("walltext.jpg", 256, 256, 1);
    WriteTestPicture("walltext2.jpg", 256, 256, 2);
    cWallEffect wall;
    wall.Init();
    uint32_t* frame = fixture.frame();
    wall.Render(frame);  // the first frame blackens the frame first
    // The trail blends 28/256 of white into black: 255 * 28 / 256 = 27.9 truncates to 27, 0x1B in
    // each channel.
    EXPECT_EQ(frame[0], 0x1B1B1Bu);  // black x 227/256 + white x 28/256

    const std::vector<uint32_t> first = LoadSizedPicture("walltext.jpg", 256, 256);
    const std::vector<uint32_t> second = LoadSizedPicture("walltext2.jpg", 256, 256);
    fixture.clock.Set(2000);
    std::fill(frame, frame + kFramePixels, 0x00804020u);
    wall.Render(frame);
    std::vector<uint32_t> expected(65536);
    // After the render, the material's texture must hold both pictures cross-faded at the weight
    // for 2000 ms.
    CrossFade(expected.data(), first.data(), second.data(), 65536, WallFadeWeight(2000));
    const sTexture* texture = fixture.engine->scenes.at(0)->materials.FindByName("wall")->texture;
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), texture->texels.begin()));
    uint32_t trail = 0x00804020u;
    CrossFade(&trail, &trail, std::vector<uint32_t>{0xFFFFFFu}.data(), 1, 28);
    EXPECT_EQ(frame[0], trail);
    EXPECT_FLOAT_EQ(wall.Position(), 30.0f);
}

TEST(Wall, RefusesAMeshOfAnotherSize) {
    cSceneEffectFixture fixture({}, {}, 1000);
    WriteTestScene("Wall", {.meshes = {TestSquare("wall", 10)}, .texturedMaterial = "wall", .texture = "walltext"});
    WriteTestPicture("walltext.jpg", 256, 256, 1);
    cWallEffect wall;
    // A wall mesh other than the 36-vertex grid makes Init fail, and the message names the scene
    // file.
    ExpectFatal([&] { wall.Init(); }, "Wall.ooz");
}

}  // namespace
