/*
 * Writes the "blobball" scene: a bobbing sphere and three droplets on tilted orbits, each keyed
 * from a function sampled over 18000 frames, plus one camera. It then packs the scene files with
 * the environment map that the "mercury" material names, and supplies the cue pair that switches
 * the effect on and off.
 */
#include "content/blobball.h"

#include <string>

#include "art/env_maps.h"
#include "scenes/shapes.h"

namespace {

constexpr uint16_t kLastFrame = 18000;

sMeshOut Droplet(int i) {
    static const float kRadius[3] = {11, 8, 7};
    static const double kOrbit[3] = {135, 115, 155}, kPeriod[3] = {260, 190, 330}, kTilt[3] = {0.18, -0.12, 0.08};
    sMeshOut m = NewMesh("drop" + std::to_string(i + 1), 0);
    AddSphere(m, kRadius[i], 12, 8);
    // The tilt scales height from depth: for drop1, orbit 135 and tilt 0.18 give y = z × 0.144, so
    // it rises at most about 19 units above the blob's plane and sinks as far below.
    const double orbit = kOrbit[i], period = kPeriod[i], tilt = kTilt[i], phase = 2.1 * i;
    // Each on a circle round the vertical, tipped by `tilt` so it passes
    // a little above the blob on one side and below it on the other; the
    // middle one runs the other way round.
    const double direction = i == 1 ? -1 : 1;
    m.position = SampledKeys(kLastFrame, 10, [=](double f) {
        const double a = direction * kTau * f / period + phase;
        const double x = orbit * Cosine(a), z = orbit * Sine(a);
        return Vec3{float(x), float(z * tilt * 0.8), float(z)};
    });
    // The node's rest placement is its first key, so before the keys apply it already sits where
    // frame 0 puts it.
    m.placement->position = m.position.front().value;
    return m;
}

}  // namespace

std::vector<sPackEntry> BlobballFiles() {
    cSceneWriter w;
    w.Scene("blobball", 0, kLastFrame);
    w.Material(SceneMaterial("mercury", 0, 0, "blobballenv"));
    sMeshOut blob = NewMesh("GeoSphere01", 0);
    AddSphere(blob, 29, 12, 8);
    // A bob of up to 6 units either way on the vertical only; x and z stay at the origin the
    // droplets circle.
    blob.position = SampledKeys(kLastFrame, 10, [](double f) { return Vec3{0, float(6 * Sin(f / 40.0)), 0}; });
    w.Mesh(blob);
    for (int i = 0; i < 3; ++i) w.Mesh(Droplet(i));

    sCameraRig camera;
    camera.position = {0, 30, -295};
    WriteCamera(w, camera);

    std::vector<sPackEntry> files;
    AppendSceneFiles(files, "blobball", w, {{"mercury", "", "e", "", {}}});
    files.push_back({"blobballenv.jpg", TextureJpeg(MakeEnvironment({Rgb(110, 150, 230), Rgb(30, 50, 130),
                                                                      Rgb(250, 180, 80), Rgb(70, 24, 12),
                                                                      Rgb(255, 252, 240), 0.9, -0.15, 0.4, 181}))});
    return files;
}

void BlobballCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    sheet.At(fromBar, "blobball", 1);
    sheet.At(toBar, "blobball", 0);
}
