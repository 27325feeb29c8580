/*
 * Draws the billboard scene: Init loads it with its camera01 camera at frame size, and each frame
 * clears to white, then animates and draws at the frames elapsed since start_.t0.
 */
#include "effects/billboard/billboard.h"

#include "base/framebuffer.h"

void cBillboardEffect::Init() {
    auto scene = std::make_unique<cSceneRun>("billboard");
    camera_ = scene->Camera("camera01", kFrameWidth, kFrameHeight);
    scene_ = std::move(scene);
}

void cBillboardEffect::Render(uint32_t* frame) {
    if (!scene_) return;
    const uint32_t now = Milliseconds();
    start_.Take(now);
    FillBuffer(frame, 0xFFFFFF, kFramePixels);
    scene_->AnimateAndDraw(camera_, scene_->ElapsedFrames(now, start_.t0), frame);
}

const sEffectModule kBillboardModule{"BILLBOARD", ShowRunRoutines<cBillboardEffect>(), {}};
