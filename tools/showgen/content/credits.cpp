#include "content/credits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/pcx_writer.h"
#include "art/quantise.h"
#include "resources/jpeg_writer.h"

namespace {

constexpr int kW = 512, kH = 384;

double SmoothStep(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
double Fract(double v) { return v - std::floor(v); }

// The figure is a smooth closed outline (and a few ellipses for what it
// wears); pixels take their signed distance from it, negative inside. The
// distance's slope is the outward direction in the picture and its depth
// how far a point faces the viewer, which is all the shading needs.
using Point = std::array<double, 2>;

struct sEllipse {
    double cx, cy, rx, ry;
};

enum ePattern { kFacets, kRings, kStrokes, kContours, kHalftone };
enum eWear { kBare, kHeadphones, kBeret };

struct sPortraitLook {
    uint32_t wall;    // the light wall on the right
    uint32_t shadow;  // the dark left edge of the background
    uint32_t deep;    // the figure's shadow side
    uint32_t lit;     // the figure's lit side
    uint32_t rim;     // the light catching its front edge
    uint32_t accent;  // the halo and the pattern's highlights
    ePattern pattern;
    eWear wear;
    double dx, dy, scale;  // where the figure stands (scaled about the bottom left)
    bool front;            // facing the viewer instead of turned right
    uint32_t seed;
};

const sPortraitLook kLooks[5] = {
    // Violet, cut into flat facets.
    {Rgb(238, 230, 250), Rgb(60, 34, 110), Rgb(44, 20, 90), Rgb(176, 130, 236), Rgb(255, 206, 120), Rgb(150, 110, 240),
     kFacets, kBare, 0, 0, 1.0, false, 11},
    // Teal, with sound rings spreading from the ear under headphones.
    {Rgb(222, 242, 238), Rgb(14, 66, 86), Rgb(8, 46, 66), Rgb(70, 184, 192), Rgb(255, 232, 170), Rgb(40, 200, 200),
     kRings, kHeadphones, -8, 10, 0.95, false, 12},
    // Gold and amber, in broad strokes, under a beret.
    {Rgb(250, 240, 214), Rgb(110, 62, 26), Rgb(96, 48, 18), Rgb(244, 186, 84), Rgb(170, 130, 250), Rgb(250, 200, 90),
     kStrokes, kBeret, -4, 22, 0.93, false, 13},
    // Indigo, drawn in contour lines like a height map.
    {Rgb(224, 230, 250), Rgb(28, 28, 88), Rgb(22, 22, 74), Rgb(104, 112, 214), Rgb(96, 232, 220), Rgb(90, 230, 220),
     kContours, kBare, -10, 4, 1.0, false, 14},
    // Rose and plum, facing out, in halftone dots under a ring of stars.
    {Rgb(250, 230, 238), Rgb(86, 28, 78), Rgb(70, 22, 72), Rgb(226, 126, 184), Rgb(255, 214, 130), Rgb(255, 190, 110),
     kHalftone, kBare, 0, 0, 1.0, true, 15},
};

// Head and shoulders turned right: back, crown, brow, nose, lips, chin,
// throat and chest, clockwise from the bottom left. The nose reaches
// x = 188, short of the wall where the lettering goes.
const Point kProfile[] = {
    {-10, 384}, {-10, 300}, {24, 290},  {50, 276},  {62, 256},  {56, 230},  {36, 206},  {14, 172},  {8, 130},
    {20, 92},   {46, 62},   {82, 44},   {120, 42},  {150, 56},  {166, 80},  {168, 108}, {166, 126}, {170, 140},
    {178, 156}, {188, 178}, {182, 186}, {172, 190}, {174, 200}, {170, 206}, {172, 214}, {164, 224}, {152, 234},
    {136, 238}, {122, 246}, {120, 266}, {132, 290}, {170, 320}, {206, 350}, {222, 384},
};
// Facing out: head, neck and shoulders about x = 100.
const Point kFront[] = {
    {-10, 384}, {-10, 310}, {40, 292},  {72, 280},  {80, 258},  {62, 232},  {48, 200},
    {40, 160},  {44, 116},  {64, 82},   {100, 70},  {136, 82},  {156, 116}, {160, 160},
    {152, 200}, {138, 232}, {120, 258}, {128, 280}, {160, 292}, {210, 310}, {220, 384},
};

// The outline through the points as a closed Catmull-Rom curve, eight
// pieces per span, moved and scaled into place.
std::vector<Point> Outline(const sPortraitLook& look) {
    std::vector<Point> points;
    if (look.front)
        points.assign(std::begin(kFront), std::end(kFront));
    else
        points.assign(std::begin(kProfile), std::end(kProfile));
    const size_t n = points.size();
    std::vector<Point> curve;
    for (size_t i = 0; i < n; ++i) {
        const Point &p0 = points[(i + n - 1) % n], &p1 = points[i], &p2 = points[(i + 1) % n],
                    &p3 = points[(i + 2) % n];
        for (int k = 0; k < 8; ++k) {
            const double t = k / 8.0, t2 = t * t, t3 = t2 * t;
            Point q;
            for (int a = 0; a < 2; ++a)
                q[a] = 0.5 * (2 * p1[a] + (p2[a] - p0[a]) * t + (2 * p0[a] - 5 * p1[a] + 4 * p2[a] - p3[a]) * t2 +
                              (3 * p1[a] - p0[a] - 3 * p2[a] + p3[a]) * t3);
            curve.push_back({q[0] * look.scale + look.dx, (q[1] - 384) * look.scale + 384 + look.dy});
        }
    }
    return curve;
}

std::vector<sEllipse> Wear(const sPortraitLook& look) {
    auto at = [&](double cx, double cy, double rx, double ry) {
        return sEllipse{cx * look.scale + look.dx, (cy - 384) * look.scale + 384 + look.dy, rx * look.scale,
                        ry * look.scale};
    };
    switch (look.wear) {
        case kBeret: return {at(84, 44, 90, 26), at(150, 42, 14, 10)};
        default: return {};  // headphones are drawn over the figure
    }
}

// Signed distance from the outline (negative inside), united with the
// ellipses (their distance approximated by the scaled elliptic radius).
double Distance(const std::vector<Point>& curve, const std::vector<sEllipse>& wear, double x, double y) {
    double best = 1e18;
    bool inside = false;
    for (size_t i = 0, j = curve.size() - 1; i < curve.size(); j = i++) {
        const Point &a = curve[j], &b = curve[i];
        const double ex = b[0] - a[0], ey = b[1] - a[1], wx = x - a[0], wy = y - a[1];
        const double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey + 1e-12), 0.0, 1.0);
        const double dx = wx - ex * t, dy = wy - ey * t;
        best = std::min(best, dx * dx + dy * dy);
        if ((a[1] > y) != (b[1] > y) && x < a[0] + (y - a[1]) * ex / ey) inside = !inside;
    }
    double d = inside ? -std::sqrt(best) : std::sqrt(best);
    for (const sEllipse& e : wear) {
        const double u = (x - e.cx) / e.rx, v = (y - e.cy) / e.ry;
        d = std::min(d, (std::sqrt(u * u + v * v) - 1) * std::min(e.rx, e.ry));
    }
    return d;
}

