// The bilinear subtracting fill: its pixel step by definition (white and
// black texels, the texel after a row's end, the wrap at the texture's
// end), the SSE2 step against the scalar one exhaustively over each stage's
// domain and on random input, whole triangles on both paths, and spans that
// end at the target's width.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/simd.h"
#include "engine/render/guarded_target.h"
#include "engine/render/rasterizer.h"
#include "engine/render/rasterizer_bilinear_p.h"

using namespace raster;

namespace {

TEST(BilinearStep, FetchesTheFourTexelsWithTheirWraps) {
    std::vector<uint32_t> texture(65536);
    for (uint32_t i = 0; i < texture.size(); ++i) texture[i] = i;
    // Column 255 of row 3: its right neighbour is the next row's first.
    sBilinearTexels t = FetchBilinear(texture.data(), (255u << 16) | 0x1234, (3u << 16) | 0xAB00);
    EXPECT_EQ(t.p00, 3u * 256 + 255);
    EXPECT_EQ(t.p10, 4u * 256);
    EXPECT_EQ(t.p01, 4u * 256 + 255);
    EXPECT_EQ(t.p11, 5u * 256);
    EXPECT_EQ(t.fu, 0x12u);
    EXPECT_EQ(t.fv, 0xABu);
    // The last texel: everything after it wraps to the texture's start.
    t = FetchBilinear(texture.data(), 255u << 16, 255u << 16);
    EXPECT_EQ(t.p00, 65535u);
    EXPECT_EQ(t.p10, 0u);
    EXPECT_EQ(t.p01, 255u);
    EXPECT_EQ(t.p11, 256u);
    // Only the low 8 bits of each integer part count.
    EXPECT_EQ(FetchBilinear(texture.data(), 0x1050000u, 0x2070000u).p00, 7u * 256 + 5);
}

TEST(BilinearStep, WhiteTakesEverythingAndBlackNothing) {
    for (uint32_t fu : {0u, 1u, 128u, 255u})
        for (uint32_t fv : {0u, 77u, 255u}) {
            const sBilinearTexels white{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, fu, fv};
            const sBilinearTexels black{0, 0, 0, 0, fu, fv};
            EXPECT_EQ(BilinearSubReference(white, 0x12345678u), 0u);
            EXPECT_EQ(BilinearSubReference(black, 0x12345678u), 0x12345678u);
        }
    // Halfway between 0 and 255 in one channel: (32640 >> 8) x 128 = 16256
    // up from 0, >> 7 = 127; down from 255 the shift rounds -32640 / 256 to
    // -128, and 32640 - 16384 = 16256 again.
    EXPECT_EQ(BilinearChannel(0, 255, 0, 255, 128, 0), 127u);
    EXPECT_EQ(BilinearChannel(255, 0, 255, 0, 128, 0), 127u);
}

#if defined(__SSE2__)
// Four channels at once: each lane of a call runs another case.
uint32_t Pack(const uint32_t* b) { return b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24; }

TEST(BilinearStep, Sse2MatchesTheReferenceOnEveryStageAndAtRandom) {
    const uint32_t pixel = 0xFFFFFFFFu;  // keeps every value visible in the result
    // The horizontal stage: every pair of bytes at every fu, with equal
    // rows; the vertical one: every pair of rows at every fv.
    for (int stage = 0; stage < 2; ++stage)
        for (uint32_t f = 0; f < 256; ++f)
            for (uint32_t a = 0; a < 256; ++a)
                for (uint32_t b = 0; b < 256; b += 4) {
                    const uint32_t bs[4] = {b, b + 1, b + 2, b + 3};
                    const uint32_t as[4] = {a, a, a, a};
                    const uint32_t pa = Pack(as), pb = Pack(bs);
                    const sBilinearTexels t = stage == 0 ? sBilinearTexels{pa, pb, pa, pb, f, 0}
                                                         : sBilinearTexels{pa, pa, pb, pb, 0, f};
                    ASSERT_EQ(BilinearSubSse2(t, pixel), BilinearSubReference(t, pixel))
                        << "stage " << stage << " f " << f << " a " << a << " b " << b;
                }
    std::mt19937 random(11);
    for (int i = 0; i < 1000000; ++i) {
        sBilinearTexels t;
        for (uint32_t* word : {&t.p00, &t.p10, &t.p01, &t.p11}) *word = static_cast<uint32_t>(random());
        t.fu = static_cast<uint32_t>(random()) & 255u;
        t.fv = static_cast<uint32_t>(random()) & 255u;
        const uint32_t p = static_cast<uint32_t>(random());
        ASSERT_EQ(BilinearSubSse2(t, p), BilinearSubReference(t, p)) << i;
    }
}

TEST(FillBilinearSub, BothPathsDrawTheSameTriangles) {
    std::mt19937 random(5);
    std::vector<uint32_t> texture(65536);
    for (uint32_t& t : texture) t = static_cast<uint32_t>(random());
    std::uniform_real_distribution<float> x(-60, 572), y(-60, 444), uv(-300, 600);
    const SimdPath active = ActiveSimdPath();
    for (int i = 0; i < 300; ++i) {
        float c[12];
        for (int k = 0; k < 3; ++k) {
            c[4 * k] = x(random);
            c[4 * k + 1] = y(random);
            c[4 * k + 2] = uv(random);
            c[4 * k + 3] = uv(random);
        }
        std::vector<uint32_t> targets[2];
        int p = 0;
        for (SimdPath path : {SimdPath::Reference, SimdPath::Sse2}) {
            ForceSimdPath(path);
            sGuardedTarget frame(512, 384, 0x80C0FFu);
            FillBilinearSub(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], frame.Target(),
                            texture.data());
            ASSERT_TRUE(frame.GuardsIntact()) << i;
            targets[p++] = frame.pixels;
        }
        ASSERT_EQ(targets[0], targets[1]) << i;
    }
    ForceSimdPath(active);
}
#endif

// A strip reaching x = 512 ends in the last column of each row: the pixel
// one past it (the next row's first) is never written.
TEST(FillBilinearSub, SpansEndingAtTheTargetWidthStayInTheirRow) {
    std::vector<uint32_t> white(65536, 0xFFFFFFu);
    sGuardedTarget frame(512, 384, 0xFFFFFFu);
    FillBilinearSub(300, 100, 0, 0, 512, 100, 255, 0, 300, 150, 0, 50, frame.Target(), white.data());
    FillBilinearSub(512, 100, 255, 0, 512, 150, 255, 50, 300, 150, 0, 50, frame.Target(), white.data());
    // Rows and columns start after a whole-number edge: rows 101 to 150,
    // columns 301 to 511.
    for (int y = 101; y <= 150; ++y) {
        EXPECT_EQ(frame.At(511, y), 0u) << y;
        EXPECT_EQ(frame.At(0, y + 1), 0xFFFFFFu) << y;
    }
    EXPECT_EQ(frame.At(300, 120), 0xFFFFFFu);
    EXPECT_EQ(frame.At(301, 120), 0u);
    EXPECT_TRUE(frame.GuardsIntact());
}

}  // namespace
