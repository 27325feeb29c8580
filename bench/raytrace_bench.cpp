// Raytraced planes: one frame at a fixed clock on each row path, and the
// initialisation (three pictures, tables). Compare with "Memcpy" (one
// frame's 0xC0000 bytes) from the frame buffer benchmarks in the same run.
#include <benchmark/benchmark.h>

#include "base/framebuffer.h"
#include "base/services.h"
#include "bench_files.h"
#include "effect_bench.h"
#include "effects/raytrace/raytrace.h"

namespace {

void RaytraceFiles(cBenchFiles& dir) {
    dir.NoisePicture("textuur.jpg", 256, 256);
    dir.NoisePicture("rayboven.jpg", 512, 92);
    dir.NoisePicture("rayonder.jpg", 512, 92);
}

void RaytraceRenderFrame(benchmark::State& state, SimdPath path) {
    cBenchFiles dir;
    RaytraceFiles(dir);
    BenchEffectFrames<cRaytraceEffect>(state, path, 12345);
}

void RaytraceInitialise(benchmark::State& state) {
    cBenchFiles dir;
    RaytraceFiles(dir);
    BenchEffectInit<cRaytraceEffect>(state);
}

BENCHMARK_CAPTURE(RaytraceRenderFrame, reference, SimdPath::Reference)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RaytraceRenderFrame, sse2, SimdPath::Sse2)->Unit(benchmark::kMillisecond);
BENCHMARK(RaytraceInitialise)->Unit(benchmark::kMillisecond);

}  // namespace
