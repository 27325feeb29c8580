// The zoom tunnel: two textures mapped through a polar table into the
// 512 x 256 band of frame rows 64 to 319, averaged, with a magnified
// overlay picture added on top. The zoom, driven by ZOOMSPEED, stretches
// the table from one tunnel filling the band to a grid of small tunnels;
// ZOOMTUNNELSPEED1 and ZOOMTUNNELSPEED2 make the textures flow.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/effect.h"

// Timeline parameters, read every frame; the values are the start values.
namespace zoomer {
inline float speed = 0.0f;  // ZOOMSPEED
inline float tunnelSpeed1 = 255.0f;  // ZOOMTUNNELSPEED1
inline float tunnelSpeed2 = 257.0f;  // ZOOMTUNNELSPEED2
}  // namespace zoomer

// The effect as the kernel drives it (switch ZOOMER).
extern const sEffectModule kZoomerModule;

// One run of the effect. Init loads "texture1.jpg", "texture2.jpg"
// (256 x 256) and "zoommap.jpg" (64 x 32) and builds the polar table; Stop
// releases them. The zoom, the time it was last advanced and the
// first-frame flag live on for the rest of the run: after a switch-on the
// zoom goes on where it was left.
class cZoomerEffect {
public:
    cZoomerEffect();
    ~cZoomerEffect();
    void Init();
    void Render(uint32_t* frame);
    void Stop();

private:
    struct sTables;
    std::unique_ptr<sTables> tables_;
    float zoom_ = 1.0f;
    float lastTime_ = 0.0f;
    bool firstFrameDrawn_ = false;
};
