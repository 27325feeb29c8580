/*
 * Shows a textured sheet waving in height inside a loaded scene, blended over earlier frames. Init
 * loads and checks the scene, mesh, texture and two pictures, and stores the scene last, so Render
 * does nothing until Init has completed. Each frame, Render mixes the pictures into the texture,
 * clears a white work buffer, advances and applies the animation, waves the mesh, recomputes its
 * normals, draws, and blends the result into the frame.
 */
#include "effects/wall/wall.h"

#include <cmath>

#include "base/framebuffer.h"
#include "base/services.h"
#include "engine/render/textures.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh.h"
#include "resources/sized_picture.h"
#include "support/truncate.h"

namespace {
constexpr int kSide = 6;
constexpr int kTexels = 256 * 256;
}  // namespace

void WaveWall(c3dObject& mesh, uint32_t now, float steps) {
    for (int k = 0; k < kSide; ++k)
        for (int m = 0; m < kSide; ++m) {
            // The phase is a float product; the cosine and the rest double.
            const float phase = static_cast<float>(now + 200u * k + 320u * m) * 0.0033333334f;
            // When the cosine is 1, wave = steps - 1 and y = 1; when it is -1, wave = 1 and y =
            // steps - 1. With steps at 50, heights therefore run from 1 to 49.
            const double wave = (0.5 + 0.5 * std::cos(phase)) * (steps - 2.0f) + 1.0;
            mesh.vertices[k * kSide + m].y = static_cast<float>(steps - wave);
        }
}

// At now = 0 the weight is 128; it swings between 1 and 255 with a period of about 6283 ms.
int WallFadeWeight(uint32_t now) { return TruncToInt32(std::sin(now * 0.001) * 127.0 + 128.0) & 0xFF; }

void cWallEffect::Init() {
    auto scene = std::make_unique<cSceneRun>("Wall");
    camera_ = scene->Camera("camera01", kFrameWidth, kFrameHeight);
    mesh_ = scene->Mesh("wall");
    if (mesh_->vertexCount != kSide * kSide)
        FatalError("Wall.ooz: mesh \"wall\" has %u vertices, the wave needs %d", static_cast<unsigned>(mesh_->vertexCount),
                   kSide * kSide);
    sTexture* texture = scene->Material("wall")->texture;
    if (!texture || texture->width != 256 || texture->height != 256)
        FatalError("Wall.ooz: material \"wall\" needs a 256 x 256 texture");
    // This points into the material's own texel storage, so CrossFade in Render changes the
    // texture the scene draws with.
    texture_ = texture->texels.data();
    first_ = LoadSizedPicture("walltext.jpg", 256, 256);
    second_ = LoadSizedPicture("walltext2.jpg", 256, 256);
    scene_ = std::move(scene);
}

void cWallEffect::Render(uint32_t* frame) {
    if (!scene_) return;
    const uint32_t now = Milliseconds();
    if (start_.Take(now)) {
        // On the run's first frame the elapsed time below is therefore zero.
        tLast_ = now;
        FillBuffer(frame, 0, kFramePixels);
    }
    CrossFade(texture_, first_.data(), second_.data(), kTexels, WallFadeWeight(now));
    uint32_t* work = EffectContext().work;
    // The work buffer is refilled with white every frame, because the scene is drawn over it.
    FillBuffer(work, 0xFFFFFF, kFramePixels);
    position_ = AdvancedPosition(position_, now - tLast_, scene_->FramesPerSecond(), 1.0f);
    tLast_ = now;
    scene_->Animate(camera_, position_);
    WaveWall(*mesh_, now, wall::steps);
    // The normals must be recomputed after the heights change and before the scene is drawn.
    mesh_->ComputeNormals();
    scene_->Draw(work);
    CrossFade(frame, frame, work, kFramePixels, 28);
}

namespace {
// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kWallParameters[] = {
    {"WALLSTEPS", &wall::steps, wall::steps},
};
}  // namespace

const sEffectModule kWallModule{"WALL", ShowRunRoutines<cWallEffect>(), kWallParameters};
