/*
 * Builds the "3camera" gyroscope scene, three camera rigs and the stills shown over each panel,
 * and cues the panels open and shut. The meshes share kCoreHeight: the core and rings centre on
 * it, the stand's bearings sit at it, and every camera aims at it or just above it. A panel
 * parameter goes to 1 to show its still and to 0 to show the view, and CamerasCues times these
 * changes by beat within four-bar phrases.
 */
#include "content/cameras.h"

#include <cmath>
#include <string>

#include "art/env_maps.h"
#include "resources/jpeg_writer.h"
#include "scenes/shapes.h"

namespace {

constexpr uint16_t kLastFrame = 18000;
enum eGyroMaterial : uint16_t { kChrome, kCore, kStand, kTileLight, kTileDark };
constexpr float kCoreHeight = 170.0f;

sMeshOut Ring(int i) {
    static const float kRadius[3] = {120, 100, 80};
    static const Vec3 kAxis[3] = {{1, 0, 0.2f}, {0.2f, 0, 1}, {1, 0.3f, -1}};
    // In radians per frame: ring1 turns once in 240 frames, ring2 once in 170 the other way, ring3
    // once in 120.
    static const double kRate[3] = {kTau / 240, -kTau / 170, kTau / 120};
    sMeshOut m = NewMesh("ring" + std::to_string(i + 1), kChrome, {0, kCoreHeight, 0});
    AddTorus(m, kRadius[i], 7, 40, 10);
    const Vec3 axis = kAxis[i];
    // lean staggers where each axis starts its swing and phase staggers each spin, 0.7 and 0.8
    // radians apart per ring, so the rings begin apart.
    const double rate = kRate[i], lean = 0.7 * i, phase = 0.6 + 0.8 * i;
    m.rotation = OrientationKeys(m, EveryFrames(kLastFrame, 8), [axis, rate, lean, phase](double f) {
        // Each ring spins about its own axis while that axis swings round
        // the vertical, so the three never line up for long.
        return Compose(AngleAxis(f * kTau / 900 + lean, {0, 1, 0}), AngleAxis(f * rate + phase, axis));
    });
    return m;
}

sMeshOut Core() {
    sMeshOut m = NewMesh("core", kCore, {0, kCoreHeight, 0});
    AddSphere(m, 42, 20, 12);
    // f / 90 radians gives one full turn about every 565 frames, about a slightly tipped axis.
    m.rotation = OrientationKeys(m, EveryFrames(kLastFrame, 15),
                                 [](double f) { return AngleAxis(f / 90.0, {0.2f, 1, 0}); });
    return m;
}

sMeshOut Stand() {
    sMeshOut m = NewMesh("stand", kStand);
    AddCylinder(m, 60, 0, 14, 16);
    AddCylinder(m, 9, 14, kCoreHeight - 40, 8);
    // Each block spans 110 to 130 from the axis and 12 units of height centred on the core, so
    // ring1 at radius 120 passes through the middle of both.
    AddBox(m, {-130, kCoreHeight - 6, -5}, {-110, kCoreHeight + 6, 5});  // bearings the outer ring turns in
    AddBox(m, {110, kCoreHeight - 6, -5}, {130, kCoreHeight + 6, 5});
    return m;
}

sMeshOut Floor() {
    sMeshOut m = NewMesh("floor", kTileLight);
    AddRoundFloor(m, 7, 60, 40, true);
    return m;
}

void Louvres(sCanvas& c, uint32_t slat, uint32_t trim, bool right) {
    // Slats 16 rows apart, each lit on its upper face and shaded below,
    // inside a frame with amber trim on the side that meets the middle.
    VerticalGradient(c, Scale(slat, 0.6), Scale(slat, 0.35));
    for (int y = 14; y < c.h - 14; ++y) {
        // phase counts rows within a slat: the shade factor is 1 (times the grain) at phase 0 and
        // falls to 0.5 at phase 15; rows 0 and 1 are lifted towards pale blue and rows 14 and 15
        // dropped to 35 percent, which reads as the gap between slats.
        const int phase = (y - 14) % 16;
        for (int x = 10; x < c.w - 10; ++x) {
            const double grain = 0.92 + 0.16 * Fbm(x / 10.0, y / 3.0, 3, right ? 5 : 6);
            uint32_t colour = Scale(slat, (0.5 + 0.5 * (1 - phase / 15.0)) * grain);
            if (phase < 2) colour = Mix(colour, Rgb(230, 236, 255), 0.35);
            if (phase > 13) colour = Scale(colour, 0.35);
            c.At(x, y) = colour;
        }
    }
    // The trim strip takes columns 0 to 3 of the right shutter and the last four columns of the
    // left one, the edges that face the middle panel.
    const int inner = right ? 0 : c.w - 4;
    FillRect(c, inner, 0, inner + 4, c.h, trim);
    FillRect(c, 0, 0, c.w, 3, Scale(trim, 0.8));
    FillRect(c, 0, c.h - 3, c.w, c.h, Scale(trim, 0.8));
    // A lamp on the trim side, half-way down.
    AddGlow(c, right ? 14 : c.w - 14, c.h / 2, 10, trim);
    AddGlow(c, right ? 14 : c.w - 14, c.h / 2, 3, Rgb(255, 250, 230));
}

}  // namespace

