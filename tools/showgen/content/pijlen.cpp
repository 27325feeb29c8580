#include "content/pijlen.h"

#include <cmath>
#include <string>

#include "scenes/shapes.h"

namespace {

constexpr uint16_t kLastFrame = 18000;

struct sArrow {
    float length, height, depth;  // depth: where the loop crosses the view
    double period, phase, spin;   // frames per loop, 0..1, radians per frame
    uint16_t material;
};

const sArrow kArrows[] = {
    {190, 40, 520, 300, 0.00, 0.050, 0},   {160, -110, 640, 340, 0.30, -0.060, 1},
    {170, 150, 700, 380, 0.55, 0.040, 2},  {150, -20, 460, 280, 0.70, -0.070, 3},
    {180, 90, 820, 420, 0.15, 0.035, 1},   {155, -160, 560, 320, 0.85, 0.055, 0},
    {165, -60, 900, 460, 0.45, -0.045, 2}, {175, 200, 600, 360, 0.62, 0.065, 3},
    {150, 10, 760, 400, 0.92, -0.050, 0},  {185, -200, 700, 440, 0.08, 0.045, 2},
    {160, 120, 480, 300, 0.38, -0.055, 3}, {170, -80, 980, 500, 0.78, 0.040, 1},
};
constexpr int kArrowCount = sizeof kArrows / sizeof kArrows[0];

// An arrow along +x, centred on its middle: a shaft and a head, extruded
// to a quarter of its width so it reads as a solid when it spins.
void AddArrow(sMeshOut& m, float length) {
    const float l = length / 2, shaft = length * 0.08f, head = length * 0.22f, neck = l - length * 0.38f;
    const std::vector<std::array<float, 2>> outline = {
        {-l, -shaft}, {neck, -shaft}, {neck, -head}, {l, 0}, {neck, head}, {neck, shaft}, {-l, shaft}};
    AddPrism(m, outline, {neck + 2, 0}, head * 0.7f);
}

// The loop: an ellipse in the horizontal plane through the camera's side.
// Its far side crosses the view left to right at `depth`; its near side
// runs behind the camera (at z below -100), out of sight. The angle runs
// unevenly, slowest on the far side (a third of the mean rate), so each
// arrow spends most of its loop in view and hurries round the back.
Vec3 LoopPoint(const sArrow& a, double turn) {
    const double s = turn - std::floor(turn);
    const double angle = kTau * s + 0.7 * Sine(kTau * s);
    const double across = a.depth * 1.25, mid = (a.depth - 160) / 2, half = (a.depth + 160) / 2;
    return {float(-across * Sin(angle)), a.height + 20 * Sin(angle * 3), float(mid - half * Cos(angle))};
}

sMeshOut Arrow(int index) {
    const sArrow& a = kArrows[index];
    sMeshOut m = NewMesh("arrow" + std::to_string(index), a.material);
    AddArrow(m, a.length);
    auto turn = [a](double f) { return f / a.period + a.phase; };
    m.position = SampledKeys(kLastFrame, 6, [a, turn](double f) { return LoopPoint(a, turn(f)); });
    m.rotation = OrientationKeys(m, EveryFrames(kLastFrame, 6), [a, turn](double f) {
        // Heading along the loop: turn +x about y onto the direction of
        // travel (a turn by h takes +x to (cos h, 0, -sin h)), after the
        // spin about the arrow's own length.
        const Vec3 d = Sub(LoopPoint(a, turn(f + 0.5)), LoopPoint(a, turn(f - 0.5)));
        const double heading = std::atan2(-d[2], d[0]);
        return Compose(AngleAxis(heading, {0, 1, 0}), AngleAxis(f * a.spin, {1, 0, 0}));
    });
    return m;
}

}  // namespace

std::vector<sPackEntry> PijlenFiles() {
    cSceneWriter w;
    w.Scene("Pijlen", 0, kLastFrame);
    const char* const names[] = {"amber", "cyan", "cream", "rose"};
    for (uint16_t i = 0; i < 4; ++i) w.Material(SceneMaterial(names[i], i));
    for (int i = 0; i < kArrowCount; ++i) w.Mesh(Arrow(i));

    sCameraRig camera;
    camera.position = {0, 0, 0};
    camera.target = {0, 0, 100};
    WriteCamera(w, camera);

    std::vector<sPackEntry> files;
    AppendSceneFiles(files, "Pijlen", w,
                     {{"amber", "", "f", "", Vec3{1.0f, 0.66f, 0.22f}},
                      {"cyan", "", "f", "", Vec3{0.3f, 0.86f, 1.0f}},
                      {"cream", "", "f", "", Vec3{1.0f, 0.95f, 0.86f}},
                      {"rose", "", "f", "", Vec3{0.95f, 0.36f, 0.58f}}});
    return files;
}

void PijlenCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    sheet.At(fromBar, "pijlenspeed", 1);
    sheet.At(fromBar, "pijlen", 1);
    for (double bar = fromBar; bar < toBar; bar += 4) {
        if (bar + 2 < toBar) sheet.At(bar + 2, "pijlenspeed", 1.6f);
        if (bar + 4 < toBar) sheet.At(bar + 4, "pijlenspeed", 1);
    }
    sheet.At(toBar, "pijlen", 0);
    sheet.At(toBar, "pijlenspeed", 1);
}
