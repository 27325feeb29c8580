// The effect table: every effect module bound to its switch keyword, and
// whether each is initialised. A keyword whose effect is not written yet can
// be switched but draws nothing.
#pragma once

#include <cstdint>

#include "effects/effect.h"
#include "kernel/timeline.h"

// The kernel drives effects through these, which keep each effect's state:
// InitEffect runs the initialisation unless the effect is ready already;
// RenderEffect first initialises an effect that is not ready (one whose
// batch has not run yet, or whose stop hook released what it built, so a
// show may use an effect again); StopEffect runs the stop hook and marks
// the effect for rebuilding.
void InitEffect(Var keyword);
void RenderEffect(Var keyword, uint32_t* frame);
void StopEffect(Var keyword);
void InitOverlay();
void RenderOverlay(uint32_t* frame);

// Rebinds a keyword (tests use this to watch the kernel call effects) and
// forgets its state; returns the former binding so it can be restored.
sEffect ReplaceEffect(Var keyword, const sEffect& effect);
sEffect ReplaceOverlayEffect(const sEffect& effect);
