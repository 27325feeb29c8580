// The closing screen: the window shows its background until the first
// step, then the lines in the order 1, 2, ... cross-fading; the wipe's
// black column; golden frames with and without the wipe.
#include "effects/theend/theend.h"

#include <gtest/gtest.h>

#include "content/theend.h"
#include "effect_fixture.h"
#include "golden_frame.h"
#include "resources/sized_picture.h"

namespace {

TEST(Theend, BackgroundFirstThenTheLinesInTurn) {
    cEffectFixture fixture(TheendFiles(), kTheendModule.parameters, 1000);
    cTheendEffect effect;
    effect.Init();
    uint32_t* frame = fixture.frame();
    effect.Render(frame);
    // k = 0 = m: the window holds the picture's rows 166 to 185 (255/256 of
    // them, the cross-fade's weight), nothing written yet.
    const std::vector<uint32_t> picture = LoadSizedPicture("theend.jpg", 512, 351);
    const uint32_t expected = picture[166 * 512 + 100];
    uint32_t scaled = 0;
    for (int c = 0; c < 24; c += 8) scaled |= (((expected >> c) & 0xFF) * 255 >> 8) << c;
    EXPECT_EQ(frame[180 * 512 + 116], scaled);
    EXPECT_EQ(effect.Line(), 0);
    EXPECT_EQ(frame[0], 0u);  // above the picture: black
    // div 9: one step every 9 ms; the first step draws lines 2 and 1.
    fixture.clock.Set(1009);
    effect.Render(frame);
    EXPECT_EQ(effect.Line(), 1);
    fixture.clock.Set(1009 + 9 * 100);
    effect.Render(frame);
    golden::ExpectFrame("theend-1909", frame);
    // One change a frame at most: the line counter catches up frame by frame.
    fixture.clock.Set(1009 + 9 * 2000);
    effect.Render(frame);
    EXPECT_EQ(effect.Line(), 2);
    theend::wipe = 1.0f;
    for (uint32_t t = 20000; t <= 22000; t += 40) {
        fixture.clock.Set(t);
        effect.Render(frame);
    }
    for (int row = 0; row < 382; ++row) ASSERT_EQ(frame[row * 512 + 1], 0u) << row;
    golden::ExpectFrame("theend-wipe-22000", frame);
}

}  // namespace
