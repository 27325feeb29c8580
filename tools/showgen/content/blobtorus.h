// The liquid-metal torus' scene "torus" (with "torus.mtl", "torus.ini"),
// its shine "blobenv.jpg" and background "zardo3.jpg", and its cues.
#pragma once

#include <vector>

#include "art/canvas.h"
#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// Node "GeoSphere01" is a small sphere at the origin that only carries the
// material: the effect replaces its geometry with the field's surface
// inside the box -100..100 every frame and turns the node. The material
// "liquid" is environment-mapped with "blobenv", a silver sky over a
// violet floor with warm studio lights. "camera01" looks at the origin
// from about 220 units, drifting a little: the surface seldom reaches 90
// units from the middle, which would just fill the frame's height, and
// usually stays within 50, half of it. The scene's time is the field's
// phase (about one frame a second at speed 1), so the camera's keys are a
// few frames apart and the range of 3600 frames lasts an hour. "zardo3.jpg" (512 x 384) is the backdrop: a night-blue
// stage with a violet halo behind the metal, tilted gold orbits and faint
// caustics rippling over the floor.
std::vector<sPackEntry> BlobtorusFiles();

sCanvas MakeBlobBackdrop();

// BLOBTORUS on at fromBar. Every phrase sets a new turn (speeds about X,
// Y and Z) and a new pace for the field: calm, then livelier, a sideways
// roll, a fast churn; the last bar of the part churns fastest. At toBar the
// speeds are back at their start values (1).
void BlobtorusCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
