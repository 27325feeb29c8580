#include "content/blobtorus.h"

#include <cmath>

#include "art/env_maps.h"
#include "resources/jpeg_writer.h"
#include "scenes/shapes.h"

namespace {

// The scene runs on the field's phase, about a frame a second: an hour.
constexpr uint16_t kLastFrame = 3600;

}  // namespace

sCanvas MakeBlobBackdrop() {
    sCanvas c(512, 384);
    constexpr double kFloor = 250;  // where the stage's floor begins
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            uint32_t colour = Mix(Rgb(6, 8, 34), Rgb(34, 14, 66), Clamp01(y / kFloor));
            const double n = Fbm(x / 120.0, y / 70.0, 5, 171);
            colour = AddSat(colour, Scale(Rgb(70, 30, 120), n > 0.48 ? (n - 0.48) * 1.2 : 0));
            // The halo behind the metal.
            const double hx = (x + 0.5 - 256) / 230.0, hy = (y + 0.5 - 180) / 170.0;
            colour = AddSat(colour, Scale(Rgb(150, 60, 170), Power(Clamp01(1 - hx * hx - hy * hy), 2) * 0.55));
            if (y >= kFloor) {
                // Caustics: a web of bright lines where a warped noise
                // crosses its middle, squeezed vertically as a floor seen
                // at a grazing angle, fading towards the horizon.
                const double depth = (y + 0.5 - kFloor) / (c.h - kFloor);
                const double warp = Fbm(x / 40.0, y / 12.0, 3, 172);
                const double web = Fbm(x / 55.0 + warp, (y - kFloor) / (8.0 + 20 * depth) + 3, 4, 173);
                const double line = Clamp01(1 - std::fabs(web - 0.5) * 28);
                colour = Mix(colour, Rgb(10, 10, 40), 0.4 * depth);
                colour = AddSat(colour, Scale(Rgb(60, 190, 230), line * (0.15 + 0.5 * depth)));
            }
            const double d = std::fabs(y + 0.5 - kFloor);
            colour = AddSat(colour, Scale(Rgb(180, 120, 230), Clamp01(1 - d / 3.0) * 0.7));
            // Two tilted orbits round the middle: an ellipse through each
            // pixel, thin and bright where it is 1.
            static const double kA[2] = {228, 180}, kB[2] = {62, 40}, kTilt[2] = {-0.16, 0.22};
            for (int i = 0; i < 2; ++i) {
                const double ct = Cosine(kTilt[i]), st = Sine(kTilt[i]);
                const double dx = x + 0.5 - 256, dy = y + 0.5 - 196;
                const double u = (dx * ct + dy * st) / kA[i], v = (-dx * st + dy * ct) / kB[i];
                const double r = std::sqrt(u * u + v * v);
                const double ring = Clamp01(1 - std::fabs(r - 1) * kB[i] / 1.4);
                colour = AddSat(colour, Scale(i ? Rgb(240, 170, 70) : Rgb(200, 150, 90), ring * (i ? 0.9 : 0.55)));
            }
            c.At(x, y) = colour;
        }
    AddStars(c, 174, 120, kFloor - 10, 0.9, 2.6, Rgb(150, 170, 255), Rgb(255, 235, 215));
    return c;
}

std::vector<sPackEntry> BlobtorusFiles() {
    cSceneWriter w;
    w.Scene("torus", 0, kLastFrame);
    w.Material(SceneMaterial("liquid", 0, 0, "blobenv"));
    sMeshOut blob = NewMesh("GeoSphere01", 0);
    AddSphere(blob, 40, 12, 8);
    w.Mesh(blob);

    // Keys two frames apart: at the field's usual pace that is every two
    // seconds, and a sway takes about a minute and a half.
    sCameraRig camera;
    camera.positionKeys = SampledKeys(kLastFrame, 2, [](double f) {
        return Vec3{float(35 * Sin(f / 14.0)), float(30 + 20 * Sin(f / 9.0 + 1.0)), -215.0f};
    });
    WriteCamera(w, camera);

    std::vector<sPackEntry> files;
    AppendSceneFiles(files, "torus", w, {{"liquid", "", "e", "", {}}});
    files.push_back({"blobenv.jpg", TextureJpeg(MakeEnvironment({Rgb(236, 244, 255), Rgb(150, 176, 236),
                                                                  Rgb(200, 120, 220), Rgb(30, 12, 60),
                                                                  Rgb(255, 248, 235), 1.0, 0.2, 0.25, 175}))});
    files.push_back({"zardo3.jpg", EncodeJpegWords(512, 384, MakeBlobBackdrop().px, 92)});
    return files;
}

void BlobtorusCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    struct sPace {
        float x, y, z, field;
    };
    static const sPace kPaces[4] = {
        {0.3f, 0.8f, 0.2f, 0.8f},  // calm
        {0.9f, 1.4f, 0.5f, 1.6f},  // livelier
        {1.8f, 0.3f, 1.0f, 1.2f},  // a roll about the horizontal
        {0.6f, 2.4f, 0.8f, 2.4f},  // a fast churn
    };
    sheet.At(fromBar, "blobtorus", 1);
    int phrase = 0;
    for (double bar = fromBar; bar < toBar; bar += 4, ++phrase) {
        const sPace& pace = kPaces[phrase % 4];
        sheet.At(bar, "blobtorusxspeed", pace.x);
        sheet.At(bar, "blobtorusyspeed", pace.y);
        sheet.At(bar, "blobtoruszspeed", pace.z);
        sheet.At(bar, "blobtorusspeed", pace.field);
    }
    if (toBar - 1 > fromBar) {
        sheet.At(toBar - 1, "blobtorusspeed", 3.2f);
        sheet.At(toBar - 1, "blobtorusyspeed", 3.0f);
    }
    for (const char* speed : {"blobtorusxspeed", "blobtorusyspeed", "blobtoruszspeed", "blobtorusspeed"})
        sheet.At(toBar, speed, 1.0f);
    sheet.At(toBar, "blobtorus", 0);
}
