// The common ground of the effects' frame tests: a fresh working directory
// holding the files the effect loads, a frame and work buffer of the test's
// own as the effects' context, a manual clock, the shared random generator
// at its start, and the effect's parameters
// at their start values when the test begins and again when it ends.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/services.h"
#include "effects/effect.h"
#include "resources/packer.h"
#include "test_util.h"

class cEffectFixture {
public:
    cEffectFixture(const std::vector<sPackEntry>& files, std::span<const sParameter> parameters, uint32_t startMs);
    ~cEffectFixture();
    cEffectFixture(const cEffectFixture&) = delete;
    cEffectFixture& operator=(const cEffectFixture&) = delete;

    uint32_t* frame() const { return EffectContext().frame; }

    TempDir dir;
    ManualClock clock;

private:
    std::span<const sParameter> parameters_;
    Clock* previousClock_;
};
