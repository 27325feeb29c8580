// Contour lines in the band: a 2D field of three moving soft balls over a
// weight picture, sampled on a 52 x 20 raster, contoured by marching
// squares into anti-aliased lines subtracted from a white band, under an
// overlay picture whose pure blue is transparent. BLOBMESH switches it.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/effect.h"

// The effect as the kernel drives it (switch BLOBMESH).
extern const sEffectModule kBlobmeshModule;

constexpr int kBlobRasterColumns = 52;  // (250 - -250) / 10 + 2
constexpr int kBlobRasterRows = 20;     // (90 - -90) / 10 + 2

// One soft ball of the 2D field.
struct sBlob2D {
    float x, y, radius, strength;
};

// The raster's values: weight + the balls' (1 - d^2 / r^2)^2 x strength
// within their radius, less 0.6, at x = -250 + 10 j, y = -90 + 10 i.
void SampleBlobRaster(const float* weights, const sBlob2D* balls, float* values);
// The contour segments of one cell: corner values v00 (column j, row i),
// v10 (j + 1, i), v01 (j, i + 1), v11 (j + 1, i + 1) at the corner positions
// (x0, y0)-(x1, y1); calls segment(xa, ya, xb, yb) once, or twice for the
// saddles 5 and 10, or not at all.
template <typename Segment>
void ContourCell(float x0, float y0, float x1, float y1, float v00, float v10, float v01, float v11,
                 Segment&& segment);

// One run. Init loads "bloboverlay.png" (512 x 384) and "grid.pcx" (at
// least 1,040 index bytes, the weights). The first drawn frame blackens the
// frame and logs the raster size. Everything is kept for the run.
class cBlobmeshEffect {
public:
    void Init();
    void Render(uint32_t* frame);

private:
    std::vector<uint32_t> overlay_;
    std::vector<uint8_t> grid_;
    std::vector<float> weights_, values_;
    bool firstFrameDone_ = false;
};

// ---- inline ----

namespace blobmesh_detail {
// Segments per case as pairs of edges (0: none): edge 1 = P01-P11,
// 2 = P11-P10, 3 = P00-P10, 4 = P00-P01; case bit 1 = P01, 2 = P11,
// 4 = P10, 8 = P00, each set when its value is above 0.
inline constexpr uint8_t kSegments[16][4] = {
    {0, 0, 0, 0}, {1, 4, 0, 0}, {1, 2, 0, 0}, {4, 2, 0, 0}, {3, 2, 0, 0}, {1, 4, 2, 3},
    {3, 1, 0, 0}, {3, 4, 0, 0}, {3, 4, 0, 0}, {3, 1, 0, 0}, {1, 4, 2, 3}, {3, 2, 0, 0},
    {4, 2, 0, 0}, {1, 2, 0, 0}, {1, 4, 0, 0}, {0, 0, 0, 0},
};
}  // namespace blobmesh_detail

template <typename Segment>
void ContourCell(float x0, float y0, float x1, float y1, float v00, float v10, float v01, float v11,
                 Segment&& segment) {
    // "Above 0" is "not at most 0".
    const int index = (!(v01 <= 0) ? 1 : 0) | (!(v11 <= 0) ? 2 : 0) | (!(v10 <= 0) ? 4 : 0) | (!(v00 <= 0) ? 8 : 0);
    // Where the interpolated value is 0 between corner a and corner b.
    auto cross = [](float xa, float ya, float va, float xb, float yb, float vb, float* x, float* y) {
        const float t = va / (va - vb);
        *x = xa + t * (xb - xa);
        *y = ya + t * (yb - ya);
    };
    auto point = [&](int edge, float* x, float* y) {
        switch (edge) {
        case 1: cross(x0, y1, v01, x1, y1, v11, x, y); break;
        case 2: cross(x1, y1, v11, x1, y0, v10, x, y); break;
        case 3: cross(x0, y0, v00, x1, y0, v10, x, y); break;
        default: cross(x0, y0, v00, x0, y1, v01, x, y); break;
        }
    };
    const uint8_t* s = blobmesh_detail::kSegments[index];
    for (int k = 0; k < 4 && s[k]; k += 2) {
        float xa, ya, xb, yb;
        point(s[k], &xa, &ya);
        point(s[k + 1], &xb, &yb);
        segment(xa, ya, xb, yb);
    }
}