// A background motif, faint, in the portrait's own style.
double Motif(const sPortraitLook& look, double x, double y, double ex, double ey) {
    switch (look.pattern) {
        case kFacets: {
            // A floor grid receding to a horizon on row 300.
            if (y < 300) return 0;
            const double depth = 40.0 / (y - 296);
            const double gx = Fract((x - 256) * depth / 24.0), gz = Fract(depth * 6.0);
            return (std::min(gx, 1 - gx) < 0.04 || std::min(gz, 1 - gz) < 0.06) ? 0.6 : 0;
        }
        case kRings: {
            const double r = std::sqrt((x - ex) * (x - ex) + (y - ey) * (y - ey));
            const double ring = Fract(r / 26.0);
            return SmoothStep(0.8, 0.95, ring) * SmoothStep(1.0, 0.95, ring) * SmoothStep(460, 120, r);
        }
        case kStrokes: return SmoothStep(0.55, 0.75, Fbm(x / 90.0 + y / 260.0, y / 14.0, 3, look.seed)) * 0.7;
        case kContours: {
            const double n = Fbm(x / 150.0, y / 110.0, 3, look.seed) * 12;
            return SmoothStep(0.92, 0.98, Fract(n)) * 0.7;
        }
        case kHalftone: {
            const double cellX = Fract(x / 9.0) - 0.5, cellY = Fract(y / 9.0) - 0.5;
            const double radius = 0.45 * SmoothStep(380, 60, x + y * 0.4);
            return cellX * cellX + cellY * cellY < radius * radius ? 0.5 : 0;
        }
    }
    return 0;
}

}  // namespace

