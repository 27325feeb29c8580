// The dot wall: golden frames drawn over a noisy frame (so the black rows
// above and below the field must be cleared), and a rebuild after the stop
// hook.
#include <gtest/gtest.h>

#include <random>

#include "base/services.h"
#include "effects/dotwall/dotwall.h"
#include "effect_fixture.h"
#include "golden_frame.h"

namespace {

TEST(Dotwall, GoldenFramesOverANoisyFrame) {
    struct Case {
        const char* name;
        uint32_t t;
    } const cases[] = {
        {"dotwall_0", 0},  // every cell the same size
        {"dotwall_1000", 1000},
        {"dotwall_7777", 7777},
        {"dotwall_wrapped", 0xFFFFF000u},  // t x row wraps modulo 2^32
    };
    cEffectFixture fixture({}, {}, 0);
    cDotwallEffect dotwall;
    dotwall.Init();
    std::mt19937 random(3);
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            for (int i = 0; i < kFramePixels; ++i) fixture.frame()[i] = random();
            fixture.clock.Set(c.t);
            dotwall.Render(fixture.frame());
            golden::ExpectFrame(c.name, fixture.frame());
        }
        // The stop hook releases the table; a new one draws the same.
        dotwall.Stop();
        dotwall.Init();
    }
}

}  // namespace