sCanvas MakeShutter(bool right) {
    sCanvas c(128, 200);
    Louvres(c, right ? Rgb(110, 70, 170) : Rgb(40, 70, 150), Rgb(250, 176, 64), right);
    return c;
}

sCanvas MakeMiddlePlate() {
    // Night blue with the gyroscope's rings as an emblem, and the title.
    sCanvas c(256, 200);
    VerticalGradient(c, Rgb(6, 10, 32), Rgb(20, 36, 80));
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const double n = Fbm(x / 50.0, y / 40.0, 4, 91);
            c.At(x, y) = AddSat(c.At(x, y), Scale(Rgb(60, 30, 110), n > 0.5 ? (n - 0.5) * 1.4 : 0));
            // Three ellipses round (128, 78), as the rings seen at an angle.
            const double dx = x + 0.5 - 128, dy = y + 0.5 - 78;
            static const double kA[3] = {70, 56, 42}, kB[3] = {24, 50, 34}, kTilt[3] = {0.3, -0.5, 1.2};
            for (int i = 0; i < 3; ++i) {
                const double ct = Cosine(kTilt[i]), st = Sine(kTilt[i]);
                const double u = (dx * ct + dy * st) / kA[i], v = (-dx * st + dy * ct) / kB[i];
                const double r = std::sqrt(u * u + v * v);
                // r is 1 on the ellipse, and the line is nonzero only while |r − 1| < 2.2 / kA,
                // about 2.2 pixels either side along the long axis (for kA 70, r within 0.031 of
                // 1).
                const double line = Clamp01(1 - std::fabs(r - 1) * kA[i] / 2.2);
                c.At(x, y) = AddSat(c.At(x, y), Scale(i == 1 ? Rgb(250, 180, 70) : Rgb(80, 200, 240), line));
            }
        }
    AddGlow(c, 128, 78, 26, Rgb(255, 190, 90));
    AddGlow(c, 128, 78, 9, Rgb(255, 250, 230));
    // The title is drawn on a separate canvas, blurred and added first, then drawn sharp on top,
    // so the blur forms a cyan halo under crisp white letters.
    sCanvas glow(c.w, c.h);
    DrawTextCentred(glow, kFontSansBold, 24, 128, 162, "HALCYON DRIFT", Rgb(40, 190, 230));
    Blur(glow, 3);
    for (size_t i = 0; i < c.px.size(); ++i) c.px[i] = AddSat(c.px[i], glow.px[i]);
    DrawTextCentred(c, kFontSansBold, 24, 128, 162, "HALCYON DRIFT", Rgb(245, 250, 255));
    DrawTextCentred(c, kFontSans, 11, 128, 184, "three views of one turning thing", Rgb(250, 200, 120));
    return c;
}

