// The rippled ball: the wrap into one ripple cell and the swelling it
// gives (the exact-1.0 wireframe switch is in the golden frames).
#include "effects/ball/ball.h"

#include <gtest/gtest.h>

namespace {

TEST(Ripples, WrapIntoOneCellAndSwellUpToTwoPointOne) {
    struct {
        float w, wrapped;
    } wraps[] = {{0.5f, -127.5f}, {128.0f, 0.0f}, {300.25f, -83.75f}, {-1.5f, 126.5f}, {256.0f + 128.0f, 0.0f}};
    for (const auto& c : wraps) EXPECT_EQ(RippleWrap(c.w), c.wrapped) << c.w;
    // Both ripples' centres at (128, 128) when they have not moved.
    EXPECT_FLOAT_EQ(RippleScale(128, 128, 0), 1.0f + 0.5f + 0.6f);
    // 128 units away in both is beyond either ripple's reach (about 90.6).
    EXPECT_EQ(RippleScale(0, 0, 0), 1.0f);
    // The first ripple moves by a along U and by -0.63767 a along V: its
    // top is where the cell's centre was, less that; the second ripple has
    // gone out of reach there.
    EXPECT_NEAR(RippleScale(128 - 100, 128 + 100 * 0.63767f, 100), 1.5f, 1e-3f);
}

}  // namespace
