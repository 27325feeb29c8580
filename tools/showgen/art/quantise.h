// A 32-bit canvas reduced to an 8-bit picture with a palette of its own
// (median cut), for the pictures the program reads as indexed PCX.
#pragma once

#include <cstdint>
#include <vector>

#include "art/canvas.h"
#include "art/pcx_writer.h"

struct sIndexedPicture {
    std::vector<uint8_t> indices;  // one per pixel, rows top to bottom
    Palette palette{};
};

// Up to 256 colours: the canvas' colours, counted on a 5-5-5 grid, are cut
// into boxes (always the box with the largest count x longest side, across
// that side at its weighted median) and each box becomes the mean of the
// colours in it. Every pixel takes the nearest palette entry. Integer
// arithmetic throughout, so the bytes are the same on every machine.
sIndexedPicture Quantise(const sCanvas& c);
