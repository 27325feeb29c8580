// Frame and work buffers of their own, installed as the effects' context:
// for tests, benchmarks and tools that run effects without the show.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/effect.h"

// Allocates a cleared frame and work buffer (kFramePixels words each),
// replacing any made before, and installs them with no present hook.
inline void UseOwnEffectBuffers() {
    static std::vector<uint32_t> frame, work;
    frame.assign(kFramePixels, 0);
    work.assign(kFramePixels, 0);
    SetEffectContext({frame.data(), work.data(), nullptr});
}
