// Dot wall: one frame at a fixed clock and the build of the dot table.
// Compare with "Memcpy" from the frame buffer benchmarks in the same run.
#include <benchmark/benchmark.h>

#include "effect_bench.h"
#include "effects/dotwall/dotwall.h"

namespace {

void DotwallRenderFrame(benchmark::State& state) {
    BenchEffectFrames<cDotwallEffect>(state, ActiveSimdPath(), 7777);
}

void DotwallInitialise(benchmark::State& state) { BenchEffectInit<cDotwallEffect>(state); }

BENCHMARK(DotwallRenderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(DotwallInitialise)->Unit(benchmark::kMillisecond);

}  // namespace
