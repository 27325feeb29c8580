// The knot: a tube whose vertices are pushed out along their normals by a
// height picture ("knot.png", blue byte) scrolled across the mesh's
// texture coordinates. Normally drawn on black; with KNOTBLACK exactly 1.0
// black on white (rendered into the work buffer and subtracted from a white
// frame), and the heights scroll ten times faster. KNOT switches it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/effect.h"
#include "effects/scene_run/scene_run.h"
#include "engine/scene/mesh.h"

// Timeline parameters, read every frame; the values are the start values.
namespace knot {
inline float black = 0.0f;  // KNOTBLACK
}  // namespace knot

// The effect as the kernel drives it (switch KNOT).
extern const sEffectModule kKnotModule;

// Moves every vertex of `mesh` to its rest position plus its rest normal
// times 0.1 + h / 6, h the blue byte of the 256 x 256 `heights` at row
// trunc(v * 255 + sy) & 255 and column trunc(u * 255 + sx) & 255 (u, v the
// rest vertex's texture coordinates), then recomputes the normals.
void DisplaceKnot(c3dObject& mesh, const std::vector<sVertex>& rest, const std::vector<uint32_t>& heights, float sx,
                  float sy);

// One run. Init loads "knot" and "knot.png", moves every face corner's
// texture coordinates into its vertex and keeps the vertices as the rest
// pose. The first drawn frame takes the start time and blackens the frame.
// Stop releases the scene and the picture.
class cKnotEffect {
public:
    void Init();
    void Render(uint32_t* frame);
    void Stop();

private:
    std::unique_ptr<cSceneRun> scene_;
    cCamera* camera_ = nullptr;
    c3dObject* mesh_ = nullptr;
    std::vector<sVertex> rest_;
    std::vector<uint32_t> heights_;
    sRunStart start_;
};
