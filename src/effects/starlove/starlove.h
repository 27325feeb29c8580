// The star scene over its backdrop, with a smeared strip along the top
// that a second picture is subtracted from. STARLOVE switches it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/effect.h"
#include "effects/scene_run/scene_run.h"

// The effect as the kernel drives it (switch STARLOVE).
extern const sEffectModule kStarloveModule;

// The 2D work on the top of the frame after the scene is drawn: a black
// line of 331 pixels at row 95 from column 181, the first 94 rows smeared
// with strength trunc(sin(t / 1000) * 5 + 10), the first 100 pixels of
// rows 0 to 91 white, then `strip` (512 x 96) subtracted from rows 0 to 95.
void StarloveTop(uint32_t* frame, const uint32_t* strip, uint32_t now);

// One run. Init loads "starlove", "starback.jpg" (512 x 384) and
// "starback2.jpg" (512 x 96); the first drawn frame takes the start time.
// Stop releases the scene and the pictures.
class cStarloveEffect {
public:
    void Init();
    void Render(uint32_t* frame);
    void Stop();

private:
    std::unique_ptr<cSceneRun> scene_;
    cCamera* camera_ = nullptr;
    std::vector<uint32_t> back_, strip_;
    sRunStart start_;
};
