#include "content/column.h"

#include <cmath>

#include "art/env_maps.h"
#include "art/tile_noise.h"
#include "scenes/shapes.h"

const int kColumnMoments[6] = {0, 300, 600, 900, 1200, 1500};

namespace {

constexpr uint16_t kLoop = 1800;
constexpr uint16_t kLastFrame = kLoop * 10;
constexpr float kShaftTop = 640.0f, kShaftRadius = 42.0f;

enum eColumnMaterial : uint16_t { kStone, kCream, kTerracotta, kNavy, kGold, kFloor };

sMeshOut Shaft() {
    sMeshOut m = NewMesh("shaft", kStone);
    // Sixteen sections of 37.5 units, each with its share of the texture:
    // short faces keep the depth sort from drawing the shaft over the stair.
    for (int i = 0; i < 16; ++i)
        AddCylinder(m, kShaftRadius, 40 + i * 37.5f, 40 + (i + 1) * 37.5f, 20, 0, false, i / 16.0f, (i + 1) / 16.0f);
    return m;
}

sMeshOut Plinth() {
    sMeshOut m = NewMesh("plinth", kCream);
    AddBox(m, {-80, 0, -80}, {80, 20, 80});
    AddBox(m, {-62, 20, -62}, {62, 40, 62});
    AddBox(m, {-64, kShaftTop, -64}, {64, kShaftTop + 14, 64});  // capital
    AddBox(m, {-76, kShaftTop + 14, -76}, {76, kShaftTop + 30, 76});
    return m;
}

// Slabs rising round the shaft, a quarter turn every six, terracotta and
// navy in turn (two meshes, one per colour).
sMeshOut Stair(bool navy) {
    sMeshOut m = NewMesh(navy ? "stairnavy" : "stair", navy ? kNavy : kTerracotta);
    for (int i = navy ? 1 : 0; i < 40; i += 2) {
        const size_t first = m.vertices.size();
        AddBox(m, {kShaftRadius + 4, -5, -14}, {kShaftRadius + 78, 5, 14});
        TransformFrom(m, first, float(kTau / 24 * i), {0, 1, 0}, {0, 30 + i * 15.0f, 0});
    }
    return m;
}

// The floor is textured rather than shaded: the camera skims it at low
// angles, where the flat shading (which follows the face's slant to the
// view) would turn it black against the pale sky.
sMeshOut Floor() {
    sMeshOut m = NewMesh("floor", kFloor);
    AddRoundFloor(m, 3, 140, 8, false);
    return m;
}

// A hoop at `height` tilted by `tilt`, turning about the column.
sMeshOut Hoop(const char* name, uint16_t material, float height, float radius, float tilt, double rate) {
    sMeshOut m = NewMesh(name, material, {0, height, 0});
    AddTorus(m, radius, 5, 48, 6);
    m.rotation = OrientationKeys(m, EveryFrames(kLastFrame, 20), [tilt, rate](double f) {
        return Compose(AngleAxis(f * rate, {0, 1, 0}), AngleAxis(tilt, {1, 0, 0.3f}));
    });
    return m;
}

// The flight: a camera position and a point to look at for each moment of
// the loop, at 150-frame spacing (the moments are every second one).
struct sShot {
    Vec3 eye, target;
};
const sShot kShots[12] = {
    {{0, 60, -820}, {0, 330, 0}},       {{-420, 140, -560}, {0, 300, 0}},   // 0: wide, low
    {{-200, 220, -160}, {0, 250, 0}},   {{40, 320, -190}, {0, 360, 0}},     // 300: along the stair
    {{190, 470, -40}, {0, 480, 0}},     {{160, 700, 150}, {0, 420, 0}},     // 600: between the hoops
    {{30, 980, 20}, {0, 320, 0}},       {{-90, 900, -60}, {0, 400, 0}},     // 900: from above
    {{-150, 560, 40}, {0, 520, 0}},     {{110, 330, 110}, {0, 280, 0}},     // 1200: down round the shaft
    {{260, 90, -330}, {0, 180, 0}},     {{300, 40, -700}, {0, 280, 0}},     // 1500: low over the floor
};

std::vector<sKeyOut> ShotKeys(bool eye) {
    std::vector<sKeyOut> keys;
    for (uint32_t f = 0; f <= kLastFrame; f += kLoop / 12) {
        const sShot& s = kShots[(f / (kLoop / 12)) % 12];
        keys.push_back({uint16_t(f), eye ? s.eye : s.target, {}});
    }
    return keys;
}

}  // namespace

