// Every written effect, for the kernel to bind to its keywords. Adding an
// effect adds one line to the list in effects.cpp.
#pragma once

#include <span>

#include "effects/effect.h"

// The effects drawn for a switch keyword, in no particular order.
std::span<const sEffectModule* const> EffectModules();
// The overlay, which the kernel draws itself for OVERLAYB and OVERLAYW.
const sEffectModule& OverlayModule();
