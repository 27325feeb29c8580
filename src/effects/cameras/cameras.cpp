/*
 * Shows three camera views of one scene side by side in the band. Init looks up each panel's
 * camera and loads its still picture at panel size. Render takes one scene time from the run start
 * and draws the panels in array order, each built in the shared work buffer and then copied to its
 * own band columns. Stop drops the scene and the pictures and clears the camera pointers.
 */
#include "effects/cameras/cameras.h"

#include "base/framebuffer.h"
#include "engine/scene/camera.h"
#include "resources/sized_picture.h"

void CopyPanel(uint32_t* frame, const uint32_t* panel, int width, int x) {
    // Panel rows are packed width pixels apart; row r goes to band row kBandTop + r, starting at
    // column x.
    for (int row = 0; row < kBandRows; ++row)
        CopyBuffer(frame + (kBandTop + row) * kFrameWidth + x, panel + row * width, width);
}

void cCamerasEffect::Init() {
    auto scene = std::make_unique<cSceneRun>("3camera");
    for (sPanel& p : panels_) {
        p.node = scene->Camera(p.camera, static_cast<uint32_t>(p.width), kBandRows);
        p.pixels = LoadSizedPicture(p.picture, p.width, kBandRows);
    }
    scene_ = std::move(scene);
}

void cCamerasEffect::DrawPanel(uint32_t* frame, sPanel& panel, float x) {
    uint32_t* work = EffectContext().work;
    const int pixels = panel.width * kBandRows;
    // The comparison is exact: only 1.0 shows the still, and a value such as 0.99 renders the
    // camera.
    if (*panel.still == 1.0f) {
        CopyBuffer(work, panel.pixels.data(), pixels);
    } else {
        // The whole panel is cleared, so nothing another effect left in the
        // work buffer shows through below the rendered view.
        FillBuffer(work, 0, pixels);
        // The viewport is set just before drawing so that this camera renders at the panel's width
        // by the band's rows.
        panel.node->SetViewport(static_cast<uint32_t>(panel.width), kBandRows);
        scene_->AnimateAndDraw(panel.node, x, work);
    }
    CopyPanel(frame, work, panel.width, panel.x);
}

void cCamerasEffect::Render(uint32_t* frame) {
    if (!scene_) return;
    const uint32_t now = Milliseconds();
    if (start_.Take(now)) FillBuffer(frame, 0xFFFFFF, kFramePixels);
    // All three panels share this one scene time, so their views stay in step.
    const float x = scene_->ElapsedFrames(now, start_.t0);
    for (sPanel& p : panels_) DrawPanel(frame, p, x);
}

void cCamerasEffect::Stop() {
    scene_.reset();
    for (sPanel& p : panels_) {
        p.node = nullptr;
        p.pixels = {};
    }
}

namespace {
// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kCamerasParameters[] = {
    {"CAMERASLEFT", &cameras::left, cameras::left},
    {"CAMERASRIGHT", &cameras::right, cameras::right},
    {"CAMERASMIDDEN", &cameras::midden, cameras::midden},
};
}  // namespace

const sEffectModule kCamerasModule{"CAMERAS", ShowRunRoutines<cCamerasEffect>(), kCamerasParameters};
