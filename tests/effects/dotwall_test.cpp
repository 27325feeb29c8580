// The dot wall: golden frames drawn over a noisy frame (so the black rows
// above and below the field must be cleared), and a rebuild after the stop
// hook.
#include <gtest/gtest.h>

#include <random>

#include "base/services.h"
#include "effects/dotwall/dotwall.h"
#include "effects/effect_buffers.h"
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
    UseOwnEffectBuffers();
    ManualClock clock;
    SetClock(&clock);
    DotwallInit();
    std::mt19937 random(3);
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            for (int i = 0; i < 512 * 384; ++i) EffectContext().frame[i] = random();
            clock.Set(c.t);
            DotwallRender(EffectContext().frame);
            golden::ExpectFrame(c.name, EffectContext().frame);
        }
        DotwallStop();
        DotwallInit();
    }
    DotwallStop();
    SetClock(nullptr);
}

}  // namespace
