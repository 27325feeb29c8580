// The rippled ball's scene "ball" (with "ball.mtl", "ball.ini"), its
// lapis picture "balltex.jpg" and light "balllight.jpg", the background
// "wireback.jpg", and its cues.
#pragma once

#include <vector>

#include "art/canvas.h"
#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// Two geodesic spheres of radius 70 at the origin with the same 362
// vertices in the same order: "GeoSphere01", lapis blue with gold veins
// (texture multiplied by a soft studio light, so the swells read as
// shading), and "GeoSphere02", material "wire", drawn as lines. The
// effect rewrites both every frame: the sphere at 0.4 to 0.84 of its rest
// radius, the wire copy 1.35 times that, so the solid shows 28..59 units
// and the cage 38..79. Its texture coordinates are a planar projection,
// u = (x / 70 + 0.5) TURB: radius 70 is the one that lays the picture
// once across the ball at zoom 1; the file carries the same projection at
// zoom 0.75 so the ball looks right before the effect's first frame.
// "camera01" looks at the origin from 215 units with a slight drift:
// at full swell the cage just fits the frame's height. 18000 frames at 30
// fps.
std::vector<sPackEntry> BallFiles();

sCanvas MakeLapis();
sCanvas MakeWireBackdrop();

// BALL on at fromBar with the cage hidden for the first phrase; the cage
// comes and goes phrase by phrase, flickers on the beats of the last bar,
// and each phrase turns the ball about a new mix of axes. At toBar the
// speeds and the cage are back at their start values.
void BallCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
