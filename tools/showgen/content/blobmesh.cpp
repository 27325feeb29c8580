#include "content/blobmesh.h"

#include <cmath>
#include <stdexcept>

#include "art/pcx_writer.h"
#include "resources/png_writer.h"

namespace {

constexpr int kColumns = 52, kRows = 20;
constexpr uint32_t kTransparent = Rgb(0, 0, 255);
constexpr int kBandTop = 92, kBandBottom = 292;  // rows [92, 292) belong to the contours

// (1 - t^2)^2 inside |t| < 1: the same soft profile the charges have, so
// the fixed shapes and the moving ones round off alike.
double Bump(double t) { return t > -1 && t < 1 ? (1 - t * t) * (1 - t * t) : 0.0; }

double Weight(double x, double y) {
    // The plain stays at 0.22, far enough under the threshold that a charge
    // (1 at its centre) draws a circle of about 40 units on it.
    double w = 0.22;
    struct sWell {
        double x, y, ring;
    };
    static const sWell kWells[2] = {{-172, 2, 52}, {186, -6, 48}};
    for (const sWell& well : kWells) {
        const double r = std::sqrt((x - well.x) * (x - well.x) + (y - well.y) * (y - well.y));
        // Ridge crest 0.72 (both flanks cross 0.6: two lines); the core
        // peaks at 0.92 so that its outline, about 17 units round, spans
        // enough raster cells to come out round.
        w += 0.50 * Bump((r - well.ring) / 24.0);
        w += 0.70 * Bump(r / 34.0);
    }
    // Swells that stay under the threshold alone and only show as a charge
    // passes over them, pulling its outline towards them.
    static const double kSwells[3][3] = {{-70, 62, 0.30}, {40, -64, 0.30}, {96, 58, 0.28}};
    for (const auto& s : kSwells) {
        const double r = std::sqrt((x - s[0]) * (x - s[0]) + (y - s[1]) * (y - s[1]));
        w += s[2] * Bump(r / 40.0);
    }
    return w < 0.95 ? w : 0.95;
}

}  // namespace

std::vector<uint8_t> BlobWeights() {
    std::vector<uint8_t> indices(size_t{kColumns} * kRows);
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j)
            indices[size_t(i) * kColumns + j] = uint8_t(Weight(-250 + 10 * j, -90 + 10 * i) * 255 + 0.5);
    return indices;
}

sCanvas MakeBlobOverlay() {
    sCanvas c(512, 384, kTransparent);
    const uint32_t gold = Rgb(250, 190, 80);
    for (int y = 0; y < c.h; ++y) {
        if (y >= kBandTop && y < kBandBottom) continue;
        // Darkest at the screen's edges, a violet haze towards the band.
        const double toBand = y < kBandTop ? y / double(kBandTop) : (c.h - 1 - y) / double(c.h - kBandBottom);
        for (int x = 0; x < c.w; ++x) {
            uint32_t colour = Mix(Rgb(4, 6, 24), Rgb(40, 22, 86), Power(toBand, 3));
            const double n = Fbm(x / 60.0, y / 30.0, 4, 161);
            colour = AddSat(colour, Scale(Rgb(30, 40, 110), n > 0.5 ? (n - 0.5) * 0.8 : 0));
            c.At(x, y) = colour;
        }
    }
    // Gold rules along the band, a bright line with a fainter one outside.
    FillRect(c, 0, kBandTop - 3, c.w, kBandTop - 1, gold);
    FillRect(c, 0, kBandTop - 7, c.w, kBandTop - 6, Scale(gold, 0.45));
    FillRect(c, 0, kBandBottom + 1, c.w, kBandBottom + 3, gold);
    FillRect(c, 0, kBandBottom + 6, c.w, kBandBottom + 7, Scale(gold, 0.45));
    // A row of small rings over the band, echoing the contours, the middle
    // one larger; each a thin ring with a dot.
    for (int i = 0; i < 9; ++i) {
        const double cx = 64 + 48 * i, cy = 46, radius = i == 4 ? 15 : 8;
        for (int y = int(cy - radius - 3); y <= int(cy + radius + 3); ++y)
            for (int x = int(cx - radius - 3); x <= int(cx + radius + 3); ++x) {
                const double r = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy));
                const double ring = Clamp01(1.2 - std::fabs(r - radius) / 0.9);
                const double dot = Clamp01(2.5 - r);
                const uint32_t tint = i == 4 ? gold : Rgb(90, 200, 235);
                c.At(x, y) = Mix(c.At(x, y), tint, Clamp01(ring + dot));
            }
    }
    DrawTextCentred(c, kFontSansBold, 13, 256, 336, "N O T H I N G   S T A Y S   S T I L L", Rgb(236, 236, 250));
    DrawTextCentred(c, kFontSans, 11, 256, 356, "three charges drift through a quiet field", Scale(gold, 0.9));
    // Corner marks inside the band, where no contour comes: the raster
    // starts 10 rows in from the band's edges and 6 columns from the left,
    // and the charges never wander near the right-hand edge.
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = corner & 1, bottom = corner & 2;
        const int x0 = right ? c.w - 5 : 2, y0 = bottom ? kBandBottom - 5 : kBandTop + 2;
        const int hx = right ? c.w - 40 : 2, vy = bottom ? kBandBottom - 40 : kBandTop + 2;
        FillRect(c, hx, y0, hx + 38, y0 + 3, gold);
        FillRect(c, x0, vy, x0 + 3, vy + 38, gold);
    }
    return c;
}

std::vector<sPackEntry> BlobmeshFiles() {
    Palette grey{};
    for (int i = 0; i < 256; ++i) grey[3 * i] = grey[3 * i + 1] = grey[3 * i + 2] = uint8_t(i);
    std::vector<sPackEntry> files;
    files.push_back({"grid.pcx", EncodePcx8(kColumns, kRows, BlobWeights(), grey)});
    const sCanvas overlay = MakeBlobOverlay();
    std::vector<uint8_t> png;
    if (!EncodePng(overlay.px.data(), overlay.w, overlay.h, 9, &png))
        throw std::runtime_error("bloboverlay.png: PNG encoding failed");
    files.push_back({"bloboverlay.png", std::move(png)});
    return files;
}

void BlobmeshCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues) {
    cCueSheet sheet(song, cues);
    sheet.At(fromBar, "blobmesh", 1);
    sheet.At(toBar, "blobmesh", 0);
}