sCanvas MakePortrait(int n) {
    const sPortraitLook& look = kLooks[n];
    const std::vector<Point> curve = Outline(look);
    const std::vector<sEllipse> wear = Wear(look);
    // The ear (or, facing out, the middle of the face) where rings start and
    // the halo sits.
    const double ex = (look.front ? 100 : 86) * look.scale + look.dx;
    const double ey = (150 - 384) * look.scale + 384 + look.dy;

    // Only the band near the figure needs the true distance; further out
    // anything past the shading's reach will do.
    std::vector<double> field(size_t(kW) * kH, 100.0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < 300; ++x) field[size_t(y) * kW + x] = Distance(curve, wear, x + 0.5, y + 0.5);
    auto at = [&](int x, int y) { return field[size_t(std::clamp(y, 0, kH - 1)) * kW + std::clamp(x, 0, kW - 1)]; };

    // Facet centres on a jittered grid; each pixel of the figure takes the
    // shading of its nearest centre.
    constexpr int kCell = 26;
    std::vector<std::array<double, 2>> centres;
    cRandom random(look.seed);
    for (int gy = 0; gy <= kH / kCell + 1; ++gy)
        for (int gx = 0; gx <= kW / kCell + 1; ++gx) {
            const double jx = random.Unit(), jy = random.Unit();
            centres.push_back({(gx + 0.15 + 0.7 * jx) * kCell, (gy + 0.15 + 0.7 * jy) * kCell});
        }
    const int rowCells = kW / kCell + 2;

    sCanvas c(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The background: dark at the left edge, the light wall from
            // x = 190 on, a halo round the head and the motif over both.
            const double wallLight = SmoothStep(-40, 200, x + 0.25 * (y - 190));
            uint32_t back = Mix(look.shadow, look.wall, wallLight);
            const double hx = (x - ex) / 190.0, hy = (y - ey) / 170.0;
            back = Mix(back, look.accent, 0.35 * Clamp01(1 - hx * hx - hy * hy) * (1 - 0.6 * wallLight));
            back = Mix(back, Mix(look.accent, look.shadow, 0.4), 0.22 * Motif(look, x + 0.5, y + 0.5, ex, ey));
            back = Scale(back, 0.96 + 0.06 * Fbm(x / 60.0, y / 60.0, 3, look.seed + 50));

            const double f = at(x, y);
            const double cover = Clamp01(0.5 - f);
            if (cover <= 0) {
                c.At(x, y) = back;
                continue;
            }
            // A normal from the field: its slope gives the outward direction
            // in the picture, its height above the edge how much it faces
            // the viewer. The light comes from the wall, right and a little
            // above.
            auto shade = [&](double px, double py) {
                const int ix = int(px), iy = int(py);
                const double gx = at(ix + 1, iy) - at(ix - 1, iy), gy = at(ix, iy + 1) - at(ix, iy - 1);
                const double g = std::sqrt(gx * gx + gy * gy) + 1e-9;
                const double h = SmoothStep(0, 40, -at(ix, iy));
                double nx = gx / g * (1 - h), ny = gy / g * (1 - h), nz = 0.35 + h;
                const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
                nx /= len;
                ny /= len;
                nz /= len;
                const double diffuse = Clamp01(nx * 0.72 - ny * 0.3 + nz * 0.62);
                const double rim = Clamp01(nx * 0.9 - ny * 0.2) * (1 - h);
                return std::array<double, 2>{diffuse, rim};
            };
            std::array<double, 2> light = shade(x, y);
            double pattern = 0;
            switch (look.pattern) {
                case kFacets: {
                    const int cx = x / kCell, cy = y / kCell;
                    double best = 1e18;
                    int pick = 0;
                    for (int oy = -1; oy <= 1; ++oy)
                        for (int ox = -1; ox <= 1; ++ox) {
                            const int qx = cx + ox, qy = cy + oy;
                            if (qx < 0 || qy < 0 || qx >= rowCells || qy > kH / kCell + 1) continue;
                            const auto& p = centres[size_t(qy * rowCells + qx)];
                            const double d = (p[0] - x) * (p[0] - x) + (p[1] - y) * (p[1] - y);
                            if (d < best) {
                                best = d;
                                pick = qy * rowCells + qx;
                            }
                        }
                    const auto& p = centres[size_t(pick)];
                    // Facets that straddle the edge keep the pixel's own light.
                    if (at(int(p[0]), int(p[1])) < 0) light = shade(p[0], p[1]);
                    pattern = Fract(pick * 0.618034) * 0.25;
                    break;
                }
                case kRings: {
                    const double r = std::sqrt((x - ex) * (x - ex) + (y - ey) * (y - ey));
                    const double ring = Fract(r / 13.0);
                    pattern = SmoothStep(0.75, 0.9, ring) * SmoothStep(1.0, 0.9, ring);
                    break;
                }
                case kStrokes:
                    pattern = SmoothStep(0.45, 0.7, Fbm(x / 40.0 - y / 70.0, (x + y) / 9.0, 3, look.seed + 7));
                    break;
                case kContours:
                    pattern = SmoothStep(0.8, 0.9, Fract(-f / 7.0)) * SmoothStep(1.0, 0.9, Fract(-f / 7.0));
                    break;
                case kHalftone: {
                    const double cellX = Fract(x / 6.0) - 0.5, cellY = Fract(y / 6.0) - 0.5;
                    const double radius = 0.62 * std::sqrt(light[0]);
                    pattern = cellX * cellX + cellY * cellY < radius * radius ? 1 : 0;
                    break;
                }
            }
            uint32_t body = Mix(look.deep, look.lit, Clamp01(light[0] * 0.9 + (look.pattern == kFacets ? pattern : 0)));
            if (look.pattern == kHalftone)
                body = Mix(look.deep, Mix(look.lit, look.accent, 0.3), 0.25 + 0.75 * pattern * light[0]);
            if (look.pattern == kRings || look.pattern == kContours || look.pattern == kStrokes)
                body = Mix(body, look.accent, pattern * (0.35 + 0.4 * light[0]));
            body = Mix(body, look.rim, SmoothStep(0.25, 0.8, light[1]));
            c.At(x, y) = Mix(back, body, cover);
        }
    if (look.wear == kHeadphones) {
        // A band over the crown and a cup over the ear, dark with a lit rim.
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 200; ++x) {
                const double bx = x + 0.5 - (92 * look.scale + look.dx),
                             by = y + 0.5 - ((145 - 384) * look.scale + 384 + look.dy);
                const double r = std::sqrt(bx * bx + by * by) / look.scale;
                double band = by < 0 ? Clamp01(5 - std::fabs(r - 104)) : 0;
                const double u = (x + 0.5 - ex) / (28 * look.scale), v = (y + 0.5 - ey) / (36 * look.scale);
                const double cup = Clamp01((1 - std::sqrt(u * u + v * v)) * 30);
                band = std::max(band, cup);
                if (band <= 0) continue;
                const uint32_t shell = Mix(look.deep, look.rim, SmoothStep(0.2, 0.9, u) * 0.8);
                c.At(x, y) = Mix(c.At(x, y), shell, band);
            }
    }
    if (look.front) {
        // A ring of small stars round the head.
        for (int k = 0; k < 11; ++k) {
            const double a = kTau * k / 11 + 0.3;
            AddGlow(c, ex + 105 * Cosine(a), ey - 20 + 95 * Sine(a), 6, Scale(look.accent, 0.8));
            AddGlow(c, ex + 105 * Cosine(a), ey - 20 + 95 * Sine(a), 2.2, Rgb(255, 250, 235));
        }
    }
    Vignette(c, 0.25);
    return c;
}

