// The interference tunnel: three tunnel mappings of one texture summed per
// pixel into the 512 x 200 band (frame rows 92 to 291), then a radial glow
// that smears light outward from the band's centre. Driven by TUNNEL,
// TUNNELFLASH and TUNNELZOOM (tunnel::flash, tunnel::zoom).
#pragma once

#include <cstdint>
#include <memory>

#include "effects/effect.h"

// Timeline parameters, read every frame; the values are the start values.
namespace tunnel {
inline float flash = 0.24f;  // TUNNELFLASH
inline float zoom = 244.0f;  // TUNNELZOOM
}  // namespace tunnel

// The effect as the kernel drives it (switch TUNNEL).
extern const sEffectModule kTunnelModule;

// One run of the effect. Init loads "tunnel.jpg" (256 x 256) and builds the
// angle/radius table; Stop releases the table, the texture and the glow's
// tables. The first frame drawn in the run clears the whole frame; a later
// switch-on after Stop does not, so that flag outlives Stop.
class cTunnelEffect {
public:
    cTunnelEffect();
    ~cTunnelEffect();
    void Init();
    void Render(uint32_t* frame);
    void Stop();

private:
    struct sTables;
    std::unique_ptr<sTables> tables_;
    bool firstFrameDrawn_ = false;
};
