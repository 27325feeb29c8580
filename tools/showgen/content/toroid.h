// The tumbling torus' scene "toroid" (with "toroid.mtl", "toroid.ini") and
// its chrome picture "toroidenv.jpg", and its cues.
#pragma once

#include <vector>

#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// Node "bla" is a torus of ring 50 and tube 25 at the origin; the effect
// rebuilds its geometry as a breathing supertoroid and keeps only its
// material (chrome, environment-mapped with "toroidenv") and its placement,
// which tumbles about a slowly wandering axis and sways a little for 18000
// frames (ten minutes at 30 fps) before it holds still. "camera01" looks at
// it from 230 units. The effect draws it into a black buffer and subtracts
// that from the frame, so the chrome's bright sky reads as a dark cut-out
// and its warm floor as a cold tint.
std::vector<sPackEntry> ToroidFiles();

// TOROID on at fromBar and off at toBar; the effect has no parameters. It
// subtracts from whatever the frame holds, so it is meant to run over
// another scene.
void ToroidCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
