// Colour stripes: the letterbox band as 200 one-pixel stripes whose colours
// flow through a run of a source picture's pixels, between two border
// pictures. Timeline parameter: net5::kwallen (exactly 1.0 selects the second
// source picture for good and blacks out the borders while it lasts).
#pragma once

#include <cstdint>

#include "effects/effect.h"

// Timeline parameters, read every frame; the values are the start values.
namespace net5 {
inline float kwallen = 0.0f;  // NET5KWALLEN
}  // namespace net5

// The effect as the kernel drives it (switch NET5).
extern const sEffectModule kNet5Module;

void Net5Init();
void Net5Render(uint32_t* frame);
