/*
 * Simulates a 20 x 20 spring cloth on a mesh taken from a loaded scene and draws it into the
 * frame's band over a background picture, between two layers of bubble sprites. cCloth holds the
 * particle state: positions are the mesh's vertices, velocities sit in each vertex's work floats,
 * and next_ holds the positions computed before collision. Each Render advances the scene frame by
 * the elapsed time, steps the cloth once, animates the chosen camera, then draws bubbles, the
 * scene and a second bubble layer. A reset of exactly 1.0, set by the timeline or by R, is cleared
 * at the end of the frame.
 */
#include "effects/kwallen/kwallen.h"

#include <bit>
#include <cmath>

#include "base/framebuffer.h"
#include "engine/render/render_state.h"
#include "engine/render/sprites.h"
#include "engine/scene/camera.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh.h"
#include "resources/picture.h"
#include "resources/sized_picture.h"
#include "support/random.h"
#include "support/truncate.h"

namespace {

constexpr int kN = cCloth::kSide;
constexpr int kParticles = kN * kN;
// Two triangles for each of the 19 x 19 grid squares.
constexpr int kFaces = 2 * (kN - 1) * (kN - 1);  // 722
constexpr float kRest = 5.0f;
constexpr float kGravity = -0.25f;
constexpr float kDamping = 0.98f;
// The ASCII codes of '2', '3', '4' and 'R'.
constexpr int kKey2 = 0x32, kKey3 = 0x33, kKey4 = 0x34, kKeyR = 0x52;
constexpr int kBubbles = 100;
constexpr int kBubbleDepth = 400;  // start heights 0..399, below the band's 200 rows half the time

float Length(const cVector& d) { return ClothLength(d.x * d.x + d.y * d.y + d.z * d.z); }

std::vector<uint32_t> LoadBack(const char* name, int rows) {
    sPicture picture = LoadPicture(name);
    // Taller pictures pass; only their first rows are added later.
    if (picture.bits != 32 || picture.width != kFrameWidth || picture.height < rows)
        FatalError("%s: expected a colour picture 512 wide and at least %d rows high, got %d x %d", name, rows,
                   picture.width, picture.height);
    return std::move(picture.pixels);
}

}  // namespace

// Worked example: q = 4.0 has bits 0x40800000; subtracting 0x3F800000 gives 0x01000000, shifted
// gives 0x00800000, and adding back gives 0x40000000, which is 2.0. For q = 25 the result is
// 5.125.
float ClothLength(float q) {
    const uint32_t bits = std::bit_cast<uint32_t>(q);
    return std::bit_cast<float>(((bits - 0x3F800000u) >> 1) + 0x3F800000u);
}

// next_ gets one slot per particle before Step writes into it.
cCloth::cCloth(c3dObject& target, sMaterial* material) : mesh(target), next_(kParticles) {
    material->flags |= kMaterialTwoSided;
    mesh.FreeVertices();
    mesh.FreeFaces();
    mesh.SetVertexCount(kParticles);
    mesh.SetFaceCount(kFaces);
    mesh.SetMaterial(material);
    // Needs the vertices allocated just above; Reset sets positions and zero velocities, while the
    // loop below sets only u and v.
    Reset();
    for (int r = 0; r < kN; ++r)
        for (int q = 0; q < kN; ++q) {
            sVertex& v = mesh.vertices[r * kN + q];
            // u = (5 + 5q) x 2 / 255, so q = 0 gives 10/255 and q = 19 gives 200/255; v likewise
            // runs from 0 to 190/255.
            v.u = static_cast<float>((5 + 5 * q) * 2 * 0.003921568859368563);
            v.v = static_cast<float>(5 * r * 2 * 0.003921568859368563);
        }
    int f = 0;
    // Corners are stored in reverse order (c, b, a), so each triangle's winding is the reverse of
    // its argument order.
    auto face = [&](int a, int b, int c) {
        sPoly& p = mesh.faces[f++];
        p.cornerCount = 3;
        p.corners[0].vertexIndex = static_cast<uint32_t>(c);
        p.corners[1].vertexIndex = static_cast<uint32_t>(b);
        p.corners[2].vertexIndex = static_cast<uint32_t>(a);
    };
    for (int r = 0; r + 1 < kN; ++r)
        for (int q = 0; q + 1 < kN; ++q) {
            // Square (r, q) yields two triangles that share the diagonal from (r, q) to (r + 1, q
            // + 1).
            face(r * kN + q, r * kN + q + 1, (r + 1) * kN + q + 1);
            face((r + 1) * kN + q + 1, (r + 1) * kN + q, r * kN + q);
        }
    mesh.LinkFaces();
    mesh.CopyTextureCoords();
    mesh.ComputeNormals();
}

