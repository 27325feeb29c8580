// Binds the effect modules to their keywords and keeps their state.
#include "kernel/effect_table.h"

#include <array>
#include <vector>

#include "base/services.h"
#include "effects/effects.h"

namespace {

std::array<sEffect, kKeywordCount>& Table() {
    static std::array<sEffect, kKeywordCount> table = [] {
        std::array<sEffect, kKeywordCount> t{};
        for (const sEffectModule* m : EffectModules()) {
            const int i = KeywordIndex(m->keyword);
            if (i < 0) FatalError("Effect bound to an unknown keyword: %s", m->keyword);
            t[i] = m->routines;
        }
        return t;
    }();
    return table;
}

// The overlay is drawn by the kernel for OVERLAYB and OVERLAYW.
sEffect& Overlay() {
    static sEffect overlay = OverlayModule().routines;
    return overlay;
}

std::array<bool, kKeywordCount> g_ready{};
bool g_overlayReady = false;

}  // namespace

void InitEffect(Var keyword) {
    int i = static_cast<int>(keyword);
    if (g_ready[i]) return;
    if (auto init = Table()[i].init) init();
    g_ready[i] = true;
}

void RenderEffect(Var keyword, uint32_t* frame) {
    const sEffect& e = Table()[static_cast<int>(keyword)];
    if (!e.render) return;
    InitEffect(keyword);
    e.render(frame);
}

void StopEffect(Var keyword) {
    int i = static_cast<int>(keyword);
    if (auto stop = Table()[i].stop) {
        stop();
        g_ready[i] = false;
    }
}

void InitOverlay() {
    if (g_overlayReady) return;
    if (auto init = Overlay().init) init();
    g_overlayReady = true;
}

void RenderOverlay(uint32_t* frame) {
    if (!Overlay().render) return;
    InitOverlay();
    Overlay().render(frame);
}

sEffect ReplaceEffect(Var keyword, const sEffect& effect) {
    int i = static_cast<int>(keyword);
    sEffect previous = Table()[i];
    Table()[i] = effect;
    g_ready[i] = false;
    return previous;
}

sEffect ReplaceOverlayEffect(const sEffect& effect) {
    sEffect previous = Overlay();
    Overlay() = effect;
    g_overlayReady = false;
    return previous;
}
