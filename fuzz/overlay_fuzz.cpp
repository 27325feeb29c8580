// The overlay list: the input is "overlay.ini"; every picture it can name
// is drawn in both forms, added and subtracted. The folder holds one valid
// overlay picture, "a.pcx", written before the first input.
#include <vector>

#include "effects/effect_buffers.h"
#include "effects/overlay/overlay.h"
#include "fuzz_common.h"

namespace {

void WriteOverlayPicture() {
    // A 512 x 384 PCX: header, one run of 63 bytes per 63 pixels, palette.
    std::vector<uint8_t> file(128, 0);
    file[0] = 10, file[1] = 5, file[2] = 1, file[3] = 8, file[65] = 1;
    file[8] = 511 & 0xFF, file[9] = 511 >> 8, file[10] = 383 & 0xFF, file[11] = 383 >> 8;
    file[66] = 512 & 0xFF, file[67] = 512 >> 8;
    for (int row = 0; row < 384; ++row)
        for (int left = 512; left > 0; left -= 63) {
            file.push_back(static_cast<uint8_t>(0xC0 | (left < 63 ? left : 63)));
            file.push_back(static_cast<uint8_t>(row));
        }
    file.push_back(12);
    file.resize(file.size() + 768, 0);
    fuzz::WriteFile("a.pcx", file.data(), file.size());
}

const bool g_ready = (fuzz::SetUp(), WriteOverlayPicture(), UseOwnEffectBuffers(), true);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile("overlay.ini", data, size);
    fuzz::Guarded([] {
        cOverlayEffect overlay;
        overlay.Init();
        for (float number : {0.0f, 1.0f, 7.5f, 99.0f, -1.0f})
            for (float colour : {0.0f, 1.0f})
                fuzz::Guarded([&] {
                    overlay::number = number;
                    overlay::colour = colour;
                    overlay::add = colour;
                    overlay.Render(EffectContext().frame);
                });
    });
    return 0;
}
