// Environment pictures for the scenes' reflective materials. The engine
// looks a vertex up at u = 0.5 + 0.5 nx, v = 0.5 + 0.5 ny from its normal
// in camera space (y up), and v counts texture rows downwards, so a normal
// pointing up reads the bottom rows: these pictures put the sky at the
// bottom and the floor at the top. Only the disc inside the square is ever
// read (|n| <= 1); the corners continue the pattern so filtering at the rim
// finds no seam.
#pragma once

#include <cstdint>
#include <vector>

#include "art/canvas.h"

struct sEnvironmentLook {
    uint32_t zenith;       // the sky straight up
    uint32_t skyHorizon;   // the sky at the horizon
    uint32_t floorHorizon;
    uint32_t nadir;        // the floor straight down
    uint32_t light;        // the studio lights
    double horizonGlow;    // 0..1: a bright line along the horizon
    double horizonTilt;    // the horizon's slope across the picture
    double floorTiles;     // 0..1: how strongly the floor's tiles show
    uint32_t seed;         // the clouds' and lights' placement
};

sCanvas MakeEnvironment(const sEnvironmentLook& look);

// A 256 x 256 picture as the scenes' material textures want it.
std::vector<uint8_t> TextureJpeg(const sCanvas& c, int quality = 92);
