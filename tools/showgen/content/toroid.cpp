#include "content/toroid.h"

#include "art/env_maps.h"
#include "scenes/shapes.h"

namespace {

constexpr uint16_t kLastFrame = 18000;

sCanvas ToroidEnvironment() {
    // Pale sky and a hot orange floor: subtracted, the sky side cuts almost
    // black holes and the floor side leaves the picture tinted blue.
    return MakeEnvironment({Rgb(200, 236, 255), Rgb(120, 180, 230), Rgb(255, 150, 60), Rgb(90, 30, 20),
                            Rgb(255, 255, 245), 0.9, 0.25, 0.8, 31});
}

}  // namespace

std::vector<sPackEntry> ToroidFiles() {
    cSceneWriter w;
    w.Scene("toroid", 0, kLastFrame);
    w.Material(SceneMaterial("chrome", 0, 0, "toroidenv"));

    sMeshOut torus = NewMesh("bla", 0);
    AddTorus(torus, 50, 25, 32, 16);
    // A quarter turn a second about an axis that wanders over the sphere
    // every half minute or so: never the same tumble twice.
    torus.rotation = TurnKeys(
        torus, kLastFrame, 10,
        [](double f) { return Vec3{Sin(f / 410.0), Cos(f / 290.0), 0.6f * Sin(f / 170.0 + 1.0)}; },
        [](double f) { return 0.05 + 0.015 * Sin(f / 240.0); });
    torus.position = SampledKeys(kLastFrame, 30, [](double f) {
        return Vec3{22 * Sin(f / 160.0), 14 * Sin(f / 115.0 + 0.5), 20 * Sin(f / 200.0)};
    });
    w.Mesh(torus);

    sCameraRig camera;
    camera.position = {0, 0, -230};
    WriteCamera(w, camera);

    std::vector<sPackEntry> files;
    AppendSceneFiles(files, "toroid", w, {{"chrome", "", "e", "", {}}});
    files.push_back({"toroidenv.jpg", TextureJpeg(ToroidEnvironment())});
    return files;
}

void ToroidCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    sheet.At(fromBar, "toroid", 1);
    sheet.At(toBar, "toroid", 0);
}
