#include "content/title.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "art/env_maps.h"
#include "art/tile_noise.h"
#include "resources/jpeg_writer.h"

namespace {

using Point = std::array<double, 2>;

constexpr uint16_t kLastFrame = 18000;
constexpr float kDepth = 16.0f;
constexpr double kEm = 60.0;  // scene units per em

double SmoothStep(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

double Cross(Point o, Point a, Point b) { return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]); }

double Area(const Outline2& o) {
    double a = 0;
    for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) a += o[j][0] * o[i][1] - o[i][0] * o[j][1];
    return a / 2;
}

bool Inside(const Outline2& o, Point p) {
    bool in = false;
    for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++)
        if ((o[i][1] > p[1]) != (o[j][1] > p[1]) &&
            p[0] < o[i][0] + (p[1] - o[i][1]) * (o[j][0] - o[i][0]) / (o[j][1] - o[i][1]))
            in = !in;
    return in;
}

// Segments ab and cd cross at a point inside both (touching ends do not count).
bool Crosses(Point a, Point b, Point c, Point d) {
    const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// FreeType hands the outline over as moves, lines and Bezier arcs in 26.6
// font units; arcs become a few straight pieces.
struct sOutlineSink {
    std::vector<Outline2> outlines;
    Point pen{0, 0};
    double scale = 1, offset = 0;

    Point Map(const FT_Vector* v) const { return {v->x * scale + offset, v->y * scale}; }
    void Add(Point p) {
        Outline2& o = outlines.back();
        if (o.empty() || std::fabs(o.back()[0] - p[0]) + std::fabs(o.back()[1] - p[1]) > 1e-9) o.push_back(p);
        pen = p;
    }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<sOutlineSink*>(user);
    sink->outlines.emplace_back();
    sink->Add(sink->Map(to));
    return 0;
}
int LineTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<sOutlineSink*>(user);
    sink->Add(sink->Map(to));
    return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* sink = static_cast<sOutlineSink*>(user);
    const Point p0 = sink->pen, p1 = sink->Map(control), p2 = sink->Map(to);
    for (int k = 1; k <= 5; ++k) {
        const double t = k / 5.0, s = 1 - t;
        sink->Add(
            {s * s * p0[0] + 2 * s * t * p1[0] + t * t * p2[0], s * s * p0[1] + 2 * s * t * p1[1] + t * t * p2[1]});
    }
    return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* sink = static_cast<sOutlineSink*>(user);
    const Point p0 = sink->pen, p1 = sink->Map(c1), p2 = sink->Map(c2), p3 = sink->Map(to);
    for (int k = 1; k <= 6; ++k) {
        const double t = k / 6.0, s = 1 - t;
        const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
        sink->Add({a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]});
    }
    return 0;
}

// One outer outline with its holes merged in: each hole joined to the
// outline by a cut to the nearest vertex it can see, walked in and out
// along the cut, so the result is one polygon that touches itself only
// along the cuts. Holes go in from the rightmost first, so a later cut
// never has to cross an earlier one.
std::vector<int> Bridge(const std::vector<Point>& pts, std::vector<int> outer, std::vector<std::vector<int>> holes) {
    auto maxX = [&](const std::vector<int>& h) {
        return std::max_element(h.begin(), h.end(), [&](int a, int b) { return pts[a][0] < pts[b][0]; }) - h.begin();
    };
    std::sort(holes.begin(), holes.end(), [&](const std::vector<int>& a, const std::vector<int>& b) {
        return pts[a[maxX(a)]][0] > pts[b[maxX(b)]][0];
    });
    for (size_t h = 0; h < holes.size(); ++h) {
        const std::vector<int>& hole = holes[h];
        const size_t mi = size_t(maxX(hole));
        const Point m = pts[hole[mi]];
        auto blocked = [&](Point a, Point b, const std::vector<int>& ring) {
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
                if (Crosses(a, b, pts[ring[j]], pts[ring[i]])) return true;
            return false;
        };
        size_t best = outer.size();
        double bestDistance = 1e300;
        for (size_t i = 0; i < outer.size(); ++i) {
            const Point v = pts[outer[i]];
            const double d = (v[0] - m[0]) * (v[0] - m[0]) + (v[1] - m[1]) * (v[1] - m[1]);
            if (d >= bestDistance || blocked(m, v, outer)) continue;
            bool clear = true;
            for (size_t k = h; k < holes.size() && clear; ++k) clear = !blocked(m, v, holes[k]);
            // The cut must run inside the outline, between the vertex's two edges.
            const Point prev = pts[outer[(i + outer.size() - 1) % outer.size()]],
                        next = pts[outer[(i + 1) % outer.size()]];
            const bool convex = Cross(prev, v, next) > 0;
            const double a = Cross(prev, v, m), b = Cross(v, next, m);
            const bool between = convex ? (a >= 0 && b >= 0) : (a >= 0 || b >= 0);
            if (clear && between) {
                best = i;
                bestDistance = d;
            }
        }
        if (best == outer.size()) throw std::runtime_error("title lettering: a hole cannot be joined to its outline");
        std::vector<int> merged(outer.begin(), outer.begin() + long(best) + 1);
        for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(mi + k) % hole.size()]);
        merged.insert(merged.end(), outer.begin() + long(best), outer.end());
        outer = std::move(merged);
    }
    return outer;
}

