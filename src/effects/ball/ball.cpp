/*
 * Runs the ball scene. Init loads the scene, camera, background and both meshes, and keeps a rest
 * copy of the sphere's vertices. Render redraws the background, rebuilds both meshes from that
 * rest copy, then animates, turns and draws the scene. Stop releases what Init built, and Render
 * does nothing before Init or after Stop because scene_ is null then. The four ball:: values are
 * registered as parameters under their timeline names.
 */
#include "effects/ball/ball.h"

#include <cmath>

#include "base/framebuffer.h"
#include "engine/render/lines.h"
#include "engine/scene/material.h"
#include "resources/sized_picture.h"
#include "support/truncate.h"

// Example: w = 300.25 gives 0.25 + 44 - 128 = -83.75; w = -1.5 gives -0.5 + 255 - 128 = 126.5,
// since -1 & 255 = 255.
float RippleWrap(float w) {
    const int32_t whole = TruncToInt32(w);
    return w - static_cast<float>(whole) + static_cast<float>(whole & 255) - 128.0f;
}

float RippleScale(float U, float V, float a) {
    auto height = [](float x, float y) {
        // Height is 255 at a ripple's centre and falls to 0 at distance 182 x 255 / 512, about
        // 90.7; beyond that the clamp keeps it at 0.
        const float w = 255.0f - std::sqrt(x * x + y * y) * (1.0f / 182.0f) * 512.0f;
        return w > 0.0f ? w : 0.0f;
    };
    const float w1 = height(RippleWrap(U + a), RippleWrap(V + a * -0.63767f));
    const float w2 = height(RippleWrap(U + a * -0.47592f), RippleWrap(V + a * 0.68897f));
    return 1.0f + w1 * (1.0f / 255.0f) * 0.5f + w2 * (1.0f / 255.0f) * 0.6f;
}

cBallEffect::cBallEffect() = default;
cBallEffect::~cBallEffect() = default;

void cBallEffect::Init() {
    auto scene = std::make_unique<cSceneRun>("ball");
    camera_ = scene->Camera("camera01", kFrameWidth, kFrameHeight);
    background_ = LoadSizedPicture("wireback.jpg", kFrameWidth, kFrameHeight);
    sphere_ = scene->Mesh("GeoSphere01");
    wire_ = scene->Mesh("GeoSphere02");
    // The wireframe takes the sphere's vertices one for one.
    if (wire_->vertexCount != sphere_->vertexCount)
        FatalError("ball.ooz: \"GeoSphere02\" has %u vertices, \"GeoSphere01\" %u; they must match",
                   static_cast<unsigned>(wire_->vertexCount), static_cast<unsigned>(sphere_->vertexCount));
    wireMaterial_ = scene->Material("wire");
    wireRoutine_ = wireMaterial_->routine;  // as loaded; switched off and on per frame
    rest_.assign(sphere_->vertices.begin(), sphere_->vertices.begin() + sphere_->vertexCount);
    for (sVertex& v : rest_) v.u = v.v = 0.0f;
    scene_ = std::move(scene);
}

void cBallEffect::Ripple(uint32_t now) {
    turb_ = static_cast<float>(std::sin(now * 0.001) * 0.15 + 0.75);
    const float e = static_cast<float>(now * (1.0 / 700.0));
    const float a = e * 50.0f;
    for (size_t i = 0; i < rest_.size(); ++i) {
        sVertex& r = rest_[i];
        // A planar projection onto x-y, zoomed by TURB.
        r.u = (r.x * (1.0f / 70.0f) + 0.5f) * turb_;
        r.v = turb_ * (0.5f + r.y * (1.0f / 70.0f));
        // Each vertex is rebuilt from the rest copy every frame, so the scaling never accumulates.
        // The factor of 1..2.1 times 0.4 gives 0.4 to 0.84 of the rest size.
        const float k = RippleScale(r.u * 255.0f, r.v * 255.0f, a) * 0.4f;
        sVertex& s = sphere_->vertices[i];
        s.x = r.x * k;
        s.y = r.y * k;
        s.z = r.z * k;
        sVertex& w = wire_->vertices[i];
        w.x = s.x * 1.35f;
        w.y = s.y * 1.35f;
        w.z = s.z * 1.35f;
    }
    sphere_->ComputeNormals();
}

void cBallEffect::Render(uint32_t* frame) {
    if (!scene_) return;
    const uint32_t now = Milliseconds();
    if (start_.Take(now)) {
        t0_ = now;
        turn_.Start(*sphere_, now);
        CopyBuffer(frame, background_.data(), kFramePixels);
        turb_ = 1.8f;
    }
    // The line colour is shared with other drawers: set it every frame.
    SetLineColor(0.5f, 0.5f, 0.2f);
    CopyBuffer(frame, background_.data(), kFramePixels);
    // Only exactly 1.0 restores the routine saved by Init; any other value leaves the material
    // without one for this frame.
    wireMaterial_->routine = ball::wireframe == 1.0f ? wireRoutine_ : nullptr;
    Ripple(now);
    // The unsigned now - t0_ is the time since the previous frame and stays right across a 2^32
    // wrap; t0_ is updated only after it.
    position_ = AdvancedPosition(position_, now - t0_, scene_->FramesPerSecond(), 1.0f);
    t0_ = now;
    scene_->Animate(camera_, position_);
    turn_.Apply(now, ball::xSpeed, ball::ySpeed, ball::zSpeed, {sphere_, wire_});
    scene_->Draw(frame);
}

// Pointers into the scene are cleared along with it; turn_ and position_ are kept, so a later run
// continues from them.
void cBallEffect::Stop() {
    scene_.reset();
    wireRoutine_ = nullptr;
    wireMaterial_ = nullptr;
    rest_ = {};
    background_ = {};
}

namespace {
// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kBallParameters[] = {
    {"BALLXSPEED", &ball::xSpeed, ball::xSpeed},
    {"BALLYSPEED", &ball::ySpeed, ball::ySpeed},
    {"BALLZSPEED", &ball::zSpeed, ball::zSpeed},
    {"BALLWIREFRAME", &ball::wireframe, ball::wireframe},
};
}  // namespace

const sEffectModule kBallModule{"BALL", ShowRunRoutines<cBallEffect>(), kBallParameters};
