// The rotozoomer: one frame at a fixed clock on each path (0.5 s into the
// effect, all three layers drawn), one layer alone, and the
// initialisation. Compare with "FrameMemcpy" from the tunnel benchmarks in
// the same run.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "base/framebuffer.h"
#include "base/services.h"
#include "bench_files.h"
#include "effect_bench.h"
#include "effects/roto/roto.h"
#include "effects/roto/roto_p.h"

namespace {

using namespace roto_detail;

void RotoRenderFrame(benchmark::State& state, SimdPath path) {
    cBenchFiles files;
    files.Picture("roto.jpg", 256, 256);
    // The first frame starts the effect's clock; the timed ones are 0.5 s on.
    BenchEffectFrames<cRotoEffect>(state, path, 10000, [](cRotoEffect& e, cEffectBench& b) {
        e.Render(b.frame());
        b.clock.Set(10500);
    });
}

void RotoInitialise(benchmark::State& state) {
    cBenchFiles files;
    files.Picture("roto.jpg", 256, 256);
    BenchEffectInit<cRotoEffect>(state);
}

void RotoLayer(benchmark::State& state, bool sse2) {
    std::vector<uint32_t> texture(65536), band(kBandWidth * kBandHeight);
    std::mt19937 random(3);
    for (uint32_t& p : texture) p = random() & 0x00FFFFFF;
    sLayer layer;
    LayerFor(0.9f, 0.7f, layer);
    for (auto _ : state) {
        (sse2 ? DrawLayerSse2 : DrawLayerReference)(band.data(), texture.data(), layer, true);
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(RotoRenderFrame, reference, SimdPath::Reference)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RotoRenderFrame, sse2, SimdPath::Sse2)->Unit(benchmark::kMillisecond);
BENCHMARK(RotoInitialise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RotoLayer, reference, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RotoLayer, sse2, true)->Unit(benchmark::kMillisecond);

}  // namespace
