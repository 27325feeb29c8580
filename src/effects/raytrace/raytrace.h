// Raytraced planes: a textured floor and ceiling seen through a nodding
// camera and a bulging lens, fogged towards white, in the letterbox band
// between two border pictures. Timeline parameters: raytrace::plane and
// raytrace::z.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/effect.h"

// Timeline parameters, read every frame; the values are the start values.
namespace raytrace {
inline float plane = 1000.0f;  // RAYTRACEPLANE
inline float z = 32.0f;  // RAYTRACEZ
}  // namespace raytrace

// The effect as the kernel drives it (switch RAYTRACE).
extern const sEffectModule kRaytraceModule;

// One run of the effect. Init loads "textuur.jpg" (256 x 256) and the
// border pictures "rayboven.jpg" and "rayonder.jpg" (512 x 92) and builds the
// tables; Stop releases them. Only the first frame of the whole run starts
// from a white frame; a later switch-on (even after Stop) draws over what is
// there, so the four right-most band columns keep that white.
class cRaytraceEffect {
public:
    cRaytraceEffect();
    ~cRaytraceEffect();
    void Init();
    void Render(uint32_t* frame);
    void Stop();

    struct sState;  // what Init builds; defined in the effect's unit

private:
    std::unique_ptr<sState> state_;
    bool firstFrameDone_ = false;
};
