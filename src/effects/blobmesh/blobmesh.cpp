/*
 * Draws 2D contour lines of a moving field. Init loads the overlay and keeps the first 1,040 index
 * bytes of grid.pcx. On the first frame Render scales those bytes into per-point weights and sizes
 * the value raster. Each frame it then places three balls by the clock, samples weight plus balls
 * into the raster, and contours every cell with ContourCell into the cleared work buffer. It
 * subtracts that buffer from the white band and finally lays the overlay over the whole frame
 * wherever the overlay is not pure blue.
 */
#include "effects/blobmesh/blobmesh.h"

#include <cmath>

#include "base/framebuffer.h"
#include "base/services.h"
#include "engine/render/lines.h"
#include "engine/render/render_state.h"
#include "resources/picture.h"
#include "resources/sized_picture.h"

namespace {

constexpr int kRasterPoints = kBlobRasterColumns * kBlobRasterRows;  // 1,040
constexpr float kThreshold = 0.6f;

}  // namespace

// y starts at -90 and x at -250, each stepping by 10, which matches the cell corners Render
// recomputes from i and j. weights and values share the row-major index i * 52 + j. Example: a
// weight of 0.5 with no ball in reach gives 0.5 - 0.6 = -0.1, below the contour.
void SampleBlobRaster(const float* weights, const sBlob2D* balls, float* values) {
    float y = -90.0f;
    for (int i = 0; i < kBlobRasterRows; ++i, y += 10.0f) {
        float x = -250.0f;
        for (int j = 0; j < kBlobRasterColumns; ++j, x += 10.0f) {
            float value = weights[i * kBlobRasterColumns + j];
            for (int b = 0; b < 3; ++b) {
                const float dx = x - balls[b].x, dy = y - balls[b].y;
                const float d2 = dx * dx + dy * dy;
                const float r2 = balls[b].radius * balls[b].radius;
                if (d2 <= r2) {
                    const float f = 1.0f - d2 / r2;
                    value += f * f * balls[b].strength;
                }
            }
            values[i * kBlobRasterColumns + j] = value - kThreshold;
        }
    }
}

void cBlobmeshEffect::Init() {
    overlay_ = LoadSizedPicture("bloboverlay.png", kFrameWidth, kFrameHeight);
    sPicture grid = LoadPicture("grid.pcx");
    // This check guards the assign below, which reads exactly kRasterPoints bytes from indexed.
    if (grid.bits != 8 || grid.PixelCount() < kRasterPoints)
        FatalError("grid.pcx: expected an 8-bit picture of at least %d pixels, got %d x %d", kRasterPoints, grid.width,
                   grid.height);
    grid_.assign(grid.indexed.begin(), grid.indexed.begin() + kRasterPoints);
}

void cBlobmeshEffect::Render(uint32_t* frame) {
    if (grid_.empty()) return;
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        FillBuffer(frame, 0, kFramePixels);
        Log("rasterXdim: %d, rasterYdim: %d", kBlobRasterColumns, kBlobRasterRows);
        values_.assign(kRasterPoints, 0.0f);
        weights_.resize(kRasterPoints);
        // The factor is about 1/255, so an index of 255 gives a weight of 1.0 and 0 gives 0.
        for (int k = 0; k < kRasterPoints; ++k) weights_[k] = grid_[k] * 0.003921568859368563f;
    }
    // The lines' colour and clipping are shared with other drawers; set them
    // every frame so whatever ran in between cannot change these lines.
    SetLineColor(1, 1, 1);
    g_targetWidth = kFrameWidth;
    g_targetHeight = kBandRows;

    uint32_t* band = frame + kBandTop * kFrameWidth;
    FillBuffer(band, 0xFFFFFF, kBandPixels);
    uint32_t* work = EffectContext().work;
    // Lines are drawn into the black work buffer and then taken away from the white band by
    // SubBuffer.
    FillBuffer(work, 0, kBandPixels);

    // Each ball has radius 60 and strength 1; only their centres move with the clock in seconds.
    const double a = Milliseconds() * 0.001;
    const sBlob2D balls[3] = {
        {static_cast<float>(100 * std::sin(a)), static_cast<float>(50 * std::cos(a) + 10), 60, 1},
        {static_cast<float>(50 + 150 * std::sin(0.9 * a)), static_cast<float>(25 * std::sin(1.1 * a)), 60, 1},
        {static_cast<float>(180 * std::sin(1.5 * a)), static_cast<float>(5 * std::sin(0.5 * a)), 60, 1},
    };
    SampleBlobRaster(weights_.data(), balls, values_.data());

    const float* v = values_.data();
    // Each cell reads the point to its right and the point in the next row, so the loops stop one
    // short on each axis: 51 x 19 cells.
    for (int i = 0; i + 1 < kBlobRasterRows; ++i)
        for (int j = 0; j + 1 < kBlobRasterColumns; ++j) {
            const float x0 = -250.0f + 10.0f * j, y0 = -90.0f + 10.0f * i;
            const int k = i * kBlobRasterColumns + j;
            // Raster neighbours map onto ContourCell's corners: k is v00, k + 1 (next column) is
            // v10, k + 52 (next row) is v01 and k + 53 is v11.
            ContourCell(x0, y0, x0 + 10.0f, y0 + 10.0f, v[k], v[k + 1], v[k + kBlobRasterColumns],
                        v[k + kBlobRasterColumns + 1], [&](float xa, float ya, float xb, float yb) {
                            // Field x maps to column 256 + x and field y to row 100 - y, so the
                            // origin lands at the centre of the 512 x 200 band with y pointing up.
                            DrawLine(256 + xa, 100 - ya, 256 + xb, 100 - yb, work);
                        });
        }
    SubBuffer(band, work, kBandPixels);
    // The overlay spans the whole frame, not just the band; the exact value 0x0000FF is treated as
    // transparent.
    for (int p = 0; p < kFramePixels; ++p)
        if (overlay_[p] != 0x0000FFu) frame[p] = overlay_[p];
}

const sEffectModule kBlobmeshModule{"BLOBMESH", ShowRunRoutines<cBlobmeshEffect>(), {}};
