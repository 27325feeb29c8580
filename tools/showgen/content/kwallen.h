// The jellyfish's scene "kwallen" (with "kwallen.mtl", "kwallen.ini"), its
// bell picture "jelly.jpg", the band backgrounds "kwalback1.jpg" and
// "kwalback2.jpg", the sprite "bubble.jpg", and its cues.
#pragma once

#include <vector>

#include "art/canvas.h"
#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// Node "box01" is the cloth as it hangs at rest over the ball (20 x 20
// vertices 5 units apart, x -45..50 and z -50..45, domed up to y = 50 in
// the middle and down to about -25 at the corners), with the texture
// coordinates the effect gives its particles; the effect rebuilds it and
// keeps its material "jelly": the bell picture added onto the band, so
// the cloth glows where it folds over itself and its square corners,
// black in the picture, vanish. The picture is only read where the cloth
// reaches (texels 10..200 across, 0..190 down): a round bell of about 95
// texels round (105, 95).
//
// Three cameras, each with a target and keys over the scene's 18000 frames
// (30 fps; the effect advances the scene at that rate and the timeline
// may jump it): "Camera01" (so named for the effect's case-sensitive test,
// which picks "kwalback1.jpg" for it) circles at 250 units a little below
// the bell, looking up; "camera02" circles high above, looking down into
// it; "camera03" drifts close round it with a wandering aim.
//
// "kwalback1.jpg" and "kwalback2.jpg" (512 x 200) are added onto a black
// band, so they are dark: light shafts falling through blue water with
// drifting specks, and a deeper violet gloom with faint glowing plankton.
// "bubble.jpg" (256 x 256) is drawn 8 pixels across with 20..74 taken off
// every byte: a thick bright rim and a highlight on black.
std::vector<sPackEntry> KwallenFiles();

sCanvas MakeJellyBell();
sCanvas MakeSeaBackground(bool second);
sCanvas MakeBubble();

// KWALLEN on at fromBar with the cloth dropped afresh (KWALLENRESET 1)
// through the close camera; every phrase cuts to the next camera (2, 0,
// 1, 2, ...), and every fourth phrase drops the cloth again. At toBar the
// camera is back at its start value 2.
void KwallenCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
