// The star scene "starlove" (with "starlove.mtl", "starlove.ini"), its
// backdrop "starback.jpg", its header strip "starback2.jpg" and the shines
// "stargold.jpg" and "heartenv.jpg", and its cues.
#pragma once

#include <vector>

#include "art/canvas.h"
#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// A faceted gold star ("star", 220 units across) turns slowly in the
// middle; six puffed rose hearts ride a tilted ring round it (helper
// "orbit"), each spinning, and small gold stars hang further back. All are
// environment-mapped. "camera01" looks slightly above the star, so the
// group sits in the lower two thirds of the frame, below the 94 rows the
// effect smears. 18000 frames.
//
// The effect copies "starback.jpg" (512 x 384: a violet night with a
// nebula, a warm glow low down, and an aurora across the top that the
// smear draws out into coloured streaks) before drawing the scene. After
// the smear it whitens the first 100 pixels of rows 0 to 91 and subtracts
// "starback2.jpg" (512 x 96) from rows 0 to 95: the strip is black (no
// change) except in that white box, where the subtraction prints a rose
// heart, navy lettering and a navy border, and along its last rows, where
// a soft shade darkens the smeared band towards the effect's black line
// on row 95.
std::vector<sPackEntry> StarloveFiles();

sCanvas MakeStarBackdrop();
sCanvas MakeStarStrip();

// STARLOVE on at fromBar and off at toBar; the effect has no parameters.
void StarloveCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
