#include "content/ball.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "art/env_maps.h"
#include "art/tile_noise.h"
#include "resources/jpeg_writer.h"
#include "scenes/shapes.h"

namespace {

constexpr uint16_t kLastFrame = 18000;
constexpr float kRadius = 70.0f;
constexpr float kFileZoom = 0.75f;
enum eBallMaterial : uint16_t { kLapis, kWire };

// An icosahedron with each edge cut into six and every point pushed out
// to the sphere: 362 vertices, 720 faces of nearly equal size, so the
// ripples swell the surface evenly everywhere (a latitude sphere crowds its
// vertices at the poles) and the wire cage stays open enough to see the
// ball through. A point is named by its weights on the icosahedron's
// corners, so the faces that share an edge share its points, and the
// vertex order depends only on the face order: both nodes made here list
// the same vertices in the same order.
sMeshOut Geosphere(const std::string& name, uint16_t material, bool textured) {
    constexpr int kCuts = 6;
    const double t = 1.618033988749895;
    const std::array<double, 3> corner[12] = {{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0},
                                              {0, -1, t}, {0, 1, t},  {0, -1, -t}, {0, 1, -t},
                                              {t, 0, -1}, {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    static const int kFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                      {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                      {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                      {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    std::vector<std::array<double, 3>> p;
    std::map<std::vector<std::pair<int, int>>, int> named;
    // The point with weights (n - i - j, i, j) on the face's corners a, b, c.
    auto point = [&](const int* f, int i, int j) {
        std::vector<std::pair<int, int>> key;
        const int w[3] = {kCuts - i - j, i, j};
        for (int k = 0; k < 3; ++k)
            if (w[k]) key.push_back({f[k], w[k]});
        std::sort(key.begin(), key.end());
        auto found = named.find(key);
        if (found != named.end()) return found->second;
        std::array<double, 3> q{0, 0, 0};
        for (const auto& [c, weight] : key)
            for (int k = 0; k < 3; ++k) q[k] += corner[c][k] * weight;
        const double l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
        p.push_back({q[0] / l, q[1] / l, q[2] / l});
        named[key] = int(p.size()) - 1;
        return int(p.size()) - 1;
    };
    std::vector<std::array<int, 3>> faces;
    for (const auto& f : kFaces)
        for (int i = 0; i < kCuts; ++i)
            for (int j = 0; i + j < kCuts; ++j) {
                // Named one by one: the order they are made in is the
                // vertex order.
                const int a = point(f, i, j), b = point(f, i + 1, j), c = point(f, i, j + 1);
                faces.push_back({a, b, c});
                if (i + j + 1 < kCuts) {
                    const int d = point(f, i + 1, j + 1);
                    faces.push_back({b, d, c});
                }
            }

    sMeshOut m = NewMesh(name, material);
    for (const auto& q : p) {
        const Vec3 v{float(q[0] * kRadius), float(q[1] * kRadius), float(q[2] * kRadius)};
        AddVertex(m, v);
        // The effect's projection, u = (x / 70 + 0.5) z and v = z (0.5 +
        // y / 70) with v counting texture rows down; the file's v runs up.
        if (textured) AddTextureVertex(m, (v[0] / kRadius + 0.5f) * kFileZoom, 1.0f - kFileZoom * (0.5f + v[1] / kRadius));
    }
    for (const auto& f : faces) {
        const std::array<uint16_t, 3> v{uint16_t(f[0]), uint16_t(f[1]), uint16_t(f[2])};
        const Vec3 centre = Add(Add(m.vertices[v[0]], m.vertices[v[1]]), m.vertices[v[2]]);
        if (textured)
            AddTriangle(m, v, v, centre);
        else
            AddTriangle(m, v, centre);
    }
    return m;
}

double SmoothStep(double e0, double e1, double x) {
    const double s = Clamp01((x - e0) / (e1 - e0));
    return s * s * (3 - 2 * s);
}

// The light the lapis is multiplied by: a sphere map (see env_maps.h; a
// normal pointing up reads the bottom rows) of a soft key light from the
// upper left, a cool rim from behind and a small hard highlight. Where the
// ripples tilt the surface towards the key it brightens, so the swells read
// even though the texture itself is projected flat.
sCanvas MakeBallLight() {
    sCanvas c(256, 256);
    const double lx = -0.45, ly = 0.55, lz = -0.70;  // towards the light, normalised below
    const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    for (int row = 0; row < c.h; ++row)
        for (int col = 0; col < c.w; ++col) {
            const double nx = (col + 0.5) / 128.0 - 1.0, ny = (row + 0.5) / 128.0 - 1.0;
            const double r2 = nx * nx + ny * ny;
            const double nz = -std::sqrt(r2 < 1 ? 1 - r2 : 0);  // facing the camera
            const double diffuse = Clamp01((nx * lx + ny * ly + nz * lz) / ll);
            const double rim = SmoothStep(0.75, 1.0, std::sqrt(r2));
            const double spot = Power(diffuse, 24);
            uint32_t colour = Scale(Rgb(255, 246, 230), 0.28 + 0.72 * diffuse);
            colour = AddSat(colour, Scale(Rgb(90, 150, 255), rim * 0.8));
            colour = AddSat(colour, Scale(Rgb(255, 255, 255), spot * 0.6));
            c.At(col, row) = colour;
        }
    return c;
}

}  // namespace

sCanvas MakeLapis() {
    // Ultramarine clouded with paler calcite, gold veins where a warped
    // noise crosses its middle value, and scattered pyrite flecks. Every
    // noise repeats over the 256 texels, since the effect's projection
    // reads the picture past its edges.
    sCanvas c(256, 256);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const double base = TileFbm(x / 32.0, y / 32.0, 8, 4, 141);
            const double cloud = TileFbm(x / 64.0 + 2, y / 64.0, 4, 4, 142);
            const double warp = TileFbm(x / 32.0, y / 32.0 + 5, 8, 3, 143);
            const double vein = TileFbm(x / 64.0 + warp * 1.5, y / 64.0, 4, 4, 144);
            uint32_t colour = Mix(Rgb(26, 46, 150), Rgb(70, 110, 235), base);
            colour = Mix(colour, Rgb(170, 190, 240), SmoothStep(0.58, 0.78, cloud) * 0.55);
            const double line = SmoothStep(0.022, 0.006, std::fabs(vein - 0.5));
            colour = Mix(colour, Rgb(255, 208, 100), line * 0.9);
            c.At(x, y) = colour;
        }
    cRandom random(145);
    for (int i = 0; i < 70; ++i) {
        const double fx = random.Unit() * 256, fy = random.Unit() * 256, size = 1.2 + random.Unit() * 1.8;
        // Drawn with its copies a period away, so a fleck on an edge
        // continues on the opposite one.
        for (int dy = -256; dy <= 256; dy += 256)
            for (int dx = -256; dx <= 256; dx += 256) AddGlow(c, fx + dx, fy + dy, size, Rgb(255, 220, 120));
    }
    return c;
}

sCanvas MakeWireBackdrop() {
    // Night sky over a floor of glowing grid lines that run to a violet
    // horizon, and a thin gold ring round the middle that frames the ball.
    sCanvas c(512, 384);
    constexpr int kHorizon = 262;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            uint32_t colour;
            if (y < kHorizon) {
                colour = Mix(Rgb(4, 6, 26), Rgb(46, 18, 84), Power(y / double(kHorizon), 3));
                const double n = Fbm(x / 90.0, y / 50.0, 4, 151);
                colour = AddSat(colour, Scale(Rgb(60, 30, 110), n > 0.5 ? (n - 0.5) * 0.9 : 0));
            } else {
                // The floor at distance 1 / (row below the horizon): grid
                // lines every unit across and along, fainter far away.
                const double below = y + 0.5 - kHorizon;
                const double depth = 120.0 / below;
                const double across = (x + 0.5 - 256) * depth / 150.0, along = depth * 0.9;
                const double ju = across - std::floor(across), jv = along - std::floor(along);
                const double du = std::min(ju, 1 - ju), dv = std::min(jv, 1 - jv);
                // One pixel in grid units, across and along: lines about a
                // pixel wide on screen, and the cross lines fade before
                // they crowd into a moire near the horizon.
                const double pixelU = depth / 150.0, pixelV = 0.9 * depth * depth / 120.0;
                const double lineU = Clamp01(1.2 - du / pixelU);
                const double lineV = Clamp01(1.2 - dv / pixelV) * Clamp01(1 - pixelV / 0.35);
                const double fade = Clamp01(1.3 - depth / 9.0);
                colour = Mix(Rgb(10, 4, 30), Rgb(24, 10, 50), Clamp01(below / 120.0));
                colour = AddSat(colour, Scale(Mix(Rgb(140, 60, 220), Rgb(40, 200, 230), Clamp01(below / 100.0)),
                                              std::max(lineU, lineV) * fade));
            }
            // The horizon's glow.
            const double d = std::fabs(y + 0.5 - kHorizon);
            colour = AddSat(colour, Scale(Rgb(200, 80, 200), Clamp01(1 - d / 40.0) * Clamp01(1 - d / 40.0) * 0.6));
            colour = AddSat(colour, Scale(Rgb(255, 190, 230), Clamp01(1 - d / 2.5)));
            // The gold ring, soft outside and crisp on its line.
            const double rx = x + 0.5 - 256, ry = y + 0.5 - 192;
            const double r = std::sqrt(rx * rx + ry * ry);
            colour = AddSat(colour, Scale(Rgb(250, 180, 70), Clamp01(1 - std::fabs(r - 178) / 1.6)));
            colour = AddSat(colour, Scale(Rgb(120, 70, 30), Clamp01(1 - std::fabs(r - 178) / 14.0) * 0.5));
            c.At(x, y) = colour;
        }
    AddStars(c, 152, 140, kHorizon - 20, 0.9, 2.4, Rgb(160, 180, 255), Rgb(255, 230, 210));
    return c;
}

std::vector<sPackEntry> BallFiles() {
    cSceneWriter w;
    w.Scene("ball", 0, kLastFrame);
    sMaterialOut lapis = SceneMaterial("lapis", kLapis, 0, "balltex");
    lapis.secondMap = "balllight";
    w.Material(lapis);
    w.Material(SceneMaterial("wire", kWire));
    w.Mesh(Geosphere("GeoSphere01", kLapis, true));
    w.Mesh(Geosphere("GeoSphere02", kWire, false));

    // A slow sway, so the ball drifts a little against the still backdrop.
    sCameraRig camera;
    camera.fovDegrees = 60.0f;
    camera.positionKeys = SampledKeys(kLastFrame, 30, [](double f) {
        return Vec3{float(18 * Sin(f / 240.0)), float(12 * Sin(f / 170.0 + 0.7)), -215.0f};
    });
    WriteCamera(w, camera);

    std::vector<sPackEntry> files;
    AppendSceneFiles(files, "ball", w, {{"lapis", "t", "m", "", {}}, {"wire", "", "", "", {}}});
    files.push_back({"balltex.jpg", TextureJpeg(MakeLapis())});
    files.push_back({"balllight.jpg", TextureJpeg(MakeBallLight())});
    files.push_back({"wireback.jpg", EncodeJpegWords(512, 384, MakeWireBackdrop().px, 92)});
    return files;
}

void BallCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    struct sTurn {
        float x, y, z;
    };
    // A lazy roll, a spin about the vertical, a tumble, a fast spin.
    static const sTurn kTurns[4] = {{0.4f, 0.9f, 0.2f}, {0.2f, 2.2f, 0.4f}, {1.6f, 0.7f, 1.1f}, {0.5f, 3.2f, 0.3f}};
    sheet.At(fromBar, "ballwireframe", 0);
    sheet.At(fromBar, "ball", 1);
    int phrase = 0;
    for (double bar = fromBar; bar < toBar; bar += 4, ++phrase) {
        const sTurn& turn = kTurns[phrase % 4];
        sheet.At(bar, "ballxspeed", turn.x);
        sheet.At(bar, "ballyspeed", turn.y);
        sheet.At(bar, "ballzspeed", turn.z);
        if (phrase > 0) sheet.At(bar, "ballwireframe", phrase % 2 ? 1.0f : 0.0f);
    }
    const int beats = song.beatsPerBar;
    if (toBar - 1 >= fromBar + 4)
        for (int beat = 0; beat < beats; ++beat)
            sheet.At(toBar - 1 + double(beat) / beats, "ballwireframe", beat % 2 ? 0.0f : 1.0f);
    sheet.At(toBar, "ballxspeed", 1.0f);
    sheet.At(toBar, "ballyspeed", 1.0f);
    sheet.At(toBar, "ballzspeed", 0.3f);
    sheet.At(toBar, "ballwireframe", 1);
    sheet.At(toBar, "ball", 0);
}
