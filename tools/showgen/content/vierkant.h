// The square grid's cues. It has no files: its rectangles are drawn lines.
#pragma once

#include <vector>

#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// VIERKANT on at fromBar and off at toBar. The grid adds its white
// outlines to the band of whatever band effect runs under it (its first
// frame blackens the frame once), so it is meant as a layer.
void VierkantCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
