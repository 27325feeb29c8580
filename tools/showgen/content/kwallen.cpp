#include "content/kwallen.h"

#include <cmath>

#include "art/env_maps.h"
#include "resources/jpeg_writer.h"
#include "scenes/shapes.h"

namespace {

constexpr uint16_t kLastFrame = 18000;
constexpr int kSide = 20;
constexpr float kSpacing = 5.0f;
// Where the bell picture sits: the cloth's coordinates run (5 + 5q) x 2
// texels across and 5r x 2 down, so 10..200 and 0..190.
constexpr double kBellX = 105, kBellY = 95, kBellRadius = 95;

double SmoothStep(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// The cloth at rest: draped over the ball, highest in the middle, the edges
// and pinned corners hanging below. Only the preview tools see this shape;
// the effect starts from a flat sheet.
sMeshOut Cloth() {
    sMeshOut m = NewMesh("box01", 0);
    for (int r = 0; r < kSide; ++r)
        for (int q = 0; q < kSide; ++q) {
            const float x = -45.0f + kSpacing * q, z = -50.0f + kSpacing * r;
            const double d2 = ((x - 2.5) * (x - 2.5) + (z + 2.5) * (z + 2.5)) / (75.0 * 75.0);
            const double fall = d2 < 1 ? (1 - d2) * (1 - d2) : 0;
            AddVertex(m, {x, float(-25 + 75 * fall), z});
            // The effect's coordinates, u = (5 + 5q) 2 / 255 and v = 5r 2 /
            // 255 down the texture; the file's v runs up.
            AddTextureVertex(m, (5.0f + kSpacing * q) * 2.0f / 255.0f, 1.0f - kSpacing * r * 2.0f / 255.0f);
        }
    for (int r = 0; r + 1 < kSide; ++r)
        for (int q = 0; q + 1 < kSide; ++q) {
            const uint16_t a = uint16_t(r * kSide + q), b = uint16_t(a + 1), c = uint16_t(a + kSide + 1),
                           d = uint16_t(a + kSide);
            AddTriangle(m, {a, b, c}, {a, b, c}, {0, 1, 0});
            AddTriangle(m, {c, d, a}, {c, d, a}, {0, 1, 0});
        }
    return m;
}

sCameraRig Camera(int which) {
    sCameraRig rig;
    if (which == 0) {
        // Below the bell's rim, circling once in 80 seconds, looking up.
        rig.name = "Camera01";
        rig.positionKeys = SampledKeys(kLastFrame, 20, [](double f) {
            const double a = f * kTau / 2400.0 + 0.6;
            return Vec3{float(250 * Sin(a)), float(-55 + 15 * Sin(f / 210.0)), float(-250 * Cos(a))};
        });
        rig.target = {0, 12, 0};
    } else if (which == 1) {
        // High above, the other way round, looking down into the bell.
        rig.name = "camera02";
        rig.fovDegrees = 56.0f;
        rig.positionKeys = SampledKeys(kLastFrame, 20, [](double f) {
            const double a = -f * kTau / 3000.0 + 2.0;
            return Vec3{float(140 * Sin(a)), float(260 + 20 * Sin(f / 260.0)), float(-140 * Cos(a))};
        });
        rig.target = {0, 5, 0};
    } else {
        // Close, wandering to and fro along one side with a restless aim.
        rig.name = "camera03";
        rig.fovDegrees = 62.0f;
        rig.positionKeys = SampledKeys(kLastFrame, 15, [](double f) {
            const double a = 0.9 * Sin(f / 330.0) - 0.4;
            return Vec3{float(165 * Sin(a)), float(25 + 35 * Sin(f / 190.0)), float(-165 * Cos(a))};
        });
        rig.targetKeys = SampledKeys(kLastFrame, 15, [](double f) {
            return Vec3{float(15 * Sin(f / 150.0)), float(15 + 12 * Sin(f / 120.0 + 1.0)), float(10 * Sin(f / 170.0))};
        });
    }
    return rig;
}

}  // namespace

sCanvas MakeJellyBell() {
    // Drawn in black and light only: the picture is added onto the scene.
    sCanvas c(256, 256);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const double dx = (x + 0.5 - kBellX) / kBellRadius, dy = (y + 0.5 - kBellY) / kBellRadius;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > 1.02) continue;
            const double cs = r > 0 ? dx / r : 1, sn = r > 0 ? dy / r : 0;
            // The bell: thin in the middle, brighter towards the rim where
            // more of it is seen edge-on, with a faint mottle.
            const double mottle = 0.8 + 0.4 * Fbm(x / 14.0, y / 14.0, 3, 191);
            uint32_t colour = Scale(Rgb(20, 56, 100), (0.45 + 0.75 * r * r) * mottle);
            // Eight radial canals: sin 4a = 4 sin a cos a (cos^2 a - sin^2 a)
            // is zero on them; times the radius it is close to the
            // distance from the nearest one, in bell radii.
            const double canal = std::fabs(4 * sn * cs * (cs * cs - sn * sn)) * r * kBellRadius / 4;
            colour = AddSat(colour, Scale(Rgb(40, 130, 180), Clamp01(1.4 - canal) * SmoothStep(0.12, 0.3, r) *
                                                                SmoothStep(0.92, 0.8, r)));
            // The ring canal and the glowing margin.
            colour = AddSat(colour, Scale(Rgb(70, 170, 210), Clamp01(1 - std::fabs(r - 0.86) * kBellRadius / 2.0)));
            colour = AddSat(colour, Scale(Rgb(60, 110, 170), SmoothStep(0.9, 0.98, r) * 0.8));
            // Four horseshoe gonads between the canals, and the mouth.
            for (int k = 0; k < 4; ++k) {
                const double a = kTau * (k + 0.5) / 4;
                const double gx = dx - 0.34 * Cosine(a), gy = dy - 0.34 * Sine(a);
                const double g = std::sqrt(gx * gx + gy * gy);
                colour = AddSat(colour, Scale(Rgb(170, 60, 200), Clamp01(1 - std::fabs(g - 0.11) * kBellRadius / 3.0)));
                colour = AddSat(colour, Scale(Rgb(90, 30, 120), Clamp01(1 - g / 0.13) * 0.6));
            }
            colour = AddSat(colour, Scale(Rgb(140, 120, 230), Clamp01(1 - r / 0.12)));
            c.At(x, y) = Scale(colour, SmoothStep(1.02, 0.97, r));
        }
    // Sixteen light spots round the margin.
    for (int k = 0; k < 16; ++k) {
        const double a = kTau * k / 16;
        AddGlow(c, kBellX + 0.95 * kBellRadius * Cosine(a), kBellY + 0.95 * kBellRadius * Sine(a), 4.5,
                Rgb(240, 170, 120));
    }
    return c;
}