// Ear clipping of a counter-clockwise polygon that may touch itself along
// cuts: a corner is cut off when it is convex and no other vertex (other
// than copies of its own three) lies inside or on its triangle. Straight
// corners are dropped without a triangle.
void ClipEars(const std::vector<Point>& pts, std::vector<int> ring, std::vector<std::array<int, 3>>& out) {
    auto same = [&](int a, int b) { return pts[a][0] == pts[b][0] && pts[a][1] == pts[b][1]; };
    while (ring.size() > 3) {
        const size_t n = ring.size();
        bool cut = false;
        for (size_t i = 0; i < n && !cut; ++i) {
            const int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            const double turn = Cross(pts[a], pts[b], pts[c]);
            if (std::fabs(turn) < 1e-12) {
                ring.erase(ring.begin() + long(i));
                cut = true;
                break;
            }
            if (turn < 0) continue;
            bool ear = true;
            for (int p : ring) {
                if (same(p, a) || same(p, b) || same(p, c)) continue;
                if (Cross(pts[a], pts[b], pts[p]) >= 0 && Cross(pts[b], pts[c], pts[p]) >= 0 &&
                    Cross(pts[c], pts[a], pts[p]) >= 0) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            out.push_back({a, b, c});
            ring.erase(ring.begin() + long(i));
            cut = true;
        }
        if (!cut) throw std::runtime_error("title lettering: an outline has no ear left to clip");
    }
    if (ring.size() == 3 && Cross(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 1e-12)
        out.push_back({ring[0], ring[1], ring[2]});
}

}  // namespace

std::vector<Outline2> TextOutlines(const std::string& fontPath, const std::string& text) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, fontPath.c_str(), 0, &face)) {
        if (library) FT_Done_FreeType(library);
        throw std::runtime_error("cannot open the font " + fontPath);
    }
    sOutlineSink sink;
    const double unitsPerEm = face->units_per_EM;
    sink.scale = 1.0 / unitsPerEm;
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    double pen = 0;
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) continue;
        sink.offset = pen;
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink);
        pen += face->glyph->advance.x / unitsPerEm;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    std::vector<Outline2> outlines;
    for (Outline2& o : sink.outlines) {
        // The last point repeats the first when the outline closes on it.
        if (o.size() > 1 && o.front() == o.back()) o.pop_back();
        if (o.size() < 3) continue;
        outlines.push_back(std::move(o));
    }
    // TrueType winds outer outlines clockwise with y up; turn them round.
    // Which outlines are holes is settled by nesting, not by trusting that.
    for (size_t i = 0; i < outlines.size(); ++i) {
        int depth = 0;
        for (size_t j = 0; j < outlines.size(); ++j)
            if (j != i && std::fabs(Area(outlines[j])) > std::fabs(Area(outlines[i])) &&
                Inside(outlines[j], outlines[i][0]))
                ++depth;
        const bool hole = depth % 2 == 1;
        if ((Area(outlines[i]) > 0) == hole) std::reverse(outlines[i].begin(), outlines[i].end());
    }
    return outlines;
}

