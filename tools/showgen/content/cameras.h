// The three-view scene "3camera" (with "3camera.mtl", "3camera.ini"), its
// shutter pictures "zijluik1.jpg" and "zijluik2.jpg", the middle panel's
// still "midback.jpg" and the shines "gyroenv.jpg" and "gyrogold.jpg", and
// its cues.
#pragma once

#include <vector>

#include "art/canvas.h"
#include "resources/packer.h"
#include "soundtrack/soundtrack.h"
#include "timeline/script_writer.h"

// A gyroscope on a pedestal: three chrome rings ("ring1" to "ring3", radii
// 120, 100, 80) each turning about its own axis round a gold core, over a
// round tiled floor. Three cameras watch it: "camera02" for the middle
// panel (256 x 200) circles it at eye level, "camera01" for the left panel
// (128 x 200) looks up at it close from the left, "camera03" for the right
// panel (128 x 200) looks down from high on the right; every camera has a
// target on the core. 18000 frames.
//
// Instead of a panel's view the effect shows a still while the panel's
// parameter is exactly 1: "zijluik1.jpg" (left) and "zijluik2.jpg"
// (right), 128 x 200, are closed louvred shutters in navy and violet with
// amber trim; "midback.jpg", 256 x 200, is the show's title plate.
std::vector<sPackEntry> CamerasFiles();

sCanvas MakeShutter(bool right);
sCanvas MakeMiddlePlate();

// CAMERAS on at fromBar with all three panels shut; the middle opens on
// the second beat, the left on the third and the right on the fourth.
// The last bar of every four-bar phrase shuts them again beat by beat
// (left, right, middle) and the next phrase opens them in the same order;
// all three are open (0) again at toBar.
void CamerasCues(const sSongLayout& song, double fromBar, double toBar, std::vector<sCue>& cues);
