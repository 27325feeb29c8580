// The metaball scene "blobball" (with "blobball.mtl", "blobball.ini") for
// the white band, its shine "blobballenv.jpg", and its cues.
#pragma once

#include <vector>

#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// Node "GeoSphere01" only carries the material and a gentle bob: the
// effect replaces its geometry with the three balls' surface (a sphere of
// about 29 units while they sit together at the origin, up to about 80
// units across when they part). Three chrome droplets ("drop1" to
// "drop3", radii 7 to 11) circle it on tilted orbits. Material "mercury"
// is environment-mapped with "blobballenv", a dark navy sky over an amber
// floor, so the metal stands out on the white band. "camera01", for the
// 512 x 200 band, looks at the origin from 300 units, a little above.
// 18000 frames at 30 fps.
std::vector<sPackEntry> BlobballFiles();

// BLOBBALL on at fromBar and off at toBar; the effect has no parameters.
void BlobballCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
