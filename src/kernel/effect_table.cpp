// Binds the effect modules to their keywords and keeps their state.
#include "kernel/effect_table.h"

#include <array>
#include <vector>

#include "base/services.h"
#include "effects/effects.h"

namespace {

// An effect and whether it is initialised.
struct sSlot {
    // The routines bound to one keyword. ready turns true once Init has run, with or without an
    // init hook, and turns false after a stop hook or a Replace.
    sEffect effect;
    bool ready = false;
};

// Built on first use. Each module's routines go to the slot at its keyword's index, a later module
// with the same keyword overwrites an earlier one, and an unknown keyword is fatal.
std::array<sSlot, kKeywordCount>& Table() {
    static std::array<sSlot, kKeywordCount> table = [] {
        std::array<sSlot, kKeywordCount> t{};
        for (const sEffectModule* m : EffectModules()) {
            const int i = KeywordIndex(m->keyword);
            if (i < 0) FatalError("Effect bound to an unknown keyword: %s", m->keyword);
            t[i].effect = m->routines;
        }
        return t;
    }();
    return table;
}

// The overlay is drawn by the kernel for OVERLAYB and OVERLAYW.
sSlot& Overlay() {
    static sSlot overlay{OverlayModule().routines};
    return overlay;
}

// The index is the keyword's integer value, which must be below kKeywordCount.
sSlot& SlotOf(Var keyword) { return Table()[static_cast<int>(keyword)]; }

void Init(sSlot& slot) {
    if (slot.ready) return;
    if (slot.effect.init) slot.effect.init();
    slot.ready = true;
}

void Render(sSlot& slot, uint32_t* frame) {
    // Without a render hook the effect is not initialised here either.
    if (!slot.effect.render) return;
    Init(slot);
    slot.effect.render(frame);
}

sEffect Replace(sSlot& slot, const sEffect& effect) {
    const sEffect previous = slot.effect;
    // Clearing ready makes the next render run the new routines' own init hook.
    slot = {effect, false};
    return previous;
}

}  // namespace

void InitEffect(Var keyword) { Init(SlotOf(keyword)); }
void RenderEffect(Var keyword, uint32_t* frame) { Render(SlotOf(keyword), frame); }

void StopEffect(Var keyword) {
    sSlot& slot = SlotOf(keyword);
    // An effect without a stop hook stays ready, so the next render does not rebuild it.
    if (slot.effect.stop) {
        slot.effect.stop();
        slot.ready = false;
    }
}

void InitOverlay() { Init(Overlay()); }
void RenderOverlay(uint32_t* frame) { Render(Overlay(), frame); }

sEffect ReplaceEffect(Var keyword, const sEffect& effect) { return Replace(SlotOf(keyword), effect); }
sEffect ReplaceOverlayEffect(const sEffect& effect) { return Replace(Overlay(), effect); }
