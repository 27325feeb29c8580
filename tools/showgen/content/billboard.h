// The turning billboard's scene "billboard" (with "billboard.mtl",
// "billboard.ini") and its three posters "bboard1.jpg" to "bboard3.jpg",
// and its cues.
#pragma once

#include <vector>

#include "art/canvas.h"
#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// A roadside billboard of ten upright three-sided prisms ("prism0" to
// "prism9") in a navy frame on two legs. Each side of a prism carries its
// tenth of one poster, so the row of front faces shows a whole poster;
// every 120 frames the prisms turn a third of a turn one after the other,
// left to right, and the next poster slides in slat by slat. The posters:
// the show's title on a night sky, a gold sun over violet hills with the
// tempo, and a cream sheet of bold type. "camera01" drifts slowly in front
// and a little below. The effect clears the frame to white every frame,
// which the navy frame and the posters stand out on. 18000 frames.
std::vector<sPackEntry> BillboardFiles();

// A poster, drawn at the board's proportions (2.4 : 1) and squeezed into
// the 256 x 256 texture the prisms stretch back out.
sCanvas MakeBillboardPoster(int index);

// BILLBOARD on at fromBar and off at toBar; the effect has no parameters.
void BillboardCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
