// The contour effect's weight map "grid.pcx" and its frame
// "bloboverlay.png", and its cues.
#pragma once

#include <cstdint>
#include <vector>

#include "art/canvas.h"
#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// "grid.pcx": 52 x 20 indices, each a weight (index / 255) added to the
// field at one raster point before the 0.6 threshold. The map holds two
// ringed wells at either end of the band, each a ridge round a small
// core, over a low plain with three faint swells: on their own the rings
// and cores draw as fixed targets, and the three drifting charges draw
// round blobs that bulge into the rings and pinch off again as they pass.
// Rows run from the band's bottom (raster row 0 is y = -90) to its top.
// The palette is a grey ramp, so the file reads as a height map.
std::vector<uint8_t> BlobWeights();

// "bloboverlay.png", 512 x 384: a navy and violet frame above and below
// the band with gold rules, a row of small rings and the caption, and gold
// corner marks inside the band's outer rows; everything the contours can
// reach (rows 92 to 291) is pure blue, which the effect leaves out.
sCanvas MakeBlobOverlay();

std::vector<sPackEntry> BlobmeshFiles();

// BLOBMESH on at fromBar and off at toBar; the effect has no parameters.
void BlobmeshCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
