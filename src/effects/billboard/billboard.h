// The billboard scene, drawn on a white frame. BILLBOARD switches it.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/effect.h"
#include "effects/scene_run/scene_run.h"

// The effect as the kernel drives it (switch BILLBOARD).
extern const sEffectModule kBillboardModule;

// One run. Init loads "billboard"; the first drawn frame takes the start
// time; every frame is white under the scene. Stop releases the scene.
class cBillboardEffect {
public:
    void Init();
    void Render(uint32_t* frame);
    void Stop() { scene_.reset(); }

private:
    std::unique_ptr<cSceneRun> scene_;
    cCamera* camera_ = nullptr;
    sRunStart start_;
};
