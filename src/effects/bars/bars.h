// Rotating bars: six textured tubes arranged like the staves of a drum that
// revolves about the horizontal screen axis, twisting along its length, in
// the letterbox band between two border pictures. Timeline parameter:
// bars::speed.
#pragma once

#include <cstdint>

#include "effects/effect.h"

// Timeline parameters, read every frame; the values are the start values.
namespace bars {
inline float speed = 1.0f;  // BARSSPEED
}  // namespace bars

// The effect as the kernel drives it (switch BARS).
extern const sEffectModule kBarsModule;

void BarsInit();
void BarsRender(uint32_t* frame);
void BarsStop();
