// The square grid: the outlines of 10 x 10 rectangles drawn with the
// additive anti-aliased line into the band, over whatever is there, each
// rectangle breathing with its own sine wave (below a third of its size it
// turns inside out). VIERKANT switches it.
#pragma once

#include <cstdint>

#include "effects/effect.h"

// The effect as the kernel drives it (switch VIERKANT).
extern const sEffectModule kVierkantModule;

// One run. Init sets every cell's size to 0.5; the first drawn frame
// blackens the frame. The sizes drawn on a frame are the ones computed at
// the end of the frame before. Kept for the run.
class cVierkantEffect {
public:
    void Init();
    void Render(uint32_t* frame);

    // w[a][b]: grid column a (left to right), grid row b (top to bottom).
    float size[10][10] = {};

private:
    bool firstFrameDone_ = false;
};
