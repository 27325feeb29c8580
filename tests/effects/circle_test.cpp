// The circle and the arrows: playback at the scene's frame rate times the
// speed parameter, drawn over the frame; CIRCLERESET at exactly 1.0
// restarts the circle and is consumed.
#include "effects/circle/circle.h"

#include <gtest/gtest.h>

#include "effects/pijlen/pijlen.h"
#include "scene_effect_fixture.h"

namespace {

TEST(Circle, ResetIsConsumedAndOnlyExactlyOneResets) {
    cSceneEffectFixture fixture({}, std::span<const sParameter>(kCircleModule.parameters), 1000);
    WriteTestScene("Circle", {.meshes = {TestSquare("ring", 20)}, .fps = 30});
    cCircleEffect circle;
    circle.Init();
    uint32_t* frame = fixture.frame();
    struct sStep {
        uint32_t t;
        float reset, speed, position, resetAfter;
    } steps[] = {
        {1000, 0, 1, 0, 0},  {2000, 0, 1, 30, 0},         {3000, 1, 1, 0, 0},
        {4000, 0, 1, 30, 0}, {5000, 0.999f, 1, 60, 0.999f}, {5500, 0, 0.5f, 67.5f, 0},
    };
    for (const sStep& s : steps) {
        fixture.clock.Set(s.t);
        circle::reset = s.reset;
        circle::speed = s.speed;
        frame[0] = 0x123456;
        circle.Render(frame);
        EXPECT_FLOAT_EQ(circle.Position(), s.position) << s.t;
        EXPECT_EQ(circle::reset, s.resetAfter) << s.t;
        EXPECT_EQ(frame[0], 0x123456u);  // not cleared
        EXPECT_NE(frame[192 * 512 + 256], 0x123456u);  // the square drawn over it
    }
}

TEST(Pijlen, PlaysAtItsSpeedWithoutReset) {
    cSceneEffectFixture fixture({}, std::span<const sParameter>(kPijlenModule.parameters), 1000);
    WriteTestScene("Pijlen", {.meshes = {TestSquare("arrow", 20)}, .fps = 25});
    cPijlenEffect arrows;
    arrows.Init();
    pijlen::speed = 2.0f;
    arrows.Render(fixture.frame());
    fixture.clock.Set(1400);
    arrows.Render(fixture.frame());
    EXPECT_FLOAT_EQ(arrows.Position(), 20.0f);
}

}  // namespace
