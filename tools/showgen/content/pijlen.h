// The arrows' scene "Pijlen" (with "Pijlen.mtl", "Pijlen.ini") and its
// cues.
#pragma once

#include <vector>

#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// Twelve solid arrows ("arrow0" to "arrow11", 150 to 190 units long, flat
// shaded in amber, cyan, cream and rose) fly left to right across the view
// of "camera01" at different heights, depths and speeds, each spinning
// about its own length. Each one runs round a long loop that takes it back
// behind the camera, where it is not drawn, so the stream never stops and
// no arrow jumps; the loops repeat until frame 18000. The effect draws the
// arrows over whatever the frame holds.
std::vector<sPackEntry> PijlenFiles();

// PIJLEN on at fromBar and off at toBar; PIJLENSPEED 1, 1.6 for the second
// half of every four-bar phrase, and back at 1 at toBar.
void PijlenCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
