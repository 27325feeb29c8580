/*
 * Builds the wall scene and its two tile pictures, and writes the cues that drive the wave height.
 * WallFiles asks WallMesh for a flat grid, gives it a slow yaw track, adds a swaying camera, and
 * passes the scene writer to AppendSceneFiles. It then appends the two pictures from
 * MakeWallPicture. The triangle indices and texture coordinates rely on the grid's vertex order,
 * index k * kSide + col. WallCues shares no state with the rest and only appends cues.
 */
#include "content/wall.h"

#include <cmath>

#include "art/env_maps.h"
#include "scenes/shapes.h"

namespace {

// Sets the scene's frame range and the length of the rotation and camera tracks: 18000 frames at
// 30 fps is ten minutes.
constexpr uint16_t kLastFrame = 18000;
// Gives 6 vertices per side, so the grid has 36 vertices and 5 x 5 quads.
constexpr int kSide = 6;
// With 5 gaps of 60, the grid spans 300 units.
constexpr float kSpacing = 60.0f;

sMeshOut WallMesh() {
    sMeshOut m = NewMesh("wall", 0);
    for (int k = 0; k < kSide; ++k)
        for (int col = 0; col < kSide; ++col) {
            // Subtracting 2.5 centres the grid on the origin, so x and z run from -150 to 150; 25
            // is only the starting height.
            AddVertex(m, {(col - 2.5f) * kSpacing, 25.0f, (k - 2.5f) * kSpacing});
            // The divisor 5 is kSide - 1, so u and v run 0..1 across the grid; v is flipped so row
            // 0 gets v = 1.
            AddTextureVertex(m, col / 5.0f, 1.0f - k / 5.0f);
        }
    for (int k = 0; k + 1 < kSide; ++k)
        for (int col = 0; col + 1 < kSide; ++col) {
            // The quad corners are (k,col), (k,col+1), (k+1,col+1) and (k+1,col); for k = 0, col =
            // 0 that gives a=0, b=1, c=7, d=6.
            const uint16_t a = uint16_t(k * kSide + col), b = uint16_t(a + 1), c = uint16_t(a + kSide + 1),
                           d = uint16_t(a + kSide);
            // Each vertex has exactly one texture vertex, so the same index triple also serves as
            // the texture face.
            AddTriangle(m, {a, b, c}, {a, b, c}, {0, 1, 0});
            AddTriangle(m, {a, c, d}, {a, c, d}, {0, 1, 0});
        }
    return m;
}

double SmoothStep(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

}  // namespace

sCanvas MakeWallPicture(bool second) {
    // Four by four tiles of 64 texels with bevelled joints. The two
    // pictures share the grid so that the cross-fade reads as one wall
    // changing its glaze; their motifs differ (rings and studs, diamonds).
    const uint32_t base = second ? Rgb(178, 84, 52) : Rgb(16, 30, 74);
    const uint32_t alt = second ? Rgb(236, 214, 176) : Rgb(28, 64, 120);
    const uint32_t motif = second ? Rgb(110, 44, 150) : Rgb(60, 214, 236);
    const uint32_t accent = second ? Rgb(250, 236, 210) : Rgb(250, 196, 80);
    sCanvas c(256, 256);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // Gives the tile index and the texel's offset from the tile centre; the +0.5 samples
            // texel centres, so lx and ly run from -31.5 to 31.5.
            const int tx = x / 64, ty = y / 64;
            const double lx = (x % 64) + 0.5 - 32, ly = (y % 64) + 0.5 - 32;
            uint32_t colour = (tx + ty) % 2 ? alt : base;
            // Scales brightness by 0.9 plus 0.2 times the noise, so tiles are not flat; each
            // picture passes its own last argument.
            colour = Scale(colour, 0.9 + 0.2 * Fbm(x / 12.0, y / 12.0, 3, second ? 82 : 81));
            if (!second) {
                const double r = std::sqrt(lx * lx + ly * ly);
                // Draws a ring at radius 20: full motif within 1.5 texels of it, fading out by
                // 3.5.
                colour = Mix(colour, motif, SmoothStep(3.5, 1.5, std::fabs(r - 20)));
                // Draws the stud: full accent inside r = 5, gone by r = 7.
                colour = Mix(colour, accent, SmoothStep(7, 5, r));
            } else {
                // Uses Manhattan distance, whose level lines are diamonds.
                const double d = std::fabs(lx) + std::fabs(ly);
                // Draws a diamond outline at d = 22, then a filled diamond at 80% up to d 7..9,
                // then an accent core inside d 2.5..4.
                colour = Mix(colour, motif, SmoothStep(4, 2, std::fabs(d - 22)));
                colour = Mix(colour, motif, SmoothStep(9, 7, d) * 0.8);
                colour = Mix(colour, accent, SmoothStep(4, 2.5, d));
            }
            // Bevel: light on the top-left edges, shade on the bottom-right,
            // and a dark joint.
            const double ex = (x % 64), ey = (y % 64);
            // The order matters: lift, then shade, then the joint overwrites both. A corner texel
            // with ex < 5 and ey > 58 gets both lift and shade.
            if (ex < 5 || ey < 5) colour = Mix(colour, Rgb(255, 255, 255), 0.25);
            if (ex > 58 || ey > 58) colour = Mix(colour, Rgb(0, 0, 0), 0.35);
            // The joint covers texels 0 and 1 of each tile row and column.
            if (ex < 1.5 || ey < 1.5) colour = Rgb(8, 8, 14);
            c.At(x, y) = colour;
        }
    return c;
}

