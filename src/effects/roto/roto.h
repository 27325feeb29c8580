// The rotozoomer: up to three rotated and scaled copies of one endlessly
// repeated texture in the 512 x 200 band (frame rows 92 to 291), each
// zooming in along a sawtooth and fading in from black while far away. The
// first copy overwrites the band, the others add with saturation. ROTO
// switches it; ROTODIRECTION (roto::direction, read every frame) sets the
// sense of rotation. Holding S or F hides the second or third copy.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/effect.h"

// Timeline parameters, read every frame; the values are the start values.
namespace roto {
inline float direction = 1.0f;  // ROTODIRECTION
}  // namespace roto

// The effect as the kernel drives it (switch ROTO).
extern const sEffectModule kRotoModule;

// One run of the effect. Init loads "roto.jpg" (256 x 256), builds the
// tiled, darkened texture and records the start time; Stop releases them.
// The first frame drawn in the run clears the whole frame and restarts the
// effect's clock; a later switch-on after Stop does neither, so that flag
// outlives Stop.
class cRotoEffect {
public:
    cRotoEffect();
    ~cRotoEffect();
    void Init();
    void Render(uint32_t* frame);
    void Stop();

private:
    struct sState;
    std::unique_ptr<sState> state_;
    bool firstFrameDrawn_ = false;
};
