/*
 * Software drawing for the generator's pictures: packed 0x00RRGGBB colour arithmetic, a seeded
 * generator, a polynomial sine and hashed value noise, with gradients, glows, blur, vignette and
 * text writing into an sCanvas's pixel vector in place. Noise is built on Hash and Smooth, stars
 * on cRandom and AddGlow, and each DrawText call opens its font file through FreeType afresh.
 */
#include "art/canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

const char* const kFontSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kFontSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kFontMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

namespace {

// Channel extracts the 8-bit channel at a shift (16 red, 8 green, 0 blue); Clamp255 rounds half up
// into 0..255, so 127.5 becomes 128.
int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }
int Clamp255(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(v + 0.5); }

// A pure function of lattice point and seed, so neighbouring cells in ValueNoise read identical
// values at their shared corners.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

double Smooth(double t) { return t * t * (3 - 2 * t); }

}  // namespace

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    auto ch = [&](int s) { return Clamp255(Channel(a, s) + (Channel(b, s) - Channel(a, s)) * t); };
    return Rgb(ch(16), ch(8), ch(0));
}

uint32_t AddSat(uint32_t a, uint32_t b) {
    auto ch = [&](int s) { return std::min(255, Channel(a, s) + Channel(b, s)); };
    return Rgb(ch(16), ch(8), ch(0));
}

uint32_t Scale(uint32_t c, double s) {
    return Rgb(Clamp255(Channel(c, 16) * s), Clamp255(Channel(c, 8) * s), Clamp255(Channel(c, 0) * s));
}

uint64_t cRandom::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

// Unit keeps the top 53 bits of a draw and scales them into [0, 1); Below reduces a draw modulo n,
// giving 0..n-1 for a positive n.
double cRandom::Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
int cRandom::Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

double Sine(double x) {
    constexpr double kPi = 3.14159265358979323846;
    // Reduce to [-pi, pi], then fold into [-pi/2, pi/2] with sin(pi - x) = sin(x),
    // where the Taylor series to x^13 is good to about 7e-10.
    x -= 2 * kPi * std::floor(x / (2 * kPi) + 0.5);
    // Example: x = 4 reduces to 4 - 2 pi = -2.283, which is below -pi/2, so it folds to -pi +
    // 2.283 = -0.858, whose sine -0.757 equals sin 4.
    if (x > kPi / 2) x = kPi - x;
    if (x < -kPi / 2) x = -kPi - x;
    double x2 = x * x, term = x, sum = x;
    // Each step turns the previous term into -x^2/((n-1)n) times itself, so the sum runs x - x^3/6
    // + x^5/120 up to the x^13 term.
    for (int n = 3; n <= 13; n += 2) {
        term *= -x2 / ((n - 1) * n);
        sum += term;
    }
    return sum;
}

