// The credits' five portraits "tamsel.pcx", "vorrin.pcx", "quillet.pcx",
// "darvo.pcx" and "pellum.pcx", their lettering "credits.jpg", and the
// cues that step through them.
#pragma once

#include <vector>

#include "art/canvas.h"
#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// Each portrait is an 8-bit picture of 512 x 384 with a palette of its own:
// a stylised head and shoulders on the left, facing right towards a light
// wall (x from 190, rows 115 to 230) where the effect subtracts the
// lettering, so the letters print dark on it.
//
// "credits.jpg" (256 x 256) holds light lettering on black, two strips per
// portrait n at the texture rows the effect cuts out (inclusive):
//
//   n  name line   second line
//   0    0 ..  29    30 ..  49
//   1   56 ..  83    84 .. 105
//   2  210 .. 235   236 .. 255
//   3  151 .. 179   180 .. 200
//   4  106 .. 131   131 .. 155
//
// Portrait 4's second line and portrait 3's name line share rows 151 to
// 155, so the first keeps its ink above them and the second below. Each
// strip is stretched to about 1.1 times its width and 1.4 to 2 times its
// height on screen, so the lettering is drawn squat (0.65 of its height)
// and comes out about upright.
std::vector<sPackEntry> CreditsFiles();

sCanvas MakePortrait(int n);  // 0..4, in the order of the file names
sCanvas MakeCreditsLettering();

// CREDITS on at fromBar and off at toBar; CREDITNR steps 0, 1, 2, 3, 4 at
// equal fifths of the span (whole numbers, so the effect's truncation
// never falls between two portraits).
void CreditsCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
