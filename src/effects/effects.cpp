// The list of written effects.
#include "effects/effects.h"

#include "effects/balls/balls.h"
#include "effects/bars/bars.h"
#include "effects/dotwall/dotwall.h"
#include "effects/net5/net5.h"
#include "effects/overlay/overlay.h"
#include "effects/raytrace/raytrace.h"
#include "effects/roto/roto.h"
#include "effects/tunnel/tunnel.h"
#include "effects/zoomer/zoomer.h"

std::span<const sEffectModule* const> EffectModules() {
    static const sEffectModule* const modules[] = {
        &kRotoModule, &kZoomerModule,   &kTunnelModule,   &kBallsModule,
        &kNet5Module, &kDotwallModule, &kRaytraceModule, &kBarsModule,
    };
    return modules;
}

const sEffectModule& OverlayModule() { return kOverlayModule; }
