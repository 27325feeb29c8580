/*
 * Draws a 10 x 10 grid of rectangle outlines into the frame's band, each rectangle's extent inside
 * its 51.2 x 19 cell set by that cell's size. Render blackens the frame only on its first call,
 * draws every cell's four edges, and then recomputes all sizes from the clock.
 */
#include "effects/vierkant/vierkant.h"

#include <cmath>

#include "base/framebuffer.h"
#include "engine/render/lines.h"
#include "engine/render/render_state.h"

namespace {
constexpr float kCellWidth = 51.2f;
constexpr float kCellHeight = 19.0f;
}  // namespace

void cVierkantEffect::Init() {
    for (auto& column : size)
        for (float& w : column) w = 0.5f;
}

void cVierkantEffect::Render(uint32_t* frame) {
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        FillBuffer(frame, 0, kFramePixels);
    }
    // The line colour and clipping are shared with other drawers; set them
    // every frame so whatever ran in between cannot change these lines.
    SetLineColor(1, 1, 1);
    g_targetWidth = kFrameWidth;
    // Clipping height is the band's row count, so lines stay inside the band that starts at row
    // kBandTop.
    g_targetHeight = kBandRows;
    uint32_t* band = frame + kBandTop * kFrameWidth;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) {
            const float w = size[a][b];
            const float X = a * kCellWidth + 1, Y = b * kCellHeight + 1;
            // For w = 0.5 in column 0: X = 1, x0 = 1 + 0.5 * 25.6 = 13.8 and x1 = 1 + 0.5 * 51.2 =
            // 26.6.
            const float x0 = X + (1 - w) * kCellWidth * 0.5f, y0 = Y + (1 - w) * kCellHeight * 0.5f;
            const float x1 = X + w * kCellWidth, y1 = Y + w * kCellHeight;
            // Each horizontal edge stops one unit short of x0 and x1, and each vertical edge stops
            // one unit short of y0 and y1, so no two edges share an endpoint.
            DrawLine(x0 + 1, y0, x1 - 1, y0, band);
            DrawLine(x0, y0 + 1, x0, y1 - 1, band);
            DrawLine(x1, y0 + 1, x1, y1 - 1, band);
            DrawLine(x0 + 1, y1, x1 - 1, y1, band);
        }
    const double t = Milliseconds() * 0.0005;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) size[a][b] = static_cast<float>(0.5 * std::sin(t + 320 * a + 200 * b) + 0.5);
}

const sEffectModule kVierkantModule{"VIERKANT", ShowRunRoutines<cVierkantEffect>(), {}};