std::vector<sPackEntry> CamerasFiles() {
    cSceneWriter w;
    w.Scene("3camera", 0, kLastFrame);
    w.Material(SceneMaterial("chrome", kChrome, 0, "gyroenv"));
    w.Material(SceneMaterial("core", kCore, 0, "gyrogold"));
    w.Material(SceneMaterial("stand", kStand));
    w.Material(SceneMaterial("tilelight", kTileLight, 0));
    w.Material(SceneMaterial("tiledark", kTileLight, 1));
    w.Mesh(Floor());
    w.Mesh(Stand());
    w.Mesh(Core());
    for (int i = 0; i < 3; ++i) w.Mesh(Ring(i));

    const Vec3 core{0, kCoreHeight, 0};
    sCameraRig middle;
    middle.name = "camera02";
    middle.fovDegrees = 58.0f;
    // Circles at radius 380, once every 2π × 500 ≈ 3142 frames, at heights 180 to 240, just above
    // the core at 170.
    middle.positionKeys = SampledKeys(kLastFrame, 20, [](double f) {
        const double a = f / 500.0;
        return Vec3{float(380 * Sin(a)), float(kCoreHeight + 40 + 30 * Sin(f / 330.0)), float(-380 * Cos(a))};
    });
    middle.target = core;
    sCameraRig left;
    left.name = "camera01";
    left.fovDegrees = 34.0f;
    left.positionKeys = SampledKeys(kLastFrame, 20, [](double f) {
        // a swings between −1.5 and −0.7 radians, which keeps x negative (left of the core) at
        // radius 440 and height 30, well under its target at 190.
        const double a = -1.1 + 0.4 * Sin(f / 420.0);
        return Vec3{float(440 * Sin(a)), 30, float(-440 * Cos(a))};
    });
    left.target = Add(core, {0, 20, 0});
    sCameraRig right;
    right.name = "camera03";
    right.fovDegrees = 34.0f;
    right.positionKeys = SampledKeys(kLastFrame, 20, [](double f) {
        // a stays between 0.8 and 1.8, so x is positive at radius 260, while the camera sits at
        // height 560, 390 above the core.
        const double a = 1.3 + 0.5 * Sin(f / 380.0);
        return Vec3{float(260 * Sin(a)), 560, float(-260 * Cos(a))};
    });
    right.target = core;
    // The middle camera first: the effect draws its panel first.
    WriteCamera(w, middle);
    WriteCamera(w, left);
    WriteCamera(w, right);

    std::vector<sPackEntry> files;
    AppendSceneFiles(files, "3camera", w,
                     {{"chrome", "", "e", "", {}},
                      {"core", "", "e", "", {}},
                      {"stand", "", "f", "", Vec3{0.3f, 0.34f, 0.5f}},
                      {"tilelight", "", "f", "", Vec3{0.86f, 0.84f, 0.8f}},
                      {"tiledark", "", "f", "", Vec3{0.16f, 0.2f, 0.36f}}});
    files.push_back({"gyroenv.jpg", TextureJpeg(MakeEnvironment({Rgb(210, 236, 255), Rgb(100, 150, 220),
                                                                  Rgb(220, 210, 200), Rgb(30, 36, 70),
                                                                  Rgb(255, 250, 240), 1.0, 0.15, 0.9, 93}))});
    files.push_back({"gyrogold.jpg", TextureJpeg(MakeEnvironment({Rgb(255, 236, 190), Rgb(255, 184, 80),
                                                                   Rgb(150, 70, 30), Rgb(50, 20, 10),
                                                                   Rgb(255, 255, 240), 0.9, -0.2, 0.4, 94}))});
    auto jpeg = [](const sCanvas& c) { return EncodeJpegWords(c.w, c.h, c.px, 92); };
    files.push_back({"zijluik1.jpg", jpeg(MakeShutter(false))});
    files.push_back({"zijluik2.jpg", jpeg(MakeShutter(true))});
    files.push_back({"midback.jpg", jpeg(MakeMiddlePlate())});
    return files;
}

void CamerasCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    // A beat as a fraction of a bar: with 4 beats per bar it is 0.25.
    const double beat = 1.0 / song.beatsPerBar;
    const char* const kOpenOrder[3] = {"camerasmidden", "camerasleft", "camerasright"};
    const char* const kShutOrder[3] = {"camerasleft", "camerasright", "camerasmidden"};
    for (const char* panel : kOpenOrder) sheet.At(fromBar, panel, 1);
    sheet.At(fromBar, "cameras", 1);
    // With 4 beats per bar, each phrase opens the middle at bar + 0.25, the left at + 0.5 and the
    // right at + 0.75, each only if that falls before toBar. It shuts left, right and middle at +
    // 3.25, 3.5 and 3.75 only when another phrase follows (bar + 4 < toBar), so the final phrase
    // stays open.
    for (double bar = fromBar; bar < toBar; bar += 4) {
        for (int i = 0; i < 3; ++i)
            if (bar + (i + 1) * beat < toBar) sheet.At(bar + (i + 1) * beat, kOpenOrder[i], 0);
        const double last = bar + 3;
        if (last + 1 < toBar)
            for (int i = 0; i < 3; ++i) sheet.At(last + (i + 1) * beat, kShutOrder[i], 1);
    }
    // However many phrases ran, every panel and the effect itself end at 0 on toBar.
    for (const char* panel : kOpenOrder) sheet.At(toBar, panel, 0);
    sheet.At(toBar, "cameras", 0);
}
