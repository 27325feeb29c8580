#include "content/circle.h"

#include <string>

#include "art/env_maps.h"
#include "scenes/shapes.h"

namespace {

constexpr uint16_t kLastFrame = 18000;
constexpr uint16_t kOpening = 45;  // frames the rings take to open

// A helper that opens from nothing to full size over the first frames (an
// eased scale) and turns about the view axis at `rate` radians per frame.
sHelperOut Carrier(const std::string& name, double rate) {
    sHelperOut h;
    h.name = name;
    sKeyShape eased;
    eased.tension = 1.0f;  // no overshoot past full size
    h.scaling = {{0, {0.02f, 0.02f, 0.02f}, eased}, {kOpening, {1, 1, 1}, eased}};
    h.rotation = TurnKeys(
        h, kLastFrame, 15, [](double) { return Vec3{0, 0, 1}; },
        [rate](double f) { return f < kOpening ? rate * 4 : rate; });
    return h;
}

// A diamond on the carrier at `angle`, spinning about its own long axis
// (which points out from the centre).
sMeshOut Diamond(const std::string& name, const std::string& parent, uint16_t material, float radius, double angle,
                 float size, double spin) {
    sMeshOut m = NewMesh(name, material, {radius * Cos(angle), radius * Sin(angle), 0});
    m.parent = parent;
    AddDiamond(m, size * 0.45f, size);
    // The long axis is y; lean it outward along the radius.
    const Quat lean = AngleAxis(angle - kTau / 4, {0, 0, 1});
    m.rotation = OrientationKeys(m, EveryFrames(kLastFrame, 10), [lean, spin](double f) {
        return Compose(lean, AngleAxis(f * spin, {0, 1, 0}));
    });
    return m;
}

}  // namespace

std::vector<sPackEntry> CircleFiles() {
    cSceneWriter w;
    w.Scene("Circle", 0, kLastFrame);
    w.Material(SceneMaterial("gem", 0, 0, "circleenv"));
    w.Material(SceneMaterial("hoop", 1));

    w.Helper(Carrier("ring", kTau / 900));
    w.Helper(Carrier("inner", -kTau / 600));
    sMeshOut hoop = NewMesh("hoop", 1);
    hoop.parent = "ring";
    AddTorus(hoop, 190, 2.5f, 72, 4);
    // The torus lies round y; stand it up to face the camera.
    TransformFrom(hoop, 0, kTau / 4, {1, 0, 0}, {0, 0, 0});
    w.Mesh(hoop);
    for (int i = 0; i < 12; ++i)
        w.Mesh(Diamond("gem" + std::to_string(i), "ring", 0, 190, kTau * i / 12, 34, kTau / (70 + 7 * (i % 3))));
    for (int i = 0; i < 8; ++i)
        w.Mesh(Diamond("inner" + std::to_string(i), "inner", 0, 105, kTau * (i + 0.5) / 8, 20, -kTau / 50));

    sCameraRig camera;
    camera.positionKeys =
        SampledKeys(kLastFrame, 30, [](double f) { return Vec3{40 * Sin(f / 300.0), 30 * Sin(f / 410.0), -500}; });
    WriteCamera(w, camera);

    std::vector<sPackEntry> files;
    AppendSceneFiles(files, "Circle", w,
                     {{"gem", "", "e", "h", {}}, {"hoop", "", "", "d", Vec3{0.16f, 0.42f, 0.55f}}});
    files.push_back({"circleenv.jpg", TextureJpeg(MakeEnvironment({Rgb(120, 200, 255), Rgb(40, 80, 170),
                                                                    Rgb(200, 90, 220), Rgb(20, 8, 40),
                                                                    Rgb(255, 236, 190), 1.0, 0.4, 0.0, 63}))});
    return files;
}

void CircleCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    sheet.At(fromBar, "circlespeed", 1);
    sheet.At(fromBar, "circlereset", 1);
    sheet.At(fromBar, "circle", 1);
    for (double bar = fromBar + 4; bar < toBar; bar += 4) {
        sheet.At(bar - 1, "circlespeed", 2);
        sheet.At(bar, "circlespeed", 1);
        sheet.At(bar, "circlereset", 1);
    }
    sheet.At(toBar, "circle", 0);
    sheet.At(toBar, "circlespeed", 1);
}
