#include "content/starlove.h"

#include <cmath>
#include <string>

#include "art/env_maps.h"
#include "resources/jpeg_writer.h"
#include "scenes/shapes.h"

namespace {

constexpr uint16_t kLastFrame = 18000;
enum eStarMaterial : uint16_t { kGold, kRose };

// A puffed solid from a flat outline (counter-clockwise, star-shaped about
// the origin): the rim stays flat at z = 0 and the middle rises to `depth`
// in front and behind. Rim and tips are shared, so the averaged normals
// give the environment map a rounded, gem-like look.
void AddPuffed(sMeshOut& m, const std::vector<std::array<float, 2>>& outline, float depth) {
    const uint16_t front = AddVertex(m, {0, 0, -depth}), back = AddVertex(m, {0, 0, depth});
    std::vector<uint16_t> rim;
    for (const auto& p : outline) rim.push_back(AddVertex(m, {p[0], p[1], 0}));
    const size_t n = rim.size();
    for (size_t i = 0; i < n; ++i) {
        const uint16_t a = rim[i], b = rim[(i + 1) % n];
        const Vec3 mid = Mul(Add(m.vertices[a], m.vertices[b]), 0.5f);
        AddTriangle(m, {front, a, b}, Add(mid, {0, 0, -depth}), 0);
        AddTriangle(m, {back, a, b}, Add(mid, {0, 0, depth}), 0);
    }
}

std::vector<std::array<float, 2>> StarOutline(float outer, float inner) {
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 10; ++i) {
        const double a = kTau / 4 + kTau * i / 10;
        const float r = i % 2 ? inner : outer;
        points.push_back({r * Cos(a), r * Sin(a)});
    }
    return points;
}

std::vector<std::array<float, 2>> HeartOutline(float size) {
    // The classic heart curve, its bottom tip at t = pi; t runs so that the
    // outline goes counter-clockwise, centred on its middle.
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 32; ++i) {
        const double t = -kTau * i / 32;
        const double s = Sin(t);
        const float x = float(16 * s * s * s);
        const float y = float(13 * Cos(t) - 5 * Cos(2 * t) - 2 * Cos(3 * t) - Cos(4 * t) + 3);
        points.push_back({x * size / 16, y * size / 16});
    }
    return points;
}

sMeshOut Star() {
    sMeshOut m = NewMesh("star", kGold);
    AddPuffed(m, StarOutline(110, 46), 34);
    m.rotation = OrientationKeys(m, EveryFrames(kLastFrame, 15), [](double f) {
        return Compose(AngleAxis(0.5 * Sine(f / 140.0), {0, 1, 0}), AngleAxis(f / 400.0, {0, 0, 1}));
    });
    return m;
}

sMeshOut Heart(int i) {
    const double a = kTau * i / 6;
    sMeshOut m = NewMesh("heart" + std::to_string(i), kRose, {205 * Cos(a), 0, 205 * Sin(a)});
    m.parent = "orbit";
    AddPuffed(m, HeartOutline(34), 16);
    m.rotation = OrientationKeys(m, EveryFrames(kLastFrame, 10), [i](double f) {
        return AngleAxis(f / 45.0 + i, {0, 1, 0});
    });
    return m;
}

sMeshOut SmallStar(int i) {
    cRandom random(uint64_t(900 + i));
    const Vec3 at{float(-420 + 840 * random.Unit()), float(-60 + 300 * random.Unit()), float(200 + 300 * random.Unit())};
    sMeshOut m = NewMesh("spark" + std::to_string(i), kGold, at);
    AddPuffed(m, StarOutline(22, 9), 8);
    const double rate = (0.6 + random.Unit()) / 60.0, phase = random.Unit() * kTau;
    m.rotation = OrientationKeys(m, EveryFrames(kLastFrame, 15), [rate, phase](double f) {
        return AngleAxis(f * rate + phase, {0.3f, 1, 0.2f});
    });
    return m;
}

}  // namespace

sCanvas MakeStarBackdrop() {
    sCanvas c(512, 384);
    VerticalGradient(c, Rgb(10, 8, 40), Rgb(40, 12, 60));
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            uint32_t colour = c.At(x, y);
            // Nebula: two tints of fractal noise, thresholded into clouds.
            const double n = Fbm(x / 110.0, y / 80.0, 5, 71), m = Fbm(x / 50.0 + 3, y / 60.0, 4, 72);
            const double cloud = n > 0.42 ? (n - 0.42) * 1.7 : 0;
            colour = AddSat(colour, Scale(Mix(Rgb(150, 40, 140), Rgb(30, 120, 160), m), cloud));
            // A warm glow low down, where the hearts circle.
            const double dx = (x - 256) / 300.0, dy = (y - 400) / 170.0;
            colour = AddSat(colour, Scale(Rgb(190, 70, 90), Clamp01(1 - dx * dx - dy * dy) * 0.6));
            // The aurora across the top rows: bright, saturated curtains that
            // the smear pulls into long streaks.
            const double curtain = 40 + 18 * Sine(x / 70.0) + 8 * Sine(x / 23.0 + 1.3);
            const double band = Clamp01(1 - std::fabs(y - curtain) / 34.0);
            const double folds = 0.55 + 0.45 * Sine(x / 9.0 + 3 * Fbm(x / 40.0, y / 40.0, 3, 73));
            colour = AddSat(colour, Scale(Mix(Rgb(40, 230, 170), Rgb(170, 90, 255), Clamp01(x / 512.0 + 0.2 * (y - curtain) / 34)),
                                          band * band * folds * 0.9));
            c.At(x, y) = colour;
        }
    cRandom random(74);
    for (int i = 0; i < 220; ++i) {
        const double x = random.Unit() * c.w, y = random.Unit() * c.h;
        const double size = 1.0 + random.Unit() * random.Unit() * 3.2;
        AddGlow(c, x, y, size, Mix(Rgb(170, 180, 255), Rgb(255, 236, 220), random.Unit()));
    }
    // A few larger stars with soft halos.
    for (int i = 0; i < 5; ++i) {
        const double x = 40 + random.Unit() * 432, y = 110 + random.Unit() * 250;
        AddGlow(c, x, y, 14, Rgb(90, 80, 140));
        AddGlow(c, x, y, 3.5, Rgb(255, 250, 240));
    }
    return c;
}

