// The star scene's top strip: the black line, the smear over 94 rows, the
// white corner and the subtracted picture, in that order.
#include "effects/starlove/starlove.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/framebuffer.h"

namespace {

TEST(Starlove, TopStripFillsSmearsWhitensAndSubtracts) {
    std::vector<uint32_t> strip(512 * 96);
    for (size_t i = 0; i < strip.size(); ++i) strip[i] = static_cast<uint32_t>(i * 2654435761u) & 0x3F3F3F;
    std::vector<uint32_t> frame(kFramePixels), expected(kFramePixels);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint32_t>(i * 40503u) & 0xFFFFFF;
    expected = frame;
    const uint32_t t = 5000;
    // The same steps one by one, by their definitions.
    for (int x = 181; x < 512; ++x) expected[95 * 512 + x] = 0;
    SmearBuffer(expected.data(), static_cast<int>(std::sin(t * 0.001) * 5.0 + 10.0), 94 * 512);
    for (int y = 0; y < 92; ++y)
        for (int x = 0; x < 100; ++x) expected[y * 512 + x] = 0xFFFFFF;
    SubBuffer(expected.data(), strip.data(), 96 * 512);

    StarloveTop(frame.data(), strip.data(), t);
    EXPECT_EQ(frame, expected);
    EXPECT_EQ(frame[95 * 512 + 180], expected[95 * 512 + 180]);
    EXPECT_EQ(frame[95 * 512 + 181], 0u);
    EXPECT_EQ(frame[91 * 512 + 99], 0xFFFFFFu - strip[91 * 512 + 99]);
    // Below the strip nothing changes.
    EXPECT_EQ(frame[96 * 512 + 7], static_cast<uint32_t>((96 * 512 + 7) * 40503u) & 0xFFFFFF);
}

}  // namespace