std::vector<std::array<int, 3>> Triangulate(const std::vector<Outline2>& outlines) {
    std::vector<Point> pts;
    std::vector<std::vector<int>> rings;
    for (const Outline2& o : outlines) {
        rings.emplace_back();
        for (const Point& p : o) {
            rings.back().push_back(int(pts.size()));
            pts.push_back(p);
        }
    }
    std::vector<std::array<int, 3>> triangles;
    for (size_t i = 0; i < outlines.size(); ++i) {
        if (Area(outlines[i]) <= 0) continue;  // a hole
        // Its holes: clockwise outlines inside it and inside no smaller outer one.
        std::vector<std::vector<int>> holes;
        for (size_t j = 0; j < outlines.size(); ++j) {
            if (Area(outlines[j]) >= 0 || !Inside(outlines[i], outlines[j][0])) continue;
            bool nearer = false;
            for (size_t k = 0; k < outlines.size() && !nearer; ++k)
                nearer = k != i && Area(outlines[k]) > 0 && Area(outlines[k]) < Area(outlines[i]) &&
                         Inside(outlines[k], outlines[j][0]);
            if (!nearer) holes.push_back(rings[j]);
        }
        ClipEars(pts, Bridge(pts, rings[i], holes), triangles);
    }
    return triangles;
}

namespace {

// Both lines, centred on the origin, with the front at z = -depth / 2.
sMeshOut Lettering() {
    sMeshOut m = NewMesh("text01", 0);
    struct sLine {
        const char* text;
        double baseline;  // in ems
    };
    for (const sLine& line : {sLine{"HALCYON", 0.1}, sLine{"DRIFT", -0.83}}) {
        std::vector<Outline2> outlines = TextOutlines(kFontSansBold, line.text);
        double lo = 1e9, hi = -1e9;
        for (const Outline2& o : outlines)
            for (const Point& p : o) {
                lo = std::min(lo, p[0]);
                hi = std::max(hi, p[0]);
            }
        const double shift = -(lo + hi) / 2;
        // Faces and walls each have vertices of their own: shared, the
        // long slivers of the faces would smear the walls' slant across
        // them. Along an outline the walls share theirs, so the curves
        // shine round smoothly.
        std::vector<uint16_t> front, back, frontWall, backWall;
        for (const Outline2& o : outlines)
            for (const Point& p : o) {
                const float x = float((p[0] + shift) * kEm), y = float((p[1] + line.baseline) * kEm);
                front.push_back(AddVertex(m, {x, y, -kDepth / 2}));
                back.push_back(AddVertex(m, {x, y, kDepth / 2}));
                frontWall.push_back(AddVertex(m, {x, y, -kDepth / 2}));
                backWall.push_back(AddVertex(m, {x, y, kDepth / 2}));
            }
        for (const auto& t : Triangulate(outlines)) {
            AddTriangle(m, {front[size_t(t[0])], front[size_t(t[1])], front[size_t(t[2])]}, {0, 0, -1});
            AddTriangle(m, {back[size_t(t[0])], back[size_t(t[1])], back[size_t(t[2])]}, {0, 0, 1});
        }
        // The walls: outer outlines run counter-clockwise and holes
        // clockwise, so (dy, -dx) of an edge points out of the solid.
        size_t base = 0;
        for (const Outline2& o : outlines) {
            for (size_t i = 0; i < o.size(); ++i) {
                const size_t j = (i + 1) % o.size();
                const Vec3 outward{float(o[j][1] - o[i][1]), float(o[i][0] - o[j][0]), 0};
                const uint16_t fi = frontWall[base + i], fj = frontWall[base + j], bi = backWall[base + i],
                               bj = backWall[base + j];
                AddTriangle(m, {fi, fj, bj}, outward);
                AddTriangle(m, {fi, bj, bi}, outward);
            }
            base += o.size();
        }
    }
    return m;
}

}  // namespace

