// The column flight's scene "column" (with "column.mtl", "column.ini") and
// its pictures "colstone.jpg" and "colfloor.jpg", and its cues. The effect also loads "knot.png",
// which the knot's part packs.
#pragma once

#include <vector>

#include "art/canvas.h"
#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// A fluted column of cream stone 640 units tall on a stepped plinth and a
// tiled floor, under a flat capital; a spiral stair of terracotta and navy
// slabs winds round it to the top, and three tilted hoops (navy, gold,
// navy) turn slowly round it at three heights. All of it is flat shaded
// except the textured shaft and floor, in colours chosen to stand on the
// pale teal the effect clears to. "camera01" flies one 1800-frame loop, repeated to
// frame 18000 (the effect plays the scene 5 frames a second slower than
// its 30, so a loop lasts 72 s at COLUMNSPEED 1). Moments of the loop, for
// COLUMNFRAME (each repeats every 1800 frames):
//     0  wide view from low down, the whole column against the sky
//   300  close to the stair, climbing with it
//   600  high up between the hoops, looking down the shaft
//   900  straight down from above the capital
//  1200  spiralling down close round the shaft
//  1500  pulling out low over the floor
extern const int kColumnMoments[6];
std::vector<sPackEntry> ColumnFiles();

sCanvas MakeColumnStone();
sCanvas MakeColumnFloor();

// COLUMN on at fromBar and off at toBar at COLUMNSPEED 1. Every four-bar
// phrase after the first cuts to the next moment of the flight through
// COLUMNFRAME, and the last bar of each phrase plays at double speed into
// the cut. COLUMNSPEED is back at 1 at toBar; COLUMNFRAME keeps its last
// value (the effect acts only on changes).
void ColumnCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
