// Chrome balls: one frame at a fixed clock on each path, and the one-time
// build of the 70 sphere sprites. Compare with "Memcpy" (one frame's
// 0xC0000 bytes) from the frame buffer benchmarks in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/framebuffer.h"
#include "base/services.h"
#include "effect_bench.h"
#include "effects/balls/balls.h"
#include "resources/png_writer.h"

namespace {

// A scratch directory holding a random environment picture; the working
// directory is inside it for the object's life.
class BallsFiles {
public:
    BallsFiles() : previous_(std::filesystem::current_path()) {
        dir_ = std::filesystem::temp_directory_path() / ("hdrift-bench-balls-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        std::vector<uint32_t> env(256 * 256);
        std::mt19937 random(3);
        for (uint32_t& p : env) p = random() & 0x00FFFFFF;
        std::string error;
        WritePng("eball.png", env.data(), 256, 256, &error);
    }
    ~BallsFiles() {
        std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path previous_, dir_;
};

void BallsRenderFrame(benchmark::State& state, SimdPath path) {
    BallsFiles files;
    BenchEffectFrames<cBallsEffect>(state, path, 98765);
}

void BallsInitSprites(benchmark::State& state) {
    BallsFiles files;
    BenchEffectInit<cBallsEffect>(state);
}

BENCHMARK_CAPTURE(BallsRenderFrame, reference, SimdPath::Reference)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BallsRenderFrame, sse2, SimdPath::Sse2)->Unit(benchmark::kMillisecond);
BENCHMARK(BallsInitSprites)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
