// Raytraced planes: a textured floor and ceiling seen through a nodding
// camera and a bulging lens, fogged towards white, in the letterbox band
// between two border pictures. Timeline parameters: raytrace::plane and
// raytrace::z.
#pragma once

#include <cstdint>

#include "effects/effect.h"

// Timeline parameters, read every frame; the values are the start values.
namespace raytrace {
inline float plane = 1000.0f;  // RAYTRACEPLANE
inline float z = 32.0f;  // RAYTRACEZ
}  // namespace raytrace

// The effect as the kernel drives it (switch RAYTRACE).
extern const sEffectModule kRaytraceModule;

void RaytraceInit();
void RaytraceRender(uint32_t* frame);
void RaytraceStop();
