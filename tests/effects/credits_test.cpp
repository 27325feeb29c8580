// The credits: the portrait chosen by CREDITNR's integer part (4.5 shows
// the last), and key 2 stepping through them every frame it is held.
#include "effects/credits/credits.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/credits.h"
#include "effect_fixture.h"
#include "held_keys.h"

namespace {

TEST(Credits, NumberPicksThePortraitAndKeyTwoStepsThrough) {
    cEffectFixture fixture(CreditsFiles(), kCreditsModule.parameters, 4000);
    cCreditsEffect effect;
    effect.Init();
    auto frameAt = [&](float number) {
        credits::number = number;
        effect.Render(fixture.frame());
        return std::vector<uint32_t>(fixture.frame(), fixture.frame() + kFramePixels);
    };
    const std::vector<uint32_t> four = frameAt(4.0f);
    EXPECT_EQ(frameAt(4.5f), four);
    EXPECT_EQ(frameAt(4.999f), four);
    EXPECT_NE(frameAt(3.0f), four);
    EXPECT_EQ(frameAt(3.9f), frameAt(3.0f));

    cHeldKeys two;
    two.held = {0x32};
    SetKeyInput(&two);
    credits::number = 2.0f;
    const float expected[] = {3, 4, 0, 1, 2, 3};
    for (float n : expected) {
        effect.Render(fixture.frame());
        EXPECT_EQ(credits::number, n);
    }
    credits::number = 4.5f;  // one step from between 4 and 5 wraps
    effect.Render(fixture.frame());
    EXPECT_EQ(credits::number, 0.0f);
    SetKeyInput(nullptr);
    effect.Stop();
    effect.Render(fixture.frame());  // released: draws nothing
}

}  // namespace
