/*
 * Each drawn frame advances the scene position by the milliseconds since the previous drawn frame,
 * at the scene's frame rate times the speed, and then animates and draws the scene.
 */
#include "effects/scene_run/playback.h"

#include "base/frame.h"
#include "base/services.h"

void cScenePlayback::Init() {
    auto scene = std::make_unique<cSceneRun>(base_);
    camera_ = scene->Camera("camera01", kFrameWidth, kFrameHeight);
    scene_ = std::move(scene);
}

void cScenePlayback::Render(uint32_t* frame) {
    if (!scene_) return;
    const uint32_t now = Milliseconds();
    // The very first drawn frame only starts the clock, so it advances by zero.
    if (start_.Take(now)) tLast_ = now;
    if (reset_ && *reset_ == 1.0f) {
        position_ = 0.0f;
        *reset_ = 0.0f;
        tLast_ = now;
    }
    position_ = AdvancedPosition(position_, now - tLast_, scene_->FramesPerSecond(), *speed_);
    tLast_ = now;
    scene_->AnimateAndDraw(camera_, position_, frame);
}
