// The metaball torus: a soft torus and three soft balls (one of them taking
// away) melting into each other, polygonised every frame into the scene's
// mesh, environment-mapped through its normals, turned about three axes by
// the timeline's speeds and drawn over a background picture. BLOBTORUS
// switches it; its scene is built by the PICTURE command.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/blob_mesher/blob_mesher.h"
#include "effects/effect.h"
#include "effects/scene_run/scene_run.h"

// Timeline parameters, read every frame; the values are the start values.
namespace blobtorus {
inline float xSpeed = 1.0f;  // BLOBTORUSXSPEED, radians per second
inline float ySpeed = 1.0f;  // BLOBTORUSYSPEED
inline float zSpeed = 1.0f;  // BLOBTORUSZSPEED
inline float speed = 1.0f;   // BLOBTORUSSPEED: the field's phase (and the scene time), radians per second
}  // namespace blobtorus

// The effect as the kernel drives it (switch BLOBTORUS).
extern const sEffectModule kBlobtorusModule;

// A soft torus round the vertical axis through the origin (at the point's
// height) or a soft ball, of `radius`; strength -1 takes away.
struct sTorusPoint {
    float x, y, z;
    float radius;
    float ringRadius;
    float strength;
};

// The field of the four points at (x, y, z), less the 0.7 threshold: point
// 0 a torus, D = sqrt((y - p0.y)^2 + (sqrt(x^2 + z^2) - ring)^2), adding
// (1 - D / r)^2 x strength where D <= r; points 1 to 3 balls, adding
// (1 - d^2 / r^2)^2 x strength where d^2 <= r^2.
float TorusField(const sTorusPoint* points, float x, float y, float z);
// The four points at phase `phase`.
void PlaceTorusPoints(sTorusPoint* points, float phase);

// One run. Init loads "torus" ("camera01", mesh "GeoSphere01"), sizes the
// mesh for the mesher (29 x 26 x 26 points over -100..100) and loads
// "zardo3.jpg". Stop releases all of it; the phase and the angles outlive
// it.
class cBlobtorusEffect {
public:
    cBlobtorusEffect();
    ~cBlobtorusEffect();
    void Init();
    void Render(uint32_t* frame);
    void Stop();

    // The steps of a frame, apart for the benchmarks.
    void SampleField();
    void Polygonise();
    cBlobMesher* Mesher() { return mesher_.get(); }

private:
    std::unique_ptr<cSceneRun> scene_;
    cCamera* camera_ = nullptr;
    c3dObject* mesh_ = nullptr;
    std::unique_ptr<cBlobMesher> mesher_;
    std::vector<uint32_t> background_;
    sTorusPoint points_[4] = {};
    sRunStart start_;
    uint32_t t1_ = 0;
    float phase_ = 0.0f;
    sNodeTurn turn_;  // from the node's orientation on the first frame
};
