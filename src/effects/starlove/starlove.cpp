/*
 * Draws the star scene over a full-frame backdrop and then reworks the top of the frame. Render
 * copies the backdrop, animates the scene by the frames elapsed since the first drawn frame, and
 * hands the result to StarloveTop. Stop frees the scene and both pictures, and Render draws
 * nothing while the scene is absent.
 */
#include "effects/starlove/starlove.h"

#include <cmath>

#include "base/framebuffer.h"
#include "resources/sized_picture.h"
#include "support/truncate.h"

namespace {
constexpr int kStripRows = 96;
}  // namespace

void StarloveTop(uint32_t* frame, const uint32_t* strip, uint32_t now) {
    FillBuffer(frame + 95 * kFrameWidth + 181, 0, 331);
    const int strength = TruncToInt32(std::sin(now * 0.001) * 5.0 + 10.0);
    // 48128 pixels are 94 rows of 512. The strength swings between 5 and 15 and is truncated
    // toward zero.
    SmearBuffer(frame, strength, 48128);
    for (int row = 0; row < 92; ++row) FillBuffer(frame + row * kFrameWidth, 0xFFFFFF, 100);
    SubBuffer(frame, strip, kStripRows * kFrameWidth);
}

void cStarloveEffect::Init() {
    auto scene = std::make_unique<cSceneRun>("starlove");
    camera_ = scene->Camera("camera01", kFrameWidth, kFrameHeight);
    back_ = LoadSizedPicture("starback.jpg", kFrameWidth, kFrameHeight);
    strip_ = LoadSizedPicture("starback2.jpg", kFrameWidth, kStripRows);
    scene_ = std::move(scene);
}

void cStarloveEffect::Render(uint32_t* frame) {
    if (!scene_) return;
    const uint32_t now = Milliseconds();
    start_.Take(now);
    CopyBuffer(frame, back_.data(), kFramePixels);
    scene_->AnimateAndDraw(camera_, scene_->ElapsedFrames(now, start_.t0), frame);
    StarloveTop(frame, strip_.data(), now);
}

void cStarloveEffect::Stop() {
    scene_.reset();
    back_ = {};
    strip_ = {};
}

const sEffectModule kStarloveModule{"STARLOVE", ShowRunRoutines<cStarloveEffect>(), {}};
