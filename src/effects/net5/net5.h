// Colour stripes: the letterbox band as 200 one-pixel stripes whose colours
// flow through a run of a source picture's pixels, between two border
// pictures. Timeline parameter: net5::kwallen (exactly 1.0 selects the second
// source picture for good and blacks out the borders while it lasts).
#pragma once

#include <cstdint>
#include <vector>

#include "effects/effect.h"

// Timeline parameters, read every frame; the values are the start values.
namespace net5 {
inline float kwallen = 0.0f;  // NET5KWALLEN
}  // namespace net5

// The effect as the kernel drives it (switch NET5).
extern const sEffectModule kNet5Module;

// One run of the effect. Init loads the two sources "net5.jpg" and
// "net5kwal.jpg"; the first frame drawn in the run takes the start time,
// paints the frame white and loads the border pictures "net5boven.jpg" and
// "net5onder.jpg". Nothing is ever released: the effect has no stop hook.
class cNet5Effect {
public:
    void Init();
    void Render(uint32_t* frame);

private:
    std::vector<uint32_t> sources_[2];  // "net5.jpg", "net5kwal.jpg"
    std::vector<uint32_t> top_, bottom_;
    int source_ = 0;    // once NET5KWALLEN selects the second, it stays
    uint32_t t0_ = 0;   // taken on the first drawn frame of the run, never again
    bool firstFrameDone_ = false;
};