std::vector<sPackEntry> WallFiles() {
    cSceneWriter w;
    w.Scene("Wall", 0, kLastFrame);
    // The material is written before the mesh that uses it.
    w.Material(SceneMaterial("wall", 0, 0, "walltext"));
    sMeshOut wall = WallMesh();
    // One turn in about a minute and a half.
    wall.rotation = TurnKeys(
        wall, kLastFrame, 30, [](double) { return Vec3{0, 1, 0}; }, [](double) { return kTau / 2700.0; });
    w.Mesh(wall);

    sCameraRig camera;
    camera.fovDegrees = 64.0f;
    // The camera x sways by up to 60, its height stays between 220 and 280, and z stays between
    // -315 and -265. Towards the target (0,10,20) that is about 240 down over about 310 across,
    // roughly 38 degrees.
    camera.positionKeys = SampledKeys(kLastFrame, 30, [](double f) {
        return Vec3{60 * Sin(f / 260.0), 250 + 30 * Sin(f / 380.0), -290 + 25 * Cos(f / 330.0)};
    });
    camera.target = {0, 10, 20};
    WriteCamera(w, camera);

    std::vector<sPackEntry> files;
    AppendSceneFiles(files, "Wall", w, {{"wall", "p", "", "", {}}});
    // Only "walltext" is named by the material; "walltext2.jpg" is packed as a separate file.
    files.push_back({"walltext.jpg", TextureJpeg(MakeWallPicture(false))});
    files.push_back({"walltext2.jpg", TextureJpeg(MakeWallPicture(true))});
    return files;
}

void WallCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    sheet.At(fromBar, "wallsteps", 50);
    sheet.At(fromBar, "wall", 1);
    int phrase = 0;
    // Steps through four-bar phrases and skips the even ones. For example, with fromBar 16 and
    // toBar 32, bars 20 and 28 go to 90, and bars 22 and 30 return to 50.
    for (double bar = fromBar; bar < toBar; bar += 4, ++phrase) {
        if (phrase % 2 == 0) continue;
        sheet.At(bar, "wallsteps", 90);
        // The return is skipped when it would fall at or past toBar; the cue at toBar restores 50
        // anyway.
        if (bar + 2 < toBar) sheet.At(bar + 2, "wallsteps", 50);
    }
    sheet.At(toBar, "wallsteps", 50);
    sheet.At(toBar, "wall", 0);
}
