// The breathing torus: a supertoroid whose exponents swing with the clock,
// drawn into the work buffer and subtracted from whatever the frame holds,
// so the shape darkens the effects drawn before it. TOROID switches it.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/effect.h"
#include "effects/scene_run/scene_run.h"

class c3dObject;

// The effect as the kernel drives it (switch TOROID).
extern const sEffectModule kToroidModule;

// Positions of the 32 x 16 supertoroid, index ring x 16 + tube, with ring
// radius `R`, tube radius `r` and the exponents of the ring and the tube.
// Every component f(w, n) = sign(w) |w|^n is 0 where |w| < 1e-5.
void SupertoroidPositions(c3dObject& mesh, float R, float r, float nRing, float nTube);
// Replaces the mesh's geometry with the 512 vertices and 1,024 faces of the
// supertoroid (R, r, 1, 1), keeping the material of its first face, and
// computes the normals.
void BuildSupertoroid(c3dObject& mesh, const char* file);

// One run. Init loads "toroid" and rebuilds its mesh "bla"; the first drawn
// frame takes the start time; Stop releases the scene (a later switch-on
// loads it again, on the first run's clock).
class cToroidEffect {
public:
    void Init();
    void Render(uint32_t* frame);
    void Stop() { scene_.reset(); }

private:
    std::unique_ptr<cSceneRun> scene_;
    cCamera* camera_ = nullptr;
    c3dObject* mesh_ = nullptr;
    sRunStart start_;
};
