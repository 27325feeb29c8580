#include "timeline/show.h"

#include <string>

#include "content/ball.h"
#include "content/balls.h"
#include "content/bars.h"
#include "content/billboard.h"
#include "content/blobball.h"
#include "content/blobmesh.h"
#include "content/blobtorus.h"
#include "content/cameras.h"
#include "content/circle.h"
#include "content/column.h"
#include "content/credits.h"
#include "content/dotwall.h"
#include "content/knot.h"
#include "content/kwallen.h"
#include "content/net5.h"
#include "content/overlay.h"
#include "content/pijlen.h"
#include "content/raytrace.h"
#include "content/roto.h"
#include "content/starlove.h"
#include "content/theend.h"
#include "content/title.h"
#include "content/toroid.h"
#include "content/tunnel.h"
#include "content/vierkant.h"
#include "content/wall.h"
#include "content/zoomer.h"

namespace {

using CueFunction = void (*)(const sSongLayout&, double, double, std::vector<sCue>&);

// One scene: an effect from one bar to another. With `blank` the frame is
// cleared before the effect draws, so the letterbox around a band effect
// stays black; an effect that draws the whole frame runs without it.
struct sScene {
    double fromBar, toBar;
    CueFunction cues;
    bool blank;
};

// The show's plan against the soundtrack's sections (the title opens it,
// the credits and the closing screen with its burn wipe close it): intro 0-16, build
// 16-24, drop 24-40, breakdown 40-56, build 56-64, drop 64-88, outro 88-108.
// The still picture holds bars 16-18 (it also loads the effects kept back
// until then). The breakdown gets the calm scenes (the jellyfish among
// them), the second drop the dense ones (knot, metaball torus, three
// cameras, chrome and rippled balls); the wall needs the frame left alone (its trails are the
// earlier frames), so it runs without clearing.
const sScene kScenes[] = {
    {0, 8, TitleCues, false},
    {8, 12, DotwallCues, true},
    {12, 16, BlobmeshCues, true},
    {18, 24, RotoCues, true},
    {24, 32, TunnelCues, true},
    {32, 40, ZoomerCues, true},
    {40, 44, RaytraceCues, true},
    {44, 48, KwallenCues, true},
    {48, 52, StarloveCues, false},
    {52, 56, BillboardCues, false},
    {56, 64, BarsCues, true},
    {64, 68, KnotCues, false},
    {68, 72, BlobtorusCues, false},
    {72, 80, CamerasCues, true},
    {80, 84, BallsCues, true},
    {84, 88, BallCues, false},
    {88, 92, ColumnCues, false},
    {92, 96, BlobballCues, true},
    {96, 98, WallCues, false},
    {98, 100, Net5Cues, false},
    {100, 105, CreditsCues, false},
    {105, 108, TheendCues, false},
};
// Drawn over the scene below them; they leave the clearing to it. The
// square grid breathes over the rotozoomer, the torus darkens the tunnel,
// the ring of diamonds opens over the zoom tunnel, the arrows fly across
// the bars.
const sScene kLayers[] = {
    {20, 24, VierkantCues, false},
    {28, 32, ToroidCues, false},
    {36, 40, CircleCues, false},
    {60, 64, PijlenCues, false},
    {8, 16, OverlayCues, false},
    {24, 40, OverlayCues, false},
    {64, 88, OverlayCues, false},
};

const sSection* FindSection(const sSongLayout& song, const std::string& name) {
    for (const sSection& s : song.sections)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

std::vector<sCue> ShowCues(const sSongLayout& song) {
    std::vector<sCue> cues;
    cCueSheet sheet(song, cues);
    const double barMs = song.BarToMs(1) - song.BarToMs(0);
    const int lastBar = song.TotalBars();

    // The music starts over black, which opens up slowly.
    sheet.At(0, "fadetime", 2500);
    sheet.At(0, "fadefromblack", 1);

    // Scenes; a blank scene clears the frame from its first bar, the next
    // scene sets the clearing its own way.
    for (const sScene& s : kScenes) {
        sheet.At(s.fromBar, "blank", s.blank ? 1.0f : 0.0f);
        s.cues(song, s.fromBar, s.toBar, cues);
    }
    for (const sScene& s : kLayers) s.cues(song, s.fromBar, s.toBar, cues);

    // After the first section the still picture comes up with a flash of
    // white; it also loads the effects kept back until then. Two bars later
    // it gives way to the next scene.
    const sSection* second = song.sections.size() > 1 ? &song.sections[1] : nullptr;
    if (second) {
        sheet.At(second->firstBar, "fadetime", static_cast<float>(barMs));
        sheet.At(second->firstBar, "picture", 1);
        sheet.At(second->firstBar, "fadefromwhite", 1);
        sheet.At(second->firstBar + 2, "picture2", 0);
    }
    // Every later section change flashes.
    for (size_t i = 2; i < song.sections.size(); ++i) sheet.At(song.sections[i].firstBar, "fadefromwhite", 1);

    // The burn wipe eats the closing screen; the last bar fades what is left
    // to black, and it stays black.
    const sSection* outro = FindSection(song, "outro");
    double endBar = outro ? outro->firstBar + outro->bars : lastBar;
    sheet.At(endBar - 1, "fadetime", static_cast<float>(barMs));
    sheet.At(endBar - 1, "fadetoblack", 1);
    sheet.At(endBar, "theend", 0);
    sheet.At(endBar, "blank", 1);

    cues.push_back({song.LengthMs() + 1000, "exit", 1});
    return cues;
}
