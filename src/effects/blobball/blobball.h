// The metaball blob in the band: three soft balls polygonised into the
// scene's mesh on the first frame, and again on every frame the A key is
// held (the balls then move with the clock), drawn on white through the
// scene's camera. BLOBBALL switches it; it loads with the others at
// start-up.
#pragma once

#include <cstdint>
#include <memory>

#include "effects/blob_mesher/blob_mesher.h"
#include "effects/effect.h"
#include "effects/scene_run/scene_run.h"

// The effect as the kernel drives it (switch BLOBBALL).
extern const sEffectModule kBlobballModule;

// A soft ball: (1 - d^2 / r^2)^2 x strength within r.
struct sBlobPoint {
    float x, y, z;
    float radiusSquared;
    float strength;
};

// The three balls' field at (x, y, z), less the 0.7 threshold.
float BallField(const sBlobPoint* balls, float x, float y, float z);
// The balls where the clock `now` puts them.
void PlaceBlobBalls(sBlobPoint* balls, uint32_t now);

// One run. Init loads "blobball" ("camera01" at 512 x 200, mesh
// "GeoSphere01") and sizes its mesh (29 points a side over -100..100).
// Everything is kept for the run.
class cBlobballEffect {
public:
    cBlobballEffect();
    ~cBlobballEffect();
    void Init();
    void Render(uint32_t* frame);

private:
    void Remesh();

    std::unique_ptr<cSceneRun> scene_;
    cCamera* camera_ = nullptr;
    c3dObject* mesh_ = nullptr;
    std::unique_ptr<cBlobMesher> mesher_;
    sBlobPoint balls_[3] = {};
    sRunStart start_;
};