sCanvas MakeStarStrip() {
    // What is subtracted: black leaves the frame alone; in the white box
    // (columns 0..99, rows 0..91) colour c leaves 255 - c.
    sCanvas c(512, 96);
    // The heart: subtracting (0, 190, 130) leaves rose (255, 65, 125).
    const auto heart = HeartOutline(17);
    for (int y = 0; y < 92; ++y)
        for (int x = 0; x < 100; ++x) {
            // Inside test against the outline, centred at (50, 36), y up.
            const double px = x + 0.5 - 50, py = 36 - (y + 0.5);
            bool inside = false;
            for (size_t i = 0, j = heart.size() - 1; i < heart.size(); j = i++) {
                const double xi = heart[i][0], yi = heart[i][1], xj = heart[j][0], yj = heart[j][1];
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
            }
            if (inside) c.At(x, y) = Rgb(0, 190, 130);
        }
    // Lettering and border: subtracting (225, 215, 170) leaves navy.
    const uint32_t navy = Rgb(225, 215, 170);
    DrawTextCentred(c, kFontSansBold, 12, 50, 76, "STAR LOVE", navy);
    FillRect(c, 4, 4, 96, 6, navy);
    FillRect(c, 4, 86, 96, 88, navy);
    FillRect(c, 4, 4, 6, 88, navy);
    FillRect(c, 94, 4, 96, 88, navy);
    // The shade along the bottom of the smeared band, right of the box.
    for (int y = 84; y < 96; ++y)
        for (int x = 100; x < 512; ++x) {
            const int v = (y - 84) * 12;
            c.At(x, y) = Rgb(v, v, v * 2 / 3);
        }
    return c;
}

std::vector<sPackEntry> StarloveFiles() {
    cSceneWriter w;
    w.Scene("starlove", 0, kLastFrame);
    w.Material(SceneMaterial("gold", kGold, 0, "stargold"));
    w.Material(SceneMaterial("rose", kRose, 0, "heartenv"));
    w.Mesh(Star());
    sHelperOut orbit;
    orbit.name = "orbit";
    orbit.placement->position = {0, -10, 0};
    orbit.rotation = OrientationKeys(orbit, EveryFrames(kLastFrame, 15), [](double f) {
        return Compose(AngleAxis(0.32, {1, 0, 0.2f}), AngleAxis(-f / 150.0, {0, 1, 0}));
    });
    w.Helper(orbit);
    for (int i = 0; i < 6; ++i) w.Mesh(Heart(i));
    for (int i = 0; i < 9; ++i) w.Mesh(SmallStar(i));

    sCameraRig camera;
    camera.fovDegrees = 62.0f;
    camera.positionKeys = SampledKeys(kLastFrame, 30, [](double f) {
        return Vec3{float(90 * Sin(f / 350.0)), float(30 + 25 * Sin(f / 270.0)), -560};
    });
    camera.target = {0, 80, 0};
    WriteCamera(w, camera);

    std::vector<sPackEntry> files;
    AppendSceneFiles(files, "starlove", w, {{"gold", "", "e", "", {}}, {"rose", "", "e", "", {}}});
    files.push_back({"stargold.jpg", TextureJpeg(MakeEnvironment({Rgb(255, 244, 200), Rgb(255, 200, 90),
                                                                   Rgb(170, 90, 30), Rgb(60, 24, 10),
                                                                   Rgb(255, 255, 240), 0.9, 0.3, 0.3, 81}))});
    files.push_back({"heartenv.jpg", TextureJpeg(MakeEnvironment({Rgb(255, 220, 235), Rgb(250, 110, 160),
                                                                   Rgb(150, 30, 80), Rgb(50, 8, 30),
                                                                   Rgb(255, 240, 245), 0.7, -0.3, 0.0, 82}))});
    auto jpeg = [](const sCanvas& c) { return EncodeJpegWords(c.w, c.h, c.px, 92); };
    files.push_back({"starback.jpg", jpeg(MakeStarBackdrop())});
    files.push_back({"starback2.jpg", jpeg(MakeStarStrip())});
    return files;
}

void StarloveCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    sheet.At(fromBar, "starlove", 1);
    sheet.At(toBar, "starlove", 0);
}
