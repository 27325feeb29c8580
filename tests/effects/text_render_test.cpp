// Text for the closing screen: the five grey levels, the blend, a line
// drawn with a real font into its 320 x 20 window, and bad fonts.
#include "effects/theend/text_render.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "test_util.h"

namespace {

constexpr const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

TEST(TextRender, FiveGreyLevelsAndTheBlend) {
    struct {
        int coverage, level;
    } levels[] = {{0, 0}, {31, 0}, {32, 64}, {95, 64}, {96, 128}, {159, 128}, {160, 192}, {223, 192}, {224, 255}, {255, 255}};
    for (const auto& c : levels) EXPECT_EQ(GreyLevel(static_cast<uint8_t>(c.coverage)), c.level) << c.coverage;
    // Full coverage: the colour at 127/128 of itself; none: the old value
    // at 127/128; halfway both halves.
    EXPECT_EQ(BlendText(200, 255, 255), (255u * 127) >> 7);
    EXPECT_EQ(BlendText(200, 255, 0), (200u * 127) >> 7);
    EXPECT_EQ(BlendText(255, 255, 128), ((255u * 63) >> 7) + ((255u * 64) >> 7));
    EXPECT_LE(BlendText(255, 255, 192), 255u);
}

TEST(TextRender, DrawsALineIntoItsWindowOnly) {
    TempDir dir;
    std::filesystem::copy_file(kMono, "lucon.ttf");
    cTextRender text("lucon.ttf");
    std::vector<uint32_t> image(320 * 20, 0x00101010u);
    text.Draw(image, String("the end of the show, a long line that runs past the window's edge"), 0, 10, 320, 200,
              255, 200, 100);
    int inked = 0, red = 0;
    for (uint32_t p : image) {
        inked += p != 0x00101010u;
        red += ((p >> 16) & 0xFF) > ((p >> 8) & 0xFF);
    }
    EXPECT_GT(inked, 500);
    EXPECT_GT(red, 300);  // the colour's red outweighs its green
    // The first glyph starts at the left edge, the line is cut at the right.
    int leftmost = 320, rightmost = -1;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 320; ++x)
            if (image[y * 320 + x] != 0x00101010u) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    EXPECT_LT(leftmost, 4);
    EXPECT_GT(rightmost, 310);
}

TEST(TextRender, BadFontsAreFatalWithTheirName) {
    TempDir dir;
    std::ofstream("lucon.ttf") << "not a font at all";
    ExpectFatal([] { cTextRender text("lucon.ttf"); }, "lucon.ttf: Could not load font");
    ExpectFatal([] { cTextRender text("missing.ttf"); }, "missing.ttf");
}

}  // namespace
