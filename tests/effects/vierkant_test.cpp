// The square grid: the first frame's hundred equal rectangles, the sizes
// drawn one frame late, the lines adding up, and a golden frame.
#include "effects/vierkant/vierkant.h"

#include <gtest/gtest.h>

#include <cmath>

#include "effect_fixture.h"
#include "golden_frame.h"

namespace {

TEST(Vierkant, DrawsTheSizesOfTheFrameBefore) {
    cEffectFixture fixture({}, {}, 5000);
    cVierkantEffect grid;
    grid.Init();
    uint32_t* frame = fixture.frame();
    grid.Render(frame);
    // The first frame: every cell at 0.5, so the band repeats every 19 rows
    // (the cells' height) down to the last full cell.
    const uint32_t* band = frame + kBandTop * kFrameWidth;
    int lit = 0;
    for (int y = 0; y + 19 < 190; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            ASSERT_EQ(band[y * kFrameWidth + x], band[(y + 19) * kFrameWidth + x]) << x << ", " << y;
            lit += band[y * kFrameWidth + x] != 0;
        }
    EXPECT_GT(lit, 1000);
    EXPECT_EQ(frame[0], 0u);  // the first frame blackened the frame
    // After drawing, each cell takes its size for the next frame.
    EXPECT_EQ(grid.size[3][7], static_cast<float>(0.5 * std::sin(5000 * 0.0005 + 320 * 3 + 200 * 7) + 0.5));

    // A second run given those sizes by hand draws the same next frame.
    std::vector<uint32_t> first(frame, frame + kFramePixels);
    cVierkantEffect copy;
    copy.Init();
    copy.Render(frame);  // its own first frame (clears)
    std::copy(first.begin(), first.end(), frame);
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) copy.size[a][b] = grid.size[a][b];
    fixture.clock.Set(5040);
    std::vector<uint32_t> again(first);
    grid.Render(frame);
    std::vector<uint32_t> mine(frame, frame + kFramePixels);
    copy.Render(again.data());
    EXPECT_EQ(mine, again);
    golden::ExpectFrame("vierkant-5040", frame);
    // Lines add: the same rectangles drawn over and over saturate.
    for (int i = 0; i < 40; ++i) {
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b) grid.size[a][b] = 0.5f;
        grid.Render(frame);
    }
    EXPECT_EQ(band[static_cast<int>(1 + 12.8f + 5) + static_cast<int>(1 + 4.75f) * kFrameWidth] & 0xFF, 0xFFu);
}

}  // namespace