double ValueNoise(double x, double y, uint32_t seed) {
    double fx = std::floor(x), fy = std::floor(y);
    int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    double tx = Smooth(x - fx), ty = Smooth(y - fy);
    // A corner's value is the hash's top 24 bits over 2^24, in [0, 1); the result blends the four
    // corners bilinearly, along x first, then y.
    auto v = [&](int dx, int dy) { return (Hash(ix + dx, iy + dy, seed) >> 8) * (1.0 / 16777216.0); };
    double top = v(0, 0) + (v(1, 0) - v(0, 0)) * tx;
    double bottom = v(0, 1) + (v(1, 1) - v(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

double Fbm(double x, double y, int octaves, uint32_t seed) {
    // Octave i samples at 2^i times the frequency with weight 2^-(i+1) and its own seed; dividing
    // by the summed weights keeps the result within [0, 1).
    double sum = 0, weight = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + 977u * i) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        weight *= 0.5;
    }
    return sum / total;
}

void VerticalGradient(sCanvas& c, uint32_t top, uint32_t bottom) {
    for (int y = 0; y < c.h; ++y) {
        // Row y takes t = y / (h - 1), so the first and last rows are exactly `top` and `bottom`;
        // a one-row canvas takes `top`.
        uint32_t colour = Mix(top, bottom, c.h > 1 ? static_cast<double>(y) / (c.h - 1) : 0);
        std::fill(c.px.begin() + static_cast<size_t>(y) * c.w, c.px.begin() + static_cast<size_t>(y + 1) * c.w, colour);
    }
}

void FillRect(sCanvas& c, int x0, int y0, int x1, int y1, uint32_t colour) {
    for (int y = std::max(0, y0); y < std::min(c.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(c.w, x1); ++x) c.At(x, y) = colour;
}

void AddStars(sCanvas& c, uint64_t seed, int count, double height, double size, double spread, uint32_t cool,
              uint32_t warm) {
    cRandom random(seed);
    for (int i = 0; i < count; ++i) {
        // The product of two uniform draws is mostly small, so most stars stay near `size`;
        // AddGlow clips any disc that spills off the canvas.
        const double x = random.Unit() * c.w, y = random.Unit() * height;
        const double radius = size + random.Unit() * random.Unit() * spread;
        const double tint = random.Unit();
        AddGlow(c, x, y, radius, Mix(cool, warm, tint));
    }
}

void AddGlow(sCanvas& c, double cx, double cy, double radius, uint32_t colour) {
    int x0 = std::max(0, static_cast<int>(cx - radius)), x1 = std::min(c.w - 1, static_cast<int>(cx + radius) + 1);
    int y0 = std::max(0, static_cast<int>(cy - radius)), y1 = std::min(c.h - 1, static_cast<int>(cy + radius) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The weight (1 - d2)^2 is 1 at the centre, 0.5625 at half the radius and 0 at the
            // rim, added with saturation so overlapping glows brighten.
            double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (radius * radius);
            if (d2 >= 1) continue;
            double f = (1 - d2) * (1 - d2);
            c.At(x, y) = AddSat(c.At(x, y), Scale(colour, f));
        }
}

void Blur(sCanvas& c, int radius) {
    if (radius <= 0) return;
    std::vector<uint32_t> tmp(c.px.size());
    auto pass = [&](const std::vector<uint32_t>& src, std::vector<uint32_t>& dst, bool horizontal) {
        int len = horizontal ? c.w : c.h, lines = horizontal ? c.h : c.w;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) {
                i = std::clamp(i, 0, len - 1);
                return horizontal ? src[static_cast<size_t>(l) * c.w + i] : src[static_cast<size_t>(i) * c.w + l];
            };
            int sum[3] = {0, 0, 0};
            for (int i = -radius; i <= radius; ++i)
                for (int k = 0; k < 3; ++k) sum[k] += Channel(at(i), 16 - 8 * k);
            int n = 2 * radius + 1;
            for (int i = 0; i < len; ++i) {
                uint32_t v = Rgb((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n);
                (horizontal ? dst[static_cast<size_t>(l) * c.w + i] : dst[static_cast<size_t>(i) * c.w + l]) = v;
                // Slides the window one step, adding the sample entering at i + radius + 1 and
                // removing the one leaving at i - radius; edge samples repeat via `at`.
                for (int k = 0; k < 3; ++k) sum[k] += Channel(at(i + radius + 1), 16 - 8 * k) - Channel(at(i - radius), 16 - 8 * k);
            }
        }
    };
    // Each round blurs rows from px into tmp, then columns from tmp back into px, so the result
    // ends in place.
    for (int i = 0; i < 3; ++i) {
        pass(c.px, tmp, true);
        pass(tmp, c.px, false);
    }
}

void Vignette(sCanvas& c, double strength) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // dx and dy run -1..1; d is 0 at the centre, 0.5 mid-edge and 1 only at corners, so
            // strength 0.7 keeps 65% at edges and 30% at corners.
            double dx = (x - c.w / 2.0) / (c.w / 2.0), dy = (y - c.h / 2.0) / (c.h / 2.0);
            double d = std::min(1.0, (dx * dx + dy * dy) / 2);
            c.At(x, y) = Scale(c.At(x, y), 1 - strength * d);
        }
}

namespace {

// Releases the face before the library that created it, also when DrawText throws after opening
// them.
struct sFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~sFont() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

}  // namespace

int DrawText(sCanvas& c, const std::string& fontPath, int pixelSize, int x, int baseline, const std::string& text,
             uint32_t colour, bool draw) {
    sFont font;
    if (FT_Init_FreeType(&font.library) || FT_New_Face(font.library, fontPath.c_str(), 0, &font.face))
        throw std::runtime_error("cannot open the font " + fontPath);
    FT_Set_Pixel_Sizes(font.face, 0, static_cast<FT_UInt>(pixelSize));
    int penX = x;
    // Each byte is looked up as its own character code; a glyph that fails to load is skipped
    // without moving the pen.
    for (unsigned char ch : text) {
        if (FT_Load_Char(font.face, ch, FT_LOAD_RENDER)) continue;
        FT_GlyphSlot g = font.face->glyph;
        if (draw) {
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    int px = penX + g->bitmap_left + static_cast<int>(col);
                    int py = baseline - g->bitmap_top + static_cast<int>(row);
                    if (px < 0 || py < 0 || px >= c.w || py >= c.h) continue;
                    int coverage = g->bitmap.buffer[row * g->bitmap.pitch + col];
                    if (coverage) c.At(px, py) = Mix(c.At(px, py), colour, coverage / 255.0);
                }
        }
        // The advance is in 64ths of a pixel; the shift drops the fraction.
        penX += static_cast<int>(g->advance.x >> 6);
    }
    return penX - x;
}

void DrawTextCentred(sCanvas& c, const std::string& fontPath, int pixelSize, int cx, int baseline,
                     const std::string& text, uint32_t colour) {
    // Measures at x 0 without drawing, then draws from half the width left of cx; a width of 101
    // starts at cx - 50.
    int width = DrawText(c, fontPath, pixelSize, 0, baseline, text, colour, false);
    DrawText(c, fontPath, pixelSize, cx - width / 2, baseline, text, colour);
}