void cCloth::Reset() {
    for (int r = 0; r < kN; ++r)
        for (int q = 0; q < kN; ++q) {
            sVertex& v = mesh.vertices[r * kN + q];
            // Particle (r, q) sits at anchor + (5 + 5q, 0, 5r), with a spacing of kRest;
            // ClothLength(25) is 5.125, so even these springs pull slightly.
            v.x = anchor.x + (5 + 5 * q);
            v.y = anchor.y;
            v.z = anchor.z + 5 * r;
            v.work[0] = v.work[1] = v.work[2] = 0.0f;
        }
}

void cCloth::Step(bool reset) {
    if (reset) {
        // Back to the anchor's starting height before regridding.
        anchor.y = 50.0f;
        Reset();
    }
    // The sphere bobs between y = 10 and 30; phase advances only after it has been read.
    colliders[0].y = static_cast<float>(std::cos(phase * 1.2) * 10.0 + 20.0);
    phase += 0.1f;

    std::vector<sVertex>& p = mesh.vertices;
    // Every force uses positions from before this step: results go to next_, and p is written only
    // in the second loop.
    for (int r = 0; r < kN; ++r)
        for (int q = 0; q < kN; ++q) {
            const int i = r * kN + q;
            const cVector here(p[i].x, p[i].y, p[i].z);
            cVector force(0.0f, kGravity, 0.0f);
            auto spring = [&](int j) {
                const cVector d(p[j].x - here.x, p[j].y - here.y, p[j].z - here.z);
                const float length = Length(d);
                const float stretch = length - kRest;
                force.x += stretch * d.x / length;
                force.y += stretch * d.y / length;
                force.z += stretch * d.z / length;
            };
            if (q > 0) spring(i - 1);
            if (q + 1 < kN) spring(i + 1);
            if (r > 0) spring(i - kN);
            if (r + 1 < kN) spring(i + kN);
            float* velocity = p[i].work;
            // Velocity keeps 98 % of itself and gains a fifth of the force; the particle then
            // moves by the new velocity.
            velocity[0] = kDamping * velocity[0] + 0.2f * force.x;
            velocity[1] = kDamping * velocity[1] + 0.2f * force.y;
            velocity[2] = kDamping * velocity[2] + 0.2f * force.z;
            next_[i] = cVector(here.x + velocity[0], here.y + velocity[1], here.z + velocity[2]);
        }
    for (int i = 0; i < kParticles; ++i) {
        cVector& next = next_[i];
        float* velocity = p[i].work;
        for (int c = 0; c < colliderCount; ++c) {
            const sCollisionObject& o = colliders[c];
            const cVector e(next.x - o.x, next.y - o.y, next.z - o.z);
            if (o.kind == 1) {
                const float length = Length(e);
                if (length < o.radius) {
                    // Inside the sphere, the velocity reverses at a quarter of its size and the
                    // point is pushed out along e onto the surface.
                    for (int k = 0; k < 3; ++k) velocity[k] *= -0.25f;
                    next = cVector(o.x + e.x * o.radius / length, o.y + e.y * o.radius / length,
                                   o.z + e.z * o.radius / length);
                }
            } else if (o.kind == 2) {
                // The cylinder ignores x: only the y-z distance is tested, and only y and z are
                // moved.
                const float distance = std::sqrt(e.y * e.y + e.z * e.z);
                if (distance < o.radius) {
                    for (int k = 0; k < 3; ++k) velocity[k] *= -0.1f;
                    next.y = o.y + o.radius * e.y / distance;
                    next.z = o.z + o.radius * e.z / distance;
                }
            }
        }
        p[i].x = next.x;
        p[i].y = next.y;
        p[i].z = next.z;
    }
    // Normals come from the positions before the corners are pinned below.
    mesh.ComputeNormals();

    // With the advanced phase the anchor now bobs between y = -20 and 0, so the 50 set by a reset
    // lasts only for the regridding.
    anchor.y = static_cast<float>(std::cos(phase * 1.2) * 10.0 - 10.0);
    auto pin = [&](int i, float dx, float dz) {
        p[i].x = anchor.x + dx;
        p[i].y = anchor.y;
        p[i].z = anchor.z + dz;
    };
    // The four grid corners (0,0), (0,19), (19,19) and (19,0) are forced onto a 100 x 100 square;
    // the grid spans only 5..100 by 0..95, so the edge springs start out stretched.
    pin(0, 0, 0);
    pin(kN - 1, 100, 0);
    pin(kParticles - 1, 100, 100);
    pin(kParticles - kN, 0, 100);
}

cKwallenEffect::cKwallenEffect() = default;
cKwallenEffect::~cKwallenEffect() = default;

