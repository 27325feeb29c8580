// The list of written effects.
#include "effects/effects.h"

#include "effects/ball/ball.h"
#include "effects/balls/balls.h"
#include "effects/bars/bars.h"
#include "effects/billboard/billboard.h"
#include "effects/blobball/blobball.h"
#include "effects/blobmesh/blobmesh.h"
#include "effects/blobtorus/blobtorus.h"
#include "effects/cameras/cameras.h"
#include "effects/circle/circle.h"
#include "effects/column/column.h"
#include "effects/credits/credits.h"
#include "effects/dotwall/dotwall.h"
#include "effects/knot/knot.h"
#include "effects/kwallen/kwallen.h"
#include "effects/net5/net5.h"
#include "effects/overlay/overlay.h"
#include "effects/pijlen/pijlen.h"
#include "effects/raytrace/raytrace.h"
#include "effects/roto/roto.h"
#include "effects/starlove/starlove.h"
#include "effects/theend/theend.h"
#include "effects/title/title.h"
#include "effects/toroid/toroid.h"
#include "effects/tunnel/tunnel.h"
#include "effects/vierkant/vierkant.h"
#include "effects/wall/wall.h"
#include "effects/zoomer/zoomer.h"

// Returns a span over a function-local static array, so the array is built once on the first call
// and its pointers stay valid for the rest of the program.
std::span<const sEffectModule* const> EffectModules() {
    // The overlay is not in this list: its keyword is nullptr, and the kernel reaches it through
    // OverlayModule instead.
    static const sEffectModule* const modules[] = {
        &kRotoModule, &kZoomerModule,   &kTunnelModule,   &kBallsModule,
        &kNet5Module, &kDotwallModule, &kRaytraceModule, &kBarsModule,
        &kToroidModule, &kKnotModule,   &kBillboardModule, &kColumnModule,
        &kStarloveModule, &kCamerasModule, &kCircleModule, &kPijlenModule,
        &kWallModule,     &kBlobmeshModule, &kBlobtorusModule, &kBlobballModule,
        &kKwallenModule,  &kBallModule,     &kVierkantModule,  &kCreditsModule,
        &kTitleModule,    &kTheendModule,
    };
    // The array converts to the span implicitly, its length taken from the initializer count, here
    // 26 modules.
    return modules;
}

// A reference to the overlay's global module, valid for the whole program.
const sEffectModule& OverlayModule() { return kOverlayModule; }
