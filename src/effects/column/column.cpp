/*
 * Plays the column scene. Init rejects scenes running at 5 frames per second or fewer, takes
 * camera01 and loads a picture that is never drawn. Render fills the frame teal, jumps to
 * COLUMNFRAME when that value changes, advances position_ by the time since the last frame at the
 * scene rate less five, and draws at that position. position_, lastFrameSeen_ and tLast_ survive
 * Stop.
 */
#include "effects/column/column.h"

#include "base/framebuffer.h"
#include "base/services.h"
#include "resources/sized_picture.h"

void cColumnEffect::Init() {
    auto scene = std::make_unique<cSceneRun>("column");
    // The playback rate divides by (frame rate - 5).
    if (scene->FramesPerSecond() <= 5)
        FatalError("column.ooz: the scene runs at %u frames per second; it needs more than 5",
                   static_cast<unsigned>(scene->FramesPerSecond()));
    camera_ = scene->Camera("camera01", kFrameWidth, kFrameHeight);
    unused_ = LoadSizedPicture("knot.png", 256, 256);
    scene_ = std::move(scene);
}

void cColumnEffect::Render(uint32_t* frame) {
    if (!scene_) return;
    const uint32_t now = Milliseconds();
    if (start_.Take(now)) {
        // Setting tLast_ to now makes the first advance use zero elapsed time.
        tLast_ = now;
        FillBuffer(frame, 0xFFFFFF, kFramePixels);
        FillBuffer(frame, 0, kFramePixels);
    }
    FillBuffer(frame, 0x8FD9DB, kFramePixels);
    // Only a change causes a jump, so a COLUMNFRAME held steady by the timeline does not pin the
    // scene in place.
    if (column::frame != lastFrameSeen_) {
        lastFrameSeen_ = column::frame;
        position_ = column::frame;
    }
    if (column::camera == 0.0f) camera_ = scene_->FindCamera("camera01");
    // The rate passed is the scene's rate less five; a 30 frames per second scene, for example,
    // passes 25. Init ensures this stays above zero.
    position_ = AdvancedPosition(position_, now - tLast_, scene_->FramesPerSecond() - 5, column::speed);
    tLast_ = now;
    scene_->AnimateAndDraw(camera_, position_, frame);
}

void cColumnEffect::Stop() {
    scene_.reset();
    unused_.clear();
    unused_.shrink_to_fit();
}

namespace {
// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kColumnParameters[] = {
    {"COLUMNCAMERA", &column::camera, column::camera},
    {"COLUMNFRAME", &column::frame, column::frame},
    {"COLUMNSPEED", &column::speed, column::speed},
};
}  // namespace

const sEffectModule kColumnModule{"COLUMN", ShowRunRoutines<cColumnEffect>(), kColumnParameters};