namespace {

// One strip's line of lettering: as large as fits `inkTop`..`inkBottom`
// (inclusive rows of the texture) and 232 texels across once squashed to
// 0.65 of its height, centred.
void Letter(sCanvas& texture, const std::string& text, const char* font, int inkTop, int inkBottom) {
    constexpr double kSquash = 0.65;
    constexpr uint32_t kInk = Rgb(236, 230, 206);  // cream: on white it leaves a dark navy
    const int rows = inkBottom - inkTop + 1;
    const int tall = int(rows / kSquash + 0.5);
    // Find the largest size whose ink fits; draw it once more, centred.
    for (int size = tall * 2; size > 6; --size) {
        sCanvas probe(400, tall * 3);
        DrawText(probe, font, size, 20, tall * 2, text, Rgb(255, 255, 255));
        int x0 = probe.w, x1 = -1, y0 = probe.h, y1 = -1;
        for (int y = 0; y < probe.h; ++y)
            for (int x = 0; x < probe.w; ++x)
                if (probe.At(x, y)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        if (x1 < 0 || x1 - x0 + 1 > 232 || y1 - y0 + 1 > tall) continue;
        sCanvas line(256, tall);
        DrawText(line, font, size, 128 - (x0 + x1 + 1) / 2 + 20, tall * 2 - (y0 + y1 + 1) / 2 + tall / 2, text, kInk);
        // Squash: each texture row averages its share of the line's rows
        // (the partial rows at either end by the part they cover).
        const double step = double(tall) / rows;
        for (int r = 0; r < rows; ++r) {
            const double from = r * step, to = from + step;
            for (int x = 0; x < 256; ++x) {
                double sum[3] = {0, 0, 0};
                for (int s = int(from); s < tall && s < to; ++s) {
                    const double w = std::min(to, s + 1.0) - std::max(from, double(s));
                    const uint32_t p = line.At(x, s);
                    sum[0] += ((p >> 16) & 255) * w;
                    sum[1] += ((p >> 8) & 255) * w;
                    sum[2] += (p & 255) * w;
                }
                texture.At(x, inkTop + r) =
                    Rgb(int(sum[0] / step + 0.5), int(sum[1] / step + 0.5), int(sum[2] / step + 0.5));
            }
        }
        return;
    }
}

struct sCreditLines {
    const char* name;
    const char* second;
    int nameTop, nameBottom, secondTop, secondBottom;  // the rows the ink may use
};

// The ink keeps a row or two clear inside each strip: the filter reads one
// texel further down and right than the strip's own rows.
const sCreditLines kCredits[5] = {
    {"ENGINE", "software renderer in C++20", 2, 27, 32, 47},
    {"MUSIC", "synthesised at 124 bpm", 58, 81, 86, 103},
    {"PICTURES", "drawn by the generator", 212, 233, 238, 253},
    {"SCENES", "modelled in code", 157, 177, 182, 198},
    {"DIRECTION", "hdrift", 108, 129, 133, 149},
};

}  // namespace

sCanvas MakeCreditsLettering() {
    sCanvas c(256, 256);
    for (const sCreditLines& line : kCredits) {
        Letter(c, line.name, kFontSansBold, line.nameTop, line.nameBottom);
        Letter(c, line.second, kFontSansBold, line.secondTop, line.secondBottom);
    }
    return c;
}

std::vector<sPackEntry> CreditsFiles() {
    static const char* const kNames[5] = {"tamsel.pcx", "vorrin.pcx", "quillet.pcx", "darvo.pcx", "pellum.pcx"};
    std::vector<sPackEntry> files;
    for (int n = 0; n < 5; ++n) {
        const sIndexedPicture picture = Quantise(MakePortrait(n));
        files.push_back({kNames[n], EncodePcx8(kW, kH, picture.indices, picture.palette)});
    }
    const sCanvas lettering = MakeCreditsLettering();
    files.push_back({"credits.jpg", EncodeJpegWords(lettering.w, lettering.h, lettering.px, 95)});
    return files;
}

void CreditsCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    sheet.At(fromBar, "creditnr", 0);
    sheet.At(fromBar, "credits", 1);
    const double step = (toBar - fromBar) / 5;
    for (int n = 1; n < 5; ++n) sheet.At(fromBar + n * step, "creditnr", float(n));
    sheet.At(toBar, "credits", 0);
}
