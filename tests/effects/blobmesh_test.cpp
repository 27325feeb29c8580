// Contour lines: the marching-squares cases (the saddles draw two
// segments), the raster's sampling, and the overlay whose pure blue alone
// lets the band show through.
#include "effects/blobmesh/blobmesh.h"

#include <gtest/gtest.h>

#include <vector>

#include "art/pcx_writer.h"
#include "resources/png_writer.h"
#include "scene_effect_fixture.h"
#include "test_util.h"

namespace {

struct sSegment {
    float xa, ya, xb, yb;
};

TEST(BlobmeshContours, EveryCaseDrawsItsSegmentsThroughTheEdgeCrossings) {
    // Corners at (0, 0)-(10, 10); +1 inside, -1 outside, so every crossing
    // is an edge's midpoint.
    auto mid = [](int edge) -> std::pair<float, float> {
        switch (edge) {
        case 1: return {5, 10};  // P01-P11
        case 2: return {10, 5};  // P11-P10
        case 3: return {5, 0};   // P00-P10
        default: return {0, 5};  // P00-P01
        }
    };
    const std::vector<std::vector<int>> expected = {
        {}, {1, 4}, {1, 2}, {4, 2}, {3, 2}, {1, 4, 2, 3}, {3, 1}, {3, 4},
        {3, 4}, {3, 1}, {1, 4, 2, 3}, {3, 2}, {4, 2}, {1, 2}, {1, 4}, {},
    };
    for (int c = 0; c < 16; ++c) {
        SCOPED_TRACE("case " + std::to_string(c));
        auto value = [&](int bit) { return (c & bit) ? 1.0f : -1.0f; };
        std::vector<sSegment> got;
        ContourCell(0, 0, 10, 10, value(8), value(4), value(1), value(2),
                    [&](float xa, float ya, float xb, float yb) { got.push_back({xa, ya, xb, yb}); });
        ASSERT_EQ(got.size() * 2, expected[c].size());
        for (size_t s = 0; s < got.size(); ++s) {
            const auto a = mid(expected[c][2 * s]), b = mid(expected[c][2 * s + 1]);
            EXPECT_EQ(got[s].xa, a.first);
            EXPECT_EQ(got[s].ya, a.second);
            EXPECT_EQ(got[s].xb, b.first);
            EXPECT_EQ(got[s].yb, b.second);
        }
    }
    // 0 counts as outside; the crossing interpolates linearly.
    std::vector<sSegment> got;
    ContourCell(0, 0, 10, 10, 0.0f, 0.0f, 3.0f, 0.0f,
                [&](float xa, float ya, float xb, float yb) { got.push_back({xa, ya, xb, yb}); });
    ASSERT_EQ(got.size(), 1u);  // case 1: P01 alone
    EXPECT_EQ(got[0].xa, 10.0f);  // on P01-P11, at P11's 0
    EXPECT_EQ(got[0].yb, 0.0f);   // on P00-P01, at P00's 0
}

TEST(BlobmeshRaster, WeightsPlusBallsLessThreshold) {
    std::vector<float> weights(kBlobRasterColumns * kBlobRasterRows, 0.25f);
    const sBlob2D balls[3] = {{-250, -90, 60, 1}, {1000, 0, 10, 1}, {0, 0, 20, 2}};
    std::vector<float> values(weights.size());
    SampleBlobRaster(weights.data(), balls, values.data());
    EXPECT_FLOAT_EQ(values[0], 0.25f + 1.0f - 0.6f);  // on the first ball's centre
    // Column 25, row 9 is (0, 0): the third ball at full strength.
    EXPECT_FLOAT_EQ(values[9 * kBlobRasterColumns + 25], 0.25f + 2.0f - 0.6f);
    // Column 26 is 10 from it: (1 - 100 / 400)^2 x 2.
    EXPECT_FLOAT_EQ(values[9 * kBlobRasterColumns + 26], 0.25f + 0.5625f * 2 - 0.6f);
    EXPECT_FLOAT_EQ(values[19 * kBlobRasterColumns + 51], 0.25f - 0.6f);
}

TEST(Blobmesh, TheOverlaysPureBlueAloneIsTransparent) {
    cEffectFixture fixture({}, {}, 1000);
    std::vector<uint8_t> grid(kBlobRasterColumns * kBlobRasterRows, 0);
    Palette palette{};
    fixture.dir.Write("grid.pcx", EncodePcx8(kBlobRasterColumns, kBlobRasterRows, grid, palette));
    std::vector<uint32_t> overlay(kFramePixels, 0x0000FF);
    overlay[0] = 0x000000;                 // black replaces too
    overlay[(kBandTop + 5) * 512 + 7] = 0x123456;
    overlay[(kBandTop + 5) * 512 + 8] = 0x0000FE;  // nearly blue is opaque
    std::string error;
    ASSERT_TRUE(WritePng("bloboverlay.png", overlay.data(), kFrameWidth, kFrameHeight, &error)) << error;
    cBlobmeshEffect effect;
    effect.Init();
    uint32_t* frame = fixture.frame();
    std::fill(frame, frame + kFramePixels, 0x777777u);
    effect.Render(frame);
    EXPECT_EQ(frame[0], 0u);
    EXPECT_EQ(frame[(kBandTop + 5) * 512 + 7], 0x123456u);
    EXPECT_EQ(frame[(kBandTop + 5) * 512 + 8], 0x0000FEu);
    EXPECT_EQ(frame[(kBandTop + 5) * 512 + 9], 0xFFFFFFu);  // the band, white where no line runs
    EXPECT_EQ(frame[10], 0u);  // the first frame blackened the frame
    // Some line darkens the band somewhere.
    int dark = 0;
    for (int i = kBandTop * 512; i < (kBandTop + kBandRows) * 512; ++i) dark += frame[i] != 0xFFFFFFu;
    EXPECT_GT(dark, 100);
}

TEST(Blobmesh, ATooSmallWeightPictureIsRefused) {
    cEffectFixture fixture({}, {}, 1000);
    std::vector<uint32_t> overlay(kFramePixels, 0x0000FF);
    std::string error;
    ASSERT_TRUE(WritePng("bloboverlay.png", overlay.data(), kFrameWidth, kFrameHeight, &error)) << error;
    Palette palette{};
    fixture.dir.Write("grid.pcx", EncodePcx8(50, 20, std::vector<uint8_t>(1000, 0), palette));
    cBlobmeshEffect effect;
    ExpectFatal([&] { effect.Init(); }, "grid.pcx");
}

}  // namespace