sCanvas MakeSeaBackground(bool second) {
    sCanvas c(512, 200);
    if (!second) {
        // Blue water lit from above and to the right: shafts fanning out
        // from a point over the band, broken up along their length.
        VerticalGradient(c, Rgb(0, 30, 50), Rgb(0, 6, 16));
        const double sx = 330, sy = -160;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const double slope = (x + 0.5 - sx) / (y + 0.5 - sy);
                const double shaft = Fbm(slope * 7.0 + 20, 0.3, 3, 201);
                const double fade = 1 - (y + 0.5) / c.h;
                const double light = Clamp01((shaft - 0.5) * 3.0) * fade * (0.4 + 0.6 * Fbm(x / 40.0, y / 25.0, 2, 202));
                c.At(x, y) = AddSat(c.At(x, y), Scale(Rgb(30, 80, 90), light));
            }
    } else {
        // A deeper violet gloom with slow clouds.
        VerticalGradient(c, Rgb(16, 8, 40), Rgb(2, 2, 12));
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const double n = Fbm(x / 80.0, y / 40.0, 4, 203);
                c.At(x, y) = AddSat(c.At(x, y), Scale(Rgb(30, 14, 60), n > 0.45 ? (n - 0.45) * 1.6 : 0));
            }
    }
    // Specks drifting in the water; in the deep, a few glowing ones.
    cRandom random(second ? 205 : 204);
    for (int i = 0; i < 150; ++i) {
        const double x = random.Unit() * 512, y = random.Unit() * 200;
        const double size = 0.8 + random.Unit() * 1.6;
        const double glow = random.Unit();
        if (second && glow > 0.8) {
            const uint32_t tint = glow > 0.9 ? Rgb(40, 140, 150) : Rgb(100, 50, 150);
            AddGlow(c, x, y, size * 5, Scale(tint, 0.35));
            AddGlow(c, x, y, size, tint);
        } else {
            AddGlow(c, x, y, size, second ? Rgb(30, 26, 50) : Rgb(30, 50, 56));
        }
    }
    return c;
}

sCanvas MakeBubble() {
    // Every byte loses 20 to 74 when drawn, so the inside (under 40) all
    // but vanishes and the rim (88 to 124 texels out, thick enough to
    // survive being sampled every 32 texels) and the highlight remain.
    sCanvas c(256, 256);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const double dx = x + 0.5 - 128, dy = y + 0.5 - 128;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > 126) continue;
            uint32_t colour = Rgb(24, 44, 60);
            const double rim = Clamp01(1 - std::fabs(r - 106) / 20.0);
            colour = AddSat(colour, Scale(Rgb(150, 210, 255), rim));
            c.At(x, y) = colour;
        }
    AddGlow(c, 88, 86, 34, Rgb(255, 255, 255));
    AddGlow(c, 172, 174, 16, Rgb(120, 170, 220));
    return c;
}

std::vector<sPackEntry> KwallenFiles() {
    cSceneWriter w;
    w.Scene("kwallen", 0, kLastFrame);
    w.Material(SceneMaterial("jelly", 0, 0, "jelly"));
    w.Mesh(Cloth());
    for (int i = 0; i < 3; ++i) WriteCamera(w, Camera(i));

    std::vector<sPackEntry> files;
    AppendSceneFiles(files, "kwallen", w, {{"jelly", "p", "", "d", {}}});
    auto jpeg = [](const sCanvas& c) { return EncodeJpegWords(c.w, c.h, c.px, 92); };
    files.push_back({"jelly.jpg", TextureJpeg(MakeJellyBell())});
    files.push_back({"kwalback1.jpg", jpeg(MakeSeaBackground(false))});
    files.push_back({"kwalback2.jpg", jpeg(MakeSeaBackground(true))});
    files.push_back({"bubble.jpg", jpeg(MakeBubble())});
    return files;
}

void KwallenCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    static const float kCameras[3] = {2, 0, 1};
    sheet.At(fromBar, "kwallenreset", 1);
    sheet.At(fromBar, "kwallen", 1);
    int phrase = 0;
    for (double bar = fromBar; bar < toBar; bar += 4, ++phrase) {
        sheet.At(bar, "kwallencamera", kCameras[phrase % 3]);
        // A fresh drop every four phrases, when a whole phrase is left to
        // watch it billow.
        if (phrase > 0 && phrase % 4 == 0 && bar + 4 <= toBar) sheet.At(bar, "kwallenreset", 1);
    }
    sheet.At(toBar, "kwallencamera", 2);
    sheet.At(toBar, "kwallen", 0);
}
