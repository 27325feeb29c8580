// The circle scene, drawn over whatever the frame holds, at CIRCLESPEED;
// CIRCLERESET exactly 1.0 restarts it at frame 0 (and is set back to 0).
// CIRCLE switches it; the scene is kept for the whole run.
#pragma once

#include "effects/effect.h"
#include "effects/scene_run/playback.h"

// Timeline parameters, read every frame; the values are the start values.
namespace circle {
inline float speed = 1.0f;
inline float reset = 0.0f;  // also written by the effect
}  // namespace circle

// The effect as the kernel drives it (switch CIRCLE).
extern const sEffectModule kCircleModule;

// Init loads "Circle" with "camera01".
class cCircleEffect : public cScenePlayback {
public:
    cCircleEffect() : cScenePlayback("Circle", &circle::speed, &circle::reset) {}
};
