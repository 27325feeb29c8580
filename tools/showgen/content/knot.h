// The knot's scene "knot" (with "knot.mtl", "knot.ini"), its shine
// "knotenv.jpg" and its bump picture "knot.png", and its cues.
#pragma once

#include <vector>

#include "art/canvas.h"
#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// Node "bla" is a trefoil knot of radius about 300 swept by a tube of
// radius 40 (240 steps along, 16 around; shared vertices, so each vertex has
// one normal, and per-corner texture coordinates with u along the knot and
// v around the tube, both 0..1). Every frame the effect pushes each vertex
// out along its normal by up to 42.6 units, read from the blue byte of
// "knot.png" at a scrolling (u, v): the picture is smooth noise that tiles
// in both directions, so the bumps roll along the tube without a seam.
// The knot turns slowly while "camera01" circles it at about 830 units, for
// 18000 frames. The material is environment-mapped in violet and gold:
// drawn normally it shines on black; with KNOTBLACK the effect subtracts
// it from white, where the gold turns deep blue and the violet dark green.
// "knot.png" is also loaded (and not drawn) by the column, which relies on
// this part to pack it.
// The bump picture "knot.png" (256 x 256; the height in blue).
sCanvas MakeKnotBumps();

std::vector<sPackEntry> KnotFiles();

// KNOT on at fromBar and off at toBar. KNOTBLACK (which also speeds the
// bumps up tenfold) turns the picture negative for every second four-bar
// phrase and flips on each beat of the last bar; it is back at 0 at toBar.
void KnotCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
