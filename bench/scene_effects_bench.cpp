// The scene effects on the show's own scenes and pictures (as the show
// generator makes them): one frame each, five seconds into the effect's
// run, the clock standing still. Each must stay well inside a frame's
// budget; compare with "Memcpy" from the frame buffer benchmarks.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include "bench_files.h"
#include "content/parts.h"
#include "effect_bench.h"
#include "effects/billboard/billboard.h"
#include "effects/cameras/cameras.h"
#include "effects/circle/circle.h"
#include "effects/column/column.h"
#include "effects/knot/knot.h"
#include "effects/pijlen/pijlen.h"
#include "effects/starlove/starlove.h"
#include "effects/toroid/toroid.h"
#include "effects/wall/wall.h"
#include "engine/render/engine.h"

namespace {

// The show's files in a scratch working directory, and the show's engine.
class cShowFiles {
public:
    cShowFiles() : engine_(kFrameWidth, kFrameHeight, "."), previous_(g_engine) {
        for (const sContentPart& part : ContentParts())
            for (const sPackEntry& f : part.files())
                std::ofstream(f.name, std::ios::binary)
                    .write(reinterpret_cast<const char*>(f.data.data()), static_cast<std::streamsize>(f.data.size()));
        g_engine = &engine_;
    }
    ~cShowFiles() { g_engine = previous_; }

private:
    cBenchFiles dir_;
    cEngineSoftware engine_;
    cEngineSoftware* previous_;
};

template <typename Effect>
void SceneEffectFrame(benchmark::State& state) {
    cShowFiles files;
    BenchEffectFrames<Effect>(state, ActiveSimdPath(), 1000, [](Effect& effect, cEffectBench& bench) {
        effect.Render(bench.frame());
        bench.clock.Set(6000);
        effect.Render(bench.frame());
    });
}

BENCHMARK_TEMPLATE(SceneEffectFrame, cToroidEffect)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SceneEffectFrame, cKnotEffect)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SceneEffectFrame, cBillboardEffect)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SceneEffectFrame, cColumnEffect)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SceneEffectFrame, cStarloveEffect)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SceneEffectFrame, cCamerasEffect)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SceneEffectFrame, cCircleEffect)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SceneEffectFrame, cPijlenEffect)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SceneEffectFrame, cWallEffect)->Unit(benchmark::kMillisecond);

}  // namespace
