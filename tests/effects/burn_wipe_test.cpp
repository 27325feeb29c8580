// The burn wipe: its timing guard, ten seeds a call from the shared
// generator, the 9/8 growth, and the SSE2 loops against the plain ones.
#include "effects/theend/burn_wipe.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/frame.h"
#include "support/random.h"

using namespace burn_detail;

namespace {

constexpr int kW = cBurnWipe::kColumns, kH = cBurnWipe::kRows;

TEST(BurnWipe, GrowsByNineEighthsOfTheNeighbourhood) {
    std::vector<uint8_t> a(kW * kH, 0), b(kW * kH, 0);
    a[100 * kW + 200] = 255;
    GrowReference(a.data(), b.data());
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(b[(100 + dy) * kW + 200 + dx], 31) << dx << "," << dy;
    EXPECT_EQ(b[100 * kW + 202], 0);
    GrowReference(b.data(), a.data());
    EXPECT_EQ(a[100 * kW + 200], 9 * 31 >> 3);   // 34: the blotch's centre gains
    EXPECT_EQ(a[100 * kW + 202], 3 * 31 >> 3);   // 11: and it spreads a cell
    EXPECT_EQ(a[100 * kW + 203], 0);
    // Sums cap at 255; the border is never written.
    std::fill(a.begin(), a.end(), 255);
    std::fill(b.begin(), b.end(), 7);
    GrowReference(a.data(), b.data());
    EXPECT_EQ(b[1 * kW + 1], 255);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(b[kW * kH - 1], 7);
}

TEST(BurnWipe, WaitsForTwoMillisecondsThenSeedsTenCells) {
    std::vector<uint32_t> frame(kFramePixels, 0xFFFFFFFFu);
    cBurnWipe wipe;
    SeedRandom(1);
    wipe.Apply(frame.data(), 1000);  // takes the time only
    wipe.Apply(frame.data(), 1001);  // 1 ms later: nothing
    EXPECT_EQ(frame[0], 0xFFFFFFFFu);
    for (uint32_t p : frame) ASSERT_EQ(p, 0xFFFFFFFFu);
    wipe.Apply(frame.data(), 1003);
    SeedRandom(1);
    for (int i = 0; i < 10; ++i) {
        const int x = RandomInt() % 512;
        const int y = RandomInt() % 384;
        // A lone seed: 255 / 8 = 31 off each colour byte, the top byte kept.
        EXPECT_LE(frame[y * 512 + x] & 0xFF, 255u - 31u) << i;
        EXPECT_EQ(frame[y * 512 + x] >> 24, 0xFFu);
        EXPECT_GE(wipe.Latest()[(y + 1) * kW + x + 1], 31);
    }
    int touched = 0;
    for (uint32_t p : frame) touched += p != 0xFFFFFFFFu;
    EXPECT_LE(touched, 90);  // ten 3 x 3 blotches at most
    EXPECT_GE(touched, 9);
}

TEST(BurnWipe, Sse2LoopsMatchThePlainOnes) {
    std::mt19937 random(3);
    std::vector<uint8_t> grid(kW * kH), plain(kW * kH, 9), fast(kW * kH, 9);
    for (int round = 0; round < 4; ++round) {
        // Sparse, dense and saturated grids.
        for (uint8_t& c : grid) {
            const uint32_t r = static_cast<uint32_t>(random());
            if (round == 0) c = r % 8 == 0 ? static_cast<uint8_t>(r >> 8) : 0;
            else if (round == 3) c = 255;
            else c = static_cast<uint8_t>(r);
        }
        GrowReference(grid.data(), plain.data());
        GrowSse2(grid.data(), fast.data());
        ASSERT_EQ(plain, fast) << round;
        std::vector<uint32_t> a(kFramePixels), b;
        for (uint32_t& p : a) p = static_cast<uint32_t>(random());
        b = a;
        BurnReference(a.data(), grid.data());
        BurnSse2(b.data(), grid.data());
        ASSERT_EQ(a, b) << round;
    }
}

}  // namespace
