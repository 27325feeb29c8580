// The column scene on a pale teal frame, played at its frame rate less five
// frames per second times COLUMNSPEED; a change of COLUMNFRAME sends it to
// that frame. COLUMN switches it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/effect.h"
#include "effects/scene_run/scene_run.h"

// Timeline parameters, read every frame; the values are the start values.
namespace column {
inline float speed = 1.0f;   // COLUMNSPEED
inline float frame = 0.0f;   // COLUMNFRAME
inline float camera = 0.0f;  // COLUMNCAMERA: 0 looks "camera01" up again every frame (the same node)
}  // namespace column

// The effect as the kernel drives it (switch COLUMN).
extern const sEffectModule kColumnModule;

// One run. Init loads "column" (its frame rate must be above 5) and
// "knot.png" (kept, not drawn). The first drawn frame flashes the frame
// white, then black, and starts the clock. The scene position and the last
// COLUMNFRAME seen outlive Stop, which releases the scene and the picture:
// a later switch-on continues where the position has run on to.
class cColumnEffect {
public:
    void Init();
    void Render(uint32_t* frame);
    void Stop();

    float Position() const { return position_; }

private:
    std::unique_ptr<cSceneRun> scene_;
    cCamera* camera_ = nullptr;
    std::vector<uint32_t> unused_;
    float position_ = 0.0f;
    float lastFrameSeen_ = 0.0f;
    sRunStart start_;
    uint32_t tLast_ = 0;
};
