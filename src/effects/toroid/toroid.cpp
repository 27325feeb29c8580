// The supertoroid x = (R + r f(cos u, n_t)) f(cos v, n_r),
// y = (R + r f(cos u, n_t)) f(sin v, n_r), z = r f(sin u, n_t), with v the
// ring angle and u the tube angle. The angles are single-precision steps of
// 6.2831855 / 32 and / 16; cosines, powers and products are taken in double
// and the positions stored as floats.
#include "effects/toroid/toroid.h"

#include <cmath>

#include "base/framebuffer.h"
#include "base/services.h"
#include "engine/scene/mesh.h"
#include "engine/scene/quat.h"  // kTwoPi, the single-precision 2 pi

namespace {

constexpr int kRings = 32;
constexpr int kTubes = 16;

// sign(w) |w|^n, and 0 for |w| < 1e-5 (which also keeps 0^n for n <= 0
// out of the power).
double Power(double w, double n) {
    if (std::fabs(w) < 1e-5) return 0.0;
    const double p = std::pow(std::fabs(w), n);
    return w < 0.0 ? -p : p;
}

}  // namespace

void SupertoroidPositions(c3dObject& mesh, float R, float r, float nRing, float nTube) {
    for (int i = 0; i < kRings; ++i) {
        const float v = static_cast<float>(i) * kTwoPi / kRings;
        const double ringCos = Power(std::cos(v), nRing);
        const double ringSin = Power(std::sin(v), nRing);
        for (int j = 0; j < kTubes; ++j) {
            const float u = static_cast<float>(j) * kTwoPi / kTubes;
            const double radius = R + r * Power(std::cos(u), nTube);
            sVertex& p = mesh.vertices[i * kTubes + j];
            p.x = static_cast<float>(radius * ringCos);
            p.y = static_cast<float>(radius * ringSin);
            p.z = static_cast<float>(r * Power(std::sin(u), nTube));
        }
    }
}

void BuildSupertoroid(c3dObject& mesh, const char* file) {
    sMaterial* material = FirstFaceMaterial(mesh, file);
    mesh.FreeVertices();
    mesh.FreeFaces();
    mesh.SetVertexCount(kRings * kTubes);
    mesh.SetFaceCount(2 * kRings * kTubes);
    mesh.SetMaterial(material);
    for (sVertex& p : mesh.vertices) p.r = p.g = p.b = 1.0f;
    SupertoroidPositions(mesh, 50.0f, 20.0f, 1.0f, 1.0f);
    // Two triangles per quad of ring i and tube step j, each stored with its
    // corners in reverse order.
    int f = 0;
    auto face = [&](uint32_t a, uint32_t b, uint32_t c) {
        sPoly& poly = mesh.faces[f++];
        poly.cornerCount = 3;
        poly.corners[0].vertexIndex = c;
        poly.corners[1].vertexIndex = b;
        poly.corners[2].vertexIndex = a;
    };
    for (uint32_t i = 0; i < kRings; ++i) {
        const uint32_t i1 = (i + 1) % kRings;
        for (uint32_t j = 0; j < kTubes; ++j) {
            const uint32_t j1 = (j + 1) % kTubes;
            face(i1 * kTubes + j1, i * kTubes + j1, i * kTubes + j);
            face(i1 * kTubes + j, i1 * kTubes + j1, i * kTubes + j);
        }
    }
    mesh.LinkFaces();
    mesh.ComputeNormals();
}

void cToroidEffect::Init() {
    auto scene = std::make_unique<cSceneRun>("toroid");
    camera_ = scene->Camera("camera01", kFrameWidth, kFrameHeight);
    mesh_ = scene->Mesh("bla");
    BuildSupertoroid(*mesh_, "toroid.ooz");
    scene_ = std::move(scene);
}

void cToroidEffect::Render(uint32_t* frame) {
    if (!scene_) return;
    const uint32_t now = Milliseconds();
    start_.Take(now);
    uint32_t* work = EffectContext().work;
    FillBuffer(work, 0, kFramePixels);
    const double seconds = now * 0.001;
    const float nRing = static_cast<float>(std::sin(seconds) * 1.4 + 1.6);
    const float nTube = static_cast<float>(std::cos(seconds) + 0.3);
    // The normals stay those of the round torus built at init.
    SupertoroidPositions(*mesh_, 50.0f, 25.0f, nRing, nTube);
    scene_->AnimateAndDraw(camera_, scene_->ElapsedFrames(now, start_.t0), work);
    SubBuffer(frame, work, kFramePixels);
}

const sEffectModule kToroidModule{"TOROID", ShowRunRoutines<cToroidEffect>(), {}};
