#include "effect_fixture.h"

#include "effects/effect_buffers.h"
#include "golden_frame.h"

cEffectFixture::cEffectFixture(const std::vector<sPackEntry>& files, std::span<const sParameter> parameters,
                               uint32_t startMs)
    : clock(startMs), parameters_(parameters), previousClock_(SetClock(&clock)) {
    UseOwnEffectBuffers();
    golden::WriteFiles(dir, files);
    ResetParameters(parameters_);
}

cEffectFixture::~cEffectFixture() {
    ResetParameters(parameters_);
    SetClock(previousClock_);
}
