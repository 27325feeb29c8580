// The closing screen: a full-frame picture with a small window in which
// lines of text follow each other by cross-fading, set by "end.ini"; the
// burn wipe eats the screen away while THEENDWIPE is exactly 1.0. THEEND
// switches it; everything is made on its first drawn frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/effect.h"
#include "effects/theend/burn_wipe.h"
#include "effects/theend/end_settings.h"
#include "effects/theend/text_render.h"

// Timeline parameters, read every frame; the values are the start values.
namespace theend {
inline float wipe = 0.0f;  // THEENDWIPE: exactly 1.0 runs the burn wipe
}  // namespace theend

// The effect as the kernel drives it (switch THEEND).
extern const sEffectModule kTheendModule;

// One run. The first drawn frame shows white at once, then opens the font
// "lucon.ttf", loads "theend.jpg" (512 x 351) and "end.ini" and composes the
// screen; line changes and fades run on the clock from then on, also while
// the effect is off. Kept for the run.
class cTheendEffect {
public:
    cTheendEffect();
    ~cTheendEffect();
    void Init() {}
    void Render(uint32_t* frame);

    int Line() const { return n_; }

private:
    void Start(uint32_t* frame, uint32_t now);
    void DrawLine(std::vector<uint32_t>& image, size_t line);

    std::unique_ptr<cTextRender> text_;
    sEndSettings settings_;
    std::vector<uint32_t> picture_, screen_;
    std::vector<uint32_t> a_, b_, blended_, background_;
    std::unique_ptr<cBurnWipe> wipe_;
    int64_t m_ = 0;
    int n_ = 0;
    uint32_t t0_ = 0;
    bool started_ = false;
};
