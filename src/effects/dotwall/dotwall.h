// Dot wall: a halftone screen of 32 x 16 soft black dots on a white field
// (frame rows 64..319, black above and below), each grid row and column
// pulsing at its own rate.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/effect.h"

// The effect as the kernel drives it (switch DOTWALL).
extern const sEffectModule kDotwallModule;

// One run of the effect. Init builds the table of 64 dot sprites (16 x 16
// pixels); Stop releases it. The effect keeps nothing else.
class cDotwallEffect {
public:
    cDotwallEffect();
    ~cDotwallEffect();
    void Init();
    void Render(uint32_t* frame);
    void Stop();

private:
    struct sDots;
    std::unique_ptr<sDots> dots_;
};
