// The ring overlay's scene "Circle" (with "Circle.mtl", "Circle.ini") and
// its shine "circleenv.jpg", and its cues.
#pragma once

#include <vector>

#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// A helper "ring" carries twelve spinning diamonds on a circle of radius
// 190 and a thin hoop through them; an inner helper "inner" carries eight
// smaller diamonds at radius 105, turning the other way. Everything is
// added to the frame (environment-mapped and flat colours, both additive),
// so the ring glows over whatever the frame holds without hiding it.
// "camera01" faces the ring from 500 units with a slight sway. The first
// 45 frames open the rings out from the centre, so CIRCLERESET (which
// restarts the scene at frame 0) makes them burst open again; after that
// they turn steadily until frame 18000.
std::vector<sPackEntry> CircleFiles();

// CIRCLE on at fromBar and off at toBar, reset to frame 0 there and on
// every four-bar phrase; CIRCLESPEED 1, doubled for the last bar before
// each phrase, and back at 1 at toBar.
void CircleCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
