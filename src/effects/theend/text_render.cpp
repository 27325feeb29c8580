// FreeType 2 in the steps the closing screen needs: the face from the
// font's bytes, 96 x 96 dpi, the character size in 26.6 points, a Unicode
// character map (platform 3 encoding 1, else platform 0 encoding 0), glyphs
// loaded scaled and hinted and their outlines rendered into an 8-bit
// pixmap whose coverage is cut to five grey levels.
#include "effects/theend/text_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <string>

#include "base/services.h"
#include "resources/file.h"

namespace {

std::vector<uint8_t> ReadWhole(const char* name) {
    sFileHandle file = FileOpen(name);
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    for (int32_t got; (got = FileRead(file, block, sizeof block)) > 0;) bytes.insert(bytes.end(), block, block + got);
    FileClose(file);
    return bytes;
}

// floor and ceiling of a 26.6 value, in whole pixels.
int32_t Floor64(FT_Pos v) { return static_cast<int32_t>(v >> 6); }
int32_t Ceil64(FT_Pos v) { return static_cast<int32_t>((v + 63) >> 6); }

}  // namespace

uint8_t GreyLevel(uint8_t coverage) {
    // Rounded to the nearest of 0, 1/4, 2/4, 3/4, 1 (ties up).
    static constexpr uint8_t kLevels[5] = {0, 64, 128, 192, 255};
    return kLevels[(coverage * 4 + 127) / 255];
}

uint32_t BlendText(uint32_t old, uint32_t colour, uint32_t s) {
    const uint32_t v = ((old * ((255 - s) >> 1)) >> 7) + ((colour * (s >> 1)) >> 7);
    return v > 255 ? 255 : v;
}

struct cTextRender::sState {
    std::string name;
    std::vector<uint8_t> font;  // FreeType reads the face from here
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int points = -1;  // the size the face is set to
    int pixmapWidth = 0, pixmapRows = 0, pixmapPitch = 0;
    std::vector<uint8_t> pixmap;

    // Here rather than in cTextRender's destructor: the state is a whole
    // member once the constructor's body runs, so a failure there (which
    // throws in tests) still frees the library.
    ~sState() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

cTextRender::cTextRender(const char* fontName) : state_(std::make_unique<sState>()) {
    sState& s = *state_;
    s.name = fontName;
    s.font = ReadWhole(fontName);
    if (FT_Init_FreeType(&s.library)) FatalError("%s: Error while initializing truetype engine", fontName);
    if (FT_New_Memory_Face(s.library, s.font.data(), static_cast<FT_Long>(s.font.size()), 0, &s.face))
        FatalError("%s: Could not load font", fontName);
    FT_CharMap unicode = nullptr;
    for (int i = 0; i < s.face->num_charmaps && !unicode; ++i) {
        FT_CharMap map = s.face->charmaps[i];
        if (map->platform_id == 3 && map->encoding_id == 1) unicode = map;
    }
    for (int i = 0; i < s.face->num_charmaps && !unicode; ++i) {
        FT_CharMap map = s.face->charmaps[i];
        if (map->platform_id == 0 && map->encoding_id == 0) unicode = map;
    }
    if (!unicode || FT_Set_Charmap(s.face, unicode)) FatalError("%s: Font doesn't contain unicode table", fontName);
}

cTextRender::~cTextRender() = default;

void cTextRender::Draw(std::vector<uint32_t>& image, const String& text, int penX, int points, int width, int height,
                       int red, int green, int blue) {
    sState& s = *state_;
    if (points != s.points) {
        if (FT_Set_Char_Size(s.face, 0, points * 64, 96, 96)) FatalError("%s: Could not reset instance", s.name.c_str());
        s.points = points;
        const int ppemX = s.face->size->metrics.x_ppem, ppemY = s.face->size->metrics.y_ppem;
        s.pixmapWidth = ppemX + 32;
        s.pixmapRows = ppemY + 32;
        s.pixmapPitch = (ppemX + 35) & ~3;
        s.pixmap.assign(static_cast<size_t>(s.pixmapPitch) * s.pixmapRows, 0);
    }
    const int imageRows = std::min(height, static_cast<int>(image.size()) / width);
    const int baseline = height - 15;
    const uint32_t colour[3] = {static_cast<uint32_t>(blue), static_cast<uint32_t>(green), static_cast<uint32_t>(red)};
    const std::string& bytes = text.Str();
    for (size_t i = 0; i < bytes.size() && i < 1024 && bytes[i] != 0; ++i) {
        const FT_UInt glyph = FT_Get_Char_Index(s.face, static_cast<unsigned char>(bytes[i]));
        // A glyph that will not load is skipped, the pen staying put.
        if (FT_Load_Glyph(s.face, glyph, FT_LOAD_DEFAULT) || s.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            continue;
        FT_Outline& outline = s.face->glyph->outline;
        FT_BBox box;
        FT_Outline_Get_CBox(&outline, &box);
        std::fill(s.pixmap.begin(), s.pixmap.end(), 0);
        FT_Bitmap target{};
        target.rows = static_cast<unsigned>(s.pixmapRows);
        target.width = static_cast<unsigned>(s.pixmapWidth);
        // Rows counted upwards: a negative pitch starts at the last row.
        target.pitch = -s.pixmapPitch;
        target.buffer = s.pixmap.data();
        target.num_grays = 256;
        target.pixel_mode = FT_PIXEL_MODE_GRAY;
        FT_Outline_Translate(&outline, -(box.xMin & ~63), -(box.yMin & ~63));
        FT_Outline_Get_Bitmap(s.library, &outline, &target);

        const int left = penX + Floor64(box.xMin), right = penX + Ceil64(box.xMax);
        const int bottom = baseline + Floor64(box.yMin), top = baseline + Ceil64(box.yMax);
        for (int y = std::max(bottom, 0); y < std::min(top, height); ++y) {
            const int py = y - bottom;  // pixmap row, counted upwards
            const int row = height - 1 - y;
            if (py >= s.pixmapRows || row < 0 || row >= imageRows) continue;
            for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
                const int px = x - left;
                if (px >= s.pixmapWidth) break;
                const uint32_t level = GreyLevel(s.pixmap[static_cast<size_t>(py) * s.pixmapPitch + px]);
                if (level == 0) continue;
                uint32_t& p = image[static_cast<size_t>(row) * width + x];
                uint32_t out = p & 0xFF000000u;
                for (int c = 0; c < 3; ++c) out |= BlendText((p >> (8 * c)) & 0xFF, colour[c], level) << (8 * c);
                p = out;
            }
        }
        penX += static_cast<int>(s.face->glyph->advance.x / 64);
    }
}
