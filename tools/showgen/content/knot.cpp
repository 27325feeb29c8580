#include "content/knot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "art/env_maps.h"
#include "art/tile_noise.h"
#include "resources/png_writer.h"
#include "scenes/shapes.h"

namespace {

constexpr uint16_t kLastFrame = 18000;
constexpr int kAlong = 240, kAround = 16;
constexpr float kTube = 40.0f;

// The trefoil: twice round the axis while it winds three times through it.
Vec3 KnotPoint(double t) {
    const double r = 200.0 + 90.0 * Cos(3 * t);
    return {float(r * Cos(2 * t)), float(r * Sin(2 * t)), 90.0f * Sin(3 * t)};
}

sMeshOut KnotMesh() {
    sMeshOut m = NewMesh("bla", 0);
    // Tangents, and a normal carried along the curve by parallel transport
    // (each step removes the part along the new tangent). Back at the start
    // the carried normal has turned by some angle about the tangent; that
    // twist is undone a little at every step, so the tube closes on itself.
    Vec3 tangent[kAlong], normal[kAlong];
    for (int i = 0; i < kAlong; ++i) {
        const double t = kTau * i / kAlong, dt = kTau / kAlong / 8;
        tangent[i] = Normalised(Sub(KnotPoint(t + dt), KnotPoint(t - dt)));
    }
    normal[0] = Normalised(Cross(tangent[0], {0, 0, 1}));
    for (int i = 1; i < kAlong; ++i) {
        const Vec3 n = normal[i - 1];
        normal[i] = Normalised(Sub(n, Mul(tangent[i], Dot(n, tangent[i]))));
    }
    Vec3 closing = Normalised(Sub(normal[kAlong - 1], Mul(tangent[0], Dot(normal[kAlong - 1], tangent[0]))));
    const Vec3 binormal0 = Cross(tangent[0], normal[0]);
    const double twist = std::atan2(Dot(closing, binormal0), Dot(closing, normal[0]));

    for (int i = 0; i < kAlong; ++i) {
        const Vec3 centre = KnotPoint(kTau * i / kAlong);
        const Vec3 b = Cross(tangent[i], normal[i]);
        const double undo = -twist * i / kAlong;
        for (int j = 0; j < kAround; ++j) {
            const double a = kTau * j / kAround + undo;
            const Vec3 out = Add(Mul(normal[i], Cos(a)), Mul(b, Sin(a)));
            AddVertex(m, Add(centre, Mul(out, kTube)));
        }
    }
    for (int i = 0; i <= kAlong; ++i)
        for (int j = 0; j <= kAround; ++j) AddTextureVertex(m, float(i) / kAlong, float(j) / kAround);
    auto v = [](int i, int j) { return uint16_t((i % kAlong) * kAround + j % kAround); };
    auto t = [](int i, int j) { return uint16_t(i * (kAround + 1) + j); };
    for (int i = 0; i < kAlong; ++i)
        for (int j = 0; j < kAround; ++j) {
            // Outward: from the curve towards the middle of the quad.
            const Vec3 mid = Mul(Add(Add(m.vertices[v(i, j)], m.vertices[v(i + 1, j)]),
                                     Add(m.vertices[v(i + 1, j + 1)], m.vertices[v(i, j + 1)])),
                                 0.25f);
            const Vec3 out = Sub(mid, Mul(Add(KnotPoint(kTau * i / kAlong), KnotPoint(kTau * (i + 1) / kAlong)), 0.5f));
            AddTriangle(m, {v(i, j), v(i + 1, j), v(i + 1, j + 1)}, {t(i, j), t(i + 1, j), t(i + 1, j + 1)}, out);
            AddTriangle(m, {v(i, j), v(i + 1, j + 1), v(i, j + 1)}, {t(i, j), t(i + 1, j + 1), t(i, j + 1)}, out);
        }
    return m;
}

}  // namespace

sCanvas MakeKnotBumps() {
    // Blue is the height: fractal noise that repeats every 256 texels,
    // stretched to the full byte range so the bumps reach their 42 units.
    // Red and green carry a softer copy, so the picture reads as what it
    // is in a viewer.
    sCanvas c(256, 256);
    std::vector<double> h(c.px.size());
    double lo = 1, hi = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            double n = TileFbm(x / 32.0, y / 32.0, 8, 4, 606);
            h[size_t(y) * c.w + x] = n;
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    for (size_t i = 0; i < h.size(); ++i) {
        const double k = (h[i] - lo) / (hi - lo);
        const double s = k * k * (3 - 2 * k);  // flatter valleys, rounder crests
        c.px[i] = Rgb(int(40 + 120 * s), int(20 + 60 * s), int(s * 255 + 0.5));
    }
    return c;
}

std::vector<sPackEntry> KnotFiles() {
    cSceneWriter w;
    w.Scene("knot", 0, kLastFrame);
    w.Material(SceneMaterial("knotshine", 0, 0, "knotenv"));
    sMeshOut knot = KnotMesh();
    knot.rotation = TurnKeys(
        knot, kLastFrame, 30, [](double f) { return Vec3{0.25f * Sin(f / 700.0), 0.3f, 1}; },
        [](double) { return 0.006; });
    w.Mesh(knot);

    // A slow circle round the knot's axis, rising and sinking.
    sCameraRig camera;
    camera.fovDegrees = 62.0f;
    camera.positionKeys = SampledKeys(kLastFrame, 20, [](double f) {
        const double a = f / 900.0;
        return Vec3{float(860 * Sin(a)), float(260 * Sin(f / 1300.0)), float(-860 * Cos(a))};
    });
    WriteCamera(w, camera);

    std::vector<sPackEntry> files;
    AppendSceneFiles(files, "knot", w, {{"knotshine", "", "e", "", {}}});
    files.push_back({"knotenv.jpg", TextureJpeg(MakeEnvironment({Rgb(240, 210, 255), Rgb(150, 96, 236),
                                                                  Rgb(255, 204, 90), Rgb(130, 66, 34),
                                                                  Rgb(255, 250, 235), 0.8, -0.2, 0.5, 47}))});
    std::vector<uint8_t> png;
    const sCanvas bumps = MakeKnotBumps();
    if (!EncodePng(bumps.px.data(), bumps.w, bumps.h, 9, &png)) throw std::runtime_error("knot.png: PNG encoding failed");
    files.push_back({"knot.png", std::move(png)});
    return files;
}

void KnotCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    sheet.At(fromBar, "knotblack", 0);
    sheet.At(fromBar, "knot", 1);
    int phrase = 0;
    for (double bar = fromBar; bar < toBar - 1; bar += 4, ++phrase) sheet.At(bar, "knotblack", phrase % 2 ? 1.0f : 0.0f);
    const int beats = song.beatsPerBar;
    if (toBar - 1 >= fromBar)
        for (int beat = 0; beat < beats; ++beat)
            sheet.At(toBar - 1 + double(beat) / beats, "knotblack", beat % 2 ? 0.0f : 1.0f);
    sheet.At(toBar, "knotblack", 0);
    sheet.At(toBar, "knot", 0);
}
