// The burn wipe's step over the whole frame (the nine-cell sums of 512 x
// 384 cells and the subtraction), on each path, with blotches already
// spread.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/frame.h"
#include "effect_bench.h"
#include "effects/theend/burn_wipe.h"

namespace {

void BurnWipeStep(benchmark::State& state, SimdPath path) {
    cEffectBench bench(path, 1000);
    cBurnWipe wipe;
    uint32_t now = 1000;
    for (int i = 0; i < 30; ++i) wipe.Apply(bench.frame(), now += 40);
    for (auto _ : state) {
        wipe.Apply(bench.frame(), now += 40);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BurnWipeStep, reference, SimdPath::Reference)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BurnWipeStep, sse2, SimdPath::Sse2)->Unit(benchmark::kMillisecond);

}  // namespace
