/*
 * Checks the video layer against fixed expectations: pixel format conversion over every 24-bit
 * colour, frame placement for each scale mode at a 512x384 source, border blanking and clock
 * advance on presentation, the fixed-rate clock's arithmetic, and the window message handler's
 * effect on shared demo state. The presentation test installs a FixedFpsClock with SetClock and
 * resets it with SetClock(nullptr) before returning. The window test clears the quit flag at its
 * start and end, because that flag is global state that other tests see.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/services.h"
#include "kernel/mainloop.h"
#include "kernel/window.h"
#include "video/video.h"

namespace {

TEST(DisplayConversions, EveryColourKeepsItsTopBitsInEachFormat) {
    std::vector<uint32_t> colours(1 << 16);
    std::vector<uint16_t> c555(colours.size()), c565(colours.size());
    std::vector<uint8_t> c24(colours.size() * 3);
    // All 2^24 colours in 256 slices, with a junk top byte that must not leak.
    for (uint32_t slice = 0; slice < 256; ++slice) {
        // Colour i in slice s is 0xA5ssgghh with g = i >> 8 and b = i & 0xFF; for example slice
        // 0x12 and i 0x3456 give 0xA5123456.
        for (uint32_t i = 0; i < colours.size(); ++i) colours[i] = 0xA5000000u | (slice << 16) | i;
        int n = static_cast<int>(colours.size());
        ConvertTo555(colours.data(), c555.data(), n);
        ConvertTo565(colours.data(), c565.data(), n);
        ConvertTo24(colours.data(), c24.data(), n);
        for (uint32_t i = 0; i < colours.size(); ++i) {
            uint32_t r = slice, g = i >> 8, b = i & 0xFF;
            // 555 keeps the top 5 bits of each channel: r=0xFF, g=0x80, b=0x08 give
            // (31<<10)|(16<<5)|1 = 0x7E01, while 565 keeps 6 bits of green.
            ASSERT_EQ(c555[i], ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)) << std::hex << colours[i];
            ASSERT_EQ(c565[i], ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)) << std::hex << colours[i];
            // The 24-bit output is three bytes per pixel in blue, green, red order.
            ASSERT_EQ(c24[3 * i], b);
            ASSERT_EQ(c24[3 * i + 1], g);
            ASSERT_EQ(c24[3 * i + 2], r);
        }
    }
}

TEST(DisplayScaling, PlacesTheFrameByMode) {
    struct Case {
        ScaleMode mode;
        int outW, outH;
        sScreenRect expected;
    } cases[] = {
        {ScaleMode::Stretch, 800, 500, {0, 0, 800, 500}},
        {ScaleMode::Fit, 1920, 1080, {240, 0, 1440, 1080}},   // bars at the sides
        {ScaleMode::Fit, 1024, 1024, {0, 128, 1024, 768}},    // bars above and below
        {ScaleMode::Fit, 512, 384, {0, 0, 512, 384}},
        {ScaleMode::Integer, 1920, 1080, {448, 156, 1024, 768}},
        {ScaleMode::Integer, 2560, 1600, {256, 32, 2048, 1536}},
        {ScaleMode::Integer, 300, 200, {-106, -92, 512, 384}},  // never below 1x
    };
    // Fit at 1920x1080 scales by min(3.75, 2.8125) to 1440x1080 and centres it with (1920-1440)/2
    // = 240. Integer takes the whole factor 2 to 1024x768 at offsets 448 and 156. At 300x200 the
    // factor stays 1, so the offsets (300-512)/2 and (200-384)/2 go negative.
    for (const Case& c : cases) {
        sScreenRect r = ScaleFrame(c.mode, c.outW, c.outH, 512, 384);
        EXPECT_EQ(r.x, c.expected.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.y, c.expected.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.w, c.expected.w) << c.outW << "x" << c.outH;
        EXPECT_EQ(r.h, c.expected.h) << c.outW << "x" << c.outH;
    }
}

TEST(Presentation, BlacksOutTheOutermostPixelsAndAdvancesAFrameClock) {
    FixedFpsClock clock(25);
    SetClock(&clock);
    std::vector<uint32_t> frame(kFramePixels, 0x00FFFFFFu);
    PresentFrame(frame.data());
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x) {
            bool edge = x == 0 || y == 0 || x == 511 || y == 383;
            ASSERT_EQ(frame[y * 512 + x], edge ? 0u : 0x00FFFFFFu) << x << "," << y;
        }
    // 25 fps is 40 ms per frame, so one PresentFrame moves Milliseconds from 0 to 40.
    EXPECT_EQ(Milliseconds(), 40u);
    SetClock(nullptr);
}

TEST(FixedFpsClock, CountsFramesAndSleepsOnly) {
    FixedFpsClock clock(60);
    EXPECT_EQ(clock.Now(), 0u);
    clock.FramePresented();
    EXPECT_EQ(clock.Now(), 16u);  // trunc(1000 / 60)
    clock.FramePresented();
    // The expected values are frames * 1000 / 60 truncated, not 16 summed per frame: two frames
    // give 33, not 32.
    EXPECT_EQ(clock.Now(), 33u);
    clock.Sleep(1000);
    EXPECT_EQ(clock.Now(), 1033u);
    for (int i = 0; i < 58; ++i) clock.FramePresented();
    // 60 frames in all make exactly 1000 ms, plus the 1000 ms slept, so truncation error does not
    // pile up.
    EXPECT_EQ(clock.Now(), 2000u);
}

TEST(WindowMessages, EscapeAndCloseQuitF11TogglesTheRateF12WithoutDisplayStaysWindowed) {
    ClearQuitFlag();
    HandleWindowMessage(WindowMessage::KeyDown, vk::kF11);
    EXPECT_TRUE(g_demoSys.showFps);
    HandleWindowMessage(WindowMessage::KeyDown, vk::kF11);
    EXPECT_FALSE(g_demoSys.showFps);
    ClearLog();
    HandleWindowMessage(WindowMessage::KeyDown, vk::kF12);  // the null display cannot go fullscreen
    EXPECT_TRUE(Windowed());
    EXPECT_NE(LogText().find("Unable to switch to fullscreen"), std::string::npos);
    // The new client size 800x600 follows the 0 second argument; only the width is checked.
    HandleWindowMessage(WindowMessage::Resize, 0, 800, 600);
    EXPECT_EQ(g_demoSys.clientWidth, 800);
    EXPECT_FALSE(QuitFlag());
    HandleWindowMessage(WindowMessage::KeyDown, vk::kEscape);
    EXPECT_TRUE(QuitFlag());
    ClearQuitFlag();
    HandleWindowMessage(WindowMessage::Close);
    EXPECT_TRUE(QuitFlag());
    ClearQuitFlag();
}

}  // namespace
