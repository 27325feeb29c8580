// Chrome balls: 24 mirror spheres in a 6 x 4 grid across the band (frame
// rows 92 to 291) on white, each pulsing in size on its own phase, all
// reflecting one environment picture ("eball.png", 256 x 256) that turns
// about three axes.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/effect.h"

// The effect as the kernel drives it (switch BALLS).
extern const sEffectModule kBallsModule;

// One run of the effect. Init loads the environment picture "eball.png"
// (256 x 256) and builds the 70 sphere sprites, showing the context's frame
// buffer between sprites so the window stays responsive (the first time
// only: a rebuild after Stop, in the middle of a frame, shows nothing). Render draws the
// band of `frame`; the first frame drawn in the run also blackens the rows
// outside it, and that flag outlives Stop, which releases the sprites, the
// environment picture and the buffers.
class cBallsEffect {
public:
    cBallsEffect();
    ~cBallsEffect();
    void Init();
    void Render(uint32_t* frame);
    void Stop();

private:
    struct sState;
    std::unique_ptr<sState> state_;
    bool firstFrameDrawn_ = false;
    bool builtBefore_ = false;  // a rebuild after Stop shows nothing
};
