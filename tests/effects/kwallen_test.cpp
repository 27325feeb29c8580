// The jellyfish cloth: the length's bit trick, one spring step against a
// hand computation, the sphere collider, the reset and camera switches and
// the background the camera's name picks.
#include "effects/kwallen/kwallen.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "engine/scene/material.h"
#include "engine/scene/mesh.h"
#include "resources/picture.h"
#include "scene_effect_fixture.h"

namespace {

TEST(ClothLength, HalvesTheExponentOnTheBits) {
    for (float q : {1.0f, 4.0f, 16.0f, 25.0f, 30.7f, 1e6f, 0.25f, 0.0f}) {
        const uint32_t bits = std::bit_cast<uint32_t>(q);
        const float expected = std::bit_cast<float>(((bits - 0x3F800000u) >> 1) + 0x3F800000u);
        EXPECT_EQ(std::bit_cast<uint32_t>(ClothLength(q)), std::bit_cast<uint32_t>(expected)) << q;
    }
    EXPECT_EQ(ClothLength(16.0f), 4.0f);
    EXPECT_EQ(ClothLength(25.0f), 5.125f);  // the springs' rest length squared
    EXPECT_LT(ClothLength(0.25f), 0.0f);     // below 1 the subtraction wraps
}

class Cloth : public ::testing::Test {
protected:
    sMaterial material;
    c3dObject meshA, meshB;
};

TEST_F(Cloth, OneStepOfSpringsAndGravity) {
    cCloth cloth(meshA, &material);
    EXPECT_EQ(meshA.vertexCount, 400);
    EXPECT_EQ(meshA.faceCount, 722);
    EXPECT_TRUE(material.flags & kMaterialTwoSided);
    const sVertex before = meshA.vertices[5];  // row 0, column 5
    EXPECT_EQ(before.x, -50.0f + 30.0f);
    cloth.Step(false);
    // Left and right pull equally; the row below pulls along +z by
    // (5.125 - 5) x 5 / 5.125 (the length of 5 comes out as 5.125).
    const float pull = (ClothLength(25.0f) - 5.0f) * 5.0f / ClothLength(25.0f);
    const sVertex& after = meshA.vertices[5];
    EXPECT_EQ(after.work[0], 0.0f);
    EXPECT_EQ(after.work[1], 0.2f * -0.25f);
    EXPECT_EQ(after.work[2], 0.2f * pull);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y + 0.2f * -0.25f);
    EXPECT_EQ(after.z, before.z + 0.2f * pull);
    // The anchor bobs with the advanced phase and the corners follow it.
    EXPECT_FLOAT_EQ(cloth.phase, 0.1f);
    EXPECT_EQ(cloth.anchor.y, static_cast<float>(std::cos(0.1f * 1.2) * 10.0 - 10.0));
    EXPECT_EQ(meshA.vertices[399].x, cloth.anchor.x + 100);
    EXPECT_EQ(meshA.vertices[399].y, cloth.anchor.y);
    EXPECT_EQ(meshA.vertices[380].z, cloth.anchor.z + 100);
    // A reset puts every particle back, still, under an anchor at 50.
    cloth.Step(true);
    EXPECT_NE(meshA.vertices[5].work[1], 0.0f);  // the step after the reset moved it again
    EXPECT_EQ(meshA.vertices[45].y, 50.0f + 0.2f * -0.25f);  // clear of the sphere
}

TEST_F(Cloth, AParticleInsideTheSphereGoesToItsSurfaceAndBouncesBack) {
    cCloth hit(meshA, &material);
    cCloth free(meshB, &material);
    free.colliderCount = 0;
    // The sphere (at height 30 on this first step) round particle 210.
    hit.colliders[0].x = meshA.vertices[210].x;
    hit.colliders[0].z = meshA.vertices[210].z + 10;
    hit.Step(false);
    free.Step(false);
    const sCollisionObject& o = hit.colliders[0];
    for (int i : {210, 211, 190}) {
        const sVertex& a = meshA.vertices[i];
        const sVertex& b = meshB.vertices[i];
        const float ex = b.x - o.x, ey = b.y - o.y, ez = b.z - o.z;
        const float length = ClothLength(ex * ex + ey * ey + ez * ez);
        ASSERT_LT(length, o.radius) << i;
        EXPECT_EQ(a.work[1], b.work[1] * -0.25f) << i;
        EXPECT_EQ(a.x, o.x + ex * o.radius / length) << i;
        EXPECT_EQ(a.y, o.y + ey * o.radius / length) << i;
    }
    // Far from it nothing changes.
    EXPECT_EQ(meshA.vertices[0 + 12].y, meshB.vertices[0 + 12].y);
}

TEST(Kwallen, ResetAndCameraSwitchesAndTheBackgroundByName) {
    cSceneEffectFixture fixture({}, std::span<const sParameter>(kKwallenModule.parameters), 1000);
    WriteTestScene("kwallen", {.cameras = {"Camera01", "camera02", "camera03"},
                               .meshes = {TestSquare("box01", 10)}});
    WriteTestPicture("kwalback1.jpg", 512, 200, 1);
    WriteTestPicture("kwalback2.jpg", 512, 200, 2);
    WriteTestPicture("bubble.jpg", 256, 256, 3);
    const std::vector<uint32_t> back1 = LoadPicture("kwalback1.jpg").pixels;
    const std::vector<uint32_t> back2 = LoadPicture("kwalback2.jpg").pixels;
    cKwallenEffect effect;
    effect.Init();
    uint32_t* frame = fixture.frame();
    effect.Render(frame);  // the first frame whitens the frame
    struct sStep {
        float camera, reset;
        const std::vector<uint32_t>* back;
        float resetAfter;
    } steps[] = {
        {2.0f, 0.0f, &back2, 0.0f},  // the start value: "camera03"
        {0.0f, 1.0f, &back1, 0.0f},  // "Camera01" by its exact name; the reset is consumed
        {1.0f, 0.5f, &back2, 0.5f},  // any other non-zero value resets but stays
        {1.5f, 0.0f, &back2, 0.0f},  // keeps "camera02"
    };
    for (const sStep& s : steps) {
        kwallen::camera = s.camera;
        kwallen::reset = s.reset;
        std::fill(frame, frame + kFramePixels, 0u);
        fixture.clock.Advance(40);
        effect.Render(frame);
        EXPECT_EQ(kwallen::reset, s.resetAfter);
        // Row 0 of the band, left edge: only the background (no bubble or
        // cloth reaches it).
        EXPECT_EQ(frame[kBandTop * 512 + 1], (*s.back)[1]) << s.camera;
        EXPECT_EQ(frame[(kBandTop + kBandRows - 1) * 512 + 7], 0u);  // rows 291 and 292 black
        EXPECT_EQ(frame[(kBandTop + kBandRows) * 512 + 7], 0u);
    }
    // The scene's frame is advanced every frame, 40 ms at 30 frames a second,
    // except on the first and the one reset by exactly 1.0.
    EXPECT_NEAR(kwallen::start, 3 * 1.2f, 1e-4f);
}

}  // namespace
