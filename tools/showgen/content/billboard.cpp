#include "content/billboard.h"

#include <cmath>
#include <string>

#include "art/env_maps.h"
#include "art/tile_noise.h"
#include "scenes/shapes.h"

namespace {

constexpr uint16_t kLastFrame = 18000;
constexpr int kPrisms = 10;
constexpr float kSlat = 36.0f;     // width of one prism side
constexpr float kHeight = 150.0f;  // of the poster area
constexpr uint16_t kCycle = 120;   // frames between turns
constexpr uint16_t kTurnFrames = 18;
constexpr uint16_t kStagger = 3;   // frames between neighbouring prisms

// Materials: number 0 holds the three poster sides and the prisms' end
// caps as sub-materials 0..3; number 1 is the frame.
constexpr uint16_t kCapSub = 3;

// A prism about the y axis whose side k shows slat `slat` of poster k.
// Side 0 faces the camera (-z); side k is side 0 turned by k thirds of a
// turn, corners and texture corners alike, so turning the prism back by
// k thirds puts side k exactly where side 0 was, the right way round.
sMeshOut Prism(int slat) {
    const float x = (slat - (kPrisms - 1) / 2.0f) * kSlat;
    sMeshOut m = NewMesh("prism" + std::to_string(slat), 0, {x, 0, 0});
    const float inner = kSlat / (2 * std::sqrt(3.0f));  // axis to side
    const float u0 = float(slat) / kPrisms, u1 = float(slat + 1) / kPrisms;
    const std::array<std::array<float, 2>, 4> uv = {{{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}}};
    const float h = kHeight / 2;
    for (uint16_t k = 0; k < 3; ++k) {
        const size_t first = m.vertices.size();
        AddQuad(m, {-kSlat / 2, -h, -inner}, {kSlat / 2, -h, -inner}, {kSlat / 2, h, -inner}, {-kSlat / 2, h, -inner},
                {0, 0, -1}, k, &uv);
        TransformFrom(m, first, float(kTau / 3 * k), {0, 1, 0}, {0, 0, 0});
    }
    // End caps: the triangle of the three side edges.
    const float outer = kSlat / std::sqrt(3.0f);
    for (float y : {-h, h}) {
        uint16_t c[3];
        for (int k = 0; k < 3; ++k) {
            const double a = kTau / 3 * k + kTau / 4 + kTau / 6;  // the corners between the sides
            c[k] = AddVertex(m, {outer * Cos(a), y, outer * Sin(a)});
        }
        AddTriangle(m, {c[0], c[1], c[2]}, {0, y, 0}, kCapSub);
    }
    // A third of a turn every cycle, this prism `slat` x the stagger late,
    // eased in and out; keyed only around the turns so the holds are exact.
    const uint16_t delay = uint16_t(kStagger * slat);
    auto orientation = [delay](double f) {
        const double local = f - delay - kCycle;
        double turns = 0;
        if (local > 0) {
            const double cycles = std::floor(local / kCycle);
            const double t = Clamp01((local - cycles * kCycle) / kTurnFrames);
            turns = cycles + t * t * (3 - 2 * t);
        }
        return AngleAxis(-kTau / 3 * turns, {0, 1, 0});
    };
    std::vector<uint16_t> frames = {0};
    for (uint32_t start = kCycle + delay; start + kTurnFrames + 3 <= kLastFrame; start += kCycle)
        for (uint32_t f = start - 3; f <= start + kTurnFrames + 3; f += 3) frames.push_back(uint16_t(f));
    m.rotation = OrientationKeys(m, frames, orientation);
    return m;
}

sMeshOut Frame() {
    sMeshOut m = NewMesh("frame", 1);
    const float w = kPrisms * kSlat / 2 + 10, h = kHeight / 2 + 10, d = 14;
    AddBox(m, {-w, h - 10, -d}, {w, h, d});           // top rail
    AddBox(m, {-w, -h, -d}, {w, -h + 10, d});         // bottom rail
    AddBox(m, {-w, -h, -d}, {-w + 10, h, d});         // sides
    AddBox(m, {w - 10, -h, -d}, {w, h, d});
    AddBox(m, {-w * 0.6f - 7, -h - 130, -7}, {-w * 0.6f + 7, -h, 7});  // legs
    AddBox(m, {w * 0.6f - 7, -h - 130, -7}, {w * 0.6f + 7, -h, 7});
    AddBox(m, {-w * 0.6f - 7, -h - 90, -4}, {w * 0.6f + 7, -h - 80, 4});  // brace
    return m;
}

// Resamples a wide canvas to 256 x 256 by averaging the columns each
// texture column covers (and rows likewise).
sCanvas Squeeze(const sCanvas& wide) {
    sCanvas out(256, 256);
    const double fx = double(wide.w) / out.w, fy = double(wide.h) / out.h;
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            double sum[3] = {0, 0, 0}, weight = 0;
            for (int sy = int(y * fy); sy < int((y + 1) * fy) && sy < wide.h; ++sy)
                for (int sx = int(x * fx); sx < int((x + 1) * fx) && sx < wide.w; ++sx) {
                    const uint32_t c = wide.At(sx, sy);
                    sum[0] += (c >> 16) & 255;
                    sum[1] += (c >> 8) & 255;
                    sum[2] += c & 255;
                    weight += 1;
                }
            out.At(x, y) = Rgb(int(sum[0] / weight + 0.5), int(sum[1] / weight + 0.5), int(sum[2] / weight + 0.5));
        }
    return out;
}

void GlowText(sCanvas& c, int size, int cx, int baseline, const std::string& text, uint32_t glow, uint32_t ink) {
    sCanvas g(c.w, c.h);
    DrawTextCentred(g, kFontSansBold, size, cx, baseline, text, glow);
    Blur(g, 5);
    for (size_t i = 0; i < c.px.size(); ++i) c.px[i] = AddSat(c.px[i], g.px[i]);
    DrawTextCentred(c, kFontSansBold, size, cx, baseline, text, ink);
}

}  // namespace

