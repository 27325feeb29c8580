/*
 * Builds the blob once and redraws it on demand. Init loads the scene, takes its band camera and
 * its mesh, and sets up a mesher over -100..100 with cells of 7 units. Remesh samples BallField
 * into the mesher's grid, rebuilds the surface, sets normals and texture coordinates from the ball
 * centres, then lets Finish copy those coordinates onto the face corners. The order matters:
 * BlobNormals reads the vertices Polygonise just wrote, and Finish needs the coordinates
 * BlobNormals set. Render remeshes on the first frame and on every frame A is held, then draws
 * into the white band.
 */
#include "effects/blobball/blobball.h"

#include <cmath>

#include "base/framebuffer.h"
#include "engine/scene/mesh.h"

namespace {
// The same value is handed to the mesher as its threshold, so the mesher and the field agree on
// what was subtracted.
constexpr float kThreshold = 0.7f;
constexpr int kKeyA = 0x41;
}  // namespace

float BallField(const sBlobPoint* balls, float x, float y, float z) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float ex = x - balls[i].x, ey = y - balls[i].y, ez = z - balls[i].z;
        const float d2 = ex * ex + ey * ey + ez * ez;
        if (d2 <= balls[i].radiusSquared) {
            const float f = 1.0f - d2 / balls[i].radiusSquared;
            sum += f * f * balls[i].strength;
        }
    }
    return sum - kThreshold;
}

void PlaceBlobBalls(sBlobPoint* b, uint32_t now) {
    // With a rate of 0.002 rad per millisecond, one full cycle takes about 3.14 s. The product is
    // kept in double until sin and cos have been taken.
    const double a = now * 0.002;
    const float sn = static_cast<float>(std::sin(a)), cs = static_cast<float>(std::cos(a));
    b[0].x = 40 * sn, b[0].y = 30 * cs, b[0].z = 15 * sn;
    b[1].x = 30 * cs, b[1].y = 50 * sn, b[1].z = 25 * sn;
    b[2].x = 20 * sn, b[2].y = 45 * cs, b[2].z = 65 * sn;
}

cBlobballEffect::cBlobballEffect() = default;
cBlobballEffect::~cBlobballEffect() = default;

void cBlobballEffect::Init() {
    auto scene = std::make_unique<cSceneRun>("blobball");
    camera_ = scene->Camera("camera01", kFrameWidth, kBandRows);
    // radiusSquared 1600 is a radius of 40; all three balls sit at the origin until A first moves
    // them.
    for (sBlobPoint& b : balls_) b = {0, 0, 0, 1600.0f, 1.0f};
    mesh_ = scene->Mesh("GeoSphere01");
    // The mesh holds 2000 vertices and 4000 faces; a surface that needs more is cut short by
    // Polygonise.
    auto mesher = std::make_unique<cBlobMesher>(*mesh_, FirstFaceMaterial(*mesh_, "blobball.ooz"), 2000, 4000);
    mesher->threshold = kThreshold;
    mesher->SetCellSize(7, 7, 7);
    mesher->SetBounds(cVector(-100, -100, -100), cVector(100, 100, 100));
    mesher_ = std::move(mesher);
    scene_ = std::move(scene);
}

void cBlobballEffect::Remesh() {
    const sBlobPoint* b = balls_;
    mesher_->Sample([b](float x, float y, float z) { return BallField(b, x, y, z); });
    mesher_->ClearMesh();
    mesher_->Polygonise();
    cVector centres[3];
    for (int i = 0; i < 3; ++i) centres[i] = cVector(balls_[i].x, balls_[i].y, balls_[i].z);
    BlobNormals(*mesh_, centres, 3);
    mesher_->Finish();
}

void cBlobballEffect::Render(uint32_t* frame) {
    if (!scene_) return;
    const uint32_t now = Milliseconds();
    if (start_.Take(now)) {
        FillBuffer(frame, 0xFFFFFF, kFramePixels);
        FillBuffer(frame, 0, kFramePixels);
        Remesh();
    }
    if (KeyDown(kKeyA)) {
        PlaceBlobBalls(balls_, now);
        Remesh();
    }
    uint32_t* band = frame + kBandTop * kFrameWidth;
    FillBuffer(band, 0xFFFFFF, kBandRows * kFrameWidth);
    scene_->AnimateAndDraw(camera_, scene_->ElapsedFrames(now, start_.t0), band);
}

const sEffectModule kBlobballModule{"BLOBBALL", ShowRunRoutines<cBlobballEffect>(), {}};
