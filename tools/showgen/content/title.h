// The title screen's scene "scene3" (with "scene3.mtl", "scene3.ini"), its
// floor textures "texture1.jpg" and "texture2.jpg", its pictures
// "plinth.jpg", "Korvane.jpg", "halcyon-Drift.jpg" and "back.jpg", and its
// cues.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "resources/packer.h"
#include "scenes/shapes.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// Node "text01" is the show's name in solid letters, "HALCYON" over
// "DRIFT", cut from the outlines of a bold sans font: each outline is
// triangulated (its holes bridged into it, then ear-clipped) for the front
// and the back, and joined by walls 16 units deep. The faces are flat, so
// each takes one colour of the environment map "chrome" (a gold sky over a
// violet floor, the horizon at its middle) that sweeps over them as the
// letters rock; the walls share their vertices along each outline, so the
// curves shine round smoothly like a polished rim. The letters are centred on
// the node's origin, about which the effect rocks them. "camera01" looks
// straight along +z from below the origin, so the two lines fill band rows
// of about 100 to 200, clear of the production title (rows 210..232).
//
// The floor textures are indexed by the effect as row u (across the floor,
// mirrored about the middle column) and column v (into the distance, 23 at
// the band's bottom to 250 at its top); both scroll along v. The effect
// adds them and a flicker of up to 126 grey, so each stays dark: a violet
// tiled floor ("texture2", slow) and teal and gold light streaks
// ("texture1", fast). "Korvane.jpg" (348 x 40) and "halcyon-Drift.jpg"
// (330 x 23) are light lettering on black, subtracted from the floor so it
// prints dark; "plinth.jpg" (150 x 16) is copied onto the white bar above
// the band; "back.jpg" (512 x 384) is a still of the screen.
std::vector<sPackEntry> TitleFiles();

sCanvas MakeTitleFloor(bool streaks);
sCanvas MakeGroupLogo();
sCanvas MakeProductionTitle();
sCanvas MakePlinth();

// A line of text as closed outlines in the font's em units (1 = one em, y
// up), flattened into short segments; outer outlines counter-clockwise,
// holes clockwise.
using Outline2 = std::vector<std::array<double, 2>>;
std::vector<Outline2> TextOutlines(const std::string& fontPath, const std::string& text);
// Triangles (index triples into the concatenated outlines, each
// counter-clockwise) that cover the area inside the outer outlines and
// outside their holes.
std::vector<std::array<int, 3>> Triangulate(const std::vector<Outline2>& outlines);

// TITLE on at fromBar with the group logo fading in and out; the grey
// lines join on the third bar, the solid title and the production title
// when the logo has gone, and each phrase after that eases the rocking to
// a new mix of axes and the floor to a new pace. At toBar every parameter
// is back at its start value.
void TitleCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
