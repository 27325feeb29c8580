// The wall: a 6 x 6 vertex sheet waving up and down, its texture a slow
// cross-fade of two pictures, drawn on white and blended 28/256 over the
// frame, so earlier frames linger as long trails. WALL switches it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/effect.h"
#include "effects/scene_run/scene_run.h"

class c3dObject;

// Timeline parameters, read every frame; the values are the start values.
namespace wall {
inline float steps = 50.0f;  // WALLSTEPS: the height range of the wave
}  // namespace wall

// The effect as the kernel drives it (switch WALL).
extern const sEffectModule kWallModule;

// Sets the heights of the 36 vertices (row k, column m, row-major):
// y = W - ((0.5 + 0.5 cos((t + 200k + 320m) * 0.0033333334)) * (W - 2) + 1).
void WaveWall(c3dObject& mesh, uint32_t now, float steps);
// The cross-fade weight of the second picture: trunc(sin(t / 1000) * 127
// + 128) & 255.
int WallFadeWeight(uint32_t now);

// One run. Init loads "Wall" (mesh "wall" of 36 vertices, material "wall"
// with a 256 x 256 texture), "walltext.jpg" and "walltext2.jpg". The first
// drawn frame takes the start time and blackens the frame. The scene is
// kept for the whole run.
class cWallEffect {
public:
    void Init();
    void Render(uint32_t* frame);

    float Position() const { return position_; }

private:
    std::unique_ptr<cSceneRun> scene_;
    cCamera* camera_ = nullptr;
    c3dObject* mesh_ = nullptr;
    uint32_t* texture_ = nullptr;  // the material's texels, 256 x 256
    std::vector<uint32_t> first_, second_;
    float position_ = 0.0f;
    sRunStart start_;
    uint32_t tLast_ = 0;
};
