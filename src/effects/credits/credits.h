// The credits: one of five portraits over the whole frame and, over its
// right half, two strips of the credits texture (a name line and a second
// line) that breathe in opposite phase, subtracted from the portrait with
// bilinear filtering so light lettering comes out dark. CREDITS switches
// it, CREDITNR picks the portrait (its integer part); holding 2 steps
// through them.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/effect.h"

// Timeline parameters, read every frame; the values are the start values.
namespace credits {
inline float number = 0.0f;  // CREDITNR; also stepped by the effect while 2 is held
}  // namespace credits

// The effect as the kernel drives it (switch CREDITS).
extern const sEffectModule kCreditsModule;

// The texture rows (top, bottom) of portrait n's two strips.
struct sCreditStrips {
    float top1, bottom1, top2, bottom2;
};
inline constexpr sCreditStrips kCreditStrips[5] = {
    {0, 29, 30, 49}, {56, 83, 84, 105}, {210, 235, 236, 255}, {151, 179, 180, 200}, {106, 131, 131, 155},
};
inline constexpr const char* kCreditPortraits[5] = {"tamsel.pcx", "vorrin.pcx", "quillet.pcx", "darvo.pcx",
                                                     "pellum.pcx"};

// One strip from (x0, y0) to (512, y1), texture u 0..255 across and v top..
// bottom down, as two bilinear subtracting triangles.
void DrawCreditStrip(uint32_t* frame, const uint32_t* texture, float x0, float y0, float y1, float top, float bottom);

// One run. Init (by the PICTURE command) loads the five 512 x 384 8-bit
// portraits and "credits.jpg" (256 x 256); Stop releases them (a later
// switch-on loads them again).
class cCreditsEffect {
public:
    void Init();
    void Render(uint32_t* frame);
    void Stop();

private:
    std::vector<uint8_t> portraits_[5];  // index bytes, then the palette
    std::vector<uint32_t> texture_;
};
