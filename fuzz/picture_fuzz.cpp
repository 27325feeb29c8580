// The picture decoders: the first byte picks PNG, JPEG or PCX, the rest is
// the file; the picture is loaded whole, and a PCX converted to 32 bits.
#include <vector>

#include "fuzz_common.h"
#include "resources/picture.h"

namespace {
const bool g_ready = fuzz::SetUp();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* const kNames[] = {"f.png", "f.jpg", "f.pcx"};
    const char* name = kNames[data[0] % 3];
    fuzz::WriteFile(name, data + 1, size - 1);
    fuzz::Guarded([&] {
        sPicture picture = LoadPicture(name);
        if (picture.bits == 8) {
            const int32_t count = picture.width * picture.height;
            std::vector<uint32_t> pixels(static_cast<size_t>(count));
            Pcx8To32(pixels, picture.indexed, count);
        }
    });
    return 0;
}
