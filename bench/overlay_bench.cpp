// Overlay: a steady overlay (one saturating pass), both forms in one frame
// (two inversions and two passes), and the load after a number change.
// Compare with "Memcpy" (one frame's 0xC0000 bytes) from the frame buffer
// benchmarks in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "effects/effect_buffers.h"
#include "effects/overlay/overlay.h"

namespace {

// A plain 8-bit PCX: every index byte below 192 is itself, the others go
// as runs of one.
std::vector<uint8_t> Pcx(int w, int h, uint32_t seed) {
    // Builds the 128-byte header, then the pixel bytes, then a trailing palette; for 512 x 384 the
    // header holds 511 as bytes 0xFF, 0x01 at 8-9 and 383 as 0x7F, 0x01 at 10-11.
    std::vector<uint8_t> out(128, 0);
    out[0] = 10, out[1] = 5, out[2] = 1, out[3] = 8;
    out[8] = static_cast<uint8_t>(w - 1), out[9] = static_cast<uint8_t>((w - 1) >> 8);
    out[10] = static_cast<uint8_t>(h - 1), out[11] = static_cast<uint8_t>((h - 1) >> 8);
    std::mt19937 random(seed);
    for (int i = 0; i < w * h; ++i) {
        uint8_t b = static_cast<uint8_t>(random());
        // A lone byte of 192 or more would be read as a run count, so 193 (a count of one) goes
        // before it.
        if (b >= 192) out.push_back(193);
        out.push_back(b);
    }
    // The marker byte 12 and the 768 zero bytes after it form the trailing 256-colour palette.
    out.push_back(12);
    out.resize(out.size() + 768, 0);
    return out;
}

// Creates a scratch directory and makes it the working directory. It writes overlay.ini naming
// a.pcx and b.pcx, plus both pictures (seeds 1 and 2), then initialises the effect there. The
// destructor restores the old directory and removes the scratch one.
class OverlayFiles {
public:
    OverlayFiles() : previous_(std::filesystem::current_path()) {
        dir_ = std::filesystem::temp_directory_path() /
               ("hdrift-bench-overlay-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        std::ofstream("overlay.ini") << "a.pcx\nb.pcx\n";
        for (int i = 0; i < 2; ++i) {
            std::vector<uint8_t> pcx = Pcx(512, 384, i + 1);
            std::ofstream(i ? "b.pcx" : "a.pcx", std::ios::binary)
                .write(reinterpret_cast<const char*>(pcx.data()), static_cast<std::streamsize>(pcx.size()));
        }
        UseOwnEffectBuffers();
        effect.Init();
    }
    ~OverlayFiles() {
        // Puts the shared overlay settings back to 0, 1 and 0, so later benchmarks do not inherit
        // the values a run left.
        overlay::number = 0.0f, overlay::add = 1.0f, overlay::colour = 0.0f;
        std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    cOverlayEffect effect;

private:
    std::filesystem::path previous_, dir_;
};

void OverlaySteady(benchmark::State& state) {
    OverlayFiles files;
    overlay::number = 0.0f, overlay::add = 0.0f, overlay::colour = 0.0f;
    for (auto _ : state) {
        files.effect.Render(EffectContext().frame);
        benchmark::ClobberMemory();
    }
}

void OverlayBothForms(benchmark::State& state) {
    OverlayFiles files;
    overlay::number = 0.0f, overlay::add = 1.0f;
    for (auto _ : state) {
        // Colour is switched between the two renders, so each timed iteration draws both forms.
        overlay::colour = 0.0f;
        files.effect.Render(EffectContext().frame);
        overlay::colour = 1.0f;
        files.effect.Render(EffectContext().frame);
        benchmark::ClobberMemory();
    }
}

void OverlayNumberChange(benchmark::State& state) {
    OverlayFiles files;
    overlay::add = 1.0f, overlay::colour = 0.0f;
    float number = 0.0f;
    for (auto _ : state) {
        // Number alternates 0, 1, 0, ... so every timed Render follows a number change.
        number = number == 0.0f ? 1.0f : 0.0f;
        overlay::number = number;
        files.effect.Render(EffectContext().frame);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(OverlaySteady)->Unit(benchmark::kMillisecond);
BENCHMARK(OverlayBothForms)->Unit(benchmark::kMillisecond);
BENCHMARK(OverlayNumberChange)->Unit(benchmark::kMillisecond);

}  // namespace
