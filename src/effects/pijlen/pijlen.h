// The arrows scene, drawn over whatever the frame holds, at PIJLENSPEED.
// PIJLEN switches it; the scene is kept for the whole run.
#pragma once

#include "effects/effect.h"
#include "effects/scene_run/playback.h"

// Timeline parameters, read every frame; the values are the start values.
namespace pijlen {
inline float speed = 1.0f;
}  // namespace pijlen

// The effect as the kernel drives it (switch PIJLEN).
extern const sEffectModule kPijlenModule;

// Init loads "Pijlen" with "camera01".
class cPijlenEffect : public cScenePlayback {
public:
    cPijlenEffect() : cScenePlayback("Pijlen", &pijlen::speed, nullptr) {}
};
