// Overlay: a full-frame grey picture laid over the finished frame, either
// added (lightening) or subtracted (darkening). The pictures are listed in
// "overlay.ini"; overlay::number picks one, overlay::add chooses adding
// (exactly 1.0) or subtracting, and overlay::colour, set by the kernel before
// each draw, asks for the black form (0.0) or the white form (1.0, every
// byte inverted).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "effects/effect.h"
#include "support/string.h"

// The list in "overlay.ini" holds at most this many names.
constexpr size_t kMaxOverlayNames = 100;

// Timeline parameters, read every frame; the values are the start values.
namespace overlay {
inline float number = 0.0f;  // OVERLAYNR
inline float add = 1.0f;  // OVERLAYADD
inline float colour = 0.0f;  // set by the kernel: 0.0 for OVERLAYB, 1.0 for OVERLAYW
}  // namespace overlay

// The effect as the kernel drives it (drawn by the kernel for OVERLAYB and OVERLAYW).
extern const sEffectModule kOverlayModule;

// One run of the overlay. It has no stop hook: what Init builds lives on.
class cOverlayEffect {
public:
    // Reads the list and allocates the overlay buffer. Running it again
    // starts over: the next draw loads its picture afresh.
    void Init();
    // Adds or subtracts the chosen overlay over every pixel of `frame`.
    void Render(uint32_t* frame);

private:
    void Load(float number);

    std::vector<String> names_;     // pictures in the order of the list's lines
    std::vector<uint32_t> buffer_;  // kFramePixels words once initialised
    // The overlay::number value whose picture is in the buffer. `loaded_` is
    // kept beside it so that the first draw loads whatever the number holds
    // (a number of -1.0 would otherwise match the "nothing yet" value and
    // draw an empty buffer).
    bool loaded_ = false;
    float loadedNumber_ = -1.0f;
    float form_ = 0.0f;  // 0.0: buffer holds the black form, 1.0: the white form
};
