#include "effect_fixture.h"

#include "effects/effect_buffers.h"
#include "golden_frame.h"
#include "support/random.h"

cEffectFixture::cEffectFixture(const std::vector<sPackEntry>& files, std::span<const sParameter> parameters,
                               uint32_t startMs)
    : clock(startMs), parameters_(parameters), previousClock_(SetClock(&clock)) {
    UseOwnEffectBuffers();
    // The shared generator as a fresh program has it, whichever tests ran
    // before in this process.
    SeedRandom(1);
    golden::WriteFiles(dir, files);
    ResetParameters(parameters_);
}

cEffectFixture::~cEffectFixture() {
    ResetParameters(parameters_);
    SetClock(previousClock_);
}