sCanvas MakeTitleFloor(bool streaks) {
    // Canvas x is the texture's column (v, into the distance), canvas y its
    // row (u, across). Near the bottom of the band one row spans about 20
    // pixels, so nothing is finer than a few rows across.
    sCanvas c(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint32_t colour;
            if (!streaks) {
                // Violet tiles, 32 texels a side, with darker grout and a
                // slow cloudy mottle.
                const int gx = x & 31, gy = y & 31;
                const double grout = (gx < 2 || gy < 3) ? 0.45 : 1.0;
                const double mottle = 0.75 + 0.5 * TileFbm(x / 32.0, y / 32.0, 8, 3, 301);
                const double checker = ((x >> 5) + (y >> 5)) & 1 ? 1.0 : 0.78;
                colour = Scale(Rgb(52, 34, 84), grout * mottle * checker);
            } else {
                // Streaks of light along the floor: lanes across it, broken
                // into dashes along their length, teal and gold.
                const double lane = TileNoise(y / 8.0, 0.5, 32, 302);
                const double dash = TileFbm(x / 16.0, y / 8.0, 16, 2, 303);
                const double bright = SmoothStep(0.55, 0.85, lane) * SmoothStep(0.4, 0.7, dash);
                const uint32_t tint = Mix(Rgb(30, 110, 120), Rgb(120, 96, 40), TileNoise(y / 16.0, 3.5, 16, 304));
                colour = AddSat(Rgb(10, 12, 26), Scale(tint, bright));
            }
            c.At(x, y) = colour;
        }
    return c;
}

sCanvas MakeGroupLogo() {
    // Subtracted from the floor after losing the fade's e on every byte:
    // cream-yellow leaves a deep navy where it is whole.
    sCanvas c(348, 40);
    const uint32_t ink = Rgb(240, 236, 170);
    DrawTextCentred(c, kFontSansBold, 34, 174, 33, "K O R V A N E", ink);
    FillRect(c, 4, 19, 40, 21, Scale(ink, 0.8));
    FillRect(c, 308, 19, 344, 21, Scale(ink, 0.8));
    return c;
}

sCanvas MakeProductionTitle() {
    sCanvas c(330, 23);
    const uint32_t ink = Rgb(236, 226, 150);
    const int name = DrawText(c, kFontSansBold, 17, 6, 18, "HALCYON DRIFT", ink);
    FillRect(c, name + 14, 10, name + 20, 13, Scale(ink, 0.8));
    DrawText(c, kFontSans, 14, name + 28, 17, "a real-time show", Scale(ink, 0.85));
    return c;
}

sCanvas MakePlinth() {
    // On the white bar: an indigo slab, lighter along its top, with the
    // group's name and a gold diamond.
    sCanvas c(150, 16, Rgb(255, 255, 255));
    for (int y = 1; y < 16; ++y)
        for (int x = 0; x < 146; ++x) c.At(x, y) = Mix(Rgb(84, 60, 150), Rgb(34, 22, 72), (y - 1) / 14.0);
    FillRect(c, 0, 1, 146, 2, Rgb(150, 130, 220));
    for (int y = 4; y < 13; ++y)
        for (int x = 4; x < 14; ++x)
            if (std::abs(x - 8.5) / 4.5 + std::abs(y - 8.0) / 4.5 <= 1.0) c.At(x, y) = Rgb(250, 200, 90);
    DrawText(c, kFontSansBold, 10, 20, 12, "KORVANE  hdrift", Rgb(236, 230, 250));
    return c;
}

namespace {

sCanvas MakeTitleStill() {
    // What the screen looks like: white bars and the floor's violet
    // perspective between them.
    sCanvas c(512, 384, Rgb(255, 255, 255));
    const sCanvas tiles = MakeTitleFloor(false), streaks = MakeTitleFloor(true);
    for (int r = 0; r < 200; ++r)
        for (int x = 0; x < 512; ++x) {
            const int y = r + 20;
            const int u = (10 * std::abs(x - 256) / y) & 255, v = (5000 / y) & 255;
            c.At(x, 92 + r) = AddSat(AddSat(tiles.At(v, u), streaks.At(v, u)), Rgb(64, 64, 64));
        }
    return c;
}

}  // namespace

