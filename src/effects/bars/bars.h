// Rotating bars: six textured tubes arranged like the staves of a drum that
// revolves about the horizontal screen axis, twisting along its length, in
// the letterbox band between two border pictures. Timeline parameter:
// bars::speed.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/effect.h"

// Timeline parameters, read every frame; the values are the start values.
namespace bars {
inline float speed = 1.0f;  // BARSSPEED
}  // namespace bars

// The effect as the kernel drives it (switch BARS).
extern const sEffectModule kBarsModule;

// One run of the effect. Init loads the three 256 x 256 textures
// "bar1.jpg".."bar3.jpg" and the border pictures "barboven.jpg" and
// "baronder.jpg" (512 x 92) and builds the tables; Stop releases the
// textures and the profile table. The border pictures, the sine tables,
// the effect clock and the first-frame flag stay for the whole run: the
// clock advances only on drawn frames and is never reset.
class cBarsEffect {
public:
    cBarsEffect();
    ~cBarsEffect();
    void Init();
    void Render(uint32_t* frame);
    void Stop();

    struct sKept;  // defined in the effect's unit

private:
    struct sTables;
    std::unique_ptr<sTables> tables_;
    std::unique_ptr<sKept> kept_;
    int32_t clock_ = 0;
    uint32_t lastTime_ = 0;
    bool firstFrameDone_ = false;
};
