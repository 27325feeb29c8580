// Lines of text in a TrueType font, anti-aliased with five grey levels and
// blended into a 32-bit image. The font is read whole through the file
// layer (so it may live in the data library) and opened from memory.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "support/string.h"

// The five grey levels of a glyph's coverage: 0..255 rounded to the
// nearest quarter, 0, 64, 128, 192, 255.
uint8_t GreyLevel(uint8_t coverage);
// The blend of text colour into one image channel at grey level s:
// min(255, ((old x ((255 - s) >> 1)) >> 7) + ((colour x (s >> 1)) >> 7)).
uint32_t BlendText(uint32_t old, uint32_t colour, uint32_t s);

class cTextRender {
public:
    // Opens the font; every failure ends the program through FatalError
    // with its message and the font's name.
    explicit cTextRender(const char* fontName);
    ~cTextRender();
    cTextRender(const cTextRender&) = delete;
    cTextRender& operator=(const cTextRender&) = delete;

    // Draws `text` (bytes as Latin-1 code points, up to 1,024) at pen x
    // `penX` with the baseline `height` - 15 rows above the bottom of a
    // `width` x `height` canvas whose top `image.size() / width` rows are
    // `image`: a glyph pixel at height y lands in row height - 1 - y.
    // Nothing is written outside the image.
    void Draw(std::vector<uint32_t>& image, const String& text, int penX, int points, int width, int height,
              int red, int green, int blue);

private:
    struct sState;
    std::unique_ptr<sState> state_;
};
