// Colour stripes: one frame at a fixed clock half-way between two steps, and
// the initialisation (two source pictures). Compare with "Memcpy" from the
// frame buffer benchmarks in the same run.
#include <benchmark/benchmark.h>

#include "base/services.h"
#include "bench_files.h"
#include "effect_bench.h"
#include "effects/net5/net5.h"

namespace {

void Net5Files(cBenchFiles& dir) {
    dir.NoisePicture("net5.jpg", 200, 260);
    dir.NoisePicture("net5kwal.jpg", 200, 260);
    dir.NoisePicture("net5boven.jpg", 512, 92);
    dir.NoisePicture("net5onder.jpg", 512, 92);
}

void Net5RenderFrame(benchmark::State& state) {
    cBenchFiles dir;
    Net5Files(dir);
    BenchEffectFrames<cNet5Effect>(state, ActiveSimdPath(), 1000, [](cNet5Effect& e, cEffectBench& b) {
        e.Render(b.frame());  // the first frame takes the start time
        b.clock.Set(1000 + 7 * 350 + 175);
    });
    ClearLog();  // one line per frame
}

void Net5Initialise(benchmark::State& state) {
    cBenchFiles dir;
    Net5Files(dir);
    BenchEffectInit<cNet5Effect>(state);
}

BENCHMARK(Net5RenderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(Net5Initialise)->Unit(benchmark::kMillisecond);

}  // namespace
