// The column: playback at (frame rate - 5) x COLUMNSPEED, COLUMNFRAME jumps
// on every change, the position kept across a release, and the frame rate
// the divisor needs.
#include "effects/column/column.h"

#include <gtest/gtest.h>

#include "scene_effect_fixture.h"
#include "test_util.h"

namespace {

TEST(Column, PlaysAtTheFrameRateLessFiveAndJumpsOnEveryChangeOfFrame) {
    cSceneEffectFixture fixture({}, std::span<const sParameter>(kColumnModule.parameters), 1000);
    WriteTestScene("column", {.meshes = {TestSquare("pillar", 20)}, .fps = 30});
    WriteTestPicture("knot.png", 256, 256, 1);
    cColumnEffect column;
    column.Init();
    uint32_t* frame = fixture.frame();
    // Each step: the clock, COLUMNFRAME, COLUMNSPEED and the position after
    // the frame (25 scene frames a second at 30 frames per second).
    struct sStep {
        uint32_t t;
        float frame, speed, position;
    } steps[] = {
        {1000, 0, 1, 0},       // the first frame starts the clock
        {2000, 0, 1, 25},
        {3000, 100, 1, 125},   // a jump, then a second of play
        {4000, 100, 1, 150},   // unchanged: runs on from there
        {5000, 0, 1, 25},      // back to 0 is a change too
        {6000, 0, 2, 75},
        {6400, 0, 0.5f, 80},
    };
    for (const sStep& s : steps) {
        fixture.clock.Set(s.t);
        column::frame = s.frame;
        column::speed = s.speed;
        column.Render(frame);
        EXPECT_FLOAT_EQ(column.Position(), s.position) << s.t;
        EXPECT_EQ(frame[0], 0x8FD9DBu);
    }
    // Released and loaded again, it runs on from the kept position and
    // time: the seconds it was off count.
    column.Stop();
    column.Init();
    fixture.clock.Set(7400);
    column.Render(frame);
    EXPECT_FLOAT_EQ(column.Position(), 92.5f);
    column.Stop();
}

TEST(Column, NeedsMoreThanFiveFramesPerSecond) {
    cSceneEffectFixture fixture({}, {}, 0);
    WriteTestScene("column", {.meshes = {TestSquare("pillar", 20)}, .fps = 5});
    WriteTestPicture("knot.png", 256, 256, 1);
    cColumnEffect column;
    ExpectFatal([&] { column.Init(); }, "column.ooz");
}

}  // namespace
