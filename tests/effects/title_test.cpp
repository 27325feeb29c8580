// The title screen: the floor table, the lines' rows, the logo's fade and
// its self-clearing switch (and the second use), the truncated scroll, and
// the exact-1.0 switches.
#include "effects/title/title.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scene_effect_fixture.h"
#include "support/random.h"

namespace {

TEST(TitleFloor, IsAMirroredPlaneSeenFromAbove) {
    const std::vector<uint32_t> table = TitleFloorTable();
    ASSERT_EQ(table.size(), 200u * 512);
    for (int r : {0, 57, 199})
        for (int d = 1; d < 256; d += 17) {
            ASSERT_EQ(table[r * 512 + 256 + d], table[r * 512 + 256 - d]) << r << " " << d;
        }
    // v is about 5000 / y, u about 10 |x| / y (both & 255).
    EXPECT_EQ(table[0 * 512 + 256], static_cast<uint32_t>(5000 / 20 & 255));
    EXPECT_NEAR(static_cast<double>(table[100 * 512 + 256 + 60] >> 8), 10.0 * 60 / 120, 1.0);
}

TEST(TitleLines, RowsFollowTheirWaves) {
    EXPECT_EQ(TitleLineRow(0, 0), 192);
    EXPECT_EQ(TitleLineRow(11, 0), 292);  // cos at 0 with A = 100: just below the band
    // Line 1 at t = pi / 2 / 0.0005 ms: its top.
    EXPECT_EQ(TitleLineRow(0, 3142), static_cast<int>(std::sin(3142.0f * 0.0005f) * 100.0 + 192.0));
}

TEST(TitleLogo, FadesInAndOutOverAboutFiveSeconds) {
    EXPECT_EQ(TitleLogoLevel(0), 255);
    EXPECT_LE(TitleLogoLevel(2356), 1);
    EXPECT_LT(TitleLogoLevel(4700), 256);
    EXPECT_GE(TitleLogoLevel(4720), 256);
}

class TitleRun : public ::testing::Test {
protected:
    TitleRun() {
        WriteTestScene("scene3", {.meshes = {TestSquare("text01", 30)}});
        WriteTestPicture("back.jpg", 512, 384, 1);
        WriteTestPicture("plinth.jpg", 150, 16, 2);
        WriteTestPicture("halcyon-Drift.jpg", 330, 23, 3);
        WriteTestPicture("Korvane.jpg", 348, 40, 4);
        WriteTestPicture("texture1.jpg", 256, 256, 5);
        WriteTestPicture("texture2.jpg", 256, 256, 6);
        title.Init();
    }
    uint32_t* Frame(uint32_t t) {
        fixture.clock.Set(t);
        title.Render(fixture.frame());
        return fixture.frame();
    }

    cSceneEffectFixture fixture{{}, std::span<const sParameter>(kTitleModule.parameters), 1000};
    cTitleEffect title;
};

TEST_F(TitleRun, ScrollLosesWhatAShortFrameCannotHold) {
    for (uint32_t t = 1000; t <= 1100; t += 10) Frame(t);
    EXPECT_EQ(title.Offset1(), 0);  // 0.64 a frame, truncated away every time
    EXPECT_EQ(title.Offset2(), 1 * 0 + 10 * 1);  // 1.275 a frame keeps 1
    Frame(1200);
    EXPECT_EQ(title.Offset1(), 6);  // 100 ms: 6.425
}

TEST_F(TitleRun, LogoFadeClearsItsSwitchAndASecondUseReusesTheStart) {
    title::logo = 1.0f;
    Frame(2000);  // the fade starts
    Frame(4356);  // at its darkest
    EXPECT_EQ(title::logo, 1.0f);
    Frame(6700);
    EXPECT_EQ(title::logo, 1.0f);
    Frame(6730);  // past 4712 ms the sine is negative: the fade ends
    EXPECT_EQ(title::logo, 0.0f);
    // A second use keeps the first start: 16,000 ms after it the sine is
    // negative (16 / 1.5 = 10.67 radians), so it ends on its first frame.
    title::logo = 1.0f;
    Frame(18000);
    EXPECT_EQ(title::logo, 0.0f);
}

TEST_F(TitleRun, SwitchesActOnlyAtExactlyOne) {
    auto frameWith = [&](float ms, float lines, uint32_t t) {
        title::ms = ms;
        title::lines = lines;
        const uint32_t* f = Frame(t);
        return std::vector<uint32_t>(f, f + kFramePixels);
    };
    // The flicker draws from the shared generator: draw each pair from the
    // same generator state.
    SeedRandom(7);
    const auto off = frameWith(0.999f, 0.999f, 3000);
    SeedRandom(7);
    const auto zero = frameWith(0.0f, 0.0f, 3000);
    SeedRandom(7);
    const auto on = frameWith(1.0f, 1.0f, 3000);
    EXPECT_EQ(off, zero);
    EXPECT_NE(on, zero);
    // The lower bar is white and the line at row 292 lies on it.
    EXPECT_EQ(zero[300 * 512 + 10], 0xFFFFFFu);
    EXPECT_EQ(on[TitleLineRow(11, 3000) * 512 + 10], 0x3F3F3Fu);
}

}  // namespace
