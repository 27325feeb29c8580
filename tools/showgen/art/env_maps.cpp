// Environment pictures: see env_maps.h.
#include "art/env_maps.h"

#include <algorithm>

#include "resources/jpeg_writer.h"

sCanvas MakeEnvironment(const sEnvironmentLook& look) {
    sCanvas c(256, 256);
    for (int row = 0; row < c.h; ++row)
        for (int col = 0; col < c.w; ++col) {
            // The normal this texel stands for: nx right, ny up.
            const double nx = (col + 0.5) / 128.0 - 1.0;
            const double ny = (row + 0.5) / 128.0 - 1.0;
            // Elevation of the reflected direction, bent a little so the
            // horizon crosses the object at a slant.
            const double e = ny + look.horizonTilt * nx;
            uint32_t colour;
            if (e >= 0) {
                const double clouds = Fbm(nx * 3.0 + 11.0, ny * 5.0, 4, look.seed);
                colour = Mix(look.skyHorizon, look.zenith, Clamp01(e * 1.4));
                colour = Mix(colour, Scale(look.skyHorizon, 1.25), Clamp01((clouds - 0.52) * 3.0) * 0.5);
            } else {
                const double grain = Fbm(nx * 9.0, ny * 9.0, 3, look.seed + 7);
                colour = Mix(look.floorHorizon, look.nadir, Clamp01(-e * 1.6));
                colour = Scale(colour, 0.85 + 0.3 * grain);
                // Tiles on a floor seen in perspective: a reflected direction
                // at elevation e meets the floor at distance 1 / -e, so the
                // joints crowd together towards the horizon.
                const double depth = 1.0 / (0.08 - e), across = nx * depth;
                const double fu = across * 0.8 + 64.0, fv = depth * 0.6;
                const double ju = fu - static_cast<int>(fu), jv = fv - static_cast<int>(fv);
                const double gap = std::min(std::min(ju, 1 - ju), std::min(jv, 1 - jv));
                const double joint = Clamp01(1.0 - gap * 14.0 / depth);
                colour = Mix(colour, Scale(colour, 0.35), look.floorTiles * joint);
            }
            // The horizon line and a soft halo round it.
            const double d = e < 0 ? -e : e;
            const double line = Clamp01(1.0 - d * 14.0), halo = Clamp01(1.0 - d * 3.0);
            colour = AddSat(colour, Scale(look.light, look.horizonGlow * (line * line + 0.25 * halo * halo)));
            c.At(col, row) = colour;
        }
    // Studio lights above: two soft boxes and a small hard spot, placed by
    // the seed so different materials catch their light in different places.
    cRandom random(look.seed);
    for (int i = 0; i < 3; ++i) {
        const double x = 60 + random.Unit() * 136;
        const double y = 150 + random.Unit() * 80;
        const double radius = i == 2 ? 10 : 22 + random.Unit() * 12;
        AddGlow(c, x, y, radius, look.light);
        if (i < 2) AddGlow(c, x, y, radius * 0.45, look.light);
    }
    return c;
}

std::vector<uint8_t> TextureJpeg(const sCanvas& c, int quality) { return EncodeJpegWords(c.w, c.h, c.px, quality); }
