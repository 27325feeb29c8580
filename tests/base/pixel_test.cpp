// The per-byte pixel operations: the branch-free saturating add against its
// per-byte definition, and the SSE2 forms against their references.
#include "base/pixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

namespace {

// Every byte pair in every lane at once, then random words, which mix
// lanes that saturate or multiply to large values with lanes that do not:
// a carry or borrow leaking into the next byte shows there.
TEST(PixelOps, AddAndMulMatchTheirReferences) {
    using namespace pixel;
    for (uint32_t i = 0; i < 256; ++i)
        for (uint32_t j = 0; j < 256; ++j) {
            const uint32_t a = i * 0x01010101u, b = j * 0x01010101u;
            ASSERT_EQ(AddReference(a, b), std::min(255u, i + j) * 0x01010101u) << i << " + " << j;
            ASSERT_EQ(SubReference(a, b), (i > j ? i - j : 0) * 0x01010101u) << i << " - " << j;
            ASSERT_EQ(MulReference(a, b), ((i * j) >> 8) * 0x01010101u) << i << " * " << j;
            ASSERT_EQ(Half(a, b), ((i >> 1) + (j >> 1)) * 0x01010101u) << i << " / " << j;
#if defined(__SSE2__)
            ASSERT_EQ(AddSse2(a, b), AddReference(a, b)) << i << " + " << j;
            ASSERT_EQ(MulSse2(a, b), MulReference(a, b)) << i << " * " << j;
#endif
        }
#if defined(__SSE2__)
    std::mt19937 random(5);
    for (int n = 0; n < 1000000; ++n) {
        const uint32_t a = random(), b = random();
        ASSERT_EQ(AddSse2(a, b), AddReference(a, b)) << std::hex << a << " + " << b;
        ASSERT_EQ(MulSse2(a, b), MulReference(a, b)) << std::hex << a << " * " << b;
    }
#endif
}

TEST(PixelOps, ArithmeticIsPerByte) {
    using namespace pixel;
    EXPECT_EQ(Half(0x00FFFFFFu, 0x00FFFFFFu), 0x00FEFEFEu);
    EXPECT_EQ(Half(0xFF000000u, 0xFF000000u), 0xFE000000u);
    EXPECT_EQ(AddReference(0x00FF0000u, 0x00010000u), 0x00FF0000u);  // no carry into the top byte
    EXPECT_EQ(AddReference(0x00FF80FFu, 0x00018001u), 0x00FFFFFFu);
    EXPECT_EQ(AddReference(0x80102030u, 0x90010203u), 0xFF112233u);
    EXPECT_EQ(MulReference(0x00FF00FFu, 0x00800080u), 0x007F007Fu);
    EXPECT_EQ(MulReference(0x00FFFFFFu, 0x00FF0000u), 0x00FE0000u);
    EXPECT_EQ(SubReference(0x00104080u, 0x00202020u), 0x00002060u);
}

}  // namespace