sCanvas MakeBillboardPoster(int index) {
    sCanvas c(614, 256);  // 2.4 : 1
    if (index == 0) {
        // The title on a night sky with a band of aurora.
        VerticalGradient(c, Rgb(6, 10, 34), Rgb(24, 40, 86));
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const double band = Clamp01(1 - std::fabs(y - 70 - 30 * Sine(x / 90.0)) / 40.0);
                const double n = Fbm(x / 60.0, y / 30.0, 4, 17);
                c.At(x, y) = AddSat(c.At(x, y), Scale(Mix(Rgb(20, 160, 150), Rgb(120, 50, 170), n), band * band * n));
            }
        cRandom random(5);
        for (int i = 0; i < 120; ++i) {
            // Drawn one by one: the order of a call's arguments is up to the
            // compiler, and the stars must not move with it.
            const double x = random.Unit() * c.w, y = random.Unit() * c.h;
            const double size = 1.2 + 2 * random.Unit() * random.Unit();
            AddGlow(c, x, y, size, Rgb(210, 220, 255));
        }
        GlowText(c, 60, c.w / 2, 146, "HALCYON DRIFT", Rgb(40, 190, 230), Rgb(245, 250, 255));
        DrawTextCentred(c, kFontSans, 26, c.w / 2, 200, "a real-time show", Rgb(250, 200, 110));
    } else if (index == 1) {
        // A gold sun sinking behind violet hills, and the tempo.
        VerticalGradient(c, Rgb(250, 120, 70), Rgb(120, 40, 120));
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const double dx = x - 190, dy = y - 150, r = std::sqrt(dx * dx + dy * dy);
                if (r < 90 && (y < 120 || int(y) % 14 > 4 + (y - 120) / 8)) c.At(x, y) = Mix(Rgb(255, 226, 110), Rgb(255, 150, 70), (y - 60) / 180.0);
                const double hill1 = 190 + 22 * Sine(x / 70.0) + 10 * Sine(x / 23.0 + 1);
                const double hill2 = 215 + 16 * Sine(x / 50.0 + 2);
                if (y > hill1) c.At(x, y) = Mix(Rgb(90, 30, 110), Rgb(50, 16, 70), (y - hill1) / 60.0);
                if (y > hill2) c.At(x, y) = Rgb(30, 10, 44);
            }
        DrawText(c, kFontSansBold, 78, 330, 128, "124", Rgb(255, 244, 220));
        DrawText(c, kFontSansBold, 26, 334, 166, "BEATS A MINUTE", Rgb(255, 220, 160));
    } else {
        // Bold type on cream with colour bars.
        sCanvas paper(c.w, c.h, Rgb(244, 236, 218));
        c = paper;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                c.At(x, y) = Scale(c.At(x, y), 0.95 + 0.08 * TileFbm(x / 16.0, y / 16.0, 64, 3, 9));
        static const uint32_t kBars[] = {Rgb(16, 30, 74), Rgb(60, 190, 220), Rgb(250, 190, 70), Rgb(200, 70, 60),
                                         Rgb(120, 50, 160)};
        for (int i = 0; i < 5; ++i) FillRect(c, 40 + i * 22, 40, 56 + i * 22, 216, kBars[i]);
        DrawText(c, kFontSansBold, 64, 180, 112, "SOFTWARE", Rgb(16, 30, 74));
        DrawText(c, kFontSansBold, 64, 180, 180, "3D", Rgb(200, 70, 60));
        DrawText(c, kFontSans, 22, 290, 172, "512 x 384, 32 bits", Rgb(16, 30, 74));
        FillRect(c, 180, 196, 574, 200, Rgb(16, 30, 74));
    }
    return Squeeze(c);
}

std::vector<sPackEntry> BillboardFiles() {
    cSceneWriter w;
    w.Scene("billboard", 0, kLastFrame);
    for (uint16_t k = 0; k < 3; ++k)
        w.Material(SceneMaterial("poster" + std::to_string(k + 1), 0, k, "bboard" + std::to_string(k + 1)));
    w.Material(SceneMaterial("slatend", 0, kCapSub));
    w.Material(SceneMaterial("frame", 1));
    for (int i = 0; i < kPrisms; ++i) w.Mesh(Prism(i));
    w.Mesh(Frame());

    sCameraRig camera;
    camera.fovDegrees = 55.0f;
    camera.positionKeys = SampledKeys(kLastFrame, 30, [](double f) {
        return Vec3{140 * Sin(f / 420.0), -60 + 30 * Sin(f / 310.0), -470 + 40 * Cos(f / 520.0)};
    });
    camera.targetKeys =
        SampledKeys(kLastFrame, 30, [](double f) { return Vec3{20 * Sin(f / 500.0), -15, 0}; });
    WriteCamera(w, camera);

    std::vector<sPackEntry> files;
    AppendSceneFiles(files, "billboard", w,
                     {{"poster1", "p", "", "", {}},
                      {"poster2", "p", "", "", {}},
                      {"poster3", "p", "", "", {}},
                      {"slatend", "", "f", "", Vec3{0.2f, 0.24f, 0.4f}},
                      {"frame", "", "f", "", Vec3{0.14f, 0.2f, 0.42f}}});
    for (int k = 0; k < 3; ++k)
        files.push_back({"bboard" + std::to_string(k + 1) + ".jpg", TextureJpeg(MakeBillboardPoster(k), 95)});
    return files;
}

void BillboardCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    sheet.At(fromBar, "billboard", 1);
    sheet.At(toBar, "billboard", 0);
}
