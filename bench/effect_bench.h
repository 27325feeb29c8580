// The scaffolding every effect benchmark shares: a fresh run of the effect
// drawing into buffers of its own, a manual clock standing at a fixed time
// and a forced SIMD path, all restored afterwards. The benchmark provides
// the files the effect loads (see bench_files.h).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/services.h"
#include "base/simd.h"
#include "effects/effect.h"
#include "effects/effect_buffers.h"

class cEffectBench {
public:
    cEffectBench(SimdPath path, uint32_t startMs)
        : clock(startMs), previousClock_(SetClock(&clock)), previousPath_(ActiveSimdPath()) {
        UseOwnEffectBuffers();
        ForceSimdPath(path);
    }
    ~cEffectBench() {
        ForceSimdPath(previousPath_);
        SetClock(previousClock_);
    }
    cEffectBench(const cEffectBench&) = delete;
    cEffectBench& operator=(const cEffectBench&) = delete;

    uint32_t* frame() const { return EffectContext().frame; }

    ManualClock clock;

private:
    Clock* previousClock_;
    SimdPath previousPath_;
};

// Times one frame of a fresh, initialised run of `Effect` on `path`, the
// clock standing still. `prepare(effect, bench)` runs first, untimed: the
// frames that set the run up (the first frame's extra work, clock moves,
// parameters).
template <typename Effect, typename Prepare>
void BenchEffectFrames(benchmark::State& state, SimdPath path, uint32_t startMs, Prepare prepare) {
    cEffectBench bench(path, startMs);
    Effect effect;
    effect.Init();
    prepare(effect, bench);
    for (auto _ : state) {
        effect.Render(bench.frame());
        benchmark::ClobberMemory();
    }
}

template <typename Effect>
void BenchEffectFrames(benchmark::State& state, SimdPath path, uint32_t startMs) {
    BenchEffectFrames<Effect>(state, path, startMs, [](Effect&, cEffectBench&) {});
}

// Times the initialisation of a fresh run, and the release of the run before.
template <typename Effect>
void BenchEffectInit(benchmark::State& state) {
    for (auto _ : state) {
        Effect effect;
        effect.Init();
        benchmark::ClobberMemory();
    }
}
