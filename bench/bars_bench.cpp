// Rotating bars: one frame at a fixed clock on each slice path (the clock
// stands still, so every frame draws the same picture), and the
// initialisation (five pictures, the profile table). Compare with "Memcpy"
// from the frame buffer benchmarks in the same run.
#include <benchmark/benchmark.h>

#include "base/framebuffer.h"
#include "base/services.h"
#include "bench_files.h"
#include "effect_bench.h"
#include "effects/bars/bars.h"

namespace {

void BarsFiles(cBenchFiles& dir) {
    for (const char* name : {"bar1.jpg", "bar2.jpg", "bar3.jpg"}) dir.NoisePicture(name, 256, 256);
    dir.NoisePicture("barboven.jpg", 512, 92);
    dir.NoisePicture("baronder.jpg", 512, 92);
}

void BarsRenderFrame(benchmark::State& state, SimdPath path) {
    cBenchFiles dir;
    BarsFiles(dir);
    BenchEffectFrames<cBarsEffect>(state, path, 54321);
}

void BarsInitialise(benchmark::State& state) {
    cBenchFiles dir;
    BarsFiles(dir);
    BenchEffectInit<cBarsEffect>(state);
}

BENCHMARK_CAPTURE(BarsRenderFrame, reference, SimdPath::Reference)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BarsRenderFrame, sse2, SimdPath::Sse2)->Unit(benchmark::kMillisecond);
BENCHMARK(BarsInitialise)->Unit(benchmark::kMillisecond);

}  // namespace