std::vector<sPackEntry> TitleFiles() {
    cSceneWriter w;
    w.Scene("scene3", 0, kLastFrame);
    w.Material(SceneMaterial("chrome", 0, 0, "titlechrome"));
    w.Mesh(Lettering());
    sCameraRig camera;
    camera.fovDegrees = 60.0f;
    camera.position = {0, -40, -400};
    camera.target = {0, -40, 0};
    WriteCamera(w, camera);

    std::vector<sPackEntry> files;
    AppendSceneFiles(files, "scene3", w, {{"chrome", "", "e", "", {}}});
    files.push_back(
        {"titlechrome.jpg", TextureJpeg(MakeEnvironment({Rgb(255, 246, 220), Rgb(250, 196, 100), Rgb(120, 60, 160),
                                                         Rgb(30, 12, 60), Rgb(255, 236, 200), 0.3, 0.2, 0.2, 311}))});
    auto jpeg = [](const sCanvas& c) { return EncodeJpegWords(c.w, c.h, c.px, 92); };
    files.push_back({"back.jpg", jpeg(MakeTitleStill())});
    files.push_back({"plinth.jpg", jpeg(MakePlinth())});
    files.push_back({"Korvane.jpg", jpeg(MakeGroupLogo())});
    files.push_back({"halcyon-Drift.jpg", jpeg(MakeProductionTitle())});
    return files;
}

void TitleCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    // The rocking amplitudes about x, y, z and the floor's pace, phrase by
    // phrase once the letters are up.
    static const float kMoves[4][4] = {
        {0.0f, 0.5f, 0.3f, 1.0f},
        {0.25f, 0.9f, 0.15f, 1.5f},
        {0.4f, 0.3f, 0.4f, 2.0f},
        {0.15f, 1.1f, 0.2f, 1.25f},
    };
    static const char* const kKeys[4] = {"titlerotx", "titleroty", "titlerotz", "titlespeed"};
    sheet.At(fromBar, "titlerotx", 0);
    sheet.At(fromBar, "titleroty", 0);
    sheet.At(fromBar, "titlerotz", kMoves[0][2]);
    sheet.At(fromBar, "titlespeed", 1);
    sheet.At(fromBar, "titlelogo", 1);
    sheet.At(fromBar, "title", 1);
    if (fromBar + 2 < toBar) sheet.At(fromBar + 2, "titlelines", 1);
    // The logo's fade lasts about 4.7 seconds, under two and a half bars at
    // the show's pace; the letters arrive on the bar after it.
    const double lettersBar = fromBar + 3;
    if (lettersBar < toBar) {
        for (int k = 0; k < 4; ++k) sheet.At(lettersBar, kKeys[k], kMoves[0][k]);
        sheet.At(lettersBar, "titledrie", 1);
        sheet.At(lettersBar + 1 < toBar ? lettersBar + 1 : lettersBar, "titlems", 1);
    }
    // Each phrase eases from the last mix to the next over its first bar,
    // in eighths, so the letters never jump.
    int phrase = 1;
    for (double bar = lettersBar + 4; bar + 1 <= toBar; bar += 4, ++phrase) {
        const float* from = kMoves[(phrase - 1) % 4];
        const float* to = kMoves[phrase % 4];
        for (int step = 1; step <= 8; ++step)
            for (int k = 0; k < 4; ++k) {
                if (from[k] == to[k]) continue;
                sheet.At(bar + step / 8.0, kKeys[k], from[k] + (to[k] - from[k]) * step / 8.0f);
            }
    }
    sheet.At(toBar, "titledrie", 0);
    sheet.At(toBar, "titlems", 0);
    sheet.At(toBar, "titlelines", 0);
    sheet.At(toBar, "title", 0);
    sheet.At(toBar, "titlerotx", 0);
    sheet.At(toBar, "titleroty", 0);
    sheet.At(toBar, "titlerotz", 1);
    sheet.At(toBar, "titlespeed", 1);
}
