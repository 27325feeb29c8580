/*
 * Builds the closing screen's packed files and its cues: the picture is drawn in memory and
 * encoded as a JPEG, the settings text is stored as raw bytes, and the font is copied from disk.
 * TheendCues switches the screen on and starts its wipe halfway through the span.
 */
#include "content/theend.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "art/canvas.h"
#include "art/env_maps.h"

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::vector<uint8_t> ReadFont() {
    std::ifstream in(kFontFile, std::ios::binary);
    // A missing font stops the pack with an error rather than leaving the entry empty.
    if (!in) throw std::runtime_error(std::string("cannot read the font ") + kFontFile);
    // Reads the whole file in binary; the braced argument is the end-of-stream iterator.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The show's name high on a deep violet sky, and a dark glass window at
// picture rows 160 to 190, columns 10 to 341, behind the text.
sCanvas MakeClosingPicture() {
    sCanvas c(512, 351);
    VerticalGradient(c, Rgb(10, 8, 30), Rgb(60, 24, 80));
    AddStars(c, 351, 160, 140, 0.9, 2.2, Rgb(150, 170, 255), Rgb(255, 230, 210));
    DrawTextCentred(c, kFontSansBold, 40, 256, 96, "HALCYON DRIFT", Rgb(245, 232, 210));
    DrawTextCentred(c, kFontSans, 15, 256, 124, "thank you for watching", Rgb(250, 190, 110));
    FillRect(c, 10, 160, 342, 191, Rgb(14, 10, 28));
    // Gold one-pixel rules on rows 159 and 191 frame the window just outside it.
    FillRect(c, 10, 159, 342, 160, Rgb(200, 150, 80));
    FillRect(c, 10, 191, 342, 192, Rgb(200, 150, 80));
    return c;
}

// Copies the characters only, with no terminating zero.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

std::vector<sPackEntry> TheendFiles() {
    const std::string settings =
        "; the closing screen: colour, pace (milliseconds per fade step) and lines\n"
        "color {\nred 250\ngreen 214\nblue 160\n}\n"
        "factor {\ndiv 9\n}\n"
        "text {\n"
        "halcyon drift, a real-time show\n"
        "every pixel drawn in software\n"
        "the music synthesised note by note\n"
        "scenes, pictures and text made by code\n"
        "thanks to sdl, freetype, libjpeg, libpng\n"
        "and to mpg123, lame and ffmpeg\n"
        "see you in the next drift\n"
        "}\n";
    return {
        {"theend.jpg", TextureJpeg(MakeClosingPicture())},
        {"end.ini", Bytes(settings)},
        {"lucon.ttf", ReadFont()},
    };
}

void TheendCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    // The wipe is set to 0 at the start so it begins cleared; for bars 100 to 108 it turns on at
    // bar 104.
    sheet.At(fromBar, "theend", 1);
    sheet.At(fromBar, "theendwipe", 0);
    sheet.At((fromBar + toBar) / 2, "theendwipe", 1);
}
