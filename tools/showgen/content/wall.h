// The waving wall's scene "Wall" (with "Wall.mtl", "Wall.ini") and its two
// pictures "walltext.jpg" and "walltext2.jpg", and its cues.
#pragma once

#include <vector>

#include "art/canvas.h"
#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// Node "wall" is a 6 x 6 grid of 36 vertices, row-major (row k along z,
// column m along x), 60 units apart in the x-z plane: 300 x 300 units, 25
// quads as 50 triangles facing up, the texture once across it. The effect
// sets every vertex's height (y, up) to a travelling wave between 1 and
// WALLSTEPS - 1 each frame and cross-fades the two pictures into the
// texture of material "wall" (texture "walltext"): night-blue tiles with
// cyan rings and gold studs, and the same grid in terracotta and cream with
// violet diamonds. The grid turns slowly about its centre while "camera01"
// looks down on it at about 40 degrees from a gently swaying position, for
// 18000 frames. The effect draws into white and blends only 28/256 of
// that into the frame, so the wall leaves long trails.
std::vector<sPackEntry> WallFiles();

sCanvas MakeWallPicture(bool second);

// WALL on at fromBar and off at toBar. WALLSTEPS, the wave's height,
// starts at 50, swells to 90 on the first beat of every second four-bar
// phrase and settles back to 50 two bars later; back at 50 at toBar.
void WallCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
