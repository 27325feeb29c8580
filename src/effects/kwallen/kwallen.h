// The jellyfish: a 20 x 20 cloth of particles joined by springs, hanging
// from a bobbing anchor over a bobbing sphere, drawn through one of three
// cameras into the band over an added deep-sea picture, between two layers
// of rising bubbles. KWALLEN switches it; its scene is built by the PICTURE
// command.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/effect.h"
#include "effects/scene_run/scene_run.h"
#include "engine/scene/vector.h"

class c3dObject;

// Timeline parameters, read every frame; the values are the start values.
namespace kwallen {
inline float camera = 2.0f;  // KWALLENCAMERA: 0, 1 or 2 picks "camera01".."camera03"; other values keep the current
inline float reset = 0.0f;   // KWALLENRESET: non-zero restarts the cloth; exactly 1.0 is consumed (also set by R)
inline float start = 0.0f;   // KWALLENSTART: the scene's frame, advanced by the effect every frame
}  // namespace kwallen

// The effect as the kernel drives it (switch KWALLEN).
extern const sEffectModule kKwallenModule;

// The length the cloth uses: the float whose bits are
// ((bits(q) - 0x3F800000) >> 1) + 0x3F800000, unsigned, for q = |d|^2.
// Halving the exponent: exact for powers of 4, about 6 % off elsewhere
// (and negative for q below 1, where the subtraction wraps).
float ClothLength(float q);

struct sCollisionObject {
    float x, y, z;
    float radius;
    int32_t kind;  // 1 sphere, 2 cylinder along x
};

// The cloth on its mesh: 400 particles (the mesh's vertices, their
// velocities in each vertex's work floats) and 722 faces.
class cCloth {
public:
    static constexpr int kSide = 20;

    // Rebuilds `mesh` as the cloth hanging flat from the anchor.
    cCloth(c3dObject& mesh, sMaterial* material);
    // Every particle back to the anchor's grid, still.
    void Reset();
    // One step: springs and gravity from the positions before the step,
    // the colliders, the normals, then the anchor and the pinned corners.
    void Step(bool reset);

    c3dObject& mesh;
    cVector anchor{-50, 50, -50};
    sCollisionObject colliders[1] = {{1.0f, 10.0f, 0.0f, 30.0f, 1}};
    int colliderCount = 1;
    float phase = 0.0f;  // the colliders' bobbing, advanced 0.1 a step

private:
    std::vector<cVector> next_;
};

// One run. Init loads "kwalback1.jpg" (512 x 200), "kwalback2.jpg" (512 x
// 199 at least), "bubble.jpg" (256 x 256) and the scene "kwallen" with its
// three cameras, and builds the cloth on "box01". Kept for the run.
class cKwallenEffect {
public:
    cKwallenEffect();
    ~cKwallenEffect();
    void Init();
    void Render(uint32_t* frame);

    cCloth* Cloth() { return cloth_.get(); }

private:
    void Bubbles(uint32_t* band, uint32_t now, float phase);

    std::unique_ptr<cSceneRun> scene_;
    cCamera* cameras_[3] = {};
    cCamera* current_ = nullptr;
    std::unique_ptr<cCloth> cloth_;
    std::vector<uint32_t> back1_, back2_, bubble_;
    float bubbleStart_[100] = {};
    sRunStart start_;
    uint32_t t0_ = 0;
    uint32_t bubbleClock_ = 0;  // when the bubbles started rising
};
