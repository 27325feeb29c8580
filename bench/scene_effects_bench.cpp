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
#include "effects/ball/ball.h"
#include "effects/billboard/billboard.h"
#include "effects/blobball/blobball.h"
#include "effects/blobmesh/blobmesh.h"
#include "effects/blobtorus/blobtorus.h"
#include "effects/cameras/cameras.h"
#include "effects/circle/circle.h"
#include "effects/column/column.h"
#include "effects/credits/credits.h"
#include "effects/knot/knot.h"
#include "effects/kwallen/kwallen.h"
#include "effects/pijlen/pijlen.h"
#include "effects/starlove/starlove.h"
#include "effects/title/title.h"
#include "effects/toroid/toroid.h"
#include "effects/vierkant/vierkant.h"
#include "effects/wall/wall.h"
#include "engine/render/engine.h"
#include "engine/render/pipeline.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene.h"

namespace {

// The show's files in a scratch working directory, and the show's engine.
class cShowFiles {
public:
    // Members are built in declaration order, not in the order of this list, so dir_ (the scratch
    // working directory) exists before engine_ is made with "." and before the show's files are
    // written into it; reordering the members would change that. previous_ keeps whatever engine
    // was global before.
    cShowFiles() : engine_(kFrameWidth, kFrameHeight, "."), previous_(g_engine) {
        // Every file of every content part is written by its own name into the current directory,
        // as raw bytes, so the effects' readers find them as the show would.
        for (const sContentPart& part : ContentParts())
            for (const sPackEntry& f : part.files())
                std::ofstream(f.name, std::ios::binary)
                    .write(reinterpret_cast<const char*>(f.data.data()), static_cast<std::streamsize>(f.data.size()));
        // The global engine is switched only after the files exist; effects built from here on
        // render through this engine.
        g_engine = &engine_;
    }
    // The old engine is put back in the destructor body, before engine_ itself is destroyed, so
    // g_engine never points at a dead engine between benchmarks.
    ~cShowFiles() { g_engine = previous_; }

private:
    cBenchFiles dir_;
    cEngineSoftware engine_;
    cEngineSoftware* previous_;
};

// Each effect type registered below runs through this. The setup renders once at a clock of 1000
// to start the effect's clock, then at 6000, so the timed frames are 6000 - 1000 = 5000 ms, five
// seconds, into the effect.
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
BENCHMARK_TEMPLATE(SceneEffectFrame, cBlobmeshEffect)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SceneEffectFrame, cBlobtorusEffect)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SceneEffectFrame, cBlobballEffect)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SceneEffectFrame, cKwallenEffect)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SceneEffectFrame, cBallEffect)->Unit(benchmark::kMillisecond);

BENCHMARK_TEMPLATE(SceneEffectFrame, cCreditsEffect)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SceneEffectFrame, cVierkantEffect)->Unit(benchmark::kMillisecond);

// The title with every layer on, with and without the 3D lettering.
void TitleFrame(benchmark::State& state, bool lettering) {
    cShowFiles files;
    // The title reads these globals while rendering; they are set before the effect is built and
    // set up.
    title::ms = title::lines = title::logo = 1.0f;
    title::drie = lettering ? 1.0f : 0.0f;
    title::rotY = 0.6f;
    // Here the clock goes from 1000 to 3000, so the timed frames are two seconds into the title.
    BenchEffectFrames<cTitleEffect>(state, ActiveSimdPath(), 1000, [](cTitleEffect& effect, cEffectBench& bench) {
        effect.Render(bench.frame());
        bench.clock.Set(3000);
        effect.Render(bench.frame());
    });
    // Every global set above goes back to zero, so later benchmarks in the same process see the
    // title with its layers off.
    title::ms = title::lines = title::logo = title::drie = title::rotY = 0.0f;
}
BENCHMARK_CAPTURE(TitleFrame, without_lettering, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TitleFrame, with_lettering, true)->Unit(benchmark::kMillisecond);

// The metaball torus's frame step by step, on the surface five seconds in:
// sampling the 19,604 grid points, polygonising, the normals, and drawing.
enum class eTorusStep { Sample, Polygonise, Render };
// The effect is built by hand rather than through BenchEffectFrames, so that a single step of its
// frame can be timed on its own.
void BlobtorusStep(benchmark::State& state, eTorusStep step) {
    cShowFiles files;
    cEffectBench bench(ActiveSimdPath(), 1000);
    cBlobtorusEffect effect;
    effect.Init();
    // The same two frames as SceneEffectFrame (clock 1000, then 6000) leave the field, the mesh
    // and the scene in their five-second state before timing.
    effect.Render(bench.frame());
    bench.clock.Set(6000);
    effect.Render(bench.frame());
    for (auto _ : state) {
        switch (step) {
        // Each iteration repeats one step on the state the last Render left; the steps are not
        // chained, so Sample and Polygonise work on the same field every time.
        case eTorusStep::Sample: effect.SampleField(); break;
        case eTorusStep::Polygonise: effect.Polygonise(); break;
        // Draws the engine's most recently added scene through its camera, without sampling or
        // polygonising again.
        case eTorusStep::Render: RenderCamera(*g_engine->scenes.back()->camera); break;
        }
        benchmark::ClobberMemory();
    }
    // The face count is read after the loop, from the mesh as the last step left it.
    state.counters["faces"] = effect.Mesher()->mesh.faceCount;
}
BENCHMARK_CAPTURE(BlobtorusStep, sample, eTorusStep::Sample)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BlobtorusStep, polygonise_normals_finish, eTorusStep::Polygonise)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BlobtorusStep, render, eTorusStep::Render)->Unit(benchmark::kMillisecond);

}  // namespace