void cKwallenEffect::Init() {
    back1_ = LoadBack("kwalback1.jpg", kBandRows);
    // This picture is added over one row fewer in Render, so 199 rows are enough.
    back2_ = LoadBack("kwalback2.jpg", kBandRows - 1);
    bubble_ = LoadSizedPicture("bubble.jpg", 256, 256);
    for (float& h : bubbleStart_) h = static_cast<float>(RandomInt() % kBubbleDepth);
    auto scene = std::make_unique<cSceneRun>("kwallen");
    const char* names[3] = {"camera01", "camera02", "camera03"};
    for (int i = 0; i < 3; ++i) cameras_[i] = scene->Camera(names[i], kFrameWidth, kBandRows);
    current_ = cameras_[0];
    c3dObject* box = scene->Mesh("box01");
    // box01's vertices and faces are discarded and rebuilt as the cloth.
    cloth_ = std::make_unique<cCloth>(*box, FirstFaceMaterial(*box, "kwallen.ooz"));
    // Set last, so Render's null check skips every frame until Init has finished.
    scene_ = std::move(scene);
}

void cKwallenEffect::Bubbles(uint32_t* band, uint32_t now, float phase) {
    const float tA = static_cast<float>(now) * 0.001f;
    // Each bubble rises 0.01 pixel a millisecond from its start height; one
    // that has left the top comes back from below, so the sea never empties.
    const double risen = static_cast<uint32_t>(now - bubbleClock_) * 0.01;
    for (int i = 0; i < kBubbles; ++i) {
        // x centres on 256 and swings up to 256 either way with index and phase, plus a 50-pixel
        // wobble over time; the second layer's phase of pi mirrors the swing.
        const int x = TruncToInt32(std::sin(i * 0.06283185631 + phase) * 256 + 256 + std::cos(i + tA) * 50);
        // Example: a start of 50 after 10 s has risen 100, fmod gives -50, and adding 400 puts y
        // at 350, below the band and not drawn.
        const double height = std::fmod(bubbleStart_[i] - risen, static_cast<double>(kBubbleDepth));
        const int y = TruncToInt32(height < 0 ? height + kBubbleDepth : height);
        // Row 0 is skipped, as are rows past the band.
        if (y > 0 && y < kBandRows)
            DrawSprite(bubble_.data(), band, x, y, 8, TruncToInt32(std::sin(i + phase) * 27 + 208));
    }
}

void cKwallenEffect::Render(uint32_t* frame) {
    if (!scene_) return;
    const uint32_t now = Milliseconds();
    if (start_.Take(now)) {
        t0_ = bubbleClock_ = now;
        FillBuffer(frame, 0xFFFFFF, kFramePixels);
    }
    // R forces a reset for this frame; it is consumed at the end like a timeline 1.0.
    if (KeyDown(kKeyR)) kwallen::reset = 1.0f;
    if (kwallen::reset == 1.0f) {
        t0_ = bubbleClock_ = now;
        cloth_->phase = 0.0f;
    }
    if (KeyDown(kKey2)) kwallen::camera = 0.0f;
    if (KeyDown(kKey3)) kwallen::camera = 1.0f;
    if (KeyDown(kKey4)) kwallen::camera = 2.0f;
    // A value other than 0, 1 or 2 matches no camera, so current_ stays as it was.
    for (int i = 0; i < 3; ++i)
        if (kwallen::camera == static_cast<float>(i)) current_ = cameras_[i];

    uint32_t* band = frame + kBandTop * kFrameWidth;
    // "Camera01" gets the full 200-row background; any other camera gets 199 rows.
    if (current_->name == String("Camera01"))
        AddBuffer(band, back1_.data(), kBandRows * kFrameWidth);
    else
        AddBuffer(band, back2_.data(), (kBandRows - 1) * kFrameWidth);
    // Blackens the band's last row and the row just below it.
    FillBuffer(frame + (kBandTop + kBandRows - 1) * kFrameWidth, 0, 2 * kFrameWidth);

    // Advances start by the time since the previous frame at the scene's rate; moving t0_ to now
    // right after counts each interval once.
    kwallen::start = AdvancedPosition(kwallen::start, now - t0_, scene_->FramesPerSecond(), 1.0f);
    t0_ = now;
    // Any non-zero reset regrids the cloth, but only exactly 1.0 is cleared, so another value
    // regrids it every frame.
    cloth_->Step(kwallen::reset != 0.0f);

    scene_->Animate(current_, kwallen::start);
    // The engine's target size is set to the band before any drawing into it.
    g_targetWidth = kFrameWidth;
    g_targetHeight = kBandRows;
    // The back layer is drawn before the scene and the front layer after it, so the cloth sits
    // between them.
    Bubbles(band, now, 0.0f);
    scene_->Draw(band);
    Bubbles(band, now, 3.1415927f);
    if (kwallen::reset == 1.0f) kwallen::reset = 0.0f;
}

namespace {
// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kKwallenParameters[] = {
    {"KWALLENCAMERA", &kwallen::camera, kwallen::camera},
    {"KWALLENRESET", &kwallen::reset, kwallen::reset},
    {"KWALLENSTART", &kwallen::start, kwallen::start},
};
}  // namespace

const sEffectModule kKwallenModule{"KWALLEN", ShowRunRoutines<cKwallenEffect>(), kKwallenParameters};
