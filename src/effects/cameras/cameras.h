// Three views of one scene side by side in the band: "camera01" on the
// left (128 x 200), "camera02" in the middle (256 x 200), "camera03" on the
// right (128 x 200). A panel whose parameter is exactly 1.0 shows its still
// picture instead. CAMERAS switches it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/effect.h"
#include "effects/scene_run/scene_run.h"

// Timeline parameters, read every frame; the values are the start values.
namespace cameras {
inline float left = 0.0f;    // CAMERASLEFT
inline float right = 0.0f;   // CAMERASRIGHT
inline float midden = 0.0f;  // CAMERASMIDDEN
}  // namespace cameras

// The effect as the kernel drives it (switch CAMERAS).
extern const sEffectModule kCamerasModule;

// Copies a panel of `width` x 200 pixels (rows `width` apart) into the
// band at column `x`.
void CopyPanel(uint32_t* frame, const uint32_t* panel, int width, int x);

// One run. Init loads "3camera" with its three cameras and the still
// pictures "zijluik1.jpg", "zijluik2.jpg" (128 x 200) and "midback.jpg"
// (256 x 200). The first drawn frame takes the start time and whitens the
// frame. Stop releases the scene and the pictures.
class cCamerasEffect {
public:
    void Init();
    void Render(uint32_t* frame);
    void Stop();

private:
    struct sPanel {
        const char* camera;
        const char* picture;
        int width;
        int x;  // first band column
        float* still;
        cCamera* node;
        std::vector<uint32_t> pixels;
    };
    void DrawPanel(uint32_t* frame, sPanel& panel, float x);

    std::unique_ptr<cSceneRun> scene_;
    // Drawn in this order, each through the work buffer.
    sPanel panels_[3] = {
        {"camera02", "midback.jpg", 256, 128, &cameras::midden, nullptr, {}},
        {"camera01", "zijluik1.jpg", 128, 0, &cameras::left, nullptr, {}},
        {"camera03", "zijluik2.jpg", 128, 384, &cameras::right, nullptr, {}},
    };
    sRunStart start_;
};
