// Three cameras: each panel's still picture only at exactly 1.0, copied
// with its own row stride into its columns of the band; rendered panels
// cleared whole first.
#include "effects/cameras/cameras.h"

#include <gtest/gtest.h>

#include "resources/sized_picture.h"
#include "scene_effect_fixture.h"

namespace {

TEST(Cameras, StillPicturesOnlyAtExactlyOneEachWithItsStride) {
    cSceneEffectFixture fixture({}, std::span<const sParameter>(kCamerasModule.parameters), 1000);
    // Nothing in front of the cameras: a rendered panel stays black.
    WriteTestScene("3camera", {.cameras = {"camera01", "camera02", "camera03"},
                               .cameraDistance = -10,
                               .meshes = {TestSquare("away", 1)}});
    WriteTestPicture("zijluik1.jpg", 128, 200, 1);
    WriteTestPicture("zijluik2.jpg", 128, 200, 2);
    WriteTestPicture("midback.jpg", 256, 200, 3);
    const std::vector<uint32_t> left = LoadSizedPicture("zijluik1.jpg", 128, 200);
    const std::vector<uint32_t> right = LoadSizedPicture("zijluik2.jpg", 128, 200);
    const std::vector<uint32_t> middle = LoadSizedPicture("midback.jpg", 256, 200);
    cCamerasEffect effect;
    effect.Init();
    uint32_t* frame = fixture.frame();
    uint32_t* work = EffectContext().work;
    struct sPanelCheck {
        float* parameter;
        const std::vector<uint32_t>* still;
        int x, width;
    } panels[] = {{&cameras::left, &left, 0, 128}, {&cameras::midden, &middle, 128, 256}, {&cameras::right, &right, 384, 128}};
    for (float value : {1.0f, 0.999f}) {
        for (int on = 0; on < 3; ++on) {
            for (int p = 0; p < 3; ++p) *panels[p].parameter = p == on ? value : 0.0f;
            std::fill(work, work + kFramePixels, 0x00FFFFFFu);  // left over from some other effect
            fixture.clock.Advance(40);
            effect.Render(frame);
            for (int p = 0; p < 3; ++p) {
                const bool still = p == on && value == 1.0f;
                for (int row : {0, 1, 150, 199})
                    for (int column : {0, 5, panels[p].width - 1}) {
                        const uint32_t got = frame[(kBandTop + row) * kFrameWidth + panels[p].x + column];
                        const uint32_t want = still ? (*panels[p].still)[row * panels[p].width + column] : 0u;
                        ASSERT_EQ(got, want) << "value " << value << " panel " << p << " row " << row << " column " << column;
                    }
            }
            // The first frame whitened the whole frame; the band's
            // neighbours keep it.
            EXPECT_EQ(frame[(kBandTop - 1) * kFrameWidth + 300], 0xFFFFFFu);
            EXPECT_EQ(frame[(kBandTop + kBandRows) * kFrameWidth + 300], 0xFFFFFFu);
        }
    }
    effect.Stop();
}

}  // namespace
