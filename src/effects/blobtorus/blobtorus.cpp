/*
 * Remeshes a metaball torus on every frame. Render copies the background and advances phase_ by
 * the elapsed milliseconds times blobtorus::speed. It then places the four points, samples
 * TorusField through the mesher and rebuilds the mesh with normals from the point centres. Finally
 * it animates the scene at phase_, turns the mesh by the three axis speeds and draws. SampleField
 * and Polygonise can be run alone, but Polygonise meshes whatever values the grid last received,
 * so it must follow a sample. Stop releases the mesher, scene and background, while phase_ and t1_
 * remain.
 */
#include "effects/blobtorus/blobtorus.h"

#include <cmath>

#include "base/framebuffer.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh.h"
#include "resources/sized_picture.h"

namespace {
constexpr float kThreshold = 0.7f;
}  // namespace

float TorusField(const sTorusPoint* p, float x, float y, float z) {
    float sum = 0.0f;
    const float dy = y - p[0].y;
    // The distance to the ring is the horizontal distance from the vertical axis less ringRadius,
    // combined with the height difference. x and z are measured from the origin, not from p[0].x
    // and p[0].z, so only p[0].y shifts the torus.
    const float ring = std::sqrt(x * x + z * z) - p[0].ringRadius;
    const float d = std::sqrt(dy * dy + ring * ring);
    if (d <= p[0].radius) {
        // The torus falls off with d / r, unlike the balls below, which use d^2 / r^2. Example:
        // with r = 50 and d = 25, f is 0.5 and the torus adds 0.25 x strength.
        const float f = 1.0f - d / p[0].radius;
        sum += f * f * p[0].strength;
    }
    for (int i = 1; i < 4; ++i) {
        const float ex = x - p[i].x, ey = y - p[i].y, ez = z - p[i].z;
        const float d2 = ex * ex + ey * ey + ez * ez;
        const float r2 = p[i].radius * p[i].radius;
        if (d2 <= r2) {
            const float f = 1.0f - d2 / r2;
            sum += f * f * p[i].strength;
        }
    }
    return sum - kThreshold;
}

void PlaceTorusPoints(sTorusPoint* p, float phase) {
    const float sn = std::sin(phase), cs = std::cos(phase);
    p[0].x = 40 * sn, p[0].y = 30 * cs, p[0].z = 15 * sn;
    p[1].x = 30 * cs, p[1].y = 50 * sn, p[1].z = 25 * sn;
    p[2].x = 20 * sn, p[2].y = 45 * cs, p[2].z = 65 * sn;
    // Init gives point 3 a strength of -1, so as this moves it carves a hollow wherever it
    // overlaps the others.
    p[3].x = 20 + 10 * sn, p[3].y = 30 + 55 * cs, p[3].z = 20 + 45 * sn;
}

cBlobtorusEffect::cBlobtorusEffect() = default;
cBlobtorusEffect::~cBlobtorusEffect() = default;

void cBlobtorusEffect::Init() {
    auto scene = std::make_unique<cSceneRun>("torus");
    camera_ = scene->Camera("camera01", kFrameWidth, kFrameHeight);
    // All four points get radius 50 and strength 1, except point 3 at -1; ringRadius 30 is read
    // only for point 0, the torus.
    for (int i = 0; i < 4; ++i) points_[i] = {0, 0, 0, 50.0f, 30.0f, i == 3 ? -1.0f : 1.0f};
    mesh_ = scene->Mesh("GeoSphere01");
    auto mesher = std::make_unique<cBlobMesher>(*mesh_, FirstFaceMaterial(*mesh_, "torus.ooz"), 2000, 4000);
    mesher->threshold = kThreshold;
    // With cells of 7, 8 and 8 over 200 units, the grid is trunc(200 / 7 + 1) = 29 by trunc(200 /
    // 8 + 1) = 26 by 26 points.
    mesher->SetCellSize(7, 8, 8);
    mesher->SetBounds(cVector(-100, -100, -100), cVector(100, 100, 100));
    background_ = LoadSizedPicture("zardo3.jpg", kFrameWidth, kFrameHeight);
    mesher_ = std::move(mesher);
    scene_ = std::move(scene);
}

void cBlobtorusEffect::SampleField() {
    const sTorusPoint* p = points_;
    mesher_->Sample([p](float x, float y, float z) { return TorusField(p, x, y, z); });
}

void cBlobtorusEffect::Polygonise() {
    mesher_->ClearMesh();
    mesher_->Polygonise();
    cVector centres[4];
    for (int i = 0; i < 4; ++i) centres[i] = cVector(points_[i].x, points_[i].y, points_[i].z);
    BlobNormals(*mesh_, centres, 4);
    mesher_->Finish();
}

void cBlobtorusEffect::Render(uint32_t* frame) {
    if (!scene_) return;
    const uint32_t now = Milliseconds();
    if (start_.Take(now)) {
        FillBuffer(frame, 0xFFFFFF, kFramePixels);
        // Setting t1_ to now makes the first frame's phase step zero.
        t1_ = now;
        turn_.Start(*mesh_, now);
    }
    CopyBuffer(frame, background_.data(), kFramePixels);
    // The unsigned subtraction gives elapsed milliseconds even across a wrap of the clock; times
    // 0.001 and speed this becomes radians. Example: 40 ms at speed 1 adds 0.04.
    phase_ = static_cast<float>(phase_ + static_cast<uint32_t>(now - t1_) * 0.001 * blobtorus::speed);
    t1_ = now;
    PlaceTorusPoints(points_, phase_);
    SampleField();
    Polygonise();
    // The scene's animation time is phase_ itself, so BLOBTORUSSPEED also drives the scene's own
    // motion.
    scene_->Animate(camera_, phase_);
    turn_.Apply(now, blobtorus::xSpeed, blobtorus::ySpeed, blobtorus::zSpeed, {mesh_});
    scene_->Draw(frame);
}

void cBlobtorusEffect::Stop() {
    mesher_.reset();
    scene_.reset();
    background_ = {};
}

namespace {
// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kBlobtorusParameters[] = {
    {"BLOBTORUSXSPEED", &blobtorus::xSpeed, blobtorus::xSpeed},
    {"BLOBTORUSYSPEED", &blobtorus::ySpeed, blobtorus::ySpeed},
    {"BLOBTORUSZSPEED", &blobtorus::zSpeed, blobtorus::zSpeed},
    {"BLOBTORUSSPEED", &blobtorus::speed, blobtorus::speed},
};
}  // namespace

const sEffectModule kBlobtorusModule{"BLOBTORUS", ShowRunRoutines<cBlobtorusEffect>(), kBlobtorusParameters};