sCanvas MakeColumnStone() {
    // Cream stone with the flutes' shading across u (twenty flutes round
    // the shaft, one per side, each dark at its edges and lit in the
    // middle), veins of wrapped noise, and a warm band near the top.
    sCanvas c(256, 256);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const double flute = (x % 13 + 0.5) / 13.0;  // 256 / 20 texels a side, near enough
            const double shade = 0.72 + 0.34 * Sine(flute * kTau / 2);
            const double vein = TileFbm(x / 24.0, y / 48.0, 8, 4, 3);
            uint32_t colour = Mix(Rgb(238, 226, 200), Rgb(200, 180, 160), vein);
            const double line = Clamp01(1 - std::fabs(vein - 0.5) * 30);
            colour = Mix(colour, Rgb(150, 120, 110), line * 0.5);
            colour = Scale(colour, shade);
            if (y < 14) colour = Mix(colour, Rgb(196, 100, 64), 0.7);
            c.At(x, y) = colour;
        }
    return c;
}

sCanvas MakeColumnFloor() {
    // Two by two tiles, cream and deep teal, with thin dark joints and a
    // little grain; each floor quad shows the four.
    sCanvas c(256, 256);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const bool light = ((x / 128) + (y / 128)) % 2 == 0;
            uint32_t colour = light ? Rgb(242, 236, 222) : Rgb(62, 132, 140);
            colour = Scale(colour, 0.93 + 0.1 * TileFbm(x / 16.0, y / 16.0, 16, 3, 4));
            const int ex = x % 128, ey = y % 128;
            if (ex < 2 || ey < 2 || ex > 125 || ey > 125) colour = Rgb(40, 60, 70);
            c.At(x, y) = colour;
        }
    return c;
}

std::vector<sPackEntry> ColumnFiles() {
    cSceneWriter w;
    w.Scene("column", 0, kLastFrame);
    w.Material(SceneMaterial("stone", kStone, 0, "colstone"));
    w.Material(SceneMaterial("cream", kCream));
    w.Material(SceneMaterial("terracotta", kTerracotta));
    w.Material(SceneMaterial("navy", kNavy));
    w.Material(SceneMaterial("gold", kGold));
    w.Material(SceneMaterial("floor", kFloor, 0, "colfloor"));
    w.Mesh(Floor());
    w.Mesh(Plinth());
    w.Mesh(Shaft());
    w.Mesh(Stair(false));
    w.Mesh(Stair(true));
    w.Mesh(Hoop("hoop1", kNavy, 180, 210, 0.35f, kTau / 1500));
    w.Mesh(Hoop("hoop2", kGold, 380, 240, -0.3f, -kTau / 1200));
    w.Mesh(Hoop("hoop3", kNavy, 580, 200, 0.25f, kTau / 1000));

    sCameraRig camera;
    camera.fovDegrees = 66.0f;
    camera.positionKeys = ShotKeys(true);
    camera.targetKeys = ShotKeys(false);
    WriteCamera(w, camera);

    std::vector<sPackEntry> files;
    AppendSceneFiles(files, "column", w,
                     {{"stone", "p", "", "", {}},
                      {"cream", "", "f", "", Vec3{0.96f, 0.9f, 0.8f}},
                      {"terracotta", "", "f", "", Vec3{0.86f, 0.44f, 0.28f}},
                      {"navy", "", "f", "", Vec3{0.12f, 0.18f, 0.4f}},
                      {"gold", "", "f", "", Vec3{0.98f, 0.76f, 0.3f}},
                      {"floor", "p", "", "", {}}});
    files.push_back({"colstone.jpg", TextureJpeg(MakeColumnStone())});
    files.push_back({"colfloor.jpg", TextureJpeg(MakeColumnFloor())});
    return files;
}

void ColumnCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    sheet.At(fromBar, "columnspeed", 1);
    sheet.At(fromBar, "column", 1);
    int moment = 1;
    for (double bar = fromBar + 4; bar < toBar; bar += 4, moment = (moment + 1) % 6) {
        sheet.At(bar - 1, "columnspeed", 2);
        sheet.At(bar, "columnspeed", 1);
        // Frame 0 again would not count as a change after 0 was last seen;
        // a whole loop later is the same moment and always differs.
        sheet.At(bar, "columnframe", float(kColumnMoments[moment] + (moment == 0 ? kLoop : 0)));
    }
    sheet.At(toBar, "columnspeed", 1);
    sheet.At(toBar, "column", 0);
}
