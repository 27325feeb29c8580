// The effect protocol and everything an effect may reach of the running
// show. An effect includes this header (and base, support, resources and the
// engine as it needs) but never the video, sound or kernel units: the kernel
// installs the context at start-up, tests install their own.
#pragma once

#include <cstdint>
#include <span>

#include "base/frame.h"
#include "base/keys.h"      // the key query: KeyDown, KeyUp
#include "base/services.h"  // the clock: Milliseconds; FatalError and Log

// One timeline parameter: the keyword that sets it, the float it lives in
// and the value it starts with (stored again whenever the timeline
// registers its variables).
struct sParameter {
    const char* keyword;  // upper case, as the timeline's keyword list spells it
    float* value;
    float start;
};

// The routines of one effect. init builds what render needs; render draws
// one frame into the frame buffer it is given; stop (optional) runs on the
// frame the effect's switch falls to zero and releases what init built.
struct sEffect {
    void (*init)() = nullptr;
    void (*render)(uint32_t* frame) = nullptr;
    void (*stop)() = nullptr;
};

// An effect as the kernel sees it: the switch keyword it is drawn for
// (nullptr for the overlay, which the kernel draws itself), its routines
// and the parameters it reads.
struct sEffectModule {
    const char* keyword;
    sEffect routines;
    std::span<const sParameter> parameters;
};

// The routines that drive the show's one run of an effect class: a class
// with Init(), Render(uint32_t* frame) and, when it has a stop hook, Stop().
// The run lives until the program ends; tests build runs of their own.
template <typename Effect>
Effect& ShowRun() {
    static Effect run;
    return run;
}
template <typename Effect>
constexpr sEffect ShowRunRoutines() {
    sEffect routines;
    routines.init = [] { ShowRun<Effect>().Init(); };
    routines.render = [](uint32_t* frame) { ShowRun<Effect>().Render(frame); };
    if constexpr (requires(Effect& e) { e.Stop(); }) routines.stop = [] { ShowRun<Effect>().Stop(); };
    return routines;
}

// Stores every parameter's start value.
void ResetParameters(std::span<const sParameter> parameters);

// What the running show lends its effects besides the clock and the keys.
struct sEffectContext {
    uint32_t* frame = nullptr;  // the frame buffer, kFramePixels words
    uint32_t* work = nullptr;   // the work buffer, kFramePixels words, for scratch drawing
    // Shows a frame now, outside the frame loop (an effect that takes long
    // to initialise keeps the window alive with it). Null: nothing is shown.
    void (*present)(uint32_t* frame) = nullptr;
};
void SetEffectContext(const sEffectContext& context);
const sEffectContext& EffectContext();
// Through the context's hook; does nothing without one.
void PresentNow(uint32_t* frame);
