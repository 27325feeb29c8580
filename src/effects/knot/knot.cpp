/*
 * Deforms a loaded tube mesh every frame by pushing each vertex out along its rest normal, by an
 * amount read from a scrolling height picture, then draws the scene. Render recomputes every
 * position from the rest pose kept by Init, so displacement never accumulates from frame to frame.
 */
#include "effects/knot/knot.h"

#include "base/framebuffer.h"
#include "resources/sized_picture.h"
#include "support/truncate.h"

void DisplaceKnot(c3dObject& mesh, const std::vector<sVertex>& rest, const std::vector<uint32_t>& heights, float sx,
                  float sy) {
    for (size_t i = 0; i < rest.size(); ++i) {
        const sVertex& p = rest[i];
        // Masking with 255 wraps the lookup around the 256 x 256 picture as the scroll offsets sx
        // and sy keep growing with the clock.
        const uint32_t row = static_cast<uint32_t>(TruncToInt32(p.v * 255.0f + sy)) & 0xFF;
        const uint32_t column = static_cast<uint32_t>(TruncToInt32(p.u * 255.0f + sx)) & 0xFF;
        // Only the low byte counts, so h runs 0..255 and the push runs from 0.1 to 42.6 units; for
        // example h = 60 gives 0.1 + 10 = 10.1.
        const uint32_t h = heights[row * 256 + column] & 0xFF;
        const double d = 0.1 + h * 0.16666666666666666;
        sVertex& out = mesh.vertices[i];
        out.x = static_cast<float>(p.x + p.nx * d);
        out.y = static_cast<float>(p.y + p.ny * d);
        out.z = static_cast<float>(p.z + p.nz * d);
    }
    // Normals come from the displaced positions; the rest normals stay untouched in rest_ for the
    // next frame.
    mesh.ComputeNormals();
}

void cKnotEffect::Init() {
    auto scene = std::make_unique<cSceneRun>("knot");
    camera_ = scene->Camera("camera01", kFrameWidth, kFrameHeight);
    mesh_ = scene->Mesh("bla");
    heights_ = LoadSizedPicture("knot.png", 256, 256);
    // Each corner's coordinates into its vertex (the last corner to name a
    // vertex wins), then the whole records as the rest pose.
    for (sPoly& face : mesh_->faces)
        for (int c = 0; c < face.cornerCount && c < 3; ++c)
            if (sVertex* v = face.corners[c].source) {
                v->u = face.corners[c].u;
                v->v = face.corners[c].v;
            }
    // Must follow the texture-coordinate copy, because DisplaceKnot reads u and v from these rest
    // records.
    rest_.assign(mesh_->vertices.begin(), mesh_->vertices.end());
    scene_ = std::move(scene);
}

void cKnotEffect::Render(uint32_t* frame) {
    if (!scene_) return;
    const uint32_t now = Milliseconds();
    if (start_.Take(now)) FillBuffer(frame, 0, kFramePixels);
    // Only exactly 1.0 selects black mode; a value such as 0.5 keeps the normal drawing on black.
    const bool black = knot::black == 1.0f;
    uint32_t* work = EffectContext().work;
    if (black) {
        FillBuffer(work, 0, kFramePixels);
        FillBuffer(frame, 0xFFFFFF, kFramePixels);
    } else {
        FillBuffer(frame, 0, kFramePixels);
    }
    const float t = static_cast<float>(now);
    const float sx = t * (black ? 0.1f : 0.01f);
    const float sy = t * (black ? 0.25f : 0.025f);
    DisplaceKnot(*mesh_, rest_, heights_, sx, sy);
    // In black mode the knot goes into the cleared work buffer, not the frame, so it can be
    // subtracted from white afterwards.
    scene_->AnimateAndDraw(camera_, scene_->ElapsedFrames(now, start_.t0), black ? work : frame);
    if (black) SubBuffer(frame, work, kFramePixels);
}

void cKnotEffect::Stop() {
    scene_.reset();
    rest_.clear();
    heights_.clear();
    // clear alone would keep the picture's capacity; shrink_to_fit also gives back its memory.
    heights_.shrink_to_fit();
}

namespace {
// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kKnotParameters[] = {
    {"KNOTBLACK", &knot::black, knot::black},
};
}  // namespace

const sEffectModule kKnotModule{"KNOT", ShowRunRoutines<cKnotEffect>(), kKnotParameters};
